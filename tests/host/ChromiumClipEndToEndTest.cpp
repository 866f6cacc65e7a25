// The whole way of a clip: the extension deployed and kelo_host registered by the application,
// a real headless Chromium with the extension loaded, its service worker made to send "ping",
// "getStats" and "saveMemo" to the host over the DevTools protocol (the worker stopped by Chromium
// in between, as it may be at any idle moment), and the memo row in kelo.sqlite.
#include "host/HeadlessChromium.h"
#include "host/HostHarness.h"

#include "core/DatabaseManager.h"
#include "features/extension/BrowserExtensionIdentity.h"
#include "features/extension/BrowserExtensionService.h"
#include "features/extension/ExtensionLocations.h"

#include <QDir>
#include <QEventLoop>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <iostream>
#include <optional>
#include <string>

using namespace HostHarness;
using nlohmann::json;

namespace {

// Each step waits for what it needs (a signal, an event, an answer) however long it takes on a
// busy machine; one that ends without it is reported with what the browser and the host printed.
// A step that never ends is ended by the test's time limit: the step last named is the one.
void step(const char *what)
{
    std::cout << "[ step ] " << what << std::endl;
}

// The browser's last output, for failure messages: the host's is in it too (the browser passes
// it the same standard error).
std::string lastOutput(const HeadlessChromium &chromium)
{
    return "\n--- the last output of Chromium and kelo_host ---\n"
        + chromium.logTail().toStdString();
}

// Runs the event loop until the signal fires once.
template<typename Signal>
void waitForSignal(
    BrowserExtensionService &service, Signal signal, const std::function<void()> &start)
{
    QEventLoop loop;
    bool fired = false;
    const auto connection = QObject::connect(&service, signal, &loop, [&] {
        fired = true;
        loop.quit();
    });
    start();
    if (!fired)
        loop.exec();
    QObject::disconnect(connection);
}

// The DevTools session of the extension's service worker, once Chromium has started it: the
// browser reports every target it has and each new one, and the worker is attached as soon as
// it is reported.
std::optional<std::string> attachToServiceWorker(HeadlessChromium &chromium)
{
    const std::string origin
        = std::string("chrome-extension://") + BrowserExtensionIdentity::kExtensionId + "/";
    if (!chromium.call("Target.setDiscoverTargets", { { "discover", true } }))
        return std::nullopt;
    const auto event = chromium.waitForEvent([&](const json &event) {
        const std::string method = event.value("method", "");
        if (method != "Target.targetCreated" && method != "Target.targetInfoChanged")
            return false;
        const json info = event.value("params", json::object()).value("targetInfo", json());
        return info.is_object() && info.value("type", "") == "service_worker"
            && info.value("url", "").starts_with(origin);
    });
    if (!event)
        return std::nullopt;
    const auto attached = chromium.call("Target.attachToTarget",
        { { "targetId", (*event)["params"]["targetInfo"]["targetId"] }, { "flatten", true } });
    if (!attached)
        return std::nullopt;
    const std::string session = attached->value("sessionId", "");
    // A worker reached while it starts may be held for the debugger; let it run.
    chromium.call("Runtime.runIfWaitingForDebugger", json::object(), session);
    return session;
}

// The host's reply to one message, or what kept it from coming.
struct Exchange
{
    json reply; // an object when the host answered
    std::string problem; // empty when it did
    // Sends that Chromium stopped the worker in before the answer came back: each may or may
    // not have reached the host.
    int unanswered = 0;
};

// A session of the first page, for what only a page offers (the ServiceWorker domain).
std::optional<std::string> attachToPage(HeadlessChromium &chromium)
{
    const auto targets = chromium.call("Target.getTargets", json::object());
    if (!targets)
        return std::nullopt;
    for (const json &info : targets->value("targetInfos", json::array())) {
        if (info.value("type", "") != "page")
            continue;
        const auto attached = chromium.call(
            "Target.attachToTarget", { { "targetId", info["targetId"] }, { "flatten", true } });
        if (!attached)
            return std::nullopt;
        return attached->value("sessionId", "");
    }
    return std::nullopt;
}

// Chromium stops an extension's worker when it sees fit, also while the worker is being
// debugged: the worker's session then hears Inspector.targetCrashed, and a command sent to it
// is never answered. Nothing wakes the worker but an extension event, so it is started from a
// page; Chromium reports the new start on the same session and holds it for the debugger.
bool startWorkerAgain(HeadlessChromium &chromium, const std::string &session)
{
    const std::optional<std::string> page = attachToPage(chromium);
    if (!page)
        return false;
    const std::string scope
        = std::string("chrome-extension://") + BrowserExtensionIdentity::kExtensionId + "/";
    if (!chromium.call("ServiceWorker.enable", json::object(), *page)
        || !chromium.call("ServiceWorker.startWorker", { { "scopeURL", scope } }, *page))
        return false;
    const auto reloaded = chromium.waitForEvent([&](const json &event) {
        return event.value("method", "") == "Inspector.targetReloadedAfterCrash"
            && event.value("sessionId", "") == session;
    });
    if (!reloaded)
        return false;
    chromium.call("Target.detachFromTarget", { { "sessionId", *page } });
    return chromium.call("Runtime.runIfWaitingForDebugger", json::object(), session).has_value();
}

// Has the service worker send message to the native host, as the extension's own code does, and
// waits for the host's reply. A worker that Chromium stops meanwhile is started again and asked
// once more: the message may then reach the host twice, as when a user clips again after no
// answer came, and the host handles each (a clip sent twice is stored twice).
Exchange sendFromWorker(HeadlessChromium &chromium, const std::string &session, const json &message)
{
    const std::string action = message.value("action", "");
    // Right after its start the worker may not have its extension bindings yet: it waits for
    // them on its own event loop, or, while it has not even its timers, says so and is asked
    // again.
    const std::string expression = R"((async () => {
        const bound = () => typeof chrome !== "undefined"
            && typeof chrome.runtime?.sendNativeMessage === "function";
        while (!bound()) {
            if (typeof setTimeout !== "function")
                return JSON.stringify({ bindingsMissing: true });
            await new Promise((resolve) => setTimeout(resolve, 10));
        }
        return await new Promise((resolve) => {
            chrome.runtime.sendNativeMessage("com.qzj.kelo", )"
        + message.dump() + R"(, (reply) => {
                const error = chrome.runtime.lastError ? chrome.runtime.lastError.message : null;
                resolve(JSON.stringify({ reply: reply ?? null, error }));
            });
        });
    })())";
    // What means that the worker or its session is gone, so that no answer will come.
    const auto workerGone = [&](const json &event) {
        const std::string method = event.value("method", "");
        if (method == "Inspector.targetCrashed")
            return event.value("sessionId", "") == session;
        if (method == "Target.detachedFromTarget")
            return event.value("params", json::object()).value("sessionId", "") == session;
        return false;
    };
    int unanswered = 0;
    for (;;) {
        const auto answer = chromium.call("Runtime.evaluate",
            { { "expression", expression }, { "awaitPromise", true }, { "returnByValue", true } },
            session, workerGone);
        if (!answer && chromium.abandonedBy()
            && chromium.abandonedBy()->value("method", "") == "Inspector.targetCrashed") {
            ++unanswered;
            if (!startWorkerAgain(chromium, session))
                return { json(),
                    "Chromium stopped the worker before it sent \"" + action
                        + "\" and it did not start again: " + chromium.error().toStdString()
                        + lastOutput(chromium) };
            continue;
        }
        if (!answer)
            return { json(),
                "no reply to \"" + action + "\" from the worker: " + chromium.error().toStdString()
                    + lastOutput(chromium) };
        if (answer->contains("exceptionDetails"))
            return { json(),
                "the worker failed to send \"" + action
                    + "\": " + (*answer)["exceptionDetails"].dump() + lastOutput(chromium) };
        const std::string text = (*answer)["result"].value("value", "null");
        const json outcome = json::parse(text, nullptr, false);
        if (!outcome.is_object())
            return { json(), "the worker answered \"" + action + "\" with " + text };
        if (outcome.value("bindingsMissing", false))
            continue;
        if (outcome.value("error", json()).is_string())
            return { json(),
                "Chromium did not deliver \"" + action + "\" to kelo_host: "
                    + outcome["error"].get<std::string>() + lastOutput(chromium) };
        if (!outcome.value("reply", json()).is_object())
            return { json(),
                "kelo_host answered \"" + action + "\" with " + text + lastOutput(chromium) };
        return { outcome["reply"], {}, unanswered };
    }
}

} // namespace

