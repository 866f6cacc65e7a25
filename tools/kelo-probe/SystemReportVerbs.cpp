// Verbs of the detailed system report: the live report, the Linux inventory, the merge of an
// inventory file, the sections, the search, the navigation's counts and the Markdown.
#include "SystemReportVerbs.h"

#include "Probe.h"

#include "features/systeminfo/DetailedSystemReportService.h"
#include "features/systeminfo/SystemReportInventory.h"
#include "features/systeminfo/SystemReportJson.h"

#include "platform/EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>

namespace SystemReportVerbs {
namespace {

using Json = nlohmann::ordered_json;

// Prints a system report in several forms: as read, merged with an inventory file, by section, by
// search hits, as counts or as Markdown. run picks a handler by exact name; the handler gets a
// report, derives one JSON value from it, prints that and returns 0, or returns what Probe::fail
// gives. Handlers that read --report as their main input go through reportOf, which falls back to
// a live report. Handlers share no state: a handler that needs the live service builds its own and
// drops it on return.
std::optional<Json> readJsonFile(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray bytes = file.readAll();
    // The null callback and the final false make the parser return a discarded value for malformed
    // text instead of throwing. An empty file is malformed too, so it ends in the same nullopt.
    Json json = Json::parse(bytes.constData(), bytes.constData() + bytes.size(), nullptr, false);
    if (json.is_discarded())
        return std::nullopt;
    return json;
}

// The live report with its slow stage applied.
DetailedSystemReport loadedReport()
{
    DetailedSystemReportService service;
    service.loadReport(false);
    // loadReport can return with loads still in flight, so the report is taken only after this
    // wait for their count to reach zero. The service is a local here and outlives the lambda that
    // refers to it.
    EventWait::until([&service] { return service.loadsInFlight() == 0; });
    return service.report();
}

// --report FILE, else the live report; none (and the error printed) for a file that cannot be read.
std::optional<DetailedSystemReport> reportOf(const QStringList &args, int *failure)
{
    // failure is written only when a named file cannot be read. Callers start it at 0 and return
    // it only when they get no report.
    const std::optional<QString> path = Probe::option(args, QStringLiteral("report"));
    if (!path)
        return loadedReport();
    const std::optional<Json> json = readJsonFile(*path);
    if (!json) {
        *failure = Probe::fail(QStringLiteral("cannot read a report from ") + *path);
        return std::nullopt;
    }
    return SystemReportJson::read(*json);
}

Json sectionsJson(const QList<ReportSection> &sections)
{
    Json list = Json::array();
    for (const ReportSection &section : sections)
        list.push_back(SystemReportJson::write(section));
    return list;
}

int report(const QStringList &args)
{
    // No loadReport call on this path: it prints what a newly built service already holds, without
    // waiting for the slow stage.
    if (args.contains(QStringLiteral("--local-only"))) {
        const DetailedSystemReportService service;
        Probe::print(SystemReportJson::write(service.report()));
        return 0;
    }
    Probe::print(SystemReportJson::write(loadedReport()));
    return 0;
}

int reportRaw()
{
    const DetailedSystemReportService service;
    // The inventory's input is put together from a newly built service's report and the current
    // screens, again without loadReport. The result's output is printed as it comes, before any
    // merge.
    const SystemReportInventory::Result result
        = SystemReportInventory::run(SystemReportInventory::liveInput(
            service.report(), SystemReportLocalInfo::currentScreens()));
    Probe::print(result.output);
    return 0;
}

int reportMerge(const QStringList &args)
{
    const std::optional<QString> rawPath = Probe::option(args, QStringLiteral("raw"));
    if (!rawPath)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    const std::optional<Json> raw = readJsonFile(*rawPath);
    if (!raw)
        return Probe::fail(QStringLiteral("cannot read JSON from ") + *rawPath);
    // Without --report the merge starts from a default report, and without --tools from an empty
    // tool list. The files are read before the merge, so an unreadable one ends the verb with no
    // report printed.
    DetailedSystemReport base;
    if (const auto path = Probe::option(args, QStringLiteral("report"))) {
        const std::optional<Json> json = readJsonFile(*path);
        if (!json)
            return Probe::fail(QStringLiteral("cannot read a report from ") + *path);
        base = SystemReportJson::read(*json);
    }
    QList<DevToolReportItem> tools;
    if (const auto path = Probe::option(args, QStringLiteral("tools"))) {
        const std::optional<Json> json = readJsonFile(*path);
        if (!json || !json->is_array())
            return Probe::fail(QStringLiteral("cannot read a tool list from ") + *path);
        // The reader takes a whole report, so the bare list is wrapped as its devTools member and
        // only that member is taken back: [a, b] is read as {"devTools": [a, b]}. The array check
        // above has to come first, since the wrapping would accept other JSON values as well.
        tools = SystemReportJson::read(Json { { "devTools", *json } }).devTools;
    }
    Probe::print(
        SystemReportJson::write(mergeProfilerData(base, parseSystemProfilerOutput(*raw), tools)));
    return 0;
}

int reportSections(const QStringList &args)
{
    std::optional<ReportCategory> only;
    if (const auto text = Probe::option(args, QStringLiteral("category"))) {
        // The category is checked before a report is fetched, so a mistyped name fails at once
        // instead of after a live load.
        only = EnumText::value<ReportCategory>(*text);
        if (!only)
            return Probe::fail(QStringLiteral("no such category: ") + *text);
    }
    int failure = 0;
    const std::optional<DetailedSystemReport> r = reportOf(args, &failure);
    if (!r)
        return failure;
    if (only) {
        Probe::print(sectionsJson(r->sections(*only)));
        return 0;
    }
    Json all = Json::object();
    // Categories without sections still get a key, with an empty array. The ordered JSON type
    // keeps the keys in the order of EnumText::values.
    for (ReportCategory category : EnumText::values<ReportCategory>())
        all[EnumText::text(category).toStdString()] = sectionsJson(r->sections(category));
    Probe::print(all);
    return 0;
}

int reportSearch(const QStringList &args)
{
    if (args.isEmpty())
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    int failure = 0;
    // The query is taken by position as the first word, so only the words after it are searched
    // for --report.
    const std::optional<DetailedSystemReport> r = reportOf(args.mid(1), &failure);
    if (!r)
        return failure;
    Json matches = Json::array();
    for (const ReportSearchMatch &match : r->searchItems(args.first()))
        matches.push_back(SystemReportJson::write(match));
    Probe::print(matches);
    return 0;
}

int reportNavCounts(const QStringList &args)
{
    if (args.isEmpty())
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    int failure = 0;
    const std::optional<DetailedSystemReport> r = reportOf(args.mid(1), &failure);
    if (!r)
        return failure;
    Json counts = Json::object();
    // One number per category for the same query, with the category's text as the key.
    for (ReportCategory category : EnumText::values<ReportCategory>())
        counts[EnumText::text(category).toStdString()]
            = categoryMatchCount(*r, category, args.first());
    Probe::print(counts);
    return 0;
}

int reportMarkdown(const QStringList &args)
{
    int failure = 0;
    const std::optional<DetailedSystemReport> r = reportOf(args, &failure);
    if (!r)
        return failure;
    Probe::print({ { "markdown", r->markdownReport().toStdString() } });
    return 0;
}

} // namespace

bool handles(const QString &sub)
{
    // A prefix test, so it also accepts names that run does not know; those reach run's last line
    // and fail with the usage text.
    return sub.startsWith(QLatin1String("report"));
}

int run(const QString &sub, const QStringList &args)
{
    if (sub == u"report")
        return report(args);
    if (sub == u"report-raw")
        return reportRaw();
    if (sub == u"report-merge")
        return reportMerge(args);
    if (sub == u"report-sections")
        return reportSections(args);
    if (sub == u"report-search")
        return reportSearch(args);
    if (sub == u"report-nav-counts")
        return reportNavCounts(args);
    if (sub == u"report-markdown")
        return reportMarkdown(args);
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
}

} // namespace SystemReportVerbs
