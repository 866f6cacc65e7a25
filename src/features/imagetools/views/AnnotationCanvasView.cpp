/*
 * Connects the annotation controller to a widget: pointer events go in, overlays and a painted
 * picture come out. The controller works in points of the unturned picture, so positions pass
 * through the inverse of m_shown on the way in, and the painter and overlay positions through
 * m_shown on the way out. Changes of the view model or controller are gathered into one refresh(),
 * which places the toolbar, popovers and text editor and then repaints. Which popover is open is
 * the controller's state, and the popover widgets are made to follow it. A press is remembered
 * until its release, or until an event shows that the release will not come.
 */
#include "features/imagetools/views/AnnotationCanvasView.h"

#include "features/imagetools/AnnotationCanvasController.h"
#include "features/imagetools/AnnotationScreenPainter.h"
#include "features/imagetools/AnnotationToolbarModel.h"
#include "features/imagetools/CropGeometry.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/AnnotationFloatingToolbar.h"
#include "features/imagetools/views/AnnotationPopovers.h"
#include "features/imagetools/views/AnnotationTextEditorPanel.h"

#include "core/ui/Painting.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>

AnnotationCanvasView::AnnotationCanvasView(ImageToolsViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(&viewModel)
    , m_controller(new AnnotationCanvasController(viewModel, QSizeF(), QSizeF(), this))
    , m_refresh([this] { refresh(); })
{
    setAttribute(Qt::WA_TranslucentBackground);
    setAttribute(Qt::WA_NoSystemBackground);
    setAutoFillBackground(false);
    setFocusPolicy(Qt::ClickFocus);
    // Without tracking, moves arrive only while a button is held, and a drag needs no others.
    setMouseTracking(false);
    // Requested rather than run directly, so a burst of changes costs one placing and one repaint.
    connect(&viewModel, &ImageToolsViewModel::changed, this, [this] { m_refresh.request(); });
    connect(
        m_controller, &AnnotationCanvasController::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    m_toolbar = new AnnotationFloatingToolbar(this);
    m_toolbar->hide();
    connect(m_toolbar, &AnnotationFloatingToolbar::actionRequested, this,
        [this](const CanvasAction &action, QWidget *control) { perform(action, control); });
    m_editorPanel = new AnnotationTextEditorPanel(*m_controller, this);
    m_editorPanel->hide();
    // The canvas takes up no room until setDisplayedSize() gives it some.
    setFixedSize(0, 0);
}

AnnotationCanvasView::~AnnotationCanvasView() = default;

void AnnotationCanvasView::setImageSize(QSizeF size)
{
    m_controller->setImageSize(size);
}

QSizeF AnnotationCanvasView::imageSize() const
{
    return m_controller->imageSize();
}

void AnnotationCanvasView::setDisplayedSize(QSizeF size)
{
    m_controller->setDisplayedSize(size);
    updateTurn();
}

void AnnotationCanvasView::setTurn(qreal angle, bool flipH, bool flipV)
{
    if (angle == m_angle && flipH == m_flipH && flipV == m_flipV)
        return;
    m_angle = angle;
    m_flipH = flipH;
    m_flipV = flipV;
    updateTurn();
    // Mirroring or a half turn can leave the size as it was, and then the resize in updateTurn()
    // causes no repaint.
    update();
}

void AnnotationCanvasView::updateTurn()
{
    const QSizeF size = m_controller->displayedSize();
    const QSizeF turned = CropGeometry::shownSize(size, m_angle);
    // QTransform applies the last call first: a point is moved so that the picture's centre is the
    // origin, turned, mirrored, then moved to the centre of the turned size. With 600 by 400
    // turned by 90 degrees into 400 by 600, the corner (0, 0) becomes (-300, -200), then (200,
    // -300), then (400, 0), the top right. With flipH it ends at (0, 0) instead.
    m_shown = QTransform()
                  .translate(turned.width() / 2, turned.height() / 2)
                  .scale(m_flipH ? -1 : 1, m_flipV ? -1 : 1)
                  .rotate(m_angle)
                  .translate(-size.width() / 2, -size.height() / 2);
    // A default QSizeF is -1 by -1, so a size not yet set is held at zero.
    setFixedSize(std::max(0, int(std::round(turned.width()))),
        std::max(0, int(std::round(turned.height()))));
    placeOverlays();
}

QSizeF AnnotationCanvasView::displayedSize() const
{
    return m_controller->displayedSize();
}

void AnnotationCanvasView::refresh()
{
    placeOverlays();
    update();
}

// Brings all overlays in line with the controller's state. It can be run at any time, and runs
// both from the gathered refresh and directly when the size or turn changes.
void AnnotationCanvasView::placeOverlays()
{
    const std::optional<QPointF> toolbarCentre = m_controller->toolbarCenter();
    if (toolbarCentre && m_viewModel) {
        // Depends on toolbarCenter() having a value only while an annotation is selected. The
        // items go in before the bar is centred, since they decide its width.
        m_toolbar->setItems(AnnotationToolbarModel::items(
            *m_viewModel->selectedAnnotation(), m_controller->displayScale()));
        m_toolbar->centreOn(m_shown.map(*toolbarCentre), width());
        m_toolbar->show();
        m_toolbar->raise();
    } else {
        m_toolbar->hide();
    }
    // Comes after setItems(), which may have replaced the controls that the popovers hang from.
    placePopovers(toolbarCentre.has_value());
    m_editorPanel->sync();
    if (m_controller->isEditingText()) {
        m_editorPanel->centreOn(m_shown.map(m_controller->editorPanelCenter()));
        m_editorPanel->show();
        m_editorPanel->raise();
    } else if (m_editorPanel->isVisible()) {
        // Asked before hiding, because hiding a widget moves the focus away from it. If the editor
        // had it, the canvas takes it over rather than whichever widget is next in the focus
        // chain.
        const bool hadFocus = m_editorPanel->isAncestorOf(QApplication::focusWidget());
        m_editorPanel->hide();
        if (hadFocus)
            setFocus(Qt::OtherFocusReason);
    }
}

namespace {

using PopoverKind = AnnotationPopover::Kind;

// The controller's flags are the truth about open popovers; placePopovers() reads them here, and a
// closing popover writes them back through setShowing().
bool isShowing(const AnnotationCanvasController &c, PopoverKind kind)
{
    switch (kind) {
    case PopoverKind::border:
        return c.isShowingBorderSettingsPopover();
    case PopoverKind::font:
        return c.isShowingFontSettingsPopover();
    case PopoverKind::censor:
        return c.isShowingCensorColorPopover();
    case PopoverKind::background:
        return c.isShowingBgSettingsPopover();
    }
    return false;
}

void setShowing(AnnotationCanvasController &c, PopoverKind kind, bool shown)
{
    switch (kind) {
    case PopoverKind::border:
        c.setShowingBorderSettingsPopover(shown);
        break;
    case PopoverKind::font:
        c.setShowingFontSettingsPopover(shown);
        break;
    case PopoverKind::censor:
        c.setShowingCensorColorPopover(shown);
        break;
    case PopoverKind::background:
        c.setShowingBgSettingsPopover(shown);
        break;
    }
}

// The toolbar control a popover hangs from: the font popover always from the size button.
AnnotationToolbarItem::Kind anchorOf(PopoverKind kind)
{
    switch (kind) {
    case PopoverKind::border:
        return AnnotationToolbarItem::Kind::borderFill;
    case PopoverKind::font:
        return AnnotationToolbarItem::Kind::fontSize;
    case PopoverKind::censor:
        return AnnotationToolbarItem::Kind::censorColor;
    case PopoverKind::background:
        return AnnotationToolbarItem::Kind::textBackground;
    }
    return AnnotationToolbarItem::Kind::label;
}

// Each kind is also an index into m_popovers, so the values must stay within its four places. A
// new kind needs an entry here, a larger array and a case in the three switches above.
constexpr PopoverKind kPopoverKinds[]
    = { PopoverKind::border, PopoverKind::font, PopoverKind::censor, PopoverKind::background };

} // namespace

AnnotationPopover *AnnotationCanvasView::popover(AnnotationPopover::Kind kind) const
{
    // Null until placePopovers() has first had to show that kind.
    return m_popovers[int(kind)];
}

void AnnotationCanvasView::placePopovers(bool toolbarShown)
{
    const auto selected = m_viewModel ? m_viewModel->selectedAnnotation() : std::nullopt;
    for (PopoverKind kind : kPopoverKinds) {
        QPointer<AnnotationPopover> &popover = m_popovers[int(kind)];
        QWidget *anchor = m_toolbar->control(anchorOf(kind));
        // All four must hold. A selection whose toolbar lacks the control closes the popover even
        // while its flag is still set.
        const bool wanted = toolbarShown && selected && anchor && isShowing(*m_controller, kind);
        if (!wanted) {
            if (popover && popover->isVisible())
                popover->hide();
            continue;
        }
        if (!popover) {
            // Made on first use and then kept, so the connections below are made once per kind.
            // Its actions go straight to the controller and show with the next gathered refresh.
            popover = AnnotationPopover::make(kind, this);
            connect(popover, &AnnotationPopover::actionRequested, this,
                [this](const CanvasAction &action) { m_controller->perform(action); });
            // Without clearing the flag, the next refresh would open a popover the user had just
            // dismissed.
            connect(popover, &Popover::closed, this,
                [this, kind] { setShowing(*m_controller, kind, false); });
        }
        // Set on each pass, so an open popover follows changes to its annotation. showFor() is
        // reserved for one not yet visible, so a refresh does not open it anew.
        popover->setElement(*selected, m_controller->displayScale());
        if (!popover->isVisible())
            popover->showFor(anchor);
        popover->adjustSize();
    }
}

void AnnotationCanvasView::perform(const CanvasAction &action, QWidget *)
{
    m_controller->perform(action);
    // A popover opens or closes at once, not a turn later, so the click that asked is its
    // presenter.
    placePopovers(m_controller->isToolbarVisible());
}

void AnnotationCanvasView::paintEvent(QPaintEvent *)
{
    if (!m_viewModel)
        return;
    const ImageToolsViewModel &vm = *m_viewModel;
    AnnotationCanvasPicture picture;
    picture.imageSize = m_controller->imageSize();
    picture.displayedSize = m_controller->displayedSize();
    picture.annotations = vm.annotations();
    picture.preview = m_controller->currentPreviewElement();
    // The selected annotation is left out while the controller hides the overlay, even though it
    // remains selected.
    if (m_controller->isSelectionOverlayVisible())
        picture.selected = vm.selectedAnnotation();
    picture.mosaicBaseImage = vm.mosaicBaseImage();
    picture.blurBaseImage = vm.blurBaseImage();
    QPainter painter(this);
    // The scene painter can draw as if the picture were unturned; this transform does the turning
    // and mirroring.
    painter.setTransform(m_shown);
    AnnotationScreenPainter::paint(painter, picture);
}

void AnnotationCanvasView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The controller hears of the first showing only; hiding the canvas and showing it again does
    // not repeat it.
    if (!m_appeared) {
        m_appeared = true;
        m_controller->appear();
    }
}

void AnnotationCanvasView::hideEvent(QHideEvent *event)
{
    loseGesture();
    QWidget::hideEvent(event);
}

void AnnotationCanvasView::press(QPointF position)
{
    // Having a value means that a gesture is running. Moves and releases without one are ignored.
    m_pressPosition = position;
    // A drag with no minimum distance: its first change arrives with the press.
    m_controller->handleDragChanged(position, position);
}

void AnnotationCanvasView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        // The base class ignores the event, which lets the parent widget have it.
        QWidget::mousePressEvent(event);
        return;
    }
    setFocus(Qt::MouseFocusReason);
    press(unturned(event->position()));
}

