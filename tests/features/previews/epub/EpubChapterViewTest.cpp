// The EPUB reader's chapter view from its module: a page of an unpacked book loaded through the
// book scheme, the files and requests it refuses, the book's scripts that never run, the reader's
// style and the anchors it scrolls to.
#include "features/previews/epub/EpubChapterModule.h"

#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

namespace {

// The given head markup comes after the title, so a script in it would run once the title is set
// and could overwrite it.
QByteArray xhtml(const QByteArray &head, const QByteArray &body)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html "
           "xmlns=\"http://www.w3.org/1999/xhtml\">"
           "<head><title>章</title>"
        + head + "</head><body>" + body + "</body></html>";
}

// Encodes a real picture in memory, so that a test can read its width back from the page. The
// buffer writes straight into the byte array, which is declared first and so outlives it.
QByteArray png(QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
    return bytes;
}

// Holds one view inside a host window and a book folder on disk. Tests write files, show a page,
// then wait on the counters that the view's callbacks update, since loading and scripts both
// answer through the event loop.
class EpubChapterViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_TRUE(cache.isValid());
        // This folder name is also the host part of the book URLs that the tests expect. It does
        // not exist yet: write creates it along with the first file.
        bookFolder = cache.filePath(QStringLiteral("epub_1234_5678"));
        host.resize(800, 600);
        auto *layout = new QVBoxLayout(&host);
        layout->setContentsMargins(0, 0, 0, 0);
        view = EpubChapterModule::createView(&host);
        ASSERT_NE(view, nullptr) << "the chapter module (libkelo-epub.so) did not load";
        layout->addWidget(view->widget());
        // Loads are counted rather than flagged, so that a test can tell a new load from an
        // earlier one and can prove that a restyle caused none.
        view->onLoadFinished = [this](bool ok) {
            ++loads;
            lastLoadOk = ok;
        };
        view->onRequestBlocked = [this](const QUrl &url) { blocked.append(url.toString()); };
        host.show();
    }

    // A failed assertion here only leaves this function, not the test that called it. The file is
    // closed, and so flushed, when it goes out of scope, before the view can ask for it.
    void write(const QString &relative, const QByteArray &content)
    {
        const QString path = QDir(bookFolder).filePath(relative);
        ASSERT_TRUE(QDir().mkpath(QFileInfo(path).absolutePath()));
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    // Sets just the paths and the anchor. Theme, font size and family keep their defaults, which
    // the tests see as a sepia page with 17px text.
    EpubChapterPage page(const QString &document, std::optional<QString> anchor = {})
    {
        EpubChapterPage shown;
        shown.documentPath = QDir(bookFolder).filePath(document);
        shown.bookFolder = bookFolder;
        shown.anchor = std::move(anchor);
        return shown;
    }

    // Shows the page and waits for the document it loads.
    void load(const EpubChapterPage &shown)
    {
        // The count is taken before show, so a load that ends quickly is still noticed. Use this
        // for a document that is not on display yet: showing the current one again starts no load,
        // and the wait would run out.
        const int before = loads;
        view->show(shown);
        ASSERT_TRUE(TestSupport::waitForEvents([&] { return loads > before; }));
        ASSERT_TRUE(lastLoadOk);
    }

    QVariant evaluate(const QString &script)
    {
        // The answer lives in shared storage because it may arrive after the wait has given up,
        // when this function's locals are gone. A script without a result still fills the
        // optional, with an invalid value; a timeout is recorded as a failure and also yields an
        // invalid value.
        auto result = std::make_shared<std::optional<QVariant>>();
        view->evaluate(script, [result](const QVariant &value) { *result = value; });
        EXPECT_TRUE(TestSupport::waitForEvents([result] { return result->has_value(); }))
            << script.toStdString();
        return result->value_or(QVariant());
    }

    QString text(const QString &script) { return evaluate(script).toString(); }

    // Waits until the script answers true (a smooth scroll takes a few frames).
    bool becomes(const QString &script)
    {
        // Each pass asks the page anew and waits for its answer, so one wait runs inside the
        // other.
        return TestSupport::waitForEvents([&] { return evaluate(script).toBool(); });
    }

    // Declared before the host window, so it is destroyed after it: the book's files are still
    // there while the view is taken down.
    QTemporaryDir cache;
    QString bookFolder;
    QWidget host;
    // Not owned here. Its widget sits in the host's layout and is destroyed with the host.
    EpubChapterView *view = nullptr;
    int loads = 0;
    bool lastLoadOk = false;
    QStringList blocked;
};

