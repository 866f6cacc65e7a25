/*
 * Turns an EPUB file on disk into a book model by unpacking it into a cache folder and reading the
 * documents inside. parseEpub drives the steps in order: unpack, locate the package document,
 * parse it, build chapters from the spine, build the table of contents, then merge titles and pick
 * a cover. The parsers are lenient and return what they could read, including a partial result
 * once a stop is requested, so parseEpub checks the stop token itself before it trusts their
 * output. Paths taken from the book are resolved against the folder of the document naming them
 * and must stay inside the unpack root. The cache is the state shared between calls: a mutex
 * guards it within the process, and folder modification times record which books were opened last.
 */
#include "features/previews/epub/EpubParserService.h"

#include "core/archive/SafeUnpack.h"
#include "core/text/TextEncodingDetector.h"
#include "core/text/XmlStream.h"
#include "platform/Log.h"
#include "platform/RegularFile.h"

#include <QCollator>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QMutex>
#include <QMutexLocker>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace EpubParserService {

namespace {

// One message for both ways an unpack ends without a book: SafeUnpack reporting an error, and an
// unpack that leaves an empty folder.
Error unpackFailure()
{
    return { QString::fromLatin1(kErrorDomain), -3,
        QStringLiteral("解压 EPUB 失败，未生成有效文件内容") };
}

// Compares text only and follows no links, so the path must already be cleaned: a remaining ".."
// would slip through the prefix test. The added slash keeps "/c/epub_12" from counting as inside
// "/c/epub_1", and it also means the root itself is not inside.
bool isInsideRoot(const QString &cleanPath, const QString &root)
{
    return cleanPath.startsWith(QDir::cleanPath(root) + QLatin1Char('/'));
}

// A file of the book: present, and inside the unpack folder also after resolving links.
bool bookFileExists(const QString &path, const QString &root)
{
    return QFileInfo(path).isFile() && SafeUnpack::isInsideFolder(path, root);
}

// Percent escapes stand for bytes, so they are undone on the UTF-8 form and decoded afterwards:
// "a%20b.xhtml" becomes "a b.xhtml". If the resulting bytes do not decode as UTF-8, the text is
// returned as it was written, escapes included.
QString percentDecoded(const QString &text)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(text.toUtf8());
    const auto decoded = TextEncodingDetector::decode(bytes, TextEncoding::utf8());
    return decoded ? *decoded : text;
}

// "ch1.xhtml#s2" gives "ch1.xhtml", and a bare "#s2" gives an empty string.
QString hrefWithoutFragment(const QString &href)
{
    const qsizetype hash = href.indexOf(QLatin1Char('#'));
    return hash < 0 ? href : href.left(hash);
}

// Hidden entries count as content, so a folder holding just a dot file is not empty.
bool isFolderEmpty(const QString &folder)
{
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

// A null time argument sets the folder's access and modification times to now. pruneCache sorts by
// modification time, so this is what makes a cache hit count as recent use.
void markOpened(const QString &folder)
{
    ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), nullptr, 0);
}

// Keeps the most recently opened unpack folders; the one just made stays in any case.
void pruneCache(const QString &cacheFolder, const QString &keep)
{
    // QDir::Time sorts the newest first, so the loop below meets the most recently opened books
    // before the older ones.
    QFileInfoList folders = QDir(cacheFolder)
                                .entryInfoList({ QStringLiteral("epub_*") },
                                    QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time);
    // Folders with ".partial" in their name are taken out of the list first: they neither use up
    // one of the kKeptBooks places nor get deleted here.
    folders.erase(std::remove_if(folders.begin(), folders.end(),
                      [](const QFileInfo &info) {
                          return info.fileName().contains(QLatin1String(".partial"));
                      }),
        folders.end());
    int kept = 0;
    for (const QFileInfo &folder : folders) {
        // The folder to keep passes even when the limit is used up, which can happen if other
        // folders carry newer times. It still counts as one of the kept books.
        if (folder.absoluteFilePath() == keep || kept < kKeptBooks) {
            ++kept;
            continue;
        }
        QDir(folder.absoluteFilePath()).removeRecursively();
    }
}

// A function-local static is constructed on first use, and C++ makes that construction
// thread-safe. The lock covers this process alone; other processes using the same cache folder are
// not held back by it.
QMutex &unpackMutex()
{
    static QMutex mutex;
    return mutex;
}

// Shared by unpackEpub and parseEpub, so a caller sees the same code whichever step noticed the
// stop.
Error cancelled()
{
    return { QString::fromLatin1(kErrorDomain), kCancelledCode, QStringLiteral("已取消") };
}

// A stream over a document of the book: its text was decoded already, and books are read on
// past the errors a reader of the book would forgive.
XmlStream bookStream(const QString &text)
{
    // The text is encoded afresh as UTF-8 here, so an encoding named in the document's own XML
    // declaration no longer describes these bytes; the utf8 option goes with that.
    return XmlStream(text.toUtf8(), { .recover = true, .utf8 = true });
}

// All text inside the current element; the stream stands on its end after.
QString elementText(XmlStream &stream)
{
    QString text;
    if (stream.isEmptyElement())
        return text;
    // Depth starts at 1 for the element already entered and the loop ends when its end tag brings
    // it to 0. Empty elements add nothing because no separate end follows them: "<a>x<br/>y</a>"
    // yields "xy". Text pieces are joined without a separator, and if the document breaks off,
    // what was gathered so far is returned.
    for (int depth = 1; depth > 0 && stream.read();) {
        if (stream.isStart())
            depth += stream.isEmptyElement() ? 0 : 1;
        else if (stream.isEnd())
            --depth;
        else if (stream.isText())
            text += stream.text();
    }
    return text;
}

// An attribute of the current element, empty when absent.
QString attributeText(const XmlStream &stream, QByteArrayView name)
{
    return stream.attribute(name).value_or(QString());
}

