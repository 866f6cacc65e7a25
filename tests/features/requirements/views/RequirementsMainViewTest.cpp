/*
 * Drives the requirements page through its own widgets, clicks, keys and menus, then checks the
 * view model, the painted rows and the stored data. The fixture seeds the database before it
 * builds the state and the page, so the first board already holds the demo issues. An action
 * changes the view model, settle() lets the page catch up, and the test then looks rows up afresh
 * before reading them. Some checks skip settle() because the view model has already changed when
 * the click returns.
 */
#include "features/requirements/views/RequirementsMainView.h"

#include "app/GlobalSheets.h"

#include "features/requirements/RequirementsFeature.h"
#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/FilterBarView.h"
#include "features/requirements/views/IssueDetailDrawer.h"
#include "features/requirements/views/IssueRowView.h"
#include "features/requirements/views/NewProjectSheet.h"
#include "features/requirements/views/PriorityBadge.h"
#include "features/requirements/views/ProjectTabBarView.h"
#include "features/requirements/views/RequirementsBoardView.h"
#include "features/requirements/views/RequirementsFeatureViews.h"
#include "features/requirements/views/RequirementsHeaderRows.h"
#include "features/requirements/views/StatusBadge.h"

#include "features/requirements/RequirementsTestHelpers.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include "core/SqlStatement.h"
#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/ThemePalette.h"
#include "state/KeloState.h"

#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

using namespace RequirementsTest;

namespace {

// Owns one state and one page on top of the shared database and theme singletons. The page is
// built from a reference to the state, so the state has to outlive it.
class RequirementsMainViewTest : public ::testing::Test
{
protected:
    // The order matters: the data and the light theme must be in place before open(), whose
    // settle() applies the palette that the colour checks compare against.
    void SetUp() override
    {
        reset();
        seedDemo();
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        open();
    }

    void TearDown() override
    {
        // The page goes first because it still refers to the state.
        page.reset();
        state.reset();
    }

    void open(QSize size = QSize(980, 640))
    {
        // Drops an earlier page before the assignment below destroys the state it refers to, which
        // makes open() usable again within a test.
        page.reset();
        state = std::make_unique<KeloState>(QList<FeatureModel> { RequirementsFeature::model() });
        page = std::make_unique<RequirementsMainView>(*state);
        page->resize(size);
        page->show();
        settle();
    }

    // Brings the page to rest after an action. The drawer animation is jumped to its end so that
    // geometry and drawer checks see final values, not a frame in between. Needs a page, so it
    // cannot run before open() has created one.
    void settle()
    {
        applyThemePalette();
        page->finishDrawerAnimation();
        TestSupport::settle();
    }

    RequirementsViewModel &vm() { return state->viewModel<RequirementsViewModel>(); }

    // Searches the row widgets in view, skipping headers through the failed cast. Returns null for
    // an issue that is deleted, filtered out or scrolled away, which the deletion test uses as its
    // proof. Call it again after settle() instead of keeping the pointer, since the board may have
    // changed its widgets.
    IssueRowView *row(const QString &identifier)
    {
        for (BoardRowWidget *widget : page->board()->visibleRowWidgets()) {
            auto *issueRow = qobject_cast<IssueRowView *>(widget);
            if (issueRow && issueRow->issue().identifier == identifier)
                return issueRow;
        }
        return nullptr;
    }

    // Chooses the menu entry with this text in the menu the button opens.
    void choose(PaintedButton *button, const QString &text)
    {
        // A failed assertion here ends choose() alone; the calling test records the failure and
        // carries on.
        QMenu *menu = button->openMenu();
        ASSERT_TRUE(menu);
        for (QAction *action : menu->actions()) {
            if (action->text() == text) {
                // Triggering the action runs the same path as a user's pick. The function returns
                // right after settling, so the menu is not touched once the page has reacted.
                action->trigger();
                menu->close();
                settle();
                return;
            }
        }
        FAIL() << "no menu entry " << text.toStdString();
    }

