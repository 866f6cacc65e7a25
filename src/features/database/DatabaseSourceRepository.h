#pragma once

#include "features/database/DatabaseSource.h"

#include <QList>

#include <atomic>
#include <functional>

class DatabaseManager;

// The one store of the database_sources table of the application database: the registered
// files, never the files themselves. Every statement runs inside DatabaseManager::dbQueue; a
// new source is a plain INSERT (a duplicate id fails), a change an UPDATE. Without an open
// connection reads are empty and writes return false.
class DatabaseSourceRepository final
{
public:
    static DatabaseSourceRepository &shared();
    // Creates the table (see createTable).
    explicit DatabaseSourceRepository(DatabaseManager &databaseManager);

    // Creates the table when it is missing; true when it is there. Without a usable database
    // (another program held it at start) nothing is made: every operation tries again until the
    // table is made.
    bool createTable() const;

    // By sort order, then creation time, oldest first.
    QList<DatabaseSource> fetchAll() const;
    bool insert(const DatabaseSource &source) const;
    // Name, path, colour and sort order; updated_at from the clock, created_at untouched. True
    // also when no row has the id.
    bool update(const DatabaseSource &source) const;
    bool remove(const QString &id) const;
    // Sort orders 1, 2, 3 … in list order with one updated_at, in one transaction: all are
    // written or none.
    bool updateSortOrders(const QList<DatabaseSource> &sources) const;
    bool deleteAll() const;
    // The default source, unless a row with its id is there already. True when it is stored.
    bool seedDefaultSource() const;

    // The clock of update and updateSortOrders (the system time unless a test sets another).
    void setClock(std::function<double()> clock);

private:
    double now() const;
    // Runs work(db) inside the database queue once the table is made; an empty result without a
    // database.
    template<typename Work> auto withTable(Work &&work) const;

    DatabaseManager &m_databaseManager;
    std::function<double()> m_clock;
    mutable std::atomic<bool> m_tableMade = false;
};
