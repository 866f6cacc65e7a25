#include "features/previews/epub/EpubParserService.h"

#include "core/archive/SafeUnpack.h"
#include "core/text/TextEncodingDetector.h"
#include "platform/Log.h"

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
#include <QRegularExpression>
#include <QStandardPaths>
#include <QUrl>

#include <algorithm>
#include <fcntl.h>
#include <sys/stat.h>

namespace EpubParserService {

namespace {

const QString kPrefix = QStringLiteral("(?:[a-zA-Z0-9_-]+:)?");

QRegularExpression pattern(const QString &text, bool dotAll)
{
    QRegularExpression::PatternOptions options = QRegularExpression::CaseInsensitiveOption;
    if (dotAll)
        options |= QRegularExpression::DotMatchesEverythingOption;
    return QRegularExpression(text, options);
}

// Group 1 of the first match, nothing when there is none or the group is empty.
std::optional<QString> firstGroup(const QRegularExpression &expression, const QString &text)
{
    if (!expression.isValid())
        return std::nullopt;
    const QRegularExpressionMatch match = expression.match(text);
    if (!match.hasMatch() || match.captured(1).isEmpty())
        return std::nullopt;
    return match.captured(1);
}

Error unpackFailure()
{
    return { QString::fromLatin1(kErrorDomain), -3,
        QStringLiteral("解压 EPUB 失败，未生成有效文件内容") };
}

bool isInsideRoot(const QString &cleanPath, const QString &root)
{
    return cleanPath.startsWith(QDir::cleanPath(root) + QLatin1Char('/'));
}

// A file of the book: present, and inside the unpack folder also after resolving links.
bool bookFileExists(const QString &path, const QString &root)
{
    return QFileInfo(path).isFile() && SafeUnpack::isInsideFolder(path, root);
}

QString percentDecoded(const QString &text)
{
    const QByteArray bytes = QByteArray::fromPercentEncoding(text.toUtf8());
    const auto decoded = TextEncodingDetector::decode(bytes, TextEncoding::utf8());
    return decoded ? *decoded : text;
}

QString hrefWithoutFragment(const QString &href)
{
    const qsizetype hash = href.indexOf(QLatin1Char('#'));
    return hash < 0 ? href : href.left(hash);
}

bool isFolderEmpty(const QString &folder)
{
    return QDir(folder).isEmpty(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
}

void markOpened(const QString &folder)
{
    ::utimensat(AT_FDCWD, QFile::encodeName(folder).constData(), nullptr, 0);
}

// Keeps the most recently opened unpack folders; the one just made stays in any case.
void pruneCache(const QString &cacheFolder, const QString &keep)
{
    QFileInfoList folders = QDir(cacheFolder).entryInfoList(
        { QStringLiteral("epub_*") }, QDir::Dirs | QDir::NoDotAndDotDot, QDir::Time);
    folders.erase(std::remove_if(folders.begin(), folders.end(),
                      [](const QFileInfo &info) {
                          return info.fileName().contains(QLatin1String(".partial"));
                      }),
        folders.end());
    int kept = 0;
    for (const QFileInfo &folder : folders) {
        if (folder.absoluteFilePath() == keep || kept < kKeptBooks) {
            ++kept;
            continue;
        }
        QDir(folder.absoluteFilePath()).removeRecursively();
    }
}

QMutex &unpackMutex()
{
    static QMutex mutex;
    return mutex;
}

// The content and end tags of one nesting level: the spans (content start, content end) of the
// elements opened at depth 0.
struct Span
{
    qsizetype start;
    qsizetype end;
};

QList<Span> topLevelSpans(const QString &markup, const QRegularExpression &open,
    const QRegularExpression &close, bool firstOnly)
{
    QList<Span> spans;
    int depth = 0;
    qsizetype contentStart = 0;
    qsizetype position = 0;
    for (;;) {
        const QRegularExpressionMatch opening = open.match(markup, position);
        const QRegularExpressionMatch closing = close.match(markup, position);
        const bool hasOpen = opening.hasMatch();
        const bool hasClose = closing.hasMatch();
        if (!hasOpen && !hasClose)
            break;
        if (hasOpen && (!hasClose || opening.capturedStart() < closing.capturedStart())) {
            if (depth == 0)
                contentStart = opening.capturedEnd();
            ++depth;
            position = opening.capturedEnd();
        } else {
            if (depth > 0 && --depth == 0) {
                spans.append({ contentStart, closing.capturedStart() });
                if (firstOnly)
                    return spans;
            }
            position = closing.capturedEnd();
        }
    }
    if (depth > 0) // an element left open runs to the end of the markup
        spans.append({ contentStart, markup.size() });
    return spans;
}

} // namespace

QString defaultCacheFolder()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/Kelo/epub");
}

QString unpackFolderName(const QString &epubPath)
{
    const QFileInfo info(epubPath);
    const qint64 size = info.exists() ? info.size() : 0;
    const double modified = info.exists()
        ? static_cast<double>(info.lastModified().toMSecsSinceEpoch()) / 1000.0
        : 0.0;
    const QString key = info.absoluteFilePath() + QLatin1Char('_') + QString::number(size)
        + QLatin1Char('_') + QString::number(modified, 'f', 3);
    const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256);
    quint64 hash = 0;
    for (int i = 0; i < 8; ++i)
        hash = (hash << 8) | static_cast<quint8>(digest.at(i));
    return QStringLiteral("epub_") + QString::number(hash) + QLatin1Char('_')
        + QString::number(size);
}

