/*
 * Keeps a waiting list and a set of running ids: want() replaces the list, startMore() moves rows
 * from its head to workers while a slot is free, and each finished decode frees its slot and calls
 * startMore() again.
 */
#include "features/pdftools/ImageThumbnailQueue.h"

#include "features/pdftools/PdfProcessingModule.h"

ImageThumbnailQueue::ImageThumbnailQueue(QObject *owner, Made made)
    : m_owner(owner)
    , m_made(std::move(made))
{ }

void ImageThumbnailQueue::want(const QList<Row> &rows)
{
    m_wanted.clear();
    for (const Row &row : rows) {
        if (!m_running.contains(row.id))
            m_wanted << row;
    }
    startMore();
}

void ImageThumbnailQueue::startMore()
{
    while (!m_wanted.isEmpty() && m_running.size() < parallel) {
        const Row row = m_wanted.takeFirst();
        m_running.insert(row.id);
        m_work.run(
            m_owner,
            [path = row.path] {
                const PdfProcessingModule::Functions *pdf = PdfProcessingModule::functions();
                return pdf ? pdf->loadImageThumbnail(path)
                           : PdfProcessingService::ImageThumbnail { nullptr,
                                 PdfProcessingModule::unavailable().error->description };
            },
            [this, id = row.id](const PdfProcessingService::ImageThumbnail &made) {
                // The id is released before m_made runs, so a want() made from that callback can
                // ask for the same row again.
                m_running.remove(id);
                m_made(id, made);
                startMore();
            });
    }
}
