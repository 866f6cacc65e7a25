#pragma once

#include "support/StoredRows.h"

#include <QByteArray>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QString>
#include <QStringList>

// Fixtures of the database browser's tests: SQLite files made by the sqlite3 tool, and what a
// file and its folder hold, to show that reading changed nothing.
namespace DatabaseTest {

// Runs the script through the sqlite3 tool on file; its standard output, or nothing on failure.
inline std::optional<QString> sqlite3Tool(const QString &file, const QString &script)
{
    QProcess process;
    process.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), file });
    if (!process.waitForStarted())
        return std::nullopt;
    process.write(script.toUtf8());
    process.closeWriteChannel();
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit
        || process.exitCode() != 0)
        return std::nullopt;
    return QString::fromUtf8(process.readAllStandardOutput());
}

inline QByteArray fileHash(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(&file);
    return hash.result().toHex();
}

inline QStringList entries(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System, QDir::Name);
}

// A table of n rows (id, name) made with a recursive query.
inline QString tableOfRows(const QString &table, int rows)
{
    if (rows < 1)
        return QStringLiteral("CREATE TABLE \"%1\" (id INTEGER PRIMARY KEY, name TEXT);\n")
            .arg(table);
    return QStringLiteral("CREATE TABLE \"%1\" (id INTEGER PRIMARY KEY, name TEXT);\n"
                          "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                          "i < %2) INSERT INTO \"%1\" (id, name) SELECT i, 'row ' || i FROM n;\n")
        .arg(table)
        .arg(rows);
}

// A file whose table "t" of 20,000 rows has 8 KiB of its pages overwritten, made by the sqlite3
// tool; whether the tool itself then calls it malformed. The first rows stay readable.
inline bool damagedTable(const QString &file)
{
    if (!sqlite3Tool(file,
            QStringLiteral("PRAGMA page_size = 4096;\n") + tableOfRows(QStringLiteral("t"), 20000)))
        return false;
    QFile damaged(file);
    if (!damaged.open(QIODevice::ReadWrite) || damaged.size() < 50 * 4096
        || !damaged.seek(40 * 4096))
        return false;
    damaged.write(QByteArray(8192, '\x5a'));
    damaged.close();
    QProcess tool;
    tool.start(QStringLiteral("sqlite3"),
        { QStringLiteral("-batch"), file, QStringLiteral("SELECT COUNT(*) FROM t;") });
    if (!tool.waitForFinished(60000))
        return false;
    return QString::fromUtf8(tool.readAllStandardError()).contains(QStringLiteral("malformed"));
}

} // namespace DatabaseTest