// Tracks the nesting of the elements read, to find where one of them ends.
class Nesting
{
public:
    // Call for every node read; the depth is then that of the node's content.
    void step(const XmlStream &stream)
    {
        // An empty element has no end node of its own, so its level is taken back when the next
        // node arrives. For "<a><b/></a>" the depth goes 1, 2, and at "</a>" first back to 1 and
        // then to 0.
        if (m_pendingEmpty)
            --m_depth;
        m_pendingEmpty = false;
        if (stream.isStart()) {
            ++m_depth;
            m_pendingEmpty = stream.isEmptyElement();
        } else if (stream.isEnd()) {
            --m_depth;
        }
    }
    int depth() const { return m_depth; }
    // The current element's text, read to its end.
    QString elementText(XmlStream &stream)
    {
        // Must be asked before reading, since the stream has moved on to the end tag afterwards.
        const bool isEmpty = stream.isEmptyElement();
        QString text = EpubParserService::elementText(stream);
        // The free elementText reads past the end tag without step seeing it, so the level is
        // taken off here. For an empty element nothing was consumed, and the pending flag lowers
        // the depth at the next step instead. Calling the free function directly while a Nesting
        // is in use would leave the depth one too high.
        if (!isEmpty)
            --m_depth;
        return text;
    }

private:
    int m_depth = 0;
    // Set while the last node stepped over was an empty element whose level is still included in
    // m_depth.
    bool m_pendingEmpty = false;
};

// The markup inside the first <tag ...>…</tag> of the text, found in one pass.
std::optional<QString> firstElementMarkup(const QString &text, QLatin1StringView tag)
{
    // The opening tag is matched without its ">", so attributes are allowed: for h1, "<h1
    // class="c">One</h1>" yields "One". Working on text instead of a stream suits
    // extractChapterTitle, which has just the beginning of a document.
    const QString open = QLatin1Char('<') + tag;
    const QString close = QStringLiteral("</") + tag + QLatin1Char('>');
    const qsizetype start = text.indexOf(open, 0, Qt::CaseInsensitive);
    if (start < 0)
        return std::nullopt;
    const qsizetype contentStart = text.indexOf(QLatin1Char('>'), start + open.size());
    if (contentStart < 0)
        return std::nullopt;
    // The search takes the nearest closing tag after the first opening one. If there is none, for
    // instance because the text was cut off, there is no result and later elements of that name
    // are not tried.
    const qsizetype end = text.indexOf(close, contentStart + 1, Qt::CaseInsensitive);
    if (end < 0)
        return std::nullopt;
    return text.mid(contentStart + 1, end - contentStart - 1);
}

} // namespace

QString defaultCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/Kelo/epub");
}

// The name is derived from path, size and modification time, so an edited or moved book gets a new
// folder and an unchanged one finds its old folder again. No file content is read for it.
QString unpackFolderName(const QString &epubPath)
{
    // stat, not QFileInfo: also a name that is no UTF-8 (platform/RegularFile).
    const RegularFile::Status status = RegularFile::status(epubPath);
    // A file that does not exist gets size 0 and time 0.000, so a name comes out in any case.
    const qint64 size = status.exists ? status.size : 0;
    // Milliseconds become seconds with three decimals in the key: 1500 ms is written as "1.500".
    const double modified
        = status.exists ? static_cast<double>(status.modified.toMSecsSinceEpoch()) / 1000.0 : 0.0;
    const QString key = QFileInfo(epubPath).absoluteFilePath() + QLatin1Char('_')
        + QString::number(size) + QLatin1Char('_') + QString::number(modified, 'f', 3);
    const QByteArray digest
        = QCryptographicHash::hash(RegularFile::encodeName(key), QCryptographicHash::Sha256);
    // The first eight digest bytes are packed with the first one highest, so the number is the
    // same on any byte order. Changing this, the key or the prefix orphans existing cache folders,
    // and pruneCache finds them by "epub_".
    quint64 hash = 0;
    for (int i = 0; i < 8; ++i)
        hash = (hash << 8) | static_cast<quint8>(digest.at(i));
    return QStringLiteral("epub_") + QString::number(hash) + QLatin1Char('_')
        + QString::number(size);
}

std::variant<QString, Error> unpackEpub(
    const QString &epubPath, const QString &cacheFolder, std::stop_token stop)
{
    QDir().mkpath(cacheFolder);
    const QString folder = QDir(cacheFolder).absoluteFilePath(unpackFolderName(epubPath));
    // Taken before the folder is looked at, so a second thread opening the same book waits and
    // then finds the finished folder instead of unpacking again. It is held through pruning too,
    // which keeps this process from deleting folders while another of its threads unpacks.
    QMutexLocker lock(&unpackMutex());
    // Any content at all makes the folder a hit; nothing in it is compared with the archive again,
    // since the folder's name already stands for the file's path, size and time.
    if (QFileInfo(folder).isDir() && !isFolderEmpty(folder)) {
        markOpened(folder);
        return folder;
    }
    // An empty folder gives way to the unpack; a complete one another process just moved into
    // place was taken above, or is taken by the unpack.
    SafeUnpack::Options options;
    options.unsafeEntries = SafeUnpack::UnsafeEntries::skip;
    options.logComponent = QStringLiteral("EPUB");
    options.stop = std::move(stop);
    if (const auto failed = SafeUnpack::unpack(epubPath, folder, options)) {
        // A stop is passed on as a cancellation and not logged as a failure.
        if (failed->code == SafeUnpack::cancelledCode)
            return cancelled();
        // The detailed message goes to the log; the caller gets the general one.
        Log::failure(QStringLiteral("EPUB"), failed->message);
        return unpackFailure();
    }
    // Unpacking can succeed and still leave nothing, for example when the archive has no entries.
    // The empty folder is removed and the book reported as failed.
    if (isFolderEmpty(folder)) {
        QDir(folder).removeRecursively();
        return unpackFailure();
    }
    // Marked before pruning, so the new folder sorts among the newest when pruneCache decides what
    // goes.
    markOpened(folder);
    pruneCache(cacheFolder, folder);
    return folder;
}

// A text search, not a parse: the file must mention EncryptedData and, anywhere in it, one of the
// markers. Encrypted fonts alone are therefore enough to report protection. A file that is
// missing, too large, unreadable or not UTF-8 counts as no protection.
bool detectDrm(const QString &root)
{
    QFile file(QDir(root).filePath(QStringLiteral("META-INF/encryption.xml")));
    if (!file.exists() || file.size() > kMaxTextFileBytes || !file.open(QIODevice::ReadOnly))
        return false;
    const auto text = TextEncodingDetector::decode(file.readAll(), TextEncoding::utf8());
    if (!text || !text->contains(QLatin1String("EncryptedData")))
        return false;
    for (const char *marker : { ".xhtml", ".html", "font", "chapter" }) {
        if (text->contains(QLatin1String(marker)))
            return true;
    }
    return false;
}

