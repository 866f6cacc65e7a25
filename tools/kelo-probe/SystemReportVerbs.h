#pragma once

#include <QStringList>

// The "sysinfo report..." verbs of the detailed system report.
namespace SystemReportVerbs {

inline constexpr char kUsage[]
    = "sysinfo report [--local-only] | sysinfo report-raw | sysinfo report-merge "
      "--raw FILE [--report FILE] [--tools FILE] | sysinfo report-sections "
      "[--report FILE] [--category C] | sysinfo report-search QUERY [--report FILE] "
      "| sysinfo report-markdown [--report FILE] | sysinfo report-nav-counts QUERY "
      "[--report FILE]";

// Whether sub names a report verb.
bool handles(const QString &sub);
// args are the words after sub.
int run(const QString &sub, const QStringList &args);

} // namespace SystemReportVerbs
