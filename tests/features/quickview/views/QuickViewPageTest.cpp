/*
 * Drives the quick file page with mouse clicks, typed keys and menu actions, then checks the
 * widgets, the view model, the toasts and the clipboard. A test pins its rows straight into the
 * shared repository, and open() then builds the state, the host, the page and the sheets over
 * them. settle() lets reads and queued events finish, so checks on their results come after it.
 * Sheets are asked for through the view model, by a click or a setter, and picked up with
 * presented(). The repository and the theme outlive a single test, so SetUp() puts both back to a
 * known start. Screenshots are saved on the way, but nothing here compares them.
 */
#include "features/quickview/views/QuickViewMainView.h"

#include "app/FeatureList.h"
#include "app/GlobalSheets.h"
#include "app/LeftSidebarView.h"
#include "app/RootView.h"
#include "app/TopBarView.h"
#include "core/Theme.h"
#include "core/text/TextEncodingOption.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DocumentPreviewView.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/FormPieces.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/SublimeInnerTextView.h"
#include "core/ui/SublimeLineNumberGutterView.h"
#include "core/ui/SublimeScrollView.h"
#include "core/ui/SublimeTextViewer.h"
#include "core/ui/ThemePalette.h"
#include "features/quickview/QuickFileSourceRepository.h"
#include "features/quickview/QuickViewViewModel.h"
#include "features/quickview/views/AddQuickFileSheet.h"
#include "features/quickview/views/EditQuickFileSheet.h"
#include "features/quickview/views/ManageQuickFilesSheet.h"
#include "features/quickview/views/QuickFileContentView.h"
#include "features/quickview/views/QuickFileFormView.h"
#include "features/quickview/views/QuickFileTabBarView.h"
#include "state/KeloState.h"
#include "support/Ink.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <sys/stat.h>

namespace {

// Turns a menu into a flat list with "—" for a separator, so one comparison checks the wording,
// the order and the grouping of its entries.
QStringList menuTexts(QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return texts;
}

// Owns one page and what it stands on. state, host and page are null until open() runs, so
// viewModel(), content(), settle() and presented() must not be called before it.
class QuickViewPageTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Comes before removeAll(), which itself writes to this table: a write failure still
        // switched on from an earlier test would make the clearing fail.
        TestSupport::allowWrites("quick_view_files");
        // The repository is shared by the tests of this process. Rows left from an earlier one
        // would shift the indexes that the tests use for files and tabs.
        ASSERT_TRUE(QuickFileSourceRepository::shared().removeAll());
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        applyThemePalette();
    }

    void TearDown() override
    {
        // A test may leave early at a failed ASSERT with failWrites() still in force, so the
        // failure is lifted here too.
        TestSupport::allowWrites("quick_view_files");
        // The page is a child of the host and both are held by unique_ptr. Destroying the page
        // first takes it out of the host's children; the other way round the host would delete it
        // and this pointer would delete it again. The state goes last because the page was built
        // with a reference to it.
        page.reset();
        host.reset();
        state.reset();
    }

    // Inserts a row directly into the repository, past the view model, which is why the tests pin
    // before they call open(). The files then appear in the order of the pin() calls, and the
    // tests count on that for their indexes.
    QuickFileSource pin(const QString &name, const QString &path, const QString &category,
        const QString &colour = QStringLiteral("1976D2"))
    {
        // Runs on across the tests of the process, so ids do not repeat. The third call gives
        // ID-3, sort order 3 and both dates at 3.
        static int order = 0;
        ++order;
        const QuickFileSource file { QStringLiteral("ID-%1").arg(order), name, path, category,
            colour, order, Date { double(order) }, Date { double(order) } };
        // EXPECT rather than ASSERT, because a fatal assertion needs a function that returns void.
        // file() has the same limit.
        EXPECT_TRUE(QuickFileSourceRepository::shared().insert(file));
        return file;
    }

    // Writes the bytes into the test's folder and returns the full path. The QFile closes as it
    // leaves scope, so the bytes are flushed by the time the caller has the path. Folders inside
    // the name are not created.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    // The state comes first because the page and the sheets take a reference to it. No layout
    // joins page and host, so both get their size by hand, and the host is shown because
    // isVisible() is false under a hidden window.
    void open()
    {
        state = std::make_unique<KeloState>(FeatureList::models());
        host = std::make_unique<QWidget>();
        host->resize(1100, 700);
        page = std::make_unique<QuickViewMainView>(*state, host.get());
        page->resize(1100, 700);
        sheets = new GlobalSheets(*state, host.get());
        host->show();
        connect();
        settle();
    }

    // Collects the text of shown toasts in order. Toasts raised while open() is still building the
    // page come too early for this list.
    void connect()
    {
        // The state is also the context object, so the connection ends with it. Both ends live in
        // the same thread, so the lambda runs inside the signal and a test can read toasts right
        // after a click. A change that finds no toast visible, such as one being hidden, adds
        // nothing.
        QObject::connect(state.get(), &KeloState::toastChanged, state.get(), [this] {
            if (state->isToastVisible())
                toasts << state->toastMessage();
        });
    }

    // The order matters: a finished read can still leave events to handle, and handling them can
    // start animations. So reads are waited for first, then events, and the animations are brought
    // to their end last, which keeps half-faded widgets out of the checks and screenshots.
    // Indexing and searching in the text viewer are not covered; tests wait for those themselves.
    void settle()
    {
        TestSupport::waitFor([this] { return viewModel().readsInFlight() == 0; });
        TestSupport::settle();
        if (page)
            page->contentView()->finishAnimations();
    }

    QuickViewViewModel &viewModel() { return state->viewModel<QuickViewViewModel>(); }
    QuickFileContentView &content() { return *page->contentView(); }

    // Gives the first presented dialog of the asked type, or null when there is none. Tests use
    // the null to see that a sheet has closed.
    template<typename Sheet> Sheet *presented()
    {
        for (QDialog *dialog : sheets->presentedSheets()) {
            if (auto *sheet = qobject_cast<Sheet *>(dialog))
                return sheet;
        }
        return nullptr;
    }

    // Lies under the home folder so that a test can write a path in it with "~/". The folder and
    // its files are removed when the fixture is destroyed.
    QTemporaryDir folder { QDir::homePath() + QStringLiteral("/quickviewXXXXXX") };
    std::unique_ptr<KeloState> state;
    std::unique_ptr<QWidget> host;
    std::unique_ptr<QuickViewMainView> page;
    // A raw pointer that the fixture does not delete; the object is created with the host as its
    // parent.
    GlobalSheets *sheets = nullptr;
    QStringList toasts;
};

} // namespace

