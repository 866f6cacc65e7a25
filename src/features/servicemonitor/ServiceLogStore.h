#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

// The captured output of each service, in memory only: at most kMaxLines lines per service, the
// oldest dropped first, and a line longer than kMaxLineBytes split into lines of at most that
// many bytes (between UTF-8 sequences), so a flood without line feeds keeps memory and work per
// read bounded. Bytes come from the reader thread as they were read: a line or a UTF-8 sequence
// cut by a read waits for the rest, bytes that are no UTF-8 become U+FFFD, empty lines are left
// out and a carriage return before a line feed stays. Safe to use from any thread.
class ServiceLogStore final
{
public:
    static constexpr int kMaxLines = 300;
    static constexpr qsizetype kMaxLineBytes = 16 * 1024;

    // Output as read from the service's pipe.
    void appendOutput(const QString &id, const QByteArray &bytes);
    // The end of the service's output: an unfinished last line becomes a line.
    void finishOutput(const QString &id);
    // Kelo's own text: each non-empty piece between line feeds is a line.
    void appendText(const QString &id, const QString &text);
    QStringList lines(const QString &id) const;
    void clear(const QString &id);

private:
    struct Log
    {
        QStringList lines;
        QByteArray unfinished; // bytes after the last line feed, fewer than kMaxLineBytes + 1
    };
    // Output bytes of one line (no line feed): in pieces of at most kMaxLineBytes.
    static void addLine(Log &log, QByteArrayView bytes);
    static void dropOldest(Log &log);

    mutable QMutex m_mutex;
    QHash<QString, Log> m_logs;
};
