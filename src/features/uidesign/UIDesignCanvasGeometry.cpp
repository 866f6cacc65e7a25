/*
 * Does the arithmetic behind the canvas gestures without keeping any state: apart from
 * reparentAtDrop, which edits the list it is given, the functions only compute results from their
 * arguments. Pointer positions are canvas points, and the reach of handles, knob and snapping is a
 * view distance divided by zoom, which must not be zero. For a rotated element the pointer is
 * turned back through localPoint and then compared with the plain box. The order of the list is
 * the stacking order, later elements on top, so hit tests walk it backwards.
 */
#include "features/uidesign/UIDesignCanvasGeometry.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace UIDesignCanvasGeometry {

namespace {

// The handle, knob, ring and snap values are view distances, divided by zoom where they are used:
// a handle 12 wide covers 6 canvas units at zoom 2 and 24 at zoom 0.5. The last three are canvas
// units and ignore zoom.
constexpr double kHandleHitSide = 12;
constexpr double kKnobRise = 24;
constexpr double kKnobHitRadius = 14;
constexpr double kRingInner = 6;
constexpr double kRingOuter = 26;
constexpr double kSnapThreshold = 5;
constexpr double kSmallestResize = 4;
constexpr double kClickTravel = 4;
constexpr double kSmallestDrawn = 10;

// Null stands for a parent id that matches no element; the walks up the parents treat it as the
// end of the chain.
const UIDesignElement *firstWithId(const QList<UIDesignElement> &elements, const QString &id)
{
    for (const UIDesignElement &e : elements) {
        if (e.id == id)
            return &e;
    }
    return nullptr;
}

// Whether e lies somewhere below ancestorId in the chain of parents (a cycle ends the walk).
bool descendsFrom(
    const QList<UIDesignElement> &elements, const UIDesignElement &e, const QString &ancestorId)
{
    // Starting with e itself stops a loop such as A in B in A as soon as it closes.
    QSet<QString> visited { e.id };
    const UIDesignElement *current = &e;
    while (current->parentId) {
        if (*current->parentId == ancestorId)
            return true;
        const UIDesignElement *parent = firstWithId(elements, *current->parentId);
        if (!parent || visited.contains(parent->id))
            return false;
        visited.insert(parent->id);
        current = parent;
    }
    return false;
}

double distance(QPointF a, QPointF b)
{
    return std::hypot(a.x() - b.x(), a.y() - b.y());
}

} // namespace

// The order decides ties: handleAt returns the first match, so where the squares of a small
// element overlap, topLeft goes before the others.
QList<HandlePosition> allHandlePositions()
{
    return { HandlePosition::topLeft, HandlePosition::topCenter, HandlePosition::topRight,
        HandlePosition::middleLeft, HandlePosition::middleRight, HandlePosition::bottomLeft,
        HandlePosition::bottomCenter, HandlePosition::bottomRight };
}

QPointF handlePoint(const QRectF &box, HandlePosition handle)
{
    const double left = box.x();
    const double right = box.x() + box.width();
    const double top = box.y();
    const double bottom = box.y() + box.height();
    const double midX = box.x() + box.width() / 2;
    const double midY = box.y() + box.height() / 2;
    switch (handle) {
    case HandlePosition::topLeft:
        return { left, top };
    case HandlePosition::topCenter:
        return { midX, top };
    case HandlePosition::topRight:
        return { right, top };
    case HandlePosition::middleLeft:
        return { left, midY };
    case HandlePosition::middleRight:
        return { right, midY };
    case HandlePosition::bottomLeft:
        return { left, bottom };
    case HandlePosition::bottomCenter:
        return { midX, bottom };
    case HandlePosition::bottomRight:
        return { right, bottom };
    }
    // Reached only by a value that is none of the enumerators.
    return { left, top };
}

Qt::CursorShape cursorFor(HandlePosition handle)
{
    switch (handle) {
    case HandlePosition::topCenter:
    case HandlePosition::bottomCenter:
        return Qt::SizeVerCursor;
    case HandlePosition::middleLeft:
    case HandlePosition::middleRight:
        return Qt::SizeHorCursor;
    default:
        return Qt::CrossCursor;
    }
}

QPointF centre(const UIDesignElement &element)
{
    return { element.x + element.width / 2, element.y + element.height / 2 };
}

// Turns p about the centre by the negative rotation. For a box 100 by 20 at the origin, rotated by
// 90, the point (50, 50) becomes (90, 10), which lies inside the plain box.
QPointF localPoint(const UIDesignElement &element, QPointF p)
{
    if (element.rotation == 0)
        return p;
    const QPointF c = centre(element);
    const double a = -element.rotation * std::numbers::pi / 180;
    const double dx = p.x() - c.x();
    const double dy = p.y() - c.y();
    return { c.x() + dx * std::cos(a) - dy * std::sin(a),
        c.y() + dx * std::sin(a) + dy * std::cos(a) };
}