TEST_F(QuickViewPageTest, WithNothingPinnedTheEmptyStateInvitesAnAdd)
{
    open();
    EXPECT_TRUE(page->isEmptyStateShown());
    QuickFileTabBarView *bar = page->tabBar();
    EXPECT_TRUE(bar->tabs().isEmpty());
    // isVisibleTo() asks whether the widget would show if the bar did, so the answer does not hang
    // on the bar's own parents.
    EXPECT_TRUE(bar->addTab()->isVisibleTo(bar));
    EXPECT_FALSE(bar->manageMenu()->isVisibleTo(bar));
    EXPECT_FALSE(bar->addButton()->isVisibleTo(bar));
    TestSupport::saveScreenshot(page.get(), QStringLiteral("quickview-empty-light"));

    QTest::mouseClick(page->emptyStateButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(viewModel().isAddingQuickFileSheetOpen());
    auto *sheet = presented<AddQuickFileSheet>();
    ASSERT_TRUE(sheet);
    // The form is still blank here. Once a name and a path are set, as in the write failure test,
    // confirm is enabled.
    EXPECT_TRUE(sheet->buttons()->isConfirmDisabled());
    TestSupport::saveScreenshot(sheet, QStringLiteral("quickview-add-sheet-light"));
    // Dismissing the dialog has to clear the view model's flag as well, or the model would go on
    // reporting an open sheet.
    sheet->reject();
    settle();
    EXPECT_FALSE(viewModel().isAddingQuickFileSheetOpen());
}

// Pins four files, one for each kind of pane: text at index 0, a Word document at 1, a
// presentation at 2 and a missing file at 3. The test then walks through them by index and ends
// with an id that matches none.
TEST_F(QuickViewPageTest, TheHeaderShowsTheFactsOfTheSelectedFile)
{
    const QString log = file(QStringLiteral("app.log"), "line 1\nline 2\nline 3\n");
    // Gives something like "~/quickviewAb12Cd/app.log". The header must show this stored form,
    // while the tooltip shows the absolute path it stands for.
    const QString relative = QStringLiteral("~/") + QDir::home().relativeFilePath(log);
    pin(QStringLiteral("应用日志"), relative, QStringLiteral("日志"));
    // One byte "x" is no Word document, so the kind has to come from the file name, and the
    // upper-case ending checks that case does not matter.
    pin(QStringLiteral("报告"), file(QStringLiteral("Report.DOCX"), "x"), QStringLiteral("文档"));
    pin(QStringLiteral("幻灯片"), file(QStringLiteral("slides.pps"), "x"), QStringLiteral("文档"));
    // Nothing creates this file, so its tab must be marked as missing.
    pin(QStringLiteral("不存在"), folder.filePath(QStringLiteral("gone.txt")),
        QStringLiteral("日志"));
    open();
    EXPECT_FALSE(page->isEmptyStateShown());
    ASSERT_EQ(page->tabBar()->tabs().size(), 4);
    EXPECT_TRUE(page->tabBar()->tabs()[0]->isSelected());
    EXPECT_FALSE(page->tabBar()->tabs()[0]->isMissing());
    EXPECT_TRUE(page->tabBar()->tabs()[3]->isMissing());

    EXPECT_EQ(content().headerText(), relative);
    EXPECT_EQ(content().pathToolTip(), log);
    EXPECT_TRUE(content().showsEncodingMenu());
    EXPECT_FALSE(content().showsTruncationNote());
    EXPECT_EQ(content().contentState(), QuickViewRules::ContentState::text);
    // Three line feeds give three lines: the one at the end of the file does not start a fourth.
    EXPECT_EQ(content().lineBadgeText(), QuickViewRules::lineCountText(3));
    QMenu menu;
    content().buildEncodingMenu(menu);
    // Entry 0 is the section header and entries 1 to 11 are the encodings. Entry 1 alone is
    // checked, in step with the UTF-8 named in the header.
    ASSERT_EQ(menu.actions().size(), 12);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("当前编码: UTF-8"));
    for (int i = 1; i < 12; ++i)
        EXPECT_EQ(menu.actions()[i]->isChecked(), i == 1) << i;
    TestSupport::saveScreenshot(page.get(), QStringLiteral("quickview-text-light"));
    // The section's header is drawn as its text, over rows of a letter's height.
    menu.popup(page->mapToGlobal(QPoint(200, 60)));
    // popup() returns at once, where exec() would block the test, so the window has to be waited
    // for before its pixels are looked at.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&menu));
    TestSupport::settle();
    TestSupport::saveScreenshot(&menu, QStringLiteral("quickview-encoding-menu-light"));
    const QRect header = TestSupport::inkBounds(
        &menu, menu.actionGeometry(menu.actions()[0]), Theme::cardBackground());
    // A bare separator would leave ink only a pixel or two high, while letters reach at least 7.
    // The width needs just 0.6 of the measured text, as ink and font advance do not match exactly.
    EXPECT_GE(header.height(), 7) << "only a line where the header is";
    EXPECT_GT(header.width(),
        QFontMetricsF(menu.font()).horizontalAdvance(menu.actions()[0]->text()) * 0.6);
    // Closing hides the menu but keeps its actions, so the encodings below can be triggered by
    // index without showing it again.
    menu.close();

    EXPECT_TRUE(content().replacementNoteText().isEmpty());

    // A chosen encoding that cannot read every byte still shows the text, and the header says
    // how many bytes stand as U+FFFD: 21 bytes are ten UTF-16 units and one byte left over.
    menu.actions()[5]->trigger(); // Unicode (UTF-16 LE)
    settle();
    EXPECT_EQ(viewModel().selectedFileEncoding(), TextEncodingOption::utf16le().encoding);
    EXPECT_EQ(content().replacementNoteText(), QStringLiteral("1 处无法解码，显示为 \uFFFD"));
    // The log is plain ASCII, so a one-byte encoding reads all 21 bytes and the note about
    // undecodable ones must go away again.
    menu.actions()[10]->trigger(); // 西欧 (Windows-1252)
    settle();
    EXPECT_EQ(viewModel().selectedFileEncoding(), TextEncodingOption::windows1252().encoding);
    EXPECT_EQ(toasts.last(), QStringLiteral("已切换编码为: 西欧"));
    EXPECT_TRUE(content().replacementNoteText().isEmpty());

    viewModel().selectQuickFile(viewModel().quickFiles()[1].id);
    settle();
    EXPECT_EQ(content().documentBadgeText(), QStringLiteral("DOCX"));
    EXPECT_FALSE(content().showsEncodingMenu());
    EXPECT_TRUE(content().hasToolbar());
    EXPECT_EQ(content().contentState(), QuickViewRules::ContentState::wordDocument);
    // The document's own preview: the pages LibreOffice makes of it.
    EXPECT_TRUE(
        content().documentPreview()->url().toLocalFile().endsWith(QStringLiteral("/Report.DOCX")));
    viewModel().selectQuickFile(viewModel().quickFiles()[2].id);
    settle();
    EXPECT_EQ(content().documentBadgeText(), QStringLiteral("PPS"));
    EXPECT_EQ(content().contentState(), QuickViewRules::ContentState::presentation);

    viewModel().selectQuickFile(viewModel().quickFiles()[3].id);
    settle();
    EXPECT_EQ(content().contentState(), QuickViewRules::ContentState::missingFile);
    EXPECT_TRUE(content().hasToolbar());
    TestSupport::saveScreenshot(page.get(), QStringLiteral("quickview-missing-light"));
    // The folder of the missing file does exist, so there is still something to open.
    QTest::mouseClick(content().missingFolderButton(), Qt::LeftButton);
    EXPECT_EQ(toasts.last(), QStringLiteral("已在文件管理器中打开所在目录"));

    // An id that names no file: the pane stays, with only its no-selection text.
    viewModel().selectQuickFile(QStringLiteral("nobody"));
    settle();
    EXPECT_FALSE(page->isEmptyStateShown());
    EXPECT_EQ(content().headerText(), QStringLiteral("未选择快捷文件"));
    EXPECT_FALSE(content().hasToolbar());
    for (QuickFileTabItemView *tab : page->tabBar()->tabs())
        EXPECT_FALSE(tab->isSelected());
    // With nothing selected, the entry for editing the current file is left out.
    // TabMenusAndTheManageSheet sees it in first place when a file is selected.
    QMenu manage;
    page->tabBar()->buildManageMenu(manage);
    EXPECT_EQ(menuTexts(manage),
        (QStringList { "文件管理 (调整排序/删除)...", "添加快捷文件...", "—", "刷新当前文件内容",
            "在文件管理器中定位当前文件" }));
}

