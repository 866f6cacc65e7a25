#pragma once

#include <QString>
#include <QUrl>

// The user's own folders, as the desktop names them.
namespace UserFolders {

// The Downloads folder: the XDG user dirs' download folder (QStandardPaths), else "Downloads"
// in the home folder. Neither created nor checked.
QString downloadsFolder();
QUrl downloadsFolderURL();

} // namespace UserFolders
