/*
 * Drives the EPUB reader modal with real books: a zip is written to a temporary folder, opened
 * through KeloState, and a modal is built over a host widget. The tests then act by key, slider or
 * mouse and read back the session, the widgets or the page itself through JavaScript. Loading is
 * asynchronous, so a test waits until the session has stopped loading and refreshes the modal
 * before it checks anything. The window-position test needs a window manager: it skips itself on
 * an ordinary display, and the last two tests start a display with one and run it there by name.
 */
#include "features/previews/views/EpubReaderModal.h"
#include "features/previews/PreviewsFeature.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/epub/EpubChapterView.h"
#include "features/previews/epub/EpubReaderSession.h"
#include "features/previews/views/PreviewCardFrame.h"

#include "state/KeloState.h"

#include "core/ui/PaintedButton.h"
#include "features/previews/epub/EpubBooks.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"
#include "support/WindowManagerDisplay.h"

#include <QLabel>
#include <QProcess>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class EpubReaderModalTest : public ::testing::Test
{
protected:
    // The preview is opened in the state before the modal is built, and the modal is given the
    // host as parent, so callers must not keep the pointer past the fixture. A load that fails
    // ends the loading too, which is why the same helper serves the damaged file.
    EpubReaderModal *open(const QString &path)
    {
        state.openPreview(PreviewKind::epub, path);
        host.resize(1200, 800);
        auto *modal = new EpubReaderModal(state, &host);
        modal->setGeometry(host.rect());
        host.show();
        modal->show();
        modal->setFocus();
        // A fatal ASSERT cannot stand in a function that returns a value, so a timeout here is
        // recorded and the helper carries on to return the modal.
        EXPECT_TRUE(TestSupport::waitFor([modal] { return !modal->session().isLoading(); }));
        modal->refresh();
        EXPECT_TRUE(TestSupport::settle());
        return modal;
    }

    // Packs the entries into a zip in the temporary folder and returns its path. The default name
    // is not ASCII, so the tests using it also take a Chinese file name through the whole opening
    // path.
    QString book(const std::vector<ZipEntry> &entries, const QString &name = "山海经.epub")
    {
        const QString path = folder.filePath(name);
        EXPECT_TRUE(writeZip(path, entries));
        return path;
    }

    QTemporaryDir folder;
    KeloState state { QList<FeatureModel> { PreviewsFeature::model() } };
    PreviewsViewModel &previews = state.viewModel<PreviewsViewModel>();
    // Declared last and so destroyed first: the modals parented to it go while the state and the
    // folder they work on still exist.
    QWidget host;
};

TEST_F(EpubReaderModalTest, ShowsTheBookAndStepsChaptersByKey)
{
    EpubReaderModal *modal = open(book(sampleBookEntries()));
    EpubReaderSession &session = modal->session();
    ASSERT_TRUE(session.book());
    EXPECT_EQ(modal->frame()->cardGeometry().size(), QSize(980, 720));
    // The body on show is recognised as the one that holds the sidebar; the damaged file test
    // checks the opposite with the same comparison.
    EXPECT_EQ(modal->shownBody(), modal->sidebar()->parentWidget());
    EXPECT_TRUE(modal->sidebar()->isVisible());
    TestSupport::saveScreenshot(&host, "epub-reader");

    QTest::keyClick(modal, Qt::Key_Right);
    EXPECT_EQ(session.currentChapterIndex(), 1);
    // One Left undoes the Right (1 to 0) and the second has no chapter to go to, so the index has
    // to stay at 0 instead of becoming -1.
    QTest::keyClick(modal, Qt::Key_Left);
    QTest::keyClick(modal, Qt::Key_Left);
    EXPECT_EQ(session.currentChapterIndex(), 0);

    // The session is changed directly here, not through a button, so the refresh brings the
    // widgets in line before the sidebar is read.
    session.toggleSidebar();
    modal->refresh();
    EXPECT_FALSE(modal->sidebar()->isVisible());
}

