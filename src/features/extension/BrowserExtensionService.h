#pragma once

#include "features/extension/BrowserExtensionStatus.h"
#include "features/extension/ExtensionDeployment.h"
#include "features/extension/ExtensionLocations.h"

#include <QObject>
#include <QString>

#include <functional>
#include <optional>

// The application's side of the browser extension: its status, its deployment with the host
// registration, and the diagnostics. Lives on the main thread; file work and database work run
// in the background and their results are applied here.
class BrowserExtensionService final : public QObject
{
    Q_OBJECT

public:
    static BrowserExtensionService &shared();

    const BrowserExtensionStatus &status() const { return m_status; }
    bool isDeploying() const { return m_isDeploying; }
    const std::optional<QString> &lastMessage() const { return m_lastMessage; }
    const std::optional<QString> &lastErrorMessage() const { return m_lastErrorMessage; }

    // Recomputes the status in the background; status() changes on a later turn of the event
    // loop. A refresh started later always wins over an earlier one.
    void refreshStatus();
    // Forgets the manual confirmation and the heartbeat, then refreshes.
    void resetDetection();
    void writeHeartbeat(const QString &action);
    // The person says the browser has loaded the extension: the preference, a heartbeat with the
    // action "manual_confirmed", then a refresh.
    void confirmLoadedManually();

    QString nativeHostURL() const;
    QList<SupportedBrowser> supportedBrowsers() const;

    // Unpacks the extension and registers the host; ignored while a deployment runs.
    void deployAndRegister();
    // Shows the unpacked extension in the file manager (deploying it first when it is missing);
    // failed runs when neither it nor the data folder could be opened (FileManager::revealItem).
    void revealExtensionFolder(std::function<void()> failed = {});

    // Writes a test memo with a source address; the completion runs on the main thread.
    void sendTestClip(std::function<void(bool success, const QString &message)> completion);
    void openBrowser();

    // The package deployments unpack; by default the one shipped with the program.
    void setPackagePath(std::optional<QString> path) { m_packagePath = std::move(path); }
    std::optional<QString> packagePath() const;

signals:
    void changed();
    void memosDidChange(); // a memo was written outside the memos page (the test clip)
    void deploymentFinished();

private:
    BrowserExtensionService();

    void finishDeployment(int browserCount);
    void failDeployment(const ExtensionError &error);

    BrowserExtensionStatus m_status;
    bool m_isDeploying = false;
    std::optional<QString> m_lastMessage;
    std::optional<QString> m_lastErrorMessage;
    std::optional<QString> m_packagePath;
    quint64 m_statusRequest = 0;
};
