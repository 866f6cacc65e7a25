#pragma once

#include <QByteArray>
#include <QProcess>
#include <QString>
#include <QTemporaryDir>

#include <memory>

// Application databases that cannot be used, made in a home folder's ~/Kelo for tests of what
// the window and kelo-probe say about them.
namespace BadDatabases {

enum class Kind {
    notADatabase, // text in place of the file
    truncated, // a real database cut to its first kilobyte
    folder, // a folder where the file belongs
    dataFolderIsAFile, // ~/Kelo itself is a plain file
};

// ~/Kelo/kelo.sqlite of home (the file, or the folder in its place).
QString databasePath(const QString &home);
void make(Kind kind, const QString &home);
// What lies at path: a file's bytes, "folder:" and its entries, or nothing.
QByteArray snapshot(const QString &path);

// The sqlite3 tool holding the database at path in an exclusive transaction, as another program
// writing it would, until release() or destruction (or for 60 s at the most); its transaction
// is rolled back, so it changes nothing.
class ExclusiveHolder final
{
public:
    explicit ExclusiveHolder(const QString &databasePath);
    ~ExclusiveHolder();
    bool isHolding() const { return m_holding; }
    void release();

private:
    QTemporaryDir m_folder;
    QProcess m_sqlite;
    bool m_holding = false;
};

// A real database (made by the sqlite3 tool, rollback journal, one memo) and another program
// holding an exclusive lock on it until release() or destruction.
class LockHolder final
{
public:
    explicit LockHolder(const QString &home);
    bool isHolding() const { return m_holder && m_holder->isHolding(); }
    void release();

private:
    std::unique_ptr<ExclusiveHolder> m_holder;
};

inline constexpr char kLockedMemoId[] = "LOCKED-MEMO";

} // namespace BadDatabases
