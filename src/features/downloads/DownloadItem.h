#pragma once

#include "core/EnumText.h"

#include <QColor>
#include <QDateTime>
#include <QHashFunctions>
#include <QList>
#include <QString>
#include <QUrl>

#include <optional>

// How the downloads page shows the folder.
enum class DownloadViewMode { list, grid, imageGallery };
enum class DownloadSortOrder { descending, ascending };
enum class DownloadSortOption { modificationDate, creationDate, name, size, kind };
// Restricts the listing by modification date.
enum class DownloadTimeFilter { all, today, past7Days, past30Days, older };
// The coarse kind of an entry; all is never an entry's own, it stands for no restriction.
enum class DownloadCategory {
    all,
    images,
    documents,
    code,
    archives,
    media,
    installers,
    folders,
    others
};
// The preview a file opens in on a double click (other: its default application).
enum class DownloadPreviewKind {
    image,
    json,
    spreadsheet,
    audio,
    video,
    pdf,
    doc,
    ppt,
    epub,
    text,
    other
};

// Each case's text is its case name ("list", "modificationDate", "past7Days", "images", ...),
// letter case counting; the tables list the cases in menu order. The view modes, sort options and
// categories have a label and an icon ("列表", "list.bullet"), the time filters a label.
EnumTextTable<DownloadViewMode, 3> enumTextTable(DownloadViewMode);
EnumTextTable<DownloadSortOrder> enumTextTable(DownloadSortOrder);
EnumTextTable<DownloadSortOption, 3> enumTextTable(DownloadSortOption);
EnumTextTable<DownloadTimeFilter, 2> enumTextTable(DownloadTimeFilter);
EnumTextTable<DownloadCategory, 3> enumTextTable(DownloadCategory);
EnumTextTable<DownloadPreviewKind> enumTextTable(DownloadPreviewKind);

namespace DownloadEnums {

// A fixed colour, the same in light and dark; all and others follow the palette (accent,
// secondary text) at each call.
QColor color(DownloadCategory category);

// The category of a listed entry: folders first (an x.app folder is a folder), then by the
// lower-cased extension; an empty or unknown extension is others.
DownloadCategory categoryForFile(const QString &fileExtension, bool isDirectory);

// Whether date passes the filter, measured from now: today by calendar day, the day spans by
// calendar days (same clock time, N days earlier).
bool matches(DownloadTimeFilter filter, const QDateTime &date,
    const QDateTime &now = QDateTime::currentDateTime());

} // namespace DownloadEnums

// One entry (file or folder) of the browsed folder. Equal when id, modification date and size
// are: a rewritten file is a changed item. Hashed by id alone.
struct DownloadItem
{
    QString id; // the cleaned absolute path, links unresolved (the URL for a name not in UTF-8)
    QUrl url; // keeps the path's bytes, also where they are no valid UTF-8
    QString name;
    QString fileExtension; // as found, case kept, without the dot
    qint64 fileSize = 0; // 0 for folders
    QDateTime creationDate;
    QDateTime modificationDate;
    bool isDirectory = false;
    DownloadCategory category = DownloadCategory::others;

    // The path for the user to read: bytes that are no UTF-8 shown as U+FFFD.
    QString path() const { return url.toLocalFile(); }
    // The path that reads the file, also where its name is no valid UTF-8
    // (RegularFile::localPath): what the previews, tools and thumbnails are handed.
    QString localPath() const;
    // The path's bytes, as the file system has them.
    QByteArray nativePath() const;
    // Whether path() names the file: false for a name that is no valid UTF-8, which only actions
    // on nativePath() or the URL reach.
    bool hasDecodableName() const;
    bool isSpreadsheetFile() const;
    bool isTextFile() const;
    DownloadPreviewKind previewKind() const;
    QString formattedSize() const;
    QString formattedDate() const;

    friend bool operator==(const DownloadItem &a, const DownloadItem &b)
    {
        return a.id == b.id && a.modificationDate == b.modificationDate && a.fileSize == b.fileSize;
    }
};

inline size_t qHash(const DownloadItem &item, size_t seed = 0)
{
    return qHash(item.id, seed);
}
