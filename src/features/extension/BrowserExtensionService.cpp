/*
 * Holds the extension's status and messages, and runs deployment, detection reset, manual
 * confirmation and the test clip. Slow work goes through runInBackground with values gathered
 * beforehand; the result callback then updates the members and emits changed(). A reset, a
 * confirmation and a finished deployment each lead to refreshStatus(), where a request number
 * decides which result is stored. The manual flag in Preferences and the heartbeat file in the
 * data folder outlive the process and feed later checks.
 */
#include "features/extension/BrowserExtensionService.h"

#include "core/DatabaseManager.h"
#include "features/extension/BrowserExtensionIdentity.h"
#include "features/extension/ExtensionDiagnostics.h"
#include "features/extension/ExtensionStatusCheck.h"
#include "platform/BackgroundWork.h"
#include "platform/FileManager.h"
#include "platform/Log.h"
#include "platform/Preferences.h"
#include "platform/Uuid.h"
#include "platform/WholeFile.h"

#include <QFileInfo>
#include <QProcess>

#include <nlohmann/json.hpp>

namespace {

QString dataFolder()
{
    return DatabaseManager::shared().baseDirectory();
}

// A key that was never set, or that resetDetection() removed, reads as false.
bool manualConfirmation()
{
    return Preferences::shared()
        .boolean(QString::fromLatin1(BrowserExtensionIdentity::kManualConfirmedKey))
        .value_or(false);
}

} // namespace

BrowserExtensionService &BrowserExtensionService::shared()
{
    // Built on the first call, which also fixes the thread the QObject belongs to; that call has
    // to come from the main thread.
    static BrowserExtensionService instance;
    return instance;
}

// Until this first check returns, status() holds the defaults: nothing extracted, no browsers,
// zero memos.
BrowserExtensionService::BrowserExtensionService()
{
    refreshStatus();
}

QString BrowserExtensionService::nativeHostURL() const
{
    return ExtensionLocations::nativeHost(dataFolder());
}

QList<SupportedBrowser> BrowserExtensionService::supportedBrowsers() const
{
    return ExtensionLocations::supportedBrowsers(ExtensionLocations::configFolder());
}

std::optional<QString> BrowserExtensionService::packagePath() const
{
    // A path from setPackagePath() wins; otherwise the lookup runs again at each call, so nothing
    // is cached.
    return m_packagePath ? m_packagePath : ExtensionLocations::findPackage();
}

void BrowserExtensionService::refreshStatus()
{
    // Everything the check needs is copied into inputs here, so the background lambda never
    // touches a member.
    ExtensionStatusCheck::Inputs inputs;
    inputs.dataFolder = dataFolder();
    inputs.configFolder = ExtensionLocations::configFolder();
    inputs.manualConfirmation = manualConfirmation();
    inputs.now = Date::now();
    inputs.countClippedMemos = &ExtensionStatusCheck::countClippedMemosOfApplication;
    // With two refreshes numbered 1 and 2, a late result of 1 no longer equals m_statusRequest and
    // is dropped, even when 2 has already been applied. The counter is read and raised on the main
    // thread only, so it needs no lock.
    const quint64 request = ++m_statusRequest;
    runInBackground(
        this, [inputs] { return ExtensionStatusCheck::check(inputs); },
        [this, request](const BrowserExtensionStatus &status) {
            if (request != m_statusRequest)
                return; // a newer check is on its way
            m_status = status;
            emit changed();
        });
}

void BrowserExtensionService::resetDetection()
{
    // Both traces have to be gone before refreshStatus(), which reads the preference at once and
    // would otherwise report the old confirmation again.
    Preferences::shared().remove(
        QString::fromLatin1(BrowserExtensionIdentity::kManualConfirmedKey));
    QFile::remove(ExtensionLocations::heartbeatFile(dataFolder()));
    m_lastMessage
        = QStringLiteral("已清除扩展探活缓存与手动点亮标记，可重新由浏览器实时握手判定。");
    // Publishes the message right away; the status itself stays as it was until the new check
    // returns.
    emit changed();
    refreshStatus();
}

void BrowserExtensionService::confirmLoadedManually()
{
    // Stored before refreshStatus(), because the flag is copied into the check's inputs when the
    // refresh starts, not when it finishes.
    Preferences::shared().set(
        QString::fromLatin1(BrowserExtensionIdentity::kManualConfirmedKey), true);
    writeHeartbeat(QStringLiteral("manual_confirmed"));
    refreshStatus();
}

