// Verbs of the calendar: month grids, the selection, the year's lists and counts, categories,
// events and the demonstration data, read and changed through the window's state with the
// calendar feature, by the same code as the calendar page.
#include "ProbeSession.h"

#include "features/calendar/CalendarFeature.h"
#include "features/calendar/CalendarForms.h"
#include "features/calendar/CalendarRecords.h"
#include "features/calendar/CalendarRepository.h"
#include "features/calendar/CalendarTexts.h"
#include "features/calendar/CalendarViewModel.h"
#include "features/calendar/MonthGrid.h"

#include "platform/CalendarDays.h"
#include "platform/Date.h"

#include <algorithm>

namespace CalendarVerbs {

// Runs one calendar subcommand and prints its outcome as JSON. calendarVerb takes the subcommand
// from the first word, stops on a database problem and picks a handler. The handlers work on the
// view model of a Session: they set the year, the filters or the selection first and read the
// lists and counts afterwards, since the results follow from that state. month, events and seed
// build a Session of their own; the other subcommands share the one that calendarVerb builds.
// Events and categories are saved through the calendar's form functions, from a draft or form that
// the options fill in.
const char kUsage[]
    = "calendar month YEAR MONTH [--today YYYY-MM-DD] | today | select YEAR MONTH DAY | "
      "events [--year Y] [--category ID] [--search TEXT] | seed | categories | "
      "move-category ID up|down | delete-category ID | "
      "day KEY [--category ID] [--search TEXT] | timeline YEAR [--category ID] [--search TEXT] | "
      "add --title T --date KEY [--category ID] [--start HH:MM --end HH:MM] [--detail D] [--url U] "
      "| "
      "edit ID [same options] | delete-event ID | "
      "add-category --name N [--color HEX] [--icon NAME] | "
      "update-category ID --name N [--color HEX] [--icon NAME]";

using Json = nlohmann::ordered_json;
using Probe::utf8;

// A state of the calendar alone; --today sets its today.
class Session final : public ProbeSession
{
public:
    // A constructor has no return value to report a bad --today with, so the callers ask failed()
    // once the session exists. The lambda keeps its own copy of the day, because the view model
    // calls it after the local optional is gone.
    explicit Session(const QStringList &args)
        : ProbeSession({ CalendarFeature::model() })
    {
        if (const auto day
            = parsedOption(args, "today", CalendarDateKey::day, "not a day (YYYY-MM-DD): "))
            viewModel().setToday([day = *day] { return day; });
    }

