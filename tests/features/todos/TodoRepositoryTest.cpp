/*
 * Checks how to-dos and lists are written to and read from the database, using the shared
 * repository on real tables that are emptied before each test. Tests save through the repository
 * and read back through its fetch calls, dropping to raw SQL where a row must be malformed or its
 * stored text inspected. Failures are provoked by blocking chosen operations on a table, then
 * checking the return value, the log line and that the rows are unchanged. Blocks and rows outlive
 * a test body, so the reset at set-up is what keeps tests independent.
 */
#include "features/todos/TodoRepository.h"

#include "core/SqlStatement.h"
#include "features/todos/TodoTestHelpers.h"

#include <gtest/gtest.h>

#include <functional>

using TodoTest::todo;

namespace {

class TodoRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override { TodoTest::reset(); }
    TodoRepository &repository = TodoRepository::shared();

    // Returns a column's stored text without the repository's parsing, which turns unreadable JSON
    // into an empty list and so hides whether the text survived. A column name can't be bound as a
    // parameter, so it is inserted into the SQL and must be a plain literal from the test; the id
    // is bound. A missing row gives a null string.
    static QString rawColumn(const QString &id, const char *column)
    {
        auto &database = DatabaseManager::shared();
        // The statement is prepared, stepped and destroyed inside the block, so it never outlives
        // its turn on the database queue.
        return database.dbQueue.sync([&] {
            SqlStatement statement(database.db(),
                QStringLiteral("SELECT %1 FROM todo_items WHERE id = ?;")
                    .arg(QLatin1String(column)));
            statement.bind(1, id);
            return statement.step() ? statement.text(0) : QString();
        });
    }

    // Fetches everything and picks by id. A missing row gives nullopt, so tests assert on the
    // result before reading several fields from it.
    std::optional<TodoItem> stored(const QString &id) const
    {
        for (const TodoItem &item : repository.fetchTodos()) {
            if (item.id == id)
                return item;
        }
        return std::nullopt;
    }
};

} // namespace

// Each value is chosen to expose a lossy conversion: fractions of a second, text outside ASCII,
// quotes inside JSON and a repeated tag. Fields left at their default would pass even if the
// repository forgot them, so isAllDay and sortOrder are set too.
TEST_F(TodoRepositoryTest, RoundTripsEveryFieldExactly)
{
    // Dates are compared exactly, so the fraction has to come back as the same double; rounding to
    // milliseconds would fail.
    TodoItem item = todo(QStringLiteral("写周报"), Date { 1710000000.123456789 });
    item.listId = QStringLiteral("list-work");
    item.notes = QStringLiteral("# 标题\n\n- 列表");
    item.isCompleted = true;
    item.completedAt = Date { 1710001234.987654321 };
    item.isAllDay = false;
    item.priority = TodoPriority::medium;
    // The repeated tag must survive: refusing duplicates is the editor's job, and storage keeps
    // the list as given.
    item.tags = { QStringLiteral("重要"), QStringLiteral("Kelo"), QStringLiteral("重要") };
    item.subtasks = { TodoSubtask {
        QStringLiteral("S1"), QStringLiteral("第一步 \"quoted\""), true, Date { 1709999999.5 } } };
    item.sortOrder = 7;
    item.createdAt = Date { 1709990000.25 };
    item.updatedAt = Date { 1709995000.75 };
    ASSERT_TRUE(repository.saveTodo(item));
    EXPECT_EQ(stored(item.id), item);

    const TodoList list { QStringLiteral("L1"), QStringLiteral("读书"), QStringLiteral("1976D2"),
        QStringLiteral("book.fill"), 3, true, 10.5, 11.5 };
    ASSERT_TRUE(repository.saveTodoList(list));
    EXPECT_EQ(repository.fetchTodoLists(), QList<TodoList> { list });
}

