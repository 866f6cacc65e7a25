#pragma once

#include "core/PublishedChanges.h"
#include "core/ToastKind.h"
#include "features/todos/TodoItem.h"
#include "features/todos/TodoList.h"
#include "features/todos/TodoSmartFilter.h"
#include "features/todos/TodoSortMode.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class TodoRepository;

// The state of the to-do feature: the lists and to-dos as last loaded, the page's filter, search,
// sort and section state, the drawer's to-do and the list sheet's flags; and everything derived
// from them (the filtered list, the counts, the tags, today's progress). Every write goes through
// the store, reloads the whole state and reports through onShowToast; a write that failed is
// reported as a failure, never as success.
//
// "Now" comes from the clock (the system time unless a test sets another); calendar questions
// use the local time zone.
class TodosViewModel final : public QObject
{
    Q_OBJECT

public:
    explicit TodosViewModel(QObject *parent = nullptr);
    TodosViewModel(TodoRepository &repository, QObject *parent = nullptr);
    ~TodosViewModel() override;

    ToastCallback onShowToast;

    TodoRepository &todoRepo() const { return m_repository; }

    using Clock = std::function<Date()>;
    void setClock(Clock clock);
    Date now() const { return m_clock(); }

    // Published state.
    const QList<TodoList> &todoLists() const { return m_todoLists; }
    const QList<TodoItem> &allTodos() const { return m_allTodos; }
    const TodoSmartFilter &selectedSmartFilter() const { return m_selectedSmartFilter; }
    void setSelectedSmartFilter(const TodoSmartFilter &filter);
    const std::optional<QString> &selectedCustomListId() const { return m_selectedCustomListId; }
    void setSelectedCustomListId(const std::optional<QString> &id);
    const std::optional<QString> &selectedTodoTag() const { return m_selectedTodoTag; }
    void setSelectedTodoTag(const std::optional<QString> &tag);
    const std::optional<TodoItem> &selectedTodo() const { return m_selectedTodo; }
    void setSelectedTodo(const std::optional<TodoItem> &todo);
    bool isTodoDetailDrawerOpen() const { return m_isTodoDetailDrawerOpen; }
    void setTodoDetailDrawerOpen(bool open);
    const QString &todoSearchText() const { return m_todoSearchText; }
    void setTodoSearchText(const QString &text);
    TodoSortMode todoSortMode() const { return m_todoSortMode; }
    void setTodoSortMode(TodoSortMode mode);
    bool isCompletedSectionExpanded() const { return m_isCompletedSectionExpanded; }
    void setCompletedSectionExpanded(bool expanded);
    bool isNewTodoListSheetOpen() const { return m_isNewTodoListSheetOpen; }
    void setNewTodoListSheetOpen(bool open);
    bool isEditingTodoListSheetOpen() const { return m_isEditingTodoListSheetOpen; }
    void setEditingTodoListSheetOpen(bool open);
    const std::optional<TodoList> &editingTodoList() const { return m_editingTodoList; }
    void setEditingTodoList(const std::optional<TodoList> &list);

    // The drawer is shown while it is open and a to-do is selected.
    bool isDetailDrawerShown() const { return m_isTodoDetailDrawerOpen && m_selectedTodo; }

    // Reloads lists and to-dos; refreshes selectedTodo by id (cleared when it is gone).
    void loadData();

    // Derived values, computed anew at every call.
    QList<TodoItem> filteredTodos() const;
    int pendingTodoCount() const;
    int todayPendingCount() const;
    int next7DaysPendingCount() const;
    int inboxPendingCount() const;
    int completedTodoCount() const;
    int pendingCountForListId(const QString &listId) const;
    int pendingCountForTag(const QString &tag) const;
    QStringList allTags() const;
    double todayProgress() const;
    bool hasOverdueTodos() const;
    std::optional<TodoList> list(const std::optional<QString> &id) const;
    bool containsTodo(const QString &id) const;

