#include "features/servicemonitor/ServiceLauncher.h"

#include "platform/TildePath.h"

#include <QFileInfo>

extern char **environ;

namespace ServiceLauncher {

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

QByteArray serviceMark(const QString &serviceId)
{
    return "KELO_SERVICE_ID=" + serviceId.toUtf8();
}

QStringList environment(const QString &serviceId)
{
    QStringList entries;
    QString inheritedPath;
    for (char **entry = environ; entry && *entry; ++entry) {
        const QString text = QString::fromLocal8Bit(*entry);
        if (text.startsWith(QLatin1String("PATH=")))
            inheritedPath = text.mid(5);
        else if (!text.startsWith(QLatin1String("APP_ENV="))
            && !text.startsWith(QLatin1String("KELO_SERVICE_ID=")))
            entries.append(text);
    }
    entries.append(QStringLiteral("PATH=") + searchPath(inheritedPath));
    entries.append(QStringLiteral("APP_ENV=development"));
    entries.append(QString::fromUtf8(serviceMark(serviceId)));
    return entries;
}

} // namespace ServiceLauncher
