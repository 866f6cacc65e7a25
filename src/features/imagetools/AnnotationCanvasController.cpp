/*
 * Turns drags on the displayed picture into changes of the view model's annotations, and runs the
 * text editor laid over it. The first handleDragChanged() of a gesture chooses resizing, moving or
 * drawing and keeps the choice in m_interactionMode; later calls follow it, and handleDragEnded()
 * returns to idle. Pointer positions and drag state are in view coordinates, elements in image
 * pixels, with ratio() and the scales between them. Text tools add nothing at release: they open
 * the editor, and commitTextEditing() adds the element. Changes to the controller's own state are
 * announced through changed().
 */
#include "features/imagetools/AnnotationCanvasController.h"

#include "features/imagetools/ImageToolsViewModel.h"

#include "core/EnumText.h"
#include "core/Overloaded.h"
#include "core/ShortcutText.h"
#include "core/Theme.h"

#include <QLineF>
#include <QTimer>

#include <cmath>

namespace {

// Keeps divisors at 1 or more, so an empty size yields a finite factor instead of a division by
// zero.
qreal atLeastOne(qreal side)
{
    return std::max(side, qreal(1));
}

qreal roundedAway(qreal value)
{
    return std::round(value); // std::round rounds halves away from zero
}

QColor defaultRed()
{
    return colorFromHex(QStringLiteral("D32F2F"));
}

// Two invalid colours don't count as the same. Comparing rgba() looks at the 8-bit channels, so
// the same colour given in another colour model still matches.
bool sameColor(const QColor &a, const QColor &b)
{
    return a.isValid() && b.isValid() && a.rgba() == b.rgba();
}

} // namespace

// std::visit needs a case for each mode, so a mode added to the variant won't compile until it is
// named here.
QString rawValue(const CanvasInteractionMode &mode)
{
    return std::visit(Overloaded {
                          [](const CanvasIdle &) { return QStringLiteral("idle"); },
                          [](const CanvasDrawing &) { return QStringLiteral("drawing"); },
                          [](const CanvasMoving &) { return QStringLiteral("moving"); },
                          [](const CanvasResizing &) { return QStringLiteral("resizing"); },
                      },
        mode);
}

namespace {

// describe() takes its names from this table, so a new op needs a row here as well as a case in
// perform().
constexpr EnumTextRow<CanvasAction::Op> kCanvasOps[] = {
    { CanvasAction::Op::none, u"none" },
    { CanvasAction::Op::setShapeHasBorder, u"setShapeHasBorder" },
    { CanvasAction::Op::setStrokeWidth, u"setStrokeWidth" },
    { CanvasAction::Op::setBorderLineStyle, u"setBorderLineStyle" },
    { CanvasAction::Op::setBorderCornerRadius, u"setBorderCornerRadius" },
    { CanvasAction::Op::adjustFontSize, u"adjustFontSize" },
    { CanvasAction::Op::setFontSize, u"setFontSize" },
    { CanvasAction::Op::setFontFamily, u"setFontFamily" },
    { CanvasAction::Op::setFontWeight, u"setFontWeight" },
    { CanvasAction::Op::applyTextPreset, u"applyTextPreset" },
    { CanvasAction::Op::applyBorderPreset, u"applyBorderPreset" },
    { CanvasAction::Op::setSelectedColor, u"setSelectedColor" },
    { CanvasAction::Op::setShapeFillColor, u"setShapeFillColor" },
    { CanvasAction::Op::setShapeFillOpacity, u"setShapeFillOpacity" },
    { CanvasAction::Op::setTextBackgroundColor, u"setTextBackgroundColor" },
    { CanvasAction::Op::setTextBackgroundOpacity, u"setTextBackgroundOpacity" },
    { CanvasAction::Op::toggleBorderPopover, u"toggleBorderPopover" },
    { CanvasAction::Op::toggleCensorPopover, u"toggleCensorPopover" },
    { CanvasAction::Op::toggleFontPopover, u"toggleFontPopover" },
    { CanvasAction::Op::toggleBackgroundPopover, u"toggleBackgroundPopover" },
    { CanvasAction::Op::beginTextEditing, u"beginTextEditing" },
    { CanvasAction::Op::deleteSelected, u"deleteSelected" },
};

} // namespace

