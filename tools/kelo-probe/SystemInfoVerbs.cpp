// Verbs of the system information monitor: the hardware summary, sampling cycles, the busiest
// processes, the listening ports, ending a process, the formatters and what a refresh costs; and
// of its page: the six metric cards, the sparkline's arithmetic and a process row's look.
#include "Probe.h"
#include "SystemReportVerbs.h"

#include "features/systeminfo/DotMatrixSparkline.h"
#include "features/systeminfo/MetricSamplers.h"
#include "features/systeminfo/PortListing.h"
#include "features/systeminfo/ProcessListing.h"
#include "features/systeminfo/ProcessRowLook.h"
#include "features/systeminfo/SystemCards.h"
#include "features/systeminfo/SystemMonitorService.h"

#include "platform/EventWait.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QFile>

#include <algorithm>
#include <limits>

namespace SystemInfoVerbs {

const char kUsage[]
    = "sysinfo summary | sysinfo sample [--cycles N] [--gap-ms MS] [--power-dir DIR] "
      "| sysinfo processes [--sort cpu|memory] [--gap-ms MS] | sysinfo ports "
      "[--search TEXT] | sysinfo terminate PID [--yes] | sysinfo format "
      "capacity|capacity-rounded|speed|bytes|memory|uptime|family VALUE... | "
      "sysinfo refresh-cost [--runs N] | sysinfo cards [--metrics FILE] | sysinfo "
      "sparkline --width W [--rows R] [--max-columns M] [--dot D] [--spacing S] "
      "VALUE... | sysinfo process-row NAME CPU | ";

using Json = nlohmann::ordered_json;
using Probe::utf8;

// Everything queued so far published.
void settle(const SystemMonitorService &monitor)
{
    EventWait::until(
        [&] { return monitor.cyclesInFlight() == 0 && monitor.listingsInFlight() == 0; });
}

std::optional<int> count(const QStringList &args, const char *name, int fallback, int least)
{
    const std::optional<QString> text = Probe::option(args, QString::fromLatin1(name));
    if (!text)
        return fallback;
    bool ok = false;
    const int value = text->toInt(&ok);
    return ok && value >= least ? std::optional(value) : std::nullopt;
}

Json history(const QList<double> &values)
{
    Json list = Json::array();
    for (double value : values)
        list.push_back(value);
    return list;
}

Json summaryJson(const SystemHardwareSummary &s, const QString &uptime)
{
    return { { "modelName", utf8(s.modelName) }, { "chipName", utf8(s.chipName) },
        { "physicalCoreCount", s.physicalCoreCount }, { "logicalCoreCount", s.logicalCoreCount },
        { "totalMemoryBytes", s.totalMemoryBytes }, { "bootTime", s.bootTime.secondsSince1970 },
        { "osVersion", utf8(s.osVersion) }, { "architecture", utf8(s.architecture) },
        { "gpuName", utf8(s.gpuName) }, { "uptimeText", utf8(uptime) } };
}

Json recordsJson(const SystemMonitorService &m)
{
    const CPUMetrics &cpu = m.cpuMetrics();
    const MemoryMetrics &memory = m.memoryMetrics();
    const DiskMetrics &disk = m.diskMetrics();
    const NetworkMetrics &network = m.networkMetrics();
    const PowerMetrics &power = m.powerMetrics();
    return { { "cpu",
                 { { "totalUsage", cpu.totalUsage }, { "userUsage", cpu.userUsage },
                     { "systemUsage", cpu.systemUsage }, { "idleUsage", cpu.idleUsage },
                     { "temperatureCelsius",
                         cpu.temperatureCelsius ? Json(*cpu.temperatureCelsius) : Json(nullptr) },
                     { "thermalLevel", utf8(EnumText::text(cpu.thermalLevel)) },
                     { "history", history(cpu.history) },
                     { "gpuHistory", history(cpu.gpuHistory) } } },
        { "memory",
            { { "totalBytes", memory.totalBytes }, { "usedBytes", memory.usedBytes },
                { "freeBytes", memory.freeBytes }, { "appBytes", memory.appBytes },
                { "wiredBytes", memory.wiredBytes }, { "compressedBytes", memory.compressedBytes },
                { "cachedBytes", memory.cachedBytes }, { "history", history(memory.history) } } },
        { "disk",
            { { "totalBytes", disk.totalBytes }, { "freeBytes", disk.freeBytes },
                { "usedBytes", disk.usedBytes }, { "history", history(disk.history) } } },
        { "network",
            { { "downloadSpeedBytes", network.downloadSpeedBytes },
                { "uploadSpeedBytes", network.uploadSpeedBytes },
                { "totalReceivedBytes", network.totalReceivedBytes },
                { "totalSentBytes", network.totalSentBytes },
                { "history", history(network.history) } } },
        { "power",
            { { "hasBattery", power.hasBattery }, { "batteryPercent", power.batteryPercent },
                { "isCharging", power.isCharging },
                { "powerSourceDescription", utf8(power.powerSourceDescription) },
                { "loadAverage1m", power.loadAverage1m }, { "loadAverage5m", power.loadAverage5m },
                { "loadAverage15m", power.loadAverage15m },
                { "history", history(power.history) } } } };
}

Json processesJson(const QList<ProcessItem> &items)
{
    Json list = Json::array();
    for (const ProcessItem &item : items)
        list.push_back(
            { { "pid", item.pid }, { "name", utf8(item.name) }, { "cpuPercent", item.cpuPercent },
                { "memoryPercent", item.memoryPercent }, { "memoryBytes", item.memoryBytes },
                { "memoryText", utf8(item.memoryText()) }, { "isCurrentApp", item.isCurrentApp } });
    return list;
}

Json portsJson(const QList<ListeningPortItem> &items)
{
    Json list = Json::array();
    for (const ListeningPortItem &item : items) {
        const std::optional<QUrl> url = item.localURL();
        list.push_back({ { "id", utf8(item.id()) }, { "port", item.port },
            { "protocolType", utf8(item.protocolType) }, { "address", utf8(item.address) },
            { "processName", utf8(item.processName) }, { "pid", item.pid },
            { "user", utf8(item.user) }, { "isLocalAddress", item.isLocalAddress() },
            { "localURL", url ? Json(utf8(url->toString())) : Json(nullptr) } });
    }
    return list;
}

int sample(const QStringList &args)
{
    const std::optional<int> cycles = count(args, "cycles", 2, 1);
    const std::optional<int> gap = count(args, "gap-ms", 1000, 0);
    if (!cycles || !gap)
        return Probe::fail(QStringLiteral("--cycles takes 1 or more, --gap-ms milliseconds"));
    SystemMonitorService::Sources sources;
    if (const auto folder = Probe::option(args, QStringLiteral("power-dir"))) {
        // This machine's counters as files, the power supplies from the folder.
        sources.machine = MachineMetrics::inFolders(
            { QString(), QStringLiteral("/proc"), QStringLiteral("/sys/class/net"), *folder,
                QStringLiteral("/"), QStringLiteral("/sys/class/drm") });
    }
    SystemMonitorService monitor(sources);
    monitor.setPaused(true);
    settle(monitor);
    for (int i = 1; i < *cycles; ++i) {
        EventWait::during(*gap);
        monitor.sampleAll();
        settle(monitor);
    }
    Probe::print(recordsJson(monitor));
    return 0;
}

int processes(const QStringList &args)
{
    const std::optional<QString> sortText = Probe::option(args, QStringLiteral("sort"));
    const std::optional<ProcessSortOrder> order
        = sortText ? EnumText::value<ProcessSortOrder>(*sortText) : ProcessSortOrder::cpu;
    const std::optional<int> gap = count(args, "gap-ms", 1000, 0);
    if (!order || !gap)
        return Probe::fail(QStringLiteral("--sort takes cpu or memory, --gap-ms milliseconds"));
    SystemMonitorService monitor;
    monitor.setPaused(true);
    settle(monitor);
    EventWait::during(*gap);
    monitor.setProcessSortOrder(*order);
    settle(monitor);
    Probe::print({ { "topProcesses", processesJson(monitor.topProcesses()) },
        { "selfPid", QCoreApplication::applicationPid() } });
    return 0;
}

int ports(const QStringList &args)
{
    SystemMonitorService monitor;
    monitor.setPaused(true);
    settle(monitor);
    if (const auto search = Probe::option(args, QStringLiteral("search")))
        monitor.setPortSearchText(*search);
    Probe::print({ { "listeningPorts", portsJson(monitor.listeningPorts()) },
        { "filtered", portsJson(monitor.filteredListeningPorts()) } });
    return 0;
}

int terminate(const QStringList &args)
{
    bool ok = false;
    const int pid = args.value(0).toInt(&ok);
    if (!ok)
        return Probe::fail(QStringLiteral("not a pid: ") + args.value(0));
    SystemMonitorService monitor;
    monitor.setPaused(true);
    settle(monitor);
    if (!args.contains(QStringLiteral("--yes"))) {
        const ProcessTerminationConfirmation question = monitor.terminationConfirmation(pid);
        Probe::print({ { "confirmation",
            { { "title", utf8(question.title) }, { "message", utf8(question.message) } } } });
        return 0;
    }
    std::optional<ProcessTermination> result;
    monitor.terminateProcess(pid, [&](const ProcessTermination &done) { result = done; });
    EventWait::until([&] { return result.has_value(); });
    settle(monitor);
    if (!result)
        return Probe::fail(QStringLiteral("no completion"));
    static const char *const outcomes[] = { "terminated", "killed", "alreadyGone", "refused" };
    Probe::print({ { "outcome", outcomes[int(result->outcome)] },
        { "reason", result->reason.isEmpty() ? Json(nullptr) : Json(utf8(result->reason)) },
        { "toast", utf8(result->toast) },
        { "toastKind", result->toastKind == ToastKind::success ? "success" : "warning" } });
    return result->outcome == ProcessTermination::Outcome::refused ? 1 : 0;
}

int format(const QStringList &args)
{
    const QString kind = args.value(0);
    Json texts = Json::array();
    for (const QString &value : args.mid(1)) {
        bool ok = false;
        if (kind == u"family") {
            texts.push_back(utf8(productFamilyName(value)));
            continue;
        }
        const double number = value.toDouble(&ok);
        if (!ok || number < 0)
            return Probe::fail(QStringLiteral("not a number: ") + value);
        const auto bytes = quint64(number);
        if (kind == u"capacity") {
            texts.push_back(utf8(formatCapacity(bytes)));
        } else if (kind == u"capacity-rounded") {
            texts.push_back(utf8(formatCapacityRounded(bytes)));
        } else if (kind == u"speed") {
            const auto [text, unit] = formatSpeedParts(number);
            texts.push_back(Json::array({ utf8(text), utf8(unit) }));
        } else if (kind == u"bytes") {
            texts.push_back(utf8(formatByteCount(bytes)));
        } else if (kind == u"memory") {
            ProcessItem item;
            item.memoryBytes = bytes;
            texts.push_back(utf8(item.memoryText()));
        } else if (kind == u"uptime") {
            texts.push_back(utf8(uptimeText(number)));
        } else {
            return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
        }
    }
    Probe::print(texts);
    return 0;
}

// The best of runs timings of work, in milliseconds.
double bestMs(int runs, const std::function<void()> &work)
{
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < runs; ++i) {
        QElapsedTimer timer;
        timer.start();
        work();
        best = std::min(best, double(timer.nsecsElapsed()) / 1e6);
    }
    return best;
}

