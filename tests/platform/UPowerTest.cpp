// UPower's display device read over a bus of the test's own, where a stand-in daemon answers.
#include "platform/UPower.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The display device as the daemon exports it: its properties answered to GetAll.
class FakeDisplayDevice final : public QDBusVirtualObject
{
public:
    QVariantMap properties;

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() != QLatin1String("GetAll"))
            return false;
        connection.send(message.createReply(QVariant(properties)));
        return true;
    }
};

const auto kUPowerPath = QStringLiteral("/org/freedesktop/UPower/devices/DisplayDevice");

TEST(UPower, ReadsTheDisplayDeviceWhenTheDaemonAnswers)
{
    // No bus at all, and a bus without the daemon.
    EXPECT_EQ(UPower::displayDevice(QDBusConnection(QStringLiteral("none"))), std::nullopt);

    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    QProcess bus;
    bus.start(daemon,
        { QStringLiteral("--session"), QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1") });
    ASSERT_TRUE(bus.waitForStarted(5000));
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    const QString address = QString::fromUtf8(bus.readLine().trimmed());
    {
        QDBusConnection client = QDBusConnection::connectToBus(address, QStringLiteral("client"));
        ASSERT_TRUE(client.isConnected());
        EXPECT_EQ(UPower::displayDevice(client), std::nullopt);

        QDBusConnection service = QDBusConnection::connectToBus(address, QStringLiteral("upower"));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.UPower")));
        // The daemon answers on a thread of its own while this one waits for it.
        QThread daemonThread;
        daemonThread.start();
        FakeDisplayDevice device;
        device.moveToThread(&daemonThread);
        ASSERT_TRUE(service.registerVirtualObject(kUPowerPath, &device));
        device.properties
            = { { QStringLiteral("IsPresent"), true }, { QStringLiteral("Percentage"), 87.5 },
                  { QStringLiteral("State"), uint(UPowerDisplayDevice::discharging) },
                  { QStringLiteral("Type"), 2u } };
        EXPECT_EQ(UPower::displayDevice(client),
            (UPowerDisplayDevice { true, 87.5, UPowerDisplayDevice::discharging }));
        device.properties[QStringLiteral("IsPresent")] = false;
        EXPECT_EQ(
            UPower::displayDevice(client).value_or(UPowerDisplayDevice { true }).isPresent, false);
        // Properties of other types, as a broken or future daemon might answer.
        device.properties[QStringLiteral("IsPresent")] = QStringLiteral("yes");
        EXPECT_EQ(UPower::displayDevice(client), std::nullopt);
        device.properties.remove(QStringLiteral("IsPresent"));
        EXPECT_EQ(UPower::displayDevice(client), std::nullopt);
        service.unregisterObject(kUPowerPath);
        daemonThread.quit();
        daemonThread.wait();
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("upower"));
    bus.terminate();
    bus.waitForFinished(3000);
}

} // namespace
