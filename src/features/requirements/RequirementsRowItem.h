#pragma once

#include "core/EnumText.h"
#include "features/requirements/RequirementsRecords.h"

#include <QString>

#include <memory>

// One row of the requirements board: a header, an issue or the placeholder of an empty
// subcategory. Only the fields of its kind are meaningful; rows hold copies of their records.
struct RequirementsRowItem
{
    enum class Kind {
        categoryHeader,
        subcategoryHeader,
        subcategoryEmpty,
        uncategorizedHeader,
        issueRow,
        statusHeader,
        priorityHeader,
    };
    // Where an issue row stands.
    enum class RowIndentLevel { root, categoryDirect, subcategory, uncategorized };
    // Each named by its case name ("categoryHeader", ..., "root", "categoryDirect", ...).
    friend EnumTextTable<Kind> enumTextTable(Kind);
    friend EnumTextTable<RowIndentLevel> enumTextTable(RowIndentLevel);

    RequirementsRowItem() = default;
    // An issue row, built in place (the board has one per issue).
    RequirementsRowItem(const Issue &issue, RowIndentLevel level)
        : kind(Kind::issueRow)
        , issue(issue)
        , level(level)
    { }

    Kind kind = Kind::issueRow;
    // Category and subcategory headers: a copy of the record, shared so that the board's issue
    // rows do not each carry an empty one.
    std::shared_ptr<const IssueCategory> categoryRecord;
    QString subcategoryId; // subcategoryEmpty
    Issue issue; // issueRow
    RowIndentLevel level = RowIndentLevel::root; // issueRow
    IssueStatus status = IssueStatus::todo; // statusHeader
    IssuePriority priority = IssuePriority::none; // priorityHeader
    int total = 0; // category and subcategory headers
    int done = 0; // category and subcategory headers
    int count = 0; // uncategorized, status and priority headers
    bool isCollapsed = false; // category, subcategory and uncategorized headers

    // Unique within one list of rows: "cat-header-<id>", "subcat-header-<id>",
    // "subcat-empty-<id>", "uncategorized-header", "issue-<id>-<level>",
    // "status-header-<raw>", "priority-header-<raw>".
    QString id() const;

    // The header's category (an empty record on other rows).
    const IssueCategory &category() const;

    // Same case and equal payloads, records compared by value.
    bool operator==(const RequirementsRowItem &other) const;

    // The leading inset the board gives an issue row of the level (points); every issue row
    // also has 16 points at its trailing side.
    static int leadingInset(RowIndentLevel level);
    static constexpr int kTrailingInset = 16;
    static constexpr int kEmptyPlaceholderInset = 52;
};