    // Spares the handlers the template argument. The name hides the base's template, which is why
    // the call inside has to be qualified.
    CalendarViewModel &viewModel() { return ProbeSession::viewModel<CalendarViewModel>(); }
};

// Keeps a failed conversion apart from a real zero: "0" gives 0, while "", "12x" or a value beyond
// the range of int gives nothing.
std::optional<int> number(const QString &text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

// An absent text becomes JSON null, so it can be told from a text that is present but empty.
Json optionalText(const std::optional<QString> &text)
{
    return text ? Json(utf8(*text)) : Json(nullptr);
}

// The order of the list is kept, so the output shows the view model's ordering as well as its
// choice of events.
Json idsJson(const QList<CalendarEvent> &events)
{
    Json list = Json::array();
    for (const CalendarEvent &event : events)
        list.push_back(utf8(event.id));
    return list;
}

Json categoriesJson(const CalendarViewModel &viewModel)
{
    Json list = Json::array();
    for (const CalendarEventCategory &category : viewModel.calendarCategories()) {
        // The category's own JSON is taken as a copy and the count, which the view model works out
        // from the id, is added to it. The array follows the order of calendarCategories().
        Json json = category.toJson();
        json["eventCount"] = viewModel.eventCount(category.id);
        list.push_back(json);
    }
    return list;
}

int month(const QStringList &args)
{
    // value() gives an empty string past the end of the list, so a missing word fails in number()
    // and ends at the usage text like a malformed one. The ranges are checked before a session is
    // built.
    const auto year = number(args.value(0));
    const auto monthNumber = number(args.value(1));
    if (!year || !monthNumber || *year < CalendarViewModel::minimumYear
        || *year > CalendarViewModel::maximumYear || *monthNumber < 1 || *monthNumber > 12)
        return Probe::fail(QStringLiteral("usage: calendar month YEAR MONTH [--today YYYY-MM-DD]"));
    // The year and the month are cut off here, which leaves the options for the session to read.
    Session session(args.mid(2));
    if (const auto failed = session.failed())
        return *failed;
    CalendarViewModel &viewModel = session.viewModel();
    // monthEventCount below is given a month without a year, so the year has to be selected before
    // it is asked.
    viewModel.setSelectedCalendarYear(*year);
    const MonthGrid::Layout layout = MonthGrid::layout(*year, *monthNumber);
    Json cells = Json::array();
    Json styles = Json::array();
    const auto selected = viewModel.selectedDateKey();
    for (const auto &day : MonthGrid::cells(*year, *monthNumber)) {
        // An empty cell puts null into both arrays, so entry i of styles belongs to entry i of
        // cells.
        if (!day) {
            cells.push_back(nullptr);
            styles.push_back(nullptr);
            continue;
        }
        const QString key = CalendarDateKey::key(*day);
        cells.push_back(utf8(key));
        // The style follows from four facts: whether the day is selected, whether it is today,
        // whether a category filter is set, and whether the day has events.
        styles.push_back(utf8(EnumText::text(MonthGrid::dayStyle(selected == key,
            *day == viewModel.today(), viewModel.selectedCalendarCategoryId().has_value(),
            !viewModel.eventsOn(key).isEmpty()))));
    }
    Probe::print(Json {
        { "leading", layout.leading },
        { "days", layout.days },
        { "trailing", layout.trailing },
        { "cells", cells },
        { "styles", styles },
        { "eventCount", viewModel.monthEventCount(*monthNumber) },
    });
    return 0;
}

int events(const QStringList &args)
{
    Session session(args);
    if (const auto failed = session.failed())
        return *failed;
    CalendarViewModel &viewModel = session.viewModel();
    // Without --year the view model keeps the year it started with.
    if (const auto year = session.parsedOption(args, "year", number, "not a year: "))
        viewModel.setSelectedCalendarYear(*year);
    // A bad --year is recorded in the session and not returned, so failed() is asked a second
    // time. Without this check a mistyped year would print the lists of the year that was already
    // selected.
    if (const auto failed = session.failed())
        return *failed;
    if (const auto category = Probe::option(args, QStringLiteral("category")))
        viewModel.setSelectedCalendarCategoryId(*category);
    if (const auto search = Probe::option(args, QStringLiteral("search")))
        viewModel.setCalendarSearchText(*search);
    Json counts = Json::object();
    QStringList keys = viewModel.yearEventCounts().keys();
    // ordered_json keeps the order of insertion, so sorting the keys makes the output independent
    // of the order in which the container lists them.
    keys.sort();
    for (const QString &key : keys)
        counts[utf8(key)] = viewModel.yearEventCount(key);
    // The year is read back from the view model because --year may be absent.
    const int year = viewModel.selectedCalendarYear();
    Probe::print(Json {
        { "yearLabel", utf8(CalendarTexts::yearLabel(year)) },
        { "summaryTitle", utf8(CalendarTexts::summaryTitle(year)) },
        { "filtered", idsJson(viewModel.filteredEvents()) },
        { "timeline", idsJson(viewModel.timelineEvents()) },
        { "yearEventCounts", counts },
        { "releaseCount", viewModel.releaseCount() },
    });
    return 0;
}

int categoryChange(Session &session, const QString &verb, const QStringList &args)
{
    CalendarViewModel &viewModel = session.viewModel();
    // The optional holds a copy of the category, so it stays valid while the calls below change
    // the view model's list.
    const auto category = viewModel.categoryWithId(args.value(0));
    if (!category)
        return Probe::fail(QStringLiteral("no category with the id ") + args.value(0));
    bool ok = false;
    if (verb == QLatin1String("delete-category")) {
        ok = viewModel.deleteCategory(*category);
    } else {
        // A direction other than up or down, or none at all, ends at the usage text before
        // anything has been changed.
        const QString direction = args.value(1);
        if (direction == QLatin1String("up"))
            ok = viewModel.moveCategoryUp(*category);
        else if (direction == QLatin1String("down"))
            ok = viewModel.moveCategoryDown(*category);
        else
            return Probe::fail(QStringLiteral("usage: calendar move-category ID up|down"));
    }
    // The categories are read again after the change, so the printed list shows the order and the
    // counts that result from it.
    return session.printChange({ { "ok", ok } }, { { "categories", categoriesJson(viewModel) } });
}

// The filters of the inspector's verbs.
void applyFilters(CalendarViewModel &viewModel, const QStringList &args)
{
    // An absent option leaves its filter as it was. The id is handed on without a lookup, so an id
    // that matches no category is not reported here.
    if (const auto category = Probe::option(args, QStringLiteral("category")))
        viewModel.setSelectedCalendarCategoryId(*category);
    if (const auto search = Probe::option(args, QStringLiteral("search")))
        viewModel.setCalendarSearchText(*search);
}

int day(Session &session, const QStringList &args)
{
    const auto date = CalendarDateKey::day(args.value(0));
    if (!date)
        return Probe::fail(QStringLiteral("not a day (YYYY-MM-DD): ") + args.value(0));
    CalendarViewModel &viewModel = session.viewModel();
    // Filters and date are both set before selectedDayEvents() is read. The events, the tooltip
    // and the footer's count then all come from the same state.
    applyFilters(viewModel, args);
    viewModel.setSelectedCalendarDate(*date);
    Json events = Json::array();
    for (const CalendarEvent &event : viewModel.selectedDayEvents()) {
        // An event without a link is printed with null in its place.
        const auto link = CalendarTexts::eventLink(event);
        events.push_back({
            { "id", utf8(event.id) },
            { "title", utf8(event.title) },
            { "timeText", utf8(CalendarTexts::cardTimeText(event)) },
            { "canExpand",
                CalendarTexts::showsDetail(event.detail)
                    && CalendarTexts::canExpandDetail(event.detail) },
            { "link", link ? Json(utf8(link->toString())) : Json(nullptr) },
        });
    }
    Probe::print(Json {
        { "dayTitle", utf8(CalendarTexts::dayTitle(*date)) },
        { "yearWeekday", utf8(CalendarTexts::yearWeekday(*date)) },
        { "isToday", *date == viewModel.today() },
        { "tooltip", utf8(MonthGrid::dayTooltip(*date, viewModel.selectedDayEvents())) },
        { "footer",
            utf8(CalendarTexts::footerText(true, int(viewModel.selectedDayEvents().size()))) },
        { "events", events },
    });
    return 0;
}

int timeline(Session &session, const QStringList &args)
{
    const auto year = number(args.value(0));
    if (!year)
        return Probe::fail(
            QStringLiteral("usage: calendar timeline YEAR [--category ID] [--search TEXT]"));
    CalendarViewModel &viewModel = session.viewModel();
    viewModel.setSelectedCalendarYear(*year);
    applyFilters(viewModel, args);
    // The list is held by reference while it is printed, so the year and the filters are set above
    // and nothing below may change the view model.
    const QList<CalendarEvent> &events = viewModel.timelineEvents();
    const auto &filter = viewModel.selectedCalendarCategoryId();
    // A filter whose id matches no category gives no name, so the title is then the same general
    // one as without a filter.
    const auto category = filter ? viewModel.categoryWithId(*filter) : std::nullopt;
    Json entries = Json::array();
    // The index is needed to mark the last entry: of three events, the one at i = 2 gets isLast.
    // An empty list skips the loop and prints an empty array.
    for (int i = 0; i < events.size(); ++i) {
        const QString time = CalendarTexts::timelineTimeText(events[i]);
        entries.push_back({
            { "id", utf8(events[i].id) },
            { "date", utf8(events[i].eventDate) },
            { "startTime", time.isEmpty() ? Json(nullptr) : Json(utf8(time)) },
            { "isLast", i == events.size() - 1 },
        });
    }
    // The subtitle takes the year back from the view model and not from the argument, so it names
    // the year that is in effect.
    Probe::print(Json {
        { "title", utf8(category ? category->name : QStringLiteral("全部事件")) },
        { "subtitle",
            utf8(CalendarTexts::timelineSubtitle(
                viewModel.selectedCalendarYear(), int(events.size()))) },
        { "footer", utf8(CalendarTexts::footerText(false, int(events.size()))) },
        { "entries", entries },
    });
    return 0;
}

// The sheet's fields from the options, over the draft the sheet would open with.
std::optional<QString> readDraft(const QStringList &args, CalendarEventDraft &draft)
{
    // The result is the text of an error, or nothing when the draft is ready. Most absent options
    // leave the draft's value alone, so an edit keeps what is not named; the times below follow a
    // rule of their own.
    if (const auto title = Probe::option(args, QStringLiteral("title")))
        draft.title = *title;
    if (const auto date = Probe::option(args, QStringLiteral("date"))) {
        // On a bad date the draft may already hold a new title. The caller returns the error
        // without submitting it.
        const auto day = CalendarDateKey::day(*date);
        if (!day)
            return QStringLiteral("not a day (YYYY-MM-DD): ") + *date;
        draft.date = *day;
    }
    if (const auto category = Probe::option(args, QStringLiteral("category")))
        draft.categoryId = *category;
    const auto start = Probe::option(args, QStringLiteral("start"));
    const auto end = Probe::option(args, QStringLiteral("end"));
    // One time is enough to make the event a timed one, and the other is then emptied and not kept
    // from the draft: --start 09:00 alone gives a start of 09:00 and an empty end.
    if (start || end) {
        draft.isAllDay = false;
        draft.startTime = start.value_or(QString());
        draft.endTime = end.value_or(QString());
    } else if (Probe::option(args, QStringLiteral("title"))) {
        // Reached when a title is given without times. An edit with only --title therefore makes
        // the event an all-day one, while an edit with only --detail leaves the times as they
        // were.
        draft.isAllDay = true;
    }
    if (const auto detail = Probe::option(args, QStringLiteral("detail")))
        draft.detail = *detail;
    if (const auto url = Probe::option(args, QStringLiteral("url")))
        draft.url = *url;
    return std::nullopt;
}

int saveEvent(Session &session, const QString &verb, const QStringList &args)
{
    CalendarViewModel &viewModel = session.viewModel();
    if (verb == QLatin1String("edit")) {
        // begin() and end() come from separate calls, so calendarEvents() has to return a
        // reference to one and the same list for the search to be valid.
        const auto found
            = std::find_if(viewModel.calendarEvents().begin(), viewModel.calendarEvents().end(),
                [&](const CalendarEvent &event) { return event.id == args.value(0); });
        if (found == viewModel.calendarEvents().end())
            return Probe::fail(QStringLiteral("no event with the id ") + args.value(0));
        // Either branch puts the view model into the state of an open sheet. This must come before
        // initialDraft, which builds its draft from the view model.
        viewModel.editCalendarEvent(*found);
    } else {
        viewModel.showNewEventSheet();
    }
    CalendarEventDraft draft = CalendarEventForm::initialDraft(viewModel);
    if (const auto error = readDraft(args, draft))
        return Probe::fail(*error);
    const auto saved = CalendarEventForm::submit(viewModel, draft);
    const bool ok = saved.has_value();
    Json result { { "ok", ok } };
    // Only add reports an id, as the caller of edit has already named it. It is null when nothing
    // was saved.
    if (verb == QLatin1String("add"))
        result["id"] = saved ? Json(utf8(saved->id)) : Json(nullptr);
    Json refusal = Json::object();
    // A reason is given only if the form would not accept the draft; a save that fails for another
    // cause leaves this object empty. The title is tested first, so a title of blanks is reported
    // as "title" even if the category is refused too.
    if (!ok && !CalendarEventForm::canSubmit(draft, viewModel))
        refusal["refused"] = draft.title.trimmed().isEmpty() ? "title" : "category";
    return session.printChange(result, refusal);
}

int saveCategory(Session &session, const QString &verb, const QStringList &args)
{
    CalendarViewModel &viewModel = session.viewModel();
    CalendarCategoryFormState form;
    if (verb == QLatin1String("update-category")) {
        const auto category = viewModel.categoryWithId(args.value(0));
        if (!category)
            return Probe::fail(QStringLiteral("no category with the id ") + args.value(0));
        // The form starts from the stored category, so options that are not given keep their
        // present values. For add-category it keeps the defaults of a new form.
        form = CalendarCategoryForm::startEdit(*category);
    }
    if (const auto name = Probe::option(args, QStringLiteral("name")))
        form.name = *name;
    if (const auto color = Probe::option(args, QStringLiteral("color")))
        form.colorHex = *color;
    if (const auto icon = Probe::option(args, QStringLiteral("icon")))
        form.iconName = *icon;
    // save() returns only success or failure, so the ids are noted beforehand and a new category
    // is recognised by not being among them.
    const QStringList before = [&] {
        QStringList ids;
        for (const CalendarEventCategory &category : viewModel.calendarCategories())
            ids << category.id;
        return ids;
    }();
    // Taken before save(), so the id does not depend on what saving does to the form.
    const QString editedId = form.editingCategory ? form.editingCategory->id : QString();
    const bool ok = CalendarCategoryForm::save(viewModel, form);
    // Starts as the edited id, which is empty for add-category. With a and b before and a, b and c
    // after, the loop ends with c; if an add fails nothing is new, and the id is printed as null.
    QString id = editedId;
    for (const CalendarEventCategory &category : viewModel.calendarCategories()) {
        if (!before.contains(category.id))
            id = category.id;
    }
    return session.printChange(
        { { "ok", ok }, { "id", id.isEmpty() ? Json(nullptr) : Json(utf8(id)) } });
}

int calendarVerb(const QStringList &args)
{
    const QString sub = args.value(0);
    const QStringList rest = args.mid(1);
    // Checked ahead of every subcommand, so no session is built and nothing is seeded on a
    // database with a problem.
    if (const auto failed = Probe::failOnDatabaseProblem())
        return *failed;
    if (sub == QLatin1String("month"))
        return month(rest);
    if (sub == QLatin1String("events"))
        return events(rest);
    if (sub == QLatin1String("seed")) {
        if (!CalendarRepository::shared().seedDemoData(
                CalendarDays::day(Date::now()), Date::now().secondsSince1970))
            return Probe::fail(QStringLiteral("seeding the demonstration calendar failed"));
        // Built after the seeding, so the state it loads already includes the demonstration data
        // that the counts are to show.
        Session session(rest);
        Probe::print(Json {
            { "categories", session.viewModel().calendarCategories().size() },
            { "events", session.viewModel().calendarEvents().size() },
        });
        return 0;
    }
    // The subcommands below share this session. It gets their plain words along with the options
    // and looks for --today among them.
    Session session(rest);
    if (const auto failed = session.failed())
        return *failed;
    CalendarViewModel &viewModel = session.viewModel();
    if (sub == QLatin1String("today")) {
        // The jump goes to the session's today, which is the day from --today when that was given.
        viewModel.jumpToToday();
        Probe::print(Json { { "selectedDateKey", optionalText(viewModel.selectedDateKey()) },
            { "selectedCalendarYear", viewModel.selectedCalendarYear() } });
        return 0;
    }
    // The size is tested first because the three words are read by index; with fewer the call runs
    // on to the usage text at the end.
    if (sub == QLatin1String("select") && rest.size() >= 3) {
        const auto year = number(rest[0]);
        const auto monthNumber = number(rest[1]);
        const auto day = number(rest[2]);
        // If one of the words is no number, the date is left invalid and nothing empty is
        // dereferenced. The single test below thus covers bad words as well as impossible days
        // such as 2023 2 29.
        const QDate date = year && monthNumber && day ? QDate(*year, *monthNumber, *day) : QDate();
        if (!date.isValid() || date.year() < CalendarViewModel::minimumYear
            || date.year() > CalendarViewModel::maximumYear)
            return Probe::fail(
                QStringLiteral("not a day: ") + rest.mid(0, 3).join(QLatin1Char(' ')));
        viewModel.selectDay(date);
        Probe::print(Json { { "selectedDateKey", optionalText(viewModel.selectedDateKey()) } });
        return 0;
    }
    if (sub == QLatin1String("categories")) {
        Probe::print(categoriesJson(viewModel));
        return 0;
    }
    // Without an ID the condition fails and the call ends at the usage text; the other verbs that
    // need a first word do the same.
    if ((sub == QLatin1String("move-category") || sub == QLatin1String("delete-category"))
        && !rest.isEmpty())
        return categoryChange(session, sub, rest);
    if (sub == QLatin1String("day") && !rest.isEmpty())
        return day(session, rest);
    if (sub == QLatin1String("timeline") && !rest.isEmpty())
        return timeline(session, rest);
    // add needs no plain word, since its values all come from options, but edit has to name its
    // event.
    if (sub == QLatin1String("add") || (sub == QLatin1String("edit") && !rest.isEmpty()))
        return saveEvent(session, sub, rest);
    if (sub == QLatin1String("delete-event") && !rest.isEmpty()) {
        const auto found
            = std::find_if(viewModel.calendarEvents().begin(), viewModel.calendarEvents().end(),
                [&](const CalendarEvent &event) { return event.id == rest.first(); });
        if (found == viewModel.calendarEvents().end())
            return Probe::fail(QStringLiteral("no event with the id ") + rest.first());
        return session.printChange({ { "ok", viewModel.deleteEvent(*found) } });
    }
    if (sub == QLatin1String("add-category")
        || (sub == QLatin1String("update-category") && !rest.isEmpty()))
        return saveCategory(session, sub, rest);
    // Reached by an unknown subcommand and by a known one that lacks its words.
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

// A new subcommand needs a branch in calendarVerb and an entry in kUsage; this registration stays
// as it is.
const ProbeVerb kCalendar { "calendar", kUsage, calendarVerb };

} // namespace CalendarVerbs
