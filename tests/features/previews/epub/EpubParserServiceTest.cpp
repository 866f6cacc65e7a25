/*
 * Checks the EPUB parser against real archives and against bare markup. Fixture tests write a zip
 * into a temporary folder, parse it with a cache folder beside it and compare the resulting model,
 * while other tests pass text directly to the functions for packages, contents, links and titles.
 * Book and cache live for the whole of one test, so a second parse meets what the first one
 * unpacked; the tests of reuse, replacement and clearing out depend on this. The helpers that
 * build manifests and spines tie an id such as "a" to the file a.xhtml, which the test then stores
 * under OEBPS.
 */
#include "features/previews/epub/EpubParserService.h"
#include "features/previews/epub/EpubReaderSession.h"
#include "features/previews/epub/EpubReaderTheme.h"

#include "features/previews/epub/EpubBooks.h"
#include "platform/RegularFile.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdio>
#include <ctime>

#include <fcntl.h>
#include <sys/stat.h>

#include <sys/time.h>
#include <unistd.h>

namespace {

namespace Parser = EpubParserService;

class EpubParserServiceTest : public ::testing::Test
{
protected:
    // Books share one default name, so a second call in a test replaces the first book at the same
    // path. A failed write is recorded without ending the test, as a function that returns a value
    // cannot use the fatal assertions.
    QString writeBook(const std::vector<ZipEntry> &entries, const QString &name = "book.epub")
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(writeZip(path, entries));
        return path;
    }

    // On an error the failure is recorded with its code and an empty model comes back, so the test
    // goes on. Callers therefore assert list sizes before they index into them.
    EpubBookModel parse(const QString &path)
    {
        const Parser::Result result = Parser::parseEpub(path, cache());
        if (const auto *error = std::get_if<Parser::Error>(&result)) {
            ADD_FAILURE() << error->code << " " << error->message.toStdString();
            return {};
        }
        return std::get<EpubBookModel>(result);
    }

    EpubBookModel parseBook(const std::vector<ZipEntry> &entries)
    {
        return parse(writeBook(entries));
    }

    // The counterpart of parse: success is the failure here, and then a default error is returned.
    Parser::Error parseError(const QString &path)
    {
        const Parser::Result result = Parser::parseEpub(path, cache());
        EXPECT_TRUE(std::holds_alternative<Parser::Error>(result));
        return std::holds_alternative<Parser::Error>(result) ? std::get<Parser::Error>(result)
                                                             : Parser::Error {};
    }

    // Only a path: nothing creates the folder in advance. A test that needs it filled before the
    // first parse makes it itself.
    QString cache() const { return folder.filePath("cache"); }

    static QStringList titles(const QList<EpubChapter> &chapters)
    {
        QStringList result;
        for (const EpubChapter &chapter : chapters)
            result.append(chapter.title);
        return result;
    }

    // Lists one level only; a test passes the children of an item to see the next.
    static QStringList ids(const QList<EpubTocItem> &items)
    {
        QStringList result;
        for (const EpubTocItem &item : items)
            result.append(item.id);
        return result;
    }

    QTemporaryDir folder;
};

// The href is the id with .xhtml added, so the id "a" stands for OEBPS/a.xhtml in a book whose
// package lies in OEBPS.
QByteArray items(const QList<QByteArray> &ids)
{
    QByteArray manifest;
    for (const QByteArray &id : ids)
        manifest += "<item id=\"" + id + "\" href=\"" + id
            + ".xhtml\" media-type=\"application/xhtml+xml\"/>";
    return manifest;
}

// Attributes follow the tag name directly and must bring their own leading space, as in "
// toc=\"ncx\"". An id may be missing from the manifest; tests use that for dangling references.
QByteArray spine(const QList<QByteArray> &ids, const QByteArray &attributes = "")
{
    QByteArray result = "<spine" + attributes + ">";
    for (const QByteArray &id : ids)
        result += "<itemref idref=\"" + id + "\"/>";
    return result + "</spine>";
}

// Reading is case sensitive and has no fallback value: "Sepia" and an empty text both give
// nothing, which leaves the choice of a default to the caller.
TEST(EpubBookModel, ThemesAndFontsReadOnlyTheirExactValues)
{
    EXPECT_EQ(EnumText::value<EpubReaderTheme>(u"sepia"), EpubReaderTheme::sepia);
    EXPECT_EQ(EnumText::value<EpubReaderTheme>(u"Sepia"), std::nullopt);
    EXPECT_EQ(EnumText::value<EpubReaderTheme>(u""), std::nullopt);
    EXPECT_EQ(EnumText::value<EpubFontFamily>(u"kaiti"), EpubFontFamily::kaiti);
    EXPECT_EQ(EnumText::values<EpubReaderTheme>().size(), 4);
    EXPECT_EQ(EnumText::label(EpubReaderTheme::night), "极简纯黑");
    EXPECT_EQ(EpubReaderThemes::cssBackground(EpubReaderTheme::sepia), "#F7F1E5");
    // Installed Linux families stand before the generic family.
    EXPECT_TRUE(EpubFontFamilies::cssFontStack(EpubFontFamily::serif)
                    .endsWith("'Noto Serif CJK SC', serif"));
}

TEST(EpubBookModel, TocItemsAndChaptersCompareEveryField)
{
    EpubTocItem child { "c", "C", "a.xhtml#x", QString("/b/a.xhtml"), QString("x"), {}, 1 };
    EpubTocItem first { "p", "P", "a.xhtml", QString("/b/a.xhtml"), std::nullopt, { child }, 0 };
    // The copy is changed one level down, in its child's anchor, and the parents must then differ
    // both in comparison and in hash. The original keeps its child, since the list is copied when
    // it is written to.
    EpubTocItem second = first;
    EXPECT_EQ(first, second);
    EXPECT_EQ(qHash(first), qHash(second));
    second.children[0].anchor = QString("y");
    EXPECT_NE(first, second);
    EXPECT_NE(qHash(first), qHash(second));

    const EpubChapter chapter { "ch1", "One", "ch1.xhtml", "/b/ch1.xhtml", 0 };
    EpubChapter again = chapter;
    // Position is part of a chapter's identity: the same file at another place in the book is a
    // different value.
    again.orderIndex = 1;
    EXPECT_NE(chapter, again);
}