    // Separators come back as a dash, so a comparison also fixes where the divider sits, not just
    // the entries and their order.
    QStringList menuTexts(PaintedButton *button)
    {
        QMenu *menu = button->openMenu();
        QStringList texts;
        for (QAction *action : menu->actions())
            texts << (action->isSeparator() ? QStringLiteral("—") : action->text());
        menu->close();
        return texts;
    }

    std::unique_ptr<KeloState> state;
    std::unique_ptr<RequirementsMainView> page;
};

} // namespace

TEST_F(RequirementsMainViewTest, FilterChipsShowTheirValueAndFilterTheBoard)
{
    FilterBarView *bar = page->filterBar();
    EXPECT_EQ(bar->statusChipText(), QStringLiteral("状态: 全部"));
    EXPECT_EQ(bar->priorityChipText(), QStringLiteral("优先级: 全部"));
    EXPECT_FALSE(bar->clearFiltersButton()->isVisible());
    EXPECT_TRUE(bar->foldButton()->isVisible());
    EXPECT_EQ(bar->countText(), QStringLiteral("共 3 项需求"));
    EXPECT_EQ(menuTexts(bar->statusButton()),
        QStringList({ QStringLiteral("全部状态"), QStringLiteral("—"), QStringLiteral("待规划"),
            QStringLiteral("待办"), QStringLiteral("进行中"), QStringLiteral("评审中"),
            QStringLiteral("已完成"), QStringLiteral("已取消") }));
    EXPECT_EQ(menuTexts(bar->priorityButton()),
        QStringList({ QStringLiteral("全部优先级"), QStringLiteral("—"), QStringLiteral("急"),
            QStringLiteral("高"), QStringLiteral("中"), QStringLiteral("低"),
            QStringLiteral("无") }));

    choose(bar->statusButton(), QStringLiteral("已完成"));
    EXPECT_EQ(bar->statusChipText(), QStringLiteral("状态: 已完成"));
    // Of the three seeded issues DEV-3 is the one that is done, so the count drops from 3 to 1.
    EXPECT_EQ(identifiers(vm().issues()), QStringList { QStringLiteral("DEV-3") });
    EXPECT_TRUE(bar->clearFiltersButton()->isVisible());
    EXPECT_EQ(bar->countText(), QStringLiteral("共 1 项需求"));
    TestSupport::saveScreenshot(page.get(), QStringLiteral("requirements-active-filter"));

    // "无" is a real filter: nothing matches, the empty state shows.
    choose(bar->priorityButton(), QStringLiteral("无"));
    // The status filter is still set, so both apply together: DEV-3 is the sole candidate left and
    // its priority drops it too.
    EXPECT_EQ(bar->priorityChipText(), QStringLiteral("优先级: 无"));
    EXPECT_TRUE(page->emptyState()->isVisible());
    EXPECT_FALSE(page->board()->isVisible());
    page->emptyStateButton()->click();
    EXPECT_TRUE(vm().isNewIssueSheetOpen());
    // Lowers the flag by hand, since no sheet was built here that could do it on closing.
    vm().setNewIssueSheetOpen(false);

    // Clearing resets status, priority and search in one click; grouping stays.
    choose(bar->groupingButton(), QStringLiteral("按状态分组"));
    // Two blanks already count as text for the clear button, although there is nothing to read in
    // the field.
    bar->searchField()->setText(QStringLiteral("  "));
    EXPECT_TRUE(bar->clearSearchButton()->isVisible());
    bar->clearFiltersButton()->click();
    settle();
    EXPECT_FALSE(vm().statusFilter());
    EXPECT_FALSE(vm().priorityFilter());
    // Qt treats a null and an empty QString as equal, so this asks for no text and nothing more.
    EXPECT_EQ(bar->searchField()->text(), QString());
    EXPECT_EQ(vm().groupingMode(), IssueGroupingMode::status);
    EXPECT_FALSE(bar->foldButton()->isVisible()); // only in category grouping
    EXPECT_EQ(page->board()->rows().first().id(), QStringLiteral("status-header-todo"));
    TestSupport::saveScreenshot(page.get(), QStringLiteral("requirements-status-grouping"));

    // Each keystroke reloads.
    QTest::keyClicks(bar->searchField(), QStringLiteral("SQLite"));
    EXPECT_EQ(identifiers(vm().issues()), QStringList { QStringLiteral("DEV-3") });
}

