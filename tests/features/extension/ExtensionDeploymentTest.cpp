// Deploying the extension: unpacking the package into place, refusing unsafe archives, and
// registering kelo_host with each browser present.
#include "features/extension/ExtensionDeployment.h"
#include "core/DatabaseManager.h"
#include "features/extension/BrowserExtensionIdentity.h"
#include "features/extension/BrowserExtensionService.h"
#include "features/extension/ExtensionArchive.h"
#include "features/extension/ExtensionLocations.h"

#include "features/extension/ZipBuilder.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTimer>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

namespace {

// Runs extension deployment in two ways: through the shared BrowserExtensionService with its
// signals, and through direct ExtensionDeployment calls on folders made for one case. The direct
// tests pass a data folder, a zip written on the spot and a browser table, then compare the
// returned Outcome and read the disk back. Steps within a test build on each other: the zip path
// is rewritten and the data folder keeps what the previous deployment left, so reordering them
// changes what is proved. The last test needs no files and checks the archive name rule alone.
QByteArray readAll(const QString &path)
{
    QFile file(path);
    // A file that cannot be opened gives empty bytes, the same as an empty file. A contains()
    // check on it then fails as an ordinary expectation.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Deletes what an earlier run left under the same name, then makes the Kelo data folder. The
// config folder is not made, so no browser counts as present by its folder until a test creates
// one. Two tests sharing a name would wipe each other's files.
QString caseFolder(const QString &name)
{
    const QString root = QDir::home().filePath(QStringLiteral("deploy-cases/") + name);
    QDir(root).removeRecursively();
    QDir().mkpath(root + QStringLiteral("/Kelo"));
    return root;
}

// The browser table pointed at a folder of the test, none of it installed.
QList<SupportedBrowser> browsersIn(const QString &config)
{
    QList<SupportedBrowser> browsers = ExtensionLocations::supportedBrowsers(config);
    // Iterates by reference because the paths are changed in place. Without this override a
    // browser really installed on the machine would count as present and change the expected
    // numbers.
    for (SupportedBrowser &browser : browsers)
        browser.applicationPath = config + QStringLiteral("/not-installed/") + browser.name;
    return browsers;
}

// Outcome is a variant of a browser count or an ExtensionError. A success gives an empty string
// here, so a startsWith check for an error prefix fails if the deployment unexpectedly succeeds.
QString errorOf(const ExtensionDeployment::Outcome &outcome)
{
    const auto *error = std::get_if<ExtensionError>(&outcome);
    return error ? error->description : QString();
}

// Returns whether deploymentFinished arrived within 60 seconds, not whether the deployment worked;
// callers read lastErrorMessage() for that. The service runs asynchronously, so an event loop has
// to spin here for its signals to be delivered.
bool deployWithService(BrowserExtensionService &service)
{
    QEventLoop loop;
    bool finished = false;
    // The loop is the context object, so the connection ends with it and the lambda cannot run
    // later on locals that are gone.
    QObject::connect(&service, &BrowserExtensionService::deploymentFinished, &loop, [&] {
        finished = true;
        loop.quit();
    });
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    service.deployAndRegister();
    // The flag must be up as soon as the call returns, before any event is processed.
    EXPECT_TRUE(service.isDeploying());
    service.deployAndRegister(); // a second click while it runs changes nothing
    // quit() on a loop that is not yet running has no effect, so if the signal came during the
    // call, exec() would sit out the whole timeout.
    if (!finished)
        loop.exec();
    // Let the closing status check land.
    QEventLoop settle;
    // Waits for the next changed signal after the finish, since the status fields are read by the
    // caller. If none comes, the wait ends after 20 seconds without failing by itself.
    QObject::connect(&service, &BrowserExtensionService::changed, &settle, &QEventLoop::quit);
    QTimer::singleShot(20000, &settle, &QEventLoop::quit);
    settle.exec();
    return finished;
}

} // namespace

TEST(ExtensionDeployment, ServiceDeploysTheBuiltPackageAndRegistersPresentBrowsers)
{
    const QString config = ExtensionLocations::configFolder();
    // Chrome is present by its profile folder only; Edge keeps manifests of earlier versions.
    QDir().mkpath(config + QStringLiteral("/google-chrome"));
    const QString edgeHosts = config + QStringLiteral("/microsoft-edge/NativeMessagingHosts");
    QDir().mkpath(edgeHosts);
    // The files are empty because their names alone matter. They must be gone after the
    // deployment, which is checked further down.
    for (const char *legacy : BrowserExtensionIdentity::kLegacyHostManifestFileNames) {
        QFile file(edgeHosts + QLatin1Char('/') + QLatin1String(legacy));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    }

    BrowserExtensionService &service = BrowserExtensionService::shared();
    ASSERT_TRUE(service.packagePath().has_value()) << "the build packs kelo-chrome-extension.zip";
    ASSERT_TRUE(deployWithService(service));
    ASSERT_FALSE(service.lastErrorMessage()) << service.lastErrorMessage()->toStdString();
    EXPECT_FALSE(service.isDeploying());

    // Chrome and Edge by their folders, and whatever browser this machine has installed.
    QStringList expected;
    // Built in the order of the service's table, because the list is later compared with
    // registeredBrowsers element by element. Its size also goes into the expected message.
    for (const SupportedBrowser &browser : service.supportedBrowsers()) {
        if (browser.name == QLatin1String("Google Chrome")
            || browser.name == QLatin1String("Microsoft Edge")
            || QFileInfo::exists(browser.applicationPath))
            expected << browser.name;
    }
    EXPECT_EQ(service.lastMessage(),
        QStringLiteral("🎉 浏览器助手部署与通信注册成功！已关联 %1 个浏览器。")
            .arg(expected.size()));

    const QString data = DatabaseManager::shared().baseDirectory();
    const QString host = ExtensionLocations::nativeHost(data);
    EXPECT_TRUE(QFileInfo(host).isExecutable());
    EXPECT_TRUE(QFile::exists(ExtensionLocations::extensionManifest(data)));
    const nlohmann::json extensionManifest
        = nlohmann::json::parse(readAll(ExtensionLocations::extensionManifest(data)).toStdString());
    // Chrome derives the extension's ID from the manifest's key. Without one, an unpacked
    // extension gets an ID that depends on its folder, and the fixed origin in the host manifest
    // would no longer match.
    EXPECT_EQ(extensionManifest["manifest_version"], 3);
    EXPECT_TRUE(extensionManifest.contains("key"));
    // Nothing of the staging is left in the data folder.
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("/kelo-chrome-extension")));
    // The Hidden filter is needed because names starting with a dot are otherwise left out of the
    // listing, and the check would pass even with leftovers.
    EXPECT_TRUE(
        QDir(data)
            .entryList({ QStringLiteral(".browser-extension-*") }, QDir::AllEntries | QDir::Hidden)
            .isEmpty());

    // The written manifest, byte for byte in its parts.
    const QByteArray manifest = readAll(edgeHosts + QStringLiteral("/com.qzj.kelo.json"));
    const nlohmann::json parsed = nlohmann::json::parse(manifest.toStdString());
    // Comparing parsed JSON ignores member order, spacing and escaping, so the raw bytes are
    // checked separately below.
    EXPECT_EQ(parsed,
        (nlohmann::json { { "name", "com.qzj.kelo" },
            { "description", "Kelo Native Messaging Host for Chrome Extension" },
            { "path", host.toStdString() }, { "type", "stdio" },
            { "allowed_origins", { "chrome-extension://opnhjkhohghcoffleknfelalhdgbjkil/" } } }));
    // "\/" and "/" parse to the same character, so an escaped slash would slip past the comparison
    // above.
    EXPECT_FALSE(manifest.contains("\\/"));
    EXPECT_TRUE(manifest.contains("\n  \"path\": "));
    EXPECT_EQ(
        readAll(config + QStringLiteral("/google-chrome/NativeMessagingHosts/com.qzj.kelo.json")),
        manifest);
    for (const char *legacy : BrowserExtensionIdentity::kLegacyHostManifestFileNames)
        EXPECT_FALSE(QFile::exists(edgeHosts + QLatin1Char('/') + QLatin1String(legacy)));

    const BrowserExtensionStatus &status = service.status();
    EXPECT_TRUE(status.isExtensionExtracted);
    EXPECT_TRUE(status.isNativeHostRegistered);
    EXPECT_EQ(status.registeredBrowsers, expected);

    // The deployed host is the real one: it answers its help.
    QProcess help;
    // Starting the binary from its deployed path proves more than the permission check above: the
    // file has to be complete enough to run.
    help.start(host, { QStringLiteral("--help") });
    ASSERT_TRUE(help.waitForFinished(10000));
    EXPECT_TRUE(help.readAllStandardOutput().startsWith("Kelo Native Messaging Host"));
}

