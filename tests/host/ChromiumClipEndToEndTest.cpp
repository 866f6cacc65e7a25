// The whole way of a clip: the extension deployed and kelo_host registered by the application,
// a real headless Chromium with the extension loaded, its service worker sending "ping",
// "getStats" and "saveMemo" to the host, and the memo row in kelo.sqlite.
#include "host/HostHarness.h"

#include "core/DatabaseManager.h"
#include "features/extension/BrowserExtensionIdentity.h"
#include "features/extension/BrowserExtensionService.h"
#include "features/extension/ExtensionLocations.h"

#include <QDir>
#include <QEventLoop>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTimer>

#include <gtest/gtest.h>

#include <csignal>
#include <unistd.h>

using namespace HostHarness;
using nlohmann::json;

namespace {

constexpr int kChromiumStartMs = 45000;
constexpr int kClipScriptMs = 90000;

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

// Chromium in its own process group, so that ending it ends its helpers too.
class HeadlessChromium final
{
public:
    ~HeadlessChromium() { stop(); }

    // The DevTools port, or nothing when Chromium did not come up (the reason in error()).
    std::optional<int> start(const QString &userDataDir, const QString &extensionDir)
    {
        m_process.setProcessChannelMode(QProcess::SeparateChannels);
        m_process.setChildProcessModifier([] { ::setsid(); });
        m_process.start(QStringLiteral("chromium"),
            { QStringLiteral("--headless=new"), QStringLiteral("--no-sandbox"),
                QStringLiteral("--disable-gpu"), QStringLiteral("--no-first-run"),
                QStringLiteral("--disable-background-networking"),
                QStringLiteral("--disable-component-update"), QStringLiteral("--disable-sync"),
                QStringLiteral("--user-data-dir=") + userDataDir,
                QStringLiteral("--load-extension=") + extensionDir,
                QStringLiteral("--remote-debugging-port=0"), QStringLiteral("about:blank") });
        if (!m_process.waitForStarted(10000)) {
            m_error = m_process.errorString();
            return std::nullopt;
        }
        const QRegularExpression listening(
            QStringLiteral("DevTools listening on ws://[^:]+:(\\d+)/"));
        QByteArray output;
        QEventLoop loop;
        QTimer timer;
        timer.setSingleShot(true);
        QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
        QObject::connect(&m_process, &QProcess::readyReadStandardError, &loop, [&] {
            output += m_process.readAllStandardError();
            if (listening.match(QString::fromUtf8(output)).hasMatch())
                loop.quit();
        });
        QObject::connect(&m_process, &QProcess::finished, &loop, &QEventLoop::quit);
        timer.start(kChromiumStartMs);
        loop.exec();
        const auto match = listening.match(QString::fromUtf8(output));
        if (!match.hasMatch()) {
            m_error = QString::fromUtf8(output.right(2000));
            return std::nullopt;
        }
        return match.captured(1).toInt();
    }

    QString error() const { return m_error; }

    void stop()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        const pid_t group = static_cast<pid_t>(m_process.processId());
        ::kill(-group, SIGTERM);
        if (!m_process.waitForFinished(10000)) {
            ::kill(-group, SIGKILL);
            m_process.waitForFinished(5000);
        }
    }

private:
    QProcess m_process;
    QString m_error;
};

} // namespace

TEST(ChromiumClipEndToEnd, ExtensionInChromiumClipsIntoKelo)
{
    if (QStandardPaths::findExecutable(QStringLiteral("chromium")).isEmpty())
        GTEST_SKIP() << "Chromium is not installed (Debian package chromium): the end-to-end clip "
                        "is not run";
    const QString node = QStandardPaths::findExecutable(QStringLiteral("node"));
    ASSERT_FALSE(node.isEmpty()) << "node is needed to speak the DevTools protocol";

    // The application deploys the extension and registers the host, as from the settings page.
    BrowserExtensionService &service = BrowserExtensionService::shared();
    ASSERT_TRUE(waitForSignal(service, &BrowserExtensionService::deploymentFinished,
        [&] { service.deployAndRegister(); }));
    ASSERT_FALSE(service.lastErrorMessage()) << service.lastErrorMessage()->toStdString();
    const QString configFolder = ExtensionLocations::configFolder();
    const QString userDataDir = configFolder + QStringLiteral("/chromium");
    ASSERT_TRUE(
        QFile::exists(userDataDir + QStringLiteral("/NativeMessagingHosts/com.qzj.kelo.json")))
        << "the Chromium found on this machine was not registered";

    HeadlessChromium chromium;
    const QString extensionDir
        = ExtensionLocations::extensionFolder(DatabaseManager::shared().baseDirectory());
    const std::optional<int> port = chromium.start(userDataDir, extensionDir);
    if (!port)
        GTEST_SKIP() << "Chromium cannot start on this machine: " << chromium.error().toStdString();

    QProcess script;
    script.start(node,
        { QStringLiteral("--no-warnings"), QStringLiteral("--experimental-websocket"),
            QStringLiteral(KELO_SOURCE_DIR "/tests/host/chromium-clip.mjs"), QString::number(*port),
            QString::fromLatin1(BrowserExtensionIdentity::kExtensionId),
            QString::number(kClipScriptMs - 10000) });
    ASSERT_TRUE(script.waitForStarted(10000));
    const bool scriptEnded = waitWithEvents(script, kClipScriptMs);
    if (!scriptEnded)
        script.kill();
    const QByteArray output = script.readAllStandardOutput();
    const QByteArray progress = script.readAllStandardError();
    chromium.stop();
    ASSERT_TRUE(scriptEnded) << progress.toStdString();

    const json result = json::parse(output.toStdString(), nullptr, false);
    ASSERT_TRUE(result.is_object()) << output.toStdString() << progress.toStdString();
    ASSERT_FALSE(result.contains("error")) << result.dump() << progress.toStdString();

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
