#include "core/OutputBatch.h"

#include "core/OutputFiles.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>

namespace {

// Why the folder cannot hold files (made when missing), or 0.
int unusableFolder(const QString &folder)
{
    errno = 0;
    if (QDir().mkpath(folder))
        return 0;
    const QFileInfo info(folder);
    if (info.exists() && !info.isDir())
        return ENOTDIR;
    return errno != 0 ? errno : ENOENT;
}

WholeFile::Result notWritten(int errorCode, const QString &path)
{
    WholeFile::Result result;
    result.errorCode = errorCode;
    result.error = WholeFile::describe(errorCode);
    result.path = path;
    return result;
}

} // namespace

OutputBatch::OutputBatch(const QString &folder)
    : m_folder(folder)
    , m_folderError(unusableFolder(folder))
    , m_batch(folder)
{ }

WholeFile::Result OutputBatch::add(const QString &name, const WholeFile::Producer &produce)
{
    const QString path = QDir(m_folder).filePath(name);
    if (name.isEmpty() || name.contains(QLatin1Char('/')) || name == QLatin1String(".")
        || name == QLatin1String(".."))
        return notWritten(EINVAL, path);
    if (m_folderError != 0)
        return notWritten(m_folderError, path);
    return m_batch.add(
        [folder = m_folder, name] { return OutputFiles::freeFileName(folder, name); }, produce);
}

QList<WholeFile::Result> OutputBatch::finish()
{
    return m_batch.finish();
}
