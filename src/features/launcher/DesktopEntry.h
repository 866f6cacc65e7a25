#pragma once

#include <QHash>
#include <QString>
#include <QStringList>

#include <optional>

// The [Desktop Entry] group of a freedesktop .desktop file: its keys as written (a localized
// key keeps its "[locale]" suffix), read by the entry file's own rules rather than QSettings'.
class DesktopEntry final
{
public:
    // Nothing when the file cannot be read or has no [Desktop Entry] group.
    static std::optional<DesktopEntry> read(const QString &path);
    static std::optional<DesktopEntry> parse(const QByteArray &text);

    bool contains(const QString &key) const { return m_values.contains(key); }
    // The value with the string escapes (\s \n \t \r \\) decoded; empty when absent.
    QString string(const QString &key) const;
    // key[zh_CN], then key[zh], then key.
    QString chineseString(const QString &key) const;
    // "true" only (a desktop-entry Boolean); absent or anything else is false.
    bool boolean(const QString &key) const;
    // A list value split at unescaped ";", empty items dropped.
    QStringList list(const QString &key) const;

    // The Exec value split into arguments by the entry's quoting rules (double quotes, inside them
    // a backslash before " ` $ \ keeps that character). Nothing when the quoting is broken.
    static std::optional<QStringList> splitExec(const QString &exec);

private:
    QHash<QString, QString> m_values;
};