// The left and top edges belong to the box, the right and bottom ones do not, so two adjoining
// boxes never both claim their shared edge. A box without width or height contains nothing.
bool boxContains(const QRectF &box, QPointF p)
{
    return box.x() <= p.x() && p.x() < box.x() + box.width() && box.y() <= p.y()
        && p.y() < box.y() + box.height();
}

double frameLabelWidth(const UIDesignElement &frame)
{
    const double n = double(frame.name.size());
    // The minimum of 80 is applied last and wins over the frame's own width. A name of 10
    // characters asks for 134: a frame 100 wide allows 100, and one 40 wide still gets 80.
    return std::max(std::min(11 * n + 24, frame.width), 80.0);
}

// Climbs only while the parent is a group, so a group nested in another group within a frame
// yields the outer group, not the frame. A missing parent or a loop ends the climb, and e itself
// is returned when it has no group above it.
const UIDesignElement &outermostGroup(
    const QList<UIDesignElement> &elements, const UIDesignElement &e)
{
    const UIDesignElement *current = &e;
    QSet<QString> visited { e.id };
    while (current->parentId) {
        const UIDesignElement *parent = firstWithId(elements, *current->parentId);
        if (!parent || parent->type != UIElementType::group || visited.contains(parent->id))
            break;
        visited.insert(parent->id);
        current = parent;
    }
    return *current;
}

const UIDesignElement *hitTest(const QList<UIDesignElement> &elements, QPointF p, bool climbGroups)
{
    // Labels get a pass of their own, ahead of the boxes, so a frame can be picked by its label
    // even where another element covers it.
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        const UIDesignElement &e = *it;
        if (e.type != UIElementType::frame || !e.isVisible || e.isLocked)
            continue;
        // For a frame at (100, 100) with a label 80 wide this spans x 96 to 184 and y 74 to 102,
        // reaching slightly into the frame.
        const QRectF label(e.x - 4, e.y - 26, frameLabelWidth(e) + 8, 28);
        if (boxContains(label, localPoint(e, p)))
            return &e;
    }
    const UIDesignElement *passedGroup = nullptr;
    for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
        const UIDesignElement &e = *it;
        if (!e.isVisible || e.isLocked)
            continue;
        QRectF box = e.box();
        // creation() makes lines only 2 high, which is hard to hit; this widens the target to 18
        // and adds 4 at each end.
        if (e.type == UIElementType::line || e.type == UIElementType::arrow)
            box.adjust(-4, -8, 4, 8);
        if (!boxContains(box, localPoint(e, p)))
            continue;
        if (!climbGroups) {
            // A double click reaches into groups: the member under the pointer answers; the
            // group answers when none of its own members is there.
            if (e.type == UIElementType::group) {
                // Only the topmost group is remembered; the search goes on below it for a member.
                if (!passedGroup)
                    passedGroup = &e;
                continue;
            }
            // An element below that is not part of the group must not be picked through it. With
            // the pointer in a gap between the members, a rectangle beneath the group is reached
            // here, and the group answers instead.
            if (passedGroup && !descendsFrom(elements, e, passedGroup->id))
                return passedGroup;
            return &e;
        }
        if (e.parentId) {
            const UIDesignElement *parent = firstWithId(elements, *e.parentId);
            if (parent && parent->type == UIElementType::group)
                return &outermostGroup(elements, *parent);
        }
        return &e;
    }
    // Null when groups are climbed, since only the other mode sets it. Otherwise it is the group
    // with nothing eligible beneath the pointer, if there was one.
    return passedGroup;
}

std::optional<HandlePosition> handleAt(const UIDesignElement &element, QPointF p, double zoom)
{
    const QPointF local = localPoint(element, p);
    const double side = kHandleHitSide / zoom;
    for (HandlePosition handle : allHandlePositions()) {
        const QPointF point = handlePoint(element.box(), handle);
        if (boxContains(QRectF(point.x() - side / 2, point.y() - side / 2, side, side), local))
            return handle;
    }
    return std::nullopt;
}

QPointF knobCentre(const UIDesignElement &element, double zoom)
{
    // Given in the element's unrotated frame, so it must be compared with a localPoint result. A
    // top edge at y 100 puts the knob at 88 for zoom 2.
    return { element.x + element.width / 2, element.y - kKnobRise / zoom };
}

