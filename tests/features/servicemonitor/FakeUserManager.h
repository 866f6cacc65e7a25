// A systemd user manager for the tests, on a private session bus: a dbus-daemon of the test's own,
// made the process's session bus before anything opens it, and org.freedesktop.systemd1 with the
// Manager calls Kelo makes (Version, ListUnitsByPatterns, GetUnitProcesses, KillUnit) over units
// the test lists with real processes. The manager answers on the main thread: a caller that blocks
// the main thread on it waits for the call's timeout.
#pragma once

#include "platform/ProcessSignals.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusContext>
#include <QDBusMetaType>
#include <QDBusObjectPath>
#include <QObject>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

#include <csignal>
#include <cstdlib>

namespace FakeUserManager {

// One row of ListUnitsByPatterns: (ssssssouso).
struct UnitRow
{
    QString name, description, loadState, activeState, subState, following;
    QDBusObjectPath path { QStringLiteral("/") };
    uint jobId = 0;
    QString jobType;
    QDBusObjectPath jobPath { QStringLiteral("/") };
};

// One row of GetUnitProcesses: (sus).
struct ProcessRow
{
    QString cgroup;
    uint pid = 0;
    QString commandLine;
};

inline QDBusArgument &operator<<(QDBusArgument &argument, const UnitRow &row)
{
    argument.beginStructure();
    argument << row.name << row.description << row.loadState << row.activeState << row.subState
             << row.following << row.path << row.jobId << row.jobType << row.jobPath;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument &operator>>(const QDBusArgument &argument, UnitRow &row)
{
    argument.beginStructure();
    argument >> row.name >> row.description >> row.loadState >> row.activeState >> row.subState
        >> row.following >> row.path >> row.jobId >> row.jobType >> row.jobPath;
    argument.endStructure();
    return argument;
}

inline QDBusArgument &operator<<(QDBusArgument &argument, const ProcessRow &row)
{
    argument.beginStructure();
    argument << row.cgroup << row.pid << row.commandLine;
    argument.endStructure();
    return argument;
}

inline const QDBusArgument &operator>>(const QDBusArgument &argument, ProcessRow &row)
{
    argument.beginStructure();
    argument >> row.cgroup >> row.pid >> row.commandLine;
    argument.endStructure();
    return argument;
}

} // namespace FakeUserManager

Q_DECLARE_METATYPE(FakeUserManager::UnitRow)
Q_DECLARE_METATYPE(FakeUserManager::ProcessRow)

namespace FakeUserManager {

const QString kNoSuchUnit = QStringLiteral("org.freedesktop.systemd1.NoSuchUnit");

class Manager final : public QObject, protected QDBusContext
{
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.systemd1.Manager")
    Q_PROPERTY(QString Version READ version)

public:
    // A unit the manager knows: its processes are those of pids that still live.
    struct Unit
    {
        QString name;
        QString activeState = QStringLiteral("active");
        QList<int> pids;
    };

    QList<Unit> units;
    QStringList kills; // "unit signal", in order

    Manager()
    {
        qDBusRegisterMetaType<UnitRow>();
        qDBusRegisterMetaType<QList<UnitRow>>();
        qDBusRegisterMetaType<ProcessRow>();
        qDBusRegisterMetaType<QList<ProcessRow>>();
    }

    QString version() const { return QStringLiteral("252"); }

public slots:
    QList<UnitRow> ListUnitsByPatterns(const QStringList &, const QStringList &patterns)
    {
        QList<UnitRow> rows;
        for (const Unit &unit : units) {
            for (const QString &pattern : patterns) {
                const QRegularExpression glob(
                    QRegularExpression::wildcardToRegularExpression(pattern));
                if (glob.match(unit.name).hasMatch()) {
                    UnitRow row;
                    row.name = unit.name;
                    row.loadState = QStringLiteral("loaded");
                    row.activeState = unit.activeState;
                    row.subState = unit.activeState == u"active" ? QStringLiteral("running")
                                                                 : unit.activeState;
                    rows.append(row);
                    break;
                }
            }
        }
        return rows;
    }

    QList<ProcessRow> GetUnitProcesses(const QString &name)
    {
        QList<ProcessRow> rows;
        const Unit *unit = find(name);
        if (!unit) {
            sendErrorReply(kNoSuchUnit, QStringLiteral("Unit %1 not loaded.").arg(name));
            return rows;
        }
        for (int pid : unit->pids) {
            if (ProcessSignals::isAlive(pid))
                rows.append({ QStringLiteral("/user.slice/") + name, uint(pid),
                    QStringLiteral("sleep 300") });
        }
        return rows;
    }

    void KillUnit(const QString &name, const QString &, int signal)
    {
        const Unit *unit = find(name);
        if (!unit) {
            sendErrorReply(kNoSuchUnit, QStringLiteral("Unit %1 not loaded.").arg(name));
            return;
        }
        kills << QStringLiteral("%1 %2").arg(name).arg(signal);
        for (int pid : unit->pids) {
            if (ProcessSignals::isAlive(pid))
                ::kill(pid, signal);
        }
    }

private:
    const Unit *find(const QString &name) const
    {
        for (const Unit &unit : units) {
            if (unit.name == name)
                return &unit;
        }
        return nullptr;
    }
};

// The test's own dbus-daemon as the session bus, and the manager served on it under systemd's
// name from a connection of its own.
class PrivateSessionBus final
{
public:
    // False when dbus-daemon is missing or did not start. Call it before anything in the process
    // opens the session bus.
    bool start(Manager &manager)
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return false;
        m_daemon.start(daemon,
            { QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1") });
        if (!m_daemon.waitForStarted(5000) || !m_daemon.waitForReadyRead(5000))
            return false;
        const QByteArray address = m_daemon.readLine().trimmed();
        if (address.isEmpty())
            return false;
        setenv("DBUS_SESSION_BUS_ADDRESS", address.constData(), 1);
        QDBusConnection connection
            = QDBusConnection::connectToBus(QString::fromUtf8(address), kConnection);
        return connection.isConnected()
            && connection.registerObject(QStringLiteral("/org/freedesktop/systemd1"), &manager,
                QDBusConnection::ExportAllSlots | QDBusConnection::ExportAllProperties)
            && connection.registerService(QStringLiteral("org.freedesktop.systemd1"));
    }

    ~PrivateSessionBus()
    {
        QDBusConnection::disconnectFromBus(kConnection);
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }

private:
    inline static const QString kConnection = QStringLiteral("fake-user-manager");
    QProcess m_daemon;
};

// A process that is not the test's child (so nobody here reaps it), as a scope of an earlier run
// holds it; 0 when it could not be started.
inline int startDetachedSleep()
{
    qint64 pid = 0;
    QProcess::startDetached(QStringLiteral("sleep"), { QStringLiteral("300") }, QString(), &pid);
    return int(pid);
}

} // namespace FakeUserManager
