/*
 * Checks the to-do view model and the quick-add bar's model against the shared repository, with no
 * widgets involved. Rows are written either through the view model, which then shows the result
 * itself, or straight to the repository, after which loadData() has to run before counts, filters
 * and the selection can be trusted to match. A clock held by the fixture decides what counts as
 * today or overdue. Toast messages are collected in order, so a test can tell success, silence and
 * failure apart. Failures are produced by blocking writes to the tables.
 */
#include "features/todos/TodosViewModel.h"

#include "features/todos/TodoQuickAddModel.h"
#include "features/todos/TodoTestHelpers.h"

#include <gtest/gtest.h>

using TodoTest::local;
using TodoTest::titles;
using TodoTest::todo;

namespace {

// Each test has its own view model but works on the one shared repository, so SetUp() resets the
// stored data before anything is saved. Both callbacks capture the fixture, which is sound because
// the view model is a member and ends with it.
class TodosViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TodoTest::useBerlinTime();
        TodoTest::reset();
        // The lambda reads the member at each call instead of capturing a value, so a test moves
        // the view model's time simply by assigning to now.
        viewModel.setClock([this] { return now; });
        viewModel.onShowToast = [this](const QString &message) { toasts << message; };
    }

    // Writes past the view model, so the view model does not know of the row until loadData(). The
    // item is handed back so that a test can build, save and keep it in one expression; its id
    // then serves for later saves of the same row.
    TodoItem saved(TodoItem item)
    {
        EXPECT_TRUE(repository.saveTodo(item));
        return item;
    }

    Date now = local(2024, 3, 14, 12);
    TodoRepository &repository = TodoRepository::shared();
    TodosViewModel viewModel;
    QStringList toasts;
};

} // namespace

TEST_F(TodosViewModelTest, SortsOpenBeforeCompletedThenByTheMode)
{
    // The last argument is the creation time, rising from 10 to 60, so ties and the creation order
    // can be read off the numbers. Priorities are set on three items only; the rest keep what the
    // helper gives them.
    TodoItem soon = todo(QStringLiteral("soon"), local(2024, 3, 15), false, 10);
    soon.priority = TodoPriority::low;
    TodoItem later = todo(QStringLiteral("later"), local(2024, 3, 20), false, 20);
    later.priority = TodoPriority::high;
    TodoItem undatedOld = todo(QStringLiteral("undated old"), std::nullopt, false, 30);
    TodoItem undatedNew = todo(QStringLiteral("undated new"), std::nullopt, false, 40);
    undatedNew.priority = TodoPriority::high;
    TodoItem doneDated = todo(QStringLiteral("done dated"), local(2024, 3, 1), true, 50);
    TodoItem doneUndated = todo(QStringLiteral("done undated"), std::nullopt, true, 60);
    // The input order matches none of the expected results, so a sort that did nothing would fail
    // in each mode.
    const QList<TodoItem> all { doneUndated, undatedOld, later, doneDated, undatedNew, soon };

    const auto order = [&](TodoSortMode mode) {
        return titles(TodosViewModel::filtered(all, TodoSmartFilter::all(), QString(), mode, now));
    };
    // Dated to-dos come first, the 15th before the 20th, and undated ones follow with the newer
    // first: 40 before 30. The completed pair forms its own block at the end, again dated before
    // undated.
    EXPECT_EQ(order(TodoSortMode::dueDate),
        (QStringList {
            "soon", "later", "undated new", "undated old", "done dated", "done undated" }));
    EXPECT_EQ(order(TodoSortMode::priority),
        (QStringList {
            "undated new", "later", "soon", "undated old", "done undated", "done dated" }))
        << "two high to-dos: the one created later first";
    // Newest first within each block: 40, 30, 20, 10 for the open ones, then 60, 50. The completed
    // ones have the highest creation times and still come last, so completion outranks the mode.
    EXPECT_EQ(order(TodoSortMode::createdAt),
        (QStringList {
            "undated new", "undated old", "later", "soon", "done undated", "done dated" }));
    EXPECT_EQ(order(TodoSortMode::title),
        (QStringList {
            "later", "soon", "undated new", "undated old", "done dated", "done undated" }));
}

