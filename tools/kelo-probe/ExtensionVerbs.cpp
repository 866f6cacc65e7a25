// kelo-probe extension status | deploy [--package PATH] | section | confirm | reset | test-clip |
//                  last-active --now EPOCH DATE...
// The browser extension's status check and deployment, through the same service the settings page
// uses; section prints what the settings section shows after a refresh (confirm and reset act
// first, as its buttons do), test-clip sends the section's test clip, last-active formats
// heartbeat ages in the process's time zone.
#include "Probe.h"

#include "features/extension/BrowserExtensionService.h"
#include "features/extension/ExtensionSectionTexts.h"

#include "platform/EventWait.h"

namespace ExtensionVerbs {

// Two minutes, taken as milliseconds. The limit holds for one wait and not for a whole verb:
// deploy waits twice in a row, so it can take up to twice this long before it ends.
constexpr int kWaitMs = 120000;

// Both arms are wrapped in the JSON type because a conditional needs one common type. A missing
// text becomes null, which keeps it apart from a text that is present but empty.
nlohmann::ordered_json optionalText(const std::optional<QString> &text)
{
    return text ? nlohmann::ordered_json(Probe::utf8(*text)) : nlohmann::ordered_json(nullptr);
}

// Used by both status and deploy, so a key changed here changes the output of both verbs.
nlohmann::ordered_json statusJson(const BrowserExtensionStatus &status)
{
    // Started as an explicit array so that an empty list prints as []; a default-constructed value
    // would print as null.
    nlohmann::ordered_json registered = nlohmann::ordered_json::array();
    for (const QString &name : status.registeredBrowsers)
        registered.push_back(Probe::utf8(name));
    nlohmann::ordered_json installed = nlohmann::ordered_json::array();
    for (const QString &name : status.installedBrowsers)
        installed.push_back(Probe::utf8(name));
    // A braced list of pairs that each begin with a string becomes a JSON object, and ordered_json
    // keeps the keys in the order written here.
    return {
        { "isExtensionExtracted", status.isExtensionExtracted },
        { "isNativeHostRegistered", status.isNativeHostRegistered },
        { "isChromeExtensionDetected", status.isChromeExtensionDetected },
        { "isManuallyConfirmed", status.isManuallyConfirmed },
        { "isHeartbeatExpired", status.isHeartbeatExpired },
        { "nativeHostPath", Probe::utf8(status.nativeHostPath) },
        { "extensionDirectoryPath", Probe::utf8(status.extensionDirectoryPath) },
        { "registeredBrowsers", registered },
        { "installedBrowsers", installed },
        { "memosCount", status.memosCount },
        { "lastActiveDate",
            status.lastActiveDate ? nlohmann::ordered_json(status.lastActiveDate->secondsSince1970)
                                  : nlohmann::ordered_json(nullptr) },
    };
}

// Runs the event loop until signal fires once (or the wait runs out); false on time-out.
template<typename Signal>
bool waitFor(BrowserExtensionService &service, Signal signal, const std::function<void()> &start)
{
    // Declared before context, so it is destroyed after it. The connection ends with context, and
    // a signal that comes after the function has returned can no longer write to this flag.
    bool fired = false;
    QObject context;
    // Connected before start runs, so a signal emitted while start is still working is caught as
    // well. The lambda takes no arguments, which lets it fit signals with different parameter
    // lists.
    QObject::connect(&service, signal, &context, [&fired] { fired = true; });
    start();
    return EventWait::until([&fired] { return fired; }, kWaitMs);
}

int status(BrowserExtensionService &service)
{
    // The status is read after changed has fired; reading it right after refreshStatus could give
    // the values from before the check.
    if (!waitFor(service, &BrowserExtensionService::changed, [&] { service.refreshStatus(); }))
        return Probe::fail(QStringLiteral("状态检查超时"));
    Probe::print(statusJson(service.status()));
    return 0;
}

int deploy(BrowserExtensionService &service, const QStringList &args)
{
    // The path has to be set before deployAndRegister is called below. Without the option the
    // service keeps the package path it already has.
    if (const auto package = Probe::option(args, QStringLiteral("package")))
        service.setPackagePath(*package);
    if (!waitFor(service, &BrowserExtensionService::deploymentFinished,
            [&] { service.deployAndRegister(); }))
        return Probe::fail(QStringLiteral("部署超时"));
    // The deployment ends with a status check; its result comes on a later turn.
    waitFor(service, &BrowserExtensionService::changed, [] {});
    // Success is judged by the absence of an error message, not by the signal, which says just
    // that the deployment is over. The wait above is not checked, so a status that fails to arrive
    // still leads to a printed report.
    const bool success = !service.lastErrorMessage().has_value();
    const auto package = service.packagePath();
    Probe::print({
        { "success", success },
        { "packagePath", optionalText(package) },
        { "lastMessage", optionalText(service.lastMessage()) },
        { "lastErrorMessage", optionalText(service.lastErrorMessage()) },
        { "status", statusJson(service.status()) },
    });
    // A failed deployment still prints the full report with its error message; the exit status of
    // 1 is what a script can test.
    return success ? 0 : 1;
}

// Serves three verbs: section passes an empty function, confirm and reset pass the action to run
// first. The test of act matters because calling an empty std::function throws.
int section(BrowserExtensionService &service, const std::function<void()> &act)
{
    using namespace ExtensionSectionTexts;
    // The action's own refresh gives way to this one, started after it.
    if (act)
        act();
    if (!waitFor(service, &BrowserExtensionService::changed, [&] { service.refreshStatus(); }))
        return Probe::fail(QStringLiteral("状态检查超时"));
    const BrowserExtensionStatus &status = service.status();
    // One instant and one zone are taken for the whole report, so that the check rows and the
    // browser block below cannot disagree about the age of the same heartbeat.
    const Date now = Date::now();
    const QTimeZone zone = QTimeZone::systemTimeZone();
    const OverallState state = overallState(status);
    nlohmann::ordered_json rows = nlohmann::ordered_json::array();
    // The target is an array, so push_back turns the braced pairs into one object and appends that
    // as a row.
    for (const CheckRow &row : checkRows(status, now, zone))
        rows.push_back({ { "title", Probe::utf8(row.title) }, { "value", Probe::utf8(row.value) },
            { "passed", row.passed } });
    const BrowserLoaded loaded = browserLoaded(status, now, zone);
    nlohmann::ordered_json lines = nlohmann::ordered_json::array();
    for (const Message &message : messages(service.lastMessage(), service.lastErrorMessage()))
        lines.push_back({ { "text", Probe::utf8(message.text) },
            { "color", Probe::utf8(toneName(message.tone)) } });
    nlohmann::ordered_json wizard = nlohmann::ordered_json::array();
    for (const WizardStep &step : wizardSteps(status)) {
        wizard.push_back({ { "step", step.step }, { "title", Probe::utf8(step.title) },
            { "detail", Probe::utf8(step.detail) }, { "label", Probe::utf8(step.label) },
            { "face", step.filled ? "filled" : "soft" } });
    }
    nlohmann::ordered_json paths = nlohmann::ordered_json::array();
    for (const PathRow &row : pathRows(status))
        paths.push_back(
            { { "label", Probe::utf8(row.label) }, { "value", Probe::utf8(row.value) } });
    nlohmann::ordered_json tipList = nlohmann::ordered_json::array();
    for (const Tip &tip : tips())
        tipList.push_back({ { "title", Probe::utf8(tip.title) },
            { "badge", Probe::utf8(tip.badge) }, { "text", Probe::utf8(tip.text) } });
    Probe::print({
        { "statusColor", Probe::utf8(toneName(state.tone)) },
        { "statusTitle", Probe::utf8(state.title) },
        { "statusSubtitle", Probe::utf8(state.subtitle) },
        { "rows", rows },
        { "browserLoaded",
            { { "detail", Probe::utf8(loaded.detail) },
                { "color", Probe::utf8(toneName(loaded.tone)) },
                { "button",
                    loaded.button == BrowserLoaded::Button::resetDetection ? "resetDetection"
                                                                           : "confirmLoaded" } } },
        { "messages", lines },
        { "wizard", wizard },
        { "paths", paths },
        { "tips", tipList },
    });
    return 0;
}

// The clip's message is printed under two keys, message and resultLine, with the same text. A
// time-out goes through Probe::fail instead and prints neither.
int testClip(BrowserExtensionService &service)
{
    bool finished = false;
    bool succeeded = false;
    QString text;
    service.sendTestClip([&](bool success, const QString &message) {
        finished = true;
        succeeded = success;
        text = message;
    });
    if (!EventWait::until([&finished] { return finished; }, kWaitMs))
        return Probe::fail(QStringLiteral("测试剪藏超时"));
    // A success has counted the clipped memos again before its completion.
    Probe::print({ { "success", succeeded }, { "message", Probe::utf8(text) },
        { "resultLine", Probe::utf8(text) }, { "memosCount", service.status().memosCount } });
    return succeeded ? 0 : 1;
}

int lastActive(const QStringList &args)
{
    const std::optional<QString> nowText = Probe::option(args, QStringLiteral("now"));
    bool ok = false;
    // ok stays false when --now is missing, so the one test below covers both a missing and an
    // unreadable number.
    const double now = nowText ? nowText->toDouble(&ok) : 0;
    if (!ok)
        return Probe::fail(QStringLiteral("usage: extension last-active --now EPOCH DATE..."));
    nlohmann::ordered_json list = nlohmann::ordered_json::array();
    // The whole list is walked and --now is stepped over with its value, so the option may stand
    // before, between or after the dates. With "--now 1000 940 400", i goes from 0 to 1 here and
    // to 2 by the loop, and the dates read are 940 and 400.
    for (qsizetype i = 0; i < args.size(); ++i) {
        if (args[i] == QLatin1String("--now")) {
            ++i;
            continue;
        }
        // The first text that is not a number ends the command. The list is printed after the
        // loop, so no partial result comes out before the failure; with no dates at all it prints
        // [].
        const double date = args[i].toDouble(&ok);
        if (!ok)
            return Probe::fail(QStringLiteral("not a date in seconds since 1970: ") + args[i]);
        list.push_back({ { "date", date },
            { "text",
                Probe::utf8(ExtensionSectionTexts::formatLastActive(
                    Date { date }, Date { now }, QTimeZone::systemTimeZone())) } });
    }
    Probe::print(list);
    return 0;
}

const char kUsage[] = "extension status | extension deploy [--package PATH] | extension section | "
                      "extension confirm | extension reset | extension test-clip | "
                      "extension last-active --now EPOCH DATE...";

// Picks the verb from the first argument and hands on the rest where a verb takes options. Without
// arguments, value(0) is an empty string, which matches no verb and ends in the usage message.
const ProbeVerb kExtension { "extension", kUsage,
    [](const QStringList &args) {
        const QString what = args.value(0);
        // Answered before the shared service is asked for, since formatting an age needs nothing
        // but the arguments.
        if (what == QLatin1String("last-active"))
            return lastActive(args.mid(1));
        BrowserExtensionService &service = BrowserExtensionService::shared();
        if (what == QLatin1String("status"))
            return status(service);
        if (what == QLatin1String("deploy"))
            return deploy(service, args.mid(1));
        if (what == QLatin1String("section"))
            return section(service, {});
        if (what == QLatin1String("confirm"))
            return section(service, [&service] { service.confirmLoadedManually(); });
        if (what == QLatin1String("reset"))
            return section(service, [&service] { service.resetDetection(); });
        if (what == QLatin1String("test-clip"))
            return testClip(service);
        return Probe::fail(QStringLiteral("usage: ") + QLatin1String(kUsage));
    } };

} // namespace ExtensionVerbs