std::variant<QString, Error> locatePackageDocument(const QString &root)
{
    // On a case-sensitive file system these are three different files. Each is tried in turn, and
    // one that is unreadable, names no package or names a missing one simply leads to the next.
    for (const char *container :
        { "META-INF/container.xml", "meta-inf/container.xml", "META-INF/Container.xml" }) {
        const QString path = QDir(root).filePath(QString::fromLatin1(container));
        if (!bookFileExists(path, root))
            continue;
        const auto text = readTextFile(path);
        if (!text)
            continue;
        QString fullPath;
        XmlStream stream = bookStream(*text);
        // Stops at the first rootfile with a non-empty full-path; further ones are not considered.
        while (fullPath.isEmpty() && stream.read()) {
            if (stream.isStart() && stream.nameIs("rootfile"))
                fullPath = attributeText(stream, "full-path");
        }
        if (fullPath.isEmpty())
            continue;
        // The full-path counts from the book's root, not from the META-INF folder the container
        // lies in. Cleaning resolves ".." before the check that the file is inside the root.
        const QString candidate = QDir::cleanPath(QDir(root).filePath(fullPath));
        if (bookFileExists(candidate, root))
            return candidate;
    }
    // Without a usable container file, the whole folder is searched for .opf files.
    QStringList packages;
    QDirIterator walk(root, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        // Skips what lies under a top-level name starting with a dot; just the first part of the
        // relative path is tested.
        if (QDir(root)
                .relativeFilePath(path)
                .split(QLatin1Char('/'))
                .constFirst()
                .startsWith(QLatin1Char('.')))
            continue;
        if (walk.fileInfo().suffix().toLower() == QLatin1String("opf"))
            packages.append(path);
    }
    // A directory walk has no defined order, so sorting makes the choice the same on each run.
    std::sort(packages.begin(), packages.end());
    for (const QString &path : std::as_const(packages)) {
        const auto text = readTextFile(path);
        // A package that mentions a spine is preferred, since it can give a reading order. If none
        // does, the first .opf by name is taken below.
        if (text && text->contains(QLatin1String("spine")))
            return path;
    }
    if (!packages.isEmpty())
        return packages.constFirst();
    return Error { QString::fromLatin1(kErrorDomain), -5,
        QStringLiteral("无法在此 EPUB 中定位到 package.opf 描述文件") };
}

// Gives nothing when the file is too large or cannot be opened. Otherwise some text always comes
// back, if need be with replacement characters, so callers cannot tell from the result that the
// encoding was guessed.
std::optional<QString> readTextFile(const QString &path)
{
    QFile file(path);
    if (file.size() > kMaxTextFileBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    // One byte more than allowed is requested, so a file that grew after the size check, or
    // reported too small a size, is still noticed.
    const QByteArray bytes = file.read(kMaxTextFileBytes + 1);
    if (bytes.size() > kMaxTextFileBytes)
        return std::nullopt;
    // The first encoding that accepts the bytes wins, so the order matters. UTF-8 has strict
    // sequences and rarely accepts other text by chance, whereas GB18030 accepts many byte pairs
    // and would misread UTF-8 if it came first.
    for (const char *name : { "UTF-8", "GB18030", "GB2312" }) {
        if (auto text = TextEncodingDetector::decode(bytes, TextEncoding::fromName(name)))
            return text;
    }
    // Both UTF-16 byte order marks contain the byte FF, which is valid in neither UTF-8 nor
    // GB18030, so strict decoding refuses such text above and it arrives here.
    if (const auto marked = TextEncodingDetector::detectBOM(bytes)) {
        if (marked->mark == TextEncodingDetector::ByteOrderMark::utf16BE
            || marked->mark == TextEncodingDetector::ByteOrderMark::utf16LE) {
            if (auto text = TextEncodingDetector::decode(
                    marked->rest, TextEncodingDetector::encodingOf(marked->mark)))
                return text;
        }
    }
    // ISO-8859-1 assigns a character to each byte value and so must stay last; anything listed
    // after it would have no chance.
    for (const char *name : { "UTF-16BE", "UTF-16LE", "ISO-8859-1" }) {
        if (auto text = TextEncodingDetector::decode(bytes, TextEncoding::fromName(name)))
            return text;
    }
    return TextEncodingDetector::decodeWithReplacement(bytes, TextEncoding::utf8()).text;
}

QString cleanMarkupText(const QString &text)
{
    // Tags out in one pass: from a "<" to the next ">", none past the last ">".
    QString cleaned;
    cleaned.reserve(text.size());
    qsizetype position = 0;
    while (position < text.size()) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), position);
        const qsizetype close = open < 0 ? -1 : text.indexOf(QLatin1Char('>'), open + 1);
        // Without a complete tag ahead the rest is copied unchanged, so "a < b" stays as it is.
        // Otherwise "x<i>y</i>z" is copied piece by piece into "xyz".
        if (close < 0) {
            cleaned += QStringView(text).sliced(position);
            break;
        }
        if (close == open + 1) { // "<>" is no tag
            cleaned += QStringView(text).sliced(position, close + 1 - position);
        } else {
            cleaned += QStringView(text).sliced(position, open - position);
        }
        position = close + 1;
    }
    // Entities are replaced after the tags are gone, so an escaped "&lt;b&gt;" comes out as the
    // visible text "<b>" and is not removed in the same call. parsePackage relies on this when it
    // cleans the description a second time.
    cleaned.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    cleaned.replace(QLatin1String("&amp;"), QLatin1String("&"));
    cleaned.replace(QLatin1String("&lt;"), QLatin1String("<"));
    cleaned.replace(QLatin1String("&gt;"), QLatin1String(">"));
    cleaned.replace(QLatin1String("&quot;"), QLatin1String("\""));
    cleaned.replace(QLatin1String("&#39;"), QLatin1String("'"));
    return cleaned.trimmed();
}