// Each file proves itself by an effect on the page: the sheet by letter spacing, the picture by
// its width. The two scripts would leave traces too, one in the title and one in an empty element.
TEST_F(EpubChapterViewTest, LoadsTheChapterWithItsOwnFilesAndRunsNoneOfItsScripts)
{
    write("OEBPS/Styles/book.css", "h1 { letter-spacing: 3px; }");
    write("OEBPS/Images/dot.png", png(QSize(3, 2)));
    write("OEBPS/Text/ch1.xhtml",
        xhtml("<link rel=\"stylesheet\" type=\"text/css\" href=\"../Styles/book.css\"/>"
              "<script>document.title = 'script ran';</script>",
            "<h1 onclick=\"x()\">第一章</h1><p>正文</p><img id=\"dot\" src=\"../Images/dot.png\"/>"
            "<img src=\"data:image/gif;base64,R0lGODlhAQABAAAAACw=\"/>"
            "<div id=\"late\"></div><script>document.getElementById('late').textContent = 'ran';"
            "</script>"));
    load(page("OEBPS/Text/ch1.xhtml"));

    // The relative links resolve against this address: from OEBPS/Text, "../Styles/book.css"
    // becomes OEBPS/Styles/book.css.
    EXPECT_EQ(text("location.href"), "kelo-book://epub_1234_5678/OEBPS/Text/ch1.xhtml");
    EXPECT_EQ(text("getComputedStyle(document.querySelector('h1')).letterSpacing"), "3px");
    EXPECT_EQ(evaluate("document.getElementById('dot').naturalWidth").toInt(), 3);
    // The title still has its written value, although the script in the head would have replaced
    // it. The test's own scripts do run, or evaluate would get no answer.
    EXPECT_EQ(text("document.title"), "章");
    EXPECT_EQ(text("document.getElementById('late').textContent"), "");
    // The inline data image counts as part of the page and is not reported as a blocked request.
    EXPECT_TRUE(blocked.isEmpty()) << blocked.join(' ').toStdString();
}

// Six links try different routes to one sheet outside the book: plain dots, encoded slashes,
// encoded dots, a symbolic link, an absolute book address and a file address. If a single one got
// through, the paragraph's words would be spaced.
TEST_F(EpubChapterViewTest, ServesNothingFromOutsideTheBookFolder)
{
    // Outside the book, beside its folder in the cache: a sheet that would space the words.
    QFile outside(cache.filePath("outside.css"));
    ASSERT_TRUE(outside.open(QIODevice::WriteOnly));
    outside.write("p { word-spacing: 7px !important; }");
    outside.close();
    // and a link inside the book to it.
    ASSERT_TRUE(QDir().mkpath(bookFolder + "/OEBPS"));
    // The link's own path lies inside the book and only its target is outside, so comparing path
    // text is not enough to refuse it: the path has to be resolved first.
    ASSERT_TRUE(QFile::link(outside.fileName(), QDir(bookFolder).filePath("OEBPS/linked.css")));
    const QByteArray fileUrl = QUrl::fromLocalFile(outside.fileName()).toEncoded();
    write("OEBPS/ch1.xhtml",
        xhtml("<link rel=\"stylesheet\" href=\"../../outside.css\"/>"
              "<link rel=\"stylesheet\" href=\"..%2F..%2Foutside.css\"/>"
              "<link rel=\"stylesheet\" href=\"%2E%2E/%2E%2E/outside.css\"/>"
              "<link rel=\"stylesheet\" href=\"linked.css\"/>"
              "<link rel=\"stylesheet\" href=\"kelo-book://epub_1234_5678/..%2Foutside.css\"/>"
              "<link rel=\"stylesheet\" href=\""
                + fileUrl + "\"/>",
            "<p>正文</p>"));
    load(page("OEBPS/ch1.xhtml"));

    // One check covers all six routes, because 0px is what the property computes to when no sheet
    // sets it.
    EXPECT_EQ(text("getComputedStyle(document.querySelector('p')).wordSpacing"), "0px");
}

TEST_F(EpubChapterViewTest, RefusesEveryRequestToTheNetwork)
{
    // A listening server on this machine makes a leak visible: a request that got past the refusal
    // would show up as a connection. The system picks the port, so the addresses can only be built
    // after listen.
    QTcpServer server;
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost));
    const QByteArray origin = "127.0.0.1:" + QByteArray::number(server.serverPort());
    write("ch1.xhtml",
        xhtml("<link rel=\"stylesheet\" href=\"https://" + origin + "/remote.css\"/>",
            "<p>正文</p><img src=\"https://" + origin
                + "/remote.png\"/>"
                  "<img src=\"http://"
                + origin
                + "/plain.png\"/>"
                  "<iframe src=\"https://"
                + origin + "/frame.html\"></iframe>"));
    load(page("ch1.xhtml"));

    // Refusals are reported through the event loop and need not all be in when the load ends,
    // hence the wait before the list is searched.
    EXPECT_TRUE(TestSupport::waitForEvents([&] { return blocked.size() >= 2; }));
    EXPECT_TRUE(blocked.contains("https://" + origin + "/remote.css"));
    EXPECT_TRUE(blocked.contains("https://" + origin + "/remote.png"));
    // Nothing reached the server: everything was refused before a connection was made.
    EXPECT_FALSE(server.hasPendingConnections());
    // The check above only knows connections the event loop has already handled. This one polls
    // the socket once, without waiting, for one that has arrived unnoticed.
    EXPECT_FALSE(server.waitForNewConnection(0));
}

