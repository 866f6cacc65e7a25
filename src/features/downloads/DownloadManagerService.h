#pragma once

#include "features/downloads/DownloadItem.h"

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QString>

#include <functional>
#include <optional>

class Preferences;

// The file-system side of the downloads browser: which folder is its root, the listing of one
// folder, thumbnails through the shared ImageLoader (trashing is platform/Trash). The listing is
// a plain function, safe on any thread (the view model runs it on a worker); the root reads the
// preferences on the main thread. The folder's contents are not trusted: no
// entry is opened while listing (the .hidden file aside, read bounded), and links are listed as
// the entries they are, not followed out of the folder.
namespace DownloadManagerService {

// The preference key of the root chosen by the user, and its earlier form (read only when the
// first is absent; removed with it on reset).
inline constexpr const char *userDefaultsKey = "kelo_custom_downloads_folder_path";
inline constexpr const char *legacyUserDefaultsKey = "lumtra_custom_downloads_folder_path";

// The most bytes of a folder's .hidden file that are read.
inline constexpr qint64 kHiddenListLimit = 256 * 1024;

// The desktop's Downloads folder when it exists as a folder, else the home folder. Cleaned.
QString systemDownloadsFolder();
// The root: the stored folder when it names an existing folder (the legacy key when the current
// one is absent), else systemDownloadsFolder(). Nothing is written back. Cleaned and absolute.
QString currentDownloadsFolder();
QString currentDownloadsFolder(const Preferences &preferences);

// The direct children of folder, newest first (stable: equal dates keep the listing order).
// Skipped: names beginning with "." and names listed in the folder's .hidden file. A link to a
// folder is a folder, a dangling link a 0-byte file. Dates that cannot be read are listedAt.
// A name that is no valid UTF-8 is listed too, shown with U+FFFD: its URL keeps its bytes (and
// its id is that URL). A folder that cannot be listed gives nothing.
QList<DownloadItem> listFolder(
    const QString &folder, const QDateTime &listedAt = QDateTime::currentDateTime());

// The names a .hidden file lists (one a line).
QStringList hiddenNames(const QString &folder);

// The picture of path fitting maxPixelSize (its longer edge) at device pixel ratio 2: a 720-px
// thumbnail shows at 360. callback runs on the main thread with the image (null when the file is
// no picture), unless context is gone. The shared ImageLoader decodes and caches (keyed by size
// and modification time).
void loadThumbnail(const QString &path, double maxPixelSize, QObject *context,
    std::function<void(const QImage &image)> callback);

} // namespace DownloadManagerService
