/*
 * Checks the name and folder before handing an output to the shared batch, which finish() then
 * completes.
 */
#include "core/OutputBatch.h"

#include "core/OutputFiles.h"

OutputBatch::OutputBatch(const QString &folder)
    : m_folder(folder)
    , m_batch(folder)
{ }

WholeFile::Result OutputBatch::add(
    const OutputFiles::OutputName &name, const WholeFile::Producer &produce)
{
    if (const int error = OutputFiles::unusableTarget(m_folder, name))
        return OutputFiles::notWritten(error, m_folder, name);
    // The lambda copies folder and name, so it does not depend on the caller's objects.
    return m_batch.add(
        [folder = m_folder, name] { return OutputFiles::freeFileName(folder, name); }, produce);
}

QList<WholeFile::Result> OutputBatch::finish()
{
    return m_batch.finish();
}
