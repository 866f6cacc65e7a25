#include "features/launcher/ApplicationsViewModel.h"

#include "core/text/PinyinKeys.h"

#include <QCollator>
#include <QFileInfo>
#include <QLocale>

#include <algorithm>

namespace {

QCollator nameCollator()
{
    const QLocale system = QLocale::system();
    QCollator collator(system.language() == QLocale::C ? QLocale(QLocale::English) : system);
    collator.setNumericMode(true);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    return collator;
}

} // namespace

ApplicationsViewModel::ApplicationsViewModel()
    : ApplicationsViewModel(AppLauncherService::shared(), [] {
        return AppLauncherService::scanFolders(
            AppLauncherService::applicationFolders(), AppLauncherService::currentDesktops());
    })
{ }

ApplicationsViewModel::ApplicationsViewModel(AppLauncherService &service, Scan scan)
    : m_service(service)
    , m_scan(std::move(scan))
{ }

void ApplicationsViewModel::setAppSearchText(const QString &text)
{
    if (text == m_appSearchText)
        return;
    m_changes.set(m_appSearchText, text, SearchText);
}

void ApplicationsViewModel::loadApps()
{
    if (m_isScanningApps)
        return;
    m_changes.set(m_isScanningApps, true, Scanning);
    const auto scanWithSearchKeys = [scan = m_scan] {
        QList<InstalledApp> apps = scan();
        QStringList names;
        names.reserve(apps.size());
        for (const InstalledApp &app : std::as_const(apps))
            names.append(app.name);
        const QList<PinyinKeys> keys = Pinyin::keys(names);
        for (qsizetype i = 0; i < apps.size(); ++i)
            apps[i].pinyin = keys.at(i);
        return apps;
    };
    m_scans.run(this, scanWithSearchKeys, [this](QList<InstalledApp> apps) {
        m_service.applyFavorites(apps);
        m_installedApps = std::move(apps);
        m_isScanningApps = false;
        m_changes.publish(Apps | Scanning);
    });
}

QList<InstalledApp> ApplicationsViewModel::favoriteApps() const
{
    QList<InstalledApp> favorites;
    for (const InstalledApp &app : m_installedApps) {
        if (app.isFavorite)
            favorites.append(app);
    }
    std::stable_sort(favorites.begin(), favorites.end(),
        [](const InstalledApp &a, const InstalledApp &b) { return a.sortOrder < b.sortOrder; });
    return favorites;
}

QList<InstalledApp> ApplicationsViewModel::otherApps() const
{
    QList<InstalledApp> others;
    for (const InstalledApp &app : m_installedApps) {
        if (!app.isFavorite)
            others.append(app);
    }
    const QCollator collator = nameCollator();
    std::stable_sort(
        others.begin(), others.end(), [&](const InstalledApp &a, const InstalledApp &b) {
            return collator.compare(a.name, b.name) < 0;
        });
    return others;
}

QList<InstalledApp> ApplicationsViewModel::filteredFavoriteApps() const
{
    return filtered(favoriteApps());
}

QList<InstalledApp> ApplicationsViewModel::filteredOtherApps() const
{
    return filtered(otherApps());
}

QList<InstalledApp> ApplicationsViewModel::filtered(const QList<InstalledApp> &apps) const
{
    const QString query = m_appSearchText.trimmed();
    if (query.isEmpty())
        return apps;
    QList<InstalledApp> passing;
    for (const InstalledApp &app : apps) {
        if (app.name.contains(query, Qt::CaseInsensitive)
            || (app.bundleIdentifier && app.bundleIdentifier->contains(query, Qt::CaseInsensitive))
            || QFileInfo(app.path).fileName().contains(query, Qt::CaseInsensitive)
            || Pinyin::matches(app.pinyin, query)
            || std::any_of(app.keywords.cbegin(), app.keywords.cend(), [&](const QString &keyword) {
                   return keyword.contains(query, Qt::CaseInsensitive);
               }))
            passing.append(app);
    }
    return passing;
}

void ApplicationsViewModel::moveToFavorites(const InstalledApp &app)
{
    m_service.addFavorite(app.id);
    const auto found = std::find_if(m_installedApps.begin(), m_installedApps.end(),
        [&](const InstalledApp &installed) { return installed.id == app.id; });
    if (found != m_installedApps.end()) {
        found->isFavorite = true;
        found->sortOrder = int(favoriteApps().size());
        m_changes.publish(Apps);
    }
    if (onShowToast)
        onShowToast(
            QStringLiteral("⭐️ 已将「") + app.name + QStringLiteral("」移至上方常用应用"));
}

void ApplicationsViewModel::moveToOthers(const InstalledApp &app)
{
    m_service.removeFavorite(app.id);
    const auto found = std::find_if(m_installedApps.begin(), m_installedApps.end(),
        [&](const InstalledApp &installed) { return installed.id == app.id; });
    if (found != m_installedApps.end()) {
        found->isFavorite = false;
        m_changes.publish(Apps);
    }
    if (onShowToast)
        onShowToast(
            QStringLiteral("⬇️ 已将「") + app.name + QStringLiteral("」移至下方剩余应用"));
}

LaunchResult ApplicationsViewModel::launch(const InstalledApp &app)
{
    const LaunchResult result = AppLauncherService::launchApp(app.path, app.name);
    if (!result.ok && onShowToast)
        onShowToast(result.message, ToastKind::warning);
    return result;
}
