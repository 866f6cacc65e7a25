// Creating elements and editing the properties of the selection.
#include "features/uidesign/UIDesignViewModel.h"

#include <algorithm>
#include <cmath>

namespace {

// The larger of value and lower; a value that is not a number gives lower.
double atLeast(double value, double lower)
{
    // NaN needs its own test: every comparison with it is false, so std::max would hand it back.
    // Positive infinity passes through, which is why callers test the result with std::isfinite().
    return std::isnan(value) ? lower : std::max(value, lower);
}

// value raised to lower, then lowered to upper; not a number gives lower.
double clamped(double value, double lower, double upper)
{
    // With finite limits the result is finite too, infinities included, so callers can store it
    // unchecked.
    return std::isnan(value) ? lower : std::min(std::max(value, lower), upper);
}

// Left and top edges belong to the frame, right and bottom do not. A frame at x 100 with width 200
// holds 100 but not 300, so of two frames touching at 300 just one claims the point. Rotation is
// not considered.
bool contains(const UIDesignElement &frame, QPointF point)
{
    return frame.x <= point.x() && point.x() < frame.x + frame.width && frame.y <= point.y()
        && point.y() < frame.y + frame.height;
}

} // namespace

// Creation

void UIDesignViewModel::appendNamedAttached(UIDesignElement element, QPointF attachPoint)
{
    // Both callers have asked refuseChange() before they come here. The lambda changes the local
    // element first and appends a copy of it last, so its id is still at hand for the selection
    // afterwards.
    edit([&](QList<UIDesignElement> &elements) {
        const auto sameType = std::count_if(elements.cbegin(), elements.cend(),
            [&element](const UIDesignElement &e) { return e.type == element.type; });
        // The first element of a type keeps the name it came with. With one already present the
        // next gets its type's label and 2.
        if (sameType > 0)
            element.name
                = EnumText::label(element.type) + QLatin1Char(' ') + QString::number(sameType + 1);
        // A new frame is not attached to the frame beneath it; it keeps the parentId it was given.
        if (element.type != UIElementType::frame) {
            // The last frame in the list whose box holds the point (right and bottom edges
            // outside) is the one drawn on top.
            for (auto it = elements.crbegin(); it != elements.crend(); ++it) {
                if (it->type == UIElementType::frame && contains(*it, attachPoint)) {
                    element.parentId = it->id;
                    break;
                }
            }
        }
        elements.append(element);
    });
    setSelectedElementIds({ element.id });
    setCurrentTool(UIDesignTool::select);
}

// The point serves twice, as the position of the new element and as the place that decides which
// frame it belongs to.
void UIDesignViewModel::addElement(UIElementType type, QPointF point)
{
    if (refuseChange())
        return;
    appendNamedAttached(UIDesignElement::defaultElement(type, point.x(), point.y()), point);
}

void UIDesignViewModel::addElementInRect(UIDesignElement element)
{
    if (refuseChange())
        return;
    // The centre decides the frame, so a rectangle begun slightly outside still attaches: from x
    // 90 with width 100 the centre is 140, inside a frame starting at 100. It is computed before
    // the element is moved away.
    const QPointF centre(element.x + element.width / 2, element.y + element.height / 2);
    appendNamedAttached(std::move(element), centre);
}

// Adds ready-made elements in one edit, on top of the rest and in their given order. Ids, names
// and parents are taken as they are, so the caller must supply ids not yet in use; selection and
// lookup go by id.
void UIDesignViewModel::insertElements(
    const QList<UIDesignElement> &inserted, const QString &message)
{
    if (inserted.isEmpty() || refuseChange())
        return;
    edit([&](QList<UIDesignElement> &elements) { elements.append(inserted); });
    QSet<QString> ids;
    for (const UIDesignElement &element : inserted)
        ids.insert(element.id);
    setSelectedElementIds(ids);
    showToast(message);
}

