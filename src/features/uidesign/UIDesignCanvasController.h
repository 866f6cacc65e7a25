#pragma once

#include "features/uidesign/UIDesignCanvasGeometry.h"
#include "features/uidesign/UIDesignDocument.h"

#include <QHash>
#include <QPointF>
#include <QPointer>
#include <QRectF>

#include <functional>
#include <optional>
#include <variant>

class UIDesignViewModel;

// The gesture in progress on the design canvas. Points are canvas points except the pan's
// start, which is a view point.
namespace CanvasDragMode {

struct None
{
};
struct Panning
{
    QPointF startMouse; // view point
    QPointF startPan;
};
struct Marquee
{
    QPointF startPoint;
    QPointF currentPoint;
};
struct Moving
{
    QPointF startCanvasPt;
    QHash<QString, QRectF> initialFrames; // the selection with its descendants
};
struct Resizing
{
    HandlePosition handle = HandlePosition::bottomRight;
    QPointF startCanvasPt;
    QRectF initialFrame;
};
struct Rotating
{
    QPointF center;
    double startAngle = 0;
    double initialRotation = 0;
};
struct Creating
{
    UIElementType type = UIElementType::rectangle;
    QPointF startCanvasPt;
    QPointF currentCanvasPt;
};

using Mode = std::variant<None, Panning, Marquee, Moving, Resizing, Rotating, Creating>;

} // namespace CanvasDragMode

// The canvas's handling of pointer, key, wheel and pinch input, without a widget: it turns view
// points into canvas points with the view model's zoom and pan, keeps the gesture state (drag
// mode, guides, rotation read-out, the Option-hover target, Space held) and changes the design
// only through the view model. The canvas widget forwards its events here, sets cursor() after
// each and repaints when repaintRequested runs.
//
// A press snapshots the design for moves, resizes, rotations and plain clicks; drag steps write
// the model in place; the release asks for one save.
class UIDesignCanvasController final
{
public:
    explicit UIDesignCanvasController(UIDesignViewModel *viewModel = nullptr);

    UIDesignViewModel *viewModel() const;

    QPointF canvasPoint(QPointF viewPoint) const;
    QPointF viewPoint(QPointF canvasPoint) const;

    // Pointer. clickCount is 2 for the second press of a double click.
    void mousePress(QPointF view, Qt::KeyboardModifiers modifiers, int clickCount = 1);
    void mouseDrag(QPointF view, Qt::KeyboardModifiers modifiers);
    void mouseRelease();
    void mouseMove(QPointF view, Qt::KeyboardModifiers modifiers);
    void modifiersChanged(Qt::KeyboardModifiers modifiers);
    // Keys: true when the canvas acted on it (else it passes on).
    bool keyPress(int key, Qt::KeyboardModifiers modifiers, bool autoRepeat);
    bool keyRelease(int key, bool autoRepeat);
    // Space is let go when the canvas loses the focus or the window is deactivated.
    void releaseSpace();
    // Wheel deltas in view points; zoom (Ctrl held) zooms about view by 1 + dy·0.005.
    void scroll(QPointF view, QPointF delta, bool zoom);
    void pinch(QPointF view, double magnification);

    const CanvasDragMode::Mode &dragMode() const { return m_dragMode; }
    const QList<double> &verticalGuides() const { return m_verticalGuides; }
    const QList<double> &horizontalGuides() const { return m_horizontalGuides; }
    const std::optional<double> &rotationIndicatorAngle() const { return m_rotationIndicatorAngle; }
    const std::optional<UIDesignElement> &altHoverTarget() const { return m_altHoverTarget; }
    bool isSpacePressed() const { return m_isSpacePressed; }
    Qt::CursorShape cursor() const { return m_cursor; }

    std::function<void()> repaintRequested;
    // The image tool's click: the page asks for the picture file.
    std::function<void()> imageRequested;

private:
    void repaint() const;
    void zoomAbout(QPointF view, double factor);
    void moveStep(const CanvasDragMode::Moving &moving, QPointF p);
    void commitDrag();

    QPointer<UIDesignViewModel> m_viewModel;
    CanvasDragMode::Mode m_dragMode;
    QList<double> m_verticalGuides;
    QList<double> m_horizontalGuides;
    std::optional<double> m_rotationIndicatorAngle;
    std::optional<UIDesignElement> m_altHoverTarget;
    bool m_isSpacePressed = false;
    Qt::CursorShape m_cursor = Qt::ArrowCursor;
};
