/*
 * Sorts SQLite result codes into the three kinds of database problem and words each kind for the
 * user in Chinese, filling in the stored path and SQLite's message.
 */
#include "core/DatabaseProblem.h"

#include <sqlite3.h>

std::optional<DatabaseProblem::Kind> DatabaseProblem::kindOf(int sqliteResult)
{
    // The low byte of an extended code is its primary code: SQLITE_IOERR_READ, 266, gives 10,
    // which is SQLITE_IOERR.
    switch (sqliteResult & 0xff) {
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
        return Kind::damaged;
    case SQLITE_CANTOPEN:
    case SQLITE_PERM:
    case SQLITE_READONLY:
    case SQLITE_IOERR:
    case SQLITE_AUTH:
    case SQLITE_FULL:
        return Kind::unreadable;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        return Kind::busy;
    default:
        // Constraint and SQL errors end here, and so does SQLITE_OK: an empty result does not mean
        // that the call succeeded.
        return std::nullopt;
    }
}

QString DatabaseProblem::title() const
{
    switch (kind) {
    case Kind::damaged:
        return QStringLiteral("数据库文件已损坏");
    case Kind::unreadable:
        return QStringLiteral("无法打开数据库文件");
    case Kind::busy:
        return QStringLiteral("数据库正被其他程序占用");
    }
    return {};
}

QString DatabaseProblem::message() const
{
    switch (kind) {
    case Kind::damaged:
        // Both arguments go in with one arg() call, so a "%2" inside the path is not taken for a
        // placeholder.
        return QStringLiteral("无法读取 %1（%2）。\nKelo 没有写入或覆盖这个文件。请从备份恢复它，"
                              "或把它移到别处后重新打开 Kelo，将新建一个空的数据库。")
            .arg(path, detail);
    case Kind::unreadable:
        return QStringLiteral("无法打开 %1（%2）。\n请确认这个位置是一个可以读写的文件。"
                              "Kelo 没有写入或覆盖任何内容。")
            .arg(path, detail);
    case Kind::busy:
        return QStringLiteral("另一个程序锁定了 %1（%2）。\nKelo 会每隔几秒重试一次，"
                              "锁定解除后自动载入数据。")
            .arg(path, detail);
    }
    return {};
}

QString DatabaseProblem::summary() const
{
    return QStringLiteral("%1: %2 (%3)").arg(title(), path, detail);
}
