/*
 * Drives the whole to-do page on seeded demonstration data, using clicks, keys and direct calls on
 * its parts, and checks both what the widgets show and what the view model then holds. The fixture
 * builds the data, the application state and the page in that order. After each change a test
 * calls settle() before it reads the page, so that palette, animations and pending updates are
 * done. Row widgets are looked up by title, and looked up again after a change. Several tests also
 * save screenshots, which are written but not compared here.
 */
#include "features/todos/views/TodosMainView.h"

#include "app/FeatureList.h"
#include "features/todos/TodoDemoData.h"
#include "features/todos/TodoSortMode.h"
#include "features/todos/TodosViewModel.h"
#include "features/todos/views/NewTodoListSheet.h"
#include "features/todos/views/TodoChecklistSection.h"
#include "features/todos/views/TodoChipButton.h"
#include "features/todos/views/TodoDetailDrawerView.h"
#include "features/todos/views/TodoItemRowView.h"
#include "features/todos/views/TodoNotesSection.h"
#include "features/todos/views/TodoProgressCard.h"
#include "features/todos/views/TodoQuickAddBar.h"
#include "features/todos/views/TodoRowChips.h"
#include "features/todos/views/TodoSidebarRow.h"
#include "features/todos/views/TodoSubSidebarView.h"

#include "features/todos/TodoTestHelpers.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include "core/Theme.h"
#include "core/ui/CloseButton.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DetailModeSwitchPicker.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/ThemePalette.h"
#include "state/KeloState.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Owns one state and one page for each test. The page is built on the state and must never outlive
// it; vm() only lends out the view model that the state owns.
class TodosMainViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TodoTest::reset();
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        // No page exists yet, so this call settles the palette alone. That is why settle() tests
        // the pointer.
        settle();
        // Seeded before the state and page are built, since a later write straight to the
        // repository would need a loadData() to become visible. The due dates are laid out around
        // the real current time, so the tests can speak of today and overdue on whatever day they
        // run.
        TodoDemoData::seed(TodoRepository::shared(), Date::now());
        state = std::make_unique<KeloState>(FeatureList::models());
        page = std::make_unique<TodosMainView>(*state);
        page->resize(1180, 760);
        page->show();
        settle();
    }

    void TearDown() override
    {
        // The page goes first because it refers to the state.
        page.reset();
        state.reset();
    }

    // Brings the page to rest: the palette is applied first, then running animations are jumped to
    // their end, and last the general wait takes in what those two steps set off. Without it,
    // sizes such as the drawer's width would be read halfway.
    void settle()
    {
        applyThemePalette();
        if (page)
            page->finishAnimations();
        TestSupport::settle();
    }

    TodosViewModel &vm() { return state->viewModel<TodosViewModel>(); }

    // Searches open rows before completed ones and returns null when no row has the title, so
    // callers assert on it first. The pointer is good only until the rows change; ask again after
    // an edit.
    TodoItemRowView *row(const QString &title)
    {
        for (TodoItemRowView *row : page->pendingRows() + page->completedRows()) {
            if (row->todo().title == title)
                return row;
        }
        return nullptr;
    }

    void screenshot(const QString &name)
    {
        for (const auto &[mode, suffix] : { std::pair { AppearanceMode::light, "light" },
                 std::pair { AppearanceMode::dark, "dark" } }) {
            ThemeManager::shared().setAppearanceMode(mode);
            settle();
            TestSupport::saveScreenshot(
                page.get(), name + QLatin1Char('-') + QLatin1String(suffix));
        }
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        settle();
    }

    // Declared before the page, so that even without TearDown() the page would be destroyed first.
    std::unique_ptr<KeloState> state;
    std::unique_ptr<TodosMainView> page;
};

} // namespace

TEST_F(TodosMainViewTest, ShowsTodayWithItsCountsAndRows)
{
    EXPECT_EQ(page->headerTitle(), QStringLiteral("今天"));
    // Today: two open due today, the overdue one, and the completed one due today.
    EXPECT_EQ(page->pendingRows().size(), 3);
    EXPECT_EQ(page->completedRows().size(), 1);
    EXPECT_EQ(page->headerSubtitle(), QStringLiteral("3 项待办 · 1 项已完成"));
    EXPECT_EQ(page->pendingRows().first()->todo().title, QStringLiteral("续费云服务器与域名"))
        << "the overdue to-do comes first by due date";
    EXPECT_EQ(vm().pendingTodoCount(), 7);
    EXPECT_EQ(page->subSidebar()->listRows().size(), 3);
    EXPECT_FALSE(page->subSidebar()->tagRows().isEmpty());
    // One completed out of the four to-dos that belong to today gives 25%.
    EXPECT_EQ(page->subSidebar()->progressCard()->percentText(), QStringLiteral("25%"));
    screenshot(QStringLiteral("todos-page"));
}

