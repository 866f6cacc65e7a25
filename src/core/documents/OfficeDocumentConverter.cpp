/*
 * Answers requests for a PDF from a queue, running at most one external process at a time.
 * convert() appends a job; startNext() takes jobs from the front and either answers at once, from
 * the cache or with an error, or starts the process and returns. The process handlers then clean
 * up, call finish() and go on to the next job. A non-null m_process means busy, and m_running
 * holds the current job until finish() takes it. Timeout and cancellation merely kill the process
 * group and leave the cleanup to the finished handler.
 */
#include "core/documents/OfficeDocumentConverter.h"

#include "platform/ProcessSignals.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

namespace {

QString cacheRoot()
{
    return QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation)
        + QStringLiteral("/Kelo");
}

QString documentsFolder()
{
    return cacheRoot() + QStringLiteral("/documents");
}

QString failure(const QString &reason)
{
    return QStringLiteral("文档预览生成失败: ") + reason;
}

} // namespace

OfficeDocumentConverter::OfficeDocumentConverter(QObject *parent)
    : QObject(parent)
{
    m_timeout.setSingleShot(true);
    connect(&m_timeout, &QTimer::timeout, this, [this] {
        // Set before the kill, so the finished handler can tell a timeout from a crash.
        m_timedOut = true;
        killGroup();
    });
}

OfficeDocumentConverter::~OfficeDocumentConverter()
{
    m_waiting.clear();
    if (m_process) {
        // Disconnected first, since waitForFinished() would otherwise run the finished handler,
        // which deletes the process and starts another job in the middle of destruction.
        m_process->disconnect(this);
        killGroup();
        m_process->waitForFinished(5000);
        delete m_process;
        m_process = nullptr;
    }
}

OfficeDocumentConverter &OfficeDocumentConverter::shared()
{
    // A static pointer rather than a static object: the application object deletes the converter
    // as its child. The application must therefore exist at the first call.
    static OfficeDocumentConverter *const converter
        = new OfficeDocumentConverter(QCoreApplication::instance());
    return *converter;
}

QString OfficeDocumentConverter::findProgram()
{
    QString program = QStandardPaths::findExecutable(QStringLiteral("soffice"));
    if (program.isEmpty())
        program = QStandardPaths::findExecutable(QStringLiteral("libreoffice"));
    return program;
}

QString OfficeDocumentConverter::missingProgramMessage()
{
    return QStringLiteral(
        "未安装 LibreOffice，无法在应用内预览此文档。请安装 libreoffice-writer-nogui 与 "
        "libreoffice-impress-nogui，或使用「外部打开」。");
}

QString OfficeDocumentConverter::cachedPdfPath(const QString &path)
{
    const RegularFile::Status status = RegularFile::status(path);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(RegularFile::encodeName(QFileInfo(path).absoluteFilePath()));
    hash.addData(QByteArray::number(status.size));
    // Size and modification time are part of the name, so an edited file gets a new name and the
    // PDF of its former state is no longer found.
    hash.addData(QByteArray::number(status.modified.toMSecsSinceEpoch()));
    return documentsFolder() + QLatin1Char('/') + QString::fromLatin1(hash.result().toHex())
        + QStringLiteral(".pdf");
}

qint64 OfficeDocumentConverter::runningProcessId() const
{
    return m_process ? m_process->processId() : 0;
}

void OfficeDocumentConverter::convert(const QString &path, QObject *context, Done done)
{
    // The path is made absolute now, because the job may wait and the working directory could
    // change before it runs.
    m_waiting.push_back({ QFileInfo(path).absoluteFilePath(), context, std::move(done) });
    // While a process runs, its handlers start the next job, so nothing is posted. Several calls
    // in one turn may post several starts; the extra ones find a process running or the queue
    // empty and do nothing.
    if (!m_process)
        QMetaObject::invokeMethod(
            this, [this] { startNext(); }, Qt::QueuedConnection);
}

void OfficeDocumentConverter::cancel(QObject *context)
{
    std::erase_if(m_waiting, [context](const Job &job) { return job.context == context; });
    if (m_running && m_running->context == context) {
        // Only the callback is dropped. The job itself stays, because the finished handler still
        // reads its path and startNext() must not run before the process has ended.
        m_running->done = nullptr;
        killGroup();
    }
}

