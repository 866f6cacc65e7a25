#include "app/ApplicationSetup.h"
#include "app/FeatureList.h"
#include "app/MainWindow.h"
#include "app/RootView.h"

#include "features/todos/TodoRepository.h"
#include "features/todos/TodosViewModel.h"
#include "features/todos/views/TodoDetailDrawerView.h"
#include "features/todos/views/TodoNotesSection.h"
#include "features/todos/views/TodosMainView.h"

#include "features/todos/TodoTestHelpers.h"

#include "core/Theme.h"
#include "core/ui/DetailModeSwitchPicker.h"
#include "state/KeloState.h"

#include "support/Typing.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestSupport::settle;

using TestSupport::typeText;

std::optional<TodoItem> stored(const QString &id)
{
    for (const TodoItem &todo : TodoRepository::shared().fetchTodos()) {
        if (todo.id == id)
            return todo;
    }
    return std::nullopt;
}

// Text typed into the open to-do drawer is saved whichever way the user leaves the page, as
// closing the drawer saves it.
class PageLeaveSavesTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplicationSetup::prepare();
        ThemeManager::shared().setCurrentTheme(AppThemeType::classicAmber);
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        TodoTest::reset();
        todo = TodoTest::todo(QStringLiteral("写周报"));
        ASSERT_TRUE(TodoRepository::shared().saveTodo(todo));
        settle();
    }

    void TearDown() override
    {
        ThemeManager::shared().setCurrentTheme(AppThemeType::classicAmber);
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        settle();
    }

    TodosMainView *todosPage(MainWindow &window)
    {
        return qobject_cast<TodosMainView *>(window.rootView()->currentPage());
    }

    // Opens the to-do in the drawer, switches it to editing and types a title and notes.
    void typeIntoTheDrawer(MainWindow &window)
    {
        KeloState &state = window.rootView()->state();
        state.setSelectedNav(NavSection::todos);
        settle();
        state.openTodoDetail(todo);
        settle();
        TodosMainView *page = todosPage(window);
        ASSERT_TRUE(page);
        page->finishAnimations();
        ASSERT_TRUE(page->drawer());
        DetailModeSwitchPicker *modes = page->drawer()->modeSwitch();
        QTest::mouseClick(modes, Qt::LeftButton, {}, modes->segmentRect(1).center());
        settle();
        page->drawer()->titleField()->end(false);
        typeText(page->drawer()->titleField(), QStringLiteral("（草稿）"));
        typeText(page->drawer()->notes()->editor(), QStringLiteral("未保存的备注"));
        ASSERT_EQ(stored(todo.id)->notes, QString()) << "nothing is saved while typing";
    }

    TodoItem todo;
};

} // namespace

TEST_F(PageLeaveSavesTest, EveryWayOutOfThePageSavesTheTypedText)
{
    const struct
    {
        const char *way;
        std::function<void(MainWindow &)> leave;
    } ways[] = {
        { "switching section",
            [](MainWindow &window) {
                window.rootView()->state().setSelectedNav(NavSection::memos);
            } },
        { "changing the palette",
            [](MainWindow &) { ThemeManager::shared().setCurrentTheme(AppThemeType::cyberBlue); } },
        { "changing the appearance",
            [](MainWindow &) { ThemeManager::shared().setAppearanceMode(AppearanceMode::dark); } },
        { "closing the window", [](MainWindow &window) { window.close(); } },
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.way);
        SetUp();
        KeloState windowState(FeatureList::models());
        MainWindow window(windowState);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        typeIntoTheDrawer(window);
        if (HasFatalFailure())
            return;

        way.leave(window);
        settle();
        // Saved by the time the page has gone, not only when the window is destroyed.
        const auto saved = stored(todo.id);
        ASSERT_TRUE(saved);
        EXPECT_EQ(saved->title, QStringLiteral("写周报（草稿）"));
        EXPECT_EQ(saved->notes, QStringLiteral("未保存的备注"));
        if (window.isVisible()) {
            // Back on the page, the drawer is still open and shows what was typed.
            window.rootView()->state().setSelectedNav(NavSection::todos);
            settle();
            TodosMainView *page = todosPage(window);
            ASSERT_TRUE(page);
            page->finishAnimations();
            ASSERT_TRUE(page->drawer());
            EXPECT_EQ(
                page->drawer()->notes()->editor()->toPlainText(), QStringLiteral("未保存的备注"));
        }
        TearDown();
    }
}