TEST_F(TodosMainViewTest, FiltersSearchAndTheCompletedSection)
{
    page->subSidebar()->selectSmartFilter(TodoSmartFilter::completed());
    settle();
    EXPECT_EQ(page->headerTitle(), QStringLiteral("已完成归档"));
    EXPECT_TRUE(page->pendingRows().isEmpty());
    EXPECT_EQ(page->completedRows().size(), 1);

    // The header is found by its object name, so renaming it in the view breaks this test at the
    // assertion below.
    auto *header = page->findChild<TodoChipButton *>(QStringLiteral("completedSectionHeader"));
    ASSERT_TRUE(header);
    header->click();
    settle();
    EXPECT_FALSE(vm().isCompletedSectionExpanded());

    page->subSidebar()->selectTag(QStringLiteral("Kelo"));
    settle();
    EXPECT_EQ(page->headerTitle(), QStringLiteral("#Kelo"));
    EXPECT_EQ(page->pendingRows().size(), 1);

    page->subSidebar()->selectSmartFilter(TodoSmartFilter::all());
    // Typed through the keyboard, blanks included, to cover the way from the field to the view
    // model. The next search is set on the view model directly and replaces this text instead of
    // adding to it.
    QTest::keyClicks(page->searchField(), QStringLiteral("  WWDC "));
    settle();
    EXPECT_EQ(page->pendingRows().size(), 1) << "found by a subtask title";
    vm().setTodoSearchText(QStringLiteral("no such text"));
    settle();
    EXPECT_TRUE(page->isEmptyStateShown());
    EXPECT_EQ(page->headerSubtitle(), QStringLiteral("0 项待办 · 0 项已完成"));
}

TEST_F(TodosMainViewTest, QuickAddCreatesInTheSelectedList)
{
    page->subSidebar()->selectList(*vm().list(QStringLiteral("list-work")));
    settle();
    EXPECT_EQ(page->headerTitle(), QStringLiteral("工作协同"));
    QLineEdit *field = page->quickAddBar()->field();
    field->setFocus();
    // The text is inserted in one go and only Return is sent as a key, because Return is what
    // submits. The row is then found under the trimmed title.
    field->insert(QStringLiteral("  准备周会材料 "));
    QTest::keyClick(field, Qt::Key_Return);
    settle();
    ASSERT_TRUE(row(QStringLiteral("准备周会材料")));
    EXPECT_EQ(row(QStringLiteral("准备周会材料"))->todo().listId, QStringLiteral("list-work"));
    EXPECT_TRUE(field->text().isEmpty());
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已创建待办: 准备周会材料"));
}

TEST_F(TodosMainViewTest, RowsOpenTheDrawerWhichSavesTypedNotesWhenClosed)
{
    TodoItemRowView *first = row(QStringLiteral("完成 Kelo 待办清单模块体验验证"));
    ASSERT_TRUE(first);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(200, 10));
    settle();
    ASSERT_TRUE(page->drawer());
    EXPECT_TRUE(first->isSelected());
    // Holds only once the opening animation is finished, which settle() takes care of.
    EXPECT_EQ(page->drawer()->width(), page->drawerWidth());
    EXPECT_EQ(page->drawer()->checklist()->badgeText(), QStringLiteral("2/3 完成"));
    screenshot(QStringLiteral("todos-drawer"));

    DetailModeSwitchPicker *modes = page->drawer()->modeSwitch();
    // Segment 1 is the edit mode and segment 0 the preview, so this click brings up the editor
    // that is filled next.
    QTest::mouseClick(modes, Qt::LeftButton, {}, modes->segmentRect(1).center());
    settle();
    // Nothing saves the text at this point. The click on the dimmed area closes the drawer, and
    // closing has to store what was typed, which the end of the test reads back.
    page->drawer()->notes()->editor()->setPlainText(QStringLiteral("## 新备注"));
    screenshot(QStringLiteral("todos-drawer-edit"));
    QTest::mouseClick(page->dimLayer(), Qt::LeftButton, {}, QPoint(40, 40));
    settle();
    EXPECT_FALSE(vm().isTodoDetailDrawerOpen());
    EXPECT_FALSE(page->drawer());
    // The list is fetched separately for the start and the end of the search, so this relies on
    // allTodos() returning a reference to one list and not a fresh copy each time.
    const auto stored
        = std::find_if(vm().allTodos().begin(), vm().allTodos().end(), [](const TodoItem &todo) {
              return todo.title == QStringLiteral("完成 Kelo 待办清单模块体验验证");
          });
    ASSERT_NE(stored, vm().allTodos().end());
    EXPECT_EQ(stored->notes, QStringLiteral("## 新备注"));
}