// Covers rows the repository would not write itself. An unknown priority reads as none and
// unreadable JSON as an empty list, so one bad column doesn't hide the to-do.
TEST_F(TodoRepositoryTest, ReadsOddRowsDefensively)
{
    TodoItem empty = todo(QStringLiteral("empty list id"));
    empty.listId = QString();
    ASSERT_TRUE(repository.saveTodo(empty));
    EXPECT_TRUE(TodoTest::sql(QStringLiteral(
        "INSERT INTO todo_items (id, title, notes, priority, tags_json, subtasks_json, created_at, "
        "updated_at) VALUES ('odd', 'odd', NULL, 'urgent', 'not json', '[{\"id\":1}]', 5, 5);")));

    const auto read = stored(QStringLiteral("odd"));
    ASSERT_TRUE(read);
    EXPECT_EQ(read->priority, TodoPriority::none);
    EXPECT_TRUE(read->tags.isEmpty());
    EXPECT_TRUE(read->subtasks.isEmpty());
    EXPECT_EQ(read->notes, QString());
    EXPECT_EQ(read->title, QStringLiteral("odd")) << "the rest of the row is still read";
    EXPECT_FALSE(stored(empty.id)->listId) << "an empty list id is stored as NULL";

    // Saving the to-do without touching its unreadable columns keeps their stored text.
    TodoItem edited = *read;
    edited.title = QStringLiteral("renamed");
    ASSERT_TRUE(repository.saveTodo(edited));
    // Reading through the repository would give an empty list whether the text was kept or
    // overwritten with an empty array, so the raw column is compared. Writing the parsed lists
    // back blindly would destroy data that merely couldn't be read.
    EXPECT_EQ(rawColumn(QStringLiteral("odd"), "tags_json"), QStringLiteral("not json"));
    EXPECT_EQ(rawColumn(QStringLiteral("odd"), "subtasks_json"), QStringLiteral("[{\"id\":1}]"));
    EXPECT_EQ(stored(QStringLiteral("odd"))->title, QStringLiteral("renamed"));
}

TEST_F(TodoRepositoryTest, UpsertsKeepCreationTimeAndOrderReads)
{
    TodoList list = TodoTest::list(QStringLiteral("L"), QStringLiteral("旧名"));
    ASSERT_TRUE(repository.saveTodoList(list));
    // The helper creates the list with both times at 100. The second save offers 999 and 500: the
    // creation time stays 100, while updatedAt takes the 500.
    list.name = QStringLiteral("新名");
    list.createdAt = Date { 999 };
    list.updatedAt = Date { 500 };
    ASSERT_TRUE(repository.saveTodoList(list));
    // value(0) gives a default list when nothing was fetched, so an empty result fails the
    // comparisons below without an invalid access.
    const TodoList read = repository.fetchTodoLists().value(0);
    EXPECT_EQ(read.name, QStringLiteral("新名"));
    EXPECT_EQ(read.createdAt, Date { 100 }) << "an update keeps created_at";
    EXPECT_EQ(read.updatedAt, Date { 500 });

    // The creation times work against the other sort keys. "done" is the newest at 50 yet comes
    // last because it is completed; "first by order" is the oldest at 1 yet leads through its
    // sortOrder of -1. Only "newer" and "older" are ordered by creation time, newest first.
    TodoItem done = todo(QStringLiteral("done"), std::nullopt, true, 50);
    TodoItem older = todo(QStringLiteral("older"), std::nullopt, false, 10);
    TodoItem newer = todo(QStringLiteral("newer"), std::nullopt, false, 20);
    TodoItem first = todo(QStringLiteral("first by order"), std::nullopt, false, 1);
    first.sortOrder = -1;
    for (const TodoItem &item : { done, older, newer, first })
        ASSERT_TRUE(repository.saveTodo(item));
    EXPECT_EQ(TodoTest::titles(repository.fetchTodos()),
        (QStringList { QStringLiteral("first by order"), QStringLiteral("newer"),
            QStringLiteral("older"), QStringLiteral("done") }));
}

