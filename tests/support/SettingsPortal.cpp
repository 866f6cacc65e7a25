/*
 * Starts a private dbus-daemon, exports the address it prints, then starts the portal program on
 * that bus. From then on the two sides talk in lines: commands go to the portal's standard input,
 * and its standard output reports what it has sent or been asked for. A non-empty m_problem marks
 * a failed start and makes the setters and waits return false at once.
 */
#include "support/SettingsPortal.h"

#include "support/Paths.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QStandardPaths>

#include <cstdlib>

namespace TestSupport {

namespace {

// Both starts in the constructor share one such budget; each waitForLine call gets a new one.
constexpr int kStartMs = 20000;

// Reads standard output up to the end of a line, for at most the deadline.
QByteArray lineFrom(QProcess &process, const QDeadlineTimer &deadline)
{
    // Checks the buffer first, as a whole line may already be there. A timeout, an ended process
    // and a blank line all give an empty result.
    while (!process.canReadLine() && !deadline.hasExpired()
        && process.waitForReadyRead(int(deadline.remainingTime())))
        ;
    return process.canReadLine() ? process.readLine().trimmed() : QByteArray();
}

void end(std::unique_ptr<QProcess> &process)
{
    // The pointer is null when the constructor gave up before creating the process.
    if (!process || process->state() == QProcess::NotRunning)
        return;
    process->closeWriteChannel();
    process->terminate();
    if (!process->waitForFinished(3000)) {
        process->kill();
        process->waitForFinished(3000);
    }
}

} // namespace

SettingsPortal::SettingsPortal(uint colorScheme, const QString &buttonLayout, int replyDelayMs)
{
    const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
    if (daemon.isEmpty()) {
        m_problem = QStringLiteral("dbus-daemon is not installed (scripts/install-deps.sh)");
        return;
    }
    const QDeadlineTimer deadline(kStartMs);
    m_bus = std::make_unique<QProcess>();
    // With --nofork the daemon stays the direct child, so terminate() reaches it; the address is
    // printed on descriptor 1, standard output.
    m_bus->start(daemon,
        { QStringLiteral("--session"), QStringLiteral("--nofork"),
            QStringLiteral("--print-address=1") });
    m_address = QString::fromUtf8(lineFrom(*m_bus, deadline));
    if (m_address.isEmpty()) {
        m_problem = QStringLiteral("dbus-daemon did not start");
        return;
    }
    // This process's session bus from now on, and the portal's.
    setenv("DBUS_SESSION_BUS_ADDRESS", m_address.toUtf8().constData(), 1);

    // Started after setenv because a child takes its environment at start. Its error output is
    // forwarded, leaving standard output for the line exchange.
    m_portal = std::make_unique<QProcess>();
    m_portal->setProcessChannelMode(QProcess::ForwardedErrorChannel);
    m_portal->start(buildPath(QStringLiteral("tests/settings_portal_program")),
        { QString::number(colorScheme), buttonLayout, QString::number(replyDelayMs) });
    if (lineFrom(*m_portal, deadline) != "ready")
        m_problem = QStringLiteral("the stand-in portal did not start");
}

SettingsPortal::~SettingsPortal()
{
    // The portal ends first, while its bus is still up.
    end(m_portal);
    end(m_bus);
}

bool SettingsPortal::waitForLine(const QByteArray &line)
{
    const QDeadlineTimer deadline(kStartMs);
    while (isRunning()) {
        // Lines meant for another wait are kept. If "read color-scheme" arrives while tell waits
        // for "sent", a later waitForRead finds it here. One match is removed per wait, so two
        // equal lines satisfy two waits.
        if (m_unread.removeOne(line))
            return true;
        const QByteArray next = lineFrom(*m_portal, deadline);
        if (next.isEmpty())
            return false;
        m_unread.append(next);
    }
    return false;
}

bool SettingsPortal::tell(const QString &line)
{
    if (!isRunning())
        return false;
    // The newline ends the command; waiting for the reply also flushes the buffered write.
    m_portal->write((line + QLatin1Char('\n')).toUtf8());
    return waitForLine("sent");
}

bool SettingsPortal::waitForRead(const QString &key)
{
    return waitForLine("read " + key.toUtf8());
}

bool SettingsPortal::setColorScheme(uint scheme)
{
    return tell(QStringLiteral("color-scheme ") + QString::number(scheme));
}

bool SettingsPortal::setAccentColor(uint color)
{
    return tell(QStringLiteral("accent-color ") + QString::number(color));
}

bool SettingsPortal::setButtonLayout(const QString &layout)
{
    return tell(QStringLiteral("button-layout ") + layout);
}

} // namespace TestSupport
