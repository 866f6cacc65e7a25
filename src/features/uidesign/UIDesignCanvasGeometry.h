#pragma once

#include "features/uidesign/UIDesignDocument.h"

#include <QList>
#include <QPointF>
#include <QRectF>
#include <QSet>
#include <QString>

#include <optional>

// The eight resize handles of an element's box, in drawing and hit-testing order.
enum class HandlePosition {
    topLeft,
    topCenter,
    topRight,
    middleLeft,
    middleRight,
    bottomLeft,
    bottomCenter,
    bottomRight,
};

// The pure geometry of the design canvas: which element or handle lies under a point, what a
// drag step does to a box, an angle or the element list. Points are canvas points; lengths given
// in view points are divided by the zoom by the caller's zoom argument. Boxes are half-open:
// the right and bottom edges lie outside.
namespace UIDesignCanvasGeometry {

QList<HandlePosition> allHandlePositions();
// The point of the unrotated box a handle stands for.
QPointF handlePoint(const QRectF &box, HandlePosition handle);
// The cursor of a handle: crosshair at the corners, up-down at the top and bottom middles,
// left-right at the side middles.
Qt::CursorShape cursorFor(HandlePosition handle);

QPointF centre(const UIDesignElement &element);
// p turned about the element's centre by minus its rotation: the point in the element's
// unrotated frame.
QPointF localPoint(const UIDesignElement &element, QPointF p);
bool boxContains(const QRectF &box, QPointF p);

// The width of a frame's name label as the hit test counts it: max(min(11·n + 24, width), 80),
// n the UTF-16 length of the name.
double frameLabelWidth(const UIDesignElement &frame);

// The group at the top of e's chain of group parents (e itself when its parent is no group).
// A chain that comes back to an element already passed stops there.
const UIDesignElement &outermostGroup(
    const QList<UIDesignElement> &elements, const UIDesignElement &e);

// The visible, unlocked element under p, or null. Frame labels answer first. With climbGroups
// a member of a group gives its outermost group; without it (a double click) groups are passed
// over, so the member under the pointer answers, and a group answers only when none of its own
// members is there.
const UIDesignElement *hitTest(const QList<UIDesignElement> &elements, QPointF p, bool climbGroups);

// The handle of the element under p (squares of 12 ÷ zoom), or nothing.
std::optional<HandlePosition> handleAt(const UIDesignElement &element, QPointF p, double zoom);
// The rotation knob's centre: 24 ÷ zoom above the middle of the top edge (in the local frame).
QPointF knobCentre(const UIDesignElement &element, double zoom);
// Whether a mouse-down at p starts a rotation of the single selected element: within 14 ÷ zoom
// of the knob, or 6 to 26 ÷ zoom from a corner (inside and outside the box).
bool startsRotation(const UIDesignElement &element, QPointF p, double zoom);

// ids with the ids of all their descendants, breadth first.
QSet<QString> idsWithDescendants(const QSet<QString> &ids, const QList<UIDesignElement> &elements);

// One step of moving the single element movedId whose box was start, by (dx, dy): snaps like
// edges (left, centre, right; top, centre, bottom) of every other visible element closer than
// 5 ÷ zoom, the last match winning, every match keeping its guide.
struct Snap
{
    double dx = 0;
    double dy = 0;
    QList<double> verticalGuides; // canvas x
    QList<double> horizontalGuides; // canvas y
};
Snap snap(const QList<UIDesignElement> &elements, const QString &movedId, const QRectF &start,
    double dx, double dy, double zoom);

// The box of a resize step by (dx, dy) from initial; nothing when the width or the height
// would fall below 4 (the step is then ignored).
std::optional<QRectF> resizedBox(
    HandlePosition handle, const QRectF &initial, double dx, double dy);

// The angle of p about centre, degrees (atan2, y downwards).
double angleAbout(QPointF centre, QPointF p);
// The rotation of a rotate step: the turn since the start added to the initial rotation, in
// [0, 360); with Shift rounded to 15° (halves away from zero, so 352.5 gives 360).
double rotationFor(double angle, double startAngle, double initialRotation, bool shift);

// What a creation drag from s to c makes: a click adds the type's default element at s; a drag
// the element in the dragged box (a line or arrow from s to c).
struct Creation
{
    std::optional<QPointF> clickPoint; // addElement(type, point)
    std::optional<UIDesignElement> element; // addElementInRect(element)
};
Creation creation(UIElementType type, QPointF s, QPointF c);
// The outline shown while dragging: the spanned box, at least 2 × 2.
QRectF previewBox(QPointF s, QPointF c);

// Attaches the moved elements (the selection, frames left out) to the last frame holding their
// centre, or detaches them from a frame they have left; group parents stay.
void reparentAtDrop(QList<UIDesignElement> &elements, const QSet<QString> &selection);

} // namespace UIDesignCanvasGeometry
