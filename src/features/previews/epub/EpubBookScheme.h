#pragma once

#include <QString>
#include <QUrl>

#include <optional>

// The "kelo-book" URL scheme the chapter view loads books through: the host names the unpack
// folder, the path a file inside it. What it serves is decided here, without a web engine: only
// files whose canonical path lies under that folder, typed by their name.
namespace EpubBookScheme {

inline constexpr char kScheme[] = "kelo-book";

struct ServedFile
{
    QString filePath;
    QString mimeType; // ".xhtml" is application/xhtml+xml
};

// The URL of a file of the unpacked book in bookFolder (a folder of cacheFolder).
QUrl urlFor(const QString &bookFolder, const QString &filePath);
// The file a request for url is answered with, or nothing (404): another scheme, an unknown or
// unsafe host, a path that leaves the folder or names no file.
std::optional<ServedFile> resolve(const QUrl &url, const QString &cacheFolder);

} // namespace EpubBookScheme