TEST_F(TodosViewModelTest, SearchTrimsAndFindsTitlesNotesTagsAndSubtasks)
{
    TodoItem item = todo(QStringLiteral("Plan"));
    item.notes = QStringLiteral("Budget DETAILS");
    item.tags = { QStringLiteral("Kelo") };
    item.subtasks
        = { TodoSubtask { QStringLiteral("S"), QStringLiteral("call back"), false, Date { 1 } } };
    // The first query matches the subtask only after its blanks and newline are trimmed and case
    // is ignored. The last one trims to nothing, and an empty search matches every to-do instead
    // of none.
    for (const char *query : { "  CALL Back \n", "plan", "details", "KELO", "  " })
        EXPECT_TRUE(TodosViewModel::matchesSearch(item, QString::fromUtf8(query))) << query;
    EXPECT_FALSE(TodosViewModel::matchesSearch(item, QStringLiteral("zzz")));
}

TEST_F(TodosViewModelTest, CountsTagsAndProgress)
{
    TodoItem blankList = saved(todo(QStringLiteral("blank list"), local(2024, 3, 13)));
    // The copy returned by the first save keeps its id, so saving it again replaces the row. Were
    // it a second row, the pending count below would be 4 and not 3.
    blankList.listId = QStringLiteral("   ");
    saved(blankList);
    TodoItem inboxNamed = todo(QStringLiteral("inbox named"), local(2024, 3, 14, 18));
    inboxNamed.listId = QStringLiteral("inbox");
    // One tag has a leading blank and one is empty. The tag list trims the first into the same
    // entry as "work" and drops the second, which leaves two names from four stored tags.
    inboxNamed.tags = { QStringLiteral(" work"), QStringLiteral("") };
    saved(inboxNamed);
    TodoItem inList = todo(QStringLiteral("in list"), local(2024, 3, 19));
    inList.listId = QStringLiteral("L");
    inList.tags = { QStringLiteral("work"), QStringLiteral("Alpha") };
    saved(inList);
    TodoItem doneToday = todo(QStringLiteral("done today"), local(2024, 3, 22), true);
    // Due on the 22nd but completed on the 14th: it enters today's progress through its completion
    // time, not its due date.
    doneToday.completedAt = local(2024, 3, 14, 8);
    doneToday.listId = QStringLiteral("L");
    saved(doneToday);
    viewModel.loadData();

    EXPECT_EQ(viewModel.pendingTodoCount(), 3);
    EXPECT_EQ(viewModel.todayPendingCount(), 2) << "due today and overdue";
    EXPECT_EQ(viewModel.next7DaysPendingCount(), 2);
    EXPECT_EQ(viewModel.inboxPendingCount(), 2) << "blank and \"inbox\" list ids are the inbox";
    EXPECT_EQ(viewModel.completedTodoCount(), 1);
    EXPECT_EQ(viewModel.pendingCountForListId(QStringLiteral("L")), 1);
    // An item does carry the id "inbox", yet the count per list gives 0, because that id means no
    // list at all. Such items are counted by inboxPendingCount() only.
    EXPECT_EQ(viewModel.pendingCountForListId(QStringLiteral("inbox")), 0);
    EXPECT_EQ(viewModel.allTags(), (QStringList { "Alpha", "work" }));
    EXPECT_EQ(viewModel.pendingCountForTag(QStringLiteral("work")), 1)
        << "the tag with a leading blank is not counted under the trimmed text";
    EXPECT_TRUE(viewModel.hasOverdueTodos());
    // Relevant today: the overdue one, the one due today, the one completed today.
    EXPECT_DOUBLE_EQ(viewModel.todayProgress(), 1.0 / 3.0);

    viewModel.setSelectedSmartFilter(TodoSmartFilter::inbox());
    EXPECT_EQ(titles(viewModel.filteredTodos()), (QStringList { "blank list", "inbox named" }));
    viewModel.setSelectedSmartFilter(TodoSmartFilter::tag(QStringLiteral("work")));
    EXPECT_EQ(titles(viewModel.filteredTodos()), QStringList { "in list" });
    viewModel.setSelectedSmartFilter(TodoSmartFilter::customList(QStringLiteral("L")));
    EXPECT_EQ(titles(viewModel.filteredTodos()), (QStringList { "in list", "done today" }));

    TodoTest::reset();
    viewModel.loadData();
    // With no to-dos there is nothing to divide by, and the progress is defined as 0.
    EXPECT_EQ(viewModel.todayProgress(), 0.0);
}