std::variant<QString, Error> unpackEpub(const QString &epubPath, const QString &cacheFolder)
{
    QDir().mkpath(cacheFolder);
    const QString folder = QDir(cacheFolder).absoluteFilePath(unpackFolderName(epubPath));
    QMutexLocker lock(&unpackMutex());
    if (QFileInfo(folder).isDir() && !isFolderEmpty(folder)) {
        markOpened(folder);
        return folder;
    }
    // An empty folder gives way to the unpack; a complete one another process just moved into
    // place was taken above, or is taken by the unpack.
    SafeUnpack::Options options;
    options.unsafeEntries = SafeUnpack::UnsafeEntries::skip;
    options.logComponent = QStringLiteral("EPUB");
    if (const auto failed = SafeUnpack::unpack(epubPath, folder, options)) {
        Log::failure(QStringLiteral("EPUB"), failed->message);
        return unpackFailure();
    }
    if (isFolderEmpty(folder)) {
        QDir(folder).removeRecursively();
        return unpackFailure();
    }
    markOpened(folder);
    pruneCache(cacheFolder, folder);
    return folder;
}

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
    const QRegularExpression rootfile = pattern(
        QStringLiteral("<") + kPrefix + QStringLiteral(R"(rootfile[^>]+full-path=["']([^"']+)["'])"),
        false);
    for (const char *container :
        { "META-INF/container.xml", "meta-inf/container.xml", "META-INF/Container.xml" }) {
        const QString path = QDir(root).filePath(QString::fromLatin1(container));
        if (!bookFileExists(path, root))
            continue;
        const auto text = readTextFile(path);
        if (!text)
            continue;
        const auto fullPath = firstGroup(rootfile, *text);
        if (!fullPath)
            continue;
        const QString candidate = QDir::cleanPath(QDir(root).filePath(*fullPath));
        if (bookFileExists(candidate, root))
            return candidate;
    }

    QStringList packages;
    QDirIterator walk(root, QDir::Files | QDir::NoDotAndDotDot, QDirIterator::Subdirectories);
    while (walk.hasNext()) {
        const QString path = walk.next();
        if (QDir(root).relativeFilePath(path).split(QLatin1Char('/')).constFirst().startsWith(
                QLatin1Char('.')))
            continue;
        if (walk.fileInfo().suffix().toLower() == QLatin1String("opf"))
            packages.append(path);
    }
    std::sort(packages.begin(), packages.end());
    for (const QString &path : std::as_const(packages)) {
        const auto text = readTextFile(path);
        if (text && text->contains(QLatin1String("spine")))
            return path;
    }
    if (!packages.isEmpty())
        return packages.constFirst();
    return Error { QString::fromLatin1(kErrorDomain), -5,
        QStringLiteral("无法在此 EPUB 中定位到 package.opf 描述文件") };
}