TEST_F(TodoRepositoryTest, TogglingSetsAndClearsTheCompletionTime)
{
    const TodoItem item = todo(QStringLiteral("t"));
    ASSERT_TRUE(repository.saveTodo(item));
    // Starts as true so that the check below proves the call resets it on success.
    bool failed = true;
    const auto completed = repository.toggleTodoCompletion(item.id, Date { 2000.5 }, &failed);
    ASSERT_TRUE(completed);
    EXPECT_FALSE(failed);
    EXPECT_TRUE(stored(item.id)->isCompleted);
    EXPECT_EQ(stored(item.id)->completedAt, Date { 2000.5 });
    EXPECT_EQ(stored(item.id)->updatedAt, Date { 2000.5 });

    repository.toggleTodoCompletion(item.id, Date { 3000 }, &failed);
    EXPECT_FALSE(stored(item.id)->isCompleted);
    EXPECT_FALSE(stored(item.id)->completedAt);

    // An unknown id also returns nothing, so the return value alone can't tell it from a failed
    // write; the flag does. The row count shows that no to-do was created for the id.
    EXPECT_FALSE(repository.toggleTodoCompletion(QStringLiteral("missing"), Date { 1 }, &failed));
    EXPECT_FALSE(failed) << "an unknown id is no failure";
    EXPECT_EQ(repository.fetchTodos().size(), 1);
}

TEST_F(TodoRepositoryTest, DeletingAListMovesItsTodosToTheInbox)
{
    ASSERT_TRUE(
        repository.saveTodoList(TodoTest::list(QStringLiteral("L"), QStringLiteral("工作"))));
    TodoItem inList = todo(QStringLiteral("in list"));
    inList.listId = QStringLiteral("L");
    ASSERT_TRUE(repository.saveTodo(inList));

    ASSERT_TRUE(repository.deleteTodoList(QStringLiteral("L")));
    EXPECT_TRUE(repository.fetchTodoLists().isEmpty());
    // The to-do itself must survive the deletion of its list; only its list id is cleared.
    ASSERT_TRUE(stored(inList.id));
    EXPECT_FALSE(stored(inList.id)->listId);
}

TEST_F(TodoRepositoryTest, AFailedListDeletionChangesNothing)
{
    ASSERT_TRUE(
        repository.saveTodoList(TodoTest::list(QStringLiteral("L"), QStringLiteral("工作"))));
    TodoItem inList = todo(QStringLiteral("in list"));
    inList.listId = QStringLiteral("L");
    ASSERT_TRUE(repository.saveTodo(inList));
    // Blocks only the removal of the list, leaving updates of the to-dos possible. The deletion
    // therefore fails after its first step has worked, which is the case that needs a transaction.
    TestSupport::failWrites("todo_lists", "DELETE");

    EXPECT_FALSE(repository.deleteTodoList(QStringLiteral("L")));
    EXPECT_EQ(repository.fetchTodoLists().size(), 1);
    EXPECT_EQ(stored(inList.id)->listId, QStringLiteral("L"))
        << "the release of the to-dos is rolled back with the failed delete";

    // The connection is usable afterwards: no transaction is left open.
    TodoTest::reset();
    ASSERT_TRUE(
        repository.saveTodoList(TodoTest::list(QStringLiteral("M"), QStringLiteral("生活"))));
    EXPECT_TRUE(repository.deleteTodoList(QStringLiteral("M")));
}

