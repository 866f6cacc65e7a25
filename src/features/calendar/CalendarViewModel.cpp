/*
 * Holds the calendar's loaded records together with the selected year, day, category and search
 * text, and works out from them what the views show. Derived values are computed on first use and
 * cached; setters drop the caches they affect and then pass the new value to m_changes under a
 * group such as Selection or Filter. Operations that write go to the repository, then reload
 * everything with loadData, so the lists follow the database even after a failure. Most finish
 * with a toast.
 */
#include "features/calendar/CalendarViewModel.h"

#include "features/calendar/CalendarRepository.h"

#include "platform/CalendarDays.h"
#include "platform/Date.h"

#include <algorithm>

namespace {

double systemNow()
{
    return Date::now().secondsSince1970;
}

QDate systemToday()
{
    return CalendarDays::day(Date::now());
}

// Keeps the selected year within the range the calendar offers, wherever the year comes from.
int clampedYear(int year)
{
    return std::clamp(year, CalendarViewModel::minimumYear, CalendarViewModel::maximumYear);
}

} // namespace

CalendarViewModel::CalendarViewModel(QObject *parent)
    : CalendarViewModel(CalendarRepository::shared(), parent)
{ }

// Starts with no records; they arrive with the first loadData.
CalendarViewModel::CalendarViewModel(CalendarRepository &repository, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
    , m_today(&systemToday)
    , m_clock(&systemNow)
    , m_selectedCalendarYear(clampedYear(systemToday().year()))
{ }

CalendarViewModel::~CalendarViewModel() = default;

void CalendarViewModel::setToday(Today today)
{
    // An empty function restores the system's day. The year is assigned directly and not through
    // m_changes, so this publishes no change.
    m_today = today ? std::move(today) : Today(&systemToday);
    m_selectedCalendarYear = clampedYear(m_today().year());
    invalidate();
}

void CalendarViewModel::setClock(Clock clock)
{
    // No cached value depends on the clock, so none is dropped here.
    m_clock = clock ? std::move(clock) : Clock(&systemNow);
}

// Must follow each change to the events, the year, the category filter or the search text. It
// destroys the cached lists, so references returned earlier by filteredEvents, eventsByDate,
// timelineEvents or selectedDayEvents are no longer valid.
void CalendarViewModel::invalidate()
{
    m_derived.reset();
    m_selectedDayEvents.reset();
}

// The published state.

void CalendarViewModel::setSelectedCalendarYear(int year)
{
    // Dropped before the change is set, so that a reader responding to it does not meet values of
    // the old year.
    invalidate();
    m_changes.set(m_selectedCalendarYear, clampedYear(year), Selection);
}

bool CalendarViewModel::canStepYear(int delta) const
{
    const int year = m_selectedCalendarYear + delta;
    return year >= minimumYear && year <= maximumYear;
}

void CalendarViewModel::stepYear(int delta)
{
    // A step out of range is ignored, not cut short: one year before the maximum, a delta of 5
    // leaves the year as it is.
    if (canStepYear(delta))
        setSelectedCalendarYear(m_selectedCalendarYear + delta);
}

void CalendarViewModel::setSelectedCalendarDate(const std::optional<QDate> &day)
{
    // Only this cache depends on the day; the year's derived values stay usable.
    m_selectedDayEvents.reset();
    // An invalid date counts as no selection, so the rest of the class never meets one.
    const std::optional<QDate> valid = day && day->isValid() ? day : std::nullopt;
    m_changes.set(m_selectedCalendarDate, valid, Selection);
}

void CalendarViewModel::setSelectedCalendarCategoryId(const std::optional<QString> &id)
{
    invalidate();
    m_changes.set(m_selectedCalendarCategoryId, id, Filter);
}

void CalendarViewModel::setCalendarSearchText(const QString &text)
{
    invalidate();
    m_changes.set(m_calendarSearchText, text, Filter);
}

void CalendarViewModel::setAddingCalendarEventSheetOpen(bool open)
{
    m_changes.set(m_isAddingCalendarEventSheetOpen, open, Sheets);
}

void CalendarViewModel::setEditingCalendarEventSheetOpen(bool open)
{
    m_changes.set(m_isEditingCalendarEventSheetOpen, open, Sheets);
}

void CalendarViewModel::setEditingCalendarEvent(const std::optional<CalendarEvent> &event)
{
    m_changes.set(m_editingCalendarEvent, event, Sheets);
}

void CalendarViewModel::setManageCalendarCategoriesSheetOpen(bool open)
{
    m_changes.set(m_isManageCalendarCategoriesSheetOpen, open, Sheets);
}

// Derived values.

std::optional<QString> CalendarViewModel::selectedDateKey() const
{
    if (!m_selectedCalendarDate)
        return std::nullopt;
    return CalendarDateKey::key(*m_selectedCalendarDate);
}

bool CalendarViewModel::matchesSearch(const CalendarEvent &event, const QString &searchText)
{
    // The text is used as it is, without trimming: a single space matches only events that contain
    // one.
    if (searchText.isEmpty())
        return true;
    return event.title.contains(searchText, Qt::CaseInsensitive)
        || event.detail.contains(searchText, Qt::CaseInsensitive);
}

bool CalendarViewModel::timelineOrder(const CalendarEvent &a, const CalendarEvent &b)
{
    if (a.eventDate != b.eventDate)
        return a.eventDate > b.eventDate;
    // Within a day the latest start comes first. An absent start counts as empty text, which is
    // less than any time, so the order is "14:00", "09:00", then events without a start.
    return a.startTime.value_or(QString()) > b.startTime.value_or(QString());
}

// Computes everything for the selected year in one pass over the events. yearCounts ignores the
// category and the search; the lists, month counts and releases respect both. With 10 events in
// the year, 4 in the chosen category and 3 of those matching the search, "all" is 10, the category
// counts 4 and filtered holds 3.
const CalendarViewModel::Derived &CalendarViewModel::derived() const
{
    if (m_derived)
        return *m_derived;
    Derived result;
    const QString prefix = CalendarDateKey::yearPrefix(m_selectedCalendarYear);
    const QString release = QString::fromLatin1(kReleaseCategoryId);
    int all = 0;
    for (const CalendarEvent &event : m_calendarEvents) {
        if (!event.eventDate.startsWith(prefix))
            continue;
        ++all;
        // Counted before the filters below, so choosing a category or searching does not change
        // these numbers.
        ++result.yearCounts[event.categoryId];
        if (m_selectedCalendarCategoryId && event.categoryId != *m_selectedCalendarCategoryId)
            continue;
        if (!matchesSearch(event, m_calendarSearchText))
            continue;
        result.filtered.append(event);
        result.byDate[event.eventDate].append(event);
        // Characters 5 and 6 of the key are the month: "2026-03-05" gives 3 and raises index 2.
        // Unreadable text gives 0, which the range check keeps away from the array; the event
        // still stays in the lists.
        const int month = QStringView(event.eventDate).mid(5, 2).toInt();
        if (month >= 1 && month <= 12)
            ++result.monthCounts[size_t(month - 1)];
        if (event.categoryId == release)
            ++result.releases;
    }
    // Inserted after the loop, so the total replaces the count of any category whose id happens to
    // be "all".
    result.yearCounts.insert(QStringLiteral("all"), all);
    m_derived = std::move(result);
    return *m_derived;
}

const QList<CalendarEvent> &CalendarViewModel::filteredEvents() const
{
    return derived().filtered;
}

const QHash<QString, QList<CalendarEvent>> &CalendarViewModel::eventsByDate() const
{
    return derived().byDate;
}

QList<CalendarEvent> CalendarViewModel::eventsOn(const QString &dateKey) const
{
    // value() returns an empty list for a day without events and adds no entry to the cached hash.
    // Days outside the selected year are not in it.
    return derived().byDate.value(dateKey);
}

int CalendarViewModel::monthEventCount(int month) const
{
    if (month < 1 || month > 12)
        return 0;
    return derived().monthCounts[size_t(month - 1)];
}

int CalendarViewModel::releaseCount() const
{
    return derived().releases;
}

const QHash<QString, int> &CalendarViewModel::yearEventCounts() const
{
    return derived().yearCounts;
}

int CalendarViewModel::yearEventCount(const QString &key) const
{
    return derived().yearCounts.value(key, 0);
}

const QList<CalendarEvent> &CalendarViewModel::timelineEvents() const
{
    // Called for its effect: it makes sure m_derived is filled before it is used below.
    derived();
    if (!m_derived->timeline) {
        // Sorts a copy, so filtered keeps the order in which the events were loaded. The stable
        // sort leaves events with the same day and start in that order, the most recently created
        // first.
        QList<CalendarEvent> sorted = m_derived->filtered;
        std::stable_sort(sorted.begin(), sorted.end(), &CalendarViewModel::timelineOrder);
        m_derived->timeline = std::move(sorted);
    }
    return *m_derived->timeline;
}

const QList<CalendarEvent> &CalendarViewModel::selectedDayEvents() const
{
    if (m_selectedDayEvents)
        return *m_selectedDayEvents;
    QList<CalendarEvent> events;
    if (const auto key = selectedDateKey()) {
        // Goes through all events and not byDate, because the selected day may lie outside the
        // selected year, the only one byDate covers.
        for (const CalendarEvent &event : m_calendarEvents) {
            if (event.eventDate != *key)
                continue;
            if (m_selectedCalendarCategoryId && event.categoryId != *m_selectedCalendarCategoryId)
                continue;
            if (matchesSearch(event, m_calendarSearchText))
                events.append(event);
        }
        std::stable_sort(
            events.begin(), events.end(), [](const CalendarEvent &a, const CalendarEvent &b) {
                // The reverse of the timeline: the day runs forwards, with events that have no
                // start at the top.
                return a.startTime.value_or(QString()) < b.startTime.value_or(QString());
            });
    }
    // An empty result is cached as well, including the one for no selected day.
    m_selectedDayEvents = std::move(events);
    return *m_selectedDayEvents;
}

int CalendarViewModel::eventCount(const QString &categoryId) const
{
    // Counts over all years and ignores the filters, unlike yearEventCount.
    return int(std::count_if(m_calendarEvents.begin(), m_calendarEvents.end(),
        [&](const CalendarEvent &event) { return event.categoryId == categoryId; }));
}

std::optional<CalendarEventCategory> CalendarViewModel::categoryWithId(const QString &id) const
{
    for (const CalendarEventCategory &category : m_calendarCategories) {
        // Returns a copy, so a caller can edit it without touching the loaded list.
        if (category.id == id)
            return category;
    }
    return std::nullopt;
}

// Operations.

void CalendarViewModel::loadData()
{
    m_calendarCategories = m_repository.fetchCategories();
    m_calendarEvents = m_repository.fetchEvents();
    // Both lists are replaced before the caches go and the change is published, so no reader of
    // that change sees new categories beside old events.
    invalidate();
    m_changes.publish(Data);
}

void CalendarViewModel::jumpToToday()
{
    const QDate day = today();
    setSelectedCalendarDate(day);
    // The year is clamped but the day is not, so a day outside the range remains selected while
    // the view stays at the nearest year.
    setSelectedCalendarYear(day.year());
}

void CalendarViewModel::selectDay(QDate day)
{
    if (!day.isValid())
        return;
    // Choosing the selected day again clears the selection.
    if (m_selectedCalendarDate == day)
        setSelectedCalendarDate(std::nullopt);
    else
        setSelectedCalendarDate(day);
}

void CalendarViewModel::selectEventDay(const QString &dateKey)
{
    const auto day = CalendarDateKey::day(dateKey);
    if (!day)
        return;
    // Unlike selectDay this does not toggle: a second call with the same key keeps the day
    // selected.
    setSelectedCalendarDate(*day);
    setSelectedCalendarYear(day->year());
}

void CalendarViewModel::tapCategoryChip(const std::optional<QString> &id)
{
    // Tapping the active category again, or passing no id, removes the filter. The selected day is
    // cleared in every case.
    if (id && m_selectedCalendarCategoryId != id)
        setSelectedCalendarCategoryId(id);
    else
        setSelectedCalendarCategoryId(std::nullopt);
    setSelectedCalendarDate(std::nullopt);
}

void CalendarViewModel::showNewEventSheet()
{
    setEditingCalendarEvent(std::nullopt);
    setAddingCalendarEventSheetOpen(true);
}

void CalendarViewModel::editCalendarEvent(const CalendarEvent &event)
{
    // The event is set before the sheet opens, so that the sheet finds it in place.
    setEditingCalendarEvent(event);
    setEditingCalendarEventSheetOpen(true);
}

void CalendarViewModel::report(
    bool ok, const QString &done, const QString &failed, const QString &name) const
{
    if (ok)
        showToast(done + name);
    else
        showToast(failed + name, ToastKind::warning);
}

// The event is taken by value because loadData replaces the lists: a reference into them would be
// gone before its title reaches the toast. The other operations that take a record do the same.
bool CalendarViewModel::saveEvent(CalendarEvent event)
{
    const bool ok = m_repository.upsertEvent(event);
    loadData();
    report(
        ok, QStringLiteral("已保存日历事件: "), QStringLiteral("保存日历事件失败: "), event.title);
    return ok;
}

bool CalendarViewModel::deleteEvent(CalendarEvent event)
{
    const bool ok = m_repository.deleteEventById(event.id);
    loadData();
    report(
        ok, QStringLiteral("已删除日历事件: "), QStringLiteral("删除日历事件失败: "), event.title);
    return ok;
}

bool CalendarViewModel::saveCategory(CalendarEventCategory category)
{
    const bool ok = m_repository.upsertCategory(category);
    loadData();
    report(ok, QStringLiteral("已保存事件分类: "), QStringLiteral("保存事件分类失败: "),
        category.name);
    return ok;
}

bool CalendarViewModel::updateCalendarCategory(
    QString id, QString name, QString colorHex, QString iconName)
{
    // Starts from the loaded category, so its sort order and creation time survive. An unknown id
    // returns false without a toast or a reload.
    auto category = categoryWithId(id);
    if (!category)
        return false;
    category->name = name;
    category->colorHex = colorHex;
    category->iconName = iconName;
    category->updatedAt = now();
    const bool ok = m_repository.upsertCategory(*category);
    loadData();
    report(ok, QStringLiteral("已更新分类: "), QStringLiteral("更新分类失败: "), name);
    return ok;
}

bool CalendarViewModel::deleteCategory(CalendarEventCategory category)
{
    const bool ok = m_repository.deleteCategoryWithEvents(category.id);
    // Without this the filter would go on naming a deleted category and the lists would stay
    // empty. After a failed delete the category still exists, so the filter stays.
    if (ok && m_selectedCalendarCategoryId == category.id)
        setSelectedCalendarCategoryId(std::nullopt);
    loadData();
    report(ok, QStringLiteral("已删除分类: "), QStringLiteral("删除分类失败: "), category.name);
    return ok;
}

// Takes a reference because moveCategoryUp and moveCategoryDown own the copy, which outlives the
// reload.
bool CalendarViewModel::moveCategory(const CalendarEventCategory &category, int delta)
{
    const auto found = std::find_if(m_calendarCategories.begin(), m_calendarCategories.end(),
        [&](const CalendarEventCategory &candidate) { return candidate.id == category.id; });
    if (found == m_calendarCategories.end())
        return false;
    const qsizetype from = found - m_calendarCategories.begin();
    const qsizetype to = from + delta;
    // At either end there is no neighbour to swap with: in a list of 4, moving index 3 down gives
    // 4, and nothing is written.
    if (to < 0 || to >= m_calendarCategories.size())
        return false;
    QList<CalendarEventCategory> reordered = m_calendarCategories;
    reordered.swapItemsAt(from, to);
    // The whole list is passed, not just the swapped pair, so gaps and equal sort orders are also
    // replaced by 1, 2, 3 and so on.
    const bool ok = m_repository.reorderCategories(reordered, now());
    loadData();
    // Only a failure is reported; after a success the reloaded order speaks for itself.
    if (!ok)
        showToast(QStringLiteral("调整分类次序失败: ") + category.name, ToastKind::warning);
    return ok;
}

bool CalendarViewModel::moveCategoryUp(CalendarEventCategory category)
{
    return moveCategory(category, -1);
}

bool CalendarViewModel::moveCategoryDown(CalendarEventCategory category)
{
    return moveCategory(category, 1);
}

void CalendarViewModel::showToast(const QString &message, ToastKind kind) const
{
    // The handler is optional; without one the message is dropped.
    if (onShowToast)
        onShowToast(message, kind);
}
