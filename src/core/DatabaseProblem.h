#pragma once

#include <QString>

#include <optional>

// Why the application database cannot be used. The window and kelo-probe say so (what failed and
// the file's path) instead of showing empty lists, and nothing is written to the file.
struct DatabaseProblem
{
    enum class Kind {
        damaged, // not a database, or its pages do not read
        unreadable, // cannot be opened or written: rights, a folder in its place, no data folder
        busy, // another program holds a lock on it beyond the busy timeout
    };

    Kind kind = Kind::damaged;
    QString path; // the database file
    QString detail; // SQLite's own message

    bool operator==(const DatabaseProblem &) const = default;

    // The kind a failed SQLite call (primary or extended result code) points at, or nothing
    // for failures of a statement rather than of the file.
    static std::optional<Kind> kindOf(int sqliteResult);

    QString title() const; // "数据库文件已损坏", ...
    QString message() const; // what failed, the path, what Kelo does about it (several lines)
    QString summary() const; // one line: the title, the path and SQLite's message
};
