#pragma once

#include "platform/SerialQueue.h"

#include <QString>

struct sqlite3;

// The application's one connection to ~/Kelo/kelo.sqlite and the paths of the data folder.
// Every statement on the connection runs inside dbQueue.sync(...); repositories test db() for
// null first and return their empty result without touching the queue.
class DatabaseManager final
{
public:
    static DatabaseManager &shared();
    ~DatabaseManager();

    DatabaseManager(const DatabaseManager &) = delete;
    DatabaseManager &operator=(const DatabaseManager &) = delete;

    // Paths are worked out again at every access (folders moved from their earlier names and
    // created when missing).
    QString baseDirectory() const;        // ~/Kelo
    QString databaseURL() const;          // ~/Kelo/kelo.sqlite
    QString attachmentsDirectory() const; // ~/Kelo/attachments
    qint64 storageSize() const;           // bytes of every file under the data folder

    sqlite3 *db() const { return m_db; }
    SerialQueue dbQueue{QStringLiteral("com.qzj.kelo.database")};

    // Runs one or more statements; call only from inside dbQueue. Logs and returns false on failure.
    bool execute(const QString &sql);

    void seedRequirementsDemoData();
    void clearRequirementsData();

private:
    DatabaseManager();
    void openDatabase();
    void createTables();
    void migrateTimeEntriesNotes();
    void migrateMemosSourceUrl();

    sqlite3 *m_db = nullptr;
};
