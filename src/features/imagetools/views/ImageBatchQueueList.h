#pragma once

#include "features/imagetools/ImageToolRecords.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QPixmap>
#include <QUuid>

class ActivitySpinner;
class ImageToolsViewModel;

// The batch queue as one painted list: a card per queued image with its thumbnail (filling the
// 48-point square, cropped), its name (elided in the middle), format, pixel size and byte size,
// its status (waiting, a spinner, done with the size change, failed with the reason as tooltip)
// and its buttons: reveal the output, send to the editor, remove (not during a run). Only the
// rows in view are laid out and painted, so a queue of thousands scrolls like a short one; the
// buttons are hit-tested in the rows.
class ImageBatchQueueList final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr qreal kPadding = 14;
    static constexpr qreal kSpacing = 8;
    static constexpr qreal kRowHeight = 66;
    static constexpr qreal kThumbnail = 48;

    enum class RowButton { reveal, editor, remove };

    explicit ImageBatchQueueList(ImageToolsViewModel &viewModel, QWidget *parent = nullptr);

    // Geometry in the viewport's coordinates, for the row at index of the queue.
    QRectF rowRect(qsizetype index) const;
    // The button's rectangle; empty when the row does not show it.
    QRectF buttonRect(qsizetype index, RowButton button) const;
    QRectF statusRect(qsizetype index) const;
    QRectF thumbnailRect(qsizetype index) const;
    bool isButtonEnabled(RowButton button) const;
    // Rows laid out and painted by the last paint.
    int paintedRows() const { return m_paintedRows; }
    QList<ActivitySpinner *> visibleSpinners() const;
    // The tooltip at a point of the viewport (a button's, or a failure's reason), and where it
    // holds.
    QString toolTipAt(QPointF point, QRectF *area = nullptr) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    struct Hit
    {
        qsizetype row = -1;
        std::optional<RowButton> button;
        bool onStatus = false;
    };
    struct RowLayout
    {
        QRectF card;
        QRectF thumbnail;
        QRectF name;
        QRectF detail;
        QRectF status;
        QRectF reveal;
        QRectF editor;
        QRectF remove;
    };

    RowLayout rowLayout(qsizetype index) const;
    Hit hitAt(QPointF point) const;
    qsizetype firstVisibleRow() const;
    qsizetype lastVisibleRow() const; // one past
    void sync();
    void updateScrollBar();
    void placeSpinners();
    void paintRow(QPainter &painter, const RowLayout &layout, const ImageBatchItem &item);
    QPixmap thumbnail(const ImageBatchItem &item);
    void press(const Hit &hit);

    ImageToolsViewModel &m_viewModel;
    Hit m_pressed;
    QList<ActivitySpinner *> m_spinners;
    struct CachedThumbnail
    {
        qint64 key = 0;
        qreal ratio = 0;
        QPixmap pixmap;
    };
    QHash<QUuid, CachedThumbnail> m_thumbnails;
    int m_paintedRows = 0;
};
