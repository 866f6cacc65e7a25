#pragma once

#include "features/todos/TodoItem.h"
#include "features/todos/TodoList.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DatabaseManager;

// The one store of the todo_lists and todo_items tables. It keeps no cache: every read goes to
// the database, every write is an upsert or a delete. Every statement binds its values and runs
// inside DatabaseManager::dbQueue.sync. Without an open connection reads are empty and writes
// return false; a write that fails logs a line and returns false.
class TodoRepository final
{
public:
    static TodoRepository &shared();
    explicit TodoRepository(DatabaseManager &databaseManager);

    DatabaseManager &databaseManager() const { return m_databaseManager; }

    // By sort_order, then created_at.
    QList<TodoList> fetchTodoLists() const;
    bool saveTodoList(const TodoList &list) const;
    // Moves the list's to-dos to the inbox and deletes the list, in one transaction: either both
    // happen or neither.
    bool deleteTodoList(const QString &id) const;

    // Open before completed, then sort_order, then newest created_at.
    QList<TodoItem> fetchTodos() const;
    bool saveTodo(const TodoItem &todo) const;
    bool deleteTodo(const QString &id) const;
    // Flips the stored to-do's completion (completedAt set to now or cleared, updatedAt now) and
    // saves it. The changed to-do; absent when no to-do has the id or when saving failed, which
    // *failed then tells apart.
    std::optional<TodoItem> toggleTodoCompletion(
        const QString &id, Date now, bool *failed = nullptr) const;
    bool deleteCompletedTodos() const;

    // Three sample lists (upserted in place) and six sample to-dos (added every time).
    bool seedDemoData(Date now) const;
    bool deleteAll() const;

    // The subtasks column: a compact JSON array of subtask objects (the tags column is a
    // JsonStringList). Decoding gives nothing when the text is not such an array.
    static QString encodeSubtasks(const QList<TodoSubtask> &subtasks);
    static std::optional<QList<TodoSubtask>> decodeSubtasks(const QByteArray &utf8);

private:
    bool run(const char *sql, const QString &parameter, const char *what) const;

    DatabaseManager &m_databaseManager;
};
