#pragma once

#include "features/calendar/CalendarRecords.h"

#include <QDate>
#include <QList>
#include <QString>

class DatabaseManager;

// The one store of the calendar_categories and calendar_events tables. It keeps no cache: every
// read goes to the database, every write is an upsert or a delete inside DatabaseManager::dbQueue.
// Without an open connection reads are empty and writes return false; a write that fails logs a
// line and returns false.
class CalendarRepository final
{
public:
    static CalendarRepository &shared();
    explicit CalendarRepository(DatabaseManager &databaseManager);

    // By sort_order, then created_at.
    QList<CalendarEventCategory> fetchCategories() const;
    // By event_date descending, then the most recently created first.
    QList<CalendarEvent> fetchEvents() const;

    // Upserts: a stored row with the same id keeps its created_at and takes every other column.
    // An event whose category is not stored is refused by the foreign key (false).
    bool upsertCategory(const CalendarEventCategory &category) const;
    bool upsertEvent(const CalendarEvent &event) const;
    bool deleteEventById(const QString &id) const;
    // The category's events, then the category, in one transaction: both go or neither.
    bool deleteCategoryWithEvents(const QString &id) const;
    // Gives the categories of the list sort orders 1, 2, 3... in list order and updatedAt now,
    // in one transaction. Categories missing from the list keep their values.
    bool reorderCategories(const QList<CalendarEventCategory> &categories, double now) const;

    // Into an empty category table, the four built-in categories; then each category that the
    // sample events name (release, meeting, duty, life) when it is absent, with sort order
    // count + 1, never overwriting one; then the eight sample events, dated relative to today,
    // under new ids (a second run adds eight more).
    bool seedDemoData(QDate today, double now) const;
    // Every event, then every category, in one transaction.
    bool deleteAll() const;

    // The day of a sample event: today plus offset days.
    static QString sampleDateKey(QDate today, int offset);

private:
    DatabaseManager &m_databaseManager;
};
