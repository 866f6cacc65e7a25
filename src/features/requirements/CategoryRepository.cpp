/*
 * Reads and writes the categories table through one column mapping, kCategories, and turns the
 * flat rows into a two-level tree. Public calls enter the database through withDatabase and pass
 * the connection to the SQL helpers. readCategories takes a connection instead, so a caller
 * already inside withDatabase can combine it with other reads.
 */
#include "features/requirements/CategoryRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "core/SqlTable.h"

#include <algorithm>

namespace {

constexpr SqlSteps kCategorySql("Requirements");

// The mapping serves both reading and inserting, so a new column is added here once. Subcategories
// have no column: they are rows of their own, linked by parent_id.
const SqlTable<&IssueCategory::id> kCategories
    = SqlTable<&IssueCategory::id>("categories", nullptr, "id",
        {
            SqlColumns::text<&IssueCategory::projectId>("project_id").required(),
            SqlColumns::reference<&IssueCategory::parentId>("parent_id"),
            SqlColumns::text<&IssueCategory::name>("name").required(),
            SqlColumns::text<&IssueCategory::description>("description"),
            SqlColumns::integer<&IssueCategory::sortOrder>("sort_order"),
            SqlColumns::real<&IssueCategory::createdAt>("created_at").keptOnUpdate(),
            SqlColumns::real<&IssueCategory::updatedAt>("updated_at"),
        })
          .warningOfSkippedRows();

// Built from kCategories during static initialisation, which runs from top to bottom within a
// file, so it must stay below it.
const QByteArray kSelectCategories
    = kCategories.select("WHERE project_id = ? ORDER BY sort_order ASC, created_at ASC");
const char kRenameCategory[] = "UPDATE categories SET name = ?, updated_at = ? WHERE id = ?;";
const char kDeleteCategory[] = "DELETE FROM categories WHERE id = ?;";

} // namespace

CategoryRepository &CategoryRepository::shared()
{
    static CategoryRepository repository(DatabaseManager::shared());
    return repository;
}

CategoryRepository::CategoryRepository(DatabaseManager &databaseManager)
    : m_db(databaseManager)
{ }

QList<IssueCategory> CategoryRepository::fetchCategories(const QString &projectId) const
{
    return m_db.withDatabase([&](sqlite3 *db) { return readCategories(db, projectId); });
}

QList<IssueCategory> CategoryRepository::readCategories(sqlite3 *db, const QString &projectId)
{
    return tree(kCategorySql.rows(
        db, kSelectCategories, kCategories, "读取分类失败", { SqlSteps::nonNull(projectId) }));
}

QList<IssueCategory> CategoryRepository::tree(const QList<IssueCategory> &rows)
{
    // Split first, because a child's row may come before its parent's when its sort_order is
    // lower.
    QList<IssueCategory> topLevel;
    QList<IssueCategory> children;
    for (const IssueCategory &row : rows) {
        if (row.parentId)
            children.append(row);
        else
            topLevel.append(row);
    }
    const auto bySortOrder
        = [](const IssueCategory &a, const IssueCategory &b) { return a.sortOrder < b.sortOrder; };
    for (IssueCategory &category : topLevel) {
        for (const IssueCategory &child : children) {
            // Matches against top-level rows alone, so the tree has two levels: with A at the top,
            // B under A and C under B, A receives B and C is left out.
            if (*child.parentId == category.id)
                category.subcategories.append(child);
        }
        // Stable, so rows with an equal sort_order keep the order they came in, which is
        // created_at order after the select.
        std::stable_sort(category.subcategories.begin(), category.subcategories.end(), bySortOrder);
    }
    std::stable_sort(topLevel.begin(), topLevel.end(), bySortOrder);
    return topLevel;
}

// Saves this one row; any entries in category.subcategories need an insert of their own.
bool CategoryRepository::insertCategory(const IssueCategory &category) const
{
    return m_db.withDatabase([&](sqlite3 *db) {
        return kCategorySql.save(db, kCategories.insert(), kCategories, category, "添加分类失败");
    });
}

bool CategoryRepository::renameCategory(const QString &id, const QString &name) const
{
    const double now = Date::now().secondsSince1970;
    return m_db.withDatabase([&](sqlite3 *db) {
        const char what[] = "重命名分类失败";
        SqlStatement statement(db, kRenameCategory);
        if (!kCategorySql.prepared(statement, what))
            return false;
        // Positions follow the question marks of kRenameCategory: name, updated_at, id. Changing
        // that statement means changing the numbers here.
        statement.bind(1, SqlSteps::nonNull(name)).bind(2, now).bind(3, SqlSteps::nonNull(id));
        return kCategorySql.executed(statement, what);
    });
}

bool CategoryRepository::deleteCategory(const QString &id) const
{
    return m_db.withDatabase([&](sqlite3 *db) {
        return kCategorySql.run(db, kDeleteCategory, SqlSteps::nonNull(id), "删除分类失败");
    });
}