    // The rules behind the derived values, for any list of to-dos and any moment.
    static bool isInInbox(const TodoItem &todo) { return todo.isInInbox(); }
    static bool matchesFilter(const TodoItem &todo, const TodoSmartFilter &filter, Date now);
    static bool matchesSearch(const TodoItem &todo, const QString &searchText);
    static bool isOverdue(const TodoItem &todo, Date now); // open and due before today
    static bool isDueToday(const TodoItem &todo, Date now);
    // Whether a goes before b: open before completed, then by the sort mode.
    static bool comesBefore(const TodoItem &a, const TodoItem &b, TodoSortMode mode);
    static QList<TodoItem> filtered(const QList<TodoItem> &todos, const TodoSmartFilter &filter,
        const QString &searchText, TodoSortMode mode, Date now);
    static int todayPendingCount(const QList<TodoItem> &todos, Date now);
    static int next7DaysPendingCount(const QList<TodoItem> &todos, Date now);
    static QStringList allTags(const QList<TodoItem> &todos);
    static double todayProgress(const QList<TodoItem> &todos, Date now);

    // Editing. Each writes, reloads and reports; the bool ones return whether the write happened.
    void deleteTodo(const TodoItem &todo);
    void addSubtask(const TodoItem &todo, const QString &title);
    void toggleSubtask(const TodoItem &todo, const QString &subtaskId);
    void deleteSubtask(const TodoItem &todo, const QString &subtaskId);
    bool createTodoList(const QString &name, const QString &colorHex, const QString &iconName);
    bool updateTodoList(const TodoList &list);
    void deleteTodoList(const QString &id);
    void clearCompletedTodos();

    // Whole to-dos saved by the drawer, the rows and the quick-add bar. No toast on success
    // (failures are toasted); the caller shows its own.
    bool saveTodo(const TodoItem &todo);
    // A new to-do from the quick-add bar; toasts "已创建待办: " + title.
    bool addTodo(const TodoItem &todo);
    // Flips the stored to-do's completion.
    void toggleTodoCompletion(const QString &id);
    // The rows' quick changes, each on a copy of the to-do with updatedAt now.
    void setDueToday(const TodoItem &todo);
    void setPriority(const TodoItem &todo, TodoPriority priority);
    void moveToList(const TodoItem &todo, const std::optional<QString> &listId);

    void showToast(const QString &message, ToastKind kind = ToastKind::success) const;

signals:
    void changed();
    void dataChanged(); // todoLists, allTodos
    void filterChanged(); // smart filter, tag, list id, search text, sort mode, section
    void selectionChanged(); // selectedTodo, isTodoDetailDrawerOpen
    void sheetsChanged(); // the list sheet flags and editingTodoList

private:
    enum Aspect : unsigned {
        Data = 1 << 0,
        Filter = 1 << 1,
        Selection = 1 << 2,
        Sheets = 1 << 3,
    };

    bool saveEditedCopy(const TodoItem &todo);

    PublishedChanges m_changes { this,
        {
            { Data, &TodosViewModel::dataChanged },
            { Filter, &TodosViewModel::filterChanged },
            { Selection, &TodosViewModel::selectionChanged },
            { Sheets, &TodosViewModel::sheetsChanged },
        } };

    TodoRepository &m_repository;
    Clock m_clock;

    QList<TodoList> m_todoLists;
    QList<TodoItem> m_allTodos;
    TodoSmartFilter m_selectedSmartFilter = TodoSmartFilter::today();
    std::optional<QString> m_selectedCustomListId;
    std::optional<QString> m_selectedTodoTag;
    std::optional<TodoItem> m_selectedTodo;
    bool m_isTodoDetailDrawerOpen = false;
    QString m_todoSearchText;
    TodoSortMode m_todoSortMode = TodoSortMode::dueDate;
    bool m_isCompletedSectionExpanded = true;
    bool m_isNewTodoListSheetOpen = false;
    bool m_isEditingTodoListSheetOpen = false;
    std::optional<TodoList> m_editingTodoList;
};
