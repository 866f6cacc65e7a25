#pragma once

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>

// Application folders of desktop entries written by the launcher tests.
namespace LauncherTest {

// Writes text as the file at folder/relativePath (sub-folders made); the file's path.
inline QString writeEntry(const QString &folder, const QString &relativePath, const QString &text)
{
    const QString path = folder + u'/' + relativePath;
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return {};
    file.write(text.toUtf8());
    return path;
}

// An application entry named name, whose program (true) is installed, with more lines.
inline QString application(const QString &name, const QString &more = {})
{
    return QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=true %U\n%2")
        .arg(name, more);
}

} // namespace LauncherTest