TEST(ExtensionDeployment, MissingPackageIsReported)
{
    BrowserExtensionService &service = BrowserExtensionService::shared();
    service.setPackagePath(QDir::home().filePath(QStringLiteral("no-such.zip")));
    // True is expected although the deployment fails, because deploymentFinished is also sent on
    // failure.
    ASSERT_TRUE(deployWithService(service));
    // The service is shared across the process, so the override is cleared; left set, a later test
    // in the same run would still look for no-such.zip.
    service.setPackagePath(std::nullopt);
    EXPECT_EQ(service.lastErrorMessage(),
        QStringLiteral("部署失败: 未找到内置的 kelo-chrome-extension 扩展包资源"));
    // A failure must not leave the success text of an earlier deployment standing beside the
    // error.
    EXPECT_EQ(service.lastMessage(), std::nullopt);
}

TEST(ExtensionDeployment, ReplacesThePreviousExtensionOnlyWithACompleteOne)
{
    const QString root = caseFolder(QStringLiteral("replace"));
    const QString data = root + QStringLiteral("/Kelo");
    const QString config = root + QStringLiteral("/config");
    const QList<SupportedBrowser> browsers = browsersIn(config);
    const QString package = root + QStringLiteral("/package.zip");

    // The tag ends up in the packed manifest, so reading the deployed manifest later tells which
    // package is in place.
    ASSERT_TRUE(writeZip(package, packageEntries("v1")));
    // Zero is a success here: the files are deployed but no browser is present to register. An
    // error would hold the variant's other alternative and compare unequal.
    ASSERT_EQ(
        ExtensionDeployment::deploy(data, package, browsers), ExtensionDeployment::Outcome(0));
    EXPECT_TRUE(readAll(ExtensionLocations::extensionManifest(data)).contains("v1"));
    EXPECT_TRUE(QFileInfo(ExtensionLocations::nativeHost(data)).isExecutable());
    // Deployment must not create folders for absent browsers. As a profile folder counts as
    // presence, a created one would make the browser look installed the next time.
    EXPECT_FALSE(QFile::exists(config + QStringLiteral("/google-chrome")));

    struct Case
    {
        const char *name;
        std::vector<ZipEntry> entries;
        QString errorStart;
    };
    // The first case puts a harmless entry before the bad one, so a refusal must cover the whole
    // package and not just one file. Its path goes down one folder and up two, ending above the
    // extraction folder. The backslash case matters because Linux treats a backslash as an
    // ordinary name character, so it has to be checked as a separator explicitly.
    const Case refused[] = {
        { "parent folder entry",
            { { "kelo-chrome-extension/manifest.json", "{}" },
                { "kelo-chrome-extension/../../escaped.txt", "x" } },
            QStringLiteral("解压失败: 扩展包中的路径不安全: ") },
        { "absolute entry", { { "/tmp/kelo-absolute-entry.txt", "x" } },
            QStringLiteral("解压失败: 扩展包中的路径不安全: ") },
        { "backslash parent entry", { { "..\\escaped.txt", "x" } },
            QStringLiteral("解压失败: 扩展包中的路径不安全: ") },
    };
    for (const Case &c : refused) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(writeZip(package, c.entries));
        const QString error = errorOf(ExtensionDeployment::deploy(data, package, browsers));
        EXPECT_TRUE(error.startsWith(c.errorStart)) << error.toStdString();
        EXPECT_TRUE(readAll(ExtensionLocations::extensionManifest(data)).contains("v1"));
    }
    EXPECT_FALSE(QFile::exists(root + QStringLiteral("/escaped.txt")));
    EXPECT_FALSE(QFile::exists(QStringLiteral("/tmp/kelo-absolute-entry.txt")));

    // A damaged archive leaves the previous extension in place.
    QFile damaged(package);
    ASSERT_TRUE(damaged.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // The text begins with the signature of a zip entry header, so looking at the first four bytes
    // alone would accept it.
    damaged.write("PK\x03\x04 this is not really a zip archive");
    damaged.close();
    EXPECT_TRUE(errorOf(ExtensionDeployment::deploy(data, package, browsers))
                    .startsWith(QStringLiteral("解压失败: ")));
    EXPECT_TRUE(readAll(ExtensionLocations::extensionManifest(data)).contains("v1"));

    // Without its top folder nothing is moved or scattered; the old host still serves.
    ASSERT_TRUE(writeZip(package, { { "manifest.json", "{\"name\": \"loose\"}" } }));
    EXPECT_EQ(
        ExtensionDeployment::deploy(data, package, browsers), ExtensionDeployment::Outcome(0));
    EXPECT_FALSE(QFile::exists(data + QStringLiteral("/manifest.json")));
    EXPECT_TRUE(readAll(ExtensionLocations::extensionManifest(data)).contains("v1"));

    // A package without the host replaces the folder, then fails for the missing host.
    std::vector<ZipEntry> noHost = packageEntries("v2");
    // Relies on packageEntries() putting the host last; with another order this would drop some
    // other file.
    noHost.pop_back();
    ASSERT_TRUE(writeZip(package, noHost));
    EXPECT_EQ(errorOf(ExtensionDeployment::deploy(data, package, browsers)),
        QStringLiteral("找不到 Native Host 二进制: ") + ExtensionLocations::nativeHost(data));
    // The folder is swapped before the host is looked for, so an error here does not mean the old
    // version survived: v2 stays, and v1's host went with its folder.
    EXPECT_TRUE(readAll(ExtensionLocations::extensionManifest(data)).contains("v2"));

    // Checked once at the end, this covers the staging of the successful, refused and damaged runs
    // above alike.
    EXPECT_TRUE(
        QDir(data)
            .entryList({ QStringLiteral(".browser-extension-*") }, QDir::AllEntries | QDir::Hidden)
            .isEmpty());
}

