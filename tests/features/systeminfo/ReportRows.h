#pragma once

#include "features/systeminfo/DetailedSystemReport.h"

#include <QStringList>

#include <optional>

// Looking rows of the detailed report up by their identities.
namespace ReportRows {

inline std::optional<ReportItem> item(const QList<ReportSection> &sections, const QString &id)
{
    for (const ReportSection &section : sections) {
        for (const ReportItem &row : section.items) {
            if (row.id == id)
                return row;
        }
    }
    return std::nullopt;
}

inline std::optional<ReportItem> item(
    const DetailedSystemReport &report, ReportCategory category, const char *id)
{
    return item(report.sections(category), QString::fromLatin1(id));
}

inline QStringList itemIds(const ReportSection &section)
{
    QStringList ids;
    for (const ReportItem &row : section.items)
        ids.append(row.id);
    return ids;
}

inline QStringList sectionIds(const QList<ReportSection> &sections)
{
    QStringList ids;
    for (const ReportSection &section : sections)
        ids.append(section.id);
    return ids;
}

} // namespace ReportRows
