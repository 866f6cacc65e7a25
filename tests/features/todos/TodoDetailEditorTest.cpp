// The detail drawer's save rules: the whole buffer is written, blank titles are refused, and
// pending title or notes edits are saved when the drawer closes or switches to another to-do.
#include "features/todos/TodoDetailEditor.h"

#include "features/todos/TodoTestHelpers.h"
#include "features/todos/TodosViewModel.h"

#include <gtest/gtest.h>

using TodoTest::local;
using TodoTest::todo;

namespace {

// Runs the editor against a real view model and repository, so each test can compare three things:
// the editor's buffer, the view model's selection and the stored row.
class TodoDetailEditorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TodoTest::useBerlinTime();
        TodoTest::reset();
        // The clock reads the member on each call, so assigning to now in the middle of a test
        // moves the time that later saves record.
        viewModel.setClock([this] { return now; });
        viewModel.onShowToast = [this](const QString &message) { toasts << message; };
        first = todo(QStringLiteral("first"));
        first.priority = TodoPriority::high;
        second = todo(QStringLiteral("second"));
        repository.saveTodo(first);
        repository.saveTodo(second);
        // Loading comes after both saves so that the view model knows the two to-dos before one is
        // opened.
        viewModel.loadData();
        open(first);
    }

    // Follows the steps of opening a to-do on screen: select it, open the drawer, then pass the
    // selection to the editor. When the editor still holds another to-do, receive() is also the
    // point where that one's pending text is saved.
    void open(const TodoItem &item)
    {
        viewModel.setSelectedTodo(item);
        viewModel.setTodoDetailDrawerOpen(true);
        editor.receive(*viewModel.selectedTodo());
    }

    // Reads the rows again on each call, so it shows what was written and not what the editor or
    // view model holds. An unknown id gives a default item with an empty id, which the deletion
    // test relies on.
    TodoItem stored(const QString &id) const
    {
        for (const TodoItem &item : repository.fetchTodos()) {
            if (item.id == id)
                return item;
        }
        return {};
    }

    Date now = local(2024, 3, 14, 23, 59);
    TodoRepository &repository = TodoRepository::shared();
    TodosViewModel viewModel;
    // Must stay declared after viewModel, which it is constructed from.
    TodoDetailEditor editor { viewModel };
    QStringList toasts;
    TodoItem first;
    TodoItem second;
};

} // namespace

TEST_F(TodoDetailEditorTest, SavingWritesTheWholeBufferAndKeepsABlankTitleOut)
{
    // A title of only whitespace doesn't make the save fail: the old title stays, and the rest of
    // the buffer is written. Notes are stored untrimmed.
    editor.title = QStringLiteral("  \n ");
    editor.notes = QStringLiteral("  notes keep their spaces \n");
    ASSERT_TRUE(editor.saveChanges(false));
    EXPECT_EQ(stored(first.id).title, QStringLiteral("first"));
    EXPECT_EQ(stored(first.id).notes, QStringLiteral("  notes keep their spaces \n"));
    EXPECT_EQ(toasts, QStringList { "已保存待办更改" });

    editor.title = QStringLiteral("  renamed \n");
    editor.setPriority(TodoPriority::low); // a row's pick stores pending text too, silently
    EXPECT_EQ(stored(first.id).title, QStringLiteral("renamed"));
    EXPECT_EQ(stored(first.id).priority, TodoPriority::low);
    // Still the one toast from the explicit save above.
    EXPECT_EQ(toasts.size(), 1);
}

