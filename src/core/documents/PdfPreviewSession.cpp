#include "core/documents/PdfPreviewSession.h"

#include "core/pdf/PdfPages.h"
#include "platform/RegularFile.h"

#include <QFileInfo>

#include <algorithm>

namespace {

struct Opened
{
    QList<QSizeF> pageSizes;
    QString error;
    bool isLocked = false;
};

// A password given is tried instead of one remembered, and remembered when it opens the file.
Opened openDocument(const QString &path, const QString &password = QString())
{
    Opened opened;
    const QFileInfo info(path);
    if (!info.exists()) {
        opened.error = QStringLiteral("文件不存在");
        return opened;
    }
    if (!info.isReadable()) {
        opened.error = QStringLiteral("没有读取权限");
        return opened;
    }
    if (const QString reason = RegularFile::check(path);
        reason == RegularFile::notRegularFileText()) {
        opened.error = reason;
        return opened;
    }
    const PdfPages::Document document(path, password);
    if (document.isLocked()) {
        opened.isLocked = true;
        return opened;
    }
    if (!document.isOpen() || document.pageCount() <= 0) {
        opened.error = QStringLiteral("文件已损坏或不是 PDF");
        return opened;
    }
    if (!password.isEmpty())
        PdfPages::rememberPassword(path, password);
    for (int page = 0; page < document.pageCount(); ++page)
        opened.pageSizes.append(document.displayedSize(page));
    return opened;
}

} // namespace

PdfPreviewSession::PdfPreviewSession(QObject *parent)
    : QObject(parent)
{ }

void PdfPreviewSession::unlock(const QString &password)
{
    if (!m_needsPassword || m_path.isEmpty())
        return;
    m_isCheckingPassword = true;
    emit changed();
    const quint64 generation = ++m_generation;
    m_opens.run(
        this, [path = m_path, password] { return openDocument(path, password); },
        [this, generation](const Opened &opened) {
            if (generation != m_generation)
                return;
            m_isCheckingPassword = false;
            if (opened.isLocked) {
                m_wasPasswordWrong = true;
                emit changed();
                return;
            }
            m_needsPassword = false;
            m_wasPasswordWrong = false;
            m_pageSizes = opened.pageSizes;
            if (!opened.error.isEmpty())
                m_errorMessage = QStringLiteral("无法打开此 PDF 文档: ") + opened.error;
            emit changed();
        });
}

void PdfPreviewSession::open(const QString &path)
{
    const quint64 generation = ++m_generation;
    m_path = path;
    m_isLoading = true;
    m_needsPassword = false;
    m_wasPasswordWrong = false;
    m_isCheckingPassword = false;
    m_errorMessage.clear();
    m_pageSizes.clear();
    m_pages.clear();
    m_pending.clear();
    m_currentPage = 0;
    m_isFitToWidth = true;
    emit changed();
    m_opens.run(
        this, [path] { return openDocument(path); },
        [this, generation](const Opened &opened) {
            if (generation != m_generation)
                return;
            m_isLoading = false;
            m_needsPassword = opened.isLocked;
            m_pageSizes = opened.pageSizes;
            if (!opened.error.isEmpty())
                m_errorMessage = QStringLiteral("无法打开此 PDF 文档: ") + opened.error;
            emit changed();
        });
}

void PdfPreviewSession::close()
{
    ++m_generation;
    m_path.clear();
    m_isLoading = false;
    m_needsPassword = false;
    m_wasPasswordWrong = false;
    m_isCheckingPassword = false;
    m_errorMessage.clear();
    m_pageSizes.clear();
    m_pages.clear();
    m_pending.clear();
    m_currentPage = 0;
    m_isFitToWidth = true;
    emit changed();
}

QSizeF PdfPreviewSession::pageSize(int page) const
{
    return page >= 0 && page < m_pageSizes.size() ? m_pageSizes.at(page) : QSizeF();
}

QString PdfPreviewSession::pageIndicator() const
{
    if (m_pageSizes.isEmpty())
        return {};
    return QStringLiteral("%1 / %2").arg(m_currentPage + 1).arg(m_pageSizes.size());
}

void PdfPreviewSession::setCurrentPage(int page)
{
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
        m_pending.clear();
    }
    m_zoom = zoom;
    m_isFitToWidth = fitted;
    emit changed();
}

void PdfPreviewSession::setFittedZoom(double zoom)
{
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
    m_isFitToWidth = true;
    emit changed();
}

QImage PdfPreviewSession::pageImage(int page)
{
    if (page < 0 || page >= pageCount())
        return {};
    const auto found = m_pages.constFind(page);
    if (found != m_pages.constEnd())
        return *found;
    if (m_pending.contains(page))
        return {};
    m_pending.insert(page);
    const quint64 generation = m_generation;
    m_renders.run(
        this,
        [path = m_path, page, zoom = m_zoom] {
            return PdfPages::Document(path).render(page, zoom);
        },
        [this, generation, page](const QImage &image) {
            if (generation != m_generation)
                return;
            m_pending.remove(page);
            m_pages.insert(page, image);
            emit pageRendered(page);
        });
    return {};
}