TEST_F(RequirementsMainViewTest, RowsShowSelectionHoverCancellationAndCounts)
{
    // Goes through the view model, not a row, because this test is about how a cancelled row is
    // painted. The seed has to contain DEV-2, as the search result is dereferenced directly.
    ASSERT_TRUE(vm().updateIssueStatus(
        *std::find_if(vm().issues().begin(), vm().issues().end(),
            [](const Issue &issue) { return issue.identifier == QLatin1String("DEV-2"); }),
        IssueStatus::canceled));
    settle();
    IssueRowView *canceled = row(QStringLiteral("DEV-2"));
    IssueRowView *done = row(QStringLiteral("DEV-3"));
    ASSERT_TRUE(canceled && done);
    EXPECT_TRUE(canceled->isTitleStruckThrough());
    EXPECT_EQ(canceled->titleColor(), Theme::textTertiary());
    EXPECT_FALSE(done->isTitleStruckThrough());
    EXPECT_EQ(done->titleColor(), Theme::textPrimary());

    // Hover, then selection wins over hover.
    EXPECT_EQ(done->backgroundColor(), Theme::cardBackground());
    // The event is sent straight to the row, so the result does not hang on where the real mouse
    // pointer is.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(done, &enter);
    EXPECT_EQ(done->backgroundColor(), Theme::hoverBackground());
    // Aims at the title because the badges and the menu button in the row react to clicks
    // themselves.
    QTest::mouseClick(done, Qt::LeftButton, {}, done->titleRect().center().toPoint());
    settle();
    ASSERT_TRUE(vm().selectedIssue());
    EXPECT_EQ(vm().selectedIssue()->identifier, QStringLiteral("DEV-3"));
    EXPECT_TRUE(page->isDrawerShown());
    done = row(QStringLiteral("DEV-3"));
    EXPECT_EQ(done->backgroundColor(), Theme::selectedBackground());
    EXPECT_EQ(done->borderColor(), Painting::withOpacity(Theme::accent(), 0.3));
    page->closeDrawer();
    settle();
    EXPECT_FALSE(vm().selectedIssue());

    // A priority chosen in the row's badge is stored at once.
    IssueRowView *first = row(QStringLiteral("DEV-1"));
    // Emits the badge's signal without opening its menu, which tests the way from the row to the
    // store and the toast.
    emit first->priorityBadge()->prioritySelected(IssuePriority::low);
    settle();
    EXPECT_EQ(row(QStringLiteral("DEV-1"))->issue().priority, IssuePriority::low);
    EXPECT_EQ(state->toastMessage(), QStringLiteral("DEV-1 优先级更新为: 低"));

    // A new empty category shows 0/0 with an empty bar; a finished one fills it.
    ASSERT_TRUE(vm().addCategory(
        QStringLiteral("proj-dev-001"), std::nullopt, QStringLiteral("空"), QString()));
    settle();
    // Relies on a new category being listed first.
    const QString emptyId = vm().categories().first().id;
    auto *empty = qobject_cast<CategoryHeaderRowView *>(
        page->board()->widgetForRow(QStringLiteral("cat-header-") + emptyId));
    ASSERT_TRUE(empty);
    // With a total of 0 there is no done-to-total ratio, so the bar has to come out at width 0 as
    // a case of its own.
    EXPECT_EQ(empty->row().total, 0);
    EXPECT_EQ(empty->progressFillRect().width(), 0);
    auto *arch = qobject_cast<CategoryHeaderRowView *>(
        page->board()->widgetForRow(QStringLiteral("cat-header-cat-dev-arch")));
    ASSERT_TRUE(arch);
    // Everything in this category is done, so the fill takes the full width of 48.
    EXPECT_EQ(arch->progressFillRect().width(), 48);
    // The add button opens the new-issue sheet and does not fold.
    QTest::mouseClick(arch, Qt::LeftButton, {}, arch->addButtonRect().center().toPoint());
    EXPECT_TRUE(vm().isNewIssueSheetOpen());
    EXPECT_FALSE(vm().collapsedCategoryIds().contains(QStringLiteral("cat-dev-arch")));
    QTest::mouseClick(arch, Qt::LeftButton, {}, arch->collapseButtonRect().center().toPoint());
    EXPECT_TRUE(vm().collapsedCategoryIds().contains(QStringLiteral("cat-dev-arch")));
    TestSupport::saveScreenshot(page.get(), QStringLiteral("requirements-board-rows"));
}