TEST_F(EpubParserServiceTest, ReadsTheSampleBook)
{
    const QString path = writeBook(sampleBookEntries());
    const EpubBookModel book = parse(path);
    EXPECT_EQ(book.id, QFileInfo(path).absoluteFilePath());
    EXPECT_EQ(book.title, "山海经");
    EXPECT_EQ(book.author, "佚名");
    EXPECT_EQ(book.publisher, "Kelo 出版社");
    EXPECT_EQ(book.language, "zh-CN");
    EXPECT_EQ(book.description, "上古奇书"); // escaped markup removed by the second cleaning
    EXPECT_EQ(book.version, "3.0");
    EXPECT_FALSE(book.isDrmProtected);
    EXPECT_EQ(book.opfDirectoryPath, book.baseDirectoryPath + "/OEBPS");
    // A fatal check, because the path is dereferenced in the next step.
    ASSERT_TRUE(book.coverImagePath);
    EXPECT_EQ(*book.coverImagePath, book.opfDirectoryPath + "/images/cover.png");

    ASSERT_EQ(book.chapters.size(), 3);
    // Three contents entries lead into ch1.xhtml: the chapter itself, s1 and s2. Each one
    // overwrites the title before it, so the title of s2 remains, although the page's first
    // heading says otherwise.
    EXPECT_EQ(titles(book.chapters), QStringList({ "堂庭之山", "西山经", "北山经" }))
        << "the last contents entry into a file names its chapter";
    EXPECT_EQ(book.chapters[1].href, "Text/ch2.xhtml");
    EXPECT_EQ(book.chapters[1].filePath, book.opfDirectoryPath + "/Text/ch2.xhtml");
    EXPECT_EQ(book.chapters[2].orderIndex, 2);

    ASSERT_EQ(book.tocItems.size(), 3);
    const EpubTocItem &first = book.tocItems[0];
    // Contents ids are made of the nesting level, the index within the list and the href as
    // written. This is level 0, index 0; its children count from 0 again on level 1.
    EXPECT_EQ(first.id, "nav3_0_0_Text/ch1.xhtml");
    EXPECT_EQ(first.title, "南山经");
    EXPECT_EQ(ids(first.children),
        QStringList({ "nav3_1_0_Text/ch1.xhtml#s1", "nav3_1_1_Text/ch1.xhtml#s2" }));
    EXPECT_EQ(first.children[1].anchor, QString("s2"));
    EXPECT_EQ(first.children[1].level, 1);
    EXPECT_EQ(first.children[1].targetFilePath, book.opfDirectoryPath + "/Text/ch1.xhtml");
}

// The same package is reached through a container in either case of folder name, without a
// container, and through a container that points nowhere.
TEST_F(EpubParserServiceTest, FindsThePackageDocumentByEveryRoute)
{
    const QByteArray package = packageXml("<dc:title>T</dc:title>", items({ "a" }), spine({ "a" }));
    struct Case
    {
        const char *name;
        std::vector<ZipEntry> entries;
    };
    // In the last case two packages could be found. The one in folder A comes first but has no
    // spine, so taking the first match would give a book without this title.
    const std::vector<Case> cases {
        { "upper-case container", bookEntries(package, { { "OEBPS/a.xhtml", "x" } }) },
        { "lower-case container",
            { { "meta-inf/container.xml", containerXml() }, { "OEBPS/content.opf", package },
                { "OEBPS/a.xhtml", "x" } } },
        { "no container", bookEntries(package, { { "OEBPS/a.xhtml", "x" } }, QByteArray()) },
        { "container to a missing file, the package with a spine wins",
            { { "META-INF/container.xml", containerXml("missing.opf") },
                { "A/first.opf", "<package><manifest/></package>" }, { "B/second.opf", package },
                { "B/a.xhtml", "x" } } },
    };
    for (const Case &c : cases) {
        const EpubBookModel book = parseBook(c.entries);
        EXPECT_EQ(book.title, "T") << c.name;
        EXPECT_EQ(book.chapters.size(), 1) << c.name;
        // Shows that the folder of the package that was found, OEBPS or B, is the one chapter
        // paths are built from.
        EXPECT_TRUE(QFileInfo(book.chapters.value(0).filePath).isFile()) << c.name;
    }
}

