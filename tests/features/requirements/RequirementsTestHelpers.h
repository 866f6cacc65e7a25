/*
 * Puts the requirements tables into a known state and builds records for the tests to compare or
 * store. A fixture calls reset() before seedDemo(), so the demo rows land in empty tables. The
 * record builders touch no table: they fill a struct with the given ids and fixed dates, and
 * storing it is left to the caller.
 */
#pragma once

#include "core/DatabaseManager.h"
#include "features/requirements/CategoryRepository.h"
#include "features/requirements/IssueRepository.h"
#include "features/requirements/ProjectRepository.h"
#include "features/requirements/RequirementsRecords.h"

#include "support/StoredRows.h"
#include "support/WriteFailures.h"

#include <QString>

#include <ostream>

// GoogleTest calls this when a QStringList comparison fails, so two ids print as [a, b].
inline void PrintTo(const QStringList &list, std::ostream *os)
{
    *os << '[' << list.join(QStringLiteral(", ")).toStdString() << ']';
}

// Shared set-up of the requirements tests: empty tables, rows with chosen fields, and writes
// that fail.
namespace RequirementsTest {

using StoredRows::sql;

inline void reset()
{
    // Issues name categories and projects, and categories name projects, so the naming rows go
    // first. Writes are allowed again before the clear, in case an earlier test left them failing.
    for (const char *table : { "issues", "categories", "projects" }) {
        TestSupport::allowWrites(table);
        StoredRows::clear(table);
    }
}

inline void seedDemo()
{
    DatabaseManager::shared().seedRequirementsDemoData();
}

inline DevProject project(
    const QString &id, const QString &key, int sortOrder = 0, double createdAt = 100)
{
    DevProject project;
    project.id = id;
    project.key = key;
    project.name = key + QStringLiteral(" 项目");
    project.sortOrder = sortOrder;
    project.createdAt = Date { createdAt };
    project.updatedAt = Date { createdAt };
    return project;
}

inline IssueCategory category(const QString &id, const QString &projectId,
    std::optional<QString> parentId = std::nullopt, int sortOrder = 0, double createdAt = 100)
{
    // The name equals the id; a parentId of nullopt makes a top-level category.
    IssueCategory category;
    category.id = id;
    category.projectId = projectId;
    category.parentId = std::move(parentId);
    category.name = id;
    category.sortOrder = sortOrder;
    category.createdAt = Date { createdAt };
    category.updatedAt = Date { createdAt };
    return category;
}

inline Issue issue(const QString &id, const QString &projectId, const QString &identifier,
    int number, const QString &title = QString())
{
    Issue issue;
    issue.id = id;
    issue.projectId = projectId;
    issue.identifier = identifier;
    issue.issueNumber = number;
    issue.title = title.isEmpty() ? identifier + QStringLiteral(" 标题") : title;
    issue.createdAt = Date { 100 };
    // A higher number means a later update: number 3 gives 103.
    issue.updatedAt = Date { 100.0 + number };
    return issue;
}

// Keeps the list's order, so comparing the result checks sorting too.
inline QStringList identifiers(const QList<Issue> &issues)
{
    QStringList list;
    for (const Issue &issue : issues)
        list << issue.identifier;
    return list;
}

} // namespace RequirementsTest
