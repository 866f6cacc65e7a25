#include "platform/FileManager.h"

#include "platform/RegularFile.h"

#include <QClipboard>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QStringList>
#include <QTimer>
#include <QUrl>

#include <memory>
#include <utility>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace FileManager {

void copyFileToClipboard(const QString &path)
{
    QClipboard *clipboard = QGuiApplication::clipboard();
    if (!clipboard)
        return;
    const QUrl file = QUrl::fromLocalFile(path);
    auto *data = new QMimeData;
    data->setUrls({ file });
    data->setData(
        QStringLiteral("x-special/gnome-copied-files"), QByteArray("copy\n") + file.toEncoded());
    clipboard->setMimeData(data);
}

bool openFolder(const QString &folder)
{
    return !folder.isEmpty() && QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
}

namespace {

// How long an opener that has not ended counts as still deciding: past it, one that stays in the
// foreground (xdg-open on a desktop it does not know runs the file manager itself) has opened.
constexpr int kOpenerAnswerMs = 3000;

// Runs xdg-open on url as a process of its own and tells its answer on this thread: ended(true)
// once it exited with 0 or still runs after kOpenerAnswerMs, ended(false) when it failed. False
// at once (ended is not called) when there is no xdg-open or it cannot start.
bool runOpener(const QUrl &url, std::function<void(bool opened)> ended)
{
    const QString opener = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (opener.isEmpty() || !QCoreApplication::instance())
        return false;
    // The process belongs to the application, not to the caller: an opener that stays in the
    // foreground lives on.
    auto *process = new QProcess(QCoreApplication::instance());
    process->setProgram(opener);
    process->setArguments({ url.toString() });
    process->setStandardInputFile(QProcess::nullDevice());
    process->setStandardOutputFile(QProcess::nullDevice());
    process->setStandardErrorFile(QProcess::nullDevice());
    auto answer = std::make_shared<std::function<void(bool)>>(std::move(ended));
    const auto tell = [answer](bool opened) {
        if (*answer)
            std::exchange(*answer, {})(opened);
    };
    QObject::connect(process, &QProcess::finished, process,
        [process, tell](int exitCode, QProcess::ExitStatus status) {
            tell(status == QProcess::NormalExit && exitCode == 0);
            process->deleteLater();
        });
    QTimer::singleShot(kOpenerAnswerMs, process, [process, tell] {
        if (process->state() == QProcess::Running)
            tell(true);
    });
    process->start();
    if (!process->waitForStarted()) {
        delete process;
        return false;
    }
    return true;
}

} // namespace

bool openFolderWatched(const QString &folder, std::function<void()> failed)
{
    const QFileInfo info(folder);
    if (folder.isEmpty() || !info.isDir() || !info.isReadable() || !info.isExecutable())
        return false;
    if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
        return QDesktopServices::openUrl(QUrl::fromLocalFile(folder));
    return runOpener(QUrl::fromLocalFile(folder), [failed](bool opened) {
        if (!opened && failed)
            failed();
    });
}

namespace {

// The folder through xdg-open, watched to its answer (QDesktopServices only says that a launch
// began): answered(false) when it is missing, cannot start or fails.
void openFallback(const QUrl &fallback, const std::function<void(bool)> &answered)
{
    const QFileInfo folder(fallback.toLocalFile());
    if (!folder.isDir() || !runOpener(fallback, answered))
        answered(false);
}

} // namespace

namespace {

// Asks bus's file manager to show path selected; answered runs with whether it did, on this
// thread, once it has answered or failed to within 3 s (it may first have to start).
void askToShowItem(
    const QString &path, const QDBusConnection &bus, std::function<void(bool shown)> answered)
{
    if (!bus.isConnected()) {
        answered(false);
        return;
    }
    QDBusMessage call
        = QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.FileManager1"),
            QStringLiteral("/org/freedesktop/FileManager1"),
            QStringLiteral("org.freedesktop.FileManager1"), QStringLiteral("ShowItems"));
    // A URL that keeps the bytes of a name that is no UTF-8 (RegularFile::fileUrl).
    call << QStringList { RegularFile::fileUrl(path).toString() } << QString();
    auto *watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, 3000));
    QObject::connect(watcher, &QDBusPendingCallWatcher::finished, watcher,
        [watcher, answered = std::move(answered)] {
            answered(!watcher->isError());
            watcher->deleteLater();
        });
}

} // namespace