// Writes the op's name with the one field that op uses: setStrokeWidth with 2.5 becomes
// "setStrokeWidth(2.5)". Ops without a value end in "()".
QString CanvasAction::describe() const
{
    const QString name = EnumText::text(kCanvasOps, op);
    switch (op) {
    case Op::setShapeHasBorder:
        return name + (flag ? QStringLiteral("(true)") : QStringLiteral("(false)"));
    case Op::setStrokeWidth:
    case Op::setBorderCornerRadius:
    case Op::adjustFontSize:
    case Op::setFontSize:
    case Op::setShapeFillOpacity:
    case Op::setTextBackgroundOpacity:
        return name + QLatin1Char('(') + QString::number(value, 'g', 6) + QLatin1Char(')');
    case Op::setBorderLineStyle:
        // The option is a plain int whose meaning depends on the op, so each case casts it to its
        // own enum. perform() has to use the same pairs.
        return name + QLatin1Char('(') + EnumText::text(BorderLineStyle(option)) + QLatin1Char(')');
    case Op::setFontFamily:
        return name + QLatin1Char('(') + EnumText::text(AnnotationFontFamily(option))
            + QLatin1Char(')');
    case Op::setFontWeight:
        return name + QLatin1Char('(') + EnumText::text(AnnotationFontWeight(option))
            + QLatin1Char(')');
    case Op::applyTextPreset:
        return name + QLatin1Char('(') + EnumText::text(TextPresetStyle(option)) + QLatin1Char(')');
    case Op::applyBorderPreset:
        return name + QLatin1Char('(') + EnumText::text(BorderPresetStyle(option))
            + QLatin1Char(')');
    case Op::setSelectedColor:
    case Op::setShapeFillColor:
    case Op::setTextBackgroundColor:
        // Opaque colours are written as #RRGGBB, others with the alpha in front: D32F2F at alpha
        // 128 becomes #80D32F2F.
        return name + QLatin1Char('(')
            + color.name(color.alpha() == 255 ? QColor::HexRgb : QColor::HexArgb).toUpper()
            + QLatin1Char(')');
    default:
        return name + QStringLiteral("()");
    }
}

AnnotationCanvasController::AnnotationCanvasController(
    ImageToolsViewModel &viewModel, QSizeF imageSize, QSizeF displayedSize, QObject *parent)
    : QObject(parent)
    , m_viewModel(&viewModel)
    , m_imageSize(imageSize)
    , m_displayedSize(displayedSize)
{ }

// A reference has no way to say that the view model is absent, so unlike perform() or the drag
// handlers this doesn't test the pointer. Callers must know that it is set.
ImageToolsViewModel &AnnotationCanvasController::viewModel() const
{
    return *m_viewModel;
}

void AnnotationCanvasController::setImageSize(QSizeF size)
{
    if (size == m_imageSize)
        return;
    m_imageSize = size;
    announce();
}

void AnnotationCanvasController::setDisplayedSize(QSizeF size)
{
    // An unchanged size ends here, so repeated layout passes raise no signal.
    if (size == m_displayedSize)
        return;
    m_displayedSize = size;
    // The view model gets the new scale before changed() goes out, so listeners that ask it find
    // the scale matching the new size.
    if (m_viewModel)
        m_viewModel->setCurrentDisplayScale(displayScale());
    announce();
}

// Reports the scale for the sizes given to the constructor, which setDisplayedSize() never passes
// on if they don't change. One missing filter picture is enough to have them regenerated.
void AnnotationCanvasController::appear()
{
    if (!m_viewModel)
        return;
    m_viewModel->setCurrentDisplayScale(displayScale());
    if (m_viewModel->mosaicBaseImage().isNull() || m_viewModel->blurBaseImage().isNull())
        m_viewModel->regenerateFilterBaseImages();
}

// View units per image pixel: a picture 1600 wide shown at 800 has a scale of 0.5.
qreal AnnotationCanvasController::scaleX() const
{
    return m_displayedSize.width() / atLeastOne(m_imageSize.width());
}

qreal AnnotationCanvasController::scaleY() const
{
    return m_displayedSize.height() / atLeastOne(m_imageSize.height());
}

// Image pixels per view unit, the way back from the scales: 1600 shown at 800 gives 2. It is
// computed from the sizes and not as 1 / scale, which would divide by zero for an empty view. An
// empty image gives 0, which callers that divide by it must handle.
QPointF AnnotationCanvasController::ratio() const
{
    return { m_imageSize.width() / atLeastOne(m_displayedSize.width()),
        m_imageSize.height() / atLeastOne(m_displayedSize.height()) };
}

// One factor for values that belong to neither axis, such as font sizes. The smaller scale is
// taken when the two axes differ.
qreal AnnotationCanvasController::displayScale() const
{
    return std::min(scaleX(), scaleY());
}

// Each axis has its own factor: with ratios of 2 and 2, the view point (100, 50) is the image
// point (200, 100).
QPointF AnnotationCanvasController::toImage(QPointF viewPoint) const
{
    const QPointF k = ratio();
    return { viewPoint.x() * k.x(), viewPoint.y() * k.y() };
}

