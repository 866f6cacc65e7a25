#pragma once

#include "core/PublishedChanges.h"
#include "core/ToastKind.h"
#include "features/launcher/AppLauncherService.h"
#include "features/launcher/InstalledApp.h"
#include "platform/BackgroundWork.h"

#include <QList>
#include <QObject>
#include <QString>

#include <functional>

// The launcher's state: the installed applications of the last scan, the search text and the
// scanning flag; the favourites and the other applications derived from them, filtered by the
// search; the moves between the two groups and the launching. The scan reads the desktop entries
// on a worker; the favourites are applied back on this thread.
class ApplicationsViewModel final : public QObject
{
    Q_OBJECT

public:
    using Scan = std::function<QList<InstalledApp>()>;

    ApplicationsViewModel();
    // A view model on another service and scan (tests, tools); scan runs on a worker.
    ApplicationsViewModel(AppLauncherService &service, Scan scan);

    ToastCallback onShowToast;

    const QList<InstalledApp> &installedApps() const { return m_installedApps; }
    const QString &appSearchText() const { return m_appSearchText; }
    void setAppSearchText(const QString &text);
    bool isScanningApps() const { return m_isScanningApps; }
    AppLauncherService &appLauncher() const { return m_service; }

    // Starts a scan unless one runs; returns at once.
    void loadApps();

    // By place in the favourites.
    QList<InstalledApp> favoriteApps() const;
    // By name as the file manager sorts names.
    QList<InstalledApp> otherApps() const;
    QList<InstalledApp> filteredFavoriteApps() const;
    QList<InstalledApp> filteredOtherApps() const;

    void moveToFavorites(const InstalledApp &app);
    void moveToOthers(const InstalledApp &app);
    // Starts the application; a failure is toasted as a warning.
    LaunchResult launch(const InstalledApp &app);

signals:
    void changed();

private:
    // Each is announced by changed() alone.
    enum Aspect : unsigned {
        Apps = 1 << 0, // installedApps and their favourite marks
        SearchText = 1 << 1,
        Scanning = 1 << 2,
    };

    QList<InstalledApp> filtered(const QList<InstalledApp> &apps) const;

    PublishedChanges m_changes { this, {} };
    AppLauncherService &m_service;
    Scan m_scan;
    BackgroundWork m_scans;
    QList<InstalledApp> m_installedApps;
    QString m_appSearchText;
    bool m_isScanningApps = false;
};