std::optional<QString> readTextFile(const QString &path)
{
    QFile file(path);
    if (file.size() > kMaxTextFileBytes || !file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.read(kMaxTextFileBytes + 1);
    if (bytes.size() > kMaxTextFileBytes)
        return std::nullopt;
    for (const char *name : { "UTF-8", "GB18030", "GB2312" }) {
        if (auto text = TextEncodingDetector::decode(bytes, TextEncoding::fromName(name)))
            return text;
    }
    if (const auto marked = TextEncodingDetector::detectBOM(bytes)) {
        if (marked->mark == TextEncodingDetector::ByteOrderMark::utf16BE
            || marked->mark == TextEncodingDetector::ByteOrderMark::utf16LE) {
            if (auto text = TextEncodingDetector::decode(
                    marked->rest, TextEncodingDetector::encodingOf(marked->mark)))
                return text;
        }
    }
    for (const char *name : { "UTF-16BE", "UTF-16LE", "ISO-8859-1" }) {
        if (auto text = TextEncodingDetector::decode(bytes, TextEncoding::fromName(name)))
            return text;
    }
    return TextEncodingDetector::decodeWithReplacement(bytes, TextEncoding::utf8()).text;
}

QString cleanMarkupText(const QString &text)
{
    thread_local const QRegularExpression tag(QStringLiteral("<[^>]+>"));
    QString cleaned = text;
    cleaned.remove(tag);
    cleaned.replace(QLatin1String("&nbsp;"), QLatin1String(" "));
    cleaned.replace(QLatin1String("&amp;"), QLatin1String("&"));
    cleaned.replace(QLatin1String("&lt;"), QLatin1String("<"));
    cleaned.replace(QLatin1String("&gt;"), QLatin1String(">"));
    cleaned.replace(QLatin1String("&quot;"), QLatin1String("\""));
    cleaned.replace(QLatin1String("&#39;"), QLatin1String("'"));
    return cleaned.trimmed();
}

namespace {

QRegularExpression attributePattern(const QString &name)
{
    return pattern(QStringLiteral("\\b") + QRegularExpression::escape(name)
            + QStringLiteral(R"(\s*=\s*["']([^"']+)["'])"),
        true);
}

} // namespace

std::optional<QString> extractAttributeValue(const QString &name, const QString &attributes)
{
    return firstGroup(attributePattern(name), attributes);
}

QString packageVersion(const QString &packageText)
{
    return firstGroup(pattern(QStringLiteral("<") + kPrefix
                              + QStringLiteral(R"(package[^>]*\s+version=["']([^"']+)["'])"),
                          true),
        packageText)
        .value_or(QStringLiteral("2.0"));
}

RawMetadata parseMetadata(const QString &packageText)
{
    const auto element = [&](const QString &name) {
        const QRegularExpression expression = pattern(QStringLiteral("<") + kPrefix + name
                + QStringLiteral("[^>]*>(.*?)<\\/") + kPrefix + name + QStringLiteral(">"),
            true);
        return cleanMarkupText(firstGroup(expression, packageText).value_or(QString()));
    };
    RawMetadata metadata;
    metadata.title = element(QStringLiteral("title"));
    metadata.author = element(QStringLiteral("creator"));
    metadata.publisher = element(QStringLiteral("publisher"));
    metadata.language = element(QStringLiteral("language"));
    metadata.description = cleanMarkupText(element(QStringLiteral("description")));
    const QRegularExpression nameFirst = pattern(QStringLiteral("<") + kPrefix
            + QStringLiteral(
                R"(meta\s+[^>]*name=["']cover["'][^>]*content=["']([^"']+)["'][^>]*\/?>)"),
        false);
    const QRegularExpression contentFirst = pattern(QStringLiteral("<") + kPrefix
            + QStringLiteral(
                R"(meta\s+[^>]*content=["']([^"']+)["'][^>]*name=["']cover["'][^>]*\/?>)"),
        false);
    metadata.coverItemId = firstGroup(nameFirst, packageText)
                               .value_or(firstGroup(contentFirst, packageText).value_or(QString()));
    return metadata;
}