QPointF AnnotationCanvasController::toView(QPointF imagePoint) const
{
    return { imagePoint.x() * scaleX(), imagePoint.y() * scaleY() };
}

void AnnotationCanvasController::setTempText(const QString &text)
{
    // Text that is already held raises no signal, so a field that writes back what it was just
    // given doesn't start a loop.
    if (text == m_tempText)
        return;
    m_tempText = text;
    announce();
}

// The four popover flags are independent: showing one doesn't close another. Each setter announces
// only a real change.
void AnnotationCanvasController::setShowingBgSettingsPopover(bool shown)
{
    if (shown != m_isShowingBgSettingsPopover) {
        m_isShowingBgSettingsPopover = shown;
        announce();
    }
}

void AnnotationCanvasController::setShowingBorderSettingsPopover(bool shown)
{
    if (shown != m_isShowingBorderSettingsPopover) {
        m_isShowingBorderSettingsPopover = shown;
        announce();
    }
}

void AnnotationCanvasController::setShowingCensorColorPopover(bool shown)
{
    if (shown != m_isShowingCensorColorPopover) {
        m_isShowingCensorColorPopover = shown;
        announce();
    }
}

void AnnotationCanvasController::setShowingFontSettingsPopover(bool shown)
{
    if (shown != m_isShowingFontSettingsPopover) {
        m_isShowingFontSettingsPopover = shown;
        announce();
    }
}

// A censor bar comes out black while the selected colour equals the default red; other colours are
// kept. Only the returned colour differs, the view model's selection stays as it is. The pointer
// isn't tested here, so callers do that first.
QColor AnnotationCanvasController::toolStrokeColor(EditorToolType tool) const
{
    const QColor selected = m_viewModel->selectedColor();
    if (tool == EditorToolType::censorBar && sameColor(selected, defaultRed()))
        return QColor(0, 0, 0);
    return selected;
}

// Start, end and points must already be in image pixels. With styled the element takes the view
// model's current shape and text settings; without it only the colour and the stroke width come
// from there, and the rest gets fixed plain values, as freehand strokes and finished step badges
// need.
AnnotationElement AnnotationCanvasController::newElement(EditorToolType tool, QPointF start,
    QPointF end, const QList<QPointF> &points, bool styled) const
{
    const ImageToolsViewModel &vm = *m_viewModel;
    AnnotationElement e;
    e.tool = tool;
    e.startPoint = start;
    e.endPoint = end;
    e.points = points;
    e.strokeColor = styled ? toolStrokeColor(tool) : vm.selectedColor();
    e.strokeWidth = vm.strokeWidth();
    e.hasBorder = styled ? vm.shapeHasBorder() : true;
    e.fillColor = styled ? vm.shapeFillColor() : AnnotationElement::defaultFillColor();
    e.fillOpacity = styled ? vm.shapeFillOpacity() : 0;
    e.borderLineStyle = styled ? vm.borderLineStyle() : BorderLineStyle::solid;
    e.borderCornerRadius = styled ? vm.borderCornerRadius() : 0;
    e.fontSize = styled ? vm.fontSize() : 16;
    // The condition is "styled or a step badge" as a whole, so a badge gets the next number even
    // though it is created unstyled.
    e.stepNumber = styled || tool == EditorToolType::stepBadge ? vm.nextStepNumber() : 1;
    e.fontFamily = styled ? vm.fontFamily() : AnnotationFontFamily::system;
    e.fontWeight = styled ? vm.fontWeight() : AnnotationFontWeight::bold;
    // Both text background values are fixed here whatever styled says; a caller that wants the
    // current ones sets them afterwards, as the preview does.
    e.textBackgroundColor = AnnotationElement::defaultTextBackgroundColor();
    e.textBackgroundOpacity = 0.65;
    e.intensity = styled ? vm.mosaicIntensity() : 12;
    return e;
}

// Empty while moving or resizing, since only a press that starts a drawing sets m_dragStart and
// m_dragCurrent.
std::optional<AnnotationElement> AnnotationCanvasController::currentPreviewElement() const
{
    if (!m_viewModel || !m_dragStart || !m_dragCurrent)
        return std::nullopt;
    const EditorToolType tool = m_viewModel->activeTool();
    const bool freehand = tool == EditorToolType::pencil || tool == EditorToolType::highlighter;
    QList<QPointF> points;
    // The stored points stay in view coordinates, so they are converted afresh for each preview.
    if (freehand) {
        points.reserve(m_freehandPoints.size());
        for (const QPointF &p : m_freehandPoints)
            points.append(toImage(p));
    }
    AnnotationElement e
        = newElement(tool, toImage(*m_dragStart), toImage(*m_dragCurrent), points, !freehand);
    if (!freehand) {
        e.textBackgroundColor = m_viewModel->textBgColor();
        e.textBackgroundOpacity = m_viewModel->textBgOpacity();
    }
    return e;
}

