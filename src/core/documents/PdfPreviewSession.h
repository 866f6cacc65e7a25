#pragma once

#include "platform/BackgroundWork.h"

#include <QHash>
#include <QImage>
#include <QList>
#include <QObject>
#include <QSet>
#include <QSizeF>
#include <QString>

#include <memory>

// What the PDF preview shows of one file: the document opened once off the main thread (its page
// count and page sizes; a FIFO or device named like a PDF gives "不是普通文件"), the pages drawn
// off the main thread from that document at the scale asked for, the page
// shown, and the zoom (fitted to the width, or ×1.25 / ÷1.25 steps within 0.25–4.0). A file that
// cannot be opened gives the error "无法打开此 PDF 文档: " + reason ("文件受密码保护" for one
// protected by a password). Results of an earlier file, or of an earlier scale, are dropped.
class PdfPreviewSession final : public QObject
{
    Q_OBJECT

public:
    static constexpr double minZoom = 0.25;
    static constexpr double maxZoom = 4.0;
    static constexpr double zoomFactor = 1.25;

    explicit PdfPreviewSession(QObject *parent = nullptr);

    void open(const QString &path);
    // Shows nothing; a file still opening or drawing is dropped.
    void close();
    const QString &path() const { return m_path; }

    bool isLoading() const { return m_isLoading; }
    const QString &errorMessage() const { return m_errorMessage; }
    int pageCount() const { return m_pageSizes.size(); }
    // The page as displayed, in points.
    QSizeF pageSize(int page) const;

    // The page shown (0-based) and its indicator "n / N" (empty while nothing is open).
    int currentPage() const { return m_currentPage; }
    QString pageIndicator() const;
    // A page outside the document is brought within it.
    void setCurrentPage(int page);
    bool canGoPrevious() const { return m_currentPage > 0; }
    bool canGoNext() const { return m_currentPage + 1 < pageCount(); }
    void previousPage();
    void nextPage();

    // The zoom in pixels per point; while fitted, the one the view reports for its width.
    double zoom() const { return m_zoom; }
    bool isFitToWidth() const { return m_isFitToWidth; }
    void setFittedZoom(double zoom);
    void zoomIn();
    void zoomOut();
    // "自适应": back to fitting the width.
    void fitToWidth();

    // The page drawn at the zoom, when it has come back; else a null image, and the drawing is
    // asked for (pageRendered follows).
    QImage pageImage(int page);
    // Drawings running.
    int rendersInFlight() const { return m_renders.inFlight(); }

signals:
    void changed();
    void pageRendered(int page);

private:
    void setZoom(double zoom, bool fitted);
    // Forgets what was read of the last file: error, pages, page and fit.
    void clearFileState();

public:
    struct SharedDocument;

private:
    QString m_path;
    std::shared_ptr<SharedDocument> m_document; // once opened, until another file or close
    bool m_isLoading = false;
    QString m_errorMessage;
    QList<QSizeF> m_pageSizes;
    int m_currentPage = 0;
    double m_zoom = 1.0;
    bool m_isFitToWidth = true;
    quint64 m_generation = 0; // a new file or a new zoom
    QHash<int, QImage> m_pages; // at m_zoom
    QSet<int> m_pending;
    BackgroundWork m_opens;
    BackgroundWork m_renders;
};
