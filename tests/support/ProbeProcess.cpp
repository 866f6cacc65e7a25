/*
 * Runs the kelo-probe program as a child process and hands back its exit code and output. A run is
 * startProbe followed by finishProbe, and the other run functions wrap that pair, adding JSON
 * parsing or an exit code check. waitForLine instead follows a process that is still running.
 */
#include "support/ProbeProcess.h"

#include "support/Paths.h"

#include <QDeadlineTimer>
#include <QProcess>
#include <QProcessEnvironment>

#include <gtest/gtest.h>

#include <algorithm>

namespace TestSupport {

std::unique_ptr<QProcess> startProbe(const QString &home, const QStringList &args)
{
    auto probe = std::make_unique<QProcess>();
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe->setProcessEnvironment(environment);
    probe->start(buildPath(QStringLiteral("kelo-probe")), args);
    return probe;
}

ProbeOutput finishProbe(QProcess &probe)
{
    probe.waitForFinished(120000);
    return { probe.exitCode(), probe.readAllStandardOutput(), probe.readAllStandardError() };
}

nlohmann::json ProbeOutput::json() const
{
    // With exceptions switched off, malformed output becomes a discarded value instead of a throw.
    return nlohmann::json::parse(out.toStdString(), nullptr, false);
}

ProbeOutput runProbe(const QString &home, const QStringList &args)
{
    // The temporary pointer lives until the end of this statement, so the process outlasts
    // finishProbe's use of it.
    return finishProbe(*startProbe(home, args));
}

ProbeResult probeResult(const QString &home, const QStringList &args)
{
    const ProbeOutput probe = runProbe(home, args);
    return { probe.exitCode, probe.json() };
}

nlohmann::json probeJson(const QString &home, const QStringList &args, int exitCode)
{
    const ProbeOutput probe = runProbe(home, args);
    EXPECT_EQ(probe.exitCode, exitCode) << args.join(QLatin1Char(' ')).toStdString() << '\n'
                                        << probe.out.toStdString() << probe.err.toStdString();
    return probe.json();
}

bool waitForLine(QProcess &process, const QByteArray &line, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        // Lines already buffered are drained before waiting, since waitForReadyRead reports only
        // newly arrived data.
        while (process.canReadLine()) {
            if (process.readLine().trimmed() == line)
                return true;
        }
        // The deadline can pass after the loop's check, so the wait is kept at 1 ms or more.
        if (!process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    return false;
}

} // namespace TestSupport
