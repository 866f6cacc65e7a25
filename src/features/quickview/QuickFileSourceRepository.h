#pragma once

#include "features/quickview/QuickFileSource.h"

#include <QList>
#include <QString>

#include <atomic>
#include <memory>

struct sqlite3;

// The store of the quick view's pinned files, the table quick_view_files of kelo.sqlite, which it
// creates: at its construction, or, when the database could not be used then (another program
// held it at start), at the first operation once it can. Each operation opens a connection of its
// own to the database file (waiting at most 3 s for another writer), runs its statements inside
// the database queue and closes it again. Reads give an empty list and writes false when the
// database cannot be used.
class QuickFileSourceRepository final
{
public:
    struct ConnectionCloser
    {
        void operator()(sqlite3 *connection) const;
    };
    using Connection = std::unique_ptr<sqlite3, ConnectionCloser>;

    static QuickFileSourceRepository &shared();
    // A store on another database file (tests); creates the table.
    explicit QuickFileSourceRepository(QString databasePath);

    const QString &databasePath() const { return m_databasePath; }

    // A new connection to the database file with a 3 s busy timeout, or null. Use it inside the
    // database queue.
    Connection openConnection() const;

    // Creates the table when it is missing; true when it is there.
    bool createTable() const;
    bool isTableMade() const { return m_tableMade; }
    // The three default files (the database, its log, /etc/hosts), whatever the table holds.
    bool seedDefaultFiles() const;
    // Tab order: sort_order, then created_at.
    QList<QuickFileSource> fetchAll() const;
    bool insert(const QuickFileSource &file) const;
    // Writes every field but created_at; updated_at becomes now. An unknown id changes nothing
    // and still succeeds.
    bool update(const QuickFileSource &file) const;
    bool remove(const QString &id) const; // an unknown id succeeds
    // Positions 1, 2, 3 ... in the order of the list, all or nothing.
    bool updateSortOrders(const QList<QuickFileSource> &files) const;
    // Deletes every row.
    bool removeAll() const;

    // The default rows, with new ids and the time given.
    static QList<QuickFileSource> defaultFiles(Date now);

private:
    QString m_databasePath;
    mutable std::atomic<bool> m_tableMade = false;
};