void revealItem(const QString &path, const QString &fallbackFolder, std::function<void()> failed)
{
    revealItemAnswered(path, fallbackFolder, [failed = std::move(failed)](bool shown) {
        if (!shown && failed)
            failed();
    });
}

void revealItemAnswered(
    const QString &path, const QString &fallbackFolder, std::function<void(bool shown)> answered)
{
    revealItemAnswered(path, fallbackFolder, QDBusConnection::sessionBus(), std::move(answered));
}

void revealItemAnswered(const QString &path, const QString &fallbackFolder,
    const QDBusConnection &bus, std::function<void(bool shown)> answered)
{
    askToShowItem(path, bus,
        [fallback = QUrl::fromLocalFile(fallbackFolder), answered = std::move(answered)](
            bool shown) {
            if (shown)
                answered(true);
            else
                openFallback(fallback, answered);
        });
}

void showWrittenItem(const QString &path, std::function<void()> unanswered)
{
    showWrittenItem(path, QDBusConnection::sessionBus(), std::move(unanswered));
}

void showWrittenItem(
    const QString &path, const QDBusConnection &bus, std::function<void()> unanswered)
{
    askToShowItem(path, bus, [unanswered = std::move(unanswered)](bool shown) {
        if (!shown && unanswered)
            unanswered();
    });
}

namespace {

constexpr qsizetype kSniffBytes = 16 * 1024;

// The first bytes of a regular file, opened without blocking; nothing for anything else.
QByteArray headOfRegularFile(const QString &path)
{
    const RegularFile::OpenedDescriptor opened = RegularFile::openDescriptor(path);
    if (!opened.descriptor)
        return {};
    QByteArray bytes(kSniffBytes, Qt::Uninitialized);
    const ssize_t count = ::pread(opened.descriptor.get(), bytes.data(), size_t(kSniffBytes), 0);
    bytes.resize(count > 0 ? qsizetype(count) : 0);
    return bytes;
}

bool isProgramType(const QMimeType &type)
{
    static const char *const kProgramTypes[]
        = { "application/x-executable", "application/x-sharedlib", "application/x-desktop",
              "application/x-shellscript", "application/x-ms-dos-executable",
              "application/vnd.appimage", "application/x-java-archive" };
    for (const char *name : kProgramTypes) {
        if (type.inherits(QLatin1String(name)))
            return true;
    }
    return false;
}

} // namespace

QString mimeTypeName(const QString &path)
{
    QMimeDatabase database;
    const QFileInfo info(path);
    if (info.isDir())
        return database.mimeTypeForName(QStringLiteral("inode/directory")).name();
    return database.mimeTypeForFileNameAndData(info.fileName(), headOfRegularFile(path)).name();
}

namespace {

bool mayStartNative(const QByteArray &nativePath)
{
    struct stat status
    {
    };
    if (::stat(nativePath.constData(), &status) == 0) {
        if (S_ISDIR(status.st_mode))
            return false;
        if (status.st_mode & (S_IXUSR | S_IXGRP | S_IXOTH))
            return true;
    }
    QMimeDatabase database;
    const QString name = QString::fromUtf8(nativePath.mid(nativePath.lastIndexOf('/') + 1));
    if (isProgramType(database.mimeTypeForFile(name, QMimeDatabase::MatchExtension)))
        return true;
    const QByteArray head = headOfRegularFile(nativePath);
    return !head.isEmpty() && isProgramType(database.mimeTypeForData(head));
}

} // namespace

bool mayStartProgram(const QString &path)
{
    return mayStartNative(QFile::encodeName(path));
}

bool openNativeWithDefaultApplication(const QByteArray &nativePath)
{
    if (mayStartNative(nativePath))
        return false;
    return QDesktopServices::openUrl(
        QUrl::fromEncoded("file://" + nativePath.toPercentEncoding("/")));
}

OpenOutcome openWithDefaultApplication(const QString &path, std::function<void()> failed)
{
    if (mayStartProgram(path)) {
        revealItem(path, QFileInfo(path).absolutePath(), std::move(failed));
        return OpenOutcome::revealed;
    }
    return QDesktopServices::openUrl(QUrl::fromLocalFile(path)) ? OpenOutcome::opened
                                                                : OpenOutcome::failed;
}

} // namespace FileManager