// Serves both the press and the moves after it: when no mode is active yet, the call counts as the
// press. Hit tests then use startLocation, because the pointer may already have travelled on by
// the first call.
void AnnotationCanvasController::handleDragChanged(QPointF location, QPointF startLocation)
{
    if (!m_viewModel || m_viewModel->isCropModeActive())
        return;
    ImageToolsViewModel &vm = *m_viewModel;
    const QPointF k = ratio();
    if (const auto *moving = std::get_if<CanvasMoving>(&m_interactionMode)) {
        // The offset is measured from the press and applied to the copy taken there, not to the
        // last updated element, so errors don't add up from move to move. Pressed at 100 and now
        // at 130 with a ratio of 2, the element lies 60 pixels from where it was.
        const QPointF delta = location - moving->dragStartPos;
        vm.updateAnnotation(moving->originalElement.offsetBy(delta.x() * k.x(), delta.y() * k.y()));
        return;
    }
    if (const auto *resizing = std::get_if<CanvasResizing>(&m_interactionMode)) {
        // Resizing also starts from the copy taken at the press, with the pointer's absolute image
        // position for the handle.
        vm.updateAnnotation(resizing->originalElement.resized(resizing->handle, toImage(location)));
        return;
    }
    if (std::holds_alternative<CanvasDrawing>(m_interactionMode)) {
        m_dragCurrent = location;
        const EditorToolType tool = vm.activeTool();
        if (tool == EditorToolType::pencil || tool == EditorToolType::highlighter)
            m_freehandPoints.append(location);
        announce();
        return;
    }

    // The press.
    const QPointF s = startLocation;
    // The selected element is tried before all others, so it can still be grabbed where another
    // one covers it. Its handles go before its body, since the two areas can overlap and the body
    // would otherwise win.
    if (const auto selected = vm.selectedAnnotation()) {
        if (const auto handle = selected->handle(s, m_displayedSize, m_imageSize, kHitTolerance)) {
            // Taken once at the press, before the first update, so that the whole drag is undone
            // in one step.
            vm.pushUndoSnapshot();
            m_interactionMode = CanvasResizing { *selected, *handle, s };
            announce();
            return;
        }
        if (selected->hitTest(s, m_displayedSize, m_imageSize, kHitTolerance)) {
            vm.pushUndoSnapshot();
            m_interactionMode = CanvasMoving { *selected, s };
            announce();
            return;
        }
    }
    // A local copy of the list: the reference to the element in the loop stays valid while the
    // view model is being changed.
    const QList<AnnotationElement> annotations = vm.annotations();
    // From last to first, so that the later element wins where several overlap.
    for (qsizetype index = annotations.size() - 1; index >= 0; --index) {
        const AnnotationElement &element = annotations.at(index);
        if (element.hitTest(s, m_displayedSize, m_imageSize, kHitTolerance)) {
            vm.selectAnnotation(element.id);
            vm.pushUndoSnapshot();
            m_interactionMode = CanvasMoving { element, s };
            announce();
            return;
        }
    }
    const EditorToolType tool = vm.activeTool();
    // A press on empty ground drops the selection whatever the tool. With the select tool the mode
    // stays idle, so further moves of the same drag come through these tests again with the same
    // start point.
    vm.selectAnnotation(std::nullopt);
    if (tool == EditorToolType::select)
        return;
    m_interactionMode = CanvasDrawing { s };
    m_dragStart = s;
    m_dragCurrent = location;
    // The stroke begins with two points, the press and the current position, so even a very short
    // one meets the two-point minimum at release.
    if (tool == EditorToolType::pencil || tool == EditorToolType::highlighter)
        m_freehandPoints = { s, location };
    announce();
}

