/*
 * Classifies downloaded entries and supplies the texts that go with their enums. Fixed sets of
 * lower-case names drive two separate decisions: categoryForFile gives an entry its coarse
 * category from the extension, and previewKind later picks a viewer from that stored category plus
 * finer sets of its own. The two need not agree, so a new extension may have to be added to more
 * than one set. The item's path methods work from the URL, which lets names that are not valid
 * UTF-8 survive.
 */
#include "features/downloads/DownloadItem.h"

#include <QFile>

#include "core/EnumText.h"
#include "core/FileEntryText.h"
#include "core/Theme.h"
#include "core/images/ImageExtensions.h"
#include "platform/RegularFile.h"

#include <QSet>

#include <initializer_list>

namespace {

// Names must be given in lower case and in Latin-1, because the lookups lower-case the extension
// or file name before searching.
QSet<QString> setOf(std::initializer_list<const char *> names)
{
    QSet<QString> set;
    for (const char *name : names)
        set.insert(QString::fromLatin1(name));
    return set;
}

const QSet<QString> &imageExtensions()
{
    // Built on the first call and shared afterwards, as in the functions below; C++ makes the
    // initialisation of a local static safe across threads.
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

// Decides the text preview, not the category, and so cuts across the category sets: "json" is code
// and "csv" a document there, while "diff" and "patch" are in none of the sets listed above.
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

// Compared with the whole file name, for files that usually carry no extension: "README" matches,
// "README.old" does not.
const QSet<QString> &textFileNames()
{
    static const QSet<QString> set
        = setOf({ "dockerfile", "makefile", "license", "gemfile", "podfile", "readme" });
    return set;
}

// Wider than the audio part of the media set: an "aiff" file falls outside the media category and
// still gets the audio preview.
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
    static const QSet<QString> set = setOf({ "csv", "xlsx", "xls", "tsv" });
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

// The number in the row type is how many texts each row holds: here the case name, the label and
// the icon. Tables without a number hold the case name alone.
constexpr EnumTextRow<DownloadViewMode, 3> kViewModes[] = {
    { DownloadViewMode::list, u"list", u"列表", u"list.bullet" },
    { DownloadViewMode::grid, u"grid", u"网格", u"square.grid.2x2" },
    { DownloadViewMode::imageGallery, u"imageGallery", u"图片集中浏览", u"photo.stack.fill" },
};
constexpr EnumTextRow<DownloadSortOrder> kSortOrders[] = {
    { DownloadSortOrder::descending, u"descending" },
    { DownloadSortOrder::ascending, u"ascending" },
};
constexpr EnumTextRow<DownloadSortOption, 3> kSortOptions[] = {
    { DownloadSortOption::modificationDate, u"modificationDate", u"修改时间", u"clock" },
    { DownloadSortOption::creationDate, u"creationDate", u"添加时间", u"calendar.badge.clock" },
    { DownloadSortOption::name, u"name", u"文件名称", u"textformat" },
    { DownloadSortOption::size, u"size", u"文件大小", u"externaldrive" },
    { DownloadSortOption::kind, u"kind", u"文件类型", u"tag" },
};
constexpr EnumTextRow<DownloadTimeFilter, 2> kTimeFilters[] = {
    { DownloadTimeFilter::all, u"all", u"全部时间" },
    { DownloadTimeFilter::today, u"today", u"今天" },
    { DownloadTimeFilter::past7Days, u"past7Days", u"近 7 天" },
    { DownloadTimeFilter::past30Days, u"past30Days", u"近 30 天" },
    { DownloadTimeFilter::older, u"older", u"更早" },
};
constexpr EnumTextRow<DownloadCategory, 3> kCategories[] = {
    { DownloadCategory::all, u"all", u"全部", u"square.grid.2x2" },
    { DownloadCategory::images, u"images", u"图片", u"photo.on.rectangle" },
    { DownloadCategory::documents, u"documents", u"文档与文本", u"doc.text.fill" },
    { DownloadCategory::code, u"code", u"代码与配置", u"curlybraces" },
    { DownloadCategory::archives, u"archives", u"压缩包", u"doc.zipper" },
    { DownloadCategory::media, u"media", u"音视频", u"play.rectangle.fill" },
    { DownloadCategory::installers, u"installers", u"安装包", u"shippingbox.fill" },
    { DownloadCategory::folders, u"folders", u"文件夹", u"folder.fill" },
    { DownloadCategory::others, u"others", u"其他", u"ellipsis.circle.fill" },
};
constexpr EnumTextRow<DownloadPreviewKind> kPreviewKinds[] = {
    { DownloadPreviewKind::image, u"image" },
    { DownloadPreviewKind::json, u"json" },
    { DownloadPreviewKind::spreadsheet, u"spreadsheet" },
    { DownloadPreviewKind::audio, u"audio" },
    { DownloadPreviewKind::video, u"video" },
    { DownloadPreviewKind::pdf, u"pdf" },
    { DownloadPreviewKind::doc, u"doc" },
    { DownloadPreviewKind::ppt, u"ppt" },
    { DownloadPreviewKind::epub, u"epub" },
    { DownloadPreviewKind::text, u"text" },
    { DownloadPreviewKind::other, u"other" },
};

} // namespace

// The parameter is unnamed because only its type counts: it selects the overload, and with it the
// table, for that enum.
EnumTextTable<DownloadViewMode, 3> enumTextTable(DownloadViewMode)
{
    return kViewModes;
}
EnumTextTable<DownloadSortOrder> enumTextTable(DownloadSortOrder)
{
    return kSortOrders;
}
EnumTextTable<DownloadSortOption, 3> enumTextTable(DownloadSortOption)
{
    return kSortOptions;
}
EnumTextTable<DownloadTimeFilter, 2> enumTextTable(DownloadTimeFilter)
{
    return kTimeFilters;
}
EnumTextTable<DownloadCategory, 3> enumTextTable(DownloadCategory)
{
    return kCategories;
}
EnumTextTable<DownloadPreviewKind> enumTextTable(DownloadPreviewKind)
{
    return kPreviewKinds;
}

namespace DownloadEnums {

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
    // Leaves the switch for the shared return below, which also serves a value outside the enum.
    case DownloadCategory::others:
        break;
    }
    return Theme::textSecondary();
}

