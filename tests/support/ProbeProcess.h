#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <memory>

class QProcess;

namespace TestSupport {

// What a finished kelo-probe run left: its exit code and what it wrote.
struct ProbeOutput
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;

    // What it printed, read as JSON: a discarded value when it is not JSON.
    nlohmann::json json() const;
};

// Runs this build's kelo-probe with the words, as a person would from a shell whose home folder
// (and configuration folder) is home, offscreen; waits up to two minutes for it to end.
ProbeOutput runProbe(const QString &home, const QStringList &args);

// The same run read once: its exit code and what it printed, as JSON (a discarded value when it
// is not JSON), for tests that look at both.
struct ProbeResult
{
    int exitCode = -1;
    nlohmann::json json;
};
ProbeResult probeResult(const QString &home, const QStringList &args);

// The same run, expected to exit with exitCode (the test fails otherwise, showing what the probe
// wrote): what it printed, as JSON.
nlohmann::json probeJson(const QString &home, const QStringList &args, int exitCode = 0);

// The same run in two halves, for probes that run side by side: start them all, then finish each.
std::unique_ptr<QProcess> startProbe(const QString &home, const QStringList &args);
ProbeOutput finishProbe(QProcess &probe);

// Reads the process's standard output until a line (trimmed) is line; false when the process
// ended or timeoutMs ran out first.
bool waitForLine(QProcess &process, const QByteArray &line, int timeoutMs = 120000);

} // namespace TestSupport
