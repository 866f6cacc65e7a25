#pragma once

#include "Probe.h"

#include "state/KeloState.h"

#include <QList>
#include <QString>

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
    KeloState &state() { return m_state; }
    template<typename ViewModel> ViewModel &viewModel() { return m_state.viewModel<ViewModel>(); }

    nlohmann::ordered_json toast() const { return Probe::toast(m_state); }

protected:
    void setError(QString error) { m_error = std::move(error); }

private:
    KeloState m_state;
    QString m_error;
};
