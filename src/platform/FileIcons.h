#pragma once

#include <QIcon>
#include <QString>

// The icon of a file as the desktop shows it: the icon of its MIME type, else the type's generic
// icon, from an icon theme chosen once (the desktop's, else Adwaita, else hicolor), else a bundled
// symbol. Folders take "folder". One icon per MIME type is looked up and kept. GUI thread.
namespace FileIcons {

QIcon icon(const QString &path, bool isDirectory);
// The icon for a MIME type name ("inode/directory" for folders).
QIcon iconForMimeType(const QString &mimeTypeName);
// The icon theme the lookups use.
QString themeName();

} // namespace FileIcons