TEST_F(TodosViewModelTest, LoadingClearsASelectionThatIsGone)
{
    const TodoItem kept = saved(todo(QStringLiteral("kept")));
    const TodoItem gone = saved(todo(QStringLiteral("gone")));
    viewModel.setSelectedTodo(kept);
    viewModel.setTodoDetailDrawerOpen(true);
    // The row is changed behind the view model's back. Loading has to find the selected to-do
    // again by its id and take the stored version, or the drawer would go on showing the old
    // title.
    TodoItem renamed = kept;
    renamed.title = QStringLiteral("renamed");
    saved(renamed);
    viewModel.loadData();
    EXPECT_EQ(viewModel.selectedTodo()->title, QStringLiteral("renamed"));

    viewModel.setSelectedTodo(gone);
    repository.deleteTodo(gone.id);
    viewModel.loadData();
    EXPECT_FALSE(viewModel.selectedTodo());
    EXPECT_TRUE(viewModel.isTodoDetailDrawerOpen()) << "the drawer flag is left to the drawer";
}

TEST_F(TodosViewModelTest, EditingSubtasksAndTodos)
{
    const TodoItem item = saved(todo(QStringLiteral("item")));
    const TodoItem other = saved(todo(QStringLiteral("other")));
    viewModel.loadData();
    viewModel.setSelectedTodo(item);
    viewModel.setTodoDetailDrawerOpen(true);

    viewModel.addSubtask(item, QStringLiteral("  Call back  "));
    // Blanks and a newline trim to nothing, so no second subtask appears and the size checked
    // below stays 1.
    viewModel.addSubtask(item, QStringLiteral(" \n "));
    // A copy, not a reference: its updatedAt has to keep the old time for the comparison after the
    // clock has moved on.
    TodoItem current = *viewModel.selectedTodo();
    ASSERT_EQ(current.subtasks.size(), 1);
    EXPECT_EQ(current.subtasks.first().title, QStringLiteral("Call back"));
    EXPECT_EQ(current.updatedAt, now);

    // The minute makes a save visible. An unknown subtask id must leave updatedAt at the earlier
    // time, while the real toggle that follows stamps the new one.
    now = now.addingSeconds(60);
    viewModel.toggleSubtask(current, QStringLiteral("missing"));
    EXPECT_EQ(viewModel.selectedTodo()->updatedAt, current.updatedAt) << "nothing saved";
    viewModel.toggleSubtask(current, current.subtasks.first().id);
    EXPECT_TRUE(viewModel.selectedTodo()->subtasks.first().isCompleted);
    viewModel.deleteSubtask(*viewModel.selectedTodo(), QStringLiteral("missing"));
    EXPECT_EQ(viewModel.selectedTodo()->updatedAt, now);
    EXPECT_TRUE(toasts.isEmpty()) << "checklist edits show no toast";

    viewModel.deleteTodo(other);
    EXPECT_TRUE(viewModel.isTodoDetailDrawerOpen()) << "another to-do leaves the drawer open";
    viewModel.deleteTodo(item);
    // Deleting the selected to-do through the view model closes the drawer as well, unlike
    // loadData(), which clears the selection but leaves the flag.
    EXPECT_FALSE(viewModel.isTodoDetailDrawerOpen());
    EXPECT_FALSE(viewModel.selectedTodo());
    EXPECT_TRUE(viewModel.allTodos().isEmpty());
    EXPECT_EQ(toasts, (QStringList { "已删除待办: other", "已删除待办: item" }));
}

