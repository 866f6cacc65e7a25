/*
 * Gives the row kinds and indent levels their texts and derives a row's id, category, equality and
 * inset from its fields. The level texts also become part of the ids that id() builds, so renaming
 * one changes the ids of issue rows. Nothing here changes a row; the only state is the constant
 * tables and one shared empty category record.
 */
#include "features/requirements/RequirementsRowItem.h"

namespace {

constexpr EnumTextRow<RequirementsRowItem::RowIndentLevel> kIndentLevelNames[] = {
    { RequirementsRowItem::RowIndentLevel::root, u"root" },
    { RequirementsRowItem::RowIndentLevel::categoryDirect, u"categoryDirect" },
    { RequirementsRowItem::RowIndentLevel::subcategory, u"subcategory" },
    { RequirementsRowItem::RowIndentLevel::uncategorized, u"uncategorized" },
};

constexpr EnumTextRow<RequirementsRowItem::Kind> kRowKindNames[] = {
    { RequirementsRowItem::Kind::categoryHeader, u"categoryHeader" },
    { RequirementsRowItem::Kind::subcategoryHeader, u"subcategoryHeader" },
    { RequirementsRowItem::Kind::subcategoryEmpty, u"subcategoryEmpty" },
    { RequirementsRowItem::Kind::uncategorizedHeader, u"uncategorizedHeader" },
    { RequirementsRowItem::Kind::issueRow, u"issueRow" },
    { RequirementsRowItem::Kind::statusHeader, u"statusHeader" },
    { RequirementsRowItem::Kind::priorityHeader, u"priorityHeader" },
};

} // namespace

EnumTextTable<RequirementsRowItem::RowIndentLevel> enumTextTable(
    RequirementsRowItem::RowIndentLevel)
{
    return kIndentLevelNames;
}

EnumTextTable<RequirementsRowItem::Kind> enumTextTable(RequirementsRowItem::Kind)
{
    return kRowKindNames;
}

const IssueCategory &RequirementsRowItem::category() const
{
    // A row without a record still has to return a reference, so one empty record is built on
    // first use and kept for the rest of the program. A reference to a real record lasts only as
    // long as some row shares it.
    static const IssueCategory none;
    return categoryRecord ? *categoryRecord : none;
}

bool RequirementsRowItem::operator==(const RequirementsRowItem &other) const
{
    // Goes through category() instead of comparing the pointers: two builds of the rows make
    // separate copies of one record and must still compare equal. Fields that the kind does not
    // use are compared too, so they have to stay at their defaults.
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
        // With the level text at the end, issue "A1" directly under its category becomes
        // "issue-A1-categoryDirect".
        return QStringLiteral("issue-") + issue.id + QLatin1Char('-') + EnumText::text(level);
    case Kind::statusHeader:
        return QStringLiteral("status-header-") + EnumText::text(status);
    case Kind::priorityHeader:
        return QStringLiteral("priority-header-") + EnumText::text(priority);
    }
    // Reached only when kind holds none of the listed values.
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
