// The browser extension's status: files in place, host registration per browser, detection by
// heartbeat, manual confirmation or browser profile, and the count of clipped memos.
#include "core/DatabaseManager.h"
#include "features/extension/BrowserExtensionIdentity.h"
#include "features/extension/BrowserExtensionService.h"
#include "features/extension/ExtensionDeployment.h"
#include "features/extension/ExtensionLocations.h"
#include "features/extension/ExtensionStatusCheck.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sqlite3.h>

namespace {

// Builds throwaway data and configuration folders, fills them with manifests, host files,
// heartbeats or profile traces, and compares what the status check reads back with the expected
// status. Most cases go through Folders, whose methods pass a fixed time to ExtensionStatusCheck,
// so ages do not depend on the clock. The memo count runs on an in-memory SQLite database instead.
// The last test drives the shared service with the real clock, preferences and data folder, and
// needs an event loop because its results arrive by signal.
const QString kId = QString::fromLatin1(BrowserExtensionIdentity::kExtensionId);
// Heartbeat ages in the detection table are counted from this moment. Whole seconds of this size
// are exact in a double, so the expected dates can be compared for equality.
constexpr double kNow = 1'750'000'000.0;

// Creates missing parent folders and replaces any earlier content, so a loop can reuse one path.
// It has to return void for ASSERT_TRUE to compile, and a failed open leaves only this helper: the
// calling test runs on with a recorded failure.
void writeFile(const QString &path, const QByteArray &bytes, bool executable = false)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
    file.close();
    // The execute bits are added to the permissions the new file already has, so it stays readable
    // and writable as before.
    if (executable)
        file.setPermissions(
            file.permissions() | QFile::ExeOwner | QFile::ExeGroup | QFile::ExeOther);
}

// A data folder and a configuration folder of their own for each case.
struct Folders
{
    QString data;
    QString config;

    // Two Folders with the same name share one path, and the later one wipes what the earlier one
    // wrote. Loops rely on this to start each round empty; folders needed side by side must have
    // different names.
    explicit Folders(const QString &name)
    {
        const QString root = QDir::home().filePath(QStringLiteral("cases/") + name);
        QDir(root).removeRecursively();
        data = root + QStringLiteral("/Kelo");
        config = root + QStringLiteral("/config");
        QDir().mkpath(data);
        QDir().mkpath(config);
    }

    BrowserExtensionStatus check(bool manual = false) const
    {
        return ExtensionStatusCheck::check({ data, config, manual, Date { kNow }, {} });
    }

    // Runs detection alone, without the file, registration and memo parts of the status. The
    // heartbeat may be absent, and the configuration folder is where browser profiles are
    // searched.
    ExtensionActivity detect(bool manual) const
    {
        return ExtensionStatusCheck::detectExtensionActivity(
            ExtensionLocations::heartbeatFile(data), manual, config, Date { kNow });
    }

    // Puts in place the two files that together count as extracted. The contents are placeholders:
    // an empty JSON object and a bare script line are enough, but the host is made executable.
    void installHost() const
    {
        writeFile(ExtensionLocations::extensionManifest(data), "{}");
        writeFile(ExtensionLocations::nativeHost(data), "#!/bin/sh\n", true);
    }

    // The browser folder may have more than one level, as in BraveSoftware/Brave-Browser;
    // writeFile creates the levels in between.
    QString manifestPath(const QString &browserFolder) const
    {
        return config + QLatin1Char('/') + browserFolder
            + QStringLiteral("/NativeMessagingHosts/com.qzj.kelo.json");
    }
};

// The expected list depends on the machine running the test, so it is computed rather than written
// down. Only application paths are read here, which is why a configuration folder that does not
// exist will do.
QStringList installedHere()
{
    QStringList names;
    for (const SupportedBrowser &browser :
        ExtensionLocations::supportedBrowsers(QStringLiteral("/nowhere"))) {
        if (QFileInfo::exists(browser.applicationPath))
            names << browser.name;
    }
    return names;
}

// Connects only when called, so a signal sent earlier is missed; call it right after the action,
// before the event loop gets another turn. Returns false when the timeout ends the loop first.
template<typename Signal>
bool waitForSignal(BrowserExtensionService *sender, Signal signal, int timeoutMs = 20000)
{
    QEventLoop loop;
    bool fired = false;
    // The loop is also the context object, so the connection ends with it and the lambda cannot
    // touch the local variables after the function has returned.
    QObject::connect(sender, signal, &loop, [&] {
        fired = true;
        loop.quit();
    });
    QTimer::singleShot(timeoutMs, &loop, &QEventLoop::quit);
    loop.exec();
    return fired;
}

} // namespace

