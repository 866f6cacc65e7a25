/*
 * Ties each issue priority and status to its stored text, label, symbol and colour. Two constant
 * tables hold the texts, and the enumTextTable overloads hand them out, the argument's type alone
 * choosing the table. Colours are asked of Theme on each call, while hashes are taken from the
 * text, not from the enumerator's number.
 */
#include "features/requirements/IssueEnums.h"

#include "core/EnumText.h"
#include "core/Theme.h"

#include <QHashFunctions>

namespace {

constexpr EnumTextRow<IssuePriority, 3> kPriorityTexts[] = {
    { IssuePriority::urgent, u"urgent", u"急", u"exclamationmark.3" },
    { IssuePriority::high, u"high", u"高", u"antenna.radiowaves.left.and.right" },
    { IssuePriority::medium, u"medium", u"中", u"cellularbars" },
    { IssuePriority::low, u"low", u"低", u"chart.bar.fill" },
    { IssuePriority::none, u"none", u"无", u"minus" },
};

constexpr EnumTextRow<IssueStatus, 3> kStatusTexts[] = {
    { IssueStatus::backlog, u"backlog", u"待规划", u"circle.dashed" },
    { IssueStatus::todo, u"todo", u"待办", u"circle" },
    { IssueStatus::inProgress, u"in_progress", u"进行中", u"circle.lefthalf.filled" },
    { IssueStatus::inReview, u"in_review", u"评审中", u"sparkles" },
    { IssueStatus::done, u"done", u"已完成", u"checkmark.circle.fill" },
    { IssueStatus::canceled, u"canceled", u"已取消", u"xmark.circle" },
};

} // namespace

EnumTextTable<IssuePriority, 3> enumTextTable(IssuePriority)
{
    return kPriorityTexts;
}

EnumTextTable<IssueStatus, 3> enumTextTable(IssueStatus)
{
    return kStatusTexts;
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
    // Reached only by a value that is none of the enumerators, such as one cast from an integer.
    return Theme::priorityNone();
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
    // The global qHash overload for text does the work, with the caller's seed passed on.
    return ::qHash(EnumText::text(priority), seed);
}

size_t qHash(IssueStatus status, size_t seed) noexcept
{
    return ::qHash(EnumText::text(status), seed);
}