TEST_F(TodosViewModelTest, ListsAreCreatedUpdatedAndDeleted)
{
    // A name of blanks only is refused through the return value alone; no toast is shown, so the
    // caller has to react to false.
    EXPECT_FALSE(viewModel.createTodoList(QStringLiteral("  \n"), "D97B29", "folder.fill"));
    EXPECT_TRUE(toasts.isEmpty());
    ASSERT_TRUE(viewModel.createTodoList(QStringLiteral("  读书 计划 "), "1976D2", "book.fill"));
    const TodoList first = viewModel.todoLists().first();
    EXPECT_EQ(first.name, QStringLiteral("读书 计划"));
    EXPECT_EQ(first.sortOrder, 1);
    EXPECT_EQ(viewModel.selectedSmartFilter(), TodoSmartFilter::customList(first.id));
    EXPECT_EQ(toasts.last(), QStringLiteral("已创建分类清单: 读书 计划"));

    repository.saveTodoList(TodoTest::list(QStringLiteral("seven"), QStringLiteral("七"), 7));
    viewModel.loadData();
    // The new list goes after the highest sort order in use: 7 gives 8. Counting the two existing
    // lists would give 3 and place it before "seven".
    ASSERT_TRUE(viewModel.createTodoList(QStringLiteral("八"), "2E7D32", "star.fill"));
    EXPECT_EQ(viewModel.todoLists().last().sortOrder, 8);

    TodoItem inFirst = todo(QStringLiteral("in first"));
    inFirst.listId = first.id;
    saved(inFirst);
    // Creating the last list also selected it, so the filter has to be put back on the first one
    // before the deletions can show that only deleting the selected list changes it.
    viewModel.setSelectedSmartFilter(TodoSmartFilter::customList(first.id));
    viewModel.deleteTodoList(QStringLiteral("seven"));
    EXPECT_EQ(viewModel.selectedSmartFilter(), TodoSmartFilter::customList(first.id));
    viewModel.deleteTodoList(first.id);
    EXPECT_EQ(viewModel.selectedSmartFilter(), TodoSmartFilter::today());
    // The to-do outlives its list and is counted in the inbox. It was saved straight to the
    // repository, so the count also shows that the to-dos were read again.
    EXPECT_EQ(viewModel.inboxPendingCount(), 1);
    EXPECT_EQ(toasts.last(), QStringLiteral("已删除清单"));
}

TEST_F(TodosViewModelTest, FailedWritesAreReportedAsFailures)
{
    // Stored as completed so that clearCompletedTodos() has a row to delete and therefore a write
    // that can fail.
    const TodoItem item = saved(todo(QStringLiteral("item"), std::nullopt, true));
    repository.saveTodoList(TodoTest::list(QStringLiteral("L"), QStringLiteral("工作")));
    viewModel.loadData();
    viewModel.setSelectedSmartFilter(TodoSmartFilter::customList(QStringLiteral("L")));
    // The blocks come after the set-up saves, which would fail too otherwise. Inserts and updates
    // are both blocked because a save may take either form.
    TestSupport::failWrites("todo_items", "INSERT");
    TestSupport::failWrites("todo_items", "UPDATE");
    TestSupport::failWrites("todo_items", "DELETE");
    TestSupport::failWrites("todo_lists", "INSERT");
    TestSupport::failWrites("todo_lists", "UPDATE");
    TestSupport::failWrites("todo_lists", "DELETE");

    viewModel.deleteTodo(item);
    viewModel.clearCompletedTodos();
    viewModel.addSubtask(item, QStringLiteral("x"));
    viewModel.toggleTodoCompletion(item.id);
    EXPECT_FALSE(viewModel.createTodoList(QStringLiteral("新"), "D97B29", "folder.fill"));
    EXPECT_FALSE(viewModel.updateTodoList(viewModel.todoLists().first()));
    viewModel.deleteTodoList(QStringLiteral("L"));
    // One message per call, in call order. The two equal ones belong to addSubtask() and
    // toggleTodoCompletion(), which share the message for a failed save.
    EXPECT_EQ(toasts,
        (QStringList { "删除待办失败", "清空已完成待办失败", "保存待办失败", "保存待办失败",
            "创建清单失败", "更新清单失败", "删除清单失败" }));
    EXPECT_EQ(viewModel.selectedSmartFilter(), TodoSmartFilter::customList(QStringLiteral("L")))
        << "a list that could not be deleted stays selected";
    // After seven failed calls the view model still holds the item as stored, with no unsaved
    // subtask and its completion unchanged.
    EXPECT_EQ(viewModel.allTodos(), QList<TodoItem> { item });
}