bool startsRotation(const UIDesignElement &element, QPointF p, double zoom)
{
    const QPointF local = localPoint(element, p);
    if (distance(local, knobCentre(element, zoom)) <= kKnobHitRadius / zoom)
        return true;
    const QRectF box = element.box();
    for (HandlePosition corner : { HandlePosition::topLeft, HandlePosition::topRight,
             HandlePosition::bottomLeft, HandlePosition::bottomRight }) {
        const double d = distance(local, handlePoint(box, corner));
        // The inner limit leaves the middle of each corner to its resize handle. The ring also
        // reaches into the element: at zoom 1 a point 10 inside both edges is 14.1 from the corner
        // and rotates.
        if (kRingInner / zoom <= d && d <= kRingOuter / zoom)
            return true;
    }
    return false;
}

QSet<QString> idsWithDescendants(const QSet<QString> &ids, const QList<UIDesignElement> &elements)
{
    QSet<QString> result = ids;
    QList<QString> queue(ids.cbegin(), ids.cend());
    // The queue grows during the loop, so it is walked by index and each id is copied; an append
    // could invalidate iterators and references. The result set doubles as the record of visited
    // ids, which ends loops among parents.
    for (qsizetype next = 0; next < queue.size(); ++next) {
        const QString id = queue.at(next);
        for (const UIDesignElement &e : elements) {
            if (e.parentId == id && !result.contains(e.id)) {
                result.insert(e.id);
                queue.append(e.id);
            }
        }
    }
    return result;
}

// Returns the offset from start, adjusted so that an edge or centre lands exactly on another
// element's. With start at x 10 and dx 87 the left edge is at 97; another left edge at 100 is
// within 5 at zoom 1, so dx becomes 90.
Snap snap(const QList<UIDesignElement> &elements, const QString &movedId, const QRectF &start,
    double dx, double dy, double zoom)
{
    Snap result { dx, dy, {}, {} };
    const double t = kSnapThreshold / zoom;
    const QRectF moved = start.translated(dx, dy);
    const double startCentreX = start.x() + start.width() / 2;
    const double startCentreY = start.y() + start.height() / 2;
    // Each test uses the offset as it came in, so a match with one element does not affect the
    // others. When several match on an axis, the last in the list sets the offset, while the
    // guides of all are kept.
    for (const UIDesignElement &e : elements) {
        if (e.id == movedId || !e.isVisible)
            continue;
        const double left = e.x;
        const double centreX = e.x + e.width / 2;
        const double right = e.x + e.width;
        // Edges are compared only with their like, in the order left, centre, right, so an element
        // adds at most one vertical guide. The other axis is settled independently below.
        if (std::abs(moved.left() - left) < t) {
            result.dx = left - start.left();
            result.verticalGuides.append(left);
        } else if (std::abs(moved.x() + moved.width() / 2 - centreX) < t) {
            result.dx = centreX - startCentreX;
            result.verticalGuides.append(centreX);
        } else if (std::abs(moved.x() + moved.width() - right) < t) {
            result.dx = right - (start.x() + start.width());
            result.verticalGuides.append(right);
        }
        const double top = e.y;
        const double centreY = e.y + e.height / 2;
        const double bottom = e.y + e.height;
        if (std::abs(moved.top() - top) < t) {
            result.dy = top - start.top();
            result.horizontalGuides.append(top);
        } else if (std::abs(moved.y() + moved.height() / 2 - centreY) < t) {
            result.dy = centreY - startCentreY;
            result.horizontalGuides.append(centreY);
        } else if (std::abs(moved.y() + moved.height() - bottom) < t) {
            result.dy = bottom - (start.y() + start.height());
            result.horizontalGuides.append(bottom);
        }
    }
    return result;
}

// The side opposite the handle stays put: moving a left edge shifts x and takes the same amount
// off the width. From x 10 and width 100, a dx of 30 gives x 40 and width 70, with the right edge
// still at 110.
std::optional<QRectF> resizedBox(HandlePosition handle, const QRectF &f, double dx, double dy)
{
    const double x = f.x();
    const double y = f.y();
    const double w = f.width();
    const double h = f.height();
    QRectF box;
    switch (handle) {
    case HandlePosition::topLeft:
        box = QRectF(x + dx, y + dy, w - dx, h - dy);
        break;
    case HandlePosition::topCenter:
        box = QRectF(x, y + dy, w, h - dy);
        break;
    case HandlePosition::topRight:
        box = QRectF(x, y + dy, w + dx, h - dy);
        break;
    case HandlePosition::middleLeft:
        box = QRectF(x + dx, y, w - dx, h);
        break;
    case HandlePosition::middleRight:
        box = QRectF(x, y, w + dx, h);
        break;
    case HandlePosition::bottomLeft:
        box = QRectF(x + dx, y, w - dx, h + dy);
        break;
    case HandlePosition::bottomCenter:
        box = QRectF(x, y, w, h + dy);
        break;
    case HandlePosition::bottomRight:
        box = QRectF(x, y, w + dx, h + dy);
        break;
    }
    // Also turns down a box dragged past its opposite side, whose size is negative. Written as a
    // negated comparison so that NaN is refused too.
    if (!(box.width() >= kSmallestResize && box.height() >= kSmallestResize))
        return std::nullopt;
    return box;
}

