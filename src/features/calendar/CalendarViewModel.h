#pragma once

#include "features/calendar/CalendarRecords.h"

#include "core/PublishedChanges.h"
#include "core/ToastKind.h"

#include <QDate>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <array>
#include <functional>
#include <optional>

class CalendarRepository;

// The state of the calendar: every event and category as last loaded, the page's selection (year,
// day, category filter, search text), the sheets' flags and the event being edited; and every
// change the calendar's views ask for. Each change writes through the store, reloads both lists
// and reports in a toast: a write that failed is reported as a failure, never as success.
//
// Days are QDates in the local calendar (today comes from the clock that setToday() chooses), so
// a day, its key and the day built back from the key are always the same day. The lists the
// views show are derived once per change of the state and kept until the next one.
class CalendarViewModel final : public QObject
{
    Q_OBJECT

public:
    static constexpr int minimumYear = 1;
    static constexpr int maximumYear = 9999;

    explicit CalendarViewModel(QObject *parent = nullptr);
    CalendarViewModel(CalendarRepository &repository, QObject *parent = nullptr);
    ~CalendarViewModel() override;

    ToastCallback onShowToast;

    CalendarRepository &calendarRepo() const { return m_repository; }

    // Today's date and the moment records are stamped with; the system's unless a test sets them.
    using Today = std::function<QDate()>;
    using Clock = std::function<double()>;
    void setToday(Today today);
    void setClock(Clock clock);
    QDate today() const { return m_today(); }
    double now() const { return m_clock(); }

    // Published state.
    const QList<CalendarEvent> &calendarEvents() const { return m_calendarEvents; }
    const QList<CalendarEventCategory> &calendarCategories() const { return m_calendarCategories; }
    int selectedCalendarYear() const { return m_selectedCalendarYear; }
    // Kept within minimumYear...maximumYear (four-digit keys).
    void setSelectedCalendarYear(int year);
    bool canStepYear(int delta) const;
    void stepYear(int delta);
    const std::optional<QDate> &selectedCalendarDate() const { return m_selectedCalendarDate; }
    void setSelectedCalendarDate(const std::optional<QDate> &day);
    const std::optional<QString> &selectedCalendarCategoryId() const
    {
        return m_selectedCalendarCategoryId;
    }
    void setSelectedCalendarCategoryId(const std::optional<QString> &id);
    const QString &calendarSearchText() const { return m_calendarSearchText; }
    void setCalendarSearchText(const QString &text);
    bool isAddingCalendarEventSheetOpen() const { return m_isAddingCalendarEventSheetOpen; }
    void setAddingCalendarEventSheetOpen(bool open);
    bool isEditingCalendarEventSheetOpen() const { return m_isEditingCalendarEventSheetOpen; }
    void setEditingCalendarEventSheetOpen(bool open);
    const std::optional<CalendarEvent> &editingCalendarEvent() const
    {
        return m_editingCalendarEvent;
    }
    void setEditingCalendarEvent(const std::optional<CalendarEvent> &event);
    bool isManageCalendarCategoriesSheetOpen() const
    {
        return m_isManageCalendarCategoriesSheetOpen;
    }
    void setManageCalendarCategoriesSheetOpen(bool open);

    // Derived values, kept until the state they come from changes.
    std::optional<QString> selectedDateKey() const;
    // The selected year's events that pass the category filter and the search, in stored order.
    const QList<CalendarEvent> &filteredEvents() const;
    // filteredEvents by day key.
    const QHash<QString, QList<CalendarEvent>> &eventsByDate() const;
    QList<CalendarEvent> eventsOn(const QString &dateKey) const;
    // filteredEvents of a month (1...12) of the selected year.
    int monthEventCount(int month) const;
    // filteredEvents of the release category.
    int releaseCount() const;
    // The year's events per category id, all of them under "all"; filter and search ignored.
    const QHash<QString, int> &yearEventCounts() const;
    int yearEventCount(const QString &key) const;
    // filteredEvents in timelineOrder.
    const QList<CalendarEvent> &timelineEvents() const;
    // The selected day's events (any year) that pass the filter and the search: all-day ones
    // (no start time) first, then by start time; ties keep the stored order.
    const QList<CalendarEvent> &selectedDayEvents() const;
    // Events of the category in every year.
    int eventCount(const QString &categoryId) const;
    std::optional<CalendarEventCategory> categoryWithId(const QString &id) const;

