#include "features/servicemonitor/ServiceLauncher.h"

#include "platform/ProcessSignals.h"
#include "platform/SystemdUserScope.h"
#include "platform/TildePath.h"

#include <QFileInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <spawn.h>
#include <unistd.h>

#include <vector>

extern char **environ;

namespace ServiceLauncher {
namespace {

struct SpawnSetup
{
    posix_spawn_file_actions_t actions {};
    posix_spawnattr_t attributes {};

    SpawnSetup()
    {
        posix_spawn_file_actions_init(&actions);
        posix_spawnattr_init(&attributes);
        // A session of its own; signals as a fresh program expects them.
        sigset_t all;
        sigfillset(&all);
        sigset_t none;
        sigemptyset(&none);
        posix_spawnattr_setsigdefault(&attributes, &all);
        posix_spawnattr_setsigmask(&attributes, &none);
        posix_spawnattr_setflags(
            &attributes, POSIX_SPAWN_SETSID | POSIX_SPAWN_SETSIGDEF | POSIX_SPAWN_SETSIGMASK);
    }
    ~SpawnSetup()
    {
        posix_spawn_file_actions_destroy(&actions);
        posix_spawnattr_destroy(&attributes);
    }
    SpawnSetup(const SpawnSetup &) = delete;
    SpawnSetup &operator=(const SpawnSetup &) = delete;
};

struct CStrings
{
    std::vector<QByteArray> bytes;
    std::vector<char *> pointers;

    explicit CStrings(const QList<QByteArray> &list)
    {
        bytes.assign(list.begin(), list.end());
        for (QByteArray &entry : bytes)
            pointers.push_back(entry.data());
        pointers.push_back(nullptr);
    }
};

} // namespace

QString shellProgram()
{
    static const QString shell = QFileInfo(QStringLiteral("/bin/zsh")).isExecutable()
        ? QStringLiteral("/bin/zsh")
        : QStringLiteral("/bin/bash");
    return shell;
}

QString searchPath(const QString &inherited)
{
    QStringList folders { TildePath::expand(QStringLiteral("~/.local/bin")),
        QStringLiteral("/home/linuxbrew/.linuxbrew/bin"),
        QStringLiteral("/home/linuxbrew/.linuxbrew/sbin"), QStringLiteral("/usr/local/bin"),
        QStringLiteral("/usr/bin"), QStringLiteral("/bin"), QStringLiteral("/usr/sbin"),
        QStringLiteral("/sbin") };
    if (!inherited.isEmpty())
        folders.append(inherited);
    return folders.join(QLatin1Char(':'));
}

QStringList environment()
{
    QStringList entries;
    QString inheritedPath;
    for (char **entry = environ; entry && *entry; ++entry) {
        const QString text = QString::fromLocal8Bit(*entry);
        if (text.startsWith(QLatin1String("PATH=")))
            inheritedPath = text.mid(5);
        else if (!text.startsWith(QLatin1String("APP_ENV=")))
            entries.append(text);
    }
    entries.append(QStringLiteral("PATH=") + searchPath(inheritedPath));
    entries.append(QStringLiteral("APP_ENV=development"));
    return entries;
}

Child start(const QString &command, const QString &folder, const QString &scopeUnit)
{
    Child child;
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        child.error = errno;
        return child;
    }
    SpawnSetup setup;
    posix_spawn_file_actions_addopen(&setup.actions, 0, "/dev/null", O_RDONLY, 0);
    posix_spawn_file_actions_adddup2(&setup.actions, pipeFds[1], 1);
    posix_spawn_file_actions_adddup2(&setup.actions, pipeFds[1], 2);
    const QByteArray folderBytes = QFile::encodeName(TildePath::expand(folder));
    posix_spawn_file_actions_addchdir_np(&setup.actions, folderBytes.constData());

    QByteArray program = QFile::encodeName(shellProgram());
    QList<QByteArray> argumentBytes { program, "-c", command.toLocal8Bit() };
    const QString systemdRun
        = scopeUnit.isEmpty() ? QString() : SystemdUserScope::launcherProgram();
    if (!systemdRun.isEmpty()) {
        argumentBytes.clear();
        for (const QString &argument :
            SystemdUserScope::launchArguments(scopeUnit, shellProgram(), command))
            argumentBytes.append(argument.toLocal8Bit());
        program = QFile::encodeName(systemdRun);
        child.scoped = true;
    }
    CStrings arguments(argumentBytes);
    QList<QByteArray> environmentBytes;
    for (const QString &entry : environment())
        environmentBytes.append(entry.toLocal8Bit());
    CStrings environmentStrings(environmentBytes);

    pid_t pid = -1;
    const int result = posix_spawn(&pid, program.constData(), &setup.actions, &setup.attributes,
        arguments.pointers.data(), environmentStrings.pointers.data());
    ::close(pipeFds[1]);
    if (result != 0) {
        ::close(pipeFds[0]);
        child.error = result;
        return child;
    }
    child.pid = pid;
    child.outputFd = pipeFds[0];
    // Our own unreaped child: its pid cannot change hands before this.
    child.pidfd = ProcessSignals::openPidfd(pid);
    return child;
}

void handToDrain(int outputFd)
{
    if (outputFd < 0)
        return;
    SpawnSetup setup;
    posix_spawn_file_actions_adddup2(&setup.actions, outputFd, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&setup.actions, 2, "/dev/null", O_WRONLY, 0);
    char cat[] = "/bin/cat";
    char *arguments[] = { cat, nullptr };
    pid_t pid = -1;
    posix_spawn(&pid, cat, &setup.actions, &setup.attributes, arguments, environ);
    ::close(outputFd);
}

} // namespace ServiceLauncher