Manifest parseManifest(const QString &packageText, const QString &opfFolder, const QString &root)
{
    Manifest manifest;
    QHash<QString, qsizetype> positions;
    const QRegularExpression item
        = pattern(QStringLiteral("<") + kPrefix + QStringLiteral(R"(item\s+([^>]+?)\/?>)"), true);
    // Compiled once for the whole manifest.
    const QRegularExpression idPattern = attributePattern(QStringLiteral("id"));
    const QRegularExpression hrefPattern = attributePattern(QStringLiteral("href"));
    const QRegularExpression mediaTypePattern = attributePattern(QStringLiteral("media-type"));
    const QRegularExpression propertiesPattern = attributePattern(QStringLiteral("properties"));
    auto matches = item.globalMatch(packageText);
    while (matches.hasNext()) {
        const QString attributes = matches.next().captured(1);
        const auto id = firstGroup(idPattern, attributes);
        const auto href = firstGroup(hrefPattern, attributes);
        if (!id || !href)
            continue;
        ManifestItem entry;
        entry.id = *id;
        entry.href = percentDecoded(*href);
        entry.mediaType = firstGroup(mediaTypePattern, attributes).value_or(QString()).toLower();
        entry.properties = firstGroup(propertiesPattern, attributes).value_or(QString()).toLower();
        entry.filePath = QDir::cleanPath(QDir(opfFolder).filePath(entry.href));
        if (!isInsideRoot(entry.filePath, root))
            continue; // a path out of the book counts as missing
        const auto known = positions.constFind(entry.id);
        if (known != positions.constEnd()) {
            manifest[*known] = entry;
        } else {
            positions.insert(entry.id, manifest.size());
            manifest.append(entry);
        }
    }
    return manifest;
}

const ManifestItem *findItem(const Manifest &manifest, const QString &id)
{
    for (const ManifestItem &item : manifest) {
        if (item.id == id)
            return &item;
    }
    return nullptr;
}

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
        const QString path = QDir::cleanPath(QDir(baseFolder).filePath(percentDecoded(filePart)));
        if (isInsideRoot(path, root))
            resolved.filePath = path;
    }
    return resolved;
}

QList<EpubTocItem> parseNavList(
    const QString &markup, const QString &baseFolder, int level, const QString &root)
{
    thread_local const QRegularExpression itemOpen(
        QStringLiteral("<li[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    thread_local const QRegularExpression itemClose(
        QStringLiteral("<\\/li>"), QRegularExpression::CaseInsensitiveOption);
    thread_local const QRegularExpression listOpen(
        QStringLiteral("<(?:ol|ul)[^>]*>"), QRegularExpression::CaseInsensitiveOption);
    thread_local const QRegularExpression listClose(
        QStringLiteral("<\\/(?:ol|ul)>"), QRegularExpression::CaseInsensitiveOption);
    thread_local const QRegularExpression link(
        QStringLiteral(R"(<a\s+[^>]*href=["']([^"']+)["'][^>]*>(.*?)<\/a>)"),
        QRegularExpression::CaseInsensitiveOption
            | QRegularExpression::DotMatchesEverythingOption);

    QList<EpubTocItem> items;
    const QList<Span> entries = topLevelSpans(markup, itemOpen, itemClose, false);
    for (qsizetype index = 0; index < entries.size(); ++index) {
        const QString content = markup.mid(entries[index].start, entries[index].end - entries[index].start);
        const QRegularExpressionMatch match = link.match(content);
        if (!match.hasMatch())
            continue;
        EpubTocItem item;
        item.href = match.captured(1);
        item.title = cleanMarkupText(match.captured(2));
        if (item.title.isEmpty())
            item.title = QStringLiteral("未命名章节");
        const ResolvedHref resolved = resolveHref(item.href, baseFolder, root);
        item.targetFilePath = resolved.filePath;
        item.anchor = resolved.anchor;
        const QList<Span> nested = topLevelSpans(content, listOpen, listClose, true);
        if (!nested.isEmpty())
            item.children = parseNavList(
                content.mid(nested[0].start, nested[0].end - nested[0].start), baseFolder,
                level + 1, root);
        item.level = level;
        item.id = QStringLiteral("nav3_%1_%2_").arg(level).arg(index) + item.href;
        items.append(item);
    }
    return items;
}

