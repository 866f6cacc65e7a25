#include "core/OutputFiles.h"

#include "platform/RegularFile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cerrno>

namespace OutputFiles {

QString freeFileName(const QString &folder, const QString &name)
{
    // Looked at by the bytes the names keep (RegularFile::decodeName), as the writer writes them.
    const QDir directory(folder);
    if (!RegularFile::status(directory.filePath(name)).exists)
        return name;
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    const bool hasExtension = dot > 0;
    const QString base = hasExtension ? name.left(dot) : name;
    const QString extension = hasExtension ? name.mid(dot) : QString();
    for (int counter = 1;; ++counter) {
        const QString candidate = base + QLatin1Char('_') + QString::number(counter) + extension;
        if (!RegularFile::status(directory.filePath(candidate)).exists)
            return candidate;
    }
}

QString fittedName(const QString &name, const QString &tail)
{
    // Room for a counter of freeFileName ("_12345").
    constexpr qsizetype kCounterBytes = 6;
    const qsizetype room = kMostNameBytes - kCounterBytes - tail.toUtf8().size();
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, name);
    graphemes.toEnd();
    qsizetype end = name.size();
    while (end > 0 && QStringView(name).first(end).toUtf8().size() > room)
        end = std::max<qsizetype>(graphemes.toPreviousBoundary(), 0);
    return name.left(end) + tail;
}

namespace {

// The free name for name in folder, asked again for each try (another writer may take one).
WholeFile::NextName freeNames(const QString &folder, const QString &name)
{
    return [folder, name] { return freeFileName(folder, name); };
}

// Why no file can be made for name in folder, or 0 when one can (the folder made when missing).
int unusableTarget(const QString &folder, const QString &name)
{
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return EINVAL;
    errno = 0;
    if (QDir().mkpath(folder))
        return 0;
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return ENOTDIR;
    return errno != 0 ? errno : ENOENT;
}

WholeFile::Result notWritten(int errorCode, const QString &folder, const QString &name)
{
    WholeFile::Result result;
    result.errorCode = errorCode;
    result.error = WholeFile::describe(result.errorCode);
    result.path = QDir(folder).filePath(name);
    return result;
}

} // namespace

WholeFile::Result writeNewFile(
    const QString &folder, const QString &name, const WholeFile::Producer &produce)
{
    if (const int error = unusableTarget(folder, name))
        return notWritten(error, folder, name);
    return WholeFile::create(folder, freeNames(folder, name), produce);
}

WholeFile::Result writeNewFile(const QString &folder, const QString &name, const QByteArray &bytes)
{
    return writeNewFile(
        folder, name, [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); });
}

QString timestampText(const QDateTime &when)
{
    return QLocale::c().toString(when.toLocalTime(), QStringLiteral("yyyyMMdd_HHmmss"));
}

} // namespace OutputFiles