void BrowserExtensionService::writeHeartbeat(const QString &action)
{
    // lastActive is in seconds, the unit of kHeartbeatValiditySeconds: a value of 1000000 counts
    // as recent until 1021600, six hours later.
    const nlohmann::json heartbeat = {
        { "lastActive", Date::now().secondsSince1970 },
        { "action", action.toStdString() },
        { "timestamp", QDateTime::currentDateTimeUtc().toString(Qt::ISODate).toStdString() },
    };
    // kelo_host replaces the same file; both sides swap in whole files, never half-written ones.
    const WholeFile::Result written
        = WholeFile::replace(ExtensionLocations::heartbeatFile(dataFolder()),
            QByteArray::fromStdString(heartbeat.dump()));
    // A failure is logged and not returned, so confirmLoadedManually() still refreshes, with its
    // preference already set.
    if (!written.ok())
        Log::warning(QStringLiteral("写入扩展心跳文件失败: ") + written.error);
}

void BrowserExtensionService::deployAndRegister()
{
    // An ignored call emits nothing of its own; its caller sees the signals of the deployment
    // already running.
    if (m_isDeploying)
        return; // one deployment at a time: they share the folders and manifests
    m_isDeploying = true;
    m_lastErrorMessage.reset();
    m_lastMessage.reset();
    emit changed();

    // Copies for the worker: a setPackagePath() during the run affects the next deployment, not
    // this one.
    const QString folder = dataFolder();
    const std::optional<QString> package = packagePath();
    const QList<SupportedBrowser> browsers = supportedBrowsers();
    runInBackground(
        this,
        [folder, package, browsers] {
            return ExtensionDeployment::deploy(folder, package, browsers);
        },
        [this](const ExtensionDeployment::Outcome &outcome) {
            // The int alternative means success even when it is 0, which happens when no listed
            // browser is present.
            if (const int *count = std::get_if<int>(&outcome))
                finishDeployment(*count);
            else
                failDeployment(std::get<ExtensionError>(outcome));
        });
}

void BrowserExtensionService::finishDeployment(int browserCount)
{
    // Cleared before the signals go out, so a slot connected to them can start another deployment.
    m_isDeploying = false;
    m_lastMessage = QStringLiteral("🎉 浏览器助手部署与通信注册成功！已关联 ")
        + QString::number(browserCount) + QStringLiteral(" 个浏览器。");
    emit changed();
    refreshStatus();
    emit deploymentFinished();
}

// Refreshes after a failure too, because earlier steps may have taken effect: the new extension
// folder can be in place although a host manifest could not be written.
void BrowserExtensionService::failDeployment(const ExtensionError &error)
{
    m_isDeploying = false;
    m_lastErrorMessage = QStringLiteral("部署失败: ") + error.description;
    emit changed();
    refreshStatus();
    emit deploymentFinished();
}

void BrowserExtensionService::revealExtensionFolder(std::function<void()> failed)
{
    const QString folder = dataFolder();
    const QString extension = ExtensionLocations::extensionFolder(folder);
    if (!QFileInfo::exists(extension))
        deployAndRegister();
    FileManager::revealItem(extension, folder, std::move(failed));
}

void BrowserExtensionService::sendTestClip(std::function<void(bool, const QString &)> completion)
{
    struct Outcome
    {
        ExtensionDiagnostics::TestClipResult result;
        // Stays 0 when the insert fails; the callback then leaves the status alone.
        int clippedMemos = 0;
    };
    runInBackground(
        this,
        [] {
            const QString id = Uuid::upperCase();
            const Date now = Date::now();
            Outcome outcome;
            DatabaseManager &manager = DatabaseManager::shared();
            // Without an open database the outcome keeps its defaults, so the completion gets
            // false and an empty message.
            if (manager.db()) {
                // sync returns only after the insert has run on the database queue, which keeps
                // the variables captured by reference alive long enough.
                outcome.result = manager.dbQueue.sync([&] {
                    return ExtensionDiagnostics::insertTestMemo(manager.db(), id,
                        QString::fromUtf8(ExtensionDiagnostics::kTestClipContent),
                        QString::fromUtf8(ExtensionDiagnostics::kTestClipTags),
                        QString::fromLatin1(ExtensionDiagnostics::kTestClipSourceUrl), now);
                });
            }
            // Counted after the insert, so the number includes the test memo, which has a source
            // address.
            if (outcome.result.success)
                outcome.clippedMemos = ExtensionStatusCheck::countClippedMemosOfApplication();
            return outcome;
        },
        [this, completion](const Outcome &outcome) {
            if (outcome.result.success) {
                emit memosDidChange();
                // Only the count is patched in; the other status fields do not depend on the memo,
                // so no full check is started.
                m_status.memosCount = outcome.clippedMemos;
                emit changed();
            }
            // An empty std::function would throw when called.
            if (completion)
                completion(outcome.result.success, outcome.result.message);
        });
}

void BrowserExtensionService::openBrowser()
{
    const auto command = ExtensionDiagnostics::browserLaunchCommand(
        [](const QString &path) { return QFileInfo::exists(path); });
    // Detached, so the browser keeps running after the application quits.
    QProcess::startDetached(command.program, command.arguments);
}
