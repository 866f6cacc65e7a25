// The whole way of a clip: the extension deployed and kelo_host registered by the application,
// a real headless Chromium with the extension loaded, its service worker made to send "ping",
// "getStats" and "saveMemo" to the host over the DevTools protocol, and the memo row in
// kelo.sqlite.
#include "host/HeadlessChromium.h"
#include "host/HostHarness.h"

#include "core/DatabaseManager.h"
#include "features/extension/BrowserExtensionIdentity.h"
#include "features/extension/BrowserExtensionService.h"
#include "features/extension/ExtensionLocations.h"

#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>

using namespace HostHarness;
using nlohmann::json;

namespace {

constexpr int kChromiumAnswerMs = 30000;
constexpr int kWorkerMs = 30000;

// Runs the event loop until the signal fires once (or the time runs out).
template<typename Signal>
bool waitForSignal(BrowserExtensionService &service, Signal signal,
    const std::function<void()> &start, int timeoutMs = 60000)
{
    QEventLoop loop;
    bool fired = false;
    const auto connection = QObject::connect(&service, signal, &loop, [&] {
        fired = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    start();
    if (!fired)
        loop.exec();
    QObject::disconnect(connection);
    return fired;
}

// The DevTools session of the extension's service worker, once Chromium has started it.
std::optional<std::string> attachToServiceWorker(HeadlessChromium &chromium)
{
    const std::string origin
        = std::string("chrome-extension://") + BrowserExtensionIdentity::kExtensionId + "/";
    QElapsedTimer elapsed;
    elapsed.start();
    while (elapsed.elapsed() < kWorkerMs) {
        const auto targets = chromium.call("Target.getTargets", json::object());
        if (!targets)
            return std::nullopt;
        for (const json &target : targets->value("targetInfos", json::array())) {
            if (target.value("type", "") != "service_worker"
                || !target.value("url", "").starts_with(origin))
                continue;
            const auto attached = chromium.call("Target.attachToTarget",
                { { "targetId", target["targetId"] }, { "flatten", true } });
            if (!attached)
                return std::nullopt;
            const std::string session = attached->value("sessionId", "");
            // A worker reached while it starts may be held for the debugger; let it run.
            chromium.call("Runtime.runIfWaitingForDebugger", json::object(), session);
            return session;
        }
        QThread::msleep(200);
    }
    return std::nullopt;
}

// Has the service worker send message to the native host, as the extension's own code does;
// {"reply": ..., "error": ...} as the worker saw it, or {"failure": ...}.
json sendFromWorker(HeadlessChromium &chromium, const std::string &session, const json &message)
{
    const std::string expression = R"(new Promise((resolve) => {
        chrome.runtime.sendNativeMessage("com.qzj.kelo", )"
        + message.dump() + R"(, (reply) => {
            const error = chrome.runtime.lastError ? chrome.runtime.lastError.message : null;
            resolve(JSON.stringify({ reply: reply ?? null, error }));
        });
    }))";
    QElapsedTimer elapsed;
    elapsed.start();
    for (;;) {
        const auto answer = chromium.call("Runtime.evaluate",
            { { "expression", expression }, { "awaitPromise", true }, { "returnByValue", true } },
            session);
        if (!answer)
            return { { "failure", chromium.error().toStdString() } };
        if (!answer->contains("exceptionDetails"))
            return json::parse((*answer)["result"].value("value", "null"), nullptr, false);
        // Right after its start the worker may not have its extension bindings yet.
        const std::string exception = (*answer)["exceptionDetails"].dump();
        if (exception.find("chrome is not defined") == std::string::npos
            || elapsed.elapsed() > kWorkerMs)
            return { { "failure", exception } };
        QThread::msleep(100);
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
    ASSERT_TRUE(waitForSignal(service, &BrowserExtensionService::deploymentFinished,
        [&] { service.deployAndRegister(); }));
    ASSERT_FALSE(service.lastErrorMessage()) << service.lastErrorMessage()->toStdString();
    const QString userDataDir = ExtensionLocations::configFolder() + QStringLiteral("/chromium");
    ASSERT_TRUE(
        QFile::exists(userDataDir + QStringLiteral("/NativeMessagingHosts/com.qzj.kelo.json")))
        << "the Chromium found on this machine was not registered";

    const QString extensionDir
        = ExtensionLocations::extensionFolder(DatabaseManager::shared().baseDirectory());
    HeadlessChromium chromium;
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
            QDir::home().filePath(QStringLiteral("chromium.log")), kChromiumAnswerMs))
        GTEST_SKIP() << "Chromium cannot start on this machine: " << chromium.error().toStdString();

    const std::optional<std::string> session = attachToServiceWorker(chromium);
    ASSERT_TRUE(session) << "the extension's service worker did not start: "
                         << chromium.error().toStdString() << "\n"
                         << chromium.logTail().toStdString();
    json result;
    result["ping"] = sendFromWorker(chromium, *session, { { "action", "ping" } });
    result["getStats"] = sendFromWorker(chromium, *session, { { "action", "getStats" } });
    result["saveMemo"] = sendFromWorker(chromium, *session,
        { { "action", "saveMemo" },
            { "payload",
                { { "type", "selection" }, { "text", "来自 Chromium 的剪藏 #端到端" },
                    { "pageTitle", "End to end" }, { "url", "https://example.com/clip" },
                    { "tags", { "浏览器" } } } } });
    chromium.stop();

    const json &ping = result["ping"]["reply"];
    EXPECT_EQ(ping["success"], true) << result["ping"].dump();
    EXPECT_EQ(ping["version"], "1.0.0");
    const json &stats = result["getStats"]["reply"];
    EXPECT_EQ(stats["success"], true) << result["getStats"].dump();
    EXPECT_TRUE(stats["memosCount"].is_number_integer());
    const json &saved = result["saveMemo"]["reply"];
    ASSERT_EQ(saved["success"], true) << result["saveMemo"].dump();

    const auto rows = readMemos(databasePath(QDir::homePath()));
    const auto row = std::find_if(
        rows.begin(), rows.end(), [&](const MemoRow &r) { return r.id == saved["memoId"]; });
    ASSERT_NE(row, rows.end());
    EXPECT_EQ(row->content, "来自 Chromium 的剪藏 #端到端");
    EXPECT_EQ(json::parse(row->tagsJson), (json { "端到端", "浏览器" }));
    EXPECT_EQ(row->sourceUrl, "https://example.com/clip");

    // The application now sees the extension as connected, by the host's heartbeat.
    ASSERT_TRUE(waitForSignal(
        service, &BrowserExtensionService::changed, [&] { service.refreshStatus(); }));
    const BrowserExtensionStatus &status = service.status();
    EXPECT_TRUE(status.isExtensionExtracted);
    EXPECT_TRUE(status.registeredBrowsers.contains(QStringLiteral("Chromium")));
    EXPECT_TRUE(status.isChromeExtensionDetected);
    EXPECT_FALSE(status.isManuallyConfirmed);
    EXPECT_TRUE(status.lastActiveDate.has_value());
    EXPECT_GE(status.memosCount, 1);
}