void OfficeDocumentConverter::startNext()
{
    // Jobs answered without a process go round the loop again; the first one that starts a process
    // leaves the function.
    while (!m_process && !m_waiting.empty()) {
        Job job = std::move(m_waiting.front());
        m_waiting.pop_front();
        // A context destroyed while its job waited leaves a null QPointer, and the job is skipped
        // without an answer.
        if (!job.context)
            continue;
        // Must be set before any finish() below, which takes the job to answer from here.
        m_running = std::make_unique<Job>(std::move(job));
        const QString cached = cachedPdfPath(m_running->path);
        if (QFileInfo::exists(cached)) {
            finish({ cached, true, {} });
            continue;
        }
        const RegularFile::Status status = RegularFile::status(m_running->path);
        if (!status.isRegularFile) {
            // A FIFO or device named like a document would hold LibreOffice till the time limit.
            finish({ {}, false,
                failure(status.exists ? RegularFile::notRegularFileText()
                                      : QStringLiteral("文件不存在")) });
            continue;
        }
        const QString program = findProgram();
        if (program.isEmpty()) {
            finish({ {}, false, missingProgramMessage() });
            continue;
        }
        QDir().mkpath(documentsFolder());
        // Beside the cache, so the finished PDF moves in by rename.
        m_outputFolder = std::make_unique<QTemporaryDir>(
            documentsFolder() + QStringLiteral("/convert-XXXXXX"));
        // A profile of its own: LibreOffice refuses a second conversion on a profile in use, and
        // another process (kelo-probe) may convert at the same time.
        const QString profile
            = QUrl::fromLocalFile(m_outputFolder->path() + QStringLiteral("/profile"))
                  .toString(QUrl::FullyEncoded);
        // A name that is no UTF-8 cannot be passed as an argument (Qt writes arguments in
        // UTF-8): LibreOffice reads the file through a link of a name of our own to its bytes.
        QString input = m_running->path;
        if (RegularFile::displayText(input) != input) {
            // The suffix is kept, so a .docx is read as source.docx and its PDF appears as
            // source.pdf. If the link cannot be made, the original path is passed on.
            const QString link = m_outputFolder->path() + QStringLiteral("/source.")
                + QFileInfo(RegularFile::displayText(input)).suffix();
            if (::symlink(
                    RegularFile::encodeName(input).constData(), QFile::encodeName(link).constData())
                == 0)
                input = link;
        }
        // Kept because the finished handler derives the name of the produced PDF from the path
        // that was passed, which may be the link.
        m_runningInput = input;
        m_process = new QProcess(this);
        m_process->setProgram(program);
        m_process->setArguments({ QStringLiteral("--headless"), QStringLiteral("--norestore"),
            QStringLiteral("--nolockcheck"), QStringLiteral("--nologo"),
            QStringLiteral("-env:UserInstallation=") + profile, QStringLiteral("--convert-to"),
            QStringLiteral("pdf"), QStringLiteral("--outdir"), m_outputFolder->path(), input });
        m_process->setProcessChannelMode(QProcess::MergedChannels);
        // Its own process group: the helpers it starts are killed with it.
        ProcessSignals::startInOwnGroup(*m_process);
        m_timedOut = false;
        connect(m_process, &QProcess::finished, this,
            [this](int exitCode, QProcess::ExitStatus status) {
                m_timeout.stop();
                // Read before the process is let go, as the output may be needed for the error
                // text.
                const QByteArray output = m_process->readAll();
                // Helpers left in the group go with it.
                killGroup();
                // The system may reuse the number once the group is gone, so it is forgotten at
                // once.
                m_group = 0;
                m_process->deleteLater();
                m_process = nullptr;
                // completeBaseName() removes just the last suffix: "a.b.docx" gives "a.b.pdf".
                const QString produced = m_outputFolder->path() + QLatin1Char('/')
                    + QFileInfo(m_runningInput).completeBaseName() + QStringLiteral(".pdf");
                Result result;
                // Tested first, because a killed process also reports an abnormal exit and would
                // otherwise get the general message.
                if (m_timedOut) {
                    result.error = failure(QStringLiteral("转换超时"));
                } else if (status != QProcess::NormalExit || exitCode != 0
                    || !QFileInfo::exists(produced)) {
                    const QString said = QString::fromLocal8Bit(output).trimmed();
                    // The last line of the output serves as the reason. Trimming beforehand
                    // matters, as a trailing newline would make that line empty.
                    result.error = failure(said.isEmpty()
                            ? QStringLiteral("LibreOffice 退出码 %1").arg(exitCode)
                            : said.section(QLatin1Char('\n'), -1));
                } else {
                    const QString cached = cachedPdfPath(m_running->path);
                    // QFile::rename() does not overwrite an existing file, so an older one has to
                    // go first.
                    QFile::remove(cached);
                    if (QFile::rename(produced, cached))
                        result.pdfPath = cached;
                    else
                        result.error = failure(QStringLiteral("无法写入缓存"));
                }
                // Deletes the temporary folder with its profile and link, so it has to come after
                // the PDF was moved out.
                m_outputFolder.reset();
                // Before startNext(), which would replace m_running and lose this job's answer.
                finish(result);
                startNext();
            });
        connect(m_process, &QProcess::errorOccurred, this, [this](QProcess::ProcessError error) {
            // A process that failed to start emits no finished signal, so it is cleaned up here.
            // After other errors, such as a crash, the finished handler does the work.
            if (error != QProcess::FailedToStart || !m_process)
                return;
            m_timeout.stop();
            m_group = 0;
            m_process->deleteLater();
            m_process = nullptr;
            m_outputFolder.reset();
            finish({ {}, false, failure(QStringLiteral("无法启动 LibreOffice")) });
            startNext();
        });
        m_process->start();
        // The process leads its own group, so its id is also the group's id.
        m_group = m_process->processId();
        m_timeout.start(m_timeoutMs);
        return;
    }
}

void OfficeDocumentConverter::finish(const Result &result)
{
    // Moving the job out leaves m_running empty before anything is answered. A cancelled job has
    // no callback and ends silently.
    std::unique_ptr<Job> job = std::move(m_running);
    if (job && job->context && job->done) {
        // Answered on the next turn: a cached result never calls back inside convert().
        QMetaObject::invokeMethod(
            job->context.data(), [done = job->done, result] { done(result); },
            Qt::QueuedConnection);
    }
}

void OfficeDocumentConverter::killGroup()
{
    ProcessSignals::killGroup(pid_t(m_group));
}
