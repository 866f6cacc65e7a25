#pragma once

#include "core/EnumText.h"

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// An issue's priority, in declaration order. The raw value is what the issues table stores.
enum class IssuePriority { urgent, high, medium, low, none };

// An issue's workflow status, in declaration order. The raw value is what the issues table stores.
enum class IssueStatus { backlog, todo, inProgress, inReview, done, canceled };

// Stored as "urgent", "high", ..., labelled with one character ("急", "高", ...), and its symbol.
EnumTextTable<IssuePriority, 3> enumTextTable(IssuePriority);
QColor color(IssuePriority priority); // fixed priority colour of the current appearance

// Stored as "backlog", "todo", "in_progress", ..., labelled "待规划", ..., and its symbol.
EnumTextTable<IssueStatus, 3> enumTextTable(IssueStatus);
QColor color(IssueStatus status); // inProgress follows the current palette's accent

// Hashing by raw value, so both work as QHash / QSet keys.
size_t qHash(IssuePriority priority, size_t seed = 0) noexcept;
size_t qHash(IssueStatus status, size_t seed = 0) noexcept;