// Reads the package document in one pass. A stop or an unreadable end leaves a package with what
// came before it. opfFolder is the base for the manifest's hrefs, while root is the limit they
// must stay within.
Package parsePackage(
    const QString &packageText, const QString &opfFolder, const QString &root, std::stop_token stop)
{
    Package package;
    RawMetadata &metadata = package.metadata;
    // Where each id stands in the manifest, to find a repeated id without a search.
    QHash<QString, qsizetype> positions;
    QString version;
    // The first of each of these elements names the book, later ones are alternatives.
    struct TextField
    {
        const char *element;
        QString *target;
        // Set when the element is met, even if its text is empty, so a blank first title is not
        // filled from a later one.
        bool read = false;
    };
    TextField texts[] = { { "title", &metadata.title }, { "creator", &metadata.author },
        { "publisher", &metadata.publisher }, { "language", &metadata.language },
        { "description", &metadata.description } };
    bool spineSeen = false;
    int spineDepth = -1; // the depth of the first spine's content while inside it
    Nesting nesting;
    XmlStream stream = bookStream(packageText);
    while (!stop.stop_requested() && stream.read()) {
        nesting.step(stream);
        // With the package at depth 1, the spine's content has depth 2 and spineDepth is 2. The
        // end of an itemref returns to 2 and changes nothing; the spine's own end gives 1, which
        // is below it and closes the spine.
        if (stream.isEnd() && spineDepth >= 0 && nesting.depth() < spineDepth)
            spineDepth = -1;
        if (!stream.isStart())
            continue;
        const auto is = [&](QByteArrayView other) { return stream.nameIs(other); };
        if (is("item")) {
            const QString id = attributeText(stream, "id");
            const QString href = attributeText(stream, "href");
            // Spine and cover refer to items by id and the href leads to the file, so an item
            // lacking either is of no use.
            if (id.isEmpty() || href.isEmpty())
                continue;
            ManifestItem entry;
            entry.id = id;
            entry.href = percentDecoded(href);
            // Media type and properties are lowercased once here; the later searches for "html",
            // "nav" or "cover-image" depend on that.
            entry.mediaType = attributeText(stream, "media-type").toLower();
            entry.properties = attributeText(stream, "properties").toLower();
            // With root "/r" and the package in "/r/OEBPS", "../img/c.jpg" becomes "/r/img/c.jpg"
            // and is kept, while "../../c.jpg" becomes "/c.jpg" and is dropped. Links are not
            // resolved at this point; bookFileExists does that when a file is about to be used.
            entry.filePath = QDir::cleanPath(QDir(opfFolder).filePath(entry.href));
            if (!isInsideRoot(entry.filePath, root))
                continue; // a path out of the book counts as missing
            // A repeated id replaces the earlier item but keeps its place, so ids in the manifest
            // are unique and its order is that of first appearance.
            const auto known = positions.constFind(entry.id);
            if (known != positions.constEnd()) {
                package.manifest[*known] = entry;
            } else {
                positions.insert(entry.id, package.manifest.size());
                package.manifest.append(entry);
            }
        } else if (is("itemref")) {
            // Only references inside the first spine count. Whether an id exists in the manifest
            // is left to parseSpine.
            if (spineDepth >= 0) {
                if (const QString idref = attributeText(stream, "idref"); !idref.isEmpty())
                    package.spine.append(idref);
            }
        } else if (is("spine")) {
            // A second spine never sets spineDepth, so its references are passed over as well.
            if (spineSeen)
                continue;
            spineSeen = true;
            package.spineToc = attributeText(stream, "toc");
            if (!stream.isEmptyElement())
                spineDepth = nesting.depth();
        } else if (is("package")) {
            if (version.isEmpty())
                version = attributeText(stream, "version");
        } else if (is("meta")) {
            // The EPUB 2 way to name a cover: the content attribute holds a manifest id, which
            // resolveCoverImage looks up. An empty content leaves the field open for a later meta.
            if (metadata.coverItemId.isEmpty()
                && attributeText(stream, "name")
                        .compare(QLatin1String("cover"), Qt::CaseInsensitive)
                    == 0)
                metadata.coverItemId = attributeText(stream, "content");
        } else {
            // Reading goes through nesting.elementText, because the text's end tag is consumed
            // here and the depth used for the spine must still come out right.
            for (TextField &text : texts) {
                if (!text.read && is(text.element)) {
                    text.read = true;
                    *text.target = cleanMarkupText(nesting.elementText(stream));
                    break;
                }
            }
        }
    }
    // An escaped description ("&lt;p&gt;") shows its text without the markup.
    metadata.description = cleanMarkupText(metadata.description);
    package.version = version.isEmpty() ? QStringLiteral("2.0") : version;
    return package;
}