void AnnotationCanvasController::handleDragEnded(QPointF location)
{
    if (!m_viewModel || m_viewModel->isCropModeActive())
        return;
    ImageToolsViewModel &vm = *m_viewModel;
    // Reached after a press that began nothing, such as the select tool on empty ground.
    if (std::holds_alternative<CanvasIdle>(m_interactionMode))
        return;
    // The moves have already updated the element, so only the mode is left to reset.
    if (std::holds_alternative<CanvasMoving>(m_interactionMode)) {
        m_interactionMode = CanvasIdle {};
        announce();
        return;
    }
    if (std::holds_alternative<CanvasResizing>(m_interactionMode)) {
        m_interactionMode = CanvasIdle {};
        const auto selected = vm.selectedAnnotation();
        // Resizing may have changed the text's size, so the view model's font size has to follow.
        // The element's size is in image pixels: 41 at a scale of 0.5 is 20.5, rounded to 21. The
        // result is held between 10 and 96.
        if (selected && isTextTool(selected->tool))
            vm.assignFontSize(
                std::clamp(roundedAway(displayScale() * selected->fontSize), qreal(10), qreal(96)));
        announce();
        return;
    }

    // Idle, moving and resizing have returned above, so the variant holds a drawing and std::get
    // can't throw.
    const QPointF startPos = std::get<CanvasDrawing>(m_interactionMode).startPos;
    // The last dragged position counts; the release point is used only when none was recorded.
    const QPointF e = m_dragCurrent.value_or(location);
    // Measured in view units, so the click and drag thresholds feel the same however large the
    // picture is.
    const qreal d = QLineF(startPos, e).length();
    const QPointF k = ratio();
    const QPointF iS = toImage(startPos);
    const QPointF iE = toImage(e);
    const EditorToolType tool = vm.activeTool();

    if (tool == EditorToolType::textBox) {
        // The smaller coordinates give the top left corner, so the box may be dragged in any
        // direction.
        QRectF rect(QPointF(std::min(iS.x(), iE.x()), std::min(iS.y(), iE.y())), QSizeF());
        // A mere click gets the default box, a drag at least the smallest one. Both sizes are
        // meant in view units and are multiplied by the ratio: 80 units on screen are 160 image
        // pixels at a ratio of 2.
        if (d <= kTextBoxClick)
            rect.setSize({ kDefaultTextBox.width() * k.x(), kDefaultTextBox.height() * k.y() });
        else
            rect.setSize({ std::max(std::abs(iE.x() - iS.x()), kSmallestTextBox.width() * k.x()),
                std::max(std::abs(iE.y() - iS.y()), kSmallestTextBox.height() * k.y()) });
        m_pendingTextBoxRect = rect;
        // A ratio of 0 (an empty image) leaves the box without a view size: centre on the corner.
        const qreal halfWidth = k.x() > 0 ? rect.width() / k.x() / 2 : 0;
        const qreal halfHeight = k.y() > 0 ? rect.height() / k.y() / 2 : 0;
        // The middle of the box in view coordinates, by which the editor panel is placed.
        // openTextEditor() then clears the drag and announces, so this branch can return directly.
        m_textInputPosition = { std::min(startPos.x(), e.x()) + halfWidth,
            std::min(startPos.y(), e.y()) + halfHeight };
        openTextEditor(EditorToolType::textBox);
        return;
    }
    if (tool == EditorToolType::text) {
        // Plain text has a position but no box, so a rectangle from an earlier text box must not
        // linger.
        m_pendingTextBoxRect.reset();
        m_textInputPosition = e;
        openTextEditor(EditorToolType::text);
        return;
    }

    std::optional<AnnotationElement> created;
    if (tool == EditorToolType::stepBadge) {
        // A click is enough for a badge, and both ends are the press point: it sits where the
        // button went down even if the pointer slid.
        created = newElement(EditorToolType::stepBadge, iS, iS, {}, false);
    } else if (tool == EditorToolType::pencil || tool == EditorToolType::highlighter) {
        if (m_freehandPoints.size() >= 2) {
            QList<QPointF> points;
            points.reserve(m_freehandPoints.size());
            for (const QPointF &p : std::as_const(m_freehandPoints))
                points.append(toImage(p));
            created = newElement(tool, iS, iE, points, false);
        }
    } else if (d > kShapeThreshold) {
        // Other shapes need a drag longer than the threshold, so a stray click creates nothing.
        created = newElement(tool, iS, iE, {}, true);
    }
    // The drag is cleared before the element is added, so whoever reacts to the addition doesn't
    // find the preview beside the finished element.
    clearDrag();
    if (created)
        vm.addAnnotation(*created);
    announce();
}

// Ends the gesture without creating anything. Updates that a move or resize has already sent to
// the view model stay in place. With no gesture under way it raises no signal.
void AnnotationCanvasController::cancelGesture()
{
    if (std::holds_alternative<CanvasIdle>(m_interactionMode) && !m_dragStart && !m_dragCurrent
        && m_freehandPoints.isEmpty())
        return;
    clearDrag();
    announce();
}

// Doesn't announce; callers do so once they have finished their other changes.
void AnnotationCanvasController::clearDrag()
{
    m_dragStart.reset();
    m_dragCurrent.reset();
    m_freehandPoints.clear();
    m_interactionMode = CanvasIdle {};
}

bool AnnotationCanvasController::isSelectionOverlayVisible() const
{
    return m_viewModel && !m_viewModel->isCropModeActive()
        && m_viewModel->selectedAnnotation().has_value();
}