void AnnotationCanvasView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QWidget::mouseDoubleClickEvent(event);
        return;
    }
    // Qt reports the second press of a quick pair as a double click, and it starts a gesture like
    // the first. The focus was already taken by that first press.
    press(unturned(event->position()));
}

void AnnotationCanvasView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_pressPosition)
        return;
    if (!(event->buttons() & Qt::LeftButton)) {
        // The release went elsewhere.
        loseGesture();
        return;
    }
    m_controller->handleDragChanged(unturned(event->position()), *m_pressPosition);
}

void AnnotationCanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton || !m_pressPosition)
        return;
    // Cleared before the controller acts, since ending a gesture can move the focus or hide the
    // canvas. loseGesture() then finds nothing running and does not cancel what was just
    // completed.
    m_pressPosition.reset();
    m_controller->handleDragEnded(unturned(event->position()));
}

// Several events can report the same loss, such as a focus change along with a window
// deactivation. The first cancels the gesture and the others return here.
void AnnotationCanvasView::loseGesture()
{
    if (!m_pressPosition)
        return;
    m_pressPosition.reset();
    m_controller->cancelGesture();
}

void AnnotationCanvasView::focusOutEvent(QFocusEvent *event)
{
    // A popup taking the mouse also takes the focus.
    loseGesture();
    QWidget::focusOutEvent(event);
}

void AnnotationCanvasView::changeEvent(QEvent *event)
{
    // This event comes for gaining activation as well as for losing it, and only the loss ends a
    // gesture.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        loseGesture();
    QWidget::changeEvent(event);
}

bool AnnotationCanvasView::event(QEvent *event)
{
    // These two have no handler of their own in QWidget, so they are caught here and still passed
    // on.
    if (event->type() == QEvent::UngrabMouse || event->type() == QEvent::WindowDeactivate)
        loseGesture();
    return QWidget::event(event);
}
