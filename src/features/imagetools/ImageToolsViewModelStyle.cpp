/*
 * Writes a chosen style both to the view model's current settings and to the selected annotation.
 * The assign functions and a few plain setters hold the settings; editSelected changes the
 * annotation, with one undo snapshot per successful call. Numbers set by hand are clamped first,
 * so both places work from the same value. Font size and text background are stricter: their
 * settings follow only if a text annotation was changed.
 */
#include "features/imagetools/ImageToolsViewModel.h"

#include <cmath>

namespace {

qreal displayScale(qreal scale)
{
    return std::max(scale, qreal(0.001));
}

} // namespace

// Returns true only if edit was run: something is selected, its id is in the list and, with
// textOnly, it belongs to a text tool. edit gets a reference into m_annotations, so it must not
// add or remove annotations.
bool ImageToolsViewModel::editSelected(
    bool textOnly, const std::function<void(AnnotationElement &)> &edit)
{
    if (!m_selectedAnnotationId)
        return false;
    const int index = annotationIndex(*m_selectedAnnotationId);
    if (index < 0 || (textOnly && !isTextTool(m_annotations.at(index).tool)))
        return false;
    // Taken before the edit, so that undo returns to the state without it, and after the refusals,
    // so that a call that changes nothing leaves no step in the history.
    pushUndoSnapshot();
    edit(m_annotations[index]);
    m_changes.publish(Annotations);
    return true;
}

void ImageToolsViewModel::setSelectedColor(const QColor &color)
{
    assignSelectedColor(color);
    editSelected(false, [&](AnnotationElement &element) { element.strokeColor = color; });
}

void ImageToolsViewModel::setStrokeWidth(qreal width)
{
    // Keeps the width within 1 to 50: 0.4 becomes 1 and 72 becomes 50.
    const qreal kept = std::max(std::min(width, qreal(50)), qreal(1));
    assignStrokeWidth(kept);
    editSelected(false, [&](AnnotationElement &element) { element.strokeWidth = kept; });
}

void ImageToolsViewModel::setBorderLineStyle(BorderLineStyle style)
{
    assignBorderLineStyle(style);
    editSelected(false, [&](AnnotationElement &element) { element.borderLineStyle = style; });
}

void ImageToolsViewModel::setBorderCornerRadius(qreal radius)
{
    const qreal kept = std::clamp(radius, qreal(0), qreal(200));
    assignBorderCornerRadius(kept);
    editSelected(false, [&](AnnotationElement &element) { element.borderCornerRadius = kept; });
}

void ImageToolsViewModel::setShapeHasBorder(bool hasBorder)
{
    assignShapeHasBorder(hasBorder);
    bool raised = false;
    editSelected(false, [&](AnnotationElement &element) {
        element.hasBorder = hasBorder;
        // Without a border, a shape with next to no fill would vanish. A fill of 0.03 is raised to
        // 0.35, while 0.2 stays. With nothing selected the lambda does not run and raised stays
        // false.
        if (!hasBorder && element.fillOpacity <= 0.05) {
            element.fillOpacity = 0.35;
            raised = true;
        }
    });
    if (raised) {
        // The settings follow through functions that leave the annotation alone;
        // setShapeFillOpacity would run editSelected again and add a second undo step for one
        // action.
        setBorderFillOpacity(0.35);
        assignShapeFillOpacity(0.35);
        toast(QStringLiteral("已自动开启 35% 底衬填充，避免形状隐形"));
    }
}

void ImageToolsViewModel::setShapeFillColor(const QColor &color)
{
    assignShapeFillColor(color);
    bool raised = false;
    editSelected(false, [&](AnnotationElement &element) {
        element.fillColor = color;
        // A new colour would hardly show at this opacity. The limit is lower than in
        // setShapeHasBorder: a fill of 0.04 is kept here, but raised when the border is taken
        // away.
        if (element.fillOpacity <= 0.02) {
            element.fillOpacity = 0.35;
            raised = true;
        }
    });
    if (raised) {
        setBorderFillOpacity(0.35);
        assignShapeFillOpacity(0.35);
    }
}

void ImageToolsViewModel::setShapeFillOpacity(double opacity)
{
    const double kept = std::clamp(opacity, 0.0, 1.0);
    assignShapeFillOpacity(kept);
    setBorderFillOpacity(kept);
    bool bordered = false;
    editSelected(false, [&](AnnotationElement &element) {
        element.fillOpacity = kept;
        // The counterpart of setShapeHasBorder: once the fill is at 0.01 or below, a shape without
        // a border gets one. bordered carries this out of the lambda, so that the setting follows
        // and the user is told.
        if (kept <= 0.01 && !element.hasBorder) {
            element.hasBorder = true;
            bordered = true;
        }
    });
    if (bordered) {
        assignShapeHasBorder(true);
        toast(QStringLiteral("已自动开启边框，避免形状隐形"));
    }
}

