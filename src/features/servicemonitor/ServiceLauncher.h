#pragma once

#include <QString>
#include <QStringList>

// What a service's command is started with: the shell that runs it with "-c", and its environment.
// The launch itself (a session of its own, its output on a pipe) is ServiceMachine::launch.
namespace ServiceLauncher {

// /bin/zsh when it is installed, else /bin/bash.
QString shellProgram();
// The environment of a service: Kelo's own, with the extended PATH and APP_ENV=development.
QStringList environment();
// The PATH a service gets in front of (or in place of) inherited.
QString searchPath(const QString &inherited);

} // namespace ServiceLauncher