void UIDesignViewModel::insertFramePreset(const FramePreset &preset)
{
    if (refuseChange())
        return;
    UIDesignElement frame = UIDesignElement::defaultElement(UIElementType::frame, 100, 100);
    frame.name = preset.name;
    frame.width = preset.width;
    frame.height = preset.height;
    // The corner radius follows the preset's category: 44 for the first one tested, 36 for the
    // second and 12 for any other.
    frame.cornerRadius = preset.category == QStringLiteral("手机") ? 44
        : preset.category == QStringLiteral("手表")                ? 36
                                                                   : 12;
    frame.strokeWidth = 1.5;
    frame.shadowY = 10;
    frame.shadowBlur = 25;
    edit([&](QList<UIDesignElement> &elements) {
        // The search runs backwards, so it finds the last frame in the list, which need not be the
        // rightmost. The new frame goes 60 points to its right at the same height: after one at x
        // 100 with width 390 it starts at 550. Without any frame it stays at (100, 100).
        const auto last = std::find_if(elements.crbegin(), elements.crend(),
            [](const UIDesignElement &e) { return e.type == UIElementType::frame; });
        if (last != elements.crend()) {
            frame.x = last->x + last->width + 60;
            frame.y = last->y;
        }
        elements.append(frame);
    });
    setSelectedElementIds({ frame.id });
    setCurrentTool(UIDesignTool::select);
    showToast(QStringLiteral("已插入预设画框: ") + preset.name);
}

// Property editing

void UIDesignViewModel::editSelected(const std::function<void(UIDesignElement &)> &change)
{
    if (!selectedDocument() || m_selectedElementIds.isEmpty() || refuseChange())
        return;
    edit([&](QList<UIDesignElement> &elements) {
        for (UIDesignElement &element : elements) {
            if (m_selectedElementIds.contains(element.id))
                change(element);
        }
    });
}

// Changes one element by id, whether it is selected or not. An unknown id leaves the document
// untouched and commits nothing. The commit is made here directly, without a call to pushUndo().
void UIDesignViewModel::editElement(const QString &id,
    const std::function<void(UIDesignElement &)> &change, bool deselectWhenLocked)
{
    if (!selectedDocument() || refuseChange())
        return;
    QList<UIDesignElement> elements = selectedDocument()->elements;
    const auto found = std::find_if(
        elements.begin(), elements.end(), [&id](const UIDesignElement &e) { return e.id == id; });
    if (found == elements.end())
        return;
    change(*found);
    // Tested after the change, so it sees the new lock state: locking takes the element out of the
    // selection, unlocking leaves the selection as it is. Other selected ids stay.
    if (deselectWhenLocked && found->isLocked && m_selectedElementIds.contains(id)) {
        QSet<QString> ids = m_selectedElementIds;
        ids.remove(id);
        setSelectedElementIds(ids);
    }
    commitElements(std::move(elements));
}

// Positions, angles and shadow values are stored as given; a value that is not finite is left
// out, since it could not be stored.
void UIDesignViewModel::setSelectedPosition(std::optional<double> x, std::optional<double> y)
{
    // An absent coordinate leaves that axis alone, so several elements can be given the same x
    // while each keeps its own y.
    editSelected([&](UIDesignElement &e) {
        if (x && std::isfinite(*x))
            e.x = *x;
        if (y && std::isfinite(*y))
            e.y = *y;
    });
}

void UIDesignViewModel::setSelectedSize(std::optional<double> width, std::optional<double> height)
{
    // Sizes of 0, below 0 or NaN become 1. Infinity survives atLeast() and is dropped by the
    // finite test below, which keeps the old size.
    const std::optional<double> w = width ? std::optional(atLeast(*width, 1)) : std::nullopt;
    const std::optional<double> h = height ? std::optional(atLeast(*height, 1)) : std::nullopt;
    editSelected([&](UIDesignElement &e) {
        if (w && std::isfinite(*w))
            e.width = *w;
        if (h && std::isfinite(*h))
            e.height = *h;
    });
}

void UIDesignViewModel::setSelectedRotation(double degrees)
{
    editSelected([&](UIDesignElement &e) {
        if (std::isfinite(degrees))
            e.rotation = degrees;
    });
}

void UIDesignViewModel::setSelectedCornerRadius(double radius)
{
    // A negative radius or NaN becomes 0; an infinite one leaves the stored radius as it was.
    const double value = atLeast(radius, 0);
    editSelected([&](UIDesignElement &e) {
        if (std::isfinite(value))
            e.cornerRadius = value;
    });
}

void UIDesignViewModel::setSelectedOpacity(double opacity)
{
    // Needs no finite test, since clamped() cannot return infinity here: 1.7 becomes 1, and NaN
    // becomes 0.
    const double value = clamped(opacity, 0, 1);
    editSelected([&](UIDesignElement &e) { e.opacity = value; });
}

void UIDesignViewModel::setSelectedHasFill(bool on)
{
    editSelected([&](UIDesignElement &e) { e.hasFill = on; });
}