int refreshCost(const QStringList &args)
{
    const std::optional<int> runs = count(args, "runs", 5, 1);
    if (!runs)
        return Probe::fail(QStringLiteral("--runs takes 1 or more"));
    const std::shared_ptr<ProcessTable> table = ProcessTable::running();
    ProcessListing::ProcessSampler processes(table->clockTicksPerSecond());
    const double processesMs
        = bestMs(*runs, [&] { processes.listing(*table, ProcessSortOrder::cpu, 1, 0); });
    const double portsMs
        = bestMs(*runs, [&] { PortListing::read(*PortOwners::running(), *table); });
    const std::shared_ptr<MachineMetrics> machine = MachineMetrics::running();
    MetricSamplers::CpuSampler cpu;
    MetricSamplers::NetworkSampler network;
    const double samplersMs = bestMs(*runs, [&] {
        cpu.sample({}, *machine);
        MetricSamplers::sampleMemory({}, *machine);
        MetricSamplers::sampleDisk({}, *machine);
        network.sample({}, *machine);
        MetricSamplers::samplePower({}, *machine);
    });
    Probe::print(
        { { "processesMs", processesMs }, { "portsMs", portsMs }, { "samplersMs", samplersMs } });
    return 0;
}

Json cardsJson(const QList<SystemMetricCard> &cards)
{
    const auto optional = [](const std::optional<QString> &text) {
        return text ? Json(utf8(*text)) : Json(nullptr);
    };
    Json list = Json::array();
    for (const SystemMetricCard &card : cards) {
        Json items = Json::array();
        for (const MetricSubItem &item : card.subItems)
            items.push_back({ { "label", utf8(item.label) }, { "value", utf8(item.value) } });
        list.push_back({ { "title", utf8(card.title) }, { "iconName", utf8(card.iconName) },
            { "themeColor", utf8(card.themeColor) }, { "iconBgColor", utf8(card.iconBgColor) },
            { "subtitle", optional(card.subtitle) }, { "mainValue", utf8(card.mainValue) },
            { "mainUnit", optional(card.mainUnit) }, { "tagText", optional(card.tagText) },
            { "tagColor", optional(card.tagColor) }, { "subItems", items },
            { "history", history(card.history) },
            { "category", utf8(EnumText::text(card.category)) } });
    }
    return list;
}

