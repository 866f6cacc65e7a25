#pragma once

#include "core/DatabaseManager.h"
#include "features/todos/TodoItem.h"
#include "features/todos/TodoList.h"
#include "features/todos/TodoRepository.h"

#include "support/StoredRows.h"
#include "support/WriteFailures.h"

#include <QDateTime>
#include <QTimeZone>

#include <time.h>

// Shared set-up of the to-do tests: empty tables, local times in a chosen time zone, to-dos with
// chosen fields and writes that fail.
namespace TodoTest {

// Local calendar questions are answered in this zone (it has a daylight-saving change).
inline void useBerlinTime()
{
    qputenv("TZ", "Europe/Berlin");
    tzset();
}

// A local wall-clock time in the current time zone.
inline Date local(int year, int month, int day, int hour = 0, int minute = 0, int second = 0)
{
    return Date { double(
        QDateTime(QDate(year, month, day), QTime(hour, minute, second)).toSecsSinceEpoch()) };
}

using StoredRows::sql;

inline void reset()
{
    for (const char *table : { "todo_items", "todo_lists" }) {
        TestSupport::allowWrites(table);
        StoredRows::clear(table);
    }
}

// Makes every INSERT, UPDATE or DELETE on the table fail until the next reset().
using TestSupport::failWrites;

inline TodoItem todo(const QString &title, std::optional<Date> due = std::nullopt,
    bool completed = false, double createdAt = 1000)
{
    TodoItem item;
    item.id = TodoItem::newId();
    item.title = title;
    item.dueDate = due;
    item.isCompleted = completed;
    item.createdAt = Date { createdAt };
    item.updatedAt = Date { createdAt };
    return item;
}

inline TodoList list(const QString &id, const QString &name, int sortOrder = 1)
{
    return TodoList { id, name, QStringLiteral("D97B29"), QStringLiteral("folder.fill"), sortOrder,
        false, Date { 100 }, Date { 100 } };
}

inline QStringList titles(const QList<TodoItem> &todos)
{
    QStringList list;
    for (const TodoItem &item : todos)
        list << item.title;
    return list;
}

} // namespace TodoTest
