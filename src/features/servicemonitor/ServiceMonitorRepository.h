#pragma once

#include "features/servicemonitor/MonitoredService.h"
#include "features/servicemonitor/ServiceRun.h"

#include <QHash>
#include <QList>
#include <QString>

#include <atomic>

// The registered services, the table monitored_services of the application database on the shared
// connection, and what identifies the process Kelo launched for a service while it runs
// (ServiceRun), in a table of its own, monitored_service_runs; the repository creates both. Reads
// give an empty list and writes false when the database cannot be used; a port or sort order
// outside the signed 32-bit range is refused (false), never cut off.
class ServiceMonitorRepository final
{
public:
    static ServiceMonitorRepository &shared();
    // Creates the tables (see createTable).
    ServiceMonitorRepository();

    // Creates both tables when they are missing. A monitored_services that an earlier Kelo gave
    // the run_ columns of its runs gets its own columns only, its runs moved to
    // monitored_service_runs, in one transaction. Without a usable database (another program
    // held it at start) nothing is made; every operation tries again until the tables are made.
    // True when they are there.
    bool createTable() const;
    bool areTablesMade() const { return m_tablesMade; }
    // List order: sort_order, then created_at.
    QList<MonitoredService> fetchAll() const;
    bool insert(const MonitoredService &service) const;
    // Every registered field but sort_order and created_at; updated_at becomes now. An unknown id
    // changes nothing and succeeds.
    bool update(const MonitoredService &service) const;
    bool remove(const QString &id) const; // an unknown id succeeds
    bool removeAll() const;
    // The launched process of every listed service that has one stored.
    QHash<QString, ServiceRun> fetchRuns() const;
    // Stores the service's launched process, or forgets it; an unknown id stores nothing and
    // succeeds. Removing a service forgets its run too.
    bool saveRun(const QString &id, const std::optional<ServiceRun> &run) const;
    // The two sample services, with new ids, and the folder they serve: true when both were
    // stored and the folder with its index page is there.
    bool seedSampleServices() const;

    static QList<MonitoredService> sampleServices(Date now);

private:
    // Runs work(db) inside the database queue once the tables are there; an empty result when
    // the database cannot be used or the tables cannot be made.
    template<typename Work> auto withTables(Work &&work) const;

    mutable std::atomic<bool> m_tablesMade = false;
};
