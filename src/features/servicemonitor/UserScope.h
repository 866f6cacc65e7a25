#pragma once

#include "platform/SystemdUserScope.h"

#include <QHash>
#include <QList>
#include <QString>

#include <optional>

// A service launched into a user scope of its own (see platform/SystemdUserScope): the scopes'
// names, which service and launch a scope was made for, and the scopes of services that still
// run. Without a user manager every step keeps to the process group.
namespace UserScope {

// "kelo-service-<id>-<sequence>": characters a unit name may not hold become '_'.
QString unitName(const QString &serviceId, int sequence);
// The pattern that matches every scope Kelo launched.
QString scopePattern();
// The service id and sequence a scope name (with or without ".scope") was made from.
struct ParsedUnit
{
    QString serviceId;
    int sequence = 0;
};
std::optional<ParsedUnit> parseUnitName(const QString &name);

// The scope of each service that still runs, by service id (the latest sequence when several).
QHash<QString, QString> runningScopes(const QList<SystemdUserScope::UnitEntry> &units);

// A scope of a service that still runs, with the pid of its command.
struct RunningScope
{
    QString serviceId;
    QString unit;
    uint pid = 0;
    bool operator==(const RunningScope &) const = default;
};
// The scopes Kelo launched (in this run or an earlier one) that still have a process, by service
// id (the latest of a service): the manager's units matching scopePattern, then each one's
// processes. Blocks: use it off the main thread.
QList<RunningScope> findRunningScopes(SystemdUserScope::Manager &manager);

} // namespace UserScope