TEST_F(TodosViewModelTest, QuickAddTakesItsDefaultsFromTheFilter)
{
    repository.saveTodoList(TodoTest::list(QStringLiteral("L"), QStringLiteral("工作")));
    viewModel.loadData();
    TodoQuickAddModel bar(viewModel);
    bar.applyFilterDefaults();
    EXPECT_EQ(bar.selectedDueDate, local(2024, 3, 14));
    EXPECT_EQ(bar.dueChipText(), QStringLiteral("今天"));

    bar.inputTitle = QStringLiteral(" \n ");
    EXPECT_FALSE(bar.canSubmit());
    EXPECT_FALSE(bar.createTodo());

    bar.inputTitle = QStringLiteral("  写周报 \n");
    bar.selectedPriority = TodoPriority::high;
    bar.selectedDueDate.reset(); // cleared: the "today" filter still dates it today
    ASSERT_TRUE(bar.createTodo());
    TodoItem created = viewModel.allTodos().first();
    EXPECT_EQ(created.title, QStringLiteral("写周报"));
    EXPECT_EQ(created.dueDate, local(2024, 3, 14));
    EXPECT_EQ(created.priority, TodoPriority::high);
    EXPECT_EQ(toasts.last(), QStringLiteral("已创建待办: 写周报"));
    // A successful creation empties the title and resets the priority, so one to-do's choices do
    // not leak into the next. The failure case at the end shows the opposite for the title.
    EXPECT_TRUE(bar.inputTitle.isEmpty());
    EXPECT_EQ(bar.selectedPriority, TodoPriority::none);

    viewModel.setSelectedSmartFilter(TodoSmartFilter::next7Days());
    bar.applyFilterDefaults();
    EXPECT_EQ(bar.selectedDueDate, local(2024, 3, 14));
    bar.selectedDueDate.reset();
    bar.inputTitle = QStringLiteral("no date");
    ASSERT_TRUE(bar.createTodo());

    viewModel.setSelectedSmartFilter(TodoSmartFilter::customList(QStringLiteral("L")));
    bar.applyFilterDefaults();
    EXPECT_EQ(bar.selectedListId, QStringLiteral("L"));
    bar.selectedListId.reset(); // "收集箱" chosen: the list filter still files it there
    bar.setDueDate(7);
    EXPECT_EQ(bar.dueChipText(), QStringLiteral("已设日期"));
    bar.inputTitle = QStringLiteral("in list");
    ASSERT_TRUE(bar.createTodo());
    EXPECT_EQ(viewModel.pendingCountForListId(QStringLiteral("L")), 1);

    // Looked up by title so that the check does not depend on the sort order. The optional keeps a
    // copy, which stays valid after the loop.
    std::optional<TodoItem> undated;
    for (const TodoItem &item : viewModel.allTodos()) {
        if (item.title == QLatin1String("no date"))
            undated = item;
    }
    ASSERT_TRUE(undated);
    EXPECT_FALSE(undated->dueDate) << "next 7 days gives no date once the chip is cleared";

    // Blocking inserts alone is enough here, since a new to-do has no row that could be updated.
    TestSupport::failWrites("todo_items", "INSERT");
    bar.inputTitle = QStringLiteral("kept on failure");
    EXPECT_FALSE(bar.createTodo());
    EXPECT_EQ(bar.inputTitle, QStringLiteral("kept on failure"));
    EXPECT_EQ(toasts.last(), QStringLiteral("创建待办失败"));
}