// Sets field from object[key] when it is there with the right type; false when it is there with
// another.
template<typename T> bool read(const Json &object, const char *key, T &field)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return true;
    try {
        if constexpr (std::is_same_v<T, QString>) {
            field = QString::fromStdString(found->get<std::string>());
        } else if constexpr (std::is_same_v<T, QList<double>>) {
            QList<double> values;
            for (const Json &value : *found)
                values.append(value.get<double>());
            field = values;
        } else {
            field = found->get<T>();
        }
    } catch (const Json::exception &) {
        return false;
    }
    return true;
}

// The records of a metrics file: each under the monitor's name of it ("cpuMetrics") or the
// short one that "sysinfo sample" prints ("cpu"), every field missing at its initial value.
std::optional<SystemCardsInput> cardsInputFrom(const Json &root)
{
    if (!root.is_object())
        return std::nullopt;
    const auto section = [&root](const char *name, const char *shortName) {
        if (root.contains(name) && root[name].is_object())
            return root[name];
        if (root.contains(shortName) && root[shortName].is_object())
            return root[shortName];
        return Json::object();
    };
    SystemCardsInput in;
    bool ok = true;
    const Json hardware = section("hardwareSummary", "hardware");
    ok &= read(hardware, "modelName", in.hardware.modelName);
    ok &= read(hardware, "chipName", in.hardware.chipName);
    ok &= read(hardware, "physicalCoreCount", in.hardware.physicalCoreCount);
    ok &= read(hardware, "logicalCoreCount", in.hardware.logicalCoreCount);
    ok &= read(hardware, "osVersion", in.hardware.osVersion);
    ok &= read(hardware, "architecture", in.hardware.architecture);
    ok &= read(hardware, "gpuName", in.hardware.gpuName);
    const Json cpu = section("cpuMetrics", "cpu");
    ok &= read(cpu, "totalUsage", in.cpu.totalUsage);
    ok &= read(cpu, "userUsage", in.cpu.userUsage);
    ok &= read(cpu, "systemUsage", in.cpu.systemUsage);
    ok &= read(cpu, "history", in.cpu.history);
    ok &= read(cpu, "gpuHistory", in.cpu.gpuHistory);
    QString thermal;
    ok &= read(cpu, "thermalLevel", thermal);
    in.cpu.thermalLevel = EnumText::valueOr(thermal, in.cpu.thermalLevel);
    const Json memory = section("memoryMetrics", "memory");
    ok &= read(memory, "totalBytes", in.memory.totalBytes);
    ok &= read(memory, "usedBytes", in.memory.usedBytes);
    ok &= read(memory, "appBytes", in.memory.appBytes);
    ok &= read(memory, "wiredBytes", in.memory.wiredBytes);
    ok &= read(memory, "compressedBytes", in.memory.compressedBytes);
    ok &= read(memory, "history", in.memory.history);
    const Json disk = section("diskMetrics", "disk");
    ok &= read(disk, "totalBytes", in.disk.totalBytes);
    ok &= read(disk, "freeBytes", in.disk.freeBytes);
    ok &= read(disk, "usedBytes", in.disk.usedBytes);
    ok &= read(disk, "history", in.disk.history);
    const Json network = section("networkMetrics", "network");
    ok &= read(network, "downloadSpeedBytes", in.network.downloadSpeedBytes);
    ok &= read(network, "uploadSpeedBytes", in.network.uploadSpeedBytes);
    ok &= read(network, "totalReceivedBytes", in.network.totalReceivedBytes);
    ok &= read(network, "totalSentBytes", in.network.totalSentBytes);
    ok &= read(network, "history", in.network.history);
    const Json power = section("powerMetrics", "power");
    ok &= read(power, "hasBattery", in.power.hasBattery);
    ok &= read(power, "batteryPercent", in.power.batteryPercent);
    ok &= read(power, "isCharging", in.power.isCharging);
    ok &= read(power, "powerSourceDescription", in.power.powerSourceDescription);
    ok &= read(power, "loadAverage1m", in.power.loadAverage1m);
    ok &= read(power, "loadAverage5m", in.power.loadAverage5m);
    ok &= read(power, "loadAverage15m", in.power.loadAverage15m);
    ok &= read(power, "history", in.power.history);
    ok &= read(root, "uptimeText", in.uptimeText);
    return ok ? std::optional(in) : std::nullopt;
}