// Subcategory and uncategorised headers fold on a left click on their chevron, symbol and name,
// and unfold on the next; another button or a click beside the title leaves them.
TEST_F(RequirementsMainViewTest, HeadersFoldOnALeftClickOnTheirTitle)
{
    // An issue with neither category nor subcategory gives the second case below its uncategorised
    // header.
    ASSERT_TRUE(vm().createIssue(QStringLiteral("proj-dev-001"), std::nullopt, std::nullopt,
        QStringLiteral("未归类的需求"), QString(), IssueStatus::todo, IssuePriority::none));
    settle();
    const auto header = [&](const QString &id) {
        return qobject_cast<FoldingHeaderRowView *>(page->board()->widgetForRow(id));
    };
    // The fold state is held as a function so that it is read anew at each check; a plain bool
    // would keep the value from when the table was built.
    const struct
    {
        QString row;
        std::function<bool()> folded;
    } cases[] = {
        { QStringLiteral("subcat-header-subcat-dev-perf"),
            [&] {
                return vm().collapsedSubcategoryIds().contains(QStringLiteral("subcat-dev-perf"));
            } },
        { QStringLiteral("uncategorized-header"), [&] { return vm().isUncategorizedCollapsed(); } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.row.toStdString());
        FoldingHeaderRowView *view = header(c.row);
        ASSERT_TRUE(view);
        const QRectF title = view->collapseButtonRect();
        // Neither click may fold: the first has the wrong button on the right spot, the second the
        // right button 20 pixels past the end of the title.
        QTest::mouseClick(view, Qt::RightButton, {}, title.center().toPoint());
        QTest::mouseClick(
            view, Qt::LeftButton, {}, QPoint(int(title.right()) + 20, int(title.center().y())));
        EXPECT_FALSE(c.folded());
        QTest::mouseClick(view, Qt::LeftButton, {}, title.center().toPoint());
        EXPECT_TRUE(c.folded());
        settle();
        // Folding changes the board, so both the header and its click area are fetched again
        // before unfolding.
        view = header(c.row);
        ASSERT_TRUE(view);
        QTest::mouseClick(view, Qt::LeftButton, {}, view->collapseButtonRect().center().toPoint());
        EXPECT_FALSE(c.folded());
        settle();
    }
}

TEST_F(RequirementsMainViewTest, DeletionIsConfirmedFirst)
{
    // A copy, because the row widget may be gone by the time the issue is needed again further
    // down.
    const Issue dev2 = row(QStringLiteral("DEV-2"))->issue();
    QMenu *menu = row(QStringLiteral("DEV-2"))->moreButton()->openMenu();
    // Guards the fixed index below: a menu of another length stops the test before a wrong entry
    // is triggered.
    ASSERT_EQ(menu->actions().size(), 3);
    menu->actions().at(2)->trigger(); // "删除需求"
    menu->close();
    settle();
    ConfirmationSheet *sheet = page->deleteConfirmation();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->message(),
        QStringLiteral("即将删除需求 [DEV-2] 深浅色主题平滑切换与对比度适配，删除后将无法恢复。"));
    TestSupport::saveScreenshot(sheet, QStringLiteral("requirements-delete-confirmation"));
    sheet->cancelButton()->click();
    settle();
    EXPECT_FALSE(vm().issuePendingDeletion());
    EXPECT_TRUE(row(QStringLiteral("DEV-2")));

    // The second round sets the pending issue directly, which shows that the sheet follows the
    // view model and not the menu.
    vm().setIssuePendingDeletion(dev2);
    settle();
    ASSERT_TRUE(page->deleteConfirmation());
    page->deleteConfirmation()->confirmButton()->click();
    settle();
    EXPECT_FALSE(vm().issuePendingDeletion());
    EXPECT_FALSE(row(QStringLiteral("DEV-2")));
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已删除需求 DEV-2"));
}