// In degrees, 0 pointing right and growing clockwise on screen because y runs downwards. The range
// is -180 to 180.
double angleAbout(QPointF c, QPointF p)
{
    return std::atan2(p.y() - c.y(), p.x() - c.x()) * 180 / std::numbers::pi;
}

double rotationFor(double angle, double startAngle, double initialRotation, bool shift)
{
    // fmod keeps the sign of its first argument, hence the correction below. If the pointer
    // crosses from 170 to -170 with an initial rotation of 20, this gives -320 and then 40, a turn
    // of 20 as expected.
    double r = std::fmod(angle - startAngle + initialRotation, 360.0);
    if (r < 0)
        r += 360;
    // Steps of 15 can round up to a full turn: 355 becomes 360, not 0.
    if (shift)
        r = std::round(r / 15) * 15; // std::round takes halves away from zero
    return r;
}

Creation creation(UIElementType type, QPointF s, QPointF c)
{
    const double dx = c.x() - s.x();
    const double dy = c.y() - s.y();
    Creation result;
    if (type == UIElementType::line || type == UIElementType::arrow) {
        const double length = std::sqrt(dx * dx + dy * dy);
        UIDesignElement element;
        // A click with a line tool still yields an element, 160 long and starting at s; moving up
        // by 1 centres its height of 2 on the point.
        if (length <= kClickTravel) {
            element = UIDesignElement::defaultElement(type, s.x(), s.y() - 1);
            element.width = 160;
            element.height = 2;
            element.rotation = 0;
        } else {
            // A line is stored as a flat box about its midpoint, with the direction in the
            // rotation. From (0, 0) to (30, 40) the length is 50 and the middle (15, 20), so the
            // box starts at (-10, 19) and is turned by about 53.13 degrees. A shorter stroke is
            // stretched to 10 about the same middle.
            const double drawn = std::max(length, kSmallestDrawn);
            const QPointF middle((s.x() + c.x()) / 2, (s.y() + c.y()) / 2);
            element = UIDesignElement::defaultElement(type, middle.x() - drawn / 2, middle.y() - 1);
            element.width = drawn;
            element.height = 2;
            element.rotation = std::atan2(dy, dx) * 180 / std::numbers::pi;
        }
        result.element = element;
        return result;
    }
    // Both directions must stay within the limit to count as a click. A drag of 30 by 2 is drawn,
    // and its height is raised to 10.
    if (std::abs(dx) <= kClickTravel && std::abs(dy) <= kClickTravel) {
        result.clickPoint = s;
        return result;
    }
    UIDesignElement element
        = UIDesignElement::defaultElement(type, std::min(s.x(), c.x()), std::min(s.y(), c.y()));
    element.width = std::max(std::abs(dx), kSmallestDrawn);
    element.height = std::max(std::abs(dy), kSmallestDrawn);
    result.element = element;
    return result;
}

// The minimum of 2 keeps a drag along one axis visible.
QRectF previewBox(QPointF s, QPointF c)
{
    return { std::min(s.x(), c.x()), std::min(s.y(), c.y()), std::max(std::abs(c.x() - s.x()), 2.0),
        std::max(std::abs(c.y() - s.y()), 2.0) };
}

void reparentAtDrop(QList<UIDesignElement> &elements, const QSet<QString> &selection)
{
    for (const QString &id : selection) {
        // The iterator stays valid through the loop body, as only parentId is written and the list
        // is never resized. Calling begin() has already detached the list, and as_const below
        // keeps the walk from detaching it again.
        const auto found = std::find_if(elements.begin(), elements.end(),
            [&id](const UIDesignElement &e) { return e.id == id; });
        // Frames keep the parent they have, wherever they are dropped.
        if (found == elements.end() || found->type == UIElementType::frame)
            continue;
        const QPointF c = centre(*found);
        const UIDesignElement *container = nullptr;
        // There is no early exit on purpose: the last match is the topmost frame that holds the
        // centre, and it becomes the parent.
        for (const UIDesignElement &e : std::as_const(elements)) {
            if (e.type == UIElementType::frame && e.id != found->id && boxContains(e.box(), c))
                container = &e;
        }
        if (container) {
            found->parentId = container->id;
        } else if (found->parentId) {
            const UIDesignElement *parent = firstWithId(elements, *found->parentId);
            // Only a frame is left this way; an element dropped outside all frames stays in its
            // group.
            if (parent && parent->type == UIElementType::frame && !boxContains(parent->box(), c))
                found->parentId.reset();
        }
    }
}

} // namespace UIDesignCanvasGeometry