int cards(const QStringList &args)
{
    SystemCardsInput input;
    if (const auto path = Probe::option(args, QStringLiteral("metrics"))) {
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            return Probe::fail(QStringLiteral("cannot read ") + *path);
        const Json root = Json::parse(file.readAll().toStdString(), nullptr, false);
        const std::optional<SystemCardsInput> read = cardsInputFrom(root);
        if (!read)
            return Probe::fail(QStringLiteral("not a metrics file: ") + *path);
        input = *read;
    } else {
        // Two cycles a second apart, so the rates have a previous sample to compare with.
        SystemMonitorService monitor;
        monitor.setPaused(true);
        settle(monitor);
        EventWait::during(1000);
        monitor.sampleAll();
        settle(monitor);
        input.hardware = monitor.hardwareSummary();
        input.cpu = monitor.cpuMetrics();
        input.memory = monitor.memoryMetrics();
        input.disk = monitor.diskMetrics();
        input.network = monitor.networkMetrics();
        input.power = monitor.powerMetrics();
        input.uptimeText = monitor.uptimeText();
    }
    Probe::print(cardsJson(systemCards(input)));
    return 0;
}

int sparkline(const QStringList &args)
{
    DotMatrixSparkline::Geometry geometry;
    std::optional<double> width;
    QList<double> values;
    for (int i = 0; i < args.size(); ++i) {
        const QString &word = args.at(i);
        const auto number = [&](auto &field) {
            bool ok = false;
            const double value = args.value(++i).toDouble(&ok);
            if (ok)
                field = static_cast<std::remove_reference_t<decltype(field)>>(value);
            return ok;
        };
        bool ok = true;
        if (word == u"--width") {
            double w = 0;
            ok = number(w);
            width = w;
        } else if (word == u"--rows") {
            ok = number(geometry.rowCount) && geometry.rowCount >= 1;
        } else if (word == u"--max-columns") {
            ok = number(geometry.maxColumns);
        } else if (word == u"--dot") {
            ok = number(geometry.dotSize);
        } else if (word == u"--spacing") {
            ok = number(geometry.spacing);
        } else {
            values.append(word.toDouble(&ok));
        }
        if (!ok)
            return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    }
    if (!width || geometry.dotSize + geometry.spacing <= 0)
        return Probe::fail(QStringLiteral("--width W is needed, and --dot plus --spacing above 0"));
    const DotMatrixSparkline::Layout layout = DotMatrixSparkline::layout(values, *width, geometry);
    Json lit = Json::array();
    for (int count : layout.lit)
        lit.push_back(count);
    Probe::print({ { "height", layout.height }, { "columns", layout.columns },
        { "values", history(layout.values) }, { "lit", lit },
        { "litOpacities", history(layout.litOpacities) } });
    return 0;
}

