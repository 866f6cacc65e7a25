#pragma once

#include "features/previews/epub/EpubBookModel.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <stop_token>
#include <variant>

// Turns an EPUB file into an EpubBookModel: unpacks it safely into a cache folder (or reuses the
// folder of an earlier opening of the same unchanged file), finds the package document through
// the container, reads metadata, manifest, reading order, table of contents, titles and cover.
// The package, the navigation document and the NCX are each read in one forward pass of an XML
// stream that reads on past broken markup; the contents keep at most kMaxTocDepth levels and
// kMaxTocEntries entries. Paths that leave the unpack folder count as missing. Plain functions of
// their arguments and the files on disk: the reader runs parseEpub on a worker thread and stops
// it through the stop token when it closes.
namespace EpubParserService {

inline constexpr char kErrorDomain[] = "EpubParserError";
inline constexpr int kCancelledCode = -999;
inline constexpr int kMaxTocDepth = 64; // deeper entries join the deepest level
inline constexpr int kMaxTocEntries = 20000;

struct Error
{
    QString domain = QString::fromLatin1(kErrorDomain);
    int code = 0; // 404 missing file, -3 unpack failure, -5 no package document, kCancelledCode
    QString message;
};

using Result = std::variant<EpubBookModel, Error>;

// The whole parse. cacheFolder: where unpack folders go, empty for the user's
// (~/.cache/Kelo/epub).
// A stop requested ends the work early with an error of kCancelledCode.
Result parseEpub(
    const QString &epubPath, const QString &cacheFolder = {}, std::stop_token stop = {});

// The folder of unpack folders (created when missing).
QString defaultCacheFolder();
// "epub_<hash>_<size>": the hash is the first 8 bytes of the SHA-256 of the key made of the
// file's path, size and modification time, read as an unsigned number.
QString unpackFolderName(const QString &epubPath);
// The unpack folder of the file: reused when complete, else unpacked anew (older folders beyond
// the most recent kKeptBooks go); an error with code -3 when nothing usable was unpacked, the
// cancelled error when stop was asked for meanwhile.
inline constexpr int kKeptBooks = 20;
std::variant<QString, Error> unpackEpub(
    const QString &epubPath, const QString &cacheFolder, std::stop_token stop = {});

struct ManifestItem
{
    QString id;
    QString href; // percent-decoded
    QString mediaType; // lower-cased
    QString properties; // lower-cased
    QString filePath; // absolute, clean, inside the book
};

// In document order; a later item with the same id replaces the earlier one in its place.
using Manifest = QList<ManifestItem>;

struct RawMetadata
{
    QString title;
    QString author;
    QString publisher;
    QString language;
    QString description;
    QString coverItemId;
};

bool detectDrm(const QString &root);
std::variant<QString, Error> locatePackageDocument(const QString &root);
// The file's text decoded by the first encoding that takes it: UTF-8, GB18030, GB2312, UTF-16 by
// its mark, UTF-16 BE, UTF-16 LE, Latin-1, else UTF-8 with replacements. Nothing when the file
// cannot be read (or is larger than kMaxTextFileBytes).
inline constexpr qint64 kMaxTextFileBytes = 64 * 1024 * 1024;
std::optional<QString> readTextFile(const QString &path);
QString cleanMarkupText(const QString &text);

struct Package
{
    QString version; // "2.0" when the package names none
    RawMetadata metadata;
    Manifest manifest;
    QStringList spine; // the reading order's item ids
    QString spineToc; // the id of the NCX item the spine names
};
Package parsePackage(const QString &packageText, const QString &opfFolder, const QString &root,
    std::stop_token stop = {});
const ManifestItem *findItem(const Manifest &manifest, const QString &id);

struct ResolvedHref
{
    std::optional<QString> filePath;
    std::optional<QString> anchor;
};
// A file part that leaves root gives no file.
ResolvedHref resolveHref(const QString &href, const QString &baseFolder, const QString &root);

QList<EpubTocItem> parseTableOfContents(
    const Package &package, const QString &root, std::stop_token stop = {});
// The entries of the first navigation of the document that is a table of contents.
QList<EpubTocItem> parseNavDocument(
    const QString &text, const QString &baseFolder, const QString &root, std::stop_token stop = {});
// The navigation points of the NCX document's map, as one flat list.
QList<EpubTocItem> parseNcx(
    const QString &text, const QString &baseFolder, const QString &root, std::stop_token stop = {});

// Titles are read from the documents only up to this many references.
inline constexpr int kMaxTitledSpineReferences = 30;
QList<EpubChapter> parseSpine(
    const Package &package, const QString &root, std::stop_token stop = {});
QList<EpubChapter> fallbackChapters(const Manifest &manifest, const QString &root);
QString extractChapterTitle(const QString &path, const QString &defaultTitle, const QString &root);
QList<EpubTocItem> synthesizeToc(const QList<EpubChapter> &chapters);
QList<EpubChapter> mergeChapterTitles(
    const QList<EpubChapter> &chapters, const QList<EpubTocItem> &toc);
std::optional<QString> resolveCoverImage(const RawMetadata &metadata, const Manifest &manifest,
    const QString &opfFolder, const QString &root);

} // namespace EpubParserService
