#include "platform/SystemAppearance.h"

#include "platform/WorkerPool.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QThreadPool>

namespace {

const auto kService = QStringLiteral("org.freedesktop.portal.Desktop");
const auto kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const auto kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const auto kNamespace = QStringLiteral("org.freedesktop.appearance");
const auto kKey = QStringLiteral("color-scheme");
// The portal normally answers in milliseconds; a stuck bus must not keep the light default long.
constexpr int kReadTimeoutMs = 1500;

// Read (the older method) wraps the value in one more variant than ReadOne; unwrap all layers.
QVariant unwrapped(QVariant value)
{
    for (int depth = 0; depth < 4; ++depth) {
        if (value.canConvert<QDBusVariant>() && value.metaType() == QMetaType::fromType<QDBusVariant>()) {
            value = value.value<QDBusVariant>().variant();
            continue;
        }
        if (value.metaType() == QMetaType::fromType<QDBusArgument>()) {
            const auto argument = value.value<QDBusArgument>();
            if (argument.currentType() == QDBusArgument::VariantType) {
                value = qdbus_cast<QDBusVariant>(argument).variant();
                continue;
            }
        }
        break;
    }
    return value;
}

} // namespace

SystemAppearance &SystemAppearance::shared()
{
    static SystemAppearance instance;
    return instance;
}

SystemAppearance::SystemAppearance()
{
    // Opening the session bus waits for the connection (and without a bus libdbus may try to
    // launch one): it is opened on a pool thread, and the portal is asked here once it is open.
    // The instance lives as long as the program; the pool is drained before the application ends.
    WorkerPool::shared()->start([this] {
        if (QDBusConnection::sessionBus().isConnected())
            QMetaObject::invokeMethod(this, [this] { followPortal(); }, Qt::QueuedConnection);
    });
}

void SystemAppearance::followPortal()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    bus.connect(kService, kPath, kInterface, QStringLiteral("SettingChanged"), this,
                SLOT(portalSettingChanged(QString, QString, QDBusVariant)));
    readColorScheme(true);
}

bool SystemAppearance::isDarkColorScheme(const QVariant &value)
{
    const QVariant plain = unwrapped(value);
    bool ok = false;
    const uint scheme = plain.toUInt(&ok);
    return ok && scheme == 1;
}

void SystemAppearance::readColorScheme(bool useReadOne)
{
    QDBusMessage call = QDBusMessage::createMethodCall(
        kService, kPath, kInterface, useReadOne ? QStringLiteral("ReadOne") : QStringLiteral("Read"));
    call << kNamespace << kKey;
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, kReadTimeoutMs);
    auto *watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
            [this, useReadOne](QDBusPendingCallWatcher *finished) {
                finished->deleteLater();
                const QDBusMessage reply = finished->reply();
                if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                    setPrefersDark(isDarkColorScheme(reply.arguments().constFirst()));
                    return;
                }
                // Portals before version 2 only know Read.
                if (useReadOne && reply.errorName() == u"org.freedesktop.DBus.Error.UnknownMethod")
                    readColorScheme(false);
            });
}

void SystemAppearance::portalSettingChanged(const QString &nameSpace, const QString &key,
                                            const QDBusVariant &value)
{
    if (nameSpace == kNamespace && key == kKey)
        setPrefersDark(isDarkColorScheme(value.variant()));
}

void SystemAppearance::setPrefersDark(bool dark)
{
    if (dark == m_prefersDark)
        return;
    m_prefersDark = dark;
    emit changed();
}