TEST(BrowserExtensionStatus, EmptyDataFolderShowsNothingButThePaths)
{
    const Folders folders(QStringLiteral("empty"));
    const BrowserExtensionStatus status = folders.check();
    EXPECT_FALSE(status.isExtensionExtracted);
    EXPECT_FALSE(status.isNativeHostRegistered);
    EXPECT_FALSE(status.isChromeExtensionDetected);
    EXPECT_FALSE(status.isManuallyConfirmed);
    EXPECT_FALSE(status.isHeartbeatExpired);
    EXPECT_TRUE(status.registeredBrowsers.isEmpty());
    // Installed browsers are found by application path, so this list can be non-empty although
    // both folders are empty.
    EXPECT_EQ(status.installedBrowsers, installedHere());
    EXPECT_EQ(status.memosCount, 0);
    EXPECT_EQ(status.lastActiveDate, std::nullopt);
    EXPECT_EQ(status.extensionDirectoryPath, folders.data + QStringLiteral("/browser-extension"));
    EXPECT_EQ(status.nativeHostPath,
        folders.data + QStringLiteral("/browser-extension/native_host/kelo_host"));
}

// Each file is tried alone before both together, so a check that looked at only one of them would
// fail here.
TEST(BrowserExtensionStatus, ExtractedNeedsManifestAndHost)
{
    const Folders onlyManifest(QStringLiteral("only-manifest"));
    writeFile(ExtensionLocations::extensionManifest(onlyManifest.data), "{}");
    EXPECT_FALSE(onlyManifest.check().isExtensionExtracted);

    const Folders onlyHost(QStringLiteral("only-host"));
    writeFile(ExtensionLocations::nativeHost(onlyHost.data), "#!/bin/sh\n", true);
    EXPECT_FALSE(onlyHost.check().isExtensionExtracted);

    const Folders both(QStringLiteral("both"));
    both.installHost();
    EXPECT_TRUE(both.check().isExtensionExtracted);
}

TEST(BrowserExtensionStatus, BrowserCountsAsRegisteredOnlyWithThisExecutableHost)
{
    const Folders folders(QStringLiteral("registered"));
    folders.installHost();
    const QString host = ExtensionLocations::nativeHost(folders.data);
    const QString otherProgram = folders.data + QStringLiteral("/other");
    writeFile(otherProgram, "#!/bin/sh\n", true);
    const QString plainCopy = folders.data + QStringLiteral("/browser-extension/native_host/plain");
    writeFile(plainCopy, "data");

    struct Case
    {
        const char *name;
        QByteArray manifest;
        bool registered;
    };
    const auto withPath = [](const QString &path) {
        // Going through the JSON library escapes the path properly, whatever characters the home
        // folder contains.
        return QByteArray::fromStdString(nlohmann::json { { "path", path.toStdString() } }.dump());
    };
    // The detour names the same file through "..", so paths must not be compared as plain text.
    // The last five entries have a wrong type, a missing key, a non-object or unparsable text;
    // each must simply give "not registered", since an exception leaving the check would fail the
    // test.
    const Case cases[] = {
        { "our manifest", ExtensionDeployment::hostManifest(host), true },
        { "path through a detour",
            withPath(folders.data
                + QStringLiteral("/browser-extension/../browser-extension/native_host/kelo_host")),
            true },
        { "another program", withPath(otherProgram), false },
        { "not executable", withPath(plainCopy), false },
        { "missing file", withPath(folders.data + QStringLiteral("/gone")), false },
        { "path not a string", "{\"path\": 5}", false },
        { "no path", "{\"name\": \"com.qzj.kelo\"}", false },
        { "empty object", "{}", false },
        { "array", "[]", false },
        { "not JSON", "path=/bin/sh", false },
    };
    // Only the manifest changes between rounds; writeFile truncates it, so nothing of the previous
    // case remains.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        writeFile(folders.manifestPath(QStringLiteral("google-chrome")), c.manifest);
        const BrowserExtensionStatus status = folders.check();
        EXPECT_EQ(
            status.registeredBrowsers.contains(QStringLiteral("Google Chrome")), c.registered);
        // Chrome is the only browser given a manifest, so the overall flag must agree with its
        // entry in the list.
        EXPECT_EQ(status.isNativeHostRegistered, c.registered);
    }
}

TEST(BrowserExtensionStatus, RegisteredBrowsersFollowTheTableOrder)
{
    const Folders folders(QStringLiteral("order"));
    folders.installHost();
    const QByteArray manifest
        = ExtensionDeployment::hostManifest(ExtensionLocations::nativeHost(folders.data));
    // Written in the reverse of the expected order, so a list that followed creation order would
    // not match.
    for (const char *browser : { "chromium", "BraveSoftware/Brave-Browser", "google-chrome" })
        writeFile(folders.manifestPath(QString::fromLatin1(browser)), manifest);
    EXPECT_EQ(folders.check().registeredBrowsers,
        (QStringList { QStringLiteral("Google Chrome"), QStringLiteral("Brave Browser"),
            QStringLiteral("Chromium") }));
}