TEST_F(TodoRepositoryTest, EveryWriteReportsFailure)
{
    // Completed, so that deleteCompletedTodos() has a row to remove and can run into the block.
    const TodoItem item = todo(QStringLiteral("t"), std::nullopt, true);
    ASSERT_TRUE(repository.saveTodo(item));
    ASSERT_TRUE(
        repository.saveTodoList(TodoTest::list(QStringLiteral("L"), QStringLiteral("工作"))));
    TestSupport::failWrites("todo_items", "INSERT");
    TestSupport::failWrites("todo_items", "UPDATE");
    TestSupport::failWrites("todo_items", "DELETE");
    TestSupport::failWrites("todo_lists", "INSERT");
    TestSupport::failWrites("todo_lists", "UPDATE");

    EXPECT_FALSE(repository.saveTodo(todo(QStringLiteral("new"))));
    // The item already has a row, so this takes the update path, while the new to-do before it
    // takes the insert path. Both need their own block.
    EXPECT_FALSE(repository.saveTodo(item));
    EXPECT_FALSE(repository.deleteTodo(item.id));
    EXPECT_FALSE(repository.deleteCompletedTodos());
    EXPECT_FALSE(
        repository.saveTodoList(TodoTest::list(QStringLiteral("N"), QStringLiteral("新"))));
    EXPECT_FALSE(repository.deleteAll());
    // Starts as false, the opposite of the toggling test, so that a true result must come from the
    // call.
    bool failed = false;
    EXPECT_FALSE(repository.toggleTodoCompletion(item.id, Date { 1 }, &failed));
    EXPECT_TRUE(failed);
    EXPECT_FALSE(repository.seedDemoData(Date::now()));
    // Compares the whole item, so a refused write that still changed a field would show up here.
    EXPECT_EQ(repository.fetchTodos(), QList<TodoItem> { item });
}

TEST_F(TodoRepositoryTest, FailureLogLinesReadInChinese)
{
    const TodoItem item = todo(QStringLiteral("t"), std::nullopt, true);
    ASSERT_TRUE(repository.saveTodo(item));
    ASSERT_TRUE(
        repository.saveTodoList(TodoTest::list(QStringLiteral("L"), QStringLiteral("工作"))));
    // Blocks all three operations on both tables, after the rows are saved, so that whichever
    // statement a write starts with is refused.
    for (const char *operation : { "INSERT", "UPDATE", "DELETE" }) {
        TestSupport::failWrites("todo_items", operation);
        TestSupport::failWrites("todo_lists", operation);
    }
    // Pairs the expected message with the call that should log it. The calls capture by reference
    // and run later in the loop, while the item and repository are still alive.
    const std::pair<const char *, std::function<void()>> cases[] = {
        { "保存待办失败: write refused", [&] { repository.saveTodo(item); } },
        { "删除待办失败: write refused", [&] { repository.deleteTodo(item.id); } },
        { "清空已完成待办失败: write refused", [&] { repository.deleteCompletedTodos(); } },
        { "保存清单失败: write refused",
            [&] {
                repository.saveTodoList(TodoTest::list(QStringLiteral("N"), QStringLiteral("新")));
            } },
        { "删除清单失败: write refused", [&] { repository.deleteTodoList(QStringLiteral("L")); } },
        { "清空待办失败: write refused", [&] { repository.deleteAll(); } },
    };
    for (const auto &[expected, write] : cases) {
        testing::internal::CaptureStdout();
        write();
        // Ends the capture before the expectation runs, so a failure message reaches the real
        // output. Each capture has to be closed before the next case starts one.
        const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
        EXPECT_TRUE(
            log.contains(QStringLiteral("❌ [TodoRepository] ") + QString::fromUtf8(expected)))
            << log.toStdString();
    }
}

TEST_F(TodoRepositoryTest, SeedsSampleDataAndClearsEverything)
{
    ASSERT_TRUE(repository.seedDemoData(Date::now()));
    // Seeding a second time must not fail on rows that already exist, and the counts below hold
    // after both runs.
    ASSERT_TRUE(repository.seedDemoData(Date::now()));
    EXPECT_EQ(repository.fetchTodoLists().size(), 3) << "the sample lists are updated in place";
    const QList<TodoItem> todos = repository.fetchTodos();
    EXPECT_EQ(todos.size(), 12);
    EXPECT_EQ(std::count_if(todos.begin(), todos.end(),
                  [](const TodoItem &item) { return item.isCompleted; }),
        2);
    // Clears both tables, the sample lists included, not just the to-dos.
    EXPECT_TRUE(repository.deleteAll());
    EXPECT_TRUE(repository.fetchTodos().isEmpty());
    EXPECT_TRUE(repository.fetchTodoLists().isEmpty());
}
