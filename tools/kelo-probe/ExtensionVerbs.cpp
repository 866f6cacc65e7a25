// kelo-probe extension status | deploy [--package PATH]: the browser extension's status check
// and deployment, through the same service the settings page uses.
#include "Probe.h"

#include "features/extension/BrowserExtensionService.h"

#include <QEventLoop>
#include <QTimer>

namespace {

constexpr int kWaitMs = 120000;

nlohmann::ordered_json optionalText(const std::optional<QString> &text)
{
    return text ? nlohmann::ordered_json(Probe::utf8(*text)) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json statusJson(const BrowserExtensionStatus &status)
{
    nlohmann::ordered_json registered = nlohmann::ordered_json::array();
    for (const QString &name : status.registeredBrowsers)
        registered.push_back(Probe::utf8(name));
    nlohmann::ordered_json installed = nlohmann::ordered_json::array();
    for (const QString &name : status.installedBrowsers)
        installed.push_back(Probe::utf8(name));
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
    QEventLoop loop;
    bool fired = false;
    const auto connection = QObject::connect(&service, signal, &loop, [&] {
        fired = true;
        loop.quit();
    });
    QTimer::singleShot(kWaitMs, &loop, &QEventLoop::quit);
    start();
    if (!fired)
        loop.exec();
    QObject::disconnect(connection);
    return fired;
}

int status(BrowserExtensionService &service)
{
    if (!waitFor(service, &BrowserExtensionService::changed, [&] { service.refreshStatus(); }))
        return Probe::fail(QStringLiteral("状态检查超时"));
    Probe::print(statusJson(service.status()));
    return 0;
}

int deploy(BrowserExtensionService &service, const QStringList &args)
{
    if (const auto package = Probe::option(args, QStringLiteral("package")))
        service.setPackagePath(*package);
    if (!waitFor(service, &BrowserExtensionService::deploymentFinished,
            [&] { service.deployAndRegister(); }))
        return Probe::fail(QStringLiteral("部署超时"));
    // The deployment ends with a status check; its result comes on a later turn.
    waitFor(service, &BrowserExtensionService::changed, [] {});
    const bool success = !service.lastErrorMessage().has_value();
    const auto package = service.packagePath();
    Probe::print({
        { "success", success },
        { "packagePath", optionalText(package) },
        { "lastMessage", optionalText(service.lastMessage()) },
        { "lastErrorMessage", optionalText(service.lastErrorMessage()) },
        { "status", statusJson(service.status()) },
    });
    return success ? 0 : 1;
}

const ProbeVerb kExtension { "extension", "extension status | extension deploy [--package PATH]",
    [](const QStringList &args) {
        const QString what = args.value(0);
        if (what != QLatin1String("status") && what != QLatin1String("deploy"))
            return Probe::fail(
                QStringLiteral("usage: extension status | extension deploy [--package PATH]"));
        BrowserExtensionService &service = BrowserExtensionService::shared();
        return what == QLatin1String("status") ? status(service) : deploy(service, args.mid(1));
    } };

} // namespace