TEST(ExtensionDeployment, RegistersBrowsersPresentByFolderOrProgram)
{
    const QString root = caseFolder(QStringLiteral("register"));
    const QString data = root + QStringLiteral("/Kelo");
    const QString config = root + QStringLiteral("/config");
    QList<SupportedBrowser> browsers = browsersIn(config);
    // Edge is installed (its program exists) but has never made its folder; Brave keeps its
    // profile folder after being removed.
    const QString edgeProgram = root + QStringLiteral("/msedge");
    // An empty file is enough, as presence is judged by the path existing and not by its being
    // runnable.
    QFile(edgeProgram).open(QIODevice::WriteOnly);
    // Index 1 is Edge in the supported table; a change of that order has to be followed here.
    browsers[1].applicationPath = edgeProgram;
    QDir().mkpath(config + QStringLiteral("/BraveSoftware/Brave-Browser"));

    const QString package = root + QStringLiteral("/package.zip");
    ASSERT_TRUE(writeZip(package, packageEntries()));
    // Two browsers: Edge through its program and Brave through its folder. Chrome and Chromium
    // have neither and stay untouched.
    EXPECT_EQ(
        ExtensionDeployment::deploy(data, package, browsers), ExtensionDeployment::Outcome(2));
    EXPECT_FALSE(QFile::exists(config + QStringLiteral("/google-chrome")));
    EXPECT_TRUE(QFile::exists(
        config + QStringLiteral("/microsoft-edge/NativeMessagingHosts/com.qzj.kelo.json")));
    EXPECT_TRUE(QFile::exists(config
        + QStringLiteral("/BraveSoftware/Brave-Browser/NativeMessagingHosts/com.qzj.kelo.json")));
    EXPECT_FALSE(QFile::exists(config + QStringLiteral("/chromium")));

    // A hosts folder that cannot be made ends the registration with an error.
    QFile blocker(config + QStringLiteral("/BraveSoftware/Brave-Browser/NativeMessagingHosts"));
    // The deployment above made this a folder holding a manifest. It has to go first, so that a
    // plain file can take its name and block the folder's creation.
    QDir(blocker.fileName()).removeRecursively();
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    EXPECT_TRUE(errorOf(ExtensionDeployment::writeHostManifests(data, browsers))
                    .startsWith(QStringLiteral("无法创建文件夹 ")));
}

