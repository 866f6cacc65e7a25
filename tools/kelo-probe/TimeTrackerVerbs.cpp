// Verbs of the time tracker: its texts, the running timer, entries, projects and the reports
// page's figures, read and changed through the window's state with the time tracker feature.
#include "ProbeSession.h"

#include "features/timetracker/TimeEntryForms.h"
#include "features/timetracker/TimeTrackerChart.h"
#include "features/timetracker/TimeTrackerFeature.h"
#include "features/timetracker/TimeTrackerFormat.h"
#include "features/timetracker/TimeTrackerRepository.h"
#include "features/timetracker/TimeTrackerViewModel.h"

#include <QDateTime>
#include <QTimeZone>

namespace TimeTrackerVerbs {

// Runs the time tracker from the command line: timeVerb takes the first word as the verb and hands
// the rest to a handler. Formatting needs no stored data; the other verbs first pass the database
// check, then work through one Session and its view model. Seeding and clearing write to the
// repository before that Session exists, so that it loads the changed rows. Reading verbs print
// JSON themselves, while changing verbs call the view model and end in session.printChange, mostly
// with the affected data read back from the view model.
const char kUsage[]
    = "time format SECONDS... | status [--now ISO] | entries | seed | clear | "
      "start [--description T] [--project ID] [--tag T]... [--billable] | stop | discard | "
      "projects [--now ISO] | project-save --name N [--client C] [--color HEX] [--id ID] | "
      "project-delete ID | report [--now ISO] [--search T] [--project ID] [--chart-width W] | "
      "add --description T --start ISO --end ISO [--project ID] [--tag T]... [--billable] | "
      "edit ID [--description T] [--project ID|none] [--start ISO] [--end ISO] [--tag T]... "
      "[--billable true|false] | task ID [--now ISO] | task-save ID [--description T] "
      "[--project ID|none] [--tag T]... [--billable true|false] [--notes TEXT] | task-delete ID | "
      "segment-edit ID --start ISO --end ISO | segment-add ID --start ISO --end ISO | "
      "segment-delete ID";

using Json = nlohmann::ordered_json;
using Probe::utf8;

// Gives seconds since the epoch with the milliseconds as the fraction: 1970-01-01T00:01:00.500Z is
// 60500 ms and so 60.5. Text without an offset is read as local time. Empty text is not a valid
// moment, which lets callers pass an empty string for an option that was left out and get nullopt.
std::optional<double> isoSeconds(const QString &text)
{
    const QDateTime moment = QDateTime::fromString(text, Qt::ISODateWithMs);
    if (!moment.isValid())
        return std::nullopt;
    return double(moment.toMSecsSinceEpoch()) / 1000.0;
}

// A state of the time tracker alone; --now sets its clock.
class Session final : public ProbeSession
{
public:
    explicit Session(const QStringList &args)
        : ProbeSession({ TimeTrackerFeature::model() })
    {
        // The clock is fixed: it returns the given moment however long the verb runs. The lambda
        // keeps its own copy of the number because the clock is used after this constructor has
        // ended. loadData comes after setClock so that whatever it works out from the clock uses
        // the given moment.
        if (const auto now = parsedOption(args, "now", isoSeconds, "not an ISO date-time: ")) {
            viewModel().setClock([now = *now] { return now; });
            viewModel().loadData();
        }
    }