TEST_F(RequirementsMainViewTest, DrawerWidthFollowsThePage)
{
    // The pairs fit the page width less 240, held between 420 and 580: 700 gives 460, 600 would
    // give 360 and is raised to 420, and 900 would give 660 and is cut to 580.
    for (const auto &[pageWidth, drawerWidth] : { std::pair { 600, 420 }, std::pair { 660, 420 },
             std::pair { 700, 460 }, std::pair { 820, 580 }, std::pair { 900, 580 } })
        EXPECT_EQ(RequirementsMainView::drawerWidth(pageWidth), drawerWidth) << pageWidth;

    page->resize(700, 640);
    vm().openIssueDetail(row(QStringLiteral("DEV-1"))->issue());
    settle();
    ASSERT_TRUE(page->drawerPanel());
    // The panel sits flush right: it starts at 240 and its width of 460 reaches the page edge at
    // 700.
    EXPECT_EQ(page->drawerPanel()->geometry(), QRect(240, 0, 460, 640));
    // A click on the backdrop closes the drawer and clears the selection.
    QWidget *backdrop = page->childAt(100, 300);
    ASSERT_TRUE(backdrop);
    QTest::mouseClick(
        backdrop, Qt::LeftButton, {}, backdrop->mapFrom(page.get(), QPoint(100, 300)));
    settle();
    EXPECT_FALSE(vm().isDetailDrawerOpen());
    EXPECT_FALSE(vm().selectedIssue());
    EXPECT_FALSE(page->drawerPanel());
}

