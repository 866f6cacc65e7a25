#include "features/requirements/IssueEnums.h"

#include "core/Theme.h"

#include <QHashFunctions>

QString rawValue(IssuePriority priority)
{
    switch (priority) {
    case IssuePriority::urgent:
        return QStringLiteral("urgent");
    case IssuePriority::high:
        return QStringLiteral("high");
    case IssuePriority::medium:
        return QStringLiteral("medium");
    case IssuePriority::low:
        return QStringLiteral("low");
    case IssuePriority::none:
        return QStringLiteral("none");
    }
    return {};
}

// Read for every stored row: compared against fixed texts, nothing allocated.
std::optional<IssuePriority> issuePriorityFromRaw(const QString &raw)
{
    static const std::pair<QLatin1StringView, IssuePriority> table[] = {
        { QLatin1StringView("urgent"), IssuePriority::urgent },
        { QLatin1StringView("high"), IssuePriority::high },
        { QLatin1StringView("medium"), IssuePriority::medium },
        { QLatin1StringView("low"), IssuePriority::low },
        { QLatin1StringView("none"), IssuePriority::none },
    };
    for (const auto &[text, priority] : table) {
        if (raw == text)
            return priority;
    }
    return std::nullopt;
}

QList<IssuePriority> allIssuePriorities()
{
    return { IssuePriority::urgent, IssuePriority::high, IssuePriority::medium, IssuePriority::low,
        IssuePriority::none };
}

QString title(IssuePriority priority)
{
    switch (priority) {
    case IssuePriority::urgent:
        return QStringLiteral("急");
    case IssuePriority::high:
        return QStringLiteral("高");
    case IssuePriority::medium:
        return QStringLiteral("中");
    case IssuePriority::low:
        return QStringLiteral("低");
    case IssuePriority::none:
        return QStringLiteral("无");
    }
    return {};
}

QString iconName(IssuePriority priority)
{
    switch (priority) {
    case IssuePriority::urgent:
        return QStringLiteral("exclamationmark.3");
    case IssuePriority::high:
        return QStringLiteral("antenna.radiowaves.left.and.right");
    case IssuePriority::medium:
        return QStringLiteral("cellularbars");
    case IssuePriority::low:
        return QStringLiteral("chart.bar.fill");
    case IssuePriority::none:
        return QStringLiteral("minus");
    }
    return {};
}

QColor color(IssuePriority priority)
{
    switch (priority) {
    case IssuePriority::urgent:
        return Theme::priorityUrgent();
    case IssuePriority::high:
        return Theme::priorityHigh();
    case IssuePriority::medium:
        return Theme::priorityMedium();
    case IssuePriority::low:
        return Theme::priorityLow();
    case IssuePriority::none:
        return Theme::priorityNone();
    }
    return Theme::priorityNone();
}

QString rawValue(IssueStatus status)
{
    switch (status) {
    case IssueStatus::backlog:
        return QStringLiteral("backlog");
    case IssueStatus::todo:
        return QStringLiteral("todo");
    case IssueStatus::inProgress:
        return QStringLiteral("in_progress");
    case IssueStatus::inReview:
        return QStringLiteral("in_review");
    case IssueStatus::done:
        return QStringLiteral("done");
    case IssueStatus::canceled:
        return QStringLiteral("canceled");
    }
    return {};
}

std::optional<IssueStatus> issueStatusFromRaw(const QString &raw)
{
    static const std::pair<QLatin1StringView, IssueStatus> table[] = {
        { QLatin1StringView("backlog"), IssueStatus::backlog },
        { QLatin1StringView("todo"), IssueStatus::todo },
        { QLatin1StringView("in_progress"), IssueStatus::inProgress },
        { QLatin1StringView("in_review"), IssueStatus::inReview },
        { QLatin1StringView("done"), IssueStatus::done },
        { QLatin1StringView("canceled"), IssueStatus::canceled },
    };
    for (const auto &[text, status] : table) {
        if (raw == text)
            return status;
    }
    return std::nullopt;
}

QList<IssueStatus> allIssueStatuses()
{
    return { IssueStatus::backlog, IssueStatus::todo, IssueStatus::inProgress,
        IssueStatus::inReview, IssueStatus::done, IssueStatus::canceled };
}

QString title(IssueStatus status)
{
    switch (status) {
    case IssueStatus::backlog:
        return QStringLiteral("待规划");
    case IssueStatus::todo:
        return QStringLiteral("待办");
    case IssueStatus::inProgress:
        return QStringLiteral("进行中");
    case IssueStatus::inReview:
        return QStringLiteral("评审中");
    case IssueStatus::done:
        return QStringLiteral("已完成");
    case IssueStatus::canceled:
        return QStringLiteral("已取消");
    }
    return {};
}

QString iconName(IssueStatus status)
{
    switch (status) {
    case IssueStatus::backlog:
        return QStringLiteral("circle.dashed");
    case IssueStatus::todo:
        return QStringLiteral("circle");
    case IssueStatus::inProgress:
        return QStringLiteral("circle.lefthalf.filled");
    case IssueStatus::inReview:
        return QStringLiteral("sparkles");
    case IssueStatus::done:
        return QStringLiteral("checkmark.circle.fill");
    case IssueStatus::canceled:
        return QStringLiteral("xmark.circle");
    }
    return {};
}

QColor color(IssueStatus status)
{
    switch (status) {
    case IssueStatus::backlog:
        return Theme::statusBacklog();
    case IssueStatus::todo:
        return Theme::statusTodo();
    case IssueStatus::inProgress:
        return Theme::accent();
    case IssueStatus::inReview:
        return Theme::statusInReview();
    case IssueStatus::done:
        return Theme::statusDone();
    case IssueStatus::canceled:
        return Theme::statusCanceled();
    }
    return Theme::statusTodo();
}

size_t qHash(IssuePriority priority, size_t seed) noexcept
{
    return ::qHash(rawValue(priority), seed);
}

size_t qHash(IssueStatus status, size_t seed) noexcept
{
    return ::qHash(rawValue(status), seed);
}