    // This name hides the base class's template of the same name, so the call must be qualified
    // with ProbeSession.
    TimeTrackerViewModel &viewModel() { return ProbeSession::viewModel<TimeTrackerViewModel>(); }
};

// Gives JSON null when no timer runs, so the running key is present in the output either way.
Json runningJson(const TimeTrackerViewModel &viewModel)
{
    if (!viewModel.runningTimeEntry())
        return nullptr;
    return viewModel.runningTimeEntry()->toJson();
}

Json entriesJson(const QList<TimeEntry> &entries)
{
    Json list = Json::array();
    for (const TimeEntry &entry : entries)
        list.push_back(entry.toJson());
    return list;
}

// Ids alone, for output that refers to entries without repeating their fields.
Json idsJson(const QList<TimeEntry> &entries)
{
    Json list = Json::array();
    for (const TimeEntry &entry : entries)
        list.push_back(utf8(entry.id));
    return list;
}

int format(const QStringList &args)
{
    if (args.isEmpty())
        return Probe::fail(QStringLiteral("usage: time format SECONDS..."));
    Json list = Json::array();
    // The list is printed only after the last word has parsed. For the words 60 and x, the error
    // for x is the only output, and the figures for 60 are dropped.
    for (const QString &word : args) {
        bool ok = false;
        const double seconds = word.toDouble(&ok);
        if (!ok)
            return Probe::fail(QStringLiteral("not a number: ") + word);
        list.push_back({
            { "seconds", seconds },
            { "clock", utf8(TimeTrackerFormat::formatClockDuration(seconds)) },
            { "text", utf8(TimeTrackerFormat::formatDurationText(seconds)) },
            { "short", utf8(TimeTrackerFormat::formatDurationShort(seconds)) },
        });
    }
    Probe::print(list);
    return 0;
}

// Common ending of start, stop and discard: the running entry is read after the change, so it
// shows the timer's new state.
int timerResult(Session &session)
{
    return session.printChange({}, { { "running", runningJson(session.viewModel()) } });
}

int start(Session &session, const QStringList &args)
{
    // A missing description becomes empty text, while a missing project stays an empty optional.
    // --billable is a bare flag here; edit and task-save take it with a value, because there
    // leaving it out means keeping the old setting.
    session.viewModel().startTimer(
        Probe::option(args, QStringLiteral("description")).value_or(QString()),
        Probe::option(args, QStringLiteral("project")), Probe::options(args, QStringLiteral("tag")),
        args.contains(QStringLiteral("--billable")));
    return timerResult(session);
}

int projects(Session &session)
{
    TimeTrackerViewModel &viewModel = session.viewModel();
    Json list = Json::array();
    for (const TimeProject &project : viewModel.timeProjects()) {
        // The figures are asked for by project id and are not fields of the project itself.
        const auto figures = viewModel.projectFigures(project.id);
        list.push_back({
            { "id", utf8(project.id) },
            { "name", utf8(project.name) },
            { "client", utf8(project.client) },
            { "colorHex", utf8(project.colorHex) },
            { "sortOrder", project.sortOrder },
            { "entryCount", figures.entryCount },
            { "total", figures.total },
            { "billable", figures.billable },
        });
    }
    Probe::print(list);
    return 0;
}

int projectSave(Session &session, const QStringList &args)
{
    const auto name = Probe::option(args, QStringLiteral("name"));
    if (!name)
        return Probe::fail(QStringLiteral("usage: time project-save --name N [--client C] "
                                          "[--color HEX] [--id ID]"));
    // Options left out are passed as fixed defaults, an empty client and the colour D97B29, also
    // when --id is given; nothing is filled in from a stored project. Without --id the view model
    // receives no id.
    session.viewModel().saveProject(*name,
        Probe::option(args, QStringLiteral("client")).value_or(QString()),
        Probe::option(args, QStringLiteral("color")).value_or(QStringLiteral("D97B29")),
        Probe::option(args, QStringLiteral("id")));
    return session.printChange({});
}

Json intervalJson(const TimeTrackerAggregates::Interval &interval, double total)
{
    return { { "start", interval.start }, { "end", interval.end }, { "total", total } };
}

int report(Session &session, const QStringList &args)
{
    TimeTrackerViewModel &viewModel = session.viewModel();
    // Search text and project filter are set before anything is read, so the view model answers
    // the calls below with both in place.
    if (const auto search = Probe::option(args, QStringLiteral("search")))
        viewModel.setTimeSearchText(*search);
    if (const auto project = Probe::option(args, QStringLiteral("project")))
        viewModel.setTimeProjectFilterId(*project);
    // The width matters only for the strip. Zero is accepted; a negative number or text that is
    // not a number fails before any output.
    double chartWidth = 600;
    if (const auto width = Probe::option(args, QStringLiteral("chart-width"))) {
        bool ok = false;
        chartWidth = width->toDouble(&ok);
        if (!ok || chartWidth < 0)
            return Probe::fail(QStringLiteral("not a width: ") + *width);
    }
    // Read once, so that day titles, group totals and the week and month bounds refer to the same
    // moment even when the clock moves on.
    const double now = viewModel.now();

    Json groups = Json::array();
    for (const TimeEntryDateGroup &group : viewModel.groupedTimeEntries()) {
        groups.push_back({
            { "dateKey", utf8(group.dateKey) },
            { "dayTitle", utf8(group.dayTitle(now)) },
            { "total", group.totalDuration(now) },
            { "entryIds", idsJson(group.entries) },
        });
    }
    const QList<DailyDurationBarItem> barItems = viewModel.lastSevenDaysBars();
    // One scale is taken from the whole list of bars and used for each height, so the heights can
    // be compared with one another. A scale per bar would lose that.
    const double scale = TimeTrackerChart::scale(barItems);
    Json bars = Json::array();
    for (const DailyDurationBarItem &bar : barItems) {
        bars.push_back({
            { "dayString", utf8(bar.dayString) },
            { "duration", bar.duration },
            { "isToday", bar.isToday },
            { "label",
                bar.duration > 0 ? utf8(TimeTrackerFormat::formatDurationShort(bar.duration))
                                 : std::string("-") },
            { "height", TimeTrackerChart::barHeight(bar.duration, scale) },
        });
    }
    const QList<ProjectDurationItem> items = viewModel.projectDurationItems();
    Json share = Json::array();
    for (const ProjectDurationItem &item : items) {
        share.push_back({
            { "projectId", item.projectId ? Json(utf8(*item.projectId)) : Json(nullptr) },
            { "projectName", utf8(item.projectName) },
            { "clientName", utf8(item.clientName) },
            { "colorHex", utf8(item.colorHex) },
            { "duration", item.duration },
            { "percentage", item.percentage },
            { "entryCount", item.entryCount },
        });
    }
    // Built from the same items as the shares above, so both describe the same division of time;
    // only the strip depends on the chart width.
    Json strip = Json::array();
    for (const TimeTrackerChart::Segment &segment :
        TimeTrackerChart::stripSegments(items, chartWidth))
        strip.push_back({ { "x", segment.x }, { "width", segment.width } });

    // The bounds come from the aggregates and the totals from the view model. The week also needs
    // the first weekday, which is printed with the time zone so that a reader can interpret the
    // bounds.
    const auto week = TimeTrackerAggregates::weekInterval(now, viewModel.firstDayOfWeek());
    const auto month = TimeTrackerAggregates::monthInterval(now);
    Probe::print(Json {
        { "timeZone", QTimeZone::systemTimeZoneId().toStdString() },
        { "firstWeekday", int(viewModel.firstDayOfWeek()) },
        { "todayTotal", viewModel.todayTotalDuration() },
        { "week", intervalJson(week, viewModel.thisWeekTotalDuration()) },
        { "month", intervalJson(month, viewModel.thisMonthTotalDuration()) },
        { "groups", groups },
        { "bars", bars },
        { "projectShare", share },
        { "strip", strip },
    });
    return 0;
}

// Looks the entry up again after a change, so the output shows what the view model now holds and
// not what was asked for. An id that is not in the list gives null.
Json storedEntry(const TimeTrackerViewModel &viewModel, const QString &id)
{
    for (const TimeEntry &entry : viewModel.timeEntries()) {
        if (entry.id == id)
            return entry.toJson();
    }
    return nullptr;
}

// The manual-entry sheet's submit.
int add(Session &session, const QStringList &args)
{
    const auto description = Probe::option(args, QStringLiteral("description"));
    // A missing option and an unreadable date both end as nullopt and get the same usage text. A
    // description of spaces alone is refused too, but an accepted one is passed on untrimmed.
    const auto start = isoSeconds(Probe::option(args, QStringLiteral("start")).value_or(QString()));
    const auto end = isoSeconds(Probe::option(args, QStringLiteral("end")).value_or(QString()));
    if (!description || description->trimmed().isEmpty() || !start || !end)
        return Probe::fail(QStringLiteral("usage: time add --description T --start ISO --end ISO "
                                          "[--project ID] [--tag T]... [--billable]"));
    TimeTrackerViewModel &viewModel = session.viewModel();
    TimeEntryForms::Form form;
    form.description = *description;
    form.projectId = Probe::option(args, QStringLiteral("project"));
    // Tags go in one at a time through the form's addTag, so its handling of tags applies here as
    // well.
    for (QString tag : Probe::options(args, QStringLiteral("tag")))
        TimeEntryForms::addTag(form.tags, tag);
    form.isBillable = args.contains(QStringLiteral("--billable"));
    form.start = *start;
    form.end = *end;
    // The entry has its id before it is saved, which is how it can be found again for the output.
    const TimeEntry entry
        = TimeEntryForms::manualEntry(form, viewModel.timeProjects(), viewModel.now());
    viewModel.saveManualEntry(entry);
    return session.printChange({}, { { "entry", storedEntry(viewModel, entry.id) } });
}

// The edit sheet's save; fields not given keep the entry's.
int edit(Session &session, const QStringList &args)
{
    TimeTrackerViewModel &viewModel = session.viewModel();
    const QString id = args.value(0);
    const auto found = std::find_if(viewModel.timeEntries().begin(), viewModel.timeEntries().end(),
        [&](const TimeEntry &entry) { return entry.id == id; });
    if (found == viewModel.timeEntries().end())
        return Probe::fail(QStringLiteral("no entry ") + id);
    // A copy, because updateEntry may change the list that found points into, and the original is
    // still needed to build the edited entry.
    const TimeEntry entry = *found;
    // The form starts with the entry's own values, so options that are not given change nothing in
    // it. The form needs an end, so an entry that has none gets the current moment there.
    TimeEntryForms::Form form { entry.description, entry.projectId, entry.tags, entry.isBillable,
        entry.startTime, entry.endTime.value_or(viewModel.now()) };
    if (const auto description = Probe::option(args, QStringLiteral("description")))
        form.description = *description;
    // Three cases: no option keeps the project, the word none removes it, and other text is taken
    // as a project id.
    if (const auto project = Probe::option(args, QStringLiteral("project")))
        form.projectId
            = *project == QLatin1String("none") ? std::nullopt : std::optional<QString>(*project);
    // Both times go through the same parsing, and name decides which field receives the result. An
    // unreadable one returns before updateEntry, so nothing is saved, not even a valid start given
    // with a bad end.
    for (const char *name : { "start", "end" }) {
        if (const auto text = Probe::option(args, QString::fromLatin1(name))) {
            const auto seconds = isoSeconds(*text);
            if (!seconds)
                return Probe::fail(QStringLiteral("not an ISO date-time: ") + *text);
            (qstrcmp(name, "start") == 0 ? form.start : form.end) = *seconds;
        }
    }
    const QStringList tags = Probe::options(args, QStringLiteral("tag"));
    // Given tags replace the old ones as a set: an entry tagged a and b, edited with --tag c, goes
    // on with c alone. Without --tag the old tags stay.
    if (!tags.isEmpty()) {
        form.tags.clear();
        for (QString tag : tags)
            TimeEntryForms::addTag(form.tags, tag);
    }
    // The comparison is exact: true sets the flag and other text clears it.
    if (const auto billable = Probe::option(args, QStringLiteral("billable")))
        form.isBillable = *billable == QLatin1String("true");
    viewModel.updateEntry(TimeEntryForms::editedEntry(entry, form, viewModel.timeProjects()));
    return session.printChange({}, { { "entry", storedEntry(viewModel, id) } });
}

// Returns a copy, so callers can go on using the entry after a change to the view model's list.
std::optional<TimeEntry> findEntry(const TimeTrackerViewModel &viewModel, const QString &id)
{
    for (const TimeEntry &entry : viewModel.timeEntries()) {
        if (entry.id == id)
            return entry;
    }
    return std::nullopt;
}

Json segmentsJson(const TimeTrackerViewModel &viewModel, const TimeEntry &entry)
{
    return entriesJson(viewModel.punchRecords(entry));
}

// The drawer's segments of the task of ID, its total (the running segment with its live
// seconds) and whether it runs.
int task(Session &session, const QString &id)
{
    TimeTrackerViewModel &viewModel = session.viewModel();
    const auto entry = findEntry(viewModel, id);
    if (!entry)
        return Probe::fail(QStringLiteral("no entry ") + id);
    const QList<TimeEntry> segments = viewModel.punchRecords(*entry);
    // A finished segment adds its end minus its start, but not less than zero: 100 to 160 adds 60,
    // and 100 to 90 adds 0.
    double total = 0;
    bool running = false;
    for (const TimeEntry &segment : segments) {
        if (segment.endTime) {
            total += std::max(0.0, *segment.endTime - segment.startTime);
        } else {
            // A segment without an end counts as running only when it is the view model's running
            // entry, and then adds the live timer. With a finished segment of 60 and a live timer
            // of 5 the total is 65. An open segment that is not the running entry adds 0 and
            // leaves running as it was.
            running = running
                || (viewModel.runningTimeEntry() && viewModel.runningTimeEntry()->id == segment.id);
            total += viewModel.runningTimeEntry() && viewModel.runningTimeEntry()->id == segment.id
                ? viewModel.activeTimerDuration()
                : 0;
        }
    }
    Probe::print(Json { { "segments", entriesJson(segments) }, { "count", segments.size() },
        { "total", total }, { "running", running } });
    return 0;
}

int taskSave(Session &session, const QStringList &args)
{
    TimeTrackerViewModel &viewModel = session.viewModel();
    const auto entry = findEntry(viewModel, args.value(0));
    if (!entry)
        return Probe::fail(QStringLiteral("no entry ") + args.value(0));
    // Starts from the stored values, so fields without an option are saved unchanged. Project,
    // tags and billable follow the same rules as in edit.
    TimeTrackerViewModel::TaskFields fields { entry->description, entry->projectId, entry->tags,
        entry->isBillable, entry->notes };
    if (const auto description = Probe::option(args, QStringLiteral("description")))
        fields.description = *description;
    if (const auto project = Probe::option(args, QStringLiteral("project")))
        fields.projectId
            = *project == QLatin1String("none") ? std::nullopt : std::optional<QString>(*project);
    const QStringList tags = Probe::options(args, QStringLiteral("tag"));
    if (!tags.isEmpty()) {
        fields.tags.clear();
        for (QString tag : tags)
            TimeEntryForms::addTag(fields.tags, tag);
    }
    if (const auto billable = Probe::option(args, QStringLiteral("billable")))
        fields.isBillable = *billable == QLatin1String("true");
    if (const auto notes = Probe::option(args, QStringLiteral("notes")))
        fields.notes = *notes;
    viewModel.saveTask(*entry, fields, false);
    // entry is the copy from before the save, so the task is looked up again by id and its
    // segments are taken from the fresh one. If the id is gone, an empty list is printed.
    const auto stored = findEntry(viewModel, entry->id);
    return session.printChange(
        {}, { { "segments", stored ? segmentsJson(viewModel, *stored) : Json::array() } });
}

// A segment operation as with the drawer open on ID.
int segment(Session &session, const QString &verb, const QStringList &args)
{
    TimeTrackerViewModel &viewModel = session.viewModel();
    const auto entry = findEntry(viewModel, args.value(0));
    if (!entry)
        return Probe::fail(QStringLiteral("no entry ") + args.value(0));
    // The drawer is opened before the operation, so that the view model has a selected entry while
    // it changes the segments, and the selection printed at the end shows what the operation did
    // to it.
    viewModel.openDetailDrawer(*entry);
    if (verb == QLatin1String("segment-delete")) {
        // Deleting a segment needs only its id, while deleting the task takes the entry, from
        // which its other segments are found.
        viewModel.deletePunchRecord(entry->id);
    } else if (verb == QLatin1String("task-delete")) {
        viewModel.deleteAllPunchRecords(*entry);
    } else {
        const auto start
            = isoSeconds(Probe::option(args, QStringLiteral("start")).value_or(QString()));
        const auto end = isoSeconds(Probe::option(args, QStringLiteral("end")).value_or(QString()));
        // Both times are required, also for an edit: there is no falling back to the segment's old
        // start or end as there is in edit.
        if (!start || !end)
            return Probe::fail(QStringLiteral("usage: time ") + verb
                + QStringLiteral(" ID --start ISO --end ISO"));
        if (verb == QLatin1String("segment-edit"))
            viewModel.updatePunchRecord(entry->id, *start, *end);
        else
            viewModel.addPunchRecord(*entry, *start, *end);
    }
    // A closed drawer is printed as null, whatever entry the view model may still hold as
    // selected.
    const auto &selected
        = viewModel.isDetailDrawerShown() ? viewModel.selectedTimeEntry() : std::nullopt;
    return session.printChange(
        {}, { { "selected", selected ? selected->toJson() : Json(nullptr) } });
}

int timeVerb(const QStringList &args)
{
    // value gives empty text when there are no words, so a bare time matches no verb and ends at
    // the usage text.
    const QString sub = args.value(0);
    const QStringList rest = args.mid(1);
    if (sub == QLatin1String("format"))
        return format(rest);
    // Placed after format, which therefore works without a usable database.
    if (const auto failed = Probe::failOnDatabaseProblem())
        return *failed;
    // Both must run before the Session below is built. Its view model reads the stored entries,
    // and a later write straight to the repository would not show in the list printed for these
    // verbs.
    if (sub == QLatin1String("seed") && rest.isEmpty()) {
        if (!TimeTrackerRepository::shared().seedDemoData(
                double(QDateTime::currentMSecsSinceEpoch()) / 1000.0))
            return Probe::fail(QStringLiteral("seeding the demonstration time entries failed"));
    } else if (sub == QLatin1String("clear") && rest.isEmpty()) {
        if (!TimeTrackerRepository::shared().deleteAll())
            return Probe::fail(QStringLiteral("clearing the time entries failed"));
    }
    Session session(rest);
    // Asked before the view model is first used, so a session that could not be set up ends the
    // verb here with its own exit code.
    if (const auto failed = session.failed())
        return *failed;
    TimeTrackerViewModel &viewModel = session.viewModel();
    if (sub == QLatin1String("status")) {
        Probe::print(Json { { "running", runningJson(viewModel) },
            { "activeTimerDuration", viewModel.activeTimerDuration() } });
        return 0;
    }
    // seed and clear have done their work above and share this listing, so their output is the
    // list of entries after the change.
    if (sub == QLatin1String("entries") || sub == QLatin1String("seed")
        || sub == QLatin1String("clear")) {
        Probe::print(entriesJson(viewModel.timeEntries()));
        return 0;
    }
    if (sub == QLatin1String("start"))
        return start(session, rest);
    if (sub == QLatin1String("stop")) {
        viewModel.stopTimer(true);
        return timerResult(session);
    }
    if (sub == QLatin1String("discard")) {
        viewModel.discardTimer();
        return timerResult(session);
    }
    if (sub == QLatin1String("projects"))
        return projects(session);
    if (sub == QLatin1String("project-save"))
        return projectSave(session, rest);
    if (sub == QLatin1String("project-delete") && rest.size() == 1) {
        viewModel.deleteProject(rest.first());
        return session.printChange({});
    }
    if (sub == QLatin1String("report"))
        return report(session, rest);
    if (sub == QLatin1String("add"))
        return add(session, rest);
    // The check for remaining words guards the handlers that need an id; task is even given
    // rest.first(), which requires a list that is not empty. A known verb without its id falls
    // through to the usage text.
    if (sub == QLatin1String("edit") && !rest.isEmpty())
        return edit(session, rest);
    if (sub == QLatin1String("task") && !rest.isEmpty())
        return task(session, rest.first());
    if (sub == QLatin1String("task-save") && !rest.isEmpty())
        return taskSave(session, rest);
    if ((sub == QLatin1String("task-delete") || sub.startsWith(QLatin1String("segment-")))
        && !rest.isEmpty())
        return segment(session, sub, rest);
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

const ProbeVerb kTime { "time", kUsage, timeVerb };

} // namespace TimeTrackerVerbs
