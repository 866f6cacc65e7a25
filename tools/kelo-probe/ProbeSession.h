#pragma once

#include "Probe.h"

#include "state/KeloState.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

namespace Probe {

// The text of the toast the state shows, or null.
inline nlohmann::ordered_json toast(const KeloState &state)
{
    if (!state.isToastVisible())
        return nullptr;
    return utf8(state.toastMessage());
}

} // namespace Probe

// The window's state with the features a verb drives, what was wrong with the verb's options (a
// session with an error is not used), and the toast the state shows.
class ProbeSession
{
public:
    explicit ProbeSession(const QList<FeatureModel> &features)
        : m_state(features)
    { }

    const QString &error() const { return m_error; }
    // With an error, prints it and gives the exit code, as a verb returns it.
    std::optional<int> failed() const
    {
        if (m_error.isEmpty())
            return std::nullopt;
        return Probe::fail(m_error);
    }
    KeloState &state() { return m_state; }
    template<typename ViewModel> ViewModel &viewModel() { return m_state.viewModel<ViewModel>(); }

    nlohmann::ordered_json toast() const { return Probe::toast(m_state); }

    // What a change did, printed as one object: fields, then "toast" (the toast the change
    // showed, or null), then after. Gives the exit code 0.
    int printChange(nlohmann::ordered_json fields,
        const nlohmann::ordered_json &after = nlohmann::ordered_json::object()) const
    {
        fields["toast"] = toast();
        for (const auto &[key, value] : after.items())
            fields[key] = value;
        Probe::print(fields);
        return 0;
    }

    // The value of --name in args as parse reads it (parse gives nothing for a text it refuses):
    // nothing without the option; nothing, and the error refusal followed by the text, when
    // parse refuses it.
    template<typename Parse>
    auto parsedOption(const QStringList &args, const char *name, Parse parse, const char *refusal)
        -> decltype(parse(QString()))
    {
        const std::optional<QString> text = Probe::option(args, QString::fromLatin1(name));
        if (!text)
            return std::nullopt;
        auto value = parse(*text);
        if (!value)
            setError(QString::fromUtf8(refusal) + *text);
        return value;
    }

protected:
    void setError(QString error) { m_error = std::move(error); }

private:
    KeloState m_state;
    QString m_error;
};
