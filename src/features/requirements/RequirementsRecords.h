#pragma once

#include "features/requirements/IssueEnums.h"
#include "platform/Date.h"

#include <QList>
#include <QString>

#include <optional>
#include <tuple>
#include <utility>

// The records of the requirements board: plain values identified by id. Dates are kept exactly
// as stored (REAL seconds since 1970).

// One project; key is the upper-case prefix of its issues' identifiers (DEV in DEV-12).
struct DevProject
{
    QString id;
    QString key;
    QString name;
    QString description;
    QString colorHex = QStringLiteral("D97B29");
    int sortOrder = 0;
    Date createdAt;
    Date updatedAt;

    bool operator==(const DevProject &) const = default;
};

// A category of one project: top level when parentId is absent, else a subcategory of the
// top-level category it names. subcategories is filled in memory only, for top-level categories
// read through CategoryRepository::fetchCategories; it is never stored.
struct IssueCategory
{
    QString id;
    QString projectId;
    std::optional<QString> parentId;
    QString name;
    QString description;
    int sortOrder = 0;
    Date createdAt;
    Date updatedAt;
    QList<IssueCategory> subcategories;

    bool operator==(const IssueCategory &) const = default;
};

// One requirement. identifier is the project's key, "-" and issueNumber (DEV-12).
// The board's list holds its issues without their descriptions (descriptionRead false,
// descriptionMarkdown empty): descriptions can be long and the list is read again on every
// keystroke of the search. Such a record never writes a description: storing it keeps the
// one stored.
struct Issue
{
    QString id;
    QString projectId;
    std::optional<QString> categoryId;
    std::optional<QString> subcategoryId;
    QString identifier;
    int issueNumber = 0;
    QString title;
    QString descriptionMarkdown;
    IssueStatus status = IssueStatus::todo;
    IssuePriority priority = IssuePriority::none;
    QString assignee;
    int estimatePoints = 0;
    std::optional<Date> dueDate;
    int sortOrder = 0;
    Date createdAt;
    Date updatedAt;
    bool descriptionRead = true;

    bool operator==(const Issue &) const = default;

private:
    // Every member, in order. The binding must name each one, so a member added to Issue does
    // not compile until it is named here too, and swap cannot leave it behind.
    auto members()
    {
        auto &[id, projectId, categoryId, subcategoryId, identifier, issueNumber, title,
            descriptionMarkdown, status, priority, assignee, estimatePoints, dueDate, sortOrder,
            createdAt, updatedAt, descriptionRead]
            = *this;
        return std::tie(id, projectId, categoryId, subcategoryId, identifier, issueNumber, title,
            descriptionMarkdown, status, priority, assignee, estimatePoints, dueDate, sortOrder,
            createdAt, updatedAt, descriptionRead);
    }

    // Member by member: the board's list is turned round on every load, and swapping through
    // moves costs several times more.
    friend void swap(Issue &a, Issue &b) noexcept
    {
        auto those = b.members();
        a.members().swap(those);
    }
};

// An optional id as the tables keep it: absent and empty both mean none.
inline bool hasId(const std::optional<QString> &id)
{
    return id && !id->isEmpty();
}
