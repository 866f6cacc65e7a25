/*
 * Drives an EPUB reading session, its injected page scripts and its book URL scheme against small
 * in-memory books and temporary files. A session gets its parser and its toast callback through
 * hooks, so a test decides when a parse finishes and what it returns, and reads back the messages
 * shown. Loading is asynchronous: the fixture starts it, and tests wait on the session's state
 * before checking the outcome. Navigation tests then move one session through several steps, where
 * later expectations depend on the position left by earlier ones.
 */
#include "features/previews/epub/EpubReaderSession.h"
#include "features/previews/epub/EpubBookScheme.h"
#include "features/previews/epub/EpubChapterScripts.h"

#include "features/previews/epub/EpubBooks.h"
#include "support/Waiting.h"

#include <QDir>
#include <QSemaphore>

#include <QTemporaryDir>
#include <atomic>

#include <gtest/gtest.h>

namespace {

using TestSupport::waitFor;

// Builds a contents entry whose id fills its first two fields. Nesting levels are not derived from
// the children, so a child must be given its level by hand.
EpubTocItem entry(const QString &id, const QString &href, std::optional<QString> target,
    std::optional<QString> anchor = std::nullopt, QList<EpubTocItem> children = {}, int level = 0)
{
    return { id, id, href, std::move(target), std::move(anchor), std::move(children), level };
}

// The book shared by the session tests; their expected indexes, anchors and order of ids depend on
// its exact contents.
EpubBookModel threeChapters()
{
    EpubBookModel book;
    book.title = "Book";
    book.version = "3.0";
    // Names count from 1 but the last field counts from 0: c1 gets 0 and c3 gets 2, matching the
    // indexes the session reports.
    for (int i = 1; i <= 3; ++i)
        book.chapters.append({ QString("c%1").arg(i), QString("Chapter %1").arg(i),
            QString("Text/c%1.xhtml").arg(i), QString("/b/Text/c%1.xhtml").arg(i), i - 1 });
    // The entries cover different ways to find a chapter: a target equal to a chapter's path, a
    // target that is no chapter (notes), no target at all (fragment), and a target matching no
    // chapter while the href does (suffix). "deep" sits under "one" yet points to the third
    // chapter, so nesting cannot stand in for the target.
    book.tocItems = {
        entry("one", "Text/c1.xhtml", "/b/Text/c1.xhtml", std::nullopt,
            { entry("one-a", "Text/c1.xhtml#a", "/b/Text/c1.xhtml", "a", {}, 1),
                entry("deep", "Text/c3.xhtml#z", "/b/Text/c3.xhtml", "z", {}, 1) }),
        entry("notes", "notes.xhtml", "/b/notes.xhtml"),
        entry("fragment", "#top", std::nullopt, "top"),
        entry("suffix", "../b/Text/c2.xhtml#s", "/elsewhere/c2.xhtml", "s"),
    };
    return book;
}

// The toast hook captures the fixture itself, so a session must not outlive it; the tests keep
// their sessions as locals, which end first.
class EpubReaderSessionTest : public ::testing::Test
{
protected:
    // Starts the first load and returns without waiting for it, which lets a test observe the
    // loading state or hold the parser. The hooks must be complete before the session is built,
    // since they are moved into it.
    std::unique_ptr<EpubReaderSession> open(EpubReaderSession::Parser parse)
    {
        PreviewFile file;
        file.path = "/downloads/book.epub";
        file.name = "book.epub";
        EpubReaderSession::Hooks hooks;
        hooks.showToast = [this](const QString &message, ToastKind kind) {
            toasts.append(message);
            kinds.append(kind);
        };
        hooks.parse = std::move(parse);
        auto session = std::make_unique<EpubReaderSession>(file, std::move(hooks));
        session->loadBook();
        return session;
    }

    // Opens a session whose parser succeeds at once, and returns after loading has ended. The
    // lambda holds its own copy of the book because a later loadBook may call the parser again,
    // after this function has returned.
    std::unique_ptr<EpubReaderSession> loaded(EpubBookModel book = threeChapters())
    {
        auto session = open(
            [book](const QString &, std::stop_token) { return EpubParserService::Result(book); });
        // EXPECT rather than ASSERT, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(waitFor([&] { return !session->isLoading(); }));
        return session;
    }

