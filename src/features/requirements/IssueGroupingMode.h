#pragma once

#include <QList>
#include <QString>

#include <optional>

// The four groupings of the requirements board; the raw value is the case name.
enum class IssueGroupingMode { category, status, priority, flat };

QString rawValue(IssueGroupingMode mode);
std::optional<IssueGroupingMode> issueGroupingModeFromRaw(const QString &raw);
const QList<IssueGroupingMode> &allIssueGroupingModes();
