#pragma once

#include <QString>
#include <QStringList>

// What a service's command is started with: the shell that runs it with "-c", and its environment.
// The launch itself (a session of its own, its output on a pipe) is ServiceMachine::launch.
namespace ServiceLauncher {

// /bin/zsh when it is installed, else /bin/bash.
QString shellProgram();
// The environment of a service: Kelo's own, with the extended PATH, APP_ENV=development and the
// service's mark (serviceMark).
QStringList environment(const QString &serviceId);
// "KELO_SERVICE_ID=" and the service's id: every process its command starts carries it in its
// environment, so what the command leaves running is found again after it has left the session
// and group Kelo gave it (a daemon that forked and called setsid) and its parent has ended, and a
// stored process is known to be the service's.
QByteArray serviceMark(const QString &serviceId);
// The PATH a service gets in front of (or in place of) inherited.
QString searchPath(const QString &inherited);

} // namespace ServiceLauncher
