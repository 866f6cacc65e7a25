// The EPUB package document, navigation document and NCX on any text: each is read in one pass
// (run with -timeout to catch a slow one), the contents keep their bounds of depth and entries,
// and every path found stays inside the book's folder.
#include "features/previews/epub/EpubParserService.h"

#include "FuzzSupport.h"

using namespace FuzzSupport;

namespace {

const QString kRoot = QStringLiteral("/book");
const QString kFolder = QStringLiteral("/book/OEBPS");

void checkContents(const QList<EpubTocItem> &items, int level, qsizetype &count)
{
    for (const EpubTocItem &item : items) {
        require(item.level == level);
        require(item.level < EpubParserService::kMaxTocDepth);
        require(!item.title.isEmpty());
        if (item.targetFilePath)
            require(item.targetFilePath->startsWith(kRoot + QLatin1Char('/')));
        ++count;
        checkContents(item.children, level + 1, count);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    namespace Parser = EpubParserService;
    const QString text = QString::fromUtf8(bytes(data, size));

    const Parser::Package package = Parser::parsePackage(text, kFolder, kRoot);
    require(!package.version.isEmpty());
    for (const Parser::ManifestItem &item : package.manifest) {
        require(!item.id.isEmpty());
        require(item.filePath.startsWith(kRoot + QLatin1Char('/')));
    }

    qsizetype count = 0;
    checkContents(Parser::parseNavDocument(text, kFolder, kRoot), 0, count);
    require(count <= Parser::kMaxTocEntries);
    const QList<EpubTocItem> ncx = Parser::parseNcx(text, kFolder, kRoot);
    require(ncx.size() <= Parser::kMaxTocEntries);
    for (const EpubTocItem &item : ncx)
        require(item.children.isEmpty() && item.level == 0 && !item.title.isEmpty());

    (void)Parser::cleanMarkupText(text);
    return 0;
}