TEST_F(EpubParserServiceTest, FailsWithTheCodesOfEachFailure)
{
    const Parser::Error missing = parseError(folder.filePath("gone.epub"));
    EXPECT_EQ(missing.domain, "EpubParserError");
    EXPECT_EQ(missing.code, 404);
    EXPECT_EQ(missing.message, "文件不存在: gone.epub");
    // A FIFO named like a book is there but is no book: said at once, never unpacked.
    const QString pipe = folder.filePath("pipe.epub");
    // Opening a pipe for reading blocks until something writes to it, so the parser has to look at
    // the kind of file before opening it. Otherwise this test would hang instead of failing.
    ASSERT_EQ(::mkfifo(QFile::encodeName(pipe).constData(), 0600), 0);
    EXPECT_EQ(parseError(pipe).message, "不是普通文件: pipe.epub");

    QFile junk(folder.filePath("junk.epub"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("this is not a zip archive");
    junk.close();
    const Parser::Error damaged = parseError(junk.fileName());
    EXPECT_EQ(damaged.code, -3);
    EXPECT_EQ(damaged.message, "解压 EPUB 失败，未生成有效文件内容");
    // Checked before the next parse, because the archive used there unpacks properly and may leave
    // its folder behind.
    EXPECT_TRUE(QDir(cache()).entryList(QDir::Dirs | QDir::NoDotAndDotDot).isEmpty())
        << "no folder is left for a failed unpack";

    // A sound archive without a package document: unpacking succeeds, so the code differs from
    // that of the damaged file.
    const Parser::Error noPackage = parseError(writeBook({ { "mimetype", "x" } }, "empty.epub"));
    EXPECT_EQ(noPackage.code, -5);
    EXPECT_EQ(noPackage.message, "无法在此 EPUB 中定位到 package.opf 描述文件");
}

TEST_F(EpubParserServiceTest, DefaultsForAMissingTitleAndVersion)
{
    // The last argument removes the version attribute and the metadata is empty. The title then
    // comes from the file name without its suffix, so the book needs a telling name here.
    const QString path = writeBook(bookEntries(packageXml("", items({ "a" }), spine({ "a" }), ""),
                                       { { "OEBPS/a.xhtml", "x" } }),
        "Der Weg.epub");
    const EpubBookModel book = parse(path);
    EXPECT_EQ(book.title, "Der Weg");
    EXPECT_EQ(book.version, "2.0");
}

TEST_F(EpubParserServiceTest, ReadsManifestItemsAsWritten)
{
    // Works on text alone: the folders do not exist, so the paths are calculated and not looked up
    // on disk.
    const auto manifestOf = [](const QString &items) {
        return Parser::parsePackage(
            "<package><manifest>" + items + "</manifest></package>", "/book/OEBPS", "/book")
            .manifest;
    };
    // Six items go in and three come out. The one without an href and the one leading out of /book
    // are dropped, and the two called "single" become one, which keeps the first one's place and
    // takes the later one's content.
    const Parser::Manifest manifest
        = manifestOf("<item id='single' href='text/ch1.xhtml' media-type='Application/XHTML+XML'/>"
                     "<item href=\"first.xhtml\" id=\"hrefFirst\" properties=\"NAV\"/>"
                     "<item id=\"nohref\" media-type=\"text/css\"/>"
                     "<opf:item id=\"encoded\" href=\"Text/Chapter%201.xhtml\"/>"
                     "<item id=\"escape\" href=\"../../etc/passwd\"/>"
                     "<item id=\"single\" href=\"later.xhtml\"/>");
    ASSERT_EQ(manifest.size(), 3);
    EXPECT_EQ(manifest[0].id, "single");
    EXPECT_EQ(manifest[0].href, "later.xhtml") << "a later item with the same id wins";
    EXPECT_EQ(manifest[1].id, "hrefFirst");
    EXPECT_EQ(manifest[1].properties, "nav");
    // The item carries a namespace prefix and an encoded space. Both are understood, and the space
    // is decoded in the file path.
    EXPECT_EQ(manifest[2].filePath, "/book/OEBPS/Text/Chapter 1.xhtml");
    EXPECT_EQ(Parser::findItem(manifest, "escape"), nullptr) << "a path out of the book is missing";

    // Read again on its own, because in the list above the later item with the same id has
    // replaced this one's values.
    const Parser::Manifest quoted = manifestOf(
        "<item id='single' href='text/ch1.xhtml' media-type='Application/XHTML+XML'/>");
    ASSERT_EQ(quoted.size(), 1);
    EXPECT_EQ(quoted[0].mediaType, "application/xhtml+xml");
    EXPECT_EQ(quoted[0].filePath, "/book/OEBPS/text/ch1.xhtml");
}

TEST(EpubParserService, ResolvesHrefs)
{
    struct Case
    {
        const char *href;
        std::optional<QString> file;
        std::optional<QString> anchor;
    };
    // Paths start from /b/OEBPS and must stay within /b. "../Text/ch1.xhtml" climbs one step to
    // /b/Text and is accepted; "../../outside.xhtml" would reach /outside.xhtml and loses its file
    // but keeps its anchor. The first # splits the link, and an empty anchor counts as none.
    const std::vector<Case> cases {
        { "#s1", std::nullopt, QString("s1") },
        { "ch1.xhtml#", QString("/b/OEBPS/ch1.xhtml"), std::nullopt },
        { " Text/ch%201.xhtml#p3 ", QString("/b/OEBPS/Text/ch 1.xhtml"), QString("p3") },
        { "../Text/ch1.xhtml", QString("/b/Text/ch1.xhtml"), std::nullopt },
        { "a#b#c", QString("/b/OEBPS/a"), QString("b#c") },
        { "../../outside.xhtml#x", std::nullopt, QString("x") },
    };
    for (const Case &c : cases) {
        const Parser::ResolvedHref resolved = Parser::resolveHref(c.href, "/b/OEBPS", "/b");
        EXPECT_EQ(resolved.filePath, c.file) << c.href;
        EXPECT_EQ(resolved.anchor, c.anchor) << c.href;
    }
}

TEST(EpubParserService, CleansMarkupText)
{
    EXPECT_EQ(Parser::cleanMarkupText("  <span>Chapter&nbsp;1</span>\n"), "Chapter 1");
    // Tags are removed before entities are decoded, so a bracket that was written as an entity
    // stays in the text. The ampersand is decoded first: "&amp;lt;" becomes "&lt;" and then "<".
    EXPECT_EQ(
        Parser::cleanMarkupText("&amp;lt;b&amp;gt; &quot;x&quot; &#39;y&#39;"), "<b> \"x\" 'y'");
    // The first cleaning yields "<p>Text</p>", and only the second sees those as tags and removes
    // them. The fragment has no package element around it and is still read.
    EXPECT_EQ(Parser::parsePackage("<dc:description>&amp;lt;p&amp;gt;Text&amp;lt;/p&amp;gt;"
                                   "</dc:description>",
                  "/b", "/b")
                  .metadata.description,
        "Text")
        << "a doubly escaped description is cleaned twice";
}

TEST(EpubParserService, ReadsCoverMetaInEitherOrder)
{
    const auto cover = [](const QString &meta) {
        return Parser::parsePackage("<metadata>" + meta + "</metadata>", "/b", "/b")
            .metadata.coverItemId;
    };
    // The two cases also differ in their quotes and in the space before the closing slash.
    EXPECT_EQ(cover("<meta name=\"cover\" content=\"img1\"/>"), "img1");
    EXPECT_EQ(cover("<meta content='img2' name='cover' />"), "img2");
}

TEST_F(EpubParserServiceTest, ReadsNestedAndFlatContents)
{
    const QByteArray nav = "<nav id=\"toc\"><ol>"
                           "<li><span>Part</span><ol><li><a href=\"a.xhtml#x\">A</a></li>"
                           "<li><a href=\"b.xhtml\"><img src=\"i.png\"/></a></li></ol></li>"
                           "<li>no link</li>"
                           "<li><a href=\"c.xhtml\">C</a></li></ol></nav>";
    // The list has three entries. The first has no link of its own and borrows that of its first
    // child; the second has neither link nor list and is dropped.
    const QList<EpubTocItem> navItems = Parser::parseNavDocument(nav, "/b", "/b");
    ASSERT_EQ(navItems.size(), 2);
    EXPECT_EQ(navItems[0].title, "A") << "an entry without its own link takes its list's first";
    EXPECT_EQ(ids(navItems[0].children), QStringList({ "nav3_1_0_a.xhtml#x", "nav3_1_1_b.xhtml" }));
    // The link holds only a picture, so no text is left for a title and the placeholder is used.
    EXPECT_EQ(navItems[0].children[1].title, "未命名章节");
    EXPECT_EQ(navItems[1].id, "nav3_0_2_c.xhtml") << "a dropped entry uses up its index";

    // Here the nested point comes out as a sibling on level 0, in document order.
    const QList<EpubTocItem> ncx = Parser::parseNcx(
        "<ncx><navMap><navPoint id=\"p1\"><navLabel><text>One</text></navLabel><content "
        "src=\"a.xhtml\"/>"
        "<navPoint id=\"p1.1\"><navLabel><text>One.One</text></navLabel>"
        "<content src=\"a.xhtml#s\"/></navPoint></navPoint>"
        "<navPoint><navLabel><text>Skipped</text></navLabel></navPoint>"
        "<ncx:navPoint id=\"p3\"><content src=\"c.xhtml\"/></ncx:navPoint></navMap></ncx>",
        "/b", "/b");
    ASSERT_EQ(ncx.size(), 3);
    // The point without a content element takes no index, unlike a dropped entry of a navigation
    // document: c.xhtml follows directly with 2.
    EXPECT_EQ(ids(ncx), QStringList({ "ncx_0_0_a.xhtml", "ncx_0_1_a.xhtml#s", "ncx_0_2_c.xhtml" }));
    EXPECT_EQ(ncx[1].level, 0);
    EXPECT_TRUE(ncx[0].children.isEmpty());
    // A point without a label is titled by its position counted from one, so index 2 gives 3.
    EXPECT_EQ(ncx[2].title, "第 3 节");
}

TEST_F(EpubParserServiceTest, PrefersTheNavigationDocumentAndFallsBackToTheNcx)
{
    // Each source has its own title for the same chapter, so the title of the single entry tells
    // which source was read.
    const QByteArray ncx = "<ncx><navMap><navPoint id=\"n\"><navLabel><text>From NCX</text>"
                           "</navLabel><content src=\"a.xhtml\"/></navPoint></navMap></ncx>";
    const QByteArray landmarksOnly = chapterXhtml(
        "<nav epub:type=\"landmarks\"><ol><li><a href=\"a.xhtml\">L</a></li></ol></nav>");
    const QByteArray navToc = chapterXhtml(
        "<nav epub:type=\"toc\"><ol><li><a href=\"a.xhtml\">From nav</a></li></ol></nav>");
    const QByteArray navItem = "<item id=\"nav\" href=\"nav.xhtml\" properties=\"nav\"/>";
    const QByteArray ncxItem
        = "<item id=\"ncx\" href=\"toc.ncx\" media-type=\"application/x-dtbncx+xml\"/>";
    struct Case
    {
        const char *name;
        QByteArray manifest;
        QByteArray spineAttributes;
        std::vector<ZipEntry> files;
        QString title;
    };
    // The cases go down the order of preference: the navigation document, the NCX named by the
    // spine, one listed in the manifest, one merely lying in the book's folders, and last of all
    // entries made from the chapters. A source that yields nothing passes the choice on to the
    // next.
    const std::vector<Case> cases {
        { "navigation document first", navItem + ncxItem, " toc=\"ncx\"",
            { { "OEBPS/nav.xhtml", navToc }, { "OEBPS/toc.ncx", ncx } }, "From nav" },
        { "landmarks only: the NCX", navItem + ncxItem, " toc=\"ncx\"",
            { { "OEBPS/nav.xhtml", landmarksOnly }, { "OEBPS/toc.ncx", ncx } }, "From NCX" },
        { "spine names a missing id: the manifest's NCX", ncxItem, " toc=\"gone\"",
            { { "OEBPS/toc.ncx", ncx } }, "From NCX" },
        { "NCX only on disk", "", "", { { "OEBPS/Misc/toc.ncx", ncx } }, "From NCX" },
        { "no contents: one entry per chapter", "", "", {}, "Heading" },
    };
    for (const Case &c : cases) {
        std::vector<ZipEntry> files = c.files;
        // Each case needs the chapter file. Its heading is what the last case expects, since
        // entries made from chapters copy their titles.
        files.push_back({ "OEBPS/a.xhtml", chapterXhtml("<h1>Heading</h1>") });
        const EpubBookModel book = parseBook(bookEntries(
            packageXml("", items({ "a" }) + c.manifest, spine({ "a" }, c.spineAttributes)),
            std::move(files)));
        ASSERT_EQ(book.tocItems.size(), 1) << c.name;
        EXPECT_EQ(book.tocItems[0].title, c.title) << c.name;
    }
    const EpubBookModel synthesized = parseBook(bookEntries(
        packageXml("", items({ "a" }), spine({ "a" })), { { "OEBPS/a.xhtml", "<h1>H</h1>" } }));
    // The id of such an entry holds the chapter's id and its position.
    EXPECT_EQ(synthesized.tocItems.value(0).id, "synth_a_0");
}

TEST_F(EpubParserServiceTest, TitlesChaptersFromTheSpineUpToThirtyReferences)
{
    // The two sides of the limit: with 30 references the headings are read from the files, with 31
    // every chapter keeps its numbered default. The first and last chapter are checked in each
    // book.
    for (const int count : { 30, 31 }) {
        QList<QByteArray> ids;
        std::vector<ZipEntry> files;
        for (int i = 1; i <= count; ++i) {
            const QByteArray id = "c" + QByteArray::number(i);
            ids.append(id);
            files.push_back(
                { "OEBPS/" + id + ".xhtml", chapterXhtml("<h1>Heading " + id + "</h1>") });
        }
        // A file listed but missing keeps its default; with a table of contents of its own the
        // titles would be replaced: this book has none, so the synthesized entries copy them.
        const EpubBookModel book
            = parseBook(bookEntries(packageXml("", items(ids), spine(ids)), std::move(files)));
        ASSERT_EQ(book.chapters.size(), count);
        EXPECT_EQ(book.chapters[0].title, count == 30 ? "Heading c1" : "第 1 章") << count;
        EXPECT_EQ(book.chapters[count - 1].title,
            count == 30 ? "Heading c30" : QString("第 %1 章").arg(count))
            << count;
    }
}

TEST_F(EpubParserServiceTest, ChapterTitlesAndTheirFallbacks)
{
    // The spine has five references and gives four chapters: "missing" is not in the manifest and
    // is skipped, while "d" is listed without a file and remains a chapter.
    const EpubBookModel book = parseBook(bookEntries(
        packageXml("", items({ "a", "b", "c", "d" }), spine({ "a", "missing", "b", "c", "d" })),
        {
            { "OEBPS/a.xhtml", chapterXhtml("<h1><img src=\"x.png\"/></h1><h2>Second level</h2>") },
            { "OEBPS/b.xhtml", chapterXhtml("<p>text</p>", "Untitled Document") },
            { "OEBPS/c.xhtml", chapterXhtml("<p>text</p>", "Own &amp;lt;Title&amp;gt;") },
        }));
    ASSERT_EQ(book.chapters.size(), 4);
    // The first h1 holds only a picture, so the h2 is used. "Untitled Document" is not accepted as
    // a title, so the second chapter gets its number. The third title is escaped twice and decoded
    // fully, and the fourth has no file to read.
    EXPECT_EQ(titles(book.chapters),
        QStringList({ "Second level", "第 2 章", "Own <Title>", "第 4 章" }));
    EXPECT_EQ(book.chapters[1].id, "b");
    EXPECT_EQ(book.chapters[1].orderIndex, 1) << "a missing idref takes no number";
}

TEST_F(EpubParserServiceTest, FallsBackToTheManifestInNaturalOrder)
{
    // Without a spine the XHTML items of the manifest become the chapters and the picture is left
    // out. Numbers are compared by value and case is ignored; plain text order would put chapter10
    // before chapter2.
    const EpubBookModel book = parseBook(
        bookEntries(packageXml("",
                        items({ "chapter10", "chapter2", "Chapter1" })
                            + "<item id=\"img\" href=\"pic.png\" media-type=\"image/png\"/>",
                        ""),
            { { "OEBPS/chapter2.xhtml", chapterXhtml("<h1>Two</h1>") } }));
    ASSERT_EQ(book.chapters.size(), 3);
    EXPECT_EQ(book.chapters[0].id, "Chapter1");
    EXPECT_EQ(book.chapters[1].id, "chapter2");
    EXPECT_EQ(book.chapters[2].id, "chapter10");
    // Default titles count positions after sorting, and their wording differs from the one used
    // for spine chapters.
    EXPECT_EQ(titles(book.chapters), QStringList({ "章节 1", "Two", "章节 3" }));
}

TEST(EpubParserService, MergesTitlesFromTheContents)
{
    const QList<EpubChapter> chapters {
        { "c3", "Own", "ch3.xhtml", "/b/ch3.xhtml", 0 },
        { "c4", "Kept", "Text/ch4.xhtml", "/b/Text/ch4.xhtml", 1 },
    };
    const QList<EpubTocItem> toc {
        { "1", "Part one", "ch3.xhtml", QString("/b/ch3.xhtml"), std::nullopt, {}, 0 },
        { "2", "Part two", "ch3.xhtml#part2", QString("/b/ch3.xhtml"), QString("part2"), {}, 0 },
        { "3", "Encoded", "Text/ch%204.xhtml", QString("/b/Text/ch 4.xhtml"), std::nullopt, {}, 0 },
    };
    // Titles are matched by resolved file path, and the later of two entries for one file wins.
    // The third entry leads to "ch 4.xhtml" with a space, a different file from ch4.xhtml, so that
    // chapter keeps its own title.
    const QList<EpubChapter> merged = Parser::mergeChapterTitles(chapters, toc);
    EXPECT_EQ(merged[0].title, "Part two");
    EXPECT_EQ(merged[1].title, "Kept");
}

TEST_F(EpubParserServiceTest, FindsTheCoverInFourSteps)
{
    // These bytes are no real picture: the search goes by manifest entries and file names and does
    // not decode anything.
    const QByteArray png = "png";
    struct Case
    {
        const char *name;
        QByteArray metadata;
        QByteArray manifest;
        std::vector<ZipEntry> files;
        QString cover; // relative to the package folder, empty for none
    };
    // Each of the first four cases gives only the clue for its own step, so no earlier step can
    // answer for it. The fifth carries the right property but leads out of the book, and then
    // there is no cover at all.
    const std::vector<Case> cases {
        { "cover-image property", "",
            "<item id=\"i\" href=\"img/front.jpg\" media-type=\"image/jpeg\" "
            "properties=\"cover-image\"/>",
            { { "OEBPS/img/front.jpg", png } }, "img/front.jpg" },
        { "cover meta names an image", "<meta name=\"cover\" content=\"pic\"/>",
            "<item id=\"pic\" href=\"img/p.png\" media-type=\"image/png\"/>",
            { { "OEBPS/img/p.png", png } }, "img/p.png" },
        { "an image named cover", "", "<item id=\"x\" href=\"img/my-cover.webp\"/>",
            { { "OEBPS/img/my-cover.webp", png } }, "img/my-cover.webp" },
        { "Cover.png beside the package", "", "", { { "OEBPS/Cover.png", png } }, "Cover.png" },
        { "a cover path out of the book", "",
            "<item id=\"c\" href=\"../../../cover.png\" properties=\"cover-image\"/>", {}, "" },
        { "no cover", "", "", {}, "" },
    };
    for (const Case &c : cases) {
        std::vector<ZipEntry> files = c.files;
        files.push_back({ "OEBPS/a.xhtml", "x" });
        const EpubBookModel book = parseBook(bookEntries(
            packageXml(c.metadata, items({ "a" }) + c.manifest, spine({ "a" })), std::move(files)));
        if (c.cover.isEmpty())
            EXPECT_FALSE(book.coverImagePath) << c.name;
        else
            EXPECT_EQ(book.coverImagePath, book.opfDirectoryPath + "/" + c.cover) << c.name;
    }
}

TEST_F(EpubParserServiceTest, DetectsDeclaredEncryption)
{
    struct Case
    {
        QByteArray encryption;
        bool isProtected;
    };
    // Encrypting a picture alone does not mark the book as protected; the encrypted chapter and
    // the font entry written here do.
    const std::vector<Case> cases {
        { "<EncryptedData><CipherReference URI=\"OEBPS/fonts/a.otf\"/></EncryptedData> font",
            true },
        { "<EncryptedData><CipherReference URI=\"OEBPS/img/a.png\"/></EncryptedData>", false },
        { "<EncryptedData><CipherReference URI=\"OEBPS/a.xhtml\"/></EncryptedData>", true },
        { "", false },
    };
    for (const Case &c : cases) {
        std::vector<ZipEntry> files { { "OEBPS/a.xhtml", "x" } };
        // Without declarations the file is left out entirely, so the last case covers a book that
        // has no encryption.xml.
        if (!c.encryption.isEmpty())
            files.push_back({ "META-INF/encryption.xml", c.encryption });
        const EpubBookModel book = parseBook(
            bookEntries(packageXml("", items({ "a" }), spine({ "a" })), std::move(files)));
        EXPECT_EQ(book.isDrmProtected, c.isProtected) << c.encryption.constData();
    }
}

TEST_F(EpubParserServiceTest, ReadsTextInTheFirstEncodingThatTakesIt)
{
    struct Case
    {
        const char *name;
        QByteArray bytes;
        QString text;
    };
    const QString chinese = QStringLiteral("目录");
    // The byte order mark FF FE announces the low byte first, so the loop writes each character
    // that way: U+76EE becomes EE 76.
    QByteArray utf16le("\xFF\xFE", 2);
    for (const QChar c : chinese) {
        utf16le.append(static_cast<char>(c.unicode() & 0xFF));
        utf16le.append(static_cast<char>(c.unicode() >> 8));
    }
    // The bytes of the second case are not valid UTF-8, since D0 cannot continue the sequence that
    // D6 starts. That makes the reader move on to the next encoding.
    const std::vector<Case> cases {
        { "UTF-8", chinese.toUtf8(), chinese },
        { "GB18030", QByteArray("\xD6\xD0\xCE\xC4"), QStringLiteral("中文") },
        { "UTF-16 by its mark", utf16le, chinese },
    };
    for (const Case &c : cases) {
        const QString path = folder.filePath("text.txt");
        // The cases share one file, so its earlier content has to be cut off first.
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(c.bytes);
        file.close();
        EXPECT_EQ(Parser::readTextFile(path), c.text) << c.name;
    }
    // A missing file gives no value, which a caller can tell apart from an empty text.
    EXPECT_EQ(Parser::readTextFile(folder.filePath("none.txt")), std::nullopt);
}

TEST_F(EpubParserServiceTest, HostileArchivesStayInsideTheirFolder)
{
    // Three entries try to leave the unpack folder: by climbing, by an absolute path and by a
    // symbolic link. The mode 0120777 marks the last one as a link, and its content is then the
    // target.
    std::vector<ZipEntry> files {
        { "OEBPS/a.xhtml", "x" },
        { "../escaped.txt", "outside" },
        { "/tmp/absolute-kelo-epub.txt", "outside" },
        { "OEBPS/link.xhtml", "/etc/passwd", 0120777 },
    };
    const EpubBookModel book = parseBook(
        bookEntries(packageXml("",
                        items({ "a" }) + "<item id=\"up\" href=\"../../../../etc/hostname\"/>"
                            + "<item id=\"link\" href=\"link.xhtml\"/>",
                        spine({ "up", "a", "link" })),
            std::move(files)));
    // The climbing entry would land in the cache folder, directly above the book's own. The folder
    // above that is checked as well.
    EXPECT_FALSE(QFile::exists(folder.filePath("escaped.txt")));
    EXPECT_FALSE(QFile::exists(QDir(cache()).filePath("escaped.txt")));
    EXPECT_FALSE(QFile::exists("/tmp/absolute-kelo-epub.txt"));
    EXPECT_FALSE(QFileInfo(book.opfDirectoryPath + "/link.xhtml").exists()) << "no link is made";
    // The "up" item is dropped from the manifest, so its reference takes no number. The "link"
    // item stays, as its path is inside the book, and becomes a chapter without a file to read a
    // title from.
    ASSERT_EQ(book.chapters.size(), 2) << "a manifest path out of the book is missing";
    EXPECT_EQ(book.chapters[0].id, "a");
    EXPECT_EQ(book.chapters[1].title, "第 2 章");
}

TEST_F(EpubParserServiceTest, HostileBooksOpenAtOnce)
{
    // Contents nested 2,000 deep, and a package of 80,000 spines never closed: each book opens,
    // read in one pass. The clock only guards against a return of the old slowness.
    QByteArray deep = "<nav epub:type=\"toc\"><ol>";
    // The lists and items are left open on purpose, so the reader meets both the depth and the
    // missing ends.
    for (int i = 0; i < 2000; ++i)
        deep += "<li><a href=\"a.xhtml#s" + QByteArray::number(i) + "\">" + QByteArray::number(i)
            + "</a><ol>";
    // Seven bytes each, 560,000 in all. Looking for the closing tag afresh from every opening
    // would read the rest of the text 80,000 times.
    const QByteArray unclosed = QByteArray("<spine>").repeated(80000);
    struct Case
    {
        const char *name;
        std::vector<ZipEntry> entries;
    };
    const std::vector<Case> cases {
        { "deep contents",
            bookEntries(
                packageXml("<dc:title>T</dc:title>",
                    items({ "a" }) + "<item id=\"nav\" href=\"nav.xhtml\" properties=\"nav\"/>",
                    spine({ "a" })),
                { { "OEBPS/a.xhtml", "x" }, { "OEBPS/nav.xhtml", chapterXhtml(deep) } }) },
        { "unclosed spines",
            bookEntries(packageXml("<dc:title>T</dc:title>", items({ "a" }), unclosed),
                { { "OEBPS/a.xhtml", "x" } }) },
    };
    for (const Case &c : cases) {
        QElapsedTimer clock;
        clock.start();
        const EpubBookModel book = parseBook(c.entries);
        // Thirty seconds is far more than one pass needs, so a slow machine does not fail the
        // test.
        EXPECT_LT(clock.elapsed(), 30000) << c.name;
        EXPECT_EQ(book.title, "T") << c.name;
        // The spines contain no references, yet the single manifest item still becomes a chapter.
        ASSERT_EQ(book.chapters.size(), 1) << c.name;
        ASSERT_FALSE(book.tocItems.isEmpty()) << c.name;
    }
}

TEST(EpubParserService, FlattensContentsPastTheDeepestLevel)
{
    // 100 levels, within what the XML reader takes: the entries below the deepest level kept
    // join it, in order, none lost.
    QByteArray nav = "<nav epub:type=\"toc\"><ol>";
    for (int i = 0; i < 100; ++i)
        nav += "<li><a href=\"a.xhtml#s" + QByteArray::number(i) + "\">" + QByteArray::number(i)
            + "</a><ol>";
    // The loop opened 100 entries with a list in each; all are closed here so that the markup is
    // well formed.
    nav += QByteArray("</ol></li>").repeated(100) + "</ol></nav>";
    const QList<EpubTocItem> items = Parser::parseNavDocument(chapterXhtml(nav), "/b", "/b");
    // Flattening puts each parent before its children, so the numbers in the titles must come out
    // in counting order.
    QList<EpubTocItem> flat = EpubReaderSession::flattenTocItems(items);
    ASSERT_EQ(flat.size(), 100);
    int deepest = 0;
    for (int i = 0; i < flat.size(); ++i) {
        EXPECT_EQ(flat[i].title, QString::number(i));
        deepest = std::max(deepest, flat[i].level);
    }
    // Levels count from 0, so the deepest one is one less than the number of levels kept.
    EXPECT_EQ(deepest, Parser::kMaxTocDepth - 1);
    EXPECT_EQ(flat.last().level, Parser::kMaxTocDepth - 1);
    // Entries from below the limit have become siblings on the deepest level and not children of
    // its last entry.
    EXPECT_TRUE(flat.last().children.isEmpty());

    // A flat list past the bound keeps its first entries.
    QByteArray many = "<nav epub:type=\"toc\"><ol>";
    for (int i = 0; i < Parser::kMaxTocEntries + 500; ++i)
        many += "<li><a href=\"a.xhtml#e" + QByteArray::number(i) + "\">" + QByteArray::number(i)
            + "</a></li>";
    many += "</ol></nav>";
    const QList<EpubTocItem> bounded = Parser::parseNavDocument(chapterXhtml(many), "/b", "/b");
    ASSERT_EQ(bounded.size(), Parser::kMaxTocEntries);
    // Titles count from 0, so the last entry kept is one less than the limit: the surplus was cut
    // from the end.
    EXPECT_EQ(bounded.last().title, QString::number(Parser::kMaxTocEntries - 1));
}

TEST_F(EpubParserServiceTest, StopsWhenAsked)
{
    std::stop_source stop;
    // The request is made before parsing begins, so the parser must look at the token during its
    // work. It answers with a code of its own and no half-read book.
    stop.request_stop();
    const Parser::Result result
        = Parser::parseEpub(writeBook(sampleBookEntries()), cache(), stop.get_token());
    ASSERT_TRUE(std::holds_alternative<Parser::Error>(result));
    EXPECT_EQ(std::get<Parser::Error>(result).code, Parser::kCancelledCode);
}

// A book named in GBK bytes opens, and its unpack folder follows the file as it changes.
TEST_F(EpubParserServiceTest, ABookNamedInGbkOpensAndIsUnpackedAnewWhenItChanges)
{
    // These four name bytes are not valid UTF-8, so the path is kept as raw bytes. The dot ends
    // the last hexadecimal escape, which would otherwise swallow further hex digits.
    const QByteArray native = QFile::encodeName(folder.path()) + "/\xc9\xbd\xba\xa3.epub";
    // The zip is written under an ordinary name first and then moved with the system call, which
    // takes the bytes as they are. The move also replaces the book left there by an earlier call.
    const auto place = [&](const std::vector<ZipEntry> &entries) {
        EXPECT_EQ(
            ::rename(QFile::encodeName(writeBook(entries)).constData(), native.constData()), 0);
    };
    place(sampleBookEntries());
    // Turns the raw name into a string that the parser can lead back to the same file.
    const QString path = RegularFile::decodeName(native);
    const EpubBookModel first = parse(path);
    EXPECT_EQ(first.title, "山海经");
    EXPECT_EQ(first.chapters.size(), 3);
    std::vector<ZipEntry> changed = sampleBookEntries();
    // One more entry makes the archive longer, and the file's size is part of the unpack folder's
    // name.
    changed.push_back({ "OEBPS/extra.txt", "more" });
    place(changed);
    const EpubBookModel second = parse(path);
    EXPECT_NE(second.baseDirectoryPath, first.baseDirectoryPath);
    EXPECT_TRUE(QFileInfo(second.baseDirectoryPath + "/OEBPS/extra.txt").isFile());
    ::unlink(native.constData()); // QTemporaryDir cannot remove what Qt cannot name
}

TEST_F(EpubParserServiceTest, ReusesTheUnpackedBookUntilTheFileChanges)
{
    const QString path = writeBook(sampleBookEntries());
    const EpubBookModel first = parse(path);
    // A file the archive does not hold: still there after a second opening, so nothing was
    // unpacked again.
    QFile marker(first.baseDirectoryPath + "/marker");
    ASSERT_TRUE(marker.open(QIODevice::WriteOnly));
    marker.close();
    const EpubBookModel second = parse(path);
    EXPECT_EQ(second.baseDirectoryPath, first.baseDirectoryPath);
    EXPECT_TRUE(QFile::exists(second.baseDirectoryPath + "/marker"));
    // The folder name can be calculated from the file again at any time, which is how a later run
    // finds a book it has already unpacked.
    EXPECT_EQ(QFileInfo(first.baseDirectoryPath).fileName(), Parser::unpackFolderName(path))
        << "the name is the same in every run";
    // The name starts with a fixed prefix and ends with the file's size in bytes.
    EXPECT_TRUE(QFileInfo(first.baseDirectoryPath).fileName().startsWith("epub_"));
    EXPECT_TRUE(QFileInfo(first.baseDirectoryPath)
                    .fileName()
                    .endsWith("_" + QString::number(QFileInfo(path).size())));

    std::vector<ZipEntry> changed = sampleBookEntries();
    changed.push_back({ "OEBPS/extra.txt", "more" });
    // Written to the same path: only the file itself has changed, and that alone must lead to a
    // new folder.
    writeBook(changed);
    const EpubBookModel third = parse(path);
    EXPECT_NE(third.baseDirectoryPath, first.baseDirectoryPath);
    EXPECT_TRUE(QFileInfo(third.baseDirectoryPath + "/OEBPS/extra.txt").isFile());
}

TEST_F(EpubParserServiceTest, ReplacesAnInterruptedUnpack)
{
    const QString path = writeBook(sampleBookEntries());
    // Calculated in advance from the finished file, because the leftover must carry this name to
    // belong to this book.
    const QString target = QDir(cache()).filePath(Parser::unpackFolderName(path));
    // What a killed unpack leaves: its own partial folder, never the target itself.
    const QString partial = target + ".partial-kill9X";
    ASSERT_TRUE(QDir().mkpath(partial + "/OEBPS"));
    QFile leftover(partial + "/OEBPS/content.opf");
    ASSERT_TRUE(leftover.open(QIODevice::WriteOnly));
    leftover.write("<package>half");
    leftover.close();
    // Both times are set two hours back. This comes after the files are written, since creating
    // something inside a folder renews its modification time.
    const timespec hoursAgo[2] = { { ::time(nullptr) - 7200, 0 }, { ::time(nullptr) - 7200, 0 } };
    ASSERT_EQ(::utimensat(AT_FDCWD, QFile::encodeName(partial).constData(), hoursAgo, 0), 0);
    const EpubBookModel book = parse(path);
    EXPECT_EQ(book.baseDirectoryPath, target);
    // The leftover package breaks off without a title, so the right title shows that the archive
    // was unpacked and read.
    EXPECT_EQ(book.title, "山海经");
    EXPECT_FALSE(QFileInfo::exists(partial));
}

TEST_F(EpubParserServiceTest, KeepsTheMostRecentlyOpenedBooks)
{
    ASSERT_TRUE(QDir().mkpath(cache()));
    // Three folders more than are kept. Their names follow the pattern of real unpack folders.
    for (int i = 0; i < Parser::kKeptBooks + 3; ++i) {
        const QString old = QDir(cache()).filePath(QString("epub_%1_1").arg(i));
        ASSERT_TRUE(QDir().mkpath(old));
        // The times lie 100 seconds apart and rise with the index, so epub_0_1 is the oldest. They
        // are set explicitly, as folders made in a quick loop could share one time.
        const timeval times[2] = { { 1000000 + i * 100, 0 }, { 1000000 + i * 100, 0 } };
        ASSERT_EQ(::utimes(QFile::encodeName(old).constData(), times), 0);
    }
    const EpubBookModel book = parse(writeBook(sampleBookEntries()));
    const QStringList left = QDir(cache()).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    // The new book counts towards the limit: with it there are four folders too many, so the ones
    // numbered 0 to 3 go and the newest of the old ones stays.
    EXPECT_EQ(left.size(), Parser::kKeptBooks);
    EXPECT_TRUE(left.contains(QFileInfo(book.baseDirectoryPath).fileName()));
    EXPECT_FALSE(left.contains("epub_0_1")) << "the oldest go";
    EXPECT_TRUE(left.contains(QString("epub_%1_1").arg(Parser::kKeptBooks + 2)));
}

} // namespace
