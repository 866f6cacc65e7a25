#pragma once

#include <QObject>
#include <QPointer>
#include <QProcess>
#include <QString>
#include <QTimer>

#include <deque>
#include <functional>
#include <memory>

class QTemporaryDir;

// Turns word-processing documents and presentations into PDF with LibreOffice run headless: the
// program (soffice, else libreoffice, found on PATH) is started with an argument list, never a
// shell, in a process group of its own, with a profile of its own in the conversion's temporary
// folder (so that conversions of other processes never share one); the group is killed after the
// time limit or when the conversion is cancelled. One conversion runs at a time; the others wait. A
// finished PDF is kept in the cache folder, named by the SHA-256 of the file's path, size and
// modification time, written by rename, so a second preview of the same file shows at once and a
// changed file converts anew.
class OfficeDocumentConverter final : public QObject
{
    Q_OBJECT

public:
    struct Result
    {
        QString pdfPath; // empty on failure
        bool fromCache = false;
        QString error; // the message to show; empty on success
    };
    using Done = std::function<void(const Result &result)>;

    static constexpr int defaultTimeoutMs = 120'000;

    explicit OfficeDocumentConverter(QObject *parent = nullptr);
    ~OfficeDocumentConverter() override;

    // The program's one converter (one conversion runs at a time), made on first use and gone
    // with the application object. Main thread.
    static OfficeDocumentConverter &shared();

    // The program to run: soffice, else libreoffice; empty when neither is on PATH.
    static QString findProgram();
    // Where the PDF of the file as it is now is kept.
    static QString cachedPdfPath(const QString &path);
    static QString missingProgramMessage();

    // Converts path (or answers from the cache on the next turn of the event loop) and calls done
    // on the main thread, unless context is gone or the conversion was cancelled by then.
    void convert(const QString &path, QObject *context, Done done);
    // Drops every waiting conversion of context and kills the running one if it is context's.
    void cancel(QObject *context);

    void setTimeoutMs(int ms) { m_timeoutMs = ms; }
    bool isBusy() const { return m_process != nullptr; }
    // The running program's process id (0 when none), for tests.
    qint64 runningProcessId() const;

private:
    struct Job
    {
        QString path;
        QPointer<QObject> context;
        Done done;
    };

    void startNext();
    void finish(const Result &result);
    void killGroup();

    std::deque<Job> m_waiting;
    std::unique_ptr<Job> m_running;
    QString m_runningInput; // the path LibreOffice was given for it
    QProcess *m_process = nullptr;
    std::unique_ptr<QTemporaryDir> m_outputFolder;
    QTimer m_timeout;
    int m_timeoutMs = defaultTimeoutMs;
    bool m_timedOut = false;
    qint64 m_group = 0; // the running program's process group
};
