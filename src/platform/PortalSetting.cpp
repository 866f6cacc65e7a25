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

#include <condition_variable>
#include <mutex>

namespace {

const auto kService = QStringLiteral("org.freedesktop.portal.Desktop");
const auto kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const auto kInterface = QStringLiteral("org.freedesktop.portal.Settings");
// The portal normally answers in milliseconds; a stuck bus must not keep the default long.
constexpr int kReadTimeoutMs = 1500;

QDBusMessage readCall(const QString &nameSpace, const QString &key, bool useReadOne)
{
    QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
        useReadOne ? QStringLiteral("ReadOne") : QStringLiteral("Read"));
    call << nameSpace << key;
    return call;
}

// The value as the portal answers it, waiting for the answer; invalid without one.
QVariant readWaiting(QDBusConnection &bus, const QString &nameSpace, const QString &key)
{
    for (const bool useReadOne : { true, false }) {
        const QDBusMessage reply
            = bus.call(readCall(nameSpace, key, useReadOne), QDBus::Block, kReadTimeoutMs);
        if (reply.type() == QDBusMessage::ReplyMessage && !reply.arguments().isEmpty())
            return PortalSetting::unwrapped(reply.arguments().constFirst());
        if (reply.errorName() != u"org.freedesktop.DBus.Error.UnknownMethod")
            break;
    }
    return QVariant();
}

} // namespace

struct PortalSetting::FirstRead
{
    std::mutex mutex;
    std::condition_variable over;
    bool isOver = false;
    QVariant value;
};

PortalSetting::PortalSetting(QString nameSpace, QString key, QObject *parent)
    : QObject(parent)
    , m_nameSpace(std::move(nameSpace))
    , m_key(std::move(key))
{
    // Opening the session bus waits for the connection (and without a bus libdbus may try to
    // launch one), and so does the first read: both are done on a pool thread, and the changes
    // are followed from here once the bus is open. The pool is drained before the application
    // ends; a setting gone by then follows nothing.
    m_firstRead = std::make_shared<FirstRead>();
    WorkerPool::shared()->start([self = QPointer<PortalSetting>(this), first = m_firstRead,
                                    nameSpace = m_nameSpace, key = m_key] {
        QDBusConnection bus = QDBusConnection::sessionBus();
        const bool connected = bus.isConnected();
        const QVariant value = connected ? readWaiting(bus, nameSpace, key) : QVariant();
        {
            const std::lock_guard lock(first->mutex);
            first->value = value;
            first->isOver = true;
        }
        first->over.notify_all();
        if (!connected)
            return;
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [self, value] {
                if (!self)
                    return;
                self->setValue(value);
                self->follow();
            },
            Qt::QueuedConnection);
    });
}

bool PortalSetting::waitForFirstRead(std::chrono::milliseconds timeout)
{
    QVariant value;
    {
        std::unique_lock lock(m_firstRead->mutex);
        if (!m_firstRead->over.wait_for(lock, timeout, [this] { return m_firstRead->isOver; }))
            return false;
        value = m_firstRead->value;
    }
    setValue(value);
    return true;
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
    // Read once more: a change made between the first read and the connection above has sent its
    // signal to no one.
    read(true);
}

void PortalSetting::read(bool useReadOne)
{
    const QDBusPendingCall pending = QDBusConnection::sessionBus().asyncCall(
        readCall(m_nameSpace, m_key, useReadOne), kReadTimeoutMs);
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
