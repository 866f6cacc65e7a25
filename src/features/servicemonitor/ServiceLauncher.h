#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <sys/types.h>

// Starting a service's command as a child of Kelo: the shell with "-c" and the command, in its
// own session (so its whole process group can be stopped), stdin /dev/null, stdout and stderr on
// one pipe that Kelo reads. Given a scope unit, the shell runs through systemd-run in that user
// scope (systemd-run puts itself in the scope and then becomes the shell: the pid stays the same).
namespace ServiceLauncher {

// /bin/zsh when it is installed, else /bin/bash.
QString shellProgram();
// The environment of a service: Kelo's own, with the extended PATH and APP_ENV=development.
QStringList environment();
// The PATH a service gets in front of (or in place of) inherited.
QString searchPath(const QString &inherited);

struct Child
{
    pid_t pid = -1;
    int outputFd = -1; // the reading end of the output pipe (close-on-exec)
    int pidfd = -1;
    int error = 0; // errno of a failed start
    bool scoped = false; // launched through systemd-run
};

// scopeUnit empty, or systemd-run not installed: the shell directly.
Child start(const QString &command, const QString &folder, const QString &scopeUnit = {});

// Hands a pipe that Kelo stops reading to /bin/cat in its own session, writing to /dev/null, so the
// service neither blocks on a full pipe nor dies of SIGPIPE once Kelo is gone. Closes outputFd.
void handToDrain(int outputFd);

} // namespace ServiceLauncher
