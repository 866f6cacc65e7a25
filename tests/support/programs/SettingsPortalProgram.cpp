// A stand-in for the desktop's settings portal (org.freedesktop.portal.Settings) on the session
// bus of DBUS_SESSION_BUS_ADDRESS, in a process of its own as the real portal is: it answers Read
// and ReadOne, and each line on its standard input changes a setting and sends SettingChanged, as
// a desktop does when the user changes it:
//   color-scheme N       org.freedesktop.appearance color-scheme, a uint32
//   accent-color N       org.freedesktop.appearance accent-color, a uint32 (a setting Kelo ignores)
//   button-layout TEXT   org.gnome.desktop.wm.preferences button-layout
// It prints "ready" once it owns its name, "read KEY" for each read and "sent" after each signal.
// With REPLY_DELAY_MS it answers each read that much later, as a portal of a busy desktop.
//   settings_portal_program COLOR_SCHEME BUTTON_LAYOUT [REPLY_DELAY_MS]
#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMessage>
#include <QDBusVariant>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <unistd.h>

namespace {

const auto kPath = QStringLiteral("/org/freedesktop/portal/desktop");
const auto kInterface = QStringLiteral("org.freedesktop.portal.Settings");
const auto kAppearance = QStringLiteral("org.freedesktop.appearance");
const auto kWindowManager = QStringLiteral("org.gnome.desktop.wm.preferences");

void said(const QString &key)
{
    std::printf("read %s\n", qPrintable(key));
    std::fflush(stdout);
}

class Portal final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.portal.Settings")

public:
    QVariant value(const QString &nameSpace, const QString &key) const
    {
        if (nameSpace == kAppearance && key == u"color-scheme")
            return QVariant::fromValue(colorScheme);
        if (nameSpace == kAppearance && key == u"accent-color")
            return QVariant::fromValue(accentColor);
        if (nameSpace == kWindowManager && key == u"button-layout")
            return buttonLayout;
        return QVariant();
    }

    uint colorScheme = 0;
    uint accentColor = 0;
    QString buttonLayout;
    int replyDelayMs = 0;

public slots:
    QDBusVariant ReadOne(const QString &nameSpace, const QString &key)
    {
        said(key);
        return answered(QDBusVariant(value(nameSpace, key)));
    }
    // The older call wraps the value in one more variant.
    QDBusVariant Read(const QString &nameSpace, const QString &key)
    {
        said(key);
        return answered(QDBusVariant(QVariant::fromValue(QDBusVariant(value(nameSpace, key)))));
    }

private:
    // The answer now, or with a delay the answer sent later and nothing now.
    QDBusVariant answered(const QDBusVariant &answer)
    {
        if (replyDelayMs <= 0)
            return answer;
        setDelayedReply(true);
        QTimer::singleShot(replyDelayMs, this, [call = message(), answer] {
            QDBusConnection::sessionBus().send(call.createReply(QVariant::fromValue(answer)));
        });
        return QDBusVariant();
    }
};

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    if (argc < 3)
        return 2;
    Portal portal;
    portal.colorScheme = QString::fromLocal8Bit(argv[1]).toUInt();
    portal.buttonLayout = QString::fromLocal8Bit(argv[2]);
    if (argc > 3)
        portal.replyDelayMs = QString::fromLocal8Bit(argv[3]).toInt();
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.registerObject(kPath, &portal, QDBusConnection::ExportAllSlots)
        || !bus.registerService(QStringLiteral("org.freedesktop.portal.Desktop")))
        return 1;
    std::printf("ready\n");
    std::fflush(stdout);

    QByteArray pending;
    QSocketNotifier input(STDIN_FILENO, QSocketNotifier::Read);
    QObject::connect(&input, &QSocketNotifier::activated, &app, [&] {
        char buffer[512];
        const ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            app.quit();
            return;
        }
        pending.append(buffer, count);
        qsizetype end = 0;
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            const qsizetype space = line.indexOf(u' ');
            const QString name = line.left(space);
            const QString argument = space < 0 ? QString() : line.mid(space + 1);
            QString nameSpace = kAppearance;
            if (name == u"color-scheme")
                portal.colorScheme = argument.toUInt();
            else if (name == u"accent-color")
                portal.accentColor = argument.toUInt();
            else if (name == u"button-layout") {
                portal.buttonLayout = argument;
                nameSpace = kWindowManager;
            } else
                continue;
            QDBusMessage signal
                = QDBusMessage::createSignal(kPath, kInterface, QStringLiteral("SettingChanged"));
            signal << nameSpace << name
                   << QVariant::fromValue(QDBusVariant(portal.value(nameSpace, name)));
            bus.send(signal);
            std::printf("sent\n");
            std::fflush(stdout);
        }
    });
    return app.exec();
}

#include "SettingsPortalProgram.moc"
