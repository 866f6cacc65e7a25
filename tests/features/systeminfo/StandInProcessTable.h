#pragma once

#include "platform/ProcessTable.h"

#include <QHash>

#include <algorithm>

// A process table the test fills in: its rows, the full names of the ones the kernel cut and the
// application units' desktop ids of their first processes.
class StandInProcessTable final : public ProcessTable
{
public:
    QList<Process> rows;
    QHash<int, QString> fullNames;
    QHash<int, QStringList> unitIds; // by pid, for the first process of a unit
    double ticksPerSecond = 100;
    int listings = 0;

    QList<Process> list() override
    {
        ++listings;
        return rows;
    }
    std::optional<int> parentOf(int pid) override
    {
        const Process *row = find(pid);
        return row ? std::optional<int>(row->ppid) : std::nullopt;
    }
    QString commandName(int pid) override
    {
        const Process *row = find(pid);
        return row ? fullName(*row) : QString();
    }
    QString fullName(const Process &process) override
    {
        return fullNames.value(process.pid, process.name);
    }
    QStringList applicationIds(int pid, int) override { return unitIds.value(pid); }
    double clockTicksPerSecond() const override { return ticksPerSecond; }

private:
    const Process *find(int pid) const
    {
        const auto row = std::find_if(
            rows.cbegin(), rows.cend(), [pid](const Process &r) { return r.pid == pid; });
        return row == rows.cend() ? nullptr : &*row;
    }
};
