#pragma once

#include "core/DatabaseManager.h"
#include "features/todos/TodoItem.h"
#include "features/todos/TodoList.h"
#include "features/todos/TodoRepository.h"

#include "support/WriteFailures.h"

#include <QDateTime>
#include <QTimeZone>

#include <ostream>
#include <time.h>

// Readable values in test failure messages.
inline void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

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

inline bool sql(const QString &statement)
{
    auto &database = DatabaseManager::shared();
    return database.dbQueue.sync([&] { return database.execute(statement); });
}

inline void reset()
{
    for (const char *table : { "todo_items", "todo_lists" }) {
        TestSupport::allowWrites(table);
        sql(QStringLiteral("DELETE FROM %1;").arg(QLatin1String(table)));
    }
}

// Makes every INSERT, UPDATE or DELETE on the table fail until the next reset().
inline void failWrites(const char *table, const char *operation)
{
    TestSupport::failWrites(table, operation);
}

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
