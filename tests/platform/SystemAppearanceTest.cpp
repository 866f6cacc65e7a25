#include "platform/SystemAppearance.h"
#include "platform/WindowControls.h"

#include "support/Waiting.h"

#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QProcess>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

#include <cstdlib>

namespace {

const auto kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const auto kInterface = QStringLiteral("org.freedesktop.portal.Settings");

// The settings portal as a desktop offers it, answering a fixed colour scheme.
class FakePortal final : public QObject
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    uint colorScheme = 1;

public slots:
    QDBusVariant ReadOne(const QString &nameSpace, const QString &key)
    {
        if (nameSpace == u"org.freedesktop.appearance" && key == u"color-scheme")
            return QDBusVariant(QVariant::fromValue(colorScheme));
        if (nameSpace == u"org.gnome.desktop.wm.preferences" && key == u"button-layout")
            return QDBusVariant(QVariant(u"close:"_qs));
        return QDBusVariant(QVariant());
    }
};

// Counts a marker signal of the test's own. The messages of one connection arrive in order, so once
// the marker has come, every portal signal sent before it has been handled.
class Marker final : public QObject
{
    Q_OBJECT

public:
    int received = 0;

public slots:
    void mark() { ++received; }
};

TEST(SystemAppearance, ReadsThePortalColourScheme)
{
    // ReadOne answers the value in one variant; the older Read wraps it once more.
    const QVariant dark = QVariant::fromValue(1u);
    const QVariant wrapped = QVariant::fromValue(QDBusVariant(dark));
    const QVariant twiceWrapped = QVariant::fromValue(QDBusVariant(wrapped));
    EXPECT_TRUE(SystemAppearance::isDarkColorScheme(dark));
    EXPECT_TRUE(SystemAppearance::isDarkColorScheme(wrapped));
    EXPECT_TRUE(SystemAppearance::isDarkColorScheme(twiceWrapped));

    for (const QVariant &light :
        { QVariant::fromValue(0u), QVariant::fromValue(2u), QVariant(), QVariant(u"dark"_qs) })
        EXPECT_FALSE(SystemAppearance::isDarkColorScheme(light)) << light.toString().toStdString();
}

TEST(SystemAppearance, FollowsThePortalOnARealSessionBus)
{
    const QString daemon = QStandardPaths::findExecutable(u"dbus-daemon"_qs);
    if (daemon.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";

    QProcess bus;
    bus.start(daemon, { u"--session"_qs, u"--nofork"_qs, u"--print-address=1"_qs });
    ASSERT_TRUE(bus.waitForStarted(5000));
    ASSERT_TRUE(bus.waitForReadyRead(5000));
    const QByteArray address = bus.readLine().trimmed();
    ASSERT_FALSE(address.isEmpty());
    // Before anything in this process opens the session bus.
    setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);

    {
        QDBusConnection portalBus
            = QDBusConnection::connectToBus(QString::fromUtf8(address), u"portal"_qs);
        ASSERT_TRUE(portalBus.isConnected());
        FakePortal portal;
        ASSERT_TRUE(portalBus.registerObject(kPath, &portal, QDBusConnection::ExportAllSlots));
        ASSERT_TRUE(portalBus.registerService(u"org.freedesktop.portal.Desktop"_qs));

        SystemAppearance &appearance = SystemAppearance::shared();
        WindowControls &controls = WindowControls::shared();
        EXPECT_FALSE(appearance.prefersDark()) << "light until the portal has answered";
        EXPECT_TRUE(TestSupport::waitFor([&] { return appearance.prefersDark(); }));
        // The window buttons follow the desktop's layout, read from the same portal.
        const WindowControlPlacement closeAtLeft { { WindowControl::close }, {} };
        EXPECT_TRUE(TestSupport::waitFor([&] { return controls.placement() == closeAtLeft; }));
        QDBusMessage layout = QDBusMessage::createSignal(kPath, kInterface, u"SettingChanged"_qs);
        layout << u"org.gnome.desktop.wm.preferences"_qs << u"button-layout"_qs
               << QVariant::fromValue(QDBusVariant(QVariant(u"appmenu:maximize,close"_qs)));
        ASSERT_TRUE(portalBus.send(layout));
        const WindowControlPlacement twoAtRight { {},
            { WindowControl::maximize, WindowControl::close } };
        EXPECT_TRUE(TestSupport::waitFor([&] { return controls.placement() == twoAtRight; }));

        QSignalSpy changed(&appearance, &SystemAppearance::changed);
        QDBusMessage signal = QDBusMessage::createSignal(kPath, kInterface, u"SettingChanged"_qs);
        signal << u"org.freedesktop.appearance"_qs << u"color-scheme"_qs
               << QVariant::fromValue(QDBusVariant(QVariant::fromValue(2u)));
        ASSERT_TRUE(portalBus.send(signal));
        EXPECT_TRUE(TestSupport::waitFor([&] { return !appearance.prefersDark(); }));
        EXPECT_EQ(changed.count(), 1);

        // Other settings of the portal change nothing.
        QDBusMessage other = QDBusMessage::createSignal(kPath, kInterface, u"SettingChanged"_qs);
        other << u"org.freedesktop.appearance"_qs << u"accent-color"_qs
              << QVariant::fromValue(QDBusVariant(QVariant::fromValue(1u)));
        Marker marker;
        QDBusConnection session = QDBusConnection::sessionBus();
        ASSERT_TRUE(session.connect(
            QString(), kPath, u"org.kelo.Test"_qs, u"Marker"_qs, &marker, SLOT(mark())));
        // A call answered by the bus: the marker's match rule is in place before anything is sent.
        session.interface()->isServiceRegistered(u"org.freedesktop.portal.Desktop"_qs);
        ASSERT_TRUE(portalBus.send(other));
        ASSERT_TRUE(
            portalBus.send(QDBusMessage::createSignal(kPath, u"org.kelo.Test"_qs, u"Marker"_qs)));
        ASSERT_TRUE(TestSupport::waitFor([&] { return marker.received == 1; }));
        EXPECT_FALSE(appearance.prefersDark());
        EXPECT_EQ(changed.count(), 1);
    }
    QDBusConnection::disconnectFromBus(u"portal"_qs);
    bus.terminate();
    bus.waitForFinished(3000);
}

} // namespace

#include "SystemAppearanceTest.moc"
