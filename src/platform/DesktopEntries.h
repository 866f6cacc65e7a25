#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// The freedesktop desktop entries of the installed applications: where they are, and one entry's
// values. The launcher lists and starts them; the system monitor names an application's
// processes after them.

// The [Desktop Entry] group of a freedesktop .desktop file: its keys as written (a localized
// key keeps its "[locale]" suffix), read by the entry file's own rules rather than QSettings'.
// Reading only finds where each key and value lie in the file's bytes; a value is decoded when
// it is asked for, so the many translated keys nobody looks at cost no strings.
class DesktopEntry final
{
public:
    // Nothing when the file cannot be read or has no [Desktop Entry] group.
    static std::optional<DesktopEntry> read(const QString &path);
    static std::optional<DesktopEntry> parse(const QByteArray &text);

    bool contains(const QString &key) const { return field(key) != nullptr; }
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
    // One key=value line of the group: where its key and its value (each trimmed) lie in m_text.
    struct Field
    {
        qsizetype key;
        qsizetype keyLength;
        qsizetype value;
        qsizetype valueLength;
    };
    // The first line whose key is key followed by suffix (the first of duplicate keys counts);
    // null when there is none.
    const Field *field(QStringView key, QLatin1StringView suffix = {}) const;
    QByteArrayView rawValue(const Field &field) const;
    QString decoded(const Field *field) const;

    QByteArray m_text; // the whole file, shared with what was read
    QList<Field> m_fields; // in file order
};

namespace DesktopEntries {

// $XDG_DATA_HOME/applications, each $XDG_DATA_DIRS/applications (the XDG base-directory defaults
// when unset), then the flatpak and snap export folders that exist and are not listed yet.
QStringList applicationFolders();

// The entry file of a desktop-file id ("org.gnome.Terminal.desktop"; a "-" of the id may stand
// for a subfolder, as kde-konsole.desktop for kde/konsole.desktop): the first folder holding it
// wins. None when no folder has it.
std::optional<QString> find(
    const QString &desktopId, const QStringList &folders = applicationFolders());

// The application's name in Chinese where the entry has one (Name[zh_CN], Name[zh]), else its
// Name; empty when the entry is not found or has no name.
QString applicationName(
    const QString &desktopId, const QStringList &folders = applicationFolders());

// The desktop-file id of the application the desktop opens a MIME type with
// ("org.gnome.Nautilus.desktop" for "inode/directory"), as `xdg-mime query default` answers it;
// none when xdg-mime is missing, fails, takes too long or names nothing. Runs a program: not on
// a thread that must stay responsive for long.
std::optional<QString> defaultApplication(const QString &mimeType);

} // namespace DesktopEntries