// Returns a pointer into the given manifest, or null for an unknown id. It is valid only while
// that manifest lives and is not changed.
const ManifestItem *findItem(const Manifest &manifest, const QString &id)
{
    for (const ManifestItem &item : manifest) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

// Splits a link into file and anchor: "ch1.xhtml#s2" gives the file below baseFolder and "s2", and
// "#s2" gives an anchor with no file. A path leading out of the root leaves the file unset but
// keeps the anchor.
ResolvedHref resolveHref(const QString &href, const QString &baseFolder, const QString &root)
{
    const QString trimmed = href.trimmed();
    ResolvedHref resolved;
    QString filePart = trimmed;
    const qsizetype hash = trimmed.indexOf(QLatin1Char('#'));
    if (hash >= 0) {
        filePart = trimmed.left(hash);
        const QString anchor = trimmed.mid(hash + 1);
        if (!anchor.isEmpty())
            resolved.anchor = anchor;
    }
    if (!filePart.isEmpty()) {
        // Decoding comes after the split, so a "%23" in a file name becomes part of the name and
        // is not taken for the start of an anchor. The anchor itself stays as written.
        const QString path = QDir::cleanPath(QDir(baseFolder).filePath(percentDecoded(filePart)));
        if (isInsideRoot(path, root))
            resolved.filePath = path;
    }
    return resolved;
}

namespace {

// The contents of a navigation document as read, before they become a tree: the entries in
// document order, each with the entry it stands under.
struct NavEntry
{
    EpubTocItem item;
    // Position of the entry above it in the same vector, -1 at the top level. Positions are used
    // because pointers would break when the vector grows.
    int parent = -1;
    int index = 0; // among the entries of its list, counting dropped ones
    // Also supplies the next child's index.
    int childCount = 0;
    // Moves from none to open to closed and never back, so a second list in the same entry does
    // not add children.
    enum class List { none, open, closed } list = List::none; // its first list: its children
    bool hasLink = false;
    bool isDropped = false; // no link of its own or below it
};

// Builds the list below one entry, or the top level for parent -1, and calls itself for the levels
// underneath. The recursion is bounded because parseNavDocument limits the level. Items are moved
// out of entries, so the tree can be built just once from them.
QList<EpubTocItem> navTree(std::vector<NavEntry> &entries, int parent,
    const std::vector<QList<int>> &children, const QString &baseFolder, const QString &root)
{
    QList<EpubTocItem> items;
    const QList<int> &list = parent < 0 ? children.back() : children[size_t(parent)];
    for (const int position : list) {
        NavEntry &entry = entries[size_t(position)];
        // Nothing linked is lost with it: a link found in a lower entry is also given to the
        // unlinked entries around it, so a dropped entry has only dropped ones below.
        if (entry.isDropped)
            continue;
        EpubTocItem item = std::move(entry.item);
        if (item.title.isEmpty())
            item.title = QStringLiteral("未命名章节");
        const ResolvedHref resolved = resolveHref(item.href, baseFolder, root);
        item.targetFilePath = resolved.filePath;
        item.anchor = resolved.anchor;
        // The third entry of the top level gets "nav3_0_2_" followed by its href. The href is
        // appended after the arg calls so that a "%1" inside it is not treated as a placeholder.
        item.id = QStringLiteral("nav3_%1_%2_").arg(item.level).arg(entry.index) + item.href;
        item.children = navTree(entries, position, children, baseFolder, root);
        items.append(std::move(item));
    }
    return items;
}

bool isTocNav(const XmlStream &stream)
{
    // The value is a space-separated list compared word by word: "landmarks toc" matches,
    // "toc-brief" does not.
    const auto isToc = [](const QString &value) {
        return value.split(QLatin1Char(' '), Qt::SkipEmptyParts)
            .contains(QLatin1String("toc"), Qt::CaseInsensitive);
    };
    return stream.nameIs("nav")
        && (isToc(attributeText(stream, "type")) || isToc(attributeText(stream, "id")));
}

} // namespace

QList<EpubTocItem> parseNavDocument(
    const QString &text, const QString &baseFolder, const QString &root, std::stop_token stop)
{
    // Each entry (li) takes the first link inside it, also one of an entry below it; the entries
    // of its first list are its children; an entry without a link is dropped but uses up its
    // number. Entries deeper than kMaxTocDepth join the deepest level.
    std::vector<NavEntry> entries;
    int topCount = 0;
    enum class Kind { other, entry, childList };
    struct Open
    {
        Kind kind;
        int entry; // the entry it opens or whose children it holds, -1 for one not read
    };
    std::vector<Open> open; // the elements open inside the navigation
    std::vector<int> openEntries; // of the entries among them, innermost last
    bool inNav = false;
    XmlStream stream = bookStream(text);
    while (!stop.stop_requested() && stream.read()) {
        // Everything before the first matching nav is skipped. An empty one is passed over, since
        // no end node would follow to finish it.
        if (!inNav) {
            inNav = stream.isStart() && !stream.isEmptyElement() && isTocNav(stream);
            continue;
        }
        if (stream.isEnd()) {
            // Non-empty elements inside the navigation are pushed on their start and popped here,
            // so an end that finds the stack empty belongs to the nav itself.
            if (open.empty())
                break; // the navigation's end
            const Open closed = open.back();
            open.pop_back();
            if (closed.kind == Kind::entry) {
                openEntries.pop_back();
                // Once closed, the entry can receive no further link, so the decision to drop it
                // is final.
                if (closed.entry >= 0 && !entries[size_t(closed.entry)].hasLink)
                    entries[size_t(closed.entry)].isDropped = true;
            } else if (closed.kind == Kind::childList) {
                entries[size_t(closed.entry)].list = NavEntry::List::closed;
            }
            continue;
        }
        if (!stream.isStart())
            continue;
        const bool isEmpty = stream.isEmptyElement();
        Open element { Kind::other, -1 };
        // The innermost entry may be -1 for one that was not read; its lists then open no child
        // level and the entries below it are not read either.
        const int inner = openEntries.empty() ? -1 : openEntries.back();
        if (stream.nameIs("li")) {
            element.kind = Kind::entry;
            // Under the innermost entry when inside its first list; at the top level when in
            // no entry; not read otherwise.
            int parent = -1;
            bool isRead = openEntries.empty();
            if (inner >= 0 && entries[size_t(inner)].list == NavEntry::List::open) {
                parent = inner;
                isRead = true;
                // If kMaxTocDepth were 3, levels 0 to 2 would be allowed, and an entry found
                // inside one at level 2 would get that one's parent and so become its sibling at
                // level 2.
                if (entries[size_t(inner)].item.level + 1 >= kMaxTocDepth)
                    parent = entries[size_t(inner)].parent;
            }
            // Past the limit the element keeps entry -1 but is still pushed below, so that its end
            // tag finds its match on the stack.
            if (isRead && entries.size() < size_t(kMaxTocEntries)) {
                NavEntry entry;
                entry.parent = parent;
                entry.index = parent < 0 ? topCount++ : entries[size_t(parent)].childCount++;
                entry.item.level = parent < 0 ? 0 : entries[size_t(parent)].item.level + 1;
                // An empty li has no end node at which it could be judged, and it cannot hold a
                // link.
                entry.isDropped = isEmpty;
                element.entry = int(entries.size());
                entries.push_back(std::move(entry));
            }
        } else if ((stream.nameIs("ol") || stream.nameIs("ul")) && inner >= 0
            && entries[size_t(inner)].list == NavEntry::List::none && !isEmpty) {
            // The list need not be a direct child of the entry. Its li elements become children as
            // long as this entry is the innermost one and the list is open.
            element = { Kind::childList, inner };
            entries[size_t(inner)].list = NavEntry::List::open;
        } else if (stream.nameIs("a")) {
            const QString href = attributeText(stream, "href");
            // A link outside any entry is treated like any other element, and its contents are
            // read on normally.
            if (!href.isEmpty() && !openEntries.empty()) {
                const QString title = cleanMarkupText(elementText(stream));
                // The entries still without a link are the innermost ones.
                for (auto it = openEntries.rbegin(); it != openEntries.rend(); ++it) {
                    // An entry that was not read is stepped over without stopping, so its link can
                    // still serve the entries around it.
                    if (*it < 0)
                        continue;
                    NavEntry &entry = entries[size_t(*it)];
                    if (entry.hasLink)
                        break;
                    // For "<li>Part<ol><li><a href="c1">One</a></li></ol></li>" both entries get
                    // the href "c1" and the title "One"; the word "Part" outside the link is not
                    // used.
                    entry.hasLink = true;
                    entry.item.href = href;
                    entry.item.title = title;
                }
                continue; // the link's end was read with its text
            }
        }
        // No end node will come for an empty element, so pushing it would put the stack out of
        // step.
        if (isEmpty)
            continue;
        open.push_back(element);
        if (element.kind == Kind::entry)
            openEntries.push_back(element.entry);
    }
    // The entries left open at the document's end keep what they found.
    for (const int entry : openEntries) {
        if (entry >= 0 && !entries[size_t(entry)].hasLink)
            entries[size_t(entry)].isDropped = true;
    }
    // Entries were stored in document order and are handed out by rising position, so each child
    // list keeps that order.
    std::vector<QList<int>> children(entries.size() + 1); // the last: the top level
    for (size_t i = 0; i < entries.size(); ++i) {
        const int parent = entries[i].parent;
        (parent < 0 ? children.back() : children[size_t(parent)]).append(int(i));
    }
    return navTree(entries, -1, children, baseFolder, root);
}

QList<EpubTocItem> parseNcx(
    const QString &text, const QString &baseFolder, const QString &root, std::stop_token stop)
{
    // A flat list: each navigation point runs up to the next one's start or its own end.
    QList<EpubTocItem> items;
    EpubTocItem current;
    bool isOpen = false; // a point is being read into current
    bool hasTitle = false;
    // Closes the current point and does nothing when none is open, which lets it be called at a
    // start, at an end and after the loop. With B nested in A, B's start stores A, B's end stores
    // B, and A's end finds nothing left to do.
    const auto finish = [&] {
        if (!isOpen)
            return;
        isOpen = false;
        // Numbered by the points stored so far: the first untitled point after two stored ones
        // reads "第 3 节".
        if (current.title.isEmpty())
            current.title = QStringLiteral("第 %1 节").arg(items.size() + 1);
        if (!current.href.isEmpty()) {
            const ResolvedHref resolved = resolveHref(current.href, baseFolder, root);
            current.targetFilePath = resolved.filePath;
            current.anchor = resolved.anchor;
        }
        current.id = QStringLiteral("ncx_0_%1_").arg(items.size()) + current.href;
        // Points past the limit are still read but not stored.
        if (items.size() < kMaxTocEntries)
            items.append(current);
        // Cleared so that a title or href cannot carry over into the next point.
        current = EpubTocItem();
    };
    bool inMap = false;
    Nesting nesting;
    int mapDepth = 0;
    XmlStream stream = bookStream(text);
    while (!stop.stop_requested() && stream.read()) {
        nesting.step(stream);
        if (!inMap) {
            inMap = stream.isStart() && !stream.isEmptyElement() && stream.nameIs("navMap");
            // Ends up as the depth of navMap's content. The end of navMap falls below it and
            // finishes the reading, so later parts of the document are not searched for points.
            mapDepth = nesting.depth();
            continue;
        }
        if (stream.isEnd()) {
            if (nesting.depth() < mapDepth)
                break;
            if (stream.nameIs("navPoint"))
                finish();
            continue;
        }
        if (!stream.isStart())
            continue;
        if (stream.nameIs("navPoint")) {
            finish();
            // A point without attributes is no entry; its content belongs to none.
            if (stream.hasAttributes()) {
                isOpen = true;
                hasTitle = false;
            }
            // An empty element brings no end node, so the point is finished at once, with a
            // placeholder title and no target.
            if (stream.isEmptyElement())
                finish();
        } else if (isOpen && stream.nameIs("text") && !hasTitle) {
            // Set even when the text turns out empty: only the first text element of a point is
            // considered.
            hasTitle = true;
            current.title = cleanMarkupText(nesting.elementText(stream));
        } else if (isOpen && stream.nameIs("content") && current.href.isEmpty()) {
            current.href = attributeText(stream, "src");
        }
    }
    // Stores a point left open when the document breaks off or a stop is requested; after a
    // regular end it has no effect.
    finish();
    return items;
}

// Returns an empty list when no source gives any entries, which makes parseEpub build the contents
// from the chapters.
QList<EpubTocItem> parseTableOfContents(
    const Package &package, const QString &root, std::stop_token stop)
{
    const Manifest &manifest = package.manifest;
    // The EPUB 3 navigation document: the first item with the nav property, only that one.
    for (const ManifestItem &item : manifest) {
        if (!item.properties.contains(QLatin1String("nav")))
            continue;
        if (bookFileExists(item.filePath, root)) {
            if (const auto text = readTextFile(item.filePath)) {
                // Links in the navigation document are relative to its own folder, which may
                // differ from the package's.
                QList<EpubTocItem> items
                    = parseNavDocument(*text, QFileInfo(item.filePath).absolutePath(), root, stop);
                // A navigation document without usable entries does not end the search; the NCX
                // file is tried next.
                if (!items.isEmpty())
                    return items;
            }
        }
        break;
    }

    // The EPUB 2 NCX file: named by the spine, else listed in the manifest, else found on disk.
    std::optional<QString> ncx;
    if (!package.spineToc.isEmpty()) {
        if (const ManifestItem *item = findItem(manifest, package.spineToc))
            ncx = item->filePath;
    }
    // Covers three cases: no id in the spine, an id missing from the manifest, and an item whose
    // file is not there. In each one the manifest is searched by media type or suffix.
    if (!ncx || !bookFileExists(*ncx, root)) {
        ncx.reset();
        for (const ManifestItem &item : manifest) {
            if (item.mediaType.contains(QLatin1String("dtbncx"))
                || QFileInfo(item.filePath).suffix().toLower() == QLatin1String("ncx")) {
                ncx = item.filePath;
                break;
            }
        }
    }
    if (!ncx || !bookFileExists(*ncx, root)) {
        ncx.reset();
        QStringList found;
        // Hidden files are included in this last search, and the result is sorted so that the same
        // file is chosen each time.
        QDirIterator walk(
            root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString path = walk.next();
            if (walk.fileInfo().suffix().toLower() == QLatin1String("ncx"))
                found.append(path);
        }
        std::sort(found.begin(), found.end());
        if (!found.isEmpty())
            ncx = found.constFirst();
    }
    // A file found by the walk is checked as well, because it may be a link leading out of the
    // book.
    if (!ncx || !bookFileExists(*ncx, root))
        return {};
    if (stop.stop_requested())
        return {};
    const auto text = readTextFile(*ncx);
    if (!text)
        return {};
    return parseNcx(*text, QFileInfo(*ncx).absolutePath(), root, stop);
}

QList<EpubChapter> parseSpine(const Package &package, const QString &root, std::stop_token stop)
{
    const QStringList &references = package.spine;
    // Holds pointers into the package's manifest, which is not changed while they are in use. The
    // table spares a linear findItem for each spine reference.
    QHash<QString, const ManifestItem *> byId;
    for (const ManifestItem &item : package.manifest)
        byId.insert(item.id, &item);
    QList<EpubChapter> chapters;
    for (const QString &idref : references) {
        const ManifestItem *item = byId.value(idref);
        // A reference to an unknown id gives no chapter and no gap in the numbering: for the
        // references a, unknown, b, the last becomes index 1 with the default title "第 2 章".
        if (!item)
            continue;
        const int n = static_cast<int>(chapters.size());
        const QString defaultTitle = QStringLiteral("第 %1 章").arg(n + 1);
        // Finding a title means opening the chapter's file, so it is skipped for very long spines
        // and once a stop is requested. The chapters are then still complete, with default titles.
        chapters.append({ idref,
            references.size() <= kMaxTitledSpineReferences && !stop.stop_requested()
                ? extractChapterTitle(item->filePath, defaultTitle, root)
                : defaultTitle,
            item->href, item->filePath, n });
    }
    return chapters;
}

// Used when the spine yields no chapters: the manifest's HTML documents stand in, ordered by href
// because their reading order is unknown.
QList<EpubChapter> fallbackChapters(const Manifest &manifest, const QString &root)
{
    QList<ManifestItem> documents;
    for (const ManifestItem &item : manifest) {
        const QString suffix = QFileInfo(item.filePath).suffix().toLower();
        if (item.mediaType.contains(QLatin1String("html")) || suffix == QLatin1String("xhtml")
            || suffix == QLatin1String("html"))
            documents.append(item);
    }
    // The C locale's collator compares code points: the natural order needs a real locale.
    const QLocale system = QLocale::system();
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    // Runs of digits compare as numbers, so "ch2" comes before "ch10".
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Hrefs the collator treats as equal, such as two differing only in case, keep their manifest
    // order.
    std::stable_sort(
        documents.begin(), documents.end(), [&](const ManifestItem &a, const ManifestItem &b) {
            return collator.compare(a.href, b.href) < 0;
        });
    QList<EpubChapter> chapters;
    for (qsizetype i = 0; i < documents.size(); ++i) {
        const ManifestItem &item = documents[i];
        chapters.append({ item.id,
            extractChapterTitle(item.filePath, QStringLiteral("章节 %1").arg(i + 1), root),
            item.href, item.filePath, static_cast<int>(i) });
    }
    return chapters;
}

// Tries the first h1, then the first h2, then the title element, and takes the first that has text
// left after cleaning. A heading with only an image in it therefore leads on to the next choice.
QString extractChapterTitle(const QString &path, const QString &defaultTitle, const QString &root)
{
    if (!bookFileExists(path, root))
        return defaultTitle;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return defaultTitle;
    // Just the beginning is read, to keep long books quick. A heading whose closing tag lies
    // beyond these 8192 bytes is not found.
    const QByteArray head = file.read(8192);
    // The limit can fall in the middle of a multi-byte character, which must not make the whole
    // text undecodable. If it is no UTF-8 all the same, Latin-1 takes any bytes and leaves the
    // ASCII tags readable.
    const QString text = TextEncodingDetector::decodeAllowingCutTail(head, TextEncoding::utf8())
                             .value_or(QString::fromLatin1(head));
    for (const char *heading : { "h1", "h2" }) {
        const QString title = cleanMarkupText(
            firstElementMarkup(text, QLatin1StringView(heading)).value_or(QString()));
        if (!title.isEmpty())
            return title;
    }
    const QString title
        = cleanMarkupText(firstElementMarkup(text, QLatin1StringView("title")).value_or(QString()));
    // Titles such as "Untitled Document" say less than the numbered default and are passed over.
    if (!title.isEmpty() && !title.toLower().contains(QLatin1String("untitled")))
        return title;
    return defaultTitle;
}

// Gives one top-level entry per chapter, without anchors or children. The position in the id keeps
// entries apart when the spine names the same document twice.
QList<EpubTocItem> synthesizeToc(const QList<EpubChapter> &chapters)
{
    QList<EpubTocItem> items;
    for (qsizetype i = 0; i < chapters.size(); ++i) {
        const EpubChapter &chapter = chapters[i];
        EpubTocItem item;
        item.id = QStringLiteral("synth_") + chapter.id + QLatin1Char('_') + QString::number(i);
        item.title = chapter.title;
        item.href = chapter.href;
        item.targetFilePath = chapter.filePath;
        items.append(item);
    }
    return items;
}

namespace {

void collectTocTitles(const QList<EpubTocItem> &items, QHash<QString, QString> &titles)
{
    for (const EpubTocItem &item : items) {
        // insert replaces an earlier title for the same file, and children are visited after their
        // parent, so the last titled entry in document order is the one kept.
        if (!item.title.isEmpty())
            titles.insert(hrefWithoutFragment(item.href), item.title);
        collectTocTitles(item.children, titles);
    }
}

} // namespace

// Works on a copy and changes titles only. A chapter the contents do not mention keeps the title
// parseSpine or fallbackChapters gave it.
QList<EpubChapter> mergeChapterTitles(
    const QList<EpubChapter> &chapters, const QList<EpubTocItem> &toc)
{
    QHash<QString, QString> titles;
    collectTocTitles(toc, titles);
    QList<EpubChapter> merged = chapters;
    for (EpubChapter &chapter : merged) {
        const auto byFile = titles.constFind(hrefWithoutFragment(chapter.href));
        if (byFile != titles.constEnd())
            chapter.title = *byFile;
        else if (const auto whole = titles.constFind(chapter.href); whole != titles.constEnd())
            chapter.title = *whole;
    }
    return merged;
}

// Goes from the most explicit sign of a cover to the weakest: the cover-image property, the id
// from the metadata, an image with "cover" in its id or href, and finally common file names. Each
// candidate must exist inside the root, and nothing is returned when none does.
std::optional<QString> resolveCoverImage(const RawMetadata &metadata, const Manifest &manifest,
    const QString &opfFolder, const QString &root)
{
    for (const ManifestItem &item : manifest) {
        if (item.properties.contains(QLatin1String("cover-image"))) {
            if (bookFileExists(item.filePath, root))
                return item.filePath;
            // Only the first item with the property is considered; if its file is missing, the
            // next kind of sign is tried.
            break;
        }
    }
    if (!metadata.coverItemId.isEmpty()) {
        if (const ManifestItem *item = findItem(manifest, metadata.coverItemId);
            item && bookFileExists(item->filePath, root))
            return item->filePath;
    }
    for (const ManifestItem &item : manifest) {
        const QString suffix = QFileInfo(item.filePath).suffix().toLower();
        const bool isImage = item.mediaType.contains(QLatin1String("image"))
            || QStringList { QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
                   QStringLiteral("webp") }
                   .contains(suffix);
        // The image test keeps out a cover page in XHTML, whose id or href often contains "cover"
        // too.
        if (isImage
            && (item.id.toLower().contains(QLatin1String("cover"))
                || item.href.toLower().contains(QLatin1String("cover")))) {
            if (bookFileExists(item.filePath, root))
                return item.filePath;
            break;
        }
    }
    for (const char *name :
        { "cover.jpg", "cover.jpeg", "cover.png", "Cover.jpg", "Cover.jpeg", "Cover.png" }) {
        // The folders alternate within each name, so "cover.jpg" in the root is preferred to
        // "cover.png" beside the package document.
        for (const QString &folder : { opfFolder, root }) {
            const QString path = QDir(folder).filePath(QString::fromLatin1(name));
            if (bookFileExists(path, root))
                return path;
        }
    }
    return std::nullopt;
}

Result parseEpub(const QString &epubPath, const QString &cacheFolder, std::stop_token stop)
{
    const QFileInfo file(epubPath);
    const RegularFile::Status status = RegularFile::status(epubPath);
    if (!status.exists)
        return Error { QString::fromLatin1(kErrorDomain), 404,
            QStringLiteral("文件不存在: ") + RegularFile::displayText(file.fileName()) };
    // A FIFO, device or folder named like a book is there, but is no book to unpack.
    if (!status.isRegularFile)
        return Error { QStringLiteral("QFileDevice"), static_cast<int>(QFileDevice::OpenError),
            RegularFile::notRegularFileText() + QStringLiteral(": ")
                + RegularFile::displayText(file.fileName()) };
    // The absolute path goes to the unpacker, and an empty cacheFolder selects the default one.
    const auto unpacked = unpackEpub(
        file.absoluteFilePath(), cacheFolder.isEmpty() ? defaultCacheFolder() : cacheFolder, stop);
    if (const Error *error = std::get_if<Error>(&unpacked))
        return *error;
    if (stop.stop_requested())
        return cancelled();
    const QString root = std::get<QString>(unpacked);
    // Protection is only recorded in the model; the book is parsed all the same.
    const bool isProtected = detectDrm(root);
    const auto located = locatePackageDocument(root);
    if (const Error *error = std::get_if<Error>(&located))
        return *error;
    const QString opfPath = std::get<QString>(located);
    const QString opfFolder = QFileInfo(opfPath).absolutePath();
    const auto packageText = readTextFile(opfPath);
    if (!packageText)
        return Error { QStringLiteral("QFileDevice"), static_cast<int>(QFileDevice::ReadError),
            QStringLiteral("无法读取文件: ") + QFileInfo(opfPath).fileName() };

    EpubBookModel book;
    const Package package = parsePackage(*packageText, opfFolder, root, stop);
    QList<EpubChapter> chapters = parseSpine(package, root, stop);
    // An empty list after a stop says nothing about the book, so the fallback, which opens files
    // and takes no stop token, is not started then.
    if (chapters.isEmpty() && !stop.stop_requested())
        chapters = fallbackChapters(package.manifest, root);
    QList<EpubTocItem> toc = parseTableOfContents(package, root, stop);
    // The parsers return normally when stopped, with partial results. This check discards them, so
    // that a cut-off book is not handed out as a complete one.
    if (stop.stop_requested())
        return cancelled();
    // Comes before the merge, which then finds just the chapters' own titles in a synthesized
    // list.
    if (toc.isEmpty())
        toc = synthesizeToc(chapters);
    book.version = package.version;
    book.chapters = mergeChapterTitles(chapters, toc);
    const RawMetadata &metadata = package.metadata;
    book.coverImagePath = resolveCoverImage(metadata, package.manifest, opfFolder, root);
    book.id = file.absoluteFilePath();
    // Without a title in the metadata the file name is used up to its last dot: "a.b.epub" gives
    // "a.b".
    book.title = metadata.title.isEmpty() ? file.completeBaseName() : metadata.title;
    book.author = metadata.author;
    book.publisher = metadata.publisher;
    book.language = metadata.language;
    book.description = metadata.description;
    book.baseDirectoryPath = root;
    book.opfDirectoryPath = opfFolder;
    book.tocItems = toc;
    book.isDrmProtected = isProtected;
    return book;
}

} // namespace EpubParserService