// At the smallest window the drawer is 420 points wide; its header still shows the whole switch,
// ahead of the close button, in both modes.
TEST_F(TodosMainViewTest, TheDrawerHeaderFitsAtTheSmallestWindow)
{
    // Leaves the page 840 by 632.
    page->resize(1060 - 220, 680 - 48); // the smallest window less the sidebar and the top bar
    settle();
    TodoItemRowView *first = row(QStringLiteral("完成 Kelo 待办清单模块体验验证"));
    ASSERT_TRUE(first);
    QTest::mouseClick(first, Qt::LeftButton, {}, QPoint(200, 10));
    settle();
    TodoDetailDrawerView *drawer = page->drawer();
    ASSERT_TRUE(drawer);
    EXPECT_EQ(drawer->width(), 420);
    EXPECT_FALSE(drawer->isHeaderTitleShown()) << "\"待办详情 •\" gives way";
    for (const bool preview : { true, false }) {
        SCOPED_TRACE(preview ? "preview" : "edit");
        DetailModeSwitchPicker *modes = drawer->modeSwitch();
        // Clicks only when the drawer is not yet in the wanted mode, so the loop does not depend
        // on the mode the drawer opens in.
        if (modes->isPreviewMode() != preview) {
            QTest::mouseClick(
                modes, Qt::LeftButton, {}, modes->segmentRect(preview ? 0 : 1).center());
            settle();
        }
        // The rectangles are positions inside a parent widget and can be compared only when that
        // parent is the same. The last check of the loop confirms it for the close button.
        const QWidget *header = modes->parentWidget();
        const QRect switchRect = modes->geometry();
        const QRect closeRect = drawer->closeButton()->geometry();
        const QRect badgeRect = drawer->statusBadge()->geometry();
        EXPECT_GE(switchRect.width(), modes->sizeHint().width()) << "\"编辑模式\" is not cut";
        EXPECT_LT(badgeRect.right(), switchRect.left());
        EXPECT_LT(switchRect.right(), closeRect.left())
            << "the switch ends before the close button";
        // QRect::right() is the last column inside the rectangle, so a header 420 wide allows at
        // most 419.
        EXPECT_LE(closeRect.right(), header->width() - 1);
        EXPECT_EQ(drawer->closeButton()->parentWidget(), header);
    }
    screenshot(QStringLiteral("todos-drawer-minimum"));
    page->resize(1180, 760);
    settle();
    // Half the page gives 420 at the smallest size, but here half would be 590: the width does not
    // simply follow the page.
    EXPECT_EQ(drawer->width(), 580);
    EXPECT_TRUE(drawer->isHeaderTitleShown()) << "where the header has room, all of it";
}

TEST_F(TodosMainViewTest, TheTagSectionShowsOnlyWhileSomeTodoHasATag)
{
    EXPECT_TRUE(page->subSidebar()->isTagSectionShown()) << "the demonstration to-dos have tags";

    // The page is taken down before its data is swapped and built anew on the same state. The
    // to-do is written straight to the repository, so the view model has to load before the new
    // page reads it.
    page.reset();
    TodoTest::reset();
    TodoItem plain = TodoTest::todo(QStringLiteral("没有标签的待办"));
    ASSERT_TRUE(TodoRepository::shared().saveTodo(plain));
    vm().loadData();
    page = std::make_unique<TodosMainView>(*state);
    page->resize(1180, 760);
    page->show();
    settle();
    EXPECT_FALSE(page->subSidebar()->isTagSectionShown());
    EXPECT_TRUE(page->subSidebar()->tagRows().isEmpty());
    screenshot(QStringLiteral("todos-no-tags"));

    plain.tags = { QStringLiteral("家务") };
    // Saved through the view model this time, and the open page has to follow without a reload.
    // The same item is saved again without tags below, so the section must disappear as well as
    // appear.
    ASSERT_TRUE(vm().saveTodo(plain));
    settle();
    EXPECT_TRUE(page->subSidebar()->isTagSectionShown());
    EXPECT_EQ(page->subSidebar()->tagRows().size(), 1);
    plain.tags.clear();
    ASSERT_TRUE(vm().saveTodo(plain));
    settle();
    EXPECT_FALSE(page->subSidebar()->isTagSectionShown());
}