TEST_F(EpubChapterViewTest, StylesThePageAndRestylesItInPlace)
{
    write("ch1.xhtml", xhtml("", "<h1>标题</h1><p>正文 <a href=\"#x\">链接</a></p>"));
    load(page("ch1.xhtml"));

    // The style element is counted before and after the restyle: a count of 1 both times shows
    // that the old style was replaced and not added to.
    const QString count = "document.querySelectorAll('#kelo-epub-injected-style').length";
    EXPECT_EQ(evaluate(count).toInt(), 1);
    EXPECT_EQ(text("getComputedStyle(document.body).fontSize"), "17px");
    // The default theme is sepia: #F7F1E5 is 247, 241, 229 in decimal.
    EXPECT_EQ(text("getComputedStyle(document.body).backgroundColor"), "rgb(247, 241, 229)");
    const QString color = text("getComputedStyle(document.body).color");

    EpubChapterPage dark = page("ch1.xhtml");
    dark.theme = EpubReaderTheme::dark;
    dark.fontSize = 20;
    dark.fontFamily = EpubFontFamily::serif;
    view->show(dark);
    // No load end announces a restyle, so the font size is polled. The checks after it do not
    // wait, which holds as long as theme, size and family reach the page together.
    EXPECT_TRUE(becomes("getComputedStyle(document.body).fontSize == '20px'"));
    EXPECT_EQ(text("getComputedStyle(document.body).backgroundColor"), "rgb(43, 45, 48)");
    EXPECT_NE(text("getComputedStyle(document.body).color"), color);
    EXPECT_TRUE(text("getComputedStyle(document.body).fontFamily").contains("Noto Serif CJK SC"));
    EXPECT_EQ(evaluate(count).toInt(), 1);
    EXPECT_EQ(loads, 1); // restyled, not reloaded
    // A loaded page may not be painted yet, and a screenshot taken too early would show an empty
    // view.
    ASSERT_TRUE(TestSupport::waitForEvents([this] { return view->isDrawn(); }));
    TestSupport::saveScreenshot(&host, "epub-chapter-dark");
}

// Chapters built without a head (XHTML gets none made for it), or without an html root, are
// styled as well: on the night theme their text is light on the dark page.
TEST_F(EpubChapterViewTest, StylesChaptersWithoutAHead)
{
    write("nohead.xhtml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<html xmlns=\"http://www.w3.org/1999/xhtml\">"
        "<body><p>没有头部的章节</p></body></html>");
    write("bodyroot.xhtml",
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<body xmlns=\"http://www.w3.org/1999/xhtml\">"
        "<p>只有正文</p></body>");
    // Both documents go through the same view one after the other, so the second pass also covers
    // a change of chapter.
    for (const char *name : { "nohead.xhtml", "bodyroot.xhtml" }) {
        SCOPED_TRACE(name);
        EpubChapterPage night = page(QString::fromLatin1(name));
        night.theme = EpubReaderTheme::night;
        load(night);
        EXPECT_EQ(
            evaluate("document.querySelectorAll('#kelo-epub-injected-style').length").toInt(), 1);
        const QString paragraph = "getComputedStyle(document.querySelector('p'))";
        // The expected colour comes from the theme and is written in the form that computed styles
        // use. It is read from the paragraph, where it has to arrive by inheritance.
        const QColor foreground(EpubReaderThemes::cssForeground(EpubReaderTheme::night));
        EXPECT_EQ(text(paragraph + ".color"),
            QStringLiteral("rgb(%1, %2, %3)")
                .arg(foreground.red())
                .arg(foreground.green())
                .arg(foreground.blue()));
        EXPECT_EQ(text(paragraph + ".fontSize"), "17px");
    }
}