TEST_F(TodoDetailEditorTest, CompletionTimeIsSetOnceAndClearedWhenReopened)
{
    editor.toggleCompletion();
    EXPECT_TRUE(stored(first.id).isCompleted);
    EXPECT_EQ(stored(first.id).completedAt, now);
    now = now.addingSeconds(30);
    editor.setCompleted(true); // picking the same state still saves, and keeps the time
    // The to-do was completed at 23:59:00 and picked again at 23:59:30. completedAt keeps the
    // first time, while updatedAt moves to the second.
    EXPECT_EQ(stored(first.id).completedAt, now.addingSeconds(-30));
    EXPECT_EQ(stored(first.id).updatedAt, now);
    editor.toggleCompletion();
    EXPECT_FALSE(stored(first.id).isCompleted);
    EXPECT_FALSE(stored(first.id).completedAt);
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(TodoDetailEditorTest, DueDatesAreStartsOfLocalDays)
{
    editor.setDueDateToday(); // chosen at 23:59
    EXPECT_EQ(stored(first.id).dueDate, local(2024, 3, 14));
    // Moves the clock to three days before the change, so a result built from 7 × 24 hours would
    // miss midnight.
    now = local(2024, 3, 28, 12);
    editor.setDueDate(7);
    EXPECT_EQ(stored(first.id).dueDate, local(2024, 4, 4)) << "across the daylight-saving change";
    editor.clearDueDate();
    EXPECT_FALSE(stored(first.id).dueDate);
    // Clearing the date leaves the to-do marked as all-day.
    EXPECT_TRUE(stored(first.id).isAllDay);
}

TEST_F(TodoDetailEditorTest, TagsAreTrimmedAndNotDuplicated)
{
    editor.newTagInput = QStringLiteral("  work ");
    editor.addTag();
    EXPECT_TRUE(editor.newTagInput.isEmpty());
    editor.newTagInput = QStringLiteral("work");
    editor.addTag();
    EXPECT_EQ(editor.newTagInput, QStringLiteral("work")) << "a duplicate stays in the field";
    // Tags are compared with case, so "Work" is a new tag beside "work". The blank input that
    // follows adds nothing.
    editor.newTagInput = QStringLiteral("Work");
    editor.addTag();
    editor.newTagInput = QStringLiteral("   ");
    editor.addTag();
    EXPECT_EQ(stored(first.id).tags, (QStringList { "work", "Work" }));

    // addTag() refuses duplicates, so the second "work" is put straight into the buffer.
    // removeTag() then has to turn work, Work, work into Work alone, and store the result.
    editor.tags.append(QStringLiteral("work"));
    editor.removeTag(QStringLiteral("work"));
    EXPECT_EQ(stored(first.id).tags, QStringList { "Work" }) << "every equal entry goes";
}

TEST_F(TodoDetailEditorTest, ChecklistEditsKeepTypedNotesUnsaved)
{
    editor.notes = QStringLiteral("typed, not saved");
    editor.newSubtaskInput = QStringLiteral("  Call back  ");
    editor.addSubtaskFromInput();
    EXPECT_TRUE(editor.newSubtaskInput.isEmpty());
    // Stops the test here if nothing was added, because first() on an empty list is not allowed.
    ASSERT_EQ(editor.todo().subtasks.size(), 1);
    EXPECT_EQ(editor.todo().subtasks.first().title, QStringLiteral("Call back"));
    EXPECT_EQ(editor.notes, QStringLiteral("typed, not saved"));
    // Adding a subtask stores the checklist but not the notes typed beside it; those stay in the
    // buffer until a save that includes them.
    EXPECT_EQ(stored(first.id).notes, QString());

    editor.toggleSubtask(editor.todo().subtasks.first().id);
    EXPECT_EQ(editor.todo().completedSubtaskCount(), 1);
    editor.newSubtaskInput = QStringLiteral("   ");
    editor.addSubtaskFromInput();
    EXPECT_EQ(editor.newSubtaskInput, QStringLiteral("   "));
}

TEST_F(TodoDetailEditorTest, ACompletionChangedElsewhereReachesTheBufferAlone)
{
    editor.title = QStringLiteral("typed");
    viewModel.toggleTodoCompletion(first.id); // from the row
    // The same to-do arrives again, so the editor takes over its completion but keeps the typed
    // title. Reloading the whole buffer here would lose what the user is typing.
    editor.receive(*viewModel.selectedTodo());
    EXPECT_TRUE(editor.isCompleted);
    EXPECT_EQ(editor.title, QStringLiteral("typed"));
}

TEST_F(TodoDetailEditorTest, ClosingOrSwitchingSavesPendingTitleAndNotes)
{
    editor.title = QStringLiteral("edited title");
    editor.notes = QStringLiteral("edited notes");
    // Receiving a different to-do first saves the pending text under the old id, then fills the
    // buffer from the new one.
    open(second);
    EXPECT_EQ(stored(first.id).title, QStringLiteral("edited title"));
    EXPECT_EQ(stored(first.id).notes, QStringLiteral("edited notes"));
    EXPECT_EQ(editor.title, QStringLiteral("second"));
    EXPECT_TRUE(toasts.isEmpty());

    editor.notes = QStringLiteral("second notes");
    editor.closeDrawer();
    EXPECT_EQ(stored(second.id).notes, QStringLiteral("second notes"));
    EXPECT_FALSE(viewModel.isTodoDetailDrawerOpen());
    EXPECT_FALSE(viewModel.selectedTodo());
}

TEST_F(TodoDetailEditorTest, AnEditModeCompletionAloneIsNotSavedOnSwitching)
{
    // A save would stamp the fixture's clock time over the helper's creation time, so an unchanged
    // updatedAt shows that the switch wrote nothing.
    const Date updated = stored(first.id).updatedAt;
    // Changes the buffer only, unlike toggleCompletion(), which saves at once.
    editor.flipCompletion();
    open(second);
    open(first);
    EXPECT_FALSE(editor.isCompleted);
    EXPECT_EQ(stored(first.id).updatedAt, updated);
}

TEST_F(TodoDetailEditorTest, ADeletedTodoIsNotBroughtBackByPendingEdits)
{
    editor.title = QStringLiteral("edited");
    viewModel.clearCompletedTodos(); // nothing completed: stays
    // Deletes the row without going through the view model, which learns of it from the reload.
    // saveTodo() inserts an id it doesn't find, so saving the pending title on closing would
    // recreate the to-do.
    repository.deleteTodo(first.id);
    viewModel.loadData();
    editor.closeDrawer();
    EXPECT_TRUE(stored(first.id).id.isEmpty());
}

TEST_F(TodoDetailEditorTest, AFailedSaveKeepsTheBufferAndSaysSo)
{
    // The to-do already has a row, so its save runs as an update and hits this block. The next
    // reset() lifts it.
    TestSupport::failWrites("todo_items", "UPDATE");
    editor.title = QStringLiteral("kept");
    EXPECT_FALSE(editor.saveChanges(false));
    EXPECT_EQ(toasts, QStringList { "保存待办失败" });
    EXPECT_EQ(editor.title, QStringLiteral("kept"));
    EXPECT_EQ(stored(first.id).title, QStringLiteral("first"));
}

TEST_F(TodoDetailEditorTest, ColumnWidthHasAFloor)
{
    // The column is the drawer width less 48, but at least 280: 420 gives 372, while 300 would
    // give 252 and is raised to 280.
    EXPECT_EQ(TodoDetailEditor::columnWidth(420), 372);
    EXPECT_EQ(TodoDetailEditor::columnWidth(580), 532);
    EXPECT_EQ(TodoDetailEditor::columnWidth(300), 280);
}
