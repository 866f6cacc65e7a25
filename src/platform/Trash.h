#pragma once

#include <QByteArray>
#include <QString>

#include <optional>

// The user's trash in the freedesktop.org layout every Linux file manager reads: a file moved
// there keeps a .trashinfo record of where it was and when, so that the file manager can put it
// back.
namespace Trash {

// The home trash: $XDG_DATA_HOME/Trash (~/.local/share/Trash when that is unset or relative).
QString homeTrashFolder();

// Moves the file, folder or link at path into the trash of its file system: the home trash when
// it is on the home trash's file system, else the trash at the top of its own (topTrashFolder).
// The trash's files/ and info/ folders are made (0700) when missing and must be real folders of
// the user's. A name too long for its .trashinfo record is shortened in files/; the record keeps
// the whole original path. Succeeds only when the entry is in the trash afterwards and gone from
// path; otherwise the entry stays where it was and the reason is returned. Safe on any thread.
std::optional<QString> moveToTrash(const QString &path);
// The same for a path given by its bytes, for names that are no valid UTF-8.
std::optional<QString> moveToTrash(const QByteArray &nativePath);

// The user's trash on the file system whose top folder is top: top/.Trash/<uid> when top/.Trash
// is a sticky folder and no link (the administrator's shared trash) and the user's folder in it
// is a real folder of the user's own; else top/.Trash-<uid>, which must be a real folder of the
// user's own with mode 0700. Made when missing. The folder in trash, or why neither will do (the
// entry is then not trashed: another account's folder or a link never receives it).
std::optional<QString> topTrashFolder(const QByteArray &top, QByteArray &trash);

} // namespace Trash
