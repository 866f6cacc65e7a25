#include "core/OutputFiles.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>

namespace OutputFiles {

QString freeFileName(const QString &folder, const QString &name)
{
    const QDir directory(folder);
    if (!QFileInfo::exists(directory.filePath(name)))
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    for (int counter = 1;; ++counter) {
        const QString candidate = base + QLatin1Char('_') + QString::number(counter) + extension;
        if (!QFileInfo::exists(directory.filePath(candidate)))
            return candidate;
    }
}

QString reserveFile(const QString &folder, const QString &name)
{
    const QDir directory(folder);
    // Another writer may take the free name between the look and the creation: look again.
    for (int attempt = 0; attempt < 1000; ++attempt) {
        const QString path = directory.filePath(freeFileName(folder, name));
        QFile file(path);
        if (file.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            return path;
        if (!QFileInfo::exists(path))
            return QString();
    }
    return QString();
}

QString partialFileTemplate(const QString &folder)
{
    return QDir(folder).filePath(QStringLiteral(".kelo-XXXXXX.part"));
}

void removeLeftoverPartialFiles(const QString &folder)
{
    const QDateTime before = QDateTime::currentDateTime().addSecs(-60);
    const QFileInfoList files = QDir(folder).entryInfoList({ QStringLiteral(".kelo-*.part") },
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoSymLinks);
    for (const QFileInfo &file : files) {
        if (file.isFile() && file.lastModified() < before)
            QFile::remove(file.absoluteFilePath());
    }
}

QString timestampText(const QDateTime &when)
{
    return QLocale::c().toString(when.toLocalTime(), QStringLiteral("yyyyMMdd_HHmmss"));
}

} // namespace OutputFiles
