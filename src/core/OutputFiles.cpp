#include "core/OutputFiles.h"

#include "platform/RegularFile.h"
#include "platform/UserFolders.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTextBoundaryFinder>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <utility>

namespace OutputFiles {

OutputName::OutputName(const QString &name)
{
    // A leading dot starts no extension: ".hidden" is all stem.
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    stem = dot > 0 ? name.left(dot) : name;
    tail = dot > 0 ? name.mid(dot) : QString();
}

OutputName::OutputName(QString stem, QString tail)
    : stem(std::move(stem))
    , tail(std::move(tail))
{ }

namespace {

// Room kept by fittedName for a counter of freeFileName ("_12345").
constexpr qsizetype kCounterBytes = 6;

// The bytes a name is stored with.
qsizetype storedBytes(const QString &name)
{
    return RegularFile::encodeName(name).size();
}

QString withoutLeadingDots(QString text)
{
    qsizetype dots = 0;
    while (dots < text.size() && text.at(dots) == QLatin1Char('.'))
        ++dots;
    return text.remove(0, dots);
}

// text shortened at its end, a whole grapheme at a time, until fits takes it (or it is empty).
QString shortened(const QString &text, const std::function<bool(const QString &)> &fits)
{
    QTextBoundaryFinder graphemes(QTextBoundaryFinder::Grapheme, text);
    graphemes.toEnd();
    qsizetype end = text.size();
    while (end > 0 && !fits(text.left(end)))
        end = std::max<qsizetype>(graphemes.toPreviousBoundary(), 0);
    return text.left(end);
}

// A name split where a counter goes: stem, the tail before its extension, the extension.
struct Parts
{
    QString stem;
    QString middle;
    QString extension;
};

Parts partsOf(const OutputName &name)
{
    Parts parts;
    parts.stem = withoutLeadingDots(name.stem);
    const QString tail = parts.stem.isEmpty() ? withoutLeadingDots(name.tail) : name.tail;
    const qsizetype dot = tail.lastIndexOf(QLatin1Char('.'));
    const bool extension = dot > 0 || (dot == 0 && !parts.stem.isEmpty());
    parts.middle = extension ? tail.left(dot) : tail;
    parts.extension = extension ? tail.mid(dot) : QString();
    return parts;
}

// stem + middle + counter + extension within room bytes: the stem shortened first, then the
// middle; the counter and the extension are kept. Still too long when the extension alone is.
QString composed(const Parts &parts, const QString &counter, qsizetype room)
{
    const QString end = counter + parts.extension;
    const QString stem = shortened(parts.stem,
        [&](const QString &kept) { return storedBytes(kept + parts.middle + end) <= room; });
    const QString middle
        = !stem.isEmpty() ? parts.middle : shortened(parts.middle, [&](const QString &kept) {
              return storedBytes(kept + end) <= room;
          });
    // A tail shortened to nothing may leave a dot in front.
    return withoutLeadingDots(stem + middle + end);
}

} // namespace

QString freeFileName(const QString &folder, const OutputName &name)
{
    // Looked at by the bytes the names keep (RegularFile::decodeName), as the writer writes them.
    const QDir directory(folder);
    const Parts parts = partsOf(name);
    for (int counter = 0;; ++counter) {
        const QString candidate = composed(parts,
            counter == 0 ? QString() : QLatin1Char('_') + QString::number(counter), kMostNameBytes);
        if (candidate.isEmpty() || !RegularFile::status(directory.filePath(candidate)).exists)
            return candidate;
    }
}

QString fittedName(const QString &name, const QString &tail)
{
    const Parts parts = partsOf({ name, tail });
    return composed(
        { parts.stem, parts.middle + parts.extension, {} }, {}, kMostNameBytes - kCounterBytes);
}

namespace {

// The free name for name in folder, asked again for each try (another writer may take one).
WholeFile::NextName freeNames(const QString &folder, const OutputName &name)
{
    return [folder, name] { return freeFileName(folder, name); };
}

// Why no output named name can be made in folder, or 0 when one can: EINVAL for a name that
// holds "/" or NUL or nothing but dots, else why the folder (made when missing) cannot hold it.
int unusableTarget(const QString &folder, const OutputName &name)
{
    const QString whole = name.stem + name.tail;
    if (withoutLeadingDots(whole).isEmpty() || whole.contains(QLatin1Char('/'))
        || whole.contains(QChar(0)))
        return EINVAL;
    errno = 0;
    if (QDir().mkpath(folder))
        return 0;
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return ENOTDIR;
    return errno != 0 ? errno : ENOENT;
}

// The result of an output that was not written for that reason.
WholeFile::Result notWritten(int errorCode, const QString &folder, const OutputName &name)
{
    WholeFile::Result result;
    result.errorCode = errorCode;
    result.error = WholeFile::describe(result.errorCode);
    result.path = QDir(folder).filePath(name.stem + name.tail);
    return result;
}

} // namespace

WholeFile::Result writeNewFile(
    const QString &folder, const OutputName &name, const WholeFile::Producer &produce)
{
    if (const int error = unusableTarget(folder, name))
        return notWritten(error, folder, name);
    return WholeFile::create(folder, freeNames(folder, name), produce);
}

WholeFile::Result writeNewFile(
    const QString &folder, const OutputName &name, const QByteArray &bytes)
{
    return writeNewFile(
        folder, name, [&bytes](QIODevice &device) { return device.write(bytes) == bytes.size(); });
}

Batch::Batch(const QString &folder)
    : m_folder(folder)
    , m_batch(folder)
{ }

WholeFile::Result Batch::add(const OutputName &name, const WholeFile::Producer &produce)
{
    if (const int error = unusableTarget(m_folder, name))
        return notWritten(error, m_folder, name);
    return m_batch.add(freeNames(m_folder, name), produce);
}

QList<WholeFile::Result> Batch::finish()
{
    return m_batch.finish();
}

QString folderName(const QString &folder)
{
    const QString path = QDir::cleanPath(folder);
    return path == QDir::cleanPath(UserFolders::downloadsFolder())
        ? QStringLiteral("下载")
        : RegularFile::displayText(QFileInfo(path).fileName());
}

QString timestampText(const QDateTime &when)
{
    return QLocale::c().toString(when.toLocalTime(), QStringLiteral("yyyyMMdd_HHmmss"));
}

} // namespace OutputFiles
