#pragma once

#include "features/systeminfo/DetailedSystemReport.h"

#include <nlohmann/json.hpp>

// The detailed report, its sections and search matches as JSON with the records' field names,
// for the probe and tests. Reading takes any subset of the keys: the others keep the report's
// initial values (a volume without its used figure counts all that is not free as used); a key
// of the wrong type is skipped.
namespace SystemReportJson {

nlohmann::ordered_json write(const DetailedSystemReport &report);
DetailedSystemReport read(const nlohmann::ordered_json &json);

// Absent optionals are null; colours are "RRGGBB".
nlohmann::ordered_json write(const ReportItem &item);
nlohmann::ordered_json write(const ReportSection &section);
nlohmann::ordered_json write(const ReportSearchMatch &match);

} // namespace SystemReportJson
