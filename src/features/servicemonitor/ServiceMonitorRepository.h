#pragma once

#include "features/servicemonitor/MonitoredService.h"
#include "features/servicemonitor/ServiceRun.h"

#include <QHash>

#include <QList>
#include <QString>

// The registered services, the table monitored_services of the application database on the shared
// connection, which the repository creates. Besides the registered fields, a row holds what
// identifies the process Kelo launched for the service while it runs (ServiceRun, in the run_
// columns added to the table). Reads give an empty list and writes false when the database cannot
// be used; a port or sort order outside the signed 32-bit range is refused (false), never cut off.
class ServiceMonitorRepository final
{
public:
    static ServiceMonitorRepository &shared();
    ServiceMonitorRepository();

    void createTable() const;
    // List order: sort_order, then created_at.
    QList<MonitoredService> fetchAll() const;
    bool insert(const MonitoredService &service) const;
    // Every registered field but sort_order and created_at; updated_at becomes now. An unknown id
    // changes nothing and succeeds.
    bool update(const MonitoredService &service) const;
    bool remove(const QString &id) const; // an unknown id succeeds
    bool removeAll() const;
    // The launched process of every service that has one stored.
    QHash<QString, ServiceRun> fetchRuns() const;
    // Stores the service's launched process, or forgets it; an unknown id succeeds.
    bool saveRun(const QString &id, const std::optional<ServiceRun> &run) const;
    // The two sample services, with new ids, and the folder they serve: true when both were
    // stored and the folder with its index page is there.
    bool seedSampleServices() const;

    static QList<MonitoredService> sampleServices(Date now);
};
