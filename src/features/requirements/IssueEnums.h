#pragma once

#include <QColor>
#include <QList>
#include <QString>

#include <optional>

// An issue's priority, in declaration order. The raw value is what the issues table stores.
enum class IssuePriority { urgent, high, medium, low, none };

// An issue's workflow status, in declaration order. The raw value is what the issues table stores.
enum class IssueStatus { backlog, todo, inProgress, inReview, done, canceled };

QString rawValue(IssuePriority priority);
std::optional<IssuePriority> issuePriorityFromRaw(const QString &raw);
QList<IssuePriority> allIssuePriorities();
QString title(IssuePriority priority); // one character: "急", "高", ...
QString iconName(IssuePriority priority); // symbol name
QColor color(IssuePriority priority); // fixed priority colour of the current appearance

QString rawValue(IssueStatus status);
std::optional<IssueStatus> issueStatusFromRaw(const QString &raw);
QList<IssueStatus> allIssueStatuses();
QString title(IssueStatus status);
QString iconName(IssueStatus status); // symbol name
QColor color(IssueStatus status); // inProgress follows the current palette's accent

// Hashing by raw value, so both work as QHash / QSet keys.
size_t qHash(IssuePriority priority, size_t seed = 0) noexcept;
size_t qHash(IssueStatus status, size_t seed = 0) noexcept;