TEST(BrowserExtensionStatus, DetectionByHeartbeatConfirmationAndProfiles)
{
    // Taking a JSON value lets a case store the time as a float, an integer or text. A null action
    // leaves the key out altogether, and the timestamp is the same throughout, so it cannot
    // explain a difference between cases.
    const auto heartbeat = [](const nlohmann::json &lastActive, const char *action) {
        nlohmann::json object
            = { { "lastActive", lastActive }, { "timestamp", "2025-06-15T15:06:40Z" } };
        if (action)
            object["action"] = action;
        return QByteArray::fromStdString(object.dump());
    };
    struct Case
    {
        const char *name;
        // No value means no heartbeat file at all, which is a different case from a file with
        // unusable bytes.
        std::optional<QByteArray> heartbeatFile;
        bool manual;
        ExtensionActivity expected;
    };
    // An age of 21599 seconds is detected, 21600 is expired, and so is a time 5 seconds ahead. At
    // 90000 seconds only the preference and the manual action together still detect. A readable
    // old heartbeat with another action outweighs the preference, whereas a missing or unusable
    // one leaves the preference to decide, without a date.
    const Case cases[] = {
        { "fresh heartbeat", heartbeat(kNow - 21599, "ping"), false,
            { true, Date { kNow - 21599 }, false, false } },
        { "integer time", heartbeat(static_cast<int64_t>(kNow) - 10, "saveMemo"), false,
            { true, Date { kNow - 10 }, false, false } },
        { "exactly six hours", heartbeat(kNow - 21600, "ping"), false,
            { false, Date { kNow - 21600 }, false, true } },
        { "from the future", heartbeat(kNow + 5, "ping"), false,
            { false, Date { kNow + 5 }, false, true } },
        { "manual confirmation", heartbeat(kNow - 90000, "manual_confirmed"), true,
            { true, Date { kNow - 90000 }, true, false } },
        { "manual action without preference", heartbeat(kNow - 90000, "manual_confirmed"), false,
            { false, Date { kNow - 90000 }, false, true } },
        { "preference with another action", heartbeat(kNow - 90000, "ping"), true,
            { false, Date { kNow - 90000 }, false, true } },
        { "no action", heartbeat(kNow - 1, nullptr), false,
            { true, Date { kNow - 1 }, false, false } },
        { "time as text", heartbeat("1750000000", "ping"), false, {} },
        { "not JSON", QByteArray("lastActive=1"), false, {} },
        { "unusable heartbeat, preference", QByteArray("[]"), true,
            { true, std::nullopt, true, false } },
        { "no heartbeat, preference", std::nullopt, true, { true, std::nullopt, true, false } },
        { "nothing", std::nullopt, false, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Rebuilt for each case, so a heartbeat from the previous round cannot leak into one that
        // expects none. The configuration folder stays empty, which rules out detection by
        // profile.
        const Folders folders(QStringLiteral("detect"));
        if (c.heartbeatFile)
            writeFile(ExtensionLocations::heartbeatFile(folders.data), *c.heartbeatFile);
        EXPECT_EQ(folders.detect(c.manual), c.expected);
    }

    // An empty folder named after the extension id is enough. Such a trace proves presence but not
    // activity, so the result carries no date and is neither manual nor expired.
    for (const QString &trace :
        { QStringLiteral("google-chrome/Default/Local Extension Settings/") + kId,
            QStringLiteral("google-chrome/Default/Extensions/") + kId,
            QStringLiteral("microsoft-edge/Default/Local Extension Settings/") + kId,
            QStringLiteral("BraveSoftware/Brave-Browser/Default/Local Extension Settings/")
                + kId }) {
        SCOPED_TRACE(trace.toStdString());
        const Folders folders(QStringLiteral("trace"));
        QDir().mkpath(folders.config + QLatin1Char('/') + trace);
        EXPECT_EQ(folders.detect(false), (ExtensionActivity { true, std::nullopt, false, false }));
    }

    // Here the id appears only as a key under extensions.settings in the profile's Preferences
    // file, with no folder to find.
    const Folders preferences(QStringLiteral("preferences"));
    writeFile(preferences.config + QStringLiteral("/google-chrome/Default/Preferences"),
        "{\"extensions\":{\"settings\":{\"" + kId.toLatin1() + "\":{}}}}");
    EXPECT_EQ(preferences.detect(false), (ExtensionActivity { true, std::nullopt, false, false }));
    // Chromium's own profile is not looked at.
    const Folders chromium(QStringLiteral("chromium-profile"));
    // The same kind of folder is accepted under google-chrome above. Chromium can still be listed
    // as registered, so the two browser sets differ.
    QDir().mkpath(
        chromium.config + QStringLiteral("/chromium/Default/Local Extension Settings/") + kId);
    EXPECT_FALSE(chromium.detect(false).detected);
}

TEST(BrowserExtensionStatus, CountsMemosWithASourceAddress)
{
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // A query that cannot run counts as zero instead of failing the check.
    EXPECT_EQ(ExtensionStatusCheck::countClippedMemos(db), 0); // no table
    ASSERT_EQ(sqlite3_exec(db,
                  "CREATE TABLE memos (id TEXT PRIMARY KEY, content TEXT NOT NULL, source_url TEXT,"
                  " created_at REAL NOT NULL, updated_at REAL NOT NULL);"
                  "INSERT INTO memos VALUES ('a', '', NULL, 1, 1), ('b', '', '', 1, 1),"
                  " ('c', '', 'https://x.test/', 1, 1), ('d', '', ' ', 1, 1);",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Rows c and d count: NULL and the empty string are left out, but a single space is a source
    // address because nothing is trimmed.
    EXPECT_EQ(ExtensionStatusCheck::countClippedMemos(db), 2);
    sqlite3_close(db);
    EXPECT_EQ(ExtensionStatusCheck::countClippedMemos(nullptr), 0);
}

// The service, preferences and data folder are shared by the whole process, so the steps build on
// each other: confirm, refresh, inspect the file, then reset, which also clears what the test
// stored.
TEST(BrowserExtensionStatus, ServicePublishesOnALaterTurnAndResetsDetection)
{
    BrowserExtensionService &service = BrowserExtensionService::shared();
    waitForSignal(&service, &BrowserExtensionService::changed); // the first check of construction

    const QString data = DatabaseManager::shared().baseDirectory();
    const QString key = QString::fromLatin1(BrowserExtensionIdentity::kManualConfirmedKey);
    // The manual confirmation, as the settings section makes it.
    Preferences::shared().set(key, true);
    service.writeHeartbeat(QString::fromLatin1(BrowserExtensionIdentity::kManualConfirmedAction));
    // A copy taken before the refresh. The comparison below must come before any wait, because the
    // new status is published only once the event loop runs.
    const BrowserExtensionStatus before = service.status();
    service.refreshStatus();
    EXPECT_EQ(service.status(), before); // not yet
    ASSERT_TRUE(waitForSignal(&service, &BrowserExtensionService::changed));
    EXPECT_TRUE(service.status().isChromeExtensionDetected);
    EXPECT_TRUE(service.status().isManuallyConfirmed);
    ASSERT_TRUE(service.status().lastActiveDate.has_value());
    EXPECT_NEAR(
        service.status().lastActiveDate->secondsSince1970, Date::now().secondsSince1970, 60);

    // The heartbeat the application writes has kelo_host's form, and replaces the file whole.
    QFile file(ExtensionLocations::heartbeatFile(data));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    file.close();
    // Compact JSON has no spaces between tokens, and none of the three values contains one.
    EXPECT_FALSE(bytes.contains(' '));
    const nlohmann::json heartbeat = nlohmann::json::parse(bytes.toStdString());
    EXPECT_EQ(heartbeat.size(), 3u);
    EXPECT_EQ(heartbeat["action"], "manual_confirmed");
    // The time must stay a float in the file even if it falls on a whole second.
    EXPECT_TRUE(heartbeat["lastActive"].is_number_float());
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                    .match(QString::fromStdString(heartbeat["timestamp"]))
                    .hasMatch());

    service.resetDetection();
    // The message, the preference and the file are checked before any wait, so the reset must
    // finish these at once; only the recomputed status comes with the signal.
    EXPECT_EQ(service.lastMessage(),
        QStringLiteral("已清除扩展探活缓存与手动点亮标记，可重新由浏览器实时握手判定。"));
    EXPECT_FALSE(Preferences::shared().contains(key));
    EXPECT_FALSE(QFile::exists(ExtensionLocations::heartbeatFile(data)));
    ASSERT_TRUE(waitForSignal(&service, &BrowserExtensionService::changed));
    EXPECT_FALSE(service.status().isChromeExtensionDetected);
    EXPECT_FALSE(service.status().isManuallyConfirmed);

    // A reset without a heartbeat still reports and refreshes.
    service.resetDetection();
    EXPECT_TRUE(waitForSignal(&service, &BrowserExtensionService::changed));
}