QList<EpubTocItem> parseNcxNavPoints(
    const QString &markup, const QString &baseFolder, const QString &root)
{
    const QRegularExpression point = pattern(QStringLiteral("<") + kPrefix
            + QStringLiteral(R"(navPoint\s+([^>]+)>(.*?)(?:<\/)") + kPrefix
            + QStringLiteral(R"(navPoint>|(?=<)") + kPrefix + QStringLiteral(R"(navPoint|$)))"),
        true);
    const QRegularExpression label = pattern(QStringLiteral("<") + kPrefix
            + QStringLiteral(R"(text[^>]*>(.*?)<\/)") + kPrefix + QStringLiteral("text>"),
        true);
    const QRegularExpression content = pattern(QStringLiteral("<") + kPrefix
            + QStringLiteral(R"(content\s+[^>]*src=["']([^"']+)["'][^>]*\/?>)"),
        false);

    QList<EpubTocItem> items;
    int index = 0;
    auto matches = point.globalMatch(markup);
    while (matches.hasNext()) {
        const QString body = matches.next().captured(2);
        EpubTocItem item;
        item.title = cleanMarkupText(firstGroup(label, body).value_or(QString()));
        if (item.title.isEmpty())
            item.title = QStringLiteral("第 %1 节").arg(index + 1);
        item.href = firstGroup(content, body).value_or(QString());
        if (!item.href.isEmpty()) {
            const ResolvedHref resolved = resolveHref(item.href, baseFolder, root);
            item.targetFilePath = resolved.filePath;
            item.anchor = resolved.anchor;
        }
        item.id = QStringLiteral("ncx_0_%1_").arg(index) + item.href;
        items.append(item);
        ++index;
    }
    return items;
}

QList<EpubTocItem> parseTableOfContents(
    const QString &packageText, const Manifest &manifest, const QString &root)
{
    // The EPUB 3 navigation document: the first item with the nav property, only that one.
    for (const ManifestItem &item : manifest) {
        if (!item.properties.contains(QLatin1String("nav")))
            continue;
        if (bookFileExists(item.filePath, root)) {
            if (const auto text = readTextFile(item.filePath)) {
                const QRegularExpression nav = pattern(
                    QStringLiteral(
                        R"(<nav\s+[^>]*(?:epub:type=["']toc["']|id=["']toc["'])[^>]*>(.*?)<\/nav>)"),
                    true);
                if (const auto inner = firstGroup(nav, *text)) {
                    QList<EpubTocItem> items
                        = parseNavList(*inner, QFileInfo(item.filePath).absolutePath(), 0, root);
                    if (!items.isEmpty())
                        return items;
                }
            }
        }
        break;
    }

    // The EPUB 2 NCX file: named by the spine, else listed in the manifest, else found on disk.
    std::optional<QString> ncx;
    const QRegularExpression spineToc = pattern(
        QStringLiteral("<") + kPrefix + QStringLiteral(R"(spine[^>]+toc=["']([^"']+)["'])"),
        false);
    if (const auto id = firstGroup(spineToc, packageText)) {
        if (const ManifestItem *item = findItem(manifest, *id))
            ncx = item->filePath;
    }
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
        QDirIterator walk(root, QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot,
            QDirIterator::Subdirectories);
        while (walk.hasNext()) {
            const QString path = walk.next();
            if (walk.fileInfo().suffix().toLower() == QLatin1String("ncx"))
                found.append(path);
        }
        std::sort(found.begin(), found.end());
        if (!found.isEmpty())
            ncx = found.constFirst();
    }
    if (!ncx || !bookFileExists(*ncx, root))
        return {};
    const auto text = readTextFile(*ncx);
    if (!text)
        return {};
    const QRegularExpression navMap = pattern(QStringLiteral("<") + kPrefix
            + QStringLiteral("navMap[^>]*>(.*?)<\\/") + kPrefix + QStringLiteral("navMap>"),
        true);
    const auto inner = firstGroup(navMap, *text);
    if (!inner)
        return {};
    return parseNcxNavPoints(*inner, QFileInfo(*ncx).absolutePath(), root);
}