DownloadCategory categoryForFile(const QString &fileExtension, bool isDirectory)
{
    if (isDirectory)
        return DownloadCategory::folders;
    // Lower-cased once for the lookups that follow, so "PDF" and "pdf" both give documents. The
    // first set that contains the extension wins, which makes the order of the tests part of the
    // result.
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

// The spans have no upper bound, so a date later than now passes past7Days and past30Days. If now
// is invalid, no cutoff can be computed: those two then let everything through and older lets
// nothing through.
bool matches(DownloadTimeFilter filter, const QDateTime &date, const QDateTime &now)
{
    const QDateTime localNow = now.toLocalTime();
    switch (filter) {
    case DownloadTimeFilter::all:
        return true;
    case DownloadTimeFilter::today:
        return date.toLocalTime().date() == localNow.date();
    case DownloadTimeFilter::past7Days: {
        // Subtracted in local time, so the clock time is kept: with now at 15:00 on 10 March,
        // dates from 15:00 on 3 March onwards pass.
        const QDateTime since = localNow.addDays(-7);
        return !since.isValid() || date >= since;
    }
    case DownloadTimeFilter::past30Days: {
        const QDateTime since = localNow.addDays(-30);
        return !since.isValid() || date >= since;
    }
    case DownloadTimeFilter::older: {
        // Uses the same cutoff as past30Days but a strict comparison, so the two never both accept
        // a date. With now at 12:00 on 31 March the cutoff is 12:00 on 1 March: a file from
        // exactly then counts as past30Days, one from 11:59 as older.
        const QDateTime since = localNow.addDays(-30);
        return since.isValid() && date < since;
    }
    }
    // Reached only for a value outside the enum, which then restricts nothing.
    return true;
}

} // namespace DownloadEnums

QString DownloadItem::localPath() const
{
    return RegularFile::localPath(url);
}

QByteArray DownloadItem::nativePath() const
{
    // The fully encoded path is pure ASCII, so toLatin1 loses nothing, and undoing the percent
    // escapes on bytes restores the name exactly: "%FF" becomes the single byte 0xFF. Going
    // through a decoded QString instead would lose bytes that are not valid UTF-8.
    return QByteArray::fromPercentEncoding(url.path(QUrl::FullyEncoded).toLatin1());
}

bool DownloadItem::hasDecodableName() const
{
    // A round trip: the readable path is encoded again and compared with the real bytes. Where
    // file names are encoded as UTF-8, a stray byte 0xFF reads as U+FFFD, which encodes to the
    // three bytes EF BF BD, so the two differ and the result is false.
    return QFile::encodeName(path()) == nativePath();
}

bool DownloadItem::isSpreadsheetFile() const
{
    // Independent of the category: a "tsv" file is in none of the document extensions and is still
    // a spreadsheet here.
    return !isDirectory && spreadsheetExtensions().contains(fileExtension.toLower());
}

bool DownloadItem::isTextFile() const
{
    if (isDirectory)
        return false;
    // Either test is enough: "notes.TXT" passes by its extension, "Makefile" by its whole name.
    return textExtensions().contains(fileExtension.toLower())
        || textFileNames().contains(name.toLower());
}

DownloadPreviewKind DownloadItem::previewKind() const
{
    // Reads the stored category rather than the extension, so category must be filled in before
    // this is called; an item left at the default others is not recognised as an image here.
    if (category == DownloadCategory::images)
        return DownloadPreviewKind::image;
    if (isDirectory)
        return DownloadPreviewKind::other;
    const QString extension = fileExtension.toLower();
    // The specific kinds are tested before text because the sets overlap: "json" and "csv" are
    // text extensions too, and testing text first would send both to the plain text preview.
    // "DATA.CSV" is lower-cased, fails the json test and ends as spreadsheet.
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
    // Takes what no specific viewer claimed, including names without an extension such as
    // "LICENSE".
    if (isTextFile())
        return DownloadPreviewKind::text;
    return DownloadPreviewKind::other;
}

QString DownloadItem::formattedSize() const
{
    // Passes isDirectory along because a folder's fileSize is 0, which by itself looks the same as
    // an empty file.
    return FileEntryText::sizeText(fileSize, isDirectory);
}

QString DownloadItem::formattedDate() const
{
    // Uses the modification date, the one the time filter is meant for, not creationDate.
    return FileEntryText::dateText(modificationDate);
}