TEST(ExtensionDeployment, ALinkInPlaceOfTheManifestIsReplacedNotWrittenThrough)
{
    const QString root = caseFolder(QStringLiteral("link"));
    const QString data = root + QStringLiteral("/Kelo");
    const QString config = root + QStringLiteral("/config");
    const QList<SupportedBrowser> browsers = browsersIn(config);
    const QString hosts
        = config + QStringLiteral("/BraveSoftware/Brave-Browser/NativeMessagingHosts");
    // Making the hosts folder also makes Brave's profile folder above it, so Brave alone counts as
    // present and the expected outcome is 1.
    ASSERT_TRUE(QDir().mkpath(hosts));
    const QString victim = root + QStringLiteral("/bashrc");
    QFile original(victim);
    ASSERT_TRUE(original.open(QIODevice::WriteOnly));
    original.write("export PATH=/usr/bin\n");
    original.close();
    const QString manifest = hosts + QStringLiteral("/com.qzj.kelo.json");
    ASSERT_TRUE(QFile::link(victim, manifest));

    const QString package = root + QStringLiteral("/package.zip");
    ASSERT_TRUE(writeZip(package, packageEntries()));
    EXPECT_EQ(
        ExtensionDeployment::deploy(data, package, browsers), ExtensionDeployment::Outcome(1));
    // Opening the manifest path for writing would follow the link and overwrite the victim.
    // Unchanged victim bytes together with a manifest that is no longer a link show that the link
    // itself was replaced.
    EXPECT_EQ(readAll(victim), QByteArray("export PATH=/usr/bin\n"));
    EXPECT_FALSE(QFileInfo(manifest).isSymLink());
    EXPECT_TRUE(readAll(manifest).contains("\"com.qzj.kelo\""));
}

TEST(ExtensionDeployment, ArchiveNamesMustStayInside)
{
    struct Case
    {
        const char *name;
        bool safe;
    };
    // The rule looks at whole path components: "dots..in..name" passes because its dots are part
    // of a name, while "a/.." is refused even though it would resolve to the base folder itself.
    // An empty name is refused too.
    const Case cases[] = {
        { "kelo-chrome-extension/manifest.json", true },
        { "a/./b", true },
        { "dots..in..name", true },
        { "", false },
        { "/etc/passwd", false },
        { "../x", false },
        { "a/../../x", false },
        { "a/..", false },
        { "a\\..\\..\\x", false },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ExtensionArchive::isSafeEntryName(QString::fromUtf8(c.name)), c.safe) << c.name;
}
