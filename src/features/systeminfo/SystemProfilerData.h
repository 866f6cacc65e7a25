#pragma once

#include "features/systeminfo/DetailedSystemReport.h"

#include <QList>

#include <nlohmann/json.hpp>

#include <optional>

// The inventory of the report's slow stage in the shape the merge reads: for each of eight data
// types ("SPHardwareDataType", ...) a list of JSON objects with the keys of the merge's tables.
// The Linux inventory (SystemReportInventory) writes it; the merge folds it into a report.
using ProfilerObject = nlohmann::ordered_json;

struct SystemProfilerRawData
{
    std::optional<ProfilerObject> hardware;
    std::optional<ProfilerObject> displays; // the first graphics card
    QList<ProfilerObject> storage;
    std::optional<ProfilerObject> software;
    QList<ProfilerObject> power;
    QList<ProfilerObject> network;
    QList<ProfilerObject> audio;
    std::optional<ProfilerObject> bluetooth;

    bool operator==(const SystemProfilerRawData &) const = default;
};

// The data types of a whole inventory ({"SPHardwareDataType": [...], ...}); the empty record for
// anything but an object, and no field for a data type that is not an array of objects.
SystemProfilerRawData parseSystemProfilerOutput(const nlohmann::ordered_json &output);

// The report with the inventory and the developer tools merged in. Lists that come out empty
// leave the report's lists alone; the tools replace the report's list whatever they are.
DetailedSystemReport mergeProfilerData(DetailedSystemReport report,
    const SystemProfilerRawData &raw, const QList<DevToolReportItem> &devTools);
