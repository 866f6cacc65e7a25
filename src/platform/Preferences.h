#pragma once

#include <QSettings>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <optional>

// The user's preferences store: typed values under the same keys the program has always used
// (kelo_..., and the older lumtra_... ones it still reads). Backed by an INI file in the user's
// config folder (~/.config/Kelo/preferences.ini).
class Preferences final
{
public:
    static Preferences &shared();
    // A store on another file (tests, tools); the program itself uses shared().
    explicit Preferences(const QString &filePath);

    bool contains(const QString &key) const;
    QVariant value(const QString &key) const;

    // Each typed getter returns nothing when the key is absent or holds another kind of value.
    // The INI file cannot tell a one-element list from a plain string: stringList() of a string
    // gives a one-element list, string() of a one-element list gives its item.
    std::optional<QString> string(const QString &key) const;
    std::optional<QStringList> stringList(const QString &key) const;
    std::optional<bool> boolean(const QString &key) const;
    std::optional<qint64> integer(const QString &key) const;
    std::optional<double> real(const QString &key) const;

    void set(const QString &key, const QVariant &value);
    void remove(const QString &key);
    void sync();

    QString filePath() const;

private:
    std::unique_ptr<QSettings> m_settings;
};