bool AnnotationCanvasController::isToolbarVisible() const
{
    return isSelectionOverlayVisible() && !m_isEditingText;
}

std::optional<QPointF> AnnotationCanvasController::toolbarCenter() const
{
    if (!isToolbarVisible())
        return std::nullopt;
    // isToolbarVisible() has just confirmed both the view model and a selection, so both may be
    // dereferenced.
    return toolbarPosition(*m_viewModel->selectedAnnotation(), m_displayedSize, m_imageSize);
}

// Finds the toolbar's centre in view coordinates: above the element where there is room, otherwise
// below its top edge, and then held inside the picture.
QPointF AnnotationCanvasController::toolbarPosition(
    const AnnotationElement &element, QSizeF displayedSize, QSizeF imageSize)
{
    const QRectF rect = element.displayRect(displayedSize, imageSize);
    const qreal sx = displayedSize.width() / atLeastOne(imageSize.width());
    const qreal sy = displayedSize.height() / atLeastOne(imageSize.height());
    qreal x = rect.center().x();
    qreal top = rect.top();
    // An arrow is placed by its two ends instead of its display rectangle: midway between them,
    // above the higher one.
    if (element.tool == EditorToolType::arrow) {
        x = (element.startPoint.x() * sx + element.endPoint.x() * sx) / 2;
        top = std::min(element.startPoint.y() * sy, element.endPoint.y() * sy);
    }
    // With the top at 100 the centre lies at 78. With the top at 30 it would be 8, which is too
    // near the edge, so it goes to 66 instead.
    qreal y = top - 14 - 8;
    if (y <= 14)
        y = top + 14 + 8 + 14;
    // The upper limit is applied last and so wins in a view too narrow for both: at a width of
    // 100, x is 10. std::clamp is undefined when its limits cross like that.
    x = std::min(std::max(x, qreal(90)), displayedSize.width() - 90);
    y = std::min(std::max(y, qreal(14)), displayedSize.height() - 14);
    return { x, y };
}

// Opens an empty editor for new text. The caller must have set m_textInputPosition first, and for
// a text box the pending rectangle too.
void AnnotationCanvasController::openTextEditor(EditorToolType tool)
{
    m_tempText.clear();
    m_editingAnnotationId.reset();
    m_editingTextTool = tool;
    m_isEditingText = true;
    m_isTextFieldFocused = false;
    clearDrag();
    announce();
    emit textEditorOpened();
    // Each opening takes a new number, and closing raises it as well, so the delayed focus applies
    // only to the editor it was meant for. Opened as 4 and closed, the counter stands at 5, and
    // the timer that still holds 4 does nothing.
    const quint64 opening = ++m_editorOpening;
    // With this as its context the timer is dropped if the controller is destroyed first.
    QTimer::singleShot(kFocusDelayMs, this, [this, opening] {
        if (opening != m_editorOpening)
            return;
        m_isTextFieldFocused = true;
        announce();
    });
}

// Opens the editor on an existing element. Its stored id makes the commit change that element's
// text instead of adding a new one.
void AnnotationCanvasController::beginTextEditing(const AnnotationElement &element)
{
    // A text box is edited around its centre, plain text at its start point, the only position it
    // has.
    if (element.tool == EditorToolType::textBox)
        m_textInputPosition = element.displayRect(m_displayedSize, m_imageSize).center();
    else
        m_textInputPosition = toView(element.startPoint);
    m_tempText = element.text;
    m_editingAnnotationId = element.id;
    m_editingTextTool = element.tool;
    m_isEditingText = true;
    m_isTextFieldFocused = false;
    announce();
    emit textEditorOpened();
    const quint64 opening = ++m_editorOpening;
    QTimer::singleShot(kFocusDelayMs, this, [this, opening] {
        if (opening != m_editorOpening)
            return;
        m_isTextFieldFocused = true;
        announce();
    });
}

// For an element being edited, its size in image pixels is scaled to the view and kept at 10 or
// more: 30 at a scale of 0.5 shows as 15, but 12 shows as 10, not 6. New text, or an id no longer
// listed, takes the view model's size, which is already in view units.
qreal AnnotationCanvasController::textEditorFontSize(qreal scale) const
{
    if (!m_viewModel)
        return 16;
    if (m_editingAnnotationId) {
        for (const AnnotationElement &element : m_viewModel->annotations()) {
            if (element.id == *m_editingAnnotationId)
                return std::max(roundedAway(scale * element.fontSize), qreal(10));
        }
    }
    return m_viewModel->fontSize();
}

