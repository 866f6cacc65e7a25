/*
 * Keeps the state of a PDF viewer: the opened document, its page sizes, the current page, the zoom
 * and the page images drawn so far. Opening and rendering are handed to runners, and their results
 * come back through callbacks that compare a generation number before touching any state. Views
 * read the getters after changed() and ask for page images, which are drawn on demand and
 * announced by pageRendered().
 */
#include "core/documents/PdfPreviewSession.h"

#include "core/pdf/PdfPages.h"

#include <algorithm>
#include <mutex>

// The document of the file shown, opened once: its renders all read it, one thread at a time.
struct PdfPreviewSession::SharedDocument
{
    explicit SharedDocument(const QString &path)
        : document(path)
    { }
    // Held around each use of document, since a render can still be running when the next one
    // starts.
    std::mutex mutex;
    PdfPages::Document document;
};

namespace {

struct Opened
{
    std::shared_ptr<PdfPreviewSession::SharedDocument> document;
    QList<QSizeF> pageSizes;
    QString error;
};

// What the document shows once opened.
Opened describe(const std::shared_ptr<PdfPreviewSession::SharedDocument> &shared)
{
    Opened opened;
    const PdfPages::Document &document = shared->document;
    // The document's own explanation takes precedence over the general text below.
    if (const QString reason = document.problem(); !reason.isEmpty()) {
        opened.error = reason;
        return opened;
    }
    if (!document.isOpen() || document.pageCount() <= 0) {
        opened.error = QStringLiteral("文件已损坏或不是 PDF");
        return opened;
    }
    // Handed out only when there is something to show. After an error m_document stays null, and
    // pageImage() starts no render.
    opened.document = shared;
    // All sizes are read now, so pageSize() can answer later without waiting for the mutex.
    for (int page = 0; page < document.pageCount(); ++page)
        opened.pageSizes.append(document.displayedSize(page));
    return opened;
}

} // namespace

PdfPreviewSession::PdfPreviewSession(QObject *parent)
    : QObject(parent)
{ }

void PdfPreviewSession::open(const QString &path)
{
    // Each result carries the number current at its start. If file A starts with 1 and file B with
    // 2 before A is ready, A's result finds 2 and is dropped.
    const quint64 generation = ++m_generation;
    m_path = path;
    m_isLoading = true;
    clearFileState();
    emit changed();
    m_document.reset();
    m_opens.run(
        this,
        [path] {
            auto document = std::make_shared<SharedDocument>(path);
            const std::lock_guard lock(document->mutex);
            return describe(document);
        },
        [this, generation](const Opened &opened) {
            if (generation != m_generation)
                return;
            m_document = opened.document;
            m_isLoading = false;
            m_pageSizes = opened.pageSizes;
            if (!opened.error.isEmpty())
                m_errorMessage = QStringLiteral("无法打开此 PDF 文档: ") + opened.error;
            emit changed();
        });
}

void PdfPreviewSession::close()
{
    // Makes results still on their way outdated, so they cannot bring the closed file back.
    ++m_generation;
    m_document.reset();
    m_path.clear();
    m_isLoading = false;
    clearFileState();
    emit changed();
}

// Callers raise m_generation first; otherwise a late render could put a page of the old file into
// the emptied table. The zoom is not reset and carries over to the next file.
void PdfPreviewSession::clearFileState()
{
    m_errorMessage.clear();
    m_pageSizes.clear();
    m_pages.clear();
    m_pending.clear();
    m_currentPage = 0;
    m_isFitToWidth = true;
}

QSizeF PdfPreviewSession::pageSize(int page) const
{
    return page >= 0 && page < m_pageSizes.size() ? m_pageSizes.at(page) : QSizeF();
}

QString PdfPreviewSession::pageIndicator() const
{
    if (m_pageSizes.isEmpty())
        return {};
    // Pages count from 0 inside and from 1 on display: page 0 of 12 reads "1 / 12".
    return QStringLiteral("%1 / %2").arg(m_currentPage + 1).arg(m_pageSizes.size());
}

void PdfPreviewSession::setCurrentPage(int page)
{
    // The inner max keeps the upper bound at 0 when there are no pages; std::clamp requires bounds
    // in order, and pageCount() - 1 would be -1.
    page = std::clamp(page, 0, std::max(0, pageCount() - 1));
    if (page == m_currentPage)
        return;
    m_currentPage = page;
    emit changed();
}

void PdfPreviewSession::previousPage()
{
    setCurrentPage(m_currentPage - 1);
}

void PdfPreviewSession::nextPage()
{
    setCurrentPage(m_currentPage + 1);
}

void PdfPreviewSession::setZoom(double zoom, bool fitted)
{
    zoom = std::clamp(zoom, minZoom, maxZoom);
    if (zoom == m_zoom && fitted == m_isFitToWidth)
        return;
    if (zoom != m_zoom) {
        // Drawings at the old zoom are of no use any more.
        ++m_generation;
        m_pages.clear();
        // Outdated renders return before removing their entry, so the set must be emptied along
        // with the generation change. A page left in it would never be requested again.
        m_pending.clear();
    }
    m_zoom = zoom;
    m_isFitToWidth = fitted;
    emit changed();
}

void PdfPreviewSession::setFittedZoom(double zoom)
{
    // Ignored once the user has picked a zoom, so a resized view does not override that choice.
    if (m_isFitToWidth)
        setZoom(zoom, true);
}

void PdfPreviewSession::zoomIn()
{
    setZoom(m_zoom * zoomFactor, false);
}

void PdfPreviewSession::zoomOut()
{
    setZoom(m_zoom / zoomFactor, false);
}

void PdfPreviewSession::fitToWidth()
{
    if (m_isFitToWidth)
        return;
    // Only the mode changes here; the matching zoom arrives through setFittedZoom().
    m_isFitToWidth = true;
    emit changed();
}

QImage PdfPreviewSession::pageImage(int page)
{
    // Never waits for a drawing: it returns the stored image, or an empty one while a render is
    // under way. Callers ask again after pageRendered().
    if (page < 0 || page >= pageCount())
        return {};
    const auto found = m_pages.constFind(page);
    if (found != m_pages.constEnd())
        return *found;
    if (m_pending.contains(page) || !m_document)
        return {};
    // Marked before the render starts, so repeated calls for the same page do not queue it twice.
    m_pending.insert(page);
    const quint64 generation = m_generation;
    // The captured shared pointer keeps the document alive for this render even if the session
    // closes it or opens another file meanwhile. The zoom is copied, so the worker reads no
    // session members.
    m_renders.run(
        this,
        [document = m_document, page, zoom = m_zoom] {
            const std::lock_guard lock(document->mutex);
            return document->document.render(page, zoom);
        },
        [this, generation, page](const QImage &image) {
            if (generation != m_generation)
                return;
            m_pending.remove(page);
            // An empty image is stored too, so a page that yields none is not rendered again on
            // every call.
            m_pages.insert(page, image);
            emit pageRendered(page);
        });
    return {};
}