TEST_F(RequirementsMainViewTest, CtrlNOpensTheNewIssueSheetFromThePageAndItsFieldsButNotASheet)
{
    // Window and focus are set explicitly, since which widget has them decides where a key press
    // goes and whether the shortcut answers.
    page->activateWindow();
    page->setFocus();
    QTest::keyClick(page.get(), Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(vm().isNewIssueSheetOpen());
    vm().setNewIssueSheetOpen(false);
    QLineEdit *search = page->filterBar()->searchField();
    search->setFocus();
    search->setText(QStringLiteral("登录"));
    QTest::keyClick(search, Qt::Key_N, Qt::ControlModifier);
    EXPECT_TRUE(vm().isNewIssueSheetOpen()) << "also while the search field has the focus";
    // The shortcut must neither type into the field nor replace its text.
    EXPECT_EQ(search->text(), QStringLiteral("登录"));
    vm().setNewIssueSheetOpen(false);

    // The page itself just raises flags; this object turns them into sheets, parented so that
    // findChild on the page reaches them. As a local it is destroyed before TearDown releases the
    // page and the state.
    GlobalSheets sheets(*state, page.get(), RequirementsFeatureViews::feature().sheets);
    vm().setNewProjectSheetOpen(true);
    settle();
    auto *projectSheet = page->findChild<NewProjectSheet *>();
    ASSERT_TRUE(projectSheet);
    projectSheet->activateWindow();
    projectSheet->keyField()->setFocus();
    QTest::keyClick(projectSheet->keyField(), Qt::Key_N, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(vm().isNewIssueSheetOpen()) << "nothing from inside a sheet";
    EXPECT_TRUE(vm().isNewProjectSheetOpen());
    vm().setNewProjectSheetOpen(false);
    settle();
}

TEST_F(RequirementsMainViewTest, TenThousandRowsBuildOnlyWhatIsInView)
{
    auto &database = DatabaseManager::shared();
    // The inserts run on the database queue, and sync waits for them, so the captured references
    // stay valid and the later load sees all rows.
    database.dbQueue.sync([&] {
        // One transaction around the loop, because SQLite would otherwise commit each of the
        // 10,000 inserts separately.
        database.execute(QStringLiteral("BEGIN;"));
        SqlStatement insert(database.db(),
            "INSERT INTO issues (id, project_id, identifier, issue_number, title, status, "
            "priority, "
            "created_at, updated_at) VALUES (?, 'proj-dev-001', ?, ?, ?, 'todo', 'none', 1, 1);");
        // Runs from 100 to 10099, which is 10,000 rows, and stays clear of the seeded DEV-1 to
        // DEV-3.
        for (int number = 100; number < 10100; ++number) {
            // A prepared SQLite statement must be reset after a run before it accepts new
            // bindings.
            insert.reset();
            insert.bind(1, QStringLiteral("bulk-%1").arg(number))
                .bind(2, QStringLiteral("DEV-%1").arg(number))
                .bind(3, number)
                .bind(4, QStringLiteral("批量需求 %1").arg(number));
            insert.execute();
        }
        database.execute(QStringLiteral("COMMIT;"));
    });
    // Flat grouping has no headers, so rows and issues match one to one: 10,000 plus the 3 seeded.
    // The explicit load is needed because the inserts went past the view model.
    vm().setGroupingMode(IssueGroupingMode::flat);
    vm().loadIssues();
    settle();
    ASSERT_EQ(page->board()->rows().size(), 10003);
    // One screen of rows (37 points and 4 apart), besides the few headers of the first board.
    const int onScreen = page->board()->viewport()->height() / 41 + 2;
    const int created = page->board()->createdRowWidgetCount();
    EXPECT_LE(created, onScreen + 8);
    QScrollBar *bar = page->board()->verticalScrollBar();
    // Multiplies before dividing, as step / 39 in integers would stay 0 until the last step. Step
    // 39 lands exactly on the maximum.
    for (int step = 0; step < 40; ++step)
        bar->setValue(bar->maximum() * step / 39);
    settle();
    // Forty jumps through the list may add two widgets at most, so rows scrolled out of view have
    // to be reused.
    EXPECT_LE(page->board()->createdRowWidgetCount(), created + 2);
    // Ending on DEV-1 proves that the scroll reached the last row and that reused widgets show
    // their new issue.
    const QList<BoardRowWidget *> visible = page->board()->visibleRowWidgets();
    ASSERT_FALSE(visible.isEmpty());
    EXPECT_EQ(
        qobject_cast<IssueRowView *>(visible.last())->issue().identifier, QStringLiteral("DEV-1"));
}

// The board's rows hold no descriptions: changing a row's status keeps the stored one, and a
// row opens the drawer on the whole issue.
TEST_F(RequirementsMainViewTest, RowsKeepAndOpenTheWholeDescription)
{
    // Reads from the repository, since the board's rows could not reveal a lost description. The
    // search text may match more than one issue, hence the exact comparison of the identifier.
    const auto storedDescription = [] {
        for (const Issue &issue : IssueRepository::shared().searchIssues(std::nullopt, std::nullopt,
                 std::nullopt, std::nullopt, std::nullopt, QStringLiteral("DEV-1"))) {
            if (issue.identifier == QLatin1String("DEV-1"))
                return issue.descriptionMarkdown;
        }
        return QString();
    };
    const QString description = storedDescription();
    // An issue that is not found also yields an empty string, and comparing two empty strings
    // later would prove nothing.
    ASSERT_FALSE(description.isEmpty());

    IssueRowView *first = row(QStringLiteral("DEV-1"));
    ASSERT_TRUE(first);
    // The row's issue lacks the description, so storing it whole would wipe the text; the status
    // change has to leave that column alone.
    emit first->statusBadge()->statusSelected(IssueStatus::done);
    settle();
    EXPECT_EQ(row(QStringLiteral("DEV-1"))->issue().status, IssueStatus::done);
    EXPECT_EQ(storedDescription(), description);

    first = row(QStringLiteral("DEV-1"));
    QTest::mouseClick(first, Qt::LeftButton, {}, first->titleRect().center().toPoint());
    settle();
    auto *drawer = page->findChild<IssueDetailDrawer *>();
    ASSERT_TRUE(drawer);
    EXPECT_EQ(drawer->description(), description);
    // Saving without an edit must succeed and write back the same text, which fails if the drawer
    // was filled from the row's shortened issue.
    EXPECT_TRUE(drawer->saveChanges());
    EXPECT_EQ(storedDescription(), description);
}