int processRow(const QStringList &args)
{
    bool ok = false;
    const double cpu = args.value(1).toDouble(&ok);
    if (args.size() != 2 || !ok)
        return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage));
    const ProcessRowLook look = processRowLook(args.at(0), cpu);
    Probe::print({ { "icon", utf8(look.icon) }, { "cpuText", utf8(look.cpuText) },
        { "cpuTextColor", utf8(look.cpuTextColor) }, { "barFraction", look.barFraction },
        { "barColor", utf8(look.barColor) } });
    return 0;
}

int sysinfo(const QStringList &args)
{
    const QString sub = args.value(0);
    if (sub == u"summary" && args.size() == 1) {
        const std::shared_ptr<MachineMetrics> machine = MachineMetrics::running();
        Probe::print(summaryJson(MetricSamplers::readHardwareSummary(*machine),
            uptimeText(machine->uptimeSeconds().value_or(0))));
        return 0;
    }
    if (sub == u"sample")
        return sample(args.mid(1));
    if (sub == u"processes")
        return processes(args.mid(1));
    if (sub == u"ports")
        return ports(args.mid(1));
    if (sub == u"terminate" && args.size() >= 2)
        return terminate(args.mid(1));
    if (sub == u"format" && args.size() >= 3)
        return format(args.mid(1));
    if (sub == u"refresh-cost")
        return refreshCost(args.mid(1));
    if (sub == u"cards")
        return cards(args.mid(1));
    if (sub == u"sparkline")
        return sparkline(args.mid(1));
    if (sub == u"process-row")
        return processRow(args.mid(1));
    if (SystemReportVerbs::handles(sub))
        return SystemReportVerbs::run(sub, args.mid(1));
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kUsage)
        + QString::fromLatin1(SystemReportVerbs::kUsage));
}

const std::string kFullUsage = std::string(kUsage) + SystemReportVerbs::kUsage;
const ProbeVerb kSysinfo { "sysinfo", kFullUsage.c_str(), sysinfo };

} // namespace SystemInfoVerbs
