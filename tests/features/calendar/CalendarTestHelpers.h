/*
 * Puts the calendar tables into a known empty state and builds records in memory whose id, date,
 * category, order and age the caller picks, so a test spells out just the values it is about. A
 * record reaches the tables when the test hands it to the repository. Lists of records are
 * compared by their ids, which keeps an expected order short to write.
 */
#pragma once

#include "core/DatabaseManager.h"
#include "features/calendar/CalendarRecords.h"

#include "support/StoredRows.h"
#include "support/WriteFailures.h"

#include <QStringList>

// Shared set-up of the calendar tests: empty tables, records with chosen fields, writes that fail.
namespace CalendarTest {

using StoredRows::sql;

inline void reset()
{
    for (const char *table : { "calendar_events", "calendar_categories" }) {
        // Comes before the clearing: a test may have left writes to the table failing, deletions
        // included.
        TestSupport::allowWrites(table);
        StoredRows::clear(table);
    }
}

inline CalendarEventCategory category(const QString &id, int sortOrder = 1, double createdAt = 1000)
{
    return { id, QStringLiteral("分类 ") + id, QStringLiteral("1976D2"),
        QStringLiteral("flag.fill"), sortOrder, createdAt, createdAt };
}

// An all-day event unless a start is given.
inline CalendarEvent event(const QString &id, const QString &date,
    const QString &categoryId = QStringLiteral("c1"),
    const std::optional<QString> &start = std::nullopt, double createdAt = 1000)
{
    CalendarEvent event;
    event.id = id;
    event.categoryId = categoryId;
    event.title = QStringLiteral("事件 ") + id;
    event.eventDate = date;
    event.startTime = start;
    event.isAllDay = !start;
    event.createdAt = createdAt;
    event.updatedAt = createdAt;
    return event;
}

template<typename Record> QStringList ids(const QList<Record> &records)
{
    QStringList list;
    for (const Record &record : records)
        list << record.id;
    return list;
}

} // namespace CalendarTest