QList<EpubChapter> parseSpine(
    const QString &packageText, const Manifest &manifest, const QString &root)
{
    const QRegularExpression spine = pattern(QStringLiteral("<") + kPrefix
            + QStringLiteral("spine[^>]*>(.*?)<\\/") + kPrefix + QStringLiteral("spine>"),
        true);
    const auto inner = firstGroup(spine, packageText);
    if (!inner)
        return {};
    const QRegularExpression itemref = pattern(QStringLiteral("<") + kPrefix
            + QStringLiteral(R"(itemref\s+[^>]*idref=["']([^"']+)["'][^>]*\/?>)"),
        false);
    QStringList references;
    auto matches = itemref.globalMatch(*inner);
    while (matches.hasNext())
        references.append(matches.next().captured(1));

    QHash<QString, const ManifestItem *> byId;
    for (const ManifestItem &item : manifest)
        byId.insert(item.id, &item);
    QList<EpubChapter> chapters;
    for (const QString &idref : std::as_const(references)) {
        const ManifestItem *item = byId.value(idref);
        if (!item)
            continue;
        const int n = static_cast<int>(chapters.size());
        const QString defaultTitle = QStringLiteral("第 %1 章").arg(n + 1);
        chapters.append({ idref,
            references.size() <= kMaxTitledSpineReferences
                ? extractChapterTitle(item->filePath, defaultTitle, root)
                : defaultTitle,
            item->href, item->filePath, n });
    }
    return chapters;
}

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
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    std::stable_sort(documents.begin(), documents.end(),
        [&](const ManifestItem &a, const ManifestItem &b) {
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

QString extractChapterTitle(const QString &path, const QString &defaultTitle, const QString &root)
{
    if (!bookFileExists(path, root))
        return defaultTitle;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return defaultTitle;
    const QByteArray head = file.read(8192);
    const QString text
        = TextEncodingDetector::decodeAllowingCutTail(head, TextEncoding::utf8())
              .value_or(QString::fromLatin1(head));
    for (const char *heading : { R"(<h1[^>]*>(.*?)<\/h1>)", R"(<h2[^>]*>(.*?)<\/h2>)" }) {
        const QString title = cleanMarkupText(
            firstGroup(pattern(QString::fromLatin1(heading), true), text).value_or(QString()));
        if (!title.isEmpty())
            return title;
    }
    const QString title = cleanMarkupText(
        firstGroup(pattern(QStringLiteral(R"(<title[^>]*>(.*?)<\/title>)"), true), text)
            .value_or(QString()));
    if (!title.isEmpty() && !title.toLower().contains(QLatin1String("untitled")))
        return title;
    return defaultTitle;
}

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
        if (!item.title.isEmpty())
            titles.insert(hrefWithoutFragment(item.href), item.title);
        collectTocTitles(item.children, titles);
    }
}

} // namespace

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

std::optional<QString> resolveCoverImage(const RawMetadata &metadata, const Manifest &manifest,
    const QString &opfFolder, const QString &root)
{
    for (const ManifestItem &item : manifest) {
        if (item.properties.contains(QLatin1String("cover-image"))) {
            if (bookFileExists(item.filePath, root))
                return item.filePath;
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
        for (const QString &folder : { opfFolder, root }) {
            const QString path = QDir(folder).filePath(QString::fromLatin1(name));
            if (bookFileExists(path, root))
                return path;
        }
    }
    return std::nullopt;
}

Result parseEpub(const QString &epubPath, const QString &cacheFolder)
{
    const QFileInfo file(epubPath);
    if (!file.isFile())
        return Error { QString::fromLatin1(kErrorDomain), 404,
            QStringLiteral("文件不存在: ") + file.fileName() };
    const auto unpacked = unpackEpub(
        file.absoluteFilePath(), cacheFolder.isEmpty() ? defaultCacheFolder() : cacheFolder);
    if (const Error *error = std::get_if<Error>(&unpacked))
        return *error;
    const QString root = std::get<QString>(unpacked);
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
    book.version = packageVersion(*packageText);
    const RawMetadata metadata = parseMetadata(*packageText);
    const Manifest manifest = parseManifest(*packageText, opfFolder, root);
    QList<EpubChapter> chapters = parseSpine(*packageText, manifest, root);
    if (chapters.isEmpty())
        chapters = fallbackChapters(manifest, root);
    QList<EpubTocItem> toc = parseTableOfContents(*packageText, manifest, root);
    if (toc.isEmpty())
        toc = synthesizeToc(chapters);
    book.chapters = mergeChapterTitles(chapters, toc);
    book.coverImagePath = resolveCoverImage(metadata, manifest, opfFolder, root);
    book.id = file.absoluteFilePath();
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