    // The later day first; on one day the later start first, events without a start last.
    static bool timelineOrder(const CalendarEvent &a, const CalendarEvent &b);
    // An empty search passes all; else the lowered title or detail contains the lowered text.
    static bool matchesSearch(const CalendarEvent &event, const QString &searchText);

    // Operations.
    void loadData();
    void jumpToToday();
    // A click on a day of a month card: selects it, or clears the selection when it is selected.
    void selectDay(QDate day);
    // A timeline entry's date: selects that day and shows its year; a key that is no day does
    // nothing.
    void selectEventDay(const QString &dateKey);
    // A category chip: selects the category, or returns to all categories when it is selected
    // (nothing: all categories); the selected day is cleared either way.
    void tapCategoryChip(const std::optional<QString> &id);
    // Opens the event sheet for a new event.
    void showNewEventSheet();
    // Opens the event sheet for the event.
    void editCalendarEvent(const CalendarEvent &event);

    // The writes return whether the store took them. They take their records by value: every
    // write reloads the lists a caller's reference could point into.
    bool saveEvent(CalendarEvent event);
    bool deleteEvent(CalendarEvent event);
    bool saveCategory(CalendarEventCategory category);
    // Gives the stored category of that id the name, colour and icon; nothing for an unknown id.
    bool updateCalendarCategory(QString id, QString name, QString colorHex, QString iconName);
    // The category with all its events; the filter returns to all categories when it was this.
    bool deleteCategory(CalendarEventCategory category);
    // One place earlier or later, renumbering the whole list 1...n; nothing at the ends.
    bool moveCategoryUp(CalendarEventCategory category);
    bool moveCategoryDown(CalendarEventCategory category);

    void showToast(const QString &message, ToastKind kind = ToastKind::success) const;

signals:
    void changed();
    void dataChanged(); // calendarEvents, calendarCategories
    void selectionChanged(); // year, day
    void filterChanged(); // category filter, search text
    void sheetsChanged(); // the sheets' flags and the event being edited

private:
    enum Aspect : unsigned {
        Data = 1 << 0,
        Selection = 1 << 1,
        Filter = 1 << 2,
        Sheets = 1 << 3,
    };

    struct Derived
    {
        QList<CalendarEvent> filtered;
        QHash<QString, QList<CalendarEvent>> byDate;
        QHash<QString, int> yearCounts;
        std::array<int, 12> monthCounts {};
        int releases = 0;
        std::optional<QList<CalendarEvent>> timeline; // sorted when first asked for
    };

    const Derived &derived() const;
    void invalidate();
    bool moveCategory(const CalendarEventCategory &category, int delta); // category: a copy
    void report(bool ok, const QString &done, const QString &failed, const QString &name) const;

    PublishedChanges m_changes { this,
        {
            { Data, &CalendarViewModel::dataChanged },
            { Selection, &CalendarViewModel::selectionChanged },
            { Filter, &CalendarViewModel::filterChanged },
            { Sheets, &CalendarViewModel::sheetsChanged },
        } };

    CalendarRepository &m_repository;
    Today m_today;
    Clock m_clock;

    QList<CalendarEvent> m_calendarEvents;
    QList<CalendarEventCategory> m_calendarCategories;
    int m_selectedCalendarYear = 0;
    std::optional<QDate> m_selectedCalendarDate;
    std::optional<QString> m_selectedCalendarCategoryId;
    QString m_calendarSearchText;
    bool m_isAddingCalendarEventSheetOpen = false;
    bool m_isEditingCalendarEventSheetOpen = false;
    std::optional<CalendarEvent> m_editingCalendarEvent;
    bool m_isManageCalendarCategoriesSheetOpen = false;

    mutable std::optional<Derived> m_derived;
    mutable std::optional<QList<CalendarEvent>> m_selectedDayEvents;
};
