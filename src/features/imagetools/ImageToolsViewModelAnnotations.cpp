/*
 * Edits the annotation list and keeps the undo history, the selection and the next badge number
 * consistent with it. Adding, deleting and clearing record the old list first, then change it and
 * publish Annotations. Updating records nothing, so a caller that wants an undoable edit calls
 * pushUndoSnapshot beforehand. Selecting runs the other way: it copies an element's style into the
 * model's tool settings and publishes Style.
 */
#include "features/imagetools/ImageToolsViewModel.h"

#include <cmath>

int ImageToolsViewModel::annotationIndex(const QUuid &id) const
{
    for (int index = 0; index < m_annotations.size(); ++index) {
        if (m_annotations.at(index).id == id)
            return index;
    }
    return -1;
}

// Derives the number from the badges present, so gaps stay unfilled: badges 1, 2 and 5 give 6, and
// no badges give 1.
void ImageToolsViewModel::recomputeStepNumber()
{
    int largest = 0;
    for (const AnnotationElement &element : std::as_const(m_annotations)) {
        if (element.tool == EditorToolType::stepBadge)
            largest = std::max(largest, element.stepNumber);
    }
    m_nextStepNumber = largest + 1;
}

void ImageToolsViewModel::pushUndoSnapshot()
{
    m_history.record(m_annotations);
}

void ImageToolsViewModel::addAnnotation(const AnnotationElement &element)
{
    m_history.record(m_annotations);
    m_annotations.append(element);
    m_selectedAnnotationId = element.id;
    if (element.tool == EditorToolType::stepBadge)
        ++m_nextStepNumber;
    m_changes.publish(Annotations);
}

void ImageToolsViewModel::selectAnnotation(const std::optional<QUuid> &id)
{
    // Must come first, because selectedAnnotation is read right after it. With no element found,
    // the tool settings keep their values and Style is not published.
    setSelectedAnnotationId(id);
    const std::optional<AnnotationElement> element = selectedAnnotation();
    if (!element)
        return;
    m_selectedColor = element->strokeColor;
    m_strokeWidth = element->strokeWidth;
    m_borderLineStyle = element->borderLineStyle;
    m_borderCornerRadius = element->borderCornerRadius;
    m_borderFillOpacity = element->fillOpacity;
    m_shapeHasBorder = element->hasBorder;
    m_shapeFillColor = element->fillColor;
    m_shapeFillOpacity = element->fillOpacity;
    if (isTextTool(element->tool)) {
        m_textBgColor = element->textBackgroundColor;
        m_textBgOpacity = element->textBackgroundOpacity;
        m_fontFamily = element->fontFamily;
        m_fontWeight = element->fontWeight;
        // The floor keeps a zero or negative display scale from being used. The element's size is
        // multiplied by the scale, rounded and held to 8–150: size 48 at scale 0.5 gives 24, while
        // size 10 gives 5 and is raised to 8.
        const qreal scale = std::max(m_currentDisplayScale, qreal(0.001));
        m_fontSize = std::clamp(qreal(std::round(element->fontSize * scale)), qreal(8), qreal(150));
    }
    m_changes.publish(Style);
}

void ImageToolsViewModel::updateAnnotation(const AnnotationElement &element)
{
    const int index = annotationIndex(element.id);
    if (index < 0)
        return;
    m_annotations[index] = element;
    m_changes.publish(Annotations);
}

void ImageToolsViewModel::deleteSelectedAnnotation()
{
    if (!m_selectedAnnotationId)
        return;
    m_history.record(m_annotations);
    const QUuid id = *m_selectedAnnotationId;
    m_annotations.removeIf([&id](const AnnotationElement &element) { return element.id == id; });
    m_selectedAnnotationId.reset();
    recomputeStepNumber();
    m_changes.publish(Annotations);
    toast(QStringLiteral("已删除选中的标注"));
}

void ImageToolsViewModel::undo()
{
    if (!m_history.canUndo())
        return;
    m_annotations = m_history.undo(m_annotations);
    // The restored list may lack the selected element, so a selection that no longer resolves is
    // dropped.
    if (m_selectedAnnotationId && annotationIndex(*m_selectedAnnotationId) < 0)
        m_selectedAnnotationId.reset();
    recomputeStepNumber();
    m_changes.publish(Annotations);
}

void ImageToolsViewModel::redo()
{
    if (!m_history.canRedo())
        return;
    m_annotations = m_history.redo(m_annotations);
    if (m_selectedAnnotationId && annotationIndex(*m_selectedAnnotationId) < 0)
        m_selectedAnnotationId.reset();
    recomputeStepNumber();
    m_changes.publish(Annotations);
}

void ImageToolsViewModel::clearAnnotations()
{
    // Returning here keeps an empty list from adding an undo step that changes nothing.
    if (m_annotations.isEmpty())
        return;
    m_history.record(m_annotations);
    m_annotations.clear();
    m_selectedAnnotationId.reset();
    m_nextStepNumber = 1;
    m_changes.publish(Annotations);
    toast(QStringLiteral("已清空所有标注"));
}
