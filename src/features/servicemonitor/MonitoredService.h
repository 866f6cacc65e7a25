#pragma once

#include "core/EnumText.h"
#include "platform/Date.h"

#include <QString>

#include <optional>

enum class ServiceRunStatus { running, stopped, starting, stopping, error };

// Named "running", "stopped", "starting", "stopping", "error" (only these five texts read back as
// a status); the card's label ("运行中", ...) and icon.
EnumTextTable<ServiceRunStatus, 3> enumTextTable(ServiceRunStatus);

// One local service the monitor watches: what the user registered (stored in monitored_services)
// and, in memory only, what the monitor knows of its current run.
struct MonitoredService
{
    QString id;
    QString name;
    QString description;
    QString workingDirectory; // a leading "~" is the home folder
    QString launchCommand;
    std::optional<qint64> port;
    QString category;
    QString colorHex;
    qint64 sortOrder = 0;
    Date createdAt;
    Date updatedAt;
    ServiceRunStatus status = ServiceRunStatus::stopped;
    std::optional<int> pid;
    std::optional<Date> startTime;
    std::optional<QString> lastError;

    bool operator==(const MonitoredService &) const = default;

    // "-" unless running with a start time; else "MM:SS" under an hour, "HH:MM:SS" from one.
    QString uptimeText(Date now = Date::now()) const;
    // "http://127.0.0.1:<port>", or none without a port.
    std::optional<QString> localURL() const;
};

size_t qHash(const MonitoredService &service, size_t seed = 0);
