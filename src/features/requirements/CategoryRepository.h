#pragma once

#include "features/requirements/RequirementsRecords.h"

#include <QList>
#include <QString>

class DatabaseManager;
struct sqlite3;

// The store of the requirements board's categories table, on the terms of ProjectRepository:
// no state, every value bound, every call on DatabaseManager::dbQueue; without a connection
// reads are empty and writes false; writes report by their result and log a failure; an
// optional id that is empty is stored as NULL; a row missing a NOT NULL text is skipped with a
// warning in the log.
class CategoryRepository final
{
public:
    static CategoryRepository &shared();
    explicit CategoryRepository(DatabaseManager &databaseManager);

    // The project's top-level categories, each with its subcategories, both by sort_order and
    // then created_at (stable). A child whose parent is not a top-level category of the project
    // is left out.
    QList<IssueCategory> fetchCategories(const QString &projectId) const;
    bool insertCategory(const IssueCategory &category) const;
    // The name as given (the caller trims it).
    bool renameCategory(const QString &id, const QString &name) const;
    // Subcategories go with it; issues that pointed to it lose that category (the schema).
    bool deleteCategory(const QString &id) const;

    // The tree of the rows as read (rows in sort_order, created_at order).
    static QList<IssueCategory> tree(const QList<IssueCategory> &rows);
    // fetchCategories on the connection, for a read of several tables inside the queue.
    static QList<IssueCategory> readCategories(sqlite3 *db, const QString &projectId);

private:
    DatabaseManager &m_db;
};