void ImageToolsViewModel::applyBorderPreset(BorderPresetStyle preset)
{
    const BorderStyleValues values = styleValues(preset);
    const QColor color = strokeColor(preset);
    const BorderLineStyle lineStyle = preset == BorderPresetStyle::dashedFocus
        ? BorderLineStyle::dashed
        : preset == BorderPresetStyle::dottedAttention ? BorderLineStyle::dotted
                                                       : BorderLineStyle::solid;
    assignSelectedColor(color);
    assignStrokeWidth(values.lineWidth);
    assignBorderLineStyle(lineStyle);
    assignBorderCornerRadius(values.cornerRadius);
    setBorderFillOpacity(values.fillOpacity);
    assignShapeHasBorder(values.hasBorder);
    assignShapeFillColor(color);
    assignShapeFillOpacity(values.fillOpacity);
    // The values go into one edit, so a single undo takes the whole preset back. The settings
    // above change even with nothing selected; the toast needs a changed annotation.
    const bool applied = editSelected(false, [&](AnnotationElement &element) {
        element.strokeColor = color;
        element.strokeWidth = values.lineWidth;
        element.borderLineStyle = lineStyle;
        element.borderCornerRadius = values.cornerRadius;
        element.fillOpacity = values.fillOpacity;
        element.hasBorder = values.hasBorder;
        element.fillColor = color;
    });
    if (applied)
        toast(QStringLiteral("已应用预置样式「") + EnumText::label(preset) + QStringLiteral("」"));
}

void ImageToolsViewModel::setFontFamily(AnnotationFontFamily family)
{
    assignFontFamily(family);
    editSelected(true, [&](AnnotationElement &element) { element.fontFamily = family; });
}

void ImageToolsViewModel::setFontWeight(AnnotationFontWeight weight)
{
    assignFontWeight(weight);
    editSelected(true, [&](AnnotationElement &element) { element.fontWeight = weight; });
}

void ImageToolsViewModel::applyTextPreset(TextPresetStyle preset)
{
    const TextStyleValues values = styleValues(preset);
    assignSelectedColor(values.textColor);
    setTextBgColor(values.plateColor);
    setTextBgOpacity(values.plateOpacity);
    assignFontWeight(values.weight);
    const bool applied = editSelected(true, [&](AnnotationElement &element) {
        // The text colour lives in strokeColor, so setSelectedColor recolours text as well.
        element.strokeColor = values.textColor;
        element.textBackgroundColor = values.plateColor;
        element.textBackgroundOpacity = values.plateOpacity;
        element.fontWeight = values.weight;
    });
    if (applied)
        toast(QStringLiteral("已应用预置文本「") + EnumText::label(preset) + QStringLiteral("」"));
}

void ImageToolsViewModel::adjustFontSize(qreal step)
{
    const auto element = selectedAnnotation();
    // Starts from the annotation's own size, since the setting is scaled and rounded. setFontSize
    // clamps the result: 9 with a step of -2 gives 8.
    if (!element || !isTextTool(element->tool))
        return;
    setFontSize(element->fontSize + step);
}

void ImageToolsViewModel::setFontSize(qreal size)
{
    const qreal kept = std::clamp(size, qreal(8), qreal(800));
    const bool written
        = editSelected(true, [&](AnnotationElement &element) { element.fontSize = kept; });
    // The annotation keeps its unscaled size, while the setting takes the size after display
    // scaling. At scale 0.25, a size of 100 gives 25; a size of 20 gives 5, which is raised to 10.
    if (written)
        assignFontSize(std::clamp(
            qreal(std::round(kept * displayScale(m_currentDisplayScale))), qreal(10), qreal(96)));
}

void ImageToolsViewModel::setSelectedAnnotationText(const QString &text)
{
    editSelected(true, [&](AnnotationElement &element) { element.text = text; });
}

// Finds the annotation by id, so it works without a selection. An unknown id or an annotation of
// another tool gives false and no undo step.
bool ImageToolsViewModel::setAnnotationText(const QUuid &id, const QString &text)
{
    const int index = annotationIndex(id);
    if (index < 0 || !isTextTool(m_annotations.at(index).tool))
        return false;
    pushUndoSnapshot();
    m_annotations[index].text = text;
    m_changes.publish(Annotations);
    return true;
}

void ImageToolsViewModel::setTextBackgroundColor(const QColor &color)
{
    // Unlike font family and weight, the setting changes only when a text annotation took the
    // colour.
    if (editSelected(
            true, [&](AnnotationElement &element) { element.textBackgroundColor = color; }))
        setTextBgColor(color);
}

void ImageToolsViewModel::setTextBackgroundOpacity(double opacity)
{
    const double kept = std::clamp(opacity, 0.0, 1.0);
    if (editSelected(
            true, [&](AnnotationElement &element) { element.textBackgroundOpacity = kept; }))
        setTextBgOpacity(kept);
}
