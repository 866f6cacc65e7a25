#pragma once

#include "core/DatabaseProblem.h"
#include "platform/SerialQueue.h"

#include <QDeadlineTimer>
#include <QString>

#include <atomic>
#include <mutex>
#include <optional>
#include <type_traits>

struct sqlite3;

// The application's one connection to ~/Kelo/kelo.sqlite and the paths of the data folder.
// Every statement on the connection runs inside dbQueue: repositories go through withDatabase(),
// which gives them their empty result without touching the queue when there is no database.
// kelo_host and other connections write the same file; SQLite's locking and the write-ahead log
// keep them apart.
class DatabaseManager final
{
public:
    static DatabaseManager &shared();
    ~DatabaseManager();

    DatabaseManager(const DatabaseManager &) = delete;
    DatabaseManager &operator=(const DatabaseManager &) = delete;

    // Paths are worked out again at every access (folders moved from their earlier names and
    // created when missing).
    QString baseDirectory() const; // ~/Kelo
    QString databaseURL() const; // ~/Kelo/kelo.sqlite
    QString attachmentsDirectory() const; // ~/Kelo/attachments
    qint64 storageSize() const; // bytes of every file under the data folder

    // The rules behind the properties above, for any home directory or data folder.
    // baseDirectoryIn: "Kelo" in home; when nothing is there, "Lumtra" (else "DorvaneLumtra") is
    // moved to it, then the folder is created if still missing. A plain file named "Kelo" counts
    // as present. Failures are ignored: the path is returned all the same.
    static QString baseDirectoryIn(const QString &homeDirectory);
    // "kelo.sqlite" in the folder; an earlier "lumtra.sqlite" is moved to it when it is missing.
    static QString databaseURLIn(const QString &baseDirectory);
    static QString attachmentsDirectoryIn(const QString &baseDirectory);
    // Logical size of every file below the folder, hidden ones included; 0 when unreadable.
    static qint64 storageSizeOf(const QString &folder);

    // How long a statement on a connection to the database waits for another program's lock.
    static constexpr int busyTimeoutMs = 3000;
    // How long the window's thread waits for another program's lock, in all, through
    // withDatabaseBounded.
    static constexpr int windowWaitMs = 150;
    // Makes a connection to the database wait up to busyTimeoutMs for another connection's lock
    // (kelo_host, the quick view), trying again every millisecond: a writer that takes the lock
    // back at once, such as a burst of clips, leaves it free only for moments, which tries far
    // apart would keep missing until the time is up. On the application's own connection the
    // wait gives way to the window's thread (withDatabaseBounded).
    static void waitForLocks(sqlite3 *db);

    // Null when the open failed. Use it only inside dbQueue: the connection has no lock of its own.
    sqlite3 *db() const { return m_db; }

    // Why the database cannot be used (damaged, unreadable, busy), while db() is null for that
    // reason: the window and kelo-probe say so instead of showing it empty. The connection is
    // left closed then, so nothing is written to the file.
    std::optional<DatabaseProblem> problem() const;
    // Opens the database again after a problem (the window retries while another program holds
    // a lock, and when the user asks); waits at most waitMs for a lock. True when it is usable.
    bool reopen(int waitMs);
    SerialQueue dbQueue { QStringLiteral("com.qzj.kelo.database") };
    // Runs work(db) inside dbQueue and returns what it returns; without a database, an empty
    // result (false, nothing, an empty list) without touching the queue.
    template<typename Work> auto withDatabase(Work &&work) -> std::invoke_result_t<Work, sqlite3 *>
    {
        sqlite3 *connection = m_db;
        if (!connection)
            return {};
        return dbQueue.sync([&] { return work(connection); });
    }

    // withDatabase for the editors' stores, whose failed saves a worker tries again: a call from
    // the window's thread waits for another program's lock at most windowWaitMs in all. A worker's
    // statement that waits for such a lock on the queue stops waiting (it fails as busy, for its
    // own retry) as soon as the window's thread asks for the queue, and the call's own statements
    // stop waiting once windowWaitMs have passed since it was made. Work the queue is doing is
    // waited for as long as it takes, as withDatabase waits. On any other thread: withDatabase.
    template<typename Work>
    auto withDatabaseBounded(Work &&work) -> std::invoke_result_t<Work, sqlite3 *>
    {
        sqlite3 *connection = m_db;
        if (!connection)
            return {};
        if (!isWindowThread())
            return dbQueue.sync([&] { return work(connection); });
        const WindowCall call;
        return dbQueue.sync([&] {
            const WindowCall::Running running(call);
            return work(connection);
        });
    }

    // Runs one or more statements; call only from inside dbQueue. Logs and returns false on
    // failure.
    bool execute(const QString &sql);

    // Demonstration rows of the requirements board: two projects, seven categories, four issues.
    // Rows that already exist (or whose parent is missing) are skipped. False without a database
    // or when a row failed for another reason.
    bool seedRequirementsDemoData();
    // Deletes every issue, category and project, the user's own included; false when a step
    // failed (the later steps still run).
    bool clearRequirementsData();

private:
    // A call of withDatabaseBounded from the window's thread: counted among the window's calls
    // waiting for the queue from its making until its work starts (Running), which then waits
    // for locks only until its deadline.
    class WindowCall final
    {
    public:
        WindowCall();
        ~WindowCall();
        WindowCall(const WindowCall &) = delete;
        WindowCall &operator=(const WindowCall &) = delete;

        class Running final
        {
        public:
            explicit Running(const WindowCall &call);
            ~Running();
            Running(const Running &) = delete;
            Running &operator=(const Running &) = delete;
        };

    private:
        friend class Running;
        QDeadlineTimer m_deadline;
        mutable bool m_started = false;
    };

    static bool isWindowThread();

    // Opens and sets up the database. It makes no Qt object (the window opens it on a thread
    // started before the application object exists, see StartupThreads).
    DatabaseManager();
    // Opening and the schema wait at most waitMs in all for locks that other programs hold;
    // the connection is published in db() only once all of it went through.
    void open(int waitMs);
    void openDatabase();
    void createTables();
    // One statement of the set-up on the connection being opened, in its own block on the
    // queue; false once the file itself failed (busy, damaged, unreadable), which ends it.
    bool setUp(const char *sql);
    void noteProblem(DatabaseProblem::Kind kind, const QString &detail);
    bool hasProblem() const;
    void migrateTimeEntriesNotes();
    void migrateMemosSourceUrl();
    void addColumnIfMissing(const char *tableInfo, const char *column, const char *addColumn);
    void removeRetiredListIndexes();
    void removeRetiredListCounts();
    // Runs the statements in one transaction: all of them or, when one fails, none.
    void removeInOneTransaction(const QByteArray &statements);
    // Whether the table-information statement lists the column; false when it does not read.
    bool hasColumn(const char *tableInfo, const char *column);
    // Whether the database holds an index of that name.
    bool hasIndex(const char *name);
    // Ends a transaction that a set-up statement stopped part-way, so it leaves nothing behind.
    void rollBackUnfinished();

    // Written on the thread that opens; read from any thread.
    std::atomic<sqlite3 *> m_db = nullptr;
    std::atomic<sqlite3 *> m_opening = nullptr; // the connection while it is being set up
    mutable std::mutex m_problemMutex;
    std::optional<DatabaseProblem> m_problem;
    std::optional<DatabaseProblem> m_reported; // the problem last written to the log
    QDeadlineTimer m_setUpDeadline;
};