TEST(ChromiumClipEndToEnd, ExtensionInChromiumClipsIntoKelo)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("chromium"));
    if (program.isEmpty())
        GTEST_SKIP() << "Chromium is not installed (Debian package chromium): the end-to-end clip "
                        "is not run";

    // The application deploys the extension and registers the host, as from the settings page.
    BrowserExtensionService &service = BrowserExtensionService::shared();
    step("deploying the extension and registering kelo_host");
    waitForSignal(service, &BrowserExtensionService::deploymentFinished,
        [&] { service.deployAndRegister(); });
    ASSERT_FALSE(service.lastErrorMessage()) << service.lastErrorMessage()->toStdString();
    const QString userDataDir = ExtensionLocations::configFolder() + QStringLiteral("/chromium");
    ASSERT_TRUE(
        QFile::exists(userDataDir + QStringLiteral("/NativeMessagingHosts/com.qzj.kelo.json")))
        << "the Chromium found on this machine was not registered";

    const QString extensionDir
        = ExtensionLocations::extensionFolder(DatabaseManager::shared().baseDirectory());
    HeadlessChromium chromium;
    step("starting Chromium");
    if (!chromium.start(program,
            { QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"),
                QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                QStringLiteral("--disable-background-networking"),
                QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                // Builds that turned the switch off by default still honour it this way.
                QStringLiteral("--disable-features=DisableLoadExtensionCommandLineSwitch"),
                QStringLiteral("--user-data-dir=") + userDataDir,
                QStringLiteral("--load-extension=") + extensionDir,
                QStringLiteral("--remote-debugging-pipe"), QStringLiteral("about:blank") },
            QDir::home().filePath(QStringLiteral("chromium.log"))))
        GTEST_SKIP() << "Chromium cannot start on this machine: " << chromium.error().toStdString();

    step("reaching the extension's service worker");
    const std::optional<std::string> session = attachToServiceWorker(chromium);
    ASSERT_TRUE(session) << "the extension's service worker was not reached: "
                         << chromium.error().toStdString() << lastOutput(chromium);

    step("ping");
    const Exchange ping = sendFromWorker(chromium, *session, { { "action", "ping" } });
    ASSERT_TRUE(ping.problem.empty()) << ping.problem;
    EXPECT_EQ(ping.reply.value("success", json()), true) << ping.reply.dump();
    EXPECT_EQ(ping.reply.value("version", json()), "1.0.0");

    // Chromium may stop the worker whenever it is idle (on a busy machine even between two
    // messages); the next message must still reach the host.
    step("stopping the worker");
    const std::optional<std::string> page = attachToPage(chromium);
    ASSERT_TRUE(page && chromium.call("ServiceWorker.enable", json::object(), *page)
        && chromium.call("ServiceWorker.stopAllWorkers", json::object(), *page))
        << "the worker could not be stopped: " << chromium.error().toStdString();
    chromium.call("Target.detachFromTarget", { { "sessionId", *page } });

    step("getStats");
    const Exchange stats = sendFromWorker(chromium, *session, { { "action", "getStats" } });
    ASSERT_TRUE(stats.problem.empty()) << stats.problem;
    EXPECT_EQ(stats.reply.value("success", json()), true) << stats.reply.dump();
    EXPECT_TRUE(stats.reply.value("memosCount", json()).is_number_integer()) << stats.reply.dump();

    step("saveMemo");
    const Exchange saved = sendFromWorker(chromium, *session,
        { { "action", "saveMemo" },
            { "payload",
                { { "type", "selection" }, { "text", "来自 Chromium 的剪藏 #端到端" },
                    { "pageTitle", "End to end" }, { "url", "https://example.com/clip" },
                    { "tags", { "浏览器" } } } } });
    chromium.stop();
    ASSERT_TRUE(saved.problem.empty()) << saved.problem;
    ASSERT_EQ(saved.reply.value("success", json()), true) << saved.reply.dump();

    const auto rows = readMemos(databasePath(QDir::homePath()));
    const json memoId = saved.reply.value("memoId", json());
    const auto row
        = std::find_if(rows.begin(), rows.end(), [&](const MemoRow &r) { return r.id == memoId; });
    ASSERT_NE(row, rows.end()) << "no memo " << memoId.dump() << " in kelo.sqlite";
    EXPECT_EQ(row->content, "来自 Chromium 的剪藏 #端到端");
    EXPECT_EQ(json::parse(row->tagsJson, nullptr, false), (json { "端到端", "浏览器" }))
        << row->tagsJson;
    EXPECT_EQ(row->sourceUrl, "https://example.com/clip");
    // Stored once for the answered send, and once more at most for each send the worker was
    // stopped in (whether it reached the host is not known); nothing else stored the text.
    const auto clips = std::count_if(
        rows.begin(), rows.end(), [&](const MemoRow &r) { return r.content == row->content; });
    EXPECT_GE(clips, 1);
    EXPECT_LE(clips, 1 + saved.unanswered) << saved.unanswered << " sends went unanswered";

    // The application now sees the extension as connected, by the host's heartbeat.
    step("reading the extension's status");
    waitForSignal(service, &BrowserExtensionService::changed, [&] { service.refreshStatus(); });
    const BrowserExtensionStatus &status = service.status();
    EXPECT_TRUE(status.isExtensionExtracted);
    EXPECT_TRUE(status.registeredBrowsers.contains(QStringLiteral("Chromium")));
    EXPECT_TRUE(status.isChromeExtensionDetected);
    EXPECT_FALSE(status.isManuallyConfirmed);
    EXPECT_TRUE(status.lastActiveDate.has_value());
    EXPECT_GE(status.memosCount, 1);
}
