#pragma once

#include "features/imagetools/StitchStudioState.h"

#include <QHash>
#include <QPixmap>
#include <QPointer>
#include <QWidget>

class PaintedButton;
class QVariantAnimation;

// One row of the stitch list: the drag handle, the position, a thumbnail, the name and size, and
// the up, down and remove buttons; the indicator line above or below while a dragged row would
// land there. A press and a small move drag the row (its id as plain text); a click toggles the
// selection; the pointer over it points at its image. It takes only plain-text drags, and only
// those of a row of this list (known through the studio state).
class ImageStitchRow final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal bodyHeight = 38;
    static constexpr qreal indicatorHeight = 9;

    ImageStitchRow(StitchStudioState &state, const StitchImageItem &item, QWidget *parent);

    const QUuid &itemId() const { return m_id; }
    int index() const { return m_index; }
    void setIndex(int index);
    // The look of the row now (from the state), its height and its body's top.
    StitchRowLook look() const { return m_state.rowLook(m_index); }
    qreal rowHeight() const;
    qreal bodyTop() const;
    PaintedButton *upButton() const { return m_up; }
    PaintedButton *downButton() const { return m_down; }
    PaintedButton *removeButton() const { return m_remove; }
    QRectF handleRect() const;
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool event(QEvent *event) override;

private:
    void placeButtons();
    const StitchImageItem *item() const;

    StitchStudioState &m_state;
    QUuid m_id;
    int m_index = 0;
    QPixmap m_thumbnail;
    PaintedButton *m_up = nullptr;
    PaintedButton *m_down = nullptr;
    PaintedButton *m_remove = nullptr;
    std::optional<QPointF> m_pressPoint;
};

// The rows of the stitch list, one per image in stitching order, 5 points apart. A reorder by a
// drop or a canvas swap slides the rows to their new places.
class ImageStitchImageList final : public QWidget
{
    Q_OBJECT

public:
    ImageStitchImageList(StitchStudioState &state, QWidget *parent);

    QList<ImageStitchRow *> rows() const; // in list order
    void sync();
    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place(bool animated, int durationMs);

    StitchStudioState &m_state;
    QList<QPointer<ImageStitchRow>> m_rows;
    QPointer<QVariantAnimation> m_animation;
    int m_height = 0;
};
