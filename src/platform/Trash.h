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
// it is on the home trash's file system, else a .Trash-<uid> folder at the top of its own. The
// trash's files/ and info/ folders are made (0700) when missing. Succeeds only when the entry is
// in the trash afterwards and gone from path; otherwise the entry stays where it was and the
// reason is returned. Safe on any thread.
std::optional<QString> moveToTrash(const QString &path);
// The same for a path given by its bytes, for names that are no valid UTF-8.
std::optional<QString> moveToTrash(const QByteArray &nativePath);

} // namespace Trash