TEST_F(EpubReaderModalTest, ShowsTheChapterInItsWebViewAndFollowsTheSession)
{
    EpubReaderModal *modal = open(book(sampleBookEntries()));
    EpubChapterView *view = modal->chapterView();
    // The view is null when its module cannot be loaded, and everything below dereferences it,
    // hence the fatal check.
    ASSERT_TRUE(view) << "the chapter module (libkelo-epub.so) did not load";
    // Asks the page a yes-or-no question until it says yes. The inner wait is for one answer to
    // arrive; a false answer makes the outer wait ask again, since the page may still be loading
    // or taking on a new style.
    const auto pageAnswers = [view](const QString &script) {
        return TestSupport::waitForEvents([view, script] {
            // Shared with the callback, because an answer may come after the inner wait has given
            // up; it then still writes to live memory. Each attempt has its own, so a late answer
            // cannot be mistaken for that of the next attempt.
            auto answer = std::make_shared<std::optional<bool>>();
            view->evaluate(script, [answer](const QVariant &value) { *answer = value.toBool(); });
            return TestSupport::waitForEvents([answer] { return answer->has_value(); }) && **answer;
        });
    };
    EXPECT_TRUE(pageAnswers("location.href.endsWith('/OEBPS/Text/ch1.xhtml')"));
    EXPECT_TRUE(
        pageAnswers("getComputedStyle(document.body).backgroundColor == 'rgb(247, 241, 229)'"));
    // The page answering scripts does not yet mean that it is settled in the modal, so the picture
    // is taken only after this.
    ASSERT_TRUE(TestSupport::waitForEvents([modal] { return modal->isChapterSettled(); }));
    TestSupport::saveScreenshot(&host, "epub-reader-chapter");

    // The arrows step chapters also while the page has the keyboard: it hands back the keys it
    // has no use for.
    view->widget()->setFocus();
    QWidget *page = QApplication::focusWidget();
    // The focus must have moved to a widget inside the view, not to the view's own widget.
    // Otherwise the key below would not go through the page and the test would show nothing about
    // keys handed back.
    ASSERT_TRUE(page && page != view->widget() && view->widget()->isAncestorOf(page));
    QTest::keyClick(page, Qt::Key_Right);
    // Waited for, unlike in the key test above: the key first goes to the page and only comes back
    // to the modal if the page does not use it.
    EXPECT_TRUE(TestSupport::waitForEvents(
        [modal] { return modal->session().currentChapterIndex() == 1; }));
    EXPECT_TRUE(pageAnswers("location.href.endsWith('/OEBPS/Text/ch2.xhtml')"));
    modal->session().selectTheme(EpubReaderTheme::night);
    modal->session().increaseFontSize();
    // One step up from the default size of 17 gives 18px. Colour and size are asked for in one
    // script, so both changes have to hold at the same moment.
    EXPECT_TRUE(pageAnswers("getComputedStyle(document.body).backgroundColor == 'rgb(18, 18, 18)'"
                            " && getComputedStyle(document.body).fontSize == '18px'"));
    ASSERT_TRUE(TestSupport::waitForEvents([modal] { return modal->isChapterSettled(); }));
    TestSupport::saveScreenshot(&host, "epub-reader-chapter-night");
}

TEST_F(EpubReaderModalTest, SettingsPopoverWritesTheSession)
{
    EpubReaderModal *modal = open(book(sampleBookEntries()));
    QWidget *popover = modal->openSettings();
    ASSERT_TRUE(popover);
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_TRUE(modal->session().isSettingsPopoverOpen());
    auto *slider = popover->findChild<QSlider *>();
    ASSERT_TRUE(slider);
    // The slider starts at the session's font size, here the default of 17, and its ends are the
    // smallest and largest size that can be chosen with it.
    EXPECT_EQ(slider->value(), 17);
    EXPECT_EQ(slider->minimum(), 12);
    EXPECT_EQ(slider->maximum(), 30);
    // Setting the value in code emits the same change signal as a drag does, so the session must
    // hold 22 at once, with no waiting and no release of the handle.
    slider->setValue(22);
    EXPECT_EQ(modal->session().fontSize(), 22);
    TestSupport::saveScreenshot(popover, "epub-reader-settings");
    // Closing the popover itself, not through the session, has to clear the session's flag as
    // well. The popover is not touched after this point.
    popover->close();
    ASSERT_TRUE(TestSupport::settle());
    EXPECT_FALSE(modal->session().isSettingsPopoverOpen());
}

