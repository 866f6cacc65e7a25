#pragma once

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

#include <functional>

class QVariantAnimation;
class WhiteboardViewModel;

// A painted panel over the canvas whose buttons are regions of it: hovering repaints, a press and
// release on the same region runs its action, a region's tooltip shows on hover. Wheel events go
// on to the canvas underneath, which pans and zooms over its overlays too.
class WhiteboardOverlayWidget : public QWidget
{
    Q_OBJECT

public:
    struct Region
    {
        QRectF rect;
        QString tooltip;
        std::function<void()> action;
    };

    explicit WhiteboardOverlayWidget(WhiteboardViewModel &viewModel, QWidget *parent);

    // The regions in the widget's coordinates.
    virtual QList<Region> regions() const = 0;
    int hoveredRegion() const { return m_hovered; }
    // Runs the action of the region at a point, as a click would (tests).
    bool clickAt(QPointF point);

protected:
    WhiteboardViewModel &m_viewModel;

    int regionAt(QPointF point) const;
    bool event(QEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    int m_hovered = -1;
    int m_pressed = -1;
};

// Bottom right: zoom out, the zoom percentage (back to 100 %), zoom in and centre the view.
class WhiteboardZoomPanel final : public WhiteboardOverlayWidget
{
    Q_OBJECT

public:
    WhiteboardZoomPanel(
        WhiteboardViewModel &viewModel, std::function<void()> resetView, QWidget *parent);
    QList<Region> regions() const override;
    QSize sizeHint() const override;
    QString percentText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<void()> m_resetView;
};

// Bottom left: the eight key hints.
class WhiteboardHintStrip final : public WhiteboardOverlayWidget
{
    Q_OBJECT

public:
    WhiteboardHintStrip(WhiteboardViewModel &viewModel, QWidget *parent);
    QList<Region> regions() const override { return {}; }
    QSize sizeHint() const override;
    static QList<std::pair<QString, QString>> hints();
    // A narrow canvas shows the first hints that fit within width (none: the strip hides).
    void fitTo(int width);
    int shownCount() const { return m_shown; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize sizeFor(qsizetype count) const;
    qsizetype m_shown = hints().size();
};

// Top centre while two or more cards are selected: the count, group, the six colours, duplicate,
// delete and deselect. It slides in from the top edge with a fade.
class WhiteboardSelectionBar final : public WhiteboardOverlayWidget
{
    Q_OBJECT

public:
    WhiteboardSelectionBar(WhiteboardViewModel &viewModel, QWidget *parent);
    QList<Region> regions() const override;
    QSize sizeHint() const override;
    QString countText() const;
    // Shows or hides the bar as the selection says, sliding; placed at the top of width.
    // Shown for two or more selected cards; sliding from the top with a fade only when animated.
    void follow(int canvasWidth, bool animated);
    // Whether it is shown or on its way in.
    bool isShowing() const { return m_showing; }
    void finishAnimation();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    struct Layout;
    Layout layout() const;
    void place();

    QVariantAnimation *m_slide = nullptr;
    bool m_showing = false;
    int m_canvasWidth = 0;
    int m_count = 0;
};

// In the middle of an empty board: the symbol, "白板暂无卡片", the hint and the button that makes
// the first card. Only the button takes the pointer.
class WhiteboardEmptyPrompt final : public WhiteboardOverlayWidget
{
    Q_OBJECT

public:
    WhiteboardEmptyPrompt(WhiteboardViewModel &viewModel, QWidget *parent);
    QList<Region> regions() const override;
    QSize sizeHint() const override;
    QRectF buttonRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;
};

// Over everything while the space bar is held or a hand drag runs: a drag anywhere pans the
// board one to one; otherwise it lets the pointer through to the canvas.
class WhiteboardHandOverlay final : public QWidget
{
    Q_OBJECT

public:
    WhiteboardHandOverlay(WhiteboardViewModel &viewModel, QWidget *parent);

    bool isSpacePressed() const { return m_spacePressed; }
    void setSpacePressed(bool pressed);
    bool isMouseDown() const { return m_mouseDown; }
    bool isActive() const { return m_spacePressed || m_mouseDown; }

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void refresh();

    WhiteboardViewModel &m_viewModel;
    bool m_spacePressed = false;
    bool m_mouseDown = false;
    QPointF m_last;
};