    QStringList toasts;
    QList<ToastKind> kinds;
};

TEST_F(EpubReaderSessionTest, StartsAtTheDefaultsAndLoadsTheBook)
{
    auto session = loaded();
    EXPECT_EQ(session->theme(), EpubReaderTheme::sepia);
    EXPECT_EQ(session->fontSize(), 17);
    EXPECT_EQ(session->fontFamily(), EpubFontFamily::system);
    EXPECT_TRUE(session->isSidebarOpen());
    EXPECT_EQ(session->currentChapterIndex(), 0);
    EXPECT_EQ(session->headerTitle(), "Book");
    EXPECT_EQ(session->formatBadge(), "EPUB 3.0");
    EXPECT_EQ(session->chapterCounter(), "第 1 / 3 章");
    EXPECT_EQ(session->shownDocument(), QString("/b/Text/c1.xhtml"));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(EpubReaderSessionTest, ShowsTheErrorAndRetriesWithOnlyTheLatestResultApplied)
{
    // The first parse is held until the retry has finished: its late result must not apply.
    QSemaphore release;
    int calls = 0;
    auto session = open([&](const QString &, std::stop_token) -> EpubParserService::Result {
        if (++calls == 1) {
            // Holds the first parse here, so the retry overtakes it and the results arrive in
            // reverse order.
            release.acquire();
            return EpubParserService::Error { "EpubParserError", -3, "stale" };
        }
        return EpubParserService::Error { "EpubParserError", -3,
            "解压 EPUB 失败，未生成有效文件内容" };
    });
    // Until a book is there, the header falls back to the file name and the badge carries no
    // version.
    EXPECT_EQ(session->headerTitle(), "book.epub");
    EXPECT_EQ(session->formatBadge(), "EPUB");
    EXPECT_TRUE(session->isLoading());
    // The retry must not start before the first parse has taken its number; otherwise the two
    // calls could swap roles and the retry would be the one held.
    ASSERT_TRUE(waitFor([&] { return calls == 1; }));
    session->loadBook();
    ASSERT_TRUE(waitFor([&] { return session->errorMessage().has_value(); }));
    release.release();
    // isLoading cannot tell when the late result has come in, as the retry has already ended the
    // loading state. The count of loads in flight still includes the overtaken one.
    ASSERT_TRUE(waitFor([&] { return session->loadsInFlight() == 0; }));
    EXPECT_EQ(session->errorMessage(), QString("解压 EPUB 失败，未生成有效文件内容"));
    EXPECT_FALSE(session->isLoading());
    EXPECT_FALSE(session->book());
}

TEST_F(EpubReaderSessionTest, ClosingTheReaderStopsItsParse)
{
    // The parse waits for its stop, which only the session's end asks for.
    std::atomic_bool started = false;
    std::atomic_bool stopped = false;
    auto session = open([&](const QString &, std::stop_token stop) -> EpubParserService::Result {
        QSemaphore wake;
        // A stop callback runs at once if the stop was already requested, so the wake-up cannot be
        // missed. It is declared after the semaphore and therefore unregistered before the
        // semaphore is destroyed.
        std::stop_callback callback(stop, [&] { wake.release(); });
        started = true;
        wake.acquire();
        stopped = stop.stop_requested();
        return EpubParserService::Error { "EpubParserError", EpubParserService::kCancelledCode,
            "" };
    });
    // Without this wait the session could be closed before its parser ran, and there would be no
    // running parse to stop.
    ASSERT_TRUE(waitFor([&] { return started.load(); }));
    session.reset();
    EXPECT_TRUE(waitFor([&] { return stopped.load(); }));
}

TEST_F(EpubReaderSessionTest, WarnsOfProtectionAfterEachLoad)
{
    EpubBookModel book = threeChapters();
    book.isDrmProtected = true;
    auto session = loaded(book);
    session->loadBook();
    ASSERT_TRUE(waitFor([&] { return session->loadsInFlight() == 0; }));
    // The list holds the text twice, one for the load in loaded() and one for the reload, so both
    // a missing and an extra toast fail.
    EXPECT_EQ(toasts, QStringList(2, "注意: 该图书包含数字版权保护(DRM)，部分章节可能受限"));
    EXPECT_EQ(kinds.value(0), ToastKind::warning);
}

TEST_F(EpubReaderSessionTest, ContentsClicksChooseTheChapterOrShowTheFileDirectly)
{
    auto session = loaded();
    // Expected state after clicking the entry with this id. The cases share one session, so their
    // order matters: "notes" expects chapter 1 because "suffix" left it there.
    struct Case
    {
        const char *id;
        int chapter;
        std::optional<QString> anchor;
        std::optional<QString> direct;
    };
    const std::vector<Case> cases {
        { "deep", 2, QString("z"), std::nullopt }, { "one-a", 0, QString("a"), std::nullopt },
        { "suffix", 1, QString("s"), std::nullopt }, // by the href's suffix
        { "notes", 1, std::nullopt, QString("/b/notes.xhtml") }, // not a chapter: shown directly
        { "fragment", 0, QString("top"), std::nullopt }, // the empty file part ends every href
    };
    // Flattening puts a parent before its children and finishes them before the next sibling, so
    // "deep" comes ahead of "notes".
    const QList<EpubTocItem> flat = EpubReaderSession::flattenTocItems(session->book()->tocItems);
    QStringList order;
    for (const EpubTocItem &item : flat)
        order.append(item.id);
    EXPECT_EQ(order, QStringList({ "one", "one-a", "deep", "notes", "fragment", "suffix" }));
    for (const Case &c : cases) {
        // The iterator is dereferenced unchecked, so an id in the cases must exist in
        // threeChapters().
        const auto item = std::find_if(
            flat.begin(), flat.end(), [&](const EpubTocItem &i) { return i.id == c.id; });
        session->selectTocItem(*item);
        EXPECT_EQ(session->currentChapterIndex(), c.chapter) << c.id;
        EXPECT_EQ(session->currentAnchor(), c.anchor) << c.id;
        EXPECT_EQ(session->directViewingPath(), c.direct) << c.id;
    }
    // flat[1] is "one-a", in the first chapter's file. "fragment" also leads to chapter 0 when
    // clicked, but is not expected to light up, having no target.
    session->selectTocItem(flat[1]);
    QStringList active;
    for (const EpubTocItem &item : flat)
        if (session->isTocItemActive(item))
            active.append(item.id);
    EXPECT_EQ(active, QStringList({ "one", "one-a" })) << "entries into one file light up together";
}

TEST_F(EpubReaderSessionTest, LinksInThePageChooseTheirChapterOrShowTheFileDirectly)
{
    auto session = loaded();
    session->followLink("/b/Text/c3.xhtml", QString("n1"));
    EXPECT_EQ(session->currentChapterIndex(), 2);
    EXPECT_EQ(session->currentAnchor(), QString("n1"));
    EXPECT_FALSE(session->directViewingPath());
    // Showing a file directly keeps the chapter index at 2 but clears the anchor "n1", which
    // belonged to the previous page.
    session->followLink("/b/notes.xhtml", std::nullopt); // not a chapter: shown directly
    EXPECT_EQ(session->currentChapterIndex(), 2);
    EXPECT_EQ(session->currentAnchor(), std::nullopt);
    EXPECT_EQ(session->directViewingPath(), QString("/b/notes.xhtml"));
    session->followLink("/b/Text/c1.xhtml", std::nullopt);
    EXPECT_EQ(session->currentChapterIndex(), 0);
    EXPECT_FALSE(session->directViewingPath());
}

TEST_F(EpubReaderSessionTest, ChapterStepsStopAtTheEndsAndDropTheAnchorAndDirectFile)
{
    auto session = loaded();
    EXPECT_FALSE(session->canGoToPreviousChapter());
    session->goToPreviousChapter();
    EXPECT_EQ(session->currentChapterIndex(), 0);
    // The index stays 0 while notes is shown, so the next step counts from there and lands on 1.
    session->selectTocItem(session->book()->tocItems[1]); // notes, shown directly
    session->goToNextChapter();
    EXPECT_EQ(session->currentChapterIndex(), 1);
    EXPECT_FALSE(session->directViewingPath());
    // This is "deep", which jumps to the last chapter with anchor "z" and so sets up the refused
    // step.
    session->selectTocItem(session->book()->tocItems[0].children[1]);
    EXPECT_EQ(session->currentAnchor(), QString("z"));
    EXPECT_FALSE(session->canGoToNextChapter());
    session->goToNextChapter();
    EXPECT_EQ(session->currentChapterIndex(), 2);
    EXPECT_EQ(session->currentAnchor(), QString("z")) << "a refused step changes nothing";
    session->goToPreviousChapter();
    EXPECT_EQ(session->currentAnchor(), std::nullopt);
    EXPECT_EQ(session->footerCounter(), "2 / 3");
}

TEST_F(EpubReaderSessionTest, ReadingSettingsKeepTheirLimits)
{
    auto session = loaded();
    EXPECT_EQ(session->fontSizeText(), "17 px");
    // The presses overshoot on purpose: at one pixel each, 5 lead from 17 down to 12 and 18 from
    // there up to 30, so the rest must be absorbed by the limits.
    for (int i = 0; i < 20; ++i)
        session->decreaseFontSize();
    EXPECT_EQ(session->fontSize(), 12);
    for (int i = 0; i < 30; ++i)
        session->increaseFontSize();
    EXPECT_EQ(session->fontSize(), 30);
    // The text shows whole pixels, so 18.6 reads as 19. Setting a size directly obeys the same
    // lower limit as the buttons: 4 becomes 12.
    session->setFontSize(18.6);
    EXPECT_EQ(session->fontSizeText(), "19 px");
    session->setFontSize(4);
    EXPECT_EQ(session->fontSize(), 12);
    session->selectTheme(EpubReaderTheme::night);
    session->setFontFamily(EpubFontFamily::kaiti);
    EXPECT_EQ(session->currentChapterIndex(), 0) << "settings never move the reading position";
    session->toggleSidebar();
    EXPECT_FALSE(session->isSidebarOpen());
}

TEST(EpubChapterScripts, StyleSheetAndScripts)
{
    const QString css
        = EpubChapterScripts::styleSheet(EpubReaderTheme::dark, 17, EpubFontFamily::serif);
    EXPECT_TRUE(css.startsWith(":root {\n    --epub-bg: #2B2D30;\n    --epub-fg: #DFE1E5;"));
    EXPECT_TRUE(css.contains("\n    font-size: 17.0px !important;\n"));
    EXPECT_TRUE(css.contains("/* 自定义滚动条风格 */\n::-webkit-scrollbar {"));
    EXPECT_EQ(EpubChapterScripts::cssNumber(17.5), "17.5");

    const QString script
        = EpubChapterScripts::styleScript(EpubReaderTheme::sepia, 20, EpubFontFamily::system);
    // A style sheet has many line breaks of its own; if they reached the script unescaped, the
    // count would exceed 10.
    EXPECT_EQ(script.count('\n'), 10) << "the sheet is one line inside the script";
    EXPECT_TRUE(script.contains("style.id = 'kelo-epub-injected-style';"));

    // A fragment with quotes and backslashes stays inside its string literal.
    const QString anchor = EpubChapterScripts::anchorScript(R"x(a"b\c')])x");
    // The double quote and the backslash each gain a backslash, while the single quote stays as it
    // is because the literal is double-quoted. CSS.escape is a separate step, applied in the page
    // to the decoded value.
    const QString literal = R"x(var anchor = "a\"b\\c')]";)x";
    EXPECT_TRUE(anchor.contains(literal)) << anchor.toStdString();
    EXPECT_TRUE(anchor.contains("CSS.escape(anchor)"));
}

TEST(EpubBookScheme, ServesOnlyFilesOfTheBook)
{
    QTemporaryDir cache;
    // The book's directory name becomes the host of its URLs, and the rest of the path is relative
    // to that directory.
    const QString book = cache.filePath("epub_1_2");
    ASSERT_TRUE(QDir().mkpath(book + "/OEBPS/Text"));
    // The files must exist, though empty, so that a refusal below is not just a missing file. The
    // space in "c 1.xhtml" checks that a path survives the trip into a URL and back.
    for (const QString &name : { book + "/OEBPS/Text/c 1.xhtml", book + "/OEBPS/style.css",
             cache.filePath("secret.txt") }) {
        QFile file(name);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }
    // A link that lies inside the book but leads out of it: its path alone looks acceptable, so
    // the refusal depends on where it points.
    QFile::link(cache.filePath("secret.txt"), book + "/OEBPS/leak.txt");

    const QUrl chapter = EpubBookScheme::urlFor(book, book + "/OEBPS/Text/c 1.xhtml");
    EXPECT_EQ(chapter.toString(), "kelo-book://epub_1_2/OEBPS/Text/c 1.xhtml");
    const auto served = EpubBookScheme::resolve(chapter, cache.path());
    ASSERT_TRUE(served);
    EXPECT_EQ(served->mimeType, "application/xhtml+xml");
    EXPECT_EQ(EpubBookScheme::resolve(QUrl("kelo-book://epub_1_2/OEBPS/style.css"), cache.path())
                  ->mimeType,
        "text/css");
    // In order: a climb out of the book, the same climb percent-encoded, the outward link, an
    // absent file, a directory that is not in the cache, and a file served just above but asked
    // for under another scheme.
    for (const char *refused : { "kelo-book://epub_1_2/../secret.txt",
             "kelo-book://epub_1_2/OEBPS/%2E%2E/%2E%2E/secret.txt",
             "kelo-book://epub_1_2/OEBPS/leak.txt", "kelo-book://epub_1_2/OEBPS/missing.css",
             "kelo-book://other/secret.txt", "https://epub_1_2/OEBPS/style.css" })
        EXPECT_FALSE(EpubBookScheme::resolve(QUrl(refused), cache.path())) << refused;
}

} // namespace