TEST_F(EpubReaderModalTest, ADamagedFileShowsTheErrorAndClosesByTheBackdrop)
{
    QFile junk(folder.filePath("坏书.epub"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write("not a zip");
    // Closing flushes the buffered bytes to the disk, so the session reads the whole text and
    // fails on its content, not on an empty file.
    junk.close();
    EpubReaderModal *modal = open(junk.fileName());
    EXPECT_EQ(modal->session().errorMessage(), QString("解压 EPUB 失败，未生成有效文件内容"));
    EXPECT_NE(modal->shownBody(), modal->sidebar()->parentWidget());
    // Nothing to show the contents or set the type of.
    EXPECT_FALSE(modal->sidebarButton()->isVisible());
    EXPECT_FALSE(modal->settingsButton()->isVisible());
    EXPECT_FALSE(modal->sidebar()->isVisible());
    TestSupport::saveScreenshot(&host, "epub-reader-error");
    // A point 5 pixels in from the frame's top left corner lies on the backdrop, beside the card.
    QTest::mouseClick(modal->frame(), Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(previews.isEpubPreviewModalOpen());
}

// A window on a desktop, as a person has it: opening a book (its chapter drawn by the web view)
// leaves the window where it was.
TEST(EpubReaderOnADesktop, OpeningABookLeavesTheWindowWhereItIs)
{
    if (!TestSupport::WindowManagerDisplay::isInside())
        GTEST_SKIP() << "runs on the display of EpubReaderUnderAWindowManager";
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("山海经.epub"));
    ASSERT_TRUE(writeZip(path, sampleBookEntries()));
    KeloState state { QList<FeatureModel> { PreviewsFeature::model() } };
    // Frameless, as the main window is: it draws its own title bar.
    QWidget window(nullptr, Qt::FramelessWindowHint);
    window.resize(1200, 780);
    window.show();
    // The window has to be on the screen before another program can move it by its window id.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(TestSupport::settle());
    // Moved by the person (through the window manager, not by Qt) to the screen's corner.
    ASSERT_EQ(QProcess::execute(QStringLiteral("xdotool"),
                  { QStringLiteral("windowmove"), QString::number(window.winId()),
                      QStringLiteral("0"), QStringLiteral("0") }),
        0);
    // The start values differ from the target, so the wait below cannot be satisfied before the
    // origin has really been read; they are also what a failure prints if it never was.
    int x = -1;
    int y = -1;
    // The window manager carries out the move in its own time, so the origin is polled until it is
    // at the corner.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return TestSupport::Desktop::windowOrigin(&window, &x, &y) && x == 0 && y == 0;
    })) << x
        << "," << y;
    ASSERT_TRUE(TestSupport::settle());

    state.openPreview(PreviewKind::epub, path);
    auto *modal = new EpubReaderModal(state, &window);
    modal->setGeometry(window.rect());
    modal->show();
    ASSERT_TRUE(TestSupport::waitFor([modal] { return !modal->session().isLoading(); }));
    modal->refresh();
    ASSERT_TRUE(modal->chapterView()) << "the chapter module (libkelo-epub.so) did not load";
    // The place is only worth checking once the chapter is really drawn, as it is the web view's
    // arrival in the window that might move it.
    ASSERT_TRUE(TestSupport::waitForEvents(
        [modal] { return modal->chapterView()->isLoaded() && modal->isChapterSettled(); }));
    // Gives a late move or a second showing of the window time to take effect before its origin is
    // read.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(TestSupport::settle());
    int nowX = 0;
    int nowY = 0;
    // The start values equal the expected origin, so the call's own result must be checked: a
    // failed reading would otherwise pass for an unmoved window.
    ASSERT_TRUE(TestSupport::Desktop::windowOrigin(&window, &nowX, &nowY));
    EXPECT_EQ(QPoint(nowX, nowY), QPoint(x, y));
    EXPECT_EQ(window.size(), QSize(1200, 780));
}

// Starts a display of its own under Openbox and runs the desktop test on it. The check at the top
// keeps a run that is already on such a display from starting another one inside it.
TEST(EpubReaderUnderAWindowManager, OpeningABookLeavesTheWindowWhereItIsUnderOpenbox)
{
    if (TestSupport::WindowManagerDisplay::isInside())
        GTEST_SKIP();
    TestSupport::WindowManagerDisplay display(TestSupport::WindowManagerDisplay::Manager::openbox);
    ASSERT_TRUE(display.isRunning()) << display.problem().toStdString();
    EXPECT_TRUE(display.runTests(__FILE__, QStringLiteral("EpubReaderOnADesktop.*")));
}

// The same run under Metacity: where a window is placed is the window manager's decision, so a
// pass under one says little about the other.
TEST(EpubReaderUnderAWindowManager, OpeningABookLeavesTheWindowWhereItIsUnderMetacity)
{
    if (TestSupport::WindowManagerDisplay::isInside())
        GTEST_SKIP();
    TestSupport::WindowManagerDisplay display(TestSupport::WindowManagerDisplay::Manager::metacity);
    ASSERT_TRUE(display.isRunning()) << display.problem().toStdString();
    EXPECT_TRUE(display.runTests(__FILE__, QStringLiteral("EpubReaderOnADesktop.*")));
}

} // namespace
