#include "platform/FileManager.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

namespace FileManager {

bool openFolder(const QString &folder)
{
    return !folder.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

namespace {

void openFallback(const QUrl &fallback, const std::function<void()> &failed)
{
    if (!QDesktopServices::openUrl(fallback) && failed)
        failed();
}

} // namespace

void revealItem(const QString &path, const QString &fallbackFolder, std::function<void()> failed)
{
    const QUrl fallback = QUrl::fromLocalFile(fallbackFolder);
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        openFallback(fallback, failed);
        return;
    }
    QDBusMessage call
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    call << QStringList { QUrl::fromLocalFile(path).toString() } << QString();
    // The answer comes later (a file manager may first have to start); nothing waits for it.
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 3000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [watcher, fallback, failed = std::move(failed)] {
            if (watcher->isError())
                openFallback(fallback, failed);
            watcher->deleteLater();
        });
}

} // namespace FileManager
