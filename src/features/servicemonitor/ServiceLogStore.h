#pragma once

#include <QByteArray>
#include <QHash>
#include <QMutex>
#include <QString>
#include <QStringList>

// The captured output of each service, in memory only: at most kMaxLines lines per service, the
// oldest dropped first. Bytes come from the reader thread as they were read: a line or a UTF-8
// sequence cut by a read waits for the rest, bytes that are no UTF-8 become U+FFFD, empty lines
// are left out and a carriage return before a line feed stays. Safe to use from any thread.
class ServiceLogStore final
{
public:
    static constexpr int kMaxLines = 300;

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
        QByteArray unfinished; // bytes after the last line feed
    };
    void addLines(Log &log, const QString &text);

    mutable QMutex m_mutex;
    QHash<QString, Log> m_logs;
};