QColor AnnotationCanvasController::textEditorColor() const
{
    if (!m_viewModel)
        return QColor();
    if (m_editingAnnotationId) {
        // The colour comes from the selected element, not from a lookup by the edited id. Without
        // a selection the current colour is used.
        if (const auto selected = m_viewModel->selectedAnnotation())
            return selected->strokeColor;
    }
    return m_viewModel->selectedColor();
}

qreal AnnotationCanvasController::editorPanelWidth() const
{
    return m_editingTextTool == EditorToolType::textBox ? 300 : 250;
}

QPointF AnnotationCanvasController::editorPanelCenter() const
{
    const qreal width = editorPanelWidth();
    // Keeps a margin of 10 at both sides: a 250-wide panel has its centre between 135 and the
    // view's width less 135. In a view too narrow for both limits the right one wins.
    const qreal x = std::min(std::max(m_textInputPosition.x(), width / 2 + 10),
        m_displayedSize.width() - width / 2 - 10);
    // The panel's centre sits below the text position, further down for a text box: plain text at
    // y 100 puts it at 124, unless the limits on the next lines move it.
    const qreal below = m_editingTextTool == EditorToolType::textBox ? 60 : 24;
    const qreal y = std::min(
        std::max(m_textInputPosition.y() + below, qreal(55)), m_displayedSize.height() - 55);
    return { x, y };
}

QString AnnotationCanvasController::editorTitle() const
{
    const bool box = m_editingTextTool == EditorToolType::textBox;
    if (m_editingAnnotationId)
        return box ? QStringLiteral("编辑文字框") : QStringLiteral("编辑文本");
    return box ? QStringLiteral("新建文字框") : QStringLiteral("新建文字");
}

QString AnnotationCanvasController::editorSizeLabel() const
{
    // Cuts off the fraction instead of rounding, so a size of 16.8 is shown as 16.
    const qint64 whole = qint64(std::trunc(textEditorFontSize(displayScale())));
    return QStringLiteral("(") + QString::number(whole) + QStringLiteral("pt)");
}

QString AnnotationCanvasController::editorKeyHint() const
{
    if (m_editingTextTool == EditorToolType::textBox) {
        // "Ctrl+↩": the modifier as this keyboard names it, the key as the hint draws Return.
        QString commit = shortcutText(QKeySequence(Qt::CTRL | Qt::Key_Return));
        // Cuts the key's own name off the end, so "Ctrl+Return" leaves "Ctrl+" for the drawn
        // symbol. This relies on the combined text ending in exactly that name.
        commit.chop(shortcutText(QKeySequence(Qt::Key_Return)).size());
        return QStringLiteral("↩换行 · ") + commit + QStringLiteral("↩完成");
    }
    return QStringLiteral("↩确认 · ") + shortcutText(QKeySequence(Qt::Key_Escape))
        + QStringLiteral("取消");
}

// In a text box Return alone makes a new line, so finishing takes Ctrl as well. The keys named
// here must agree with editorKeyHint().
QString AnnotationCanvasController::editorCommitTitle() const
{
    const QKeySequence keys = m_editingTextTool == EditorToolType::textBox
        ? QKeySequence(Qt::CTRL | Qt::Key_Return)
        : QKeySequence(Qt::Key_Return);
    return withShortcut(QStringLiteral("完成"), keys);
}

void AnnotationCanvasController::commitTextEditing()
{
    if (!m_viewModel)
        return;
    ImageToolsViewModel &vm = *m_viewModel;
    const QString t = m_tempText.trimmed();
    // Text of nothing but spaces counts as a cancel: no new element is added, and an edited one
    // keeps its old text.
    if (t.isEmpty()) {
        cancelTextEditing();
        return;
    }
    if (m_editingAnnotationId) {
        // The id is copied because resetEditingState() clears the member. The editor is thus
        // closed by the time the view model reports the new text.
        const QUuid id = *m_editingAnnotationId;
        resetEditingState();
        vm.setAnnotationText(id, t);
        announce();
        return;
    }
    const QPointF k = ratio();
    const qreal s = displayScale();
    AnnotationElement element;
    element.tool = m_editingTextTool;
    // The pending rectangle is already in image pixels. A text box without one gets the default
    // size, with the input position as its top left corner.
    if (m_editingTextTool == EditorToolType::textBox && m_pendingTextBoxRect) {
        element.startPoint = m_pendingTextBoxRect->topLeft();
        element.endPoint = m_pendingTextBoxRect->bottomRight();
    } else {
        element.startPoint = toImage(m_textInputPosition);
        element.endPoint = m_editingTextTool == EditorToolType::textBox ? element.startPoint
                + QPointF(kDefaultTextBox.width() * k.x(), kDefaultTextBox.height() * k.y())
                                                                        : element.startPoint;
    }
    element.strokeColor = vm.selectedColor();
    element.strokeWidth = vm.strokeWidth();
    element.hasBorder = true;
    element.fillColor = AnnotationElement::defaultFillColor();
    element.fillOpacity = 0;
    element.borderLineStyle = BorderLineStyle::solid;
    element.borderCornerRadius = 0;
    element.text = t;
    // The chosen size is in view units and the element stores image pixels: 16 at a scale of 0.5
    // is stored as 32, so it appears as 16 again. The lower limit avoids dividing by 0 in an empty
    // view.
    element.fontSize = vm.fontSize() / std::max(s, qreal(0.001));
    element.stepNumber = 1;
    element.fontFamily = vm.fontFamily();
    element.fontWeight = vm.fontWeight();
    element.textBackgroundColor = vm.textBgColor();
    element.textBackgroundOpacity = vm.textBgOpacity();
    element.intensity = 12;
    // The element is added before its id is selected, so the selection refers to one that is in
    // the list.
    vm.addAnnotation(element);
    resetEditingState();
    vm.setActiveTool(EditorToolType::select);
    vm.setSelectedAnnotationId(element.id);
    announce();
}