// The to-do menus mark the current entry with the check mark after its text, as every menu does:
// no sunken frame and no leading check box.
TEST_F(TodosMainViewTest, TheSortMenuMarksTheCurrentModeAfterItsText)
{
    vm().setTodoSortMode(TodoSortMode::priority);
    settle();
    QMenu *menu = page->sortMenu()->openMenu();
    ASSERT_TRUE(menu);
    // The menu must be on screen and settled before it is grabbed, or the picture could miss its
    // content.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    settle();
    const QImage picture = menu->grab().toImage();
    const qreal ratio = menu->devicePixelRatioF();
    // Returns the x positions in an entry's row where at least one pixel is close to the accent
    // colour, from left to right. Leaving the inner loop at the first hit keeps each column in the
    // list once.
    const auto accentColumns = [&](QAction *action) {
        QList<int> columns;
        const QRect row = menu->actionGeometry(action);
        for (int x = row.left(); x <= row.right(); ++x) {
            for (int y = row.top(); y <= row.bottom(); ++y) {
                // Action geometry is in logical units and the picture in device pixels. With a
                // ratio of 2, the point (10, 5) is read at (20, 10).
                const QColor pixel = picture.pixelColor(QPoint(x, y) * ratio);
                const QColor accent = Theme::accent();
                // The three channel differences are added up, which lets softened edges of the
                // mark count: 15 off in each channel makes 45 and passes, 20 off in each makes 60
                // and does not.
                if (std::abs(pixel.red() - accent.red()) + std::abs(pixel.green() - accent.green())
                        + std::abs(pixel.blue() - accent.blue())
                    < 60) {
                    columns << x;
                    break;
                }
            }
        }
        return columns;
    };
    for (QAction *action : menu->actions()) {
        SCOPED_TRACE(action->text().toStdString());
        const QList<int> columns = accentColumns(action);
        if (action->text() != EnumText::label(TodoSortMode::priority)) {
            EXPECT_TRUE(columns.isEmpty()) << "only the current entry is marked";
            continue;
        }
        // Has to be an assertion that ends the test, because first() below must not be called on
        // an empty list.
        ASSERT_FALSE(columns.isEmpty()) << "the current entry is marked";
        const QRect row = menu->actionGeometry(action);
        // The text's right end is worked out from the row's left edge, 16 more, and the measured
        // text width. A row starting at 0 with a text 50 wide ends at 66, so the mark may begin at
        // 67.
        const int textRight
            = row.left() + 16 + QFontMetrics(menu->font()).horizontalAdvance(action->text());
        EXPECT_GT(columns.first(), textRight) << "the mark follows the text";
    }
    TestSupport::saveScreenshot(menu, QStringLiteral("todos-sort-menu-light"));
    menu->close();
}

TEST_F(TodosMainViewTest, RowActionsAndChips)
{
    TodoItemRowView *overdue = row(QStringLiteral("续费云服务器与域名"));
    ASSERT_TRUE(overdue);
    const auto chip = TodoRowChips::dueChip(overdue->todo(), vm().now());
    ASSERT_TRUE(chip);
    EXPECT_TRUE(chip->text.startsWith(QStringLiteral("逾期 · ")));
    EXPECT_EQ(chip->textColor, Theme::danger());

    overdue->setDueToday();
    settle();
    // Changing the due date may replace the row widgets, so the old pointer is not used again.
    overdue = row(QStringLiteral("续费云服务器与域名"));
    ASSERT_TRUE(overdue);
    EXPECT_EQ(TodoRowChips::dueChip(overdue->todo(), vm().now())->text, QStringLiteral("今天"));
    overdue->toggleCompletion();
    settle();
    EXPECT_EQ(page->completedRows().size(), 2);
    // Completing a second of the same four to-dos raises the share from 25% to 50%.
    EXPECT_EQ(page->subSidebar()->progressCard()->percentText(), QStringLiteral("50%"));
}