// Works through the toolbar from left to right of its features: the two display switches, the
// search bar, the jump to the bottom and the copy.
TEST_F(QuickViewPageTest, ToolbarSearchAndCopy)
{
    QByteArray big;
    for (int i = 0; i < 50; ++i)
        big += "row " + QByteArray::number(i) + "\n";
    pin(QStringLiteral("大文件"), file(QStringLiteral("big.log"), big + big),
        QStringLiteral("日志"));
    open();
    // The tooltip names the present mode as well as what a click will do, so it has to change with
    // the switch.
    EXPECT_EQ(content().softWrapChip()->toolTip(),
        QStringLiteral("当前为默认不换行模式 (横向自由滚动)，点击切换为强制换行折行"));
    QTest::mouseClick(content().softWrapChip(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(viewModel().isSoftWrap());
    EXPECT_EQ(content().softWrapChip()->toolTip(),
        QStringLiteral("当前为自动折行模式，点击切换为默认不换行 (横向自由滚动)"));
    QTest::mouseClick(content().lineNumbersChip(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(viewModel().isShowLineNumbers());
    // Compares the whole list and not just the last toast, so an extra one raised since open()
    // would fail here too.
    EXPECT_EQ(toasts, (QStringList { "已开启强制换行 (自动折行)", "已开启行号显示" }));

    // The search text is kept while the bar is hidden.
    QTest::mouseClick(content().searchButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(content().isSearchVisible());
    EXPECT_TRUE(content().searchBar()->isVisible());
    EXPECT_FALSE(content().searchClearButton()->isVisible());
    // The keys are sent straight to the field, so this works without an active window or keyboard
    // focus.
    QTest::keyClicks(content().searchField(), QStringLiteral("row 7"));
    EXPECT_TRUE(content().searchClearButton()->isVisible());
    TestSupport::saveScreenshot(page.get(), QStringLiteral("quickview-search-light"));
    QTest::mouseClick(content().searchButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(content().searchBar()->isVisible());
    EXPECT_EQ(content().searchText(), QStringLiteral("row 7"));
    QTest::mouseClick(content().searchButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(content().searchField()->text(), QStringLiteral("row 7"));
    QTest::mouseClick(content().searchClearButton(), Qt::LeftButton);
    EXPECT_TRUE(content().searchText().isEmpty());
    EXPECT_FALSE(content().searchClearButton()->isVisible());

    // The trigger is an id that changes with each request. Two clicks in a row therefore give two
    // different values, and a second jump is noticed although it asks for the same thing as the
    // first.
    const QUuid bottom = viewModel().scrollToBottomTrigger();
    QTest::mouseClick(content().jumpToBottomButton(), Qt::LeftButton);
    const QUuid once = viewModel().scrollToBottomTrigger();
    QTest::mouseClick(content().jumpToBottomButton(), Qt::LeftButton);
    EXPECT_NE(once, bottom);
    EXPECT_NE(viewModel().scrollToBottomTrigger(), once);

    QTest::mouseClick(content().copyChip(), Qt::LeftButton);
    // The expected text is the content held by the view model, not what happens to be in sight in
    // the viewer.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), viewModel().selectedFileContent());
    EXPECT_EQ(toasts.last(), QStringLiteral("已将全部文件内容复制到剪贴板"));
}

TEST_F(QuickViewPageTest, EveryReadOpensAtTheTop)
{
    QByteArray lines;
    for (int i = 0; i < 400; ++i)
        lines += "line " + QByteArray::number(i) + "\n";
    pin(QStringLiteral("甲"), file(QStringLiteral("a.log"), lines), QStringLiteral("日志"));
    // Twice as long as the first file, so a scroll offset carried over from there would fit in it
    // and show up as a value other than 0.
    pin(QStringLiteral("乙"), file(QStringLiteral("b.log"), lines + lines), QStringLiteral("日志"));
    open();
    // The same scroll bar is read through the whole test, across a change of file and a refresh.
    QScrollBar *vertical = content().textViewer()->scrollView()->verticalScrollBar();
    // Without something to scroll, top and bottom would both be 0 and the checks below would pass
    // without proving anything.
    ASSERT_GT(vertical->maximum(), 0);
    EXPECT_EQ(vertical->value(), 0); // the first read after a start, too

    QTest::mouseClick(content().jumpToBottomButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(vertical->value(), vertical->maximum());
    viewModel().selectQuickFile(viewModel().quickFiles()[1].id);
    settle();
    EXPECT_EQ(vertical->value(), 0);

    QTest::mouseClick(content().jumpToBottomButton(), Qt::LeftButton);
    settle();
    // The refresh reads the same file with the same text, and must still leave the bottom for the
    // top.
    viewModel().refreshSelectedFile();
    settle();
    EXPECT_EQ(vertical->value(), 0);
}

TEST_F(QuickViewPageTest, ALogOverTwentyMiBShowsItsBeginningAndTheFirstMatchOnly)
{
    // About 24 MB: only the first 20 MiB are read, cut before their last line feed, and the
    // header counts the lines of those bytes, as the reader does. "needle" twice in the part
    // shown, once more past it.
    QByteArray bytes = "first line with a needle\n";
    const QByteArray line = "2026-12-17 10:00:00.000 INFO [worker-3] 订单已提交 order=12345\n";
    // A row is 68 bytes, so the loop can pass 24,000,000 by at most 67, and the last line adds 24.
    // That is 91 bytes, within the spare 100, so the array does not have to grow.
    bytes.reserve(24 * 1000 * 1000 + 100);
    // Row 100000 starts near byte 6,800,000, well inside the part that is read, so the shown text
    // holds two matches.
    for (int i = 0; bytes.size() < 24 * 1000 * 1000; ++i)
        bytes += i == 100000 ? QByteArray("a second needle\n") : line;
    bytes += "a needle past the limit\n";
    const QString path = file(QStringLiteral("big.log"), bytes);
    // Repeats the reader's cut to get the expected values. Cutting at a line feed also keeps
    // characters whole: the rows hold three-byte UTF-8 characters, and the limit may fall inside
    // one.
    QByteArray head = bytes.first(QuickViewViewModel::readLimitBytes);
    head.truncate(head.lastIndexOf('\n'));
    // The cut took the closing line feed away, so the last line has none and is added by hand:
    // "a\nb\nc" has two line feeds and three lines.
    const qint64 lines = head.count('\n') + 1;
    pin(QStringLiteral("大日志"), path, QStringLiteral("日志"));
    open();
    EXPECT_TRUE(content().showsTruncationNote());
    EXPECT_EQ(content().truncationNoteText(), QStringLiteral("超大文件已极速预览前 20MB"));
    EXPECT_EQ(viewModel().selectedFileLineCount(), lines);
    EXPECT_EQ(content().lineBadgeText(), QuickViewRules::lineCountText(lines));
    // The text is those bytes without their last, partial line (dropped again by detection).
    SublimeTextViewer *viewer = content().textViewer();
    // settle() waits for reads, not for the viewer's index, so the text is compared only after
    // this.
    ASSERT_TRUE(TestSupport::waitFor([viewer] { return viewer->isIndexed(); }));
    // The second cut leaves the viewer's text one line shorter than lines, so the last check of
    // this test can tell the two counts apart.
    EXPECT_EQ(viewer->text(), QString::fromUtf8(head.first(head.lastIndexOf('\n'))));
    EXPECT_FALSE(viewer->text().contains(QStringLiteral("past the limit")));

    // The search selects the first match and stays there: Return steps nowhere.
    host->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(host.get()));
    QTest::mouseClick(content().searchButton(), Qt::LeftButton);
    settle();
    // The bar appears without taking the keyboard: typing goes where it went before.
    EXPECT_TRUE(content().searchField()->isVisible());
    EXPECT_NE(QApplication::focusWidget(), content().searchField());
    QTest::mouseClick(content().searchField(), Qt::LeftButton);
    ASSERT_EQ(QApplication::focusWidget(), content().searchField());
    // Typed into whatever has the focus, to show that the click really moved it. The capitals
    // check that the search ignores case, as the file has "needle" in small letters.
    QTest::keyClicks(QApplication::focusWidget(), QStringLiteral("NEEDLE"));
    // The search goes on after the last key, and settle() does not wait for it.
    ASSERT_TRUE(TestSupport::waitFor([viewer] { return !viewer->isSearching(); }));
    settle();
    const qsizetype first = viewer->text().indexOf(QStringLiteral("needle"));
    // The pair is start and end, with the end past the last letter. "first line with a " is 18
    // characters, so the range is 18 to 24.
    EXPECT_EQ(viewer->textView()->selectedRange(), std::make_pair(first, first + 6));
    // A second match exists in the shown text, so a selection that stays put means that Return and
    // Shift+Return do not step, not that there was nowhere to go.
    QTest::keyClick(content().searchField(), Qt::Key_Return);
    QTest::keyClick(content().searchField(), Qt::Key_Return, Qt::ShiftModifier);
    settle();
    EXPECT_EQ(viewer->textView()->selectedRange(), std::make_pair(first, first + 6));
    EXPECT_EQ(viewModel().selectedFileLineCount(), lines); // the viewer's count never replaces it
}

TEST_F(QuickViewPageTest, APipeShowsTheReadersErrorOnThePage)
{
    const QString pipe = folder.filePath(QStringLiteral("events.log"));
    // Nothing opens the other end for writing, so a plain blocking open for reading would hang
    // here. The page has to come back with an error instead.
    ASSERT_EQ(mkfifo(pipe.toLocal8Bit().constData(), 0600), 0);
    pin(QStringLiteral("管道"), pipe, QStringLiteral("日志"));
    open();
    EXPECT_EQ(viewModel().selectedFileError(), QStringLiteral("读取文件失败: 不是普通文件"));
    EXPECT_EQ(content().contentState(), QuickViewRules::ContentState::readError);
    EXPECT_TRUE(content().readErrorState()->isVisible());
    EXPECT_EQ(
        content().readErrorState()->look().title, QStringLiteral("读取文件失败: 不是普通文件"));
    EXPECT_EQ(content().readErrorState()->look().subtitle, pipe);
    TestSupport::saveScreenshot(page.get(), QStringLiteral("quickview-pipe-light"));
}

// The refusal is checked in two places: the note in the form while the path is entered, and the
// view model's answer when it is asked to add the file.
TEST_F(QuickViewPageTest, AFolderIsRefused)
{
    open();
    viewModel().setAddingQuickFileSheetOpen(true);
    settle();
    auto *sheet = presented<AddQuickFileSheet>();
    ASSERT_TRUE(sheet);
    auto *form = sheet->findChild<QuickFileFormView *>();
    ASSERT_TRUE(form);
    EXPECT_FALSE(form->folderNote()->isVisibleTo(form));
    form->nameField()->setText(QStringLiteral("日志目录"));
    // No settle() follows, so the form must judge the path as its text changes.
    form->pathField()->setText(folder.path());
    EXPECT_TRUE(form->folderNote()->isVisibleTo(form));
    EXPECT_EQ(form->folderNote()->text(), QStringLiteral("这是一个文件夹，请选择文件"));
    // Goes past the sheet's confirm button, so the view model has to refuse by itself. Nothing may
    // be added to the list, which stays empty.
    EXPECT_EQ(viewModel().addQuickFile(form->form()), QuickFileWriteResult::folder);
    EXPECT_EQ(toasts.last(), QStringLiteral("这是一个文件夹，请选择文件"));
    EXPECT_TRUE(viewModel().quickFiles().isEmpty());
    sheet->reject();
    settle();
}

TEST_F(QuickViewPageTest, TabMenusAndTheManageSheet)
{
    pin(QStringLiteral("第一"), file(QStringLiteral("1.log"), "1"), QStringLiteral("日志"));
    // The missing file sits in the middle, where its row can move both ways and both neighbours
    // can be compared with it.
    pin(QStringLiteral("第二"), QStringLiteral("/nonexistent/2.conf"), QStringLiteral("配置"));
    pin(QStringLiteral("第三"), file(QStringLiteral("3.sh"), "3"), QStringLiteral("脚本"));
    open();
    QuickFileTabItemView *second = page->tabBar()->tabs()[1];
    // Built without a parent, so the caller owns the menu and the unique_ptr deletes it.
    std::unique_ptr<QMenu> tabMenu(second->buildContextMenu(nullptr));
    EXPECT_EQ(menuTexts(*tabMenu),
        (QStringList { "编辑「第二」...", "在文件管理器中定位", "—", "移除此文件" }));
    QMenu manage;
    page->tabBar()->buildManageMenu(manage);
    EXPECT_EQ(menuTexts(manage).first(), QStringLiteral("编辑当前文件 (第一)..."));

    viewModel().setManagingQuickFilesSheetOpen(true);
    settle();
    auto *sheet = presented<ManageQuickFilesSheet>();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), QStringLiteral("快捷文件管理 (3)"));
    ASSERT_EQ(sheet->rows().size(), 3);
    // The first row cannot go up and the last cannot go down; the other directions stay enabled.
    EXPECT_FALSE(sheet->rows()[0].up->isEnabled());
    EXPECT_TRUE(sheet->rows()[0].down->isEnabled());
    EXPECT_TRUE(sheet->rows()[2].up->isEnabled());
    EXPECT_FALSE(sheet->rows()[2].down->isEnabled());
    EXPECT_TRUE(sheet->rows()[1].missingBadge->isVisibleTo(sheet));
    EXPECT_FALSE(sheet->rows()[0].missingBadge->isVisibleTo(sheet));
    TestSupport::saveScreenshot(sheet, QStringLiteral("quickview-manage-sheet-light"));

    // Swaps the second row with the first, giving 第二, 第一, 第三. The list, the tabs and the rows are
    // looked up again after a change instead of being kept.
    QTest::mouseClick(sheet->rows()[1].up, Qt::LeftButton);
    settle();
    EXPECT_EQ(viewModel().quickFiles()[0].name, QStringLiteral("第二"));
    EXPECT_EQ(page->tabBar()->tabs()[0]->file().name, QStringLiteral("第二"));
    EXPECT_EQ(toasts.last(), QStringLiteral("已调整文件顺序"));

    // Index 2 is still 第三, as the move touched the first two places. The call returns the open
    // question rather than waiting for an answer, so the test can read it and click.
    ConfirmationSheet *question = sheet->askToRemove(viewModel().quickFiles()[2]);
    EXPECT_EQ(question->title(), QStringLiteral("确定移除该快捷文件吗？"));
    EXPECT_EQ(question->message(),
        QStringLiteral(
            "移除「第三」只会从 Kelo 的快捷列表中清除该条目，绝对不会删除您磁盘上的实际文件。"));
    TestSupport::saveScreenshot(question, QStringLiteral("quickview-remove-alert-light"));
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_EQ(viewModel().quickFiles().size(), 2);
    EXPECT_EQ(sheet->title(), QStringLiteral("快捷文件管理 (2)"));
    EXPECT_EQ(toasts.last(), QStringLiteral("快捷文件已从列表中移除"));
    // Keeps the promise made in the question: the entry is gone from the list, but the file is
    // still on disk.
    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("3.sh"))));

    // The footer's add opens over this sheet.
    QTest::mouseClick(sheet->addButton(), Qt::LeftButton);
    settle();
    auto *add = presented<AddQuickFileSheet>();
    ASSERT_TRUE(add);
    EXPECT_EQ(add->parentWidget(), sheet);
    add->reject();
    settle();

    // Removing from the tab menu needs no question.
    std::unique_ptr<QMenu> firstMenu(page->tabBar()->tabs()[0]->buildContextMenu(nullptr));
    // The last entry is the removal, as the list of texts above shows. It takes 第二, now the first
    // tab, and leaves 第一.
    firstMenu->actions().last()->trigger();
    settle();
    EXPECT_EQ(viewModel().quickFiles().size(), 1);
}

// For both sheets a failed write must leave the dialog open. The adding part then repeats the
// click with the failure lifted, and the editing part goes on to remove the file.
TEST_F(QuickViewPageTest, TheAddAndEditSheetsKeepTheirInputWhenAWriteFails)
{
    pin(QStringLiteral("已有"), file(QStringLiteral("a.log"), "a\n"), QStringLiteral("日志"));
    open();
    viewModel().setAddingQuickFileSheetOpen(true);
    settle();
    auto *add = presented<AddQuickFileSheet>();
    ASSERT_TRUE(add);
    QuickFileFormView *form = add->form();
    EXPECT_FALSE(form->statusLine()->isVisibleTo(form));
    form->nameField()->setText(QStringLiteral("新日志"));
    // With the blank at its end the path names no file, so the status line reports it as not
    // existing. That does not disable confirm, and the path stored in the end is "/etc/hosts"
    // without the blank.
    form->pathField()->setText(QStringLiteral("/etc/hosts "));
    EXPECT_TRUE(form->statusLine()->isVisibleTo(form));
    EXPECT_FALSE(form->statusLine()->exists());
    EXPECT_FALSE(add->buttons()->isConfirmDisabled());

    TestSupport::failWrites("quick_view_files", "insert");
    QTest::mouseClick(add->buttons()->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(add->isVisible());
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("新日志"));
    EXPECT_EQ(toasts.last(), QStringLiteral("添加快捷文件失败"));
    TestSupport::allowWrites("quick_view_files");
    // The same sheet is confirmed again without typing anything, which works only because the
    // failed attempt kept the fields.
    QTest::mouseClick(add->buttons()->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(presented<AddQuickFileSheet>());
    ASSERT_EQ(viewModel().quickFiles().size(), 2);
    // The newly added file becomes the selected one, in place of the file selected on opening.
    EXPECT_EQ(viewModel().selectedQuickFile()->name, QStringLiteral("新日志"));
    EXPECT_EQ(viewModel().selectedQuickFile()->filePath, QStringLiteral("/etc/hosts"));

    // Looks the older file up by name, so the test does not depend on where the new one was placed
    // in the list.
    for (const QuickFileSource &listed : viewModel().quickFiles()) {
        if (listed.name == QStringLiteral("已有"))
            viewModel().setEditingQuickFile(listed);
    }
    settle();
    auto *edit = presented<EditQuickFileSheet>();
    ASSERT_TRUE(edit);
    EXPECT_EQ(edit->form()->nameField()->text(), QStringLiteral("已有"));
    EXPECT_EQ(edit->form()->categoryPicker()->current(), QStringLiteral("日志"));
    TestSupport::saveScreenshot(edit, QStringLiteral("quickview-edit-sheet-light"));
    edit->form()->nameField()->setText(QStringLiteral("改过"));
    // Only the kind of write named here is made to fail: "update" for saving an edit, where adding
    // needed "insert".
    TestSupport::failWrites("quick_view_files", "update");
    QTest::mouseClick(edit->buttons()->confirmButton(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(edit->isVisible());
    EXPECT_EQ(toasts.last(), QStringLiteral("保存快捷文件失败"));
    TestSupport::allowWrites("quick_view_files");
    // The field still holds the unsaved 改过, but the question names the file as it is stored, 已有.
    ConfirmationSheet *question = edit->askToRemove();
    EXPECT_EQ(question->message(),
        QStringLiteral(
            "移除「已有」只会从 Kelo 列表中清除该条目，绝对不会删除您磁盘上的实际文件。"));
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    settle();
    // Confirming the removal has to close the edit sheet as well, since the file it was editing is
    // gone.
    EXPECT_FALSE(presented<EditQuickFileSheet>());
    EXPECT_EQ(viewModel().quickFiles().size(), 1);
}

// The page as the smallest window shows it, in both appearances: every toolbar button stays whole
// beside a long path (the path gives way), and the pictures of each state are saved to be looked
// at.
TEST_F(QuickViewPageTest, TheSmallestWindowKeepsTheToolbarWholeInBothAppearances)
{
    QByteArray huge;
    const QByteArray line = "2026-12-17 08:00:00 INFO  [工作线程] 请求完成 request done in 12 ms\n";
    // Goes on while the size is equal to the limit, so the file ends at least one byte above it
    // and is sure to be cut.
    while (huge.size() <= QuickViewViewModel::readLimitBytes)
        huge += line;
    const QString deep = folder.filePath(
        QStringLiteral("a-rather-long-folder-name/with/several/levels/of/nesting/inside"));
    // Opening a QFile for writing does not create folders, so the whole chain has to exist first.
    ASSERT_TRUE(QDir().mkpath(deep));
    QFile hugeFile(deep + QStringLiteral("/service-with-a-long-name.log"));
    ASSERT_TRUE(hugeFile.open(QIODevice::WriteOnly));
    hugeFile.write(huge);
    // The QFile lives until the end of the test, so it is closed by hand to have its last bytes on
    // disk before open() reads the file.
    hugeFile.close();
    pin(QStringLiteral("超大日志"), hugeFile.fileName(), QStringLiteral("日志"));
    pin(QStringLiteral("不存在"), folder.filePath(QStringLiteral("gone.txt")),
        QStringLiteral("配置"));
    pin(QStringLiteral("周报"), file(QStringLiteral("week.docx"), "x"), QStringLiteral("文档"));
    open();
    // The page has no sidebar or top bar around it here, so their width and height are taken off
    // the window's minimum to get the room it has in the real window.
    const QSize smallest(RootView::minimumWidth - LeftSidebarView::sidebarWidth,
        RootView::minimumHeight - TopBarView::barHeight);
    host->resize(smallest);
    page->resize(smallest);
    viewModel().setShowLineNumbers(true);
    settle();
    TestSupport::followThemeLikeTheApplication();
    // The page is built once, before the loop, so the dark pass looks at widgets that were first
    // shown light and have to follow the change.
    for (const bool dark : { false, true }) {
        TestSupport::useAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);
        const QString suffix = dark ? QStringLiteral("-dark") : QStringLiteral("-light");
        // The light pass ends on the third file, so the dark one has to come back to the first.
        viewModel().selectQuickFile(viewModel().quickFiles()[0].id);
        settle();
        EXPECT_TRUE(content().showsTruncationNote());
        // At no less than its size hint the note has room for its full text.
        EXPECT_GE(
            content().truncationNote()->width(), content().truncationNote()->sizeHint().width());
        QWidget *header = content().copyChip()->parentWidget();
        for (PaintedButton *button :
            { content().softWrapChip(), content().lineNumbersChip(), content().revealChip(),
                content().searchButton(), content().refreshButton(), content().copyChip() }) {
            // Button positions are relative to their parent, so they are mapped to the page before
            // being compared with its rectangle. contains() wants the whole button inside, so one
            // cut off at the edge fails.
            const QRect inPage(button->mapTo(page.get(), QPoint()), button->size());
            EXPECT_TRUE(page->rect().contains(inPage)) << header->width();
        }
        EXPECT_TRUE(page->rect().contains(QRect(
            content().editButton()->mapTo(page.get(), QPoint()), content().editButton()->size())));
        TestSupport::saveScreenshot(
            page.get(), QStringLiteral("quickview-small-truncated") + suffix);
        viewModel().selectQuickFile(viewModel().quickFiles()[1].id);
        settle();
        TestSupport::saveScreenshot(page.get(), QStringLiteral("quickview-small-missing") + suffix);
        viewModel().selectQuickFile(viewModel().quickFiles()[2].id);
        settle();
        TestSupport::saveScreenshot(
            page.get(), QStringLiteral("quickview-small-document") + suffix);

        viewModel().setManagingQuickFilesSheetOpen(true);
        settle();
        auto *sheet = presented<ManageQuickFilesSheet>();
        ASSERT_TRUE(sheet);
        TestSupport::saveScreenshot(sheet, QStringLiteral("quickview-manage-sheet") + suffix);
        ConfirmationSheet *question = sheet->askToRemove(viewModel().quickFiles()[1]);
        settle();
        TestSupport::saveScreenshot(question, QStringLiteral("quickview-remove-alert") + suffix);
        // The question lies over the sheet, so it is closed first. With both gone, the dark pass
        // opens a new sheet instead of finding this one.
        question->reject();
        sheet->reject();
        settle();
    }
    // The theme is shared by the process, so it is put back for what runs next. If an ASSERT
    // leaves the loop early, SetUp() of the next test sets it to light.
    TestSupport::useAppearance(AppearanceMode::light);
}
