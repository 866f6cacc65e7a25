#include "features/requirements/RequirementsRowItem.h"

const IssueCategory &RequirementsRowItem::category() const
{
    static const IssueCategory none;
    return categoryRecord ? *categoryRecord : none;
}

bool RequirementsRowItem::operator==(const RequirementsRowItem &other) const
{
    return kind == other.kind && category() == other.category()
        && subcategoryId == other.subcategoryId && issue == other.issue && level == other.level
        && status == other.status && priority == other.priority && total == other.total
        && done == other.done && count == other.count && isCollapsed == other.isCollapsed;
}

QString RequirementsRowItem::id() const
{
    switch (kind) {
    case Kind::categoryHeader:
        return QStringLiteral("cat-header-") + category().id;
    case Kind::subcategoryHeader:
        return QStringLiteral("subcat-header-") + category().id;
    case Kind::subcategoryEmpty:
        return QStringLiteral("subcat-empty-") + subcategoryId;
    case Kind::uncategorizedHeader:
        return QStringLiteral("uncategorized-header");
    case Kind::issueRow:
        return QStringLiteral("issue-") + issue.id + QLatin1Char('-') + caseName(level);
    case Kind::statusHeader:
        return QStringLiteral("status-header-") + rawValue(status);
    case Kind::priorityHeader:
        return QStringLiteral("priority-header-") + rawValue(priority);
    }
    return {};
}

QString RequirementsRowItem::caseName(RowIndentLevel level)
{
    switch (level) {
    case RowIndentLevel::root:
        return QStringLiteral("root");
    case RowIndentLevel::categoryDirect:
        return QStringLiteral("categoryDirect");
    case RowIndentLevel::subcategory:
        return QStringLiteral("subcategory");
    case RowIndentLevel::uncategorized:
        return QStringLiteral("uncategorized");
    }
    return {};
}

QString RequirementsRowItem::caseName(Kind kind)
{
    switch (kind) {
    case Kind::categoryHeader:
        return QStringLiteral("categoryHeader");
    case Kind::subcategoryHeader:
        return QStringLiteral("subcategoryHeader");
    case Kind::subcategoryEmpty:
        return QStringLiteral("subcategoryEmpty");
    case Kind::uncategorizedHeader:
        return QStringLiteral("uncategorizedHeader");
    case Kind::issueRow:
        return QStringLiteral("issueRow");
    case Kind::statusHeader:
        return QStringLiteral("statusHeader");
    case Kind::priorityHeader:
        return QStringLiteral("priorityHeader");
    }
    return {};
}

int RequirementsRowItem::leadingInset(RowIndentLevel level)
{
    switch (level) {
    case RowIndentLevel::root:
        return 16;
    case RowIndentLevel::categoryDirect:
        return 34;
    case RowIndentLevel::subcategory:
        return 48;
    case RowIndentLevel::uncategorized:
        return 16;
    }
    return 16;
}