void UIDesignViewModel::setSelectedFillColor(const QString &hex)
{
    // Choosing a colour also switches the fill on, so the choice shows even where the fill was
    // off. setSelectedHasFill() changes the switch alone and keeps the colour for later.
    editSelected([&](UIDesignElement &e) {
        e.fillColor = hex;
        e.hasFill = true;
    });
}

void UIDesignViewModel::setSelectedHasStroke(bool on)
{
    editSelected([&](UIDesignElement &e) { e.hasStroke = on; });
}

void UIDesignViewModel::setSelectedStrokeColor(const QString &hex)
{
    editSelected([&](UIDesignElement &e) {
        e.strokeColor = hex;
        e.hasStroke = true;
    });
}

void UIDesignViewModel::setSelectedStrokeWidth(double width)
{
    const double value = atLeast(width, 0);
    editSelected([&](UIDesignElement &e) {
        if (std::isfinite(value))
            e.strokeWidth = value;
        // The width drives the switch as well: 0 or less stores 0 and turns the stroke off, 2
        // stores 2 and turns it on. NaN compares false and so also turns it off.
        e.hasStroke = width > 0;
    });
}

void UIDesignViewModel::setSelectedStrokeStyle(StrokeStyleType style)
{
    editSelected([&](UIDesignElement &e) { e.strokeStyle = style; });
}

void UIDesignViewModel::setSelectedHasShadow(bool on)
{
    editSelected([&](UIDesignElement &e) { e.hasShadow = on; });
}

// Each argument left out keeps its old value, so one control can change its own part without
// knowing the others. Unlike the fill and stroke colours, a shadow colour does not switch the
// shadow on.
void UIDesignViewModel::setSelectedShadow(std::optional<QString> color,
    std::optional<double> opacity, std::optional<double> x, std::optional<double> y,
    std::optional<double> blur)
{
    // Treats an absent number and one that is not finite alike: both leave the field as it was.
    const auto finite
        = [](const std::optional<double> &value) { return value && std::isfinite(*value); };
    editSelected([&](UIDesignElement &e) {
        if (color)
            e.shadowColor = *color;
        if (finite(opacity))
            e.shadowOpacity = *opacity;
        if (finite(x))
            e.shadowX = *x;
        if (finite(y))
            e.shadowY = *y;
        if (finite(blur))
            e.shadowBlur = *blur;
    });
}

void UIDesignViewModel::setSelectedText(const QString &text)
{
    editSelected([&](UIDesignElement &e) { e.text = text; });
}

void UIDesignViewModel::setSelectedFontSize(double size)
{
    // 8 is the smallest size stored, so 5 becomes 8.
    const double value = atLeast(size, 8);
    editSelected([&](UIDesignElement &e) {
        if (std::isfinite(value))
            e.fontSize = value;
    });
}

void UIDesignViewModel::setSelectedFontWeight(const QString &weight)
{
    editSelected([&](UIDesignElement &e) { e.fontWeight = weight; });
}

void UIDesignViewModel::setSelectedTextAlign(TextAlignmentType alignment)
{
    editSelected([&](UIDesignElement &e) { e.textAlign = alignment; });
}

void UIDesignViewModel::setSelectedPointCount(std::int64_t count)
{
    // Three points are the fewest that enclose an area. The type is spelled out because std::max
    // needs both arguments alike and a plain 3 is an int.
    const std::int64_t value = std::max<std::int64_t>(count, 3);
    editSelected([&](UIDesignElement &e) { e.pointCount = value; });
}

void UIDesignViewModel::setSelectedInnerRadiusRatio(double ratio)
{
    // The limits keep the ratio away from 0 and 1: 0 gives 0.1 and 1 gives 0.9.
    const double value = clamped(ratio, 0.1, 0.9);
    editSelected([&](UIDesignElement &e) { e.innerRadiusRatio = value; });
}

void UIDesignViewModel::toggleElementVisibility(const QString &id)
{
    // Leaves the selection alone: a hidden element stays selected.
    editElement(id, [](UIDesignElement &e) { e.isVisible = !e.isVisible; });
}

void UIDesignViewModel::toggleElementLock(const QString &id)
{
    // The final true makes editElement() drop the element from the selection once it is locked.
    editElement(
        id, [](UIDesignElement &e) { e.isLocked = !e.isLocked; }, true);
}

void UIDesignViewModel::renameElement(const QString &id, const QString &name)
{
    editElement(id, [&name](UIDesignElement &e) { e.name = name; });
}