TEST_F(EpubChapterViewTest, ScrollsToAnchorsAndChangesChapters)
{
    // Five times the height of the host window: each anchor starts out of sight, and the spacer
    // after the last one leaves enough room for it to reach the top.
    const QByteArray spacer = "<div style=\"height: 3000px\"></div>";
    write("Text/ch1.xhtml",
        xhtml("",
            "<h1>第一章</h1>" + spacer + "<h2 id=\"a&quot;b\\c\">引号与反斜杠</h2>" + spacer
                + "<h2 id=\"second\">第二节</h2>" + spacer));
    write("Text/ch2.xhtml", xhtml("", "<h1 id=\"top\">第二章</h1>"));
    // The placeholder takes a script string literal, quotes included. The tolerance of two pixels
    // allows for fractional scroll positions.
    const QString topOf = "Math.abs(document.getElementById(%1).getBoundingClientRect().top) < 2";

    // The anchor reaches the page as a string literal, quote and backslash included.
    load(page("Text/ch1.xhtml", QStringLiteral("a\"b\\c")));
    // The backslash is escaped twice, for C++ and for the script: four in the source become two in
    // the script and one in the id.
    EXPECT_TRUE(becomes(topOf.arg("'a\"b\\\\c'")));

    // Shown directly and not through load, because the document is already on display and no load
    // will end.
    view->show(page("Text/ch1.xhtml", QStringLiteral("second")));
    EXPECT_TRUE(becomes(topOf.arg("'second'")));
    // Without an anchor the document shows from its top, as a new view of it would.
    view->show(page("Text/ch1.xhtml"));
    EXPECT_TRUE(becomes("window.scrollY == 0"));
    // Three shows of the first chapter have cost one load; the anchors were reached by scrolling.
    EXPECT_EQ(loads, 1);

    load(page("Text/ch2.xhtml"));
    EXPECT_TRUE(text("location.href").endsWith("/Text/ch2.xhtml"));
    EXPECT_EQ(evaluate("document.querySelectorAll('#kelo-epub-injected-style').length").toInt(), 1);
}

TEST_F(EpubChapterViewTest, HandsLinksToOtherDocumentsToTheReader)
{
    // One link of each kind: a web site, a file the book lacks, a place in this chapter and a
    // place in the next one. Only the last may reach the reader.
    write("Text/ch1.xhtml",
        xhtml("",
            "<p><a id=\"away\" href=\"https://example.com/\">外</a> "
            "<a id=\"missing\" href=\"nothing.xhtml\">无</a> "
            "<a id=\"here\" href=\"#far\">本章</a> "
            "<a id=\"next\" href=\"ch2.xhtml#sec\">下一章</a></p>"
            "<div style=\"height: 3000px\"></div><p id=\"far\">远处</p>"
            "<div style=\"height: 3000px\"></div>"));
    write("Text/ch2.xhtml", xhtml("", "<h1 id=\"sec\">第二章</h1>"));
    QList<std::pair<QString, std::optional<QString>>> links;
    view->onLinkActivated
        = [&links](const QString &filePath, const std::optional<QString> &anchor) {
              links.append({ filePath, anchor });
          };
    load(page("Text/ch1.xhtml"));

    // These two are clicked first, so a wrong report from either would stand ahead of the expected
    // one in the list.
    evaluate("document.getElementById('away').click(); document.getElementById('missing').click()");
    evaluate("document.getElementById('here').click()");
    EXPECT_TRUE(
        becomes("Math.abs(document.getElementById('far').getBoundingClientRect().top) < 2"));
    evaluate("document.getElementById('next').click()");
    ASSERT_TRUE(TestSupport::waitForEvents([&] { return !links.isEmpty(); }));
    // The view hands over the canonical path, with symbolic links resolved, so the expected path
    // is resolved the same way before they are compared.
    EXPECT_EQ(links.value(0).first,
        QFileInfo(QDir(bookFolder).filePath("Text/ch2.xhtml")).canonicalFilePath());
    EXPECT_EQ(links.value(0).second, QString("sec"));
    EXPECT_EQ(links.size(), 1);
    // The reader decides what is shown: the page stays where it was.
    EXPECT_EQ(text("location.pathname"), "/Text/ch1.xhtml");
}

TEST_F(EpubChapterViewTest, GoesAwayWhileItsPageStillLoads)
{
    write("ch1.xhtml", xhtml("", "<p>正文</p>"));
    view->show(page("ch1.xhtml"));
    // No events are handled between show and this deletion, so the view goes away with its load
    // still under way. The old pointer is not used after this.
    delete view->widget();

    // The engine goes on: a new view loads the page.
    view = EpubChapterModule::createView(&host);
    ASSERT_NE(view, nullptr);
    host.layout()->addWidget(view->widget());
    // Callbacks belong to one view, so the new one needs its own before load can count anything.
    view->onLoadFinished = [this](bool ok) {
        ++loads;
        lastLoadOk = ok;
    };
    load(page("ch1.xhtml"));
    EXPECT_TRUE(TestSupport::waitForEvents([this] { return view->isDrawn(); }));
}

} // namespace