// Nothing reaches the view model here, so an edited element keeps its text and a new one is never
// added.
void AnnotationCanvasController::cancelTextEditing()
{
    resetEditingState();
    announce();
}

// Clears the editor's state without announcing it. Raising the counter also voids a focus timer
// that is still waiting.
void AnnotationCanvasController::resetEditingState()
{
    m_isEditingText = false;
    m_editingAnnotationId.reset();
    m_tempText.clear();
    m_pendingTextBoxRect.reset();
    m_isTextFieldFocused = false;
    ++m_editorOpening;
}

// Carries out one toolbar action. The popover and text editing ops act on this controller, which
// announces them; the others only call the view model and raise no changed() here.
void AnnotationCanvasController::perform(const CanvasAction &action)
{
    if (!m_viewModel)
        return;
    ImageToolsViewModel &vm = *m_viewModel;
    using Op = CanvasAction::Op;
    // There is no default case, so a compiler that checks switches over enums can point out an op
    // left out.
    switch (action.op) {
    case Op::none:
        break;
    case Op::setShapeHasBorder:
        vm.setShapeHasBorder(action.flag);
        break;
    case Op::setStrokeWidth:
        vm.setStrokeWidth(action.value);
        break;
    case Op::setBorderLineStyle:
        vm.setBorderLineStyle(BorderLineStyle(action.option));
        break;
    case Op::setBorderCornerRadius:
        vm.setBorderCornerRadius(action.value);
        break;
    case Op::adjustFontSize:
        vm.adjustFontSize(action.value);
        break;
    case Op::setFontSize:
        vm.setFontSize(action.value);
        break;
    case Op::setFontFamily:
        vm.setFontFamily(AnnotationFontFamily(action.option));
        break;
    case Op::setFontWeight:
        vm.setFontWeight(AnnotationFontWeight(action.option));
        break;
    case Op::applyTextPreset:
        vm.applyTextPreset(TextPresetStyle(action.option));
        break;
    case Op::applyBorderPreset:
        vm.applyBorderPreset(BorderPresetStyle(action.option));
        break;
    case Op::setSelectedColor:
        vm.setSelectedColor(action.color);
        break;
    case Op::setShapeFillColor:
        vm.setShapeFillColor(action.color);
        break;
    case Op::setShapeFillOpacity:
        vm.setShapeFillOpacity(action.value);
        break;
    case Op::setTextBackgroundColor:
        vm.setTextBackgroundColor(action.color);
        break;
    case Op::setTextBackgroundOpacity:
        vm.setTextBackgroundOpacity(action.value);
        break;
    case Op::toggleBorderPopover:
        setShowingBorderSettingsPopover(!m_isShowingBorderSettingsPopover);
        break;
    case Op::toggleCensorPopover:
        setShowingCensorColorPopover(!m_isShowingCensorColorPopover);
        break;
    case Op::toggleFontPopover:
        setShowingFontSettingsPopover(!m_isShowingFontSettingsPopover);
        break;
    case Op::toggleBackgroundPopover:
        setShowingBgSettingsPopover(!m_isShowingBgSettingsPopover);
        break;
    case Op::beginTextEditing:
        // Ignored unless the selected element holds text, as there would be nothing for the editor
        // to show.
        if (const auto selected = vm.selectedAnnotation(); selected && isTextTool(selected->tool))
            beginTextEditing(*selected);
        break;
    case Op::deleteSelected:
        vm.deleteSelectedAnnotation();
        break;
    }
}

void AnnotationCanvasController::announce()
{
    emit changed();
}
