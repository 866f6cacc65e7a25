#include "platform/PortalSetting.h"

#include "platform/Log.h"
#include "platform/WorkerPool.h"

#include <QCoreApplication>
#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDBusPendingReply>
#include <QDBusVariant>
#include <QPointer>
#include <QThreadPool>

namespace {

const auto kService = QStringLiteral("org.freedesktop.portal.Desktop");
const auto kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const auto kInterface = QStringLiteral("org.freedesktop.portal.Settings");
// The portal normally answers in milliseconds; a stuck bus must not keep the default long.
constexpr int kReadTimeoutMs = 1500;

} // namespace

PortalSetting::PortalSetting(QString nameSpace, QString key, QObject *parent)
    : QObject(parent)
    , m_nameSpace(std::move(nameSpace))
    , m_key(std::move(key))
{
    // Opening the session bus waits for the connection (and without a bus libdbus may try to
    // launch one): it is opened on a pool thread, and the portal is asked here once it is open.
    // The pool is drained before the application ends; a setting gone by then asks nothing.
    WorkerPool::shared()->start([self = QPointer<PortalSetting>(this)] {
        if (QDBusConnection::sessionBus().isConnected())
            QMetaObject::invokeMethod(
                QCoreApplication::instance(),
                [self] {
                    if (self)
                        self->follow();
                },
                Qt::QueuedConnection);
    });
}

QVariant PortalSetting::unwrapped(QVariant value)
{
    for (int depth = 0; depth < 4; ++depth) {
        if (value.metaType() == QMetaType::fromType<QDBusVariant>()) {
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

void PortalSetting::follow()
{
    QDBusConnection bus = QDBusConnection::sessionBus();
    // The slot takes the whole message: one taking a QDBusVariant connects only once that type
    // has been registered by name, which nothing in the program does before this point, and the
    // connection would fail without a word.
    const bool following = bus.connect(kService, kPath, kInterface,
        QStringLiteral("SettingChanged"), this, SLOT(portalSettingChanged(QDBusMessage)));
    if (!following)
        Log::warning(QStringLiteral("PortalSetting"),
            QStringLiteral("changes of %1 %2 are not followed").arg(m_nameSpace, m_key));
    read(true);
}

void PortalSetting::read(bool useReadOne)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
        useReadOne ? QStringLiteral("ReadOne") : QStringLiteral("Read"));
    call << m_nameSpace << m_key;
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(call, kReadTimeoutMs);
    auto *watcher = new QDBusPendingCallWatcher(pending, this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this,
        [this, useReadOne](QDBusPendingCallWatcher *finished) {
            finished->deleteLater();
            const QDBusMessage reply = finished->reply();
            if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty()) {
                setValue(unwrapped(reply.arguments().constFirst()));
                return;
            }
            if (useReadOne && reply.errorName() == u"org.freedesktop.DBus.Error.UnknownMethod")
                read(false);
        });
}

void PortalSetting::portalSettingChanged(const QDBusMessage &message)
{
    // SettingChanged (namespace s, key s, value v).
    const QList<QVariant> arguments = message.arguments();
    if (arguments.size() != 3 || arguments[0].toString() != m_nameSpace
        || arguments[1].toString() != m_key)
        return;
    setValue(unwrapped(arguments[2]));
}

void PortalSetting::setValue(const QVariant &value)
{
    if (value == m_value && value.isValid() == m_value.isValid())
        return;
    m_value = value;
    emit changed();
}