TEST_F(TodosMainViewTest, ListSheetCreatesAList)
{
    // Without a list the sheet creates one; given a list, as further down, it edits that list.
    NewTodoListSheet sheet(*state, std::nullopt);
    EXPECT_FALSE(sheet.isEditMode());
    EXPECT_TRUE(sheet.standardFooter()->isConfirmDisabled());
    sheet.setName(QStringLiteral("   "));
    EXPECT_TRUE(sheet.standardFooter()->isConfirmDisabled());
    sheet.setName(QStringLiteral("  读书计划 "));
    sheet.setSelectedColorHex(QStringLiteral("9C27B0"));
    EXPECT_EQ(sheet.icon(), QStringLiteral("folder.fill"));
    sheet.setSelectedIconName(QStringLiteral("book.fill"));
    EXPECT_EQ(sheet.icon(), QStringLiteral("book.fill")) << "the header follows the icon choice";
    sheet.resize(460, 480);
    TestSupport::saveScreenshot(&sheet, QStringLiteral("todos-list-sheet-light"));
    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    settle();
    TestSupport::saveScreenshot(&sheet, QStringLiteral("todos-list-sheet-dark"));
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
    settle();
    sheet.saveList();
    EXPECT_EQ(vm().todoLists().last().name, QStringLiteral("读书计划"));
    EXPECT_EQ(vm().todoLists().last().colorHex, QStringLiteral("9C27B0"));
    EXPECT_EQ(sheet.result(), QDialog::Accepted);

    TodoList odd = vm().todoLists().first();
    // The sheet must keep and show an icon it does not offer, or merely opening and saving would
    // change it. The change is made to a copy and never stored, so the stored list still has its
    // own icon at the end.
    odd.iconName = QStringLiteral("tray.full.fill"); // not one of the sheet's icons
    NewTodoListSheet edit(*state, odd);
    EXPECT_TRUE(edit.isEditMode());
    EXPECT_EQ(edit.title(), QStringLiteral("编辑分类清单"));
    EXPECT_EQ(edit.name(), QStringLiteral("工作协同"));
    EXPECT_EQ(edit.icon(), QStringLiteral("tray.full.fill"));
    EXPECT_EQ(edit.standardFooter()->confirmButton()->text(), QStringLiteral("保存修改"));
    edit.setSelectedIconName(QStringLiteral("globe"));
    edit.reject(); // cancelled: nothing is written
    EXPECT_EQ(vm().todoLists().first().iconName, QStringLiteral("briefcase.fill"));
}

TEST_F(TodosMainViewTest, ANewEmptyListShowsTheEmptyState)
{
    // Creating a list also selects it, which is why the page shows the new title with no selection
    // step.
    ASSERT_TRUE(vm().createTodoList(QStringLiteral("空清单"), "C2185B", "star.fill"));
    settle();
    EXPECT_EQ(page->headerTitle(), QStringLiteral("空清单"));
    EXPECT_TRUE(page->isEmptyStateShown());
    EXPECT_EQ(page->headerSubtitle(), QStringLiteral("0 项待办 · 0 项已完成"));
    page->quickAddBar()->field()->setFocus();
    settle();
    screenshot(QStringLiteral("todos-empty"));
}

TEST_F(TodosMainViewTest, DeletingTheSelectedListAsksFirstAndFallsBackToToday)
{
    TodoSubSidebarView *sidebar = page->subSidebar();
    // A copy is taken because the list leaves the view model when it is deleted, while the sidebar
    // calls still need its values.
    const TodoList work = *vm().list(QStringLiteral("list-work"));
    sidebar->selectList(work);
    settle();
    // Only opens the alert; the list is deleted when the confirm button is clicked.
    sidebar->requestDeleteList(work);
    ASSERT_TRUE(sidebar->deleteListAlert());
    EXPECT_EQ(sidebar->deleteListAlert()->message(),
        QStringLiteral(
            "删除清单「工作协同」后，清单内的待办事项将自动转入「收集箱」，不会被删除。"));
    QPushButton *confirm = sidebar->deleteListAlert()->confirmButton();
    EXPECT_EQ(confirm->text(), QStringLiteral("确认删除"));
    confirm->click();
    settle();
    EXPECT_EQ(vm().selectedSmartFilter(), TodoSmartFilter::today());
    EXPECT_EQ(sidebar->listRows().size(), 2);
    // The inbox held one open to-do before, and the two that move in make three.
    EXPECT_EQ(vm().inboxPendingCount(), 3) << "the list's two open to-dos moved to the inbox";
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已删除清单"));
}
