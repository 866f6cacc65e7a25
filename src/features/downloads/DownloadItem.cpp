#include "features/downloads/DownloadItem.h"

#include <QFile>

#include "core/FileEntryText.h"
#include "core/Theme.h"
#include "core/images/ImageExtensions.h"
#include "platform/RegularFile.h"

#include <QSet>

#include <initializer_list>

namespace {

QSet<QString> setOf(std::initializer_list<const char *> names)
{
    QSet<QString> set;
    for (const char *name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

const QSet<QString> &imageExtensions()
{
    static const QSet<QString> set = ImageExtensions::set(ImageExtensions::Reach::namedOnly);
    return set;
}

const QSet<QString> &codeExtensions()
{
    static const QSet<QString> set = setOf(
        { "swift", "js", "ts", "tsx", "jsx", "py", "java", "c", "cpp", "cc", "h", "hpp", "go", "rs",
            "php", "rb", "html", "htm", "css", "scss", "less", "json", "yaml", "yml", "toml", "xml",
            "sql", "sh", "bash", "zsh", "lua", "r", "dart", "vue", "svelte", "env", "gitignore",
            "m", "mm", "kt", "kts", "cs", "scala", "groovy", "gradle", "proto", "graphql", "gql" });
    return set;
}

const QSet<QString> &documentExtensions()
{
    static const QSet<QString> set = setOf({ "pdf", "txt", "md", "markdown", "doc", "docx", "xls",
        "xlsx", "csv", "ppt", "pptx", "pages", "numbers", "keynote", "rtf", "epub", "log", "conf",
        "ini", "plist", "properties", "odt", "ods", "odp" });
    return set;
}

const QSet<QString> &archiveExtensions()
{
    static const QSet<QString> set
        = setOf({ "zip", "rar", "7z", "tar", "gz", "tgz", "bz2", "tbz2", "xz", "txz", "zst" });
    return set;
}

const QSet<QString> &mediaExtensions()
{
    static const QSet<QString> set = setOf({ "mp4", "mov", "mkv", "avi", "wmv", "flv", "webm",
        "m4v", "mp3", "wav", "flac", "aac", "m4a", "ogg", "wma", "opus" });
    return set;
}

const QSet<QString> &installerExtensions()
{
    static const QSet<QString> set
        = setOf({ "dmg", "pkg", "app", "ipa", "apk", "exe", "msi", "deb", "rpm" });
    return set;
}

const QSet<QString> &textExtensions()
{
    static const QSet<QString> set = setOf({ "txt", "md", "markdown", "log", "json", "yaml", "yml",
        "toml", "xml", "sql", "sh", "bash", "zsh", "swift", "js", "ts", "tsx", "jsx", "py", "java",
        "c", "cpp", "cc", "h", "hpp", "go", "rs", "php", "rb", "html", "htm", "css", "scss", "less",
        "env", "conf", "ini", "plist", "properties", "csv", "gitignore", "dockerfile", "makefile",
        "podfile", "lua", "r", "dart", "vue", "svelte", "m", "mm", "kt", "kts", "cs", "scala",
        "groovy", "gradle", "diff", "patch", "cfg", "inf", "strings", "xcconfig", "proto",
        "graphql", "gql", "rst", "tex", "asciidoc" });
    return set;
}

const QSet<QString> &textFileNames()
{
    static const QSet<QString> set
        = setOf({ "dockerfile", "makefile", "license", "gemfile", "podfile", "readme" });
    return set;
}

const QSet<QString> &audioExtensions()
{
    static const QSet<QString> set = setOf({ "mp3", "wav", "m4a", "flac", "aac", "ogg", "wma",
        "aiff", "aif", "caf", "alac", "opus", "m4r" });
    return set;
}

const QSet<QString> &videoExtensions()
{
    static const QSet<QString> set = setOf(
        { "mp4", "mov", "m4v", "mkv", "avi", "webm", "flv", "wmv", "3gp", "ts", "mpg", "mpeg" });
    return set;
}

const QSet<QString> &spreadsheetExtensions()
{
    static const QSet<QString> set = setOf({ "csv", "xlsx", "xls", "tsv", "ods" });
    return set;
}

const QSet<QString> &docExtensions()
{
    static const QSet<QString> set = setOf({ "doc", "docx", "dot", "dotx", "docm", "odt" });
    return set;
}

const QSet<QString> &pptExtensions()
{
    static const QSet<QString> set
        = setOf({ "ppt", "pptx", "pot", "potx", "pps", "ppsx", "pptm", "odp" });
    return set;
}

struct Row
{
    const char *raw;
    const char *title;
    const char *icon;
};

template<typename E, size_t N> const Row &rowOf(E value, const Row (&rows)[N])
{
    return rows[size_t(value) < N ? size_t(value) : 0];
}

constexpr Row kViewModes[] = {
    { "list", "列表", "list.bullet" },
    { "grid", "网格", "square.grid.2x2" },
    { "imageGallery", "图片集中浏览", "photo.stack.fill" },
};
constexpr Row kSortOrders[] = { { "descending", "", "" }, { "ascending", "", "" } };
constexpr Row kSortOptions[] = {
    { "modificationDate", "修改时间", "clock" },
    { "creationDate", "添加时间", "calendar.badge.clock" },
    { "name", "文件名称", "textformat" },
    { "size", "文件大小", "externaldrive" },
    { "kind", "文件类型", "tag" },
};
constexpr Row kTimeFilters[] = {
    { "all", "全部时间", "" },
    { "today", "今天", "" },
    { "past7Days", "近 7 天", "" },
    { "past30Days", "近 30 天", "" },
    { "older", "更早", "" },
};
constexpr Row kCategories[] = {
    { "all", "全部", "square.grid.2x2" },
    { "images", "图片", "photo.on.rectangle" },
    { "documents", "文档与文本", "doc.text.fill" },
    { "code", "代码与配置", "curlybraces" },
    { "archives", "压缩包", "doc.zipper" },
    { "media", "音视频", "play.rectangle.fill" },
    { "installers", "安装包", "shippingbox.fill" },
    { "folders", "文件夹", "folder.fill" },
    { "others", "其他", "ellipsis.circle.fill" },
};
constexpr Row kPreviewKinds[]
    = { { "image", "", "" }, { "json", "", "" }, { "spreadsheet", "", "" }, { "audio", "", "" },
          { "video", "", "" }, { "pdf", "", "" }, { "doc", "", "" }, { "ppt", "", "" },
          { "epub", "", "" }, { "text", "", "" }, { "other", "", "" } };

template<typename E, size_t N> QList<E> casesOf(const Row (&)[N])
{
    QList<E> cases;
    for (size_t i = 0; i < N; ++i)
        cases.append(E(i));
    return cases;
}

template<typename E, size_t N> std::optional<E> parse(const QString &raw, const Row (&rows)[N])
{
    for (size_t i = 0; i < N; ++i) {
        if (raw == QLatin1String(rows[i].raw))
            return E(i);
    }
    return std::nullopt;
}

} // namespace

namespace DownloadEnums {

template<> QList<DownloadViewMode> allCases()
{
    return casesOf<DownloadViewMode>(kViewModes);
}
template<> QList<DownloadSortOrder> allCases()
{
    return casesOf<DownloadSortOrder>(kSortOrders);
}
template<> QList<DownloadSortOption> allCases()
{
    return casesOf<DownloadSortOption>(kSortOptions);
}
template<> QList<DownloadTimeFilter> allCases()
{
    return casesOf<DownloadTimeFilter>(kTimeFilters);
}
template<> QList<DownloadCategory> allCases()
{
    return casesOf<DownloadCategory>(kCategories);
}
template<> QList<DownloadPreviewKind> allCases()
{
    return casesOf<DownloadPreviewKind>(kPreviewKinds);
}

template<> std::optional<DownloadViewMode> fromRawValue(const QString &raw)
{
    return parse<DownloadViewMode>(raw, kViewModes);
}
template<> std::optional<DownloadSortOrder> fromRawValue(const QString &raw)
{
    return parse<DownloadSortOrder>(raw, kSortOrders);
}
template<> std::optional<DownloadSortOption> fromRawValue(const QString &raw)
{
    return parse<DownloadSortOption>(raw, kSortOptions);
}
template<> std::optional<DownloadTimeFilter> fromRawValue(const QString &raw)
{
    return parse<DownloadTimeFilter>(raw, kTimeFilters);
}
template<> std::optional<DownloadCategory> fromRawValue(const QString &raw)
{
    return parse<DownloadCategory>(raw, kCategories);
}
template<> std::optional<DownloadPreviewKind> fromRawValue(const QString &raw)
{
    return parse<DownloadPreviewKind>(raw, kPreviewKinds);
}

QString rawValue(DownloadViewMode mode)
{
    return QLatin1String(rowOf(mode, kViewModes).raw);
}
QString rawValue(DownloadSortOrder order)
{
    return QLatin1String(rowOf(order, kSortOrders).raw);
}
QString rawValue(DownloadSortOption option)
{
    return QLatin1String(rowOf(option, kSortOptions).raw);
}
QString rawValue(DownloadTimeFilter filter)
{
    return QLatin1String(rowOf(filter, kTimeFilters).raw);
}
QString rawValue(DownloadCategory category)
{
    return QLatin1String(rowOf(category, kCategories).raw);
}
QString rawValue(DownloadPreviewKind kind)
{
    return QLatin1String(rowOf(kind, kPreviewKinds).raw);
}

QString title(DownloadViewMode mode)
{
    return QString::fromUtf8(rowOf(mode, kViewModes).title);
}
QString icon(DownloadViewMode mode)
{
    return QLatin1String(rowOf(mode, kViewModes).icon);
}
QString title(DownloadSortOption option)
{
    return QString::fromUtf8(rowOf(option, kSortOptions).title);
}
QString icon(DownloadSortOption option)
{
    return QLatin1String(rowOf(option, kSortOptions).icon);
}
QString title(DownloadTimeFilter filter)
{
    return QString::fromUtf8(rowOf(filter, kTimeFilters).title);
}
QString title(DownloadCategory category)
{
    return QString::fromUtf8(rowOf(category, kCategories).title);
}
QString icon(DownloadCategory category)
{
    return QLatin1String(rowOf(category, kCategories).icon);
}

QColor color(DownloadCategory category)
{
    switch (category) {
    case DownloadCategory::all:
        return Theme::accent();
    case DownloadCategory::images:
        return QColor(0xE6, 0x51, 0x00);
    case DownloadCategory::documents:
        return QColor(0x19, 0x76, 0xD2);
    case DownloadCategory::code:
        return QColor(0x8E, 0x24, 0xAA);
    case DownloadCategory::archives:
        return QColor(0xD9, 0x7B, 0x29);
    case DownloadCategory::media:
        return QColor(0x2E, 0x7D, 0x32);
    case DownloadCategory::installers:
        return QColor(0xF5, 0x7C, 0x00);
    case DownloadCategory::folders:
        return QColor(0x02, 0x88, 0xD1);
    case DownloadCategory::others:
        break;
    }
    return Theme::textSecondary();
}

DownloadCategory categoryForFile(const QString &fileExtension, bool isDirectory)
{
    if (isDirectory)
        return DownloadCategory::folders;
    const QString extension = fileExtension.toLower();
    if (imageExtensions().contains(extension))
        return DownloadCategory::images;
    if (codeExtensions().contains(extension))
        return DownloadCategory::code;
    if (documentExtensions().contains(extension))
        return DownloadCategory::documents;
    if (archiveExtensions().contains(extension))
        return DownloadCategory::archives;
    if (mediaExtensions().contains(extension))
        return DownloadCategory::media;
    if (installerExtensions().contains(extension))
        return DownloadCategory::installers;
    return DownloadCategory::others;
}

bool matches(DownloadTimeFilter filter, const QDateTime &date, const QDateTime &now)
{
    const QDateTime localNow = now.toLocalTime();
    switch (filter) {
    case DownloadTimeFilter::all:
        return true;
    case DownloadTimeFilter::today:
        return date.toLocalTime().date() == localNow.date();
    case DownloadTimeFilter::past7Days: {
        const QDateTime since = localNow.addDays(-7);
        return !since.isValid() || date >= since;
    }
    case DownloadTimeFilter::past30Days: {
        const QDateTime since = localNow.addDays(-30);
        return !since.isValid() || date >= since;
    }
    case DownloadTimeFilter::older: {
        const QDateTime since = localNow.addDays(-30);
        return since.isValid() && date < since;
    }
    }
    return true;
}

} // namespace DownloadEnums

QString DownloadItem::localPath() const
{
    return RegularFile::localPath(url);
}

QByteArray DownloadItem::nativePath() const
{
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

bool DownloadItem::hasDecodableName() const
{
    return QFile::encodeName(path()) == nativePath();
}

bool DownloadItem::isSpreadsheetFile() const
{
    return !isDirectory && spreadsheetExtensions().contains(fileExtension.toLower());
}

bool DownloadItem::isTextFile() const
{
    if (isDirectory)
        return false;
    return textExtensions().contains(fileExtension.toLower())
        || textFileNames().contains(name.toLower());
}

DownloadPreviewKind DownloadItem::previewKind() const
{
    if (category == DownloadCategory::images)
        return DownloadPreviewKind::image;
    if (isDirectory)
        return DownloadPreviewKind::other;
    const QString extension = fileExtension.toLower();
    if (extension == QLatin1String("json"))
        return DownloadPreviewKind::json;
    if (isSpreadsheetFile())
        return DownloadPreviewKind::spreadsheet;
    if (audioExtensions().contains(extension))
        return DownloadPreviewKind::audio;
    if (videoExtensions().contains(extension))
        return DownloadPreviewKind::video;
    if (extension == QLatin1String("pdf"))
        return DownloadPreviewKind::pdf;
    if (docExtensions().contains(extension))
        return DownloadPreviewKind::doc;
    if (pptExtensions().contains(extension))
        return DownloadPreviewKind::ppt;
    if (extension == QLatin1String("epub"))
        return DownloadPreviewKind::epub;
    if (isTextFile())
        return DownloadPreviewKind::text;
    return DownloadPreviewKind::other;
}

QString DownloadItem::formattedSize() const
{
    return FileEntryText::sizeText(fileSize, isDirectory);
}

QString DownloadItem::formattedDate() const
{
    return FileEntryText::dateText(modificationDate);
}
