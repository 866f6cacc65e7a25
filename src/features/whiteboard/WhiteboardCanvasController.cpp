/*
 * Turns a press, its moves and its release into changes on the board: press() records what was hit
 * in one Gesture, drag() sends the displacement since that press to the view model or the canvas
 * as a running state, and release() decides between a click and a finished drag and commits it.
 * abandon() drops a gesture that gets no release. The marquee flag and the pan preview live
 * outside the Gesture, because a background drag can switch between marquee and pan while it runs.
 */
#include "features/whiteboard/WhiteboardCanvasController.h"

#include "features/whiteboard/WhiteboardPresets.h"
#include "features/whiteboard/WhiteboardViewModel.h"

#include <QDateTime>

#include <cmath>
#include <utility>

namespace {

// Straight-line length in the units of its argument. Callers pass world points for cards, sections
// and anchors but view points for the background and connectors, so at zoom 2 a pointer move of 4
// view points is 2 world points and still a click on a card.
double travel(QPointF v)
{
    return std::hypot(v.x(), v.y());
}

// The size carries a signed displacement here, so either part may be negative.
QSizeF asTranslation(QPointF v)
{
    return { v.x(), v.y() };
}

bool addsToSelection(Qt::KeyboardModifiers modifiers)
{
    // Shift or Command (Ctrl here) adds to the selection.
    return modifiers & (Qt::ShiftModifier | Qt::ControlModifier);
}

} // namespace

// The view model is held by reference and must outlive the controller. The default clock turns
// milliseconds into seconds, the unit of kCardDoubleClickSeconds.
WhiteboardCanvasController::WhiteboardCanvasController(
    WhiteboardViewModel &viewModel, Canvas canvas)
    : m_viewModel(viewModel)
    , m_canvas(std::move(canvas))
    , m_clock([] { return double(QDateTime::currentMSecsSinceEpoch()) / 1000.0; })
{ }

// The clock must be callable, since clickCard() calls it without a check.
void WhiteboardCanvasController::setClock(std::function<double()> clock)
{
    m_clock = std::move(clock);
}

void WhiteboardCanvasController::press(const WhiteboardCanvasHit &hit, QPointF view,
    Qt::MouseButton button, Qt::KeyboardModifiers modifiers, bool doubleClick)
{
    using Kind = WhiteboardCanvasHit::Kind;
    // Built apart and stored at the end, so nothing of an earlier gesture leaks into the new one.
    // Both press points are kept because some thresholds are measured in view points and others in
    // world points.
    Gesture g;
    g.pressView = view;
    g.pressWorld = m_viewModel.canvasPoint(view);
    g.modifiers = modifiers;
    g.id = hit.id;
    if (button == Qt::MiddleButton) {
        // The hit is ignored for the middle button: a drag begun on top of a card or section pans
        // as well.
        g.kind = Gesture::Kind::background;
        g.middle = true;
        m_gesture = g;
        return;
    }
    if (button != Qt::LeftButton) {
        m_gesture = Gesture();
        return;
    }
    switch (hit.kind) {
    case Kind::background:
        // Without a document a double click falls through and starts an ordinary background
        // gesture. With one, the gesture is cleared after adding the card, so the release that
        // follows does not clear the selection.
        if (doubleClick && m_viewModel.currentDocument()) {
            m_viewModel.addCard(m_viewModel.canvasPoint(view));
            m_gesture = Gesture();
            return;
        }
        g.kind = Gesture::Kind::background;
        break;
    case Kind::card:
        // Buttons and the colour dot also become a card gesture; drag() and release() tell them
        // from the body by cardHit.part.
        g.kind = hit.cardHit.part == WhiteboardCardPart::scrollIndicator ? Gesture::Kind::cardScroll
                                                                         : Gesture::Kind::card;
        g.cardHit = hit.cardHit;
        // Taken once at the press, because dragCardScroll gets the whole distance from the press
        // at each move rather than a step from the previous one.
        if (m_canvas.cardContentOffset)
            g.startOffset = m_canvas.cardContentOffset(hit.id);
        break;
    case Kind::resizeHandle:
        g.kind = Gesture::Kind::cardResize;
        break;
    case Kind::anchorHandle:
        g.kind = Gesture::Kind::anchor;
        g.anchor = hit.anchor;
        break;
    case Kind::section:
        g.sectionPart = hit.sectionPart;
        if (doubleClick && hit.sectionPart == WhiteboardSectionPart::title) {
            if (m_canvas.editSectionTitle)
                m_canvas.editSectionTitle(hit.id);
            // With the gesture gone, the second release of the double click neither selects nor
            // ends a drag on the section whose title is now being edited.
            m_gesture = Gesture();
            return;
        }
        g.kind = hit.sectionPart == WhiteboardSectionPart::resizeHandle
            ? Gesture::Kind::sectionResize
            : Gesture::Kind::section;
        break;
    case Kind::connector:
        if (doubleClick && hit.connectorPart == WhiteboardConnectorPart::bubble) {
            if (m_canvas.editConnectorLabel)
                m_canvas.editConnectorLabel(hit.id);
            m_gesture = Gesture();
            return;
        }
        g.kind = Gesture::Kind::connector;
        g.connectorPart = hit.connectorPart;
        break;
    }
    m_gesture = g;
}

void WhiteboardCanvasController::cancel()
{
    // Resets just the gesture record; abandon() is the one that also takes back what a drag began
    // in the view model.
    m_gesture = Gesture();
}

void WhiteboardCanvasController::drag(
    QPointF view, Qt::MouseButtons buttons, Qt::KeyboardModifiers modifiers)
{
    Gesture &g = m_gesture;
    if (g.kind == Gesture::Kind::none || !(buttons & (Qt::LeftButton | Qt::MiddleButton)))
        return;
    const QPointF world = m_viewModel.canvasPoint(view);
    // The total displacement since the press, not since the last move, so each update replaces the
    // one before and skipped moves add no error.
    const QPointF t = world - g.pressWorld; // world points
    switch (g.kind) {
    case Gesture::Kind::background:
        dragBackground(view, modifiers);
        break;
    case Gesture::Kind::card:
        // Tested at each move without a latch: back within 3 points the updates stop, and a
        // release there is taken as a click, where clickCard() resets the drag.
        if (g.cardHit.part != WhiteboardCardPart::body || travel(t) <= kClickDistance)
            break;
        // A card that is already selected leaves the selection untouched, so dragging one of
        // several selected cards does not reduce the selection to that card.
        if (!m_viewModel.selectedCardIds().contains(g.id)) {
            m_viewModel.selectCard(g.id, addsToSelection(modifiers));
            m_viewModel.bringCardToFront(g.id);
        }
        g.started = true;
        m_viewModel.beginCardDrag(g.id, asTranslation(t));
        break;
    case Gesture::Kind::cardScroll:
        if (m_canvas.dragCardScroll)
            m_canvas.dragCardScroll(g.id, g.startOffset, t.y());
        break;
    case Gesture::Kind::cardResize:
        // The threshold counts only until the resize has started. After a move of 12 points,
        // coming back to 4 still previews a resize by 4 instead of freezing at the last size.
        if (!g.started && travel(t) < kHandleDistance)
            break;
        g.started = true;
        if (m_canvas.previewCardResize)
            m_canvas.previewCardResize(g.id, asTranslation(t));
        break;
    case Gesture::Kind::anchor:
        if (!g.started && travel(t) < kHandleDistance)
            break;
        g.started = true;
        // The connection is begun once, from the anchor's drawn point rather than from where the
        // pointer pressed; later moves only update its free end.
        if (!m_viewModel.isConnecting() && m_canvas.anchorPoint) {
            if (const std::optional<QPointF> point = m_canvas.anchorPoint(g.id, g.anchor))
                m_viewModel.beginConnecting(g.id, g.anchor, *point);
        }
        m_viewModel.updateConnecting(world);
        break;
    case Gesture::Kind::section:
        if ((m_canvas.isEditingSectionTitle && m_canvas.isEditingSectionTitle(g.id))
            || g.sectionPart == WhiteboardSectionPart::dissolveButton)
            break;
        // Section drags have no threshold here, so even a move of 1 point is shown; release() ends
        // one of 3 points or less with a zero translation.
        if (m_viewModel.selectedSectionId() != g.id)
            m_viewModel.selectOnlySection(g.id);
        g.started = true;
        m_viewModel.beginSectionDrag(g.id, asTranslation(t));
        break;
    case Gesture::Kind::sectionResize:
        if (!g.started && travel(t) < kHandleDistance)
            break;
        g.started = true;
        if (m_canvas.previewSectionResize)
            m_canvas.previewSectionResize(g.id, asTranslation(t));
        break;
    case Gesture::Kind::connector:
    case Gesture::Kind::none:
        break;
    }
}

bool WhiteboardCanvasController::ownedByAnotherDrag() const
{
    // A card, section or connector drag owns the pointer.
    return m_viewModel.isConnecting() || m_viewModel.draggingCardId()
        || m_viewModel.draggingSectionId();
}

void WhiteboardCanvasController::setPanPreview(QSizeF pan)
{
    m_panPreview = pan;
    if (m_canvas.panPreviewChanged)
        m_canvas.panPreviewChanged();
}

// Modifiers are read at each move, so pressing or letting go of Alt halfway turns a marquee into a
// pan or back. Distances are in view points, the unit of the pan preview.
void WhiteboardCanvasController::dragBackground(QPointF view, Qt::KeyboardModifiers modifiers)
{
    Gesture &g = m_gesture;
    if (ownedByAnotherDrag())
        return;
    const QPointF t = view - g.pressView; // canvas points
    if (travel(t) <= kClickDistance)
        return;
    if (!g.middle && !(modifiers & Qt::AltModifier)) {
        const bool additive = addsToSelection(modifiers);
        if (!m_panPreview.isNull())
            setPanPreview(QSizeF(0, 0)); // a pan preview turned into a marquee is dropped
        // beginMarquee() runs once per marquee; the flag also tells the release and abandon() that
        // there is one to end.
        if (!m_marqueeDragging) {
            m_marqueeDragging = true;
            m_viewModel.beginMarquee(additive);
        }
        m_viewModel.updateMarquee(g.pressWorld, m_viewModel.canvasPoint(view), additive);
        // Keeps the release from committing a pan that was given up for the marquee.
        g.panning = false;
        return;
    }
    if (m_marqueeDragging) {
        m_marqueeDragging = false;
        m_viewModel.endMarquee();
    }
    g.panning = true;
    // Measured from the press even if Alt came later: pressed at x 100, Alt at 130, pointer now at
    // 150 gives a pan of 50, not 20.
    setPanPreview(asTranslation(t));
}

// Three outcomes: a marquee ends, a pan of 4 or more view points is committed, a shorter move
// counts as a click. A pan dragged 3.5 points has already shown a preview, but its release drops
// it and clears the selection.
void WhiteboardCanvasController::releaseBackground(const Gesture &g, QPointF view)
{
    if (ownedByAnotherDrag())
        return;
    const QPointF t = view - g.pressView;
    const bool marquee = std::exchange(m_marqueeDragging, false);
    if (marquee) {
        // A started marquee always ends with the release; the selection stays as it left it.
        m_viewModel.endMarquee();
    } else if (travel(t) >= kReleaseDragDistance && g.panning) {
        m_viewModel.pan(asTranslation(t));
    } else if (travel(t) < kReleaseDragDistance) {
        if (m_canvas.selectionClearing)
            m_canvas.selectionClearing();
        m_viewModel.clearSelection();
    }
    // Dropped after pan() has committed, so when the canvas is told of the change the view model
    // already holds the new pan.
    setPanPreview(QSizeF(0, 0));
}

void WhiteboardCanvasController::release(QPointF view, Qt::KeyboardModifiers modifiers)
{
    // The gesture is taken out before anything is called, so hasGesture() is already false for
    // whatever the view model or the canvas runs in response.
    const Gesture g = std::exchange(m_gesture, Gesture());
    const QPointF world = m_viewModel.canvasPoint(view);
    const QPointF t = world - g.pressWorld;
    switch (g.kind) {
    case Gesture::Kind::background:
        releaseBackground(g, view);
        break;
    case Gesture::Kind::card:
        // A button acts on release, and only if the pointer stayed within 3 world points of the
        // press; sliding away cancels it. The part used is the one hit at the press.
        if (g.cardHit.part != WhiteboardCardPart::body) {
            if (travel(t) <= kClickDistance)
                runCardButton(g.id, g.cardHit);
            break;
        }
        if (travel(t) > kClickDistance)
            m_viewModel.endCardDrag(g.id, asTranslation(t));
        else
            clickCard(g.id, modifiers);
        break;
    case Gesture::Kind::cardScroll:
        // Nothing to commit: each move has already been passed to the canvas.
        break;
    case Gesture::Kind::cardResize:
        if (g.started) {
            // A zero delta removes the outline before the real size changes.
            if (m_canvas.previewCardResize)
                m_canvas.previewCardResize(g.id, QSizeF(0, 0));
            m_viewModel.resizeCard(g.id, asTranslation(t));
        } else {
            // A handle pressed but not dragged past its threshold behaves as a click on its card,
            // and so counts towards the double click too.
            clickCard(g.id, modifiers);
        }
        break;
    case Gesture::Kind::anchor:
        if (g.started) {
            m_viewModel.endConnecting();
            if (m_canvas.connectingEnded)
                m_canvas.connectingEnded();
        } else {
            clickCard(g.id, modifiers);
        }
        break;
    case Gesture::Kind::section:
        if (g.sectionPart == WhiteboardSectionPart::dissolveButton) {
            if (travel(t) <= kClickDistance)
                m_viewModel.requestDissolveSection(g.id);
            break;
        }
        if (m_canvas.isEditingSectionTitle && m_canvas.isEditingSectionTitle(g.id))
            break;
        if (travel(t) > kClickDistance) {
            m_viewModel.endSectionDrag(g.id, asTranslation(t));
        } else {
            // A click: nothing moves, the section alone is selected.
            m_viewModel.endSectionDrag(g.id, QSizeF(0, 0));
            m_viewModel.selectOnlySection(g.id);
        }
        break;
    case Gesture::Kind::sectionResize:
        if (g.started) {
            if (m_canvas.previewSectionResize)
                m_canvas.previewSectionResize(g.id, QSizeF(0, 0));
            m_viewModel.resizeSection(g.id, t.x(), t.y());
        } else {
            m_viewModel.selectOnlySection(g.id);
        }
        break;
    case Gesture::Kind::connector:
        // Connectors cannot be dragged, so a release 4 or more view points away does nothing at
        // all.
        if (travel(view - g.pressView) >= kReleaseDragDistance)
            break;
        switch (g.connectorPart) {
        case WhiteboardConnectorPart::styleButton:
            toggleConnectorStyle(g.id);
            break;
        case WhiteboardConnectorPart::arrowButton:
            toggleConnectorArrow(g.id);
            break;
        case WhiteboardConnectorPart::deleteButton:
            m_viewModel.deleteConnector(g.id);
            break;
        default:
            m_viewModel.selectConnector(g.id);
            break;
        }
        break;
    case Gesture::Kind::none:
        break;
    }
}

// Running drags are reset or ended with a zero translation, so cards and sections are not moved by
// them. The gesture is cleared first, and a marquee keeps whatever selection endMarquee() leaves.
bool WhiteboardCanvasController::abandon()
{
    if (m_gesture.kind == Gesture::Kind::none)
        return false;
    m_gesture = Gesture();
    if (m_viewModel.isConnecting())
        m_viewModel.cancelConnecting();
    if (m_viewModel.draggingCardId() || !m_viewModel.draggingCardIds().isEmpty())
        m_viewModel.resetCardDrag();
    if (const auto section = m_viewModel.draggingSectionId())
        m_viewModel.endSectionDrag(*section, QSizeF(0, 0));
    if (std::exchange(m_marqueeDragging, false))
        m_viewModel.endMarquee();
    // Set directly rather than through setPanPreview(), so panPreviewChanged is not called here.
    m_panPreview = QSizeF(0, 0);
    return true;
}

// Cards and connectors

void WhiteboardCanvasController::clickCard(const QString &cardId, Qt::KeyboardModifiers modifiers)
{
    // Drops the translation a drag may have left behind when the pointer came back within the
    // click distance.
    m_viewModel.resetCardDrag();
    if (addsToSelection(modifiers)) {
        m_viewModel.selectCard(cardId, true);
    } else {
        m_viewModel.selectCard(cardId, false);
        m_viewModel.bringCardToFront(cardId);
    }
    // Two clicks within 0.35 s on the same card open its detail.
    const double now = m_clock();
    const auto last = m_lastClickTime.constFind(cardId);
    // The comparison is strict and the time is stored after opening too: clicks at 10.0, 10.3 and
    // 10.6 s open the detail at the second and again at the third. Modifiers make no difference.
    if (last != m_lastClickTime.cend() && now - *last < kCardDoubleClickSeconds)
        m_viewModel.openCardDetail(cardId);
    m_lastClickTime.insert(cardId, now);
}

void WhiteboardCanvasController::forgetCard(const QString &cardId)
{
    m_lastClickTime.remove(cardId);
}

// These actions bypass clickCard(), so pressing a button neither selects the card nor counts as a
// first click.
void WhiteboardCanvasController::runCardButton(const QString &cardId, const WhiteboardCardHit &hit)
{
    switch (hit.part) {
    case WhiteboardCardPart::expandButton:
        m_viewModel.toggleCardExpanded(cardId);
        break;
    case WhiteboardCardPart::editButton:
        m_viewModel.openCardDetail(cardId);
        break;
    case WhiteboardCardPart::imageButton:
        if (m_canvas.pickImage)
            m_canvas.pickImage(cardId);
        break;
    case WhiteboardCardPart::deleteButton:
        m_viewModel.requestDeleteCard(cardId);
        break;
    case WhiteboardCardPart::colorDot:
        // The index comes from the hit and is checked against the palette before at(), which
        // requires a valid position.
        if (hit.index >= 0 && hit.index < WhiteboardPresets::cardColors().size())
            applyCardColor(cardId, WhiteboardPresets::cardColors().at(hit.index).hex);
        break;
    default:
        break;
    }
}

void WhiteboardCanvasController::applyCardColor(const QString &cardId, const QString &hex)
{
    const QSet<QString> &selected = m_viewModel.selectedCardIds();
    // With A and B selected, a colour picked on A goes to both, while one picked on C changes C
    // alone and leaves the selection as it is.
    if (selected.contains(cardId) && selected.size() >= 2)
        m_viewModel.setColorOfSelectedCards(hex);
    else
        m_viewModel.setCardColor(cardId, hex);
}

void WhiteboardCanvasController::toggleConnectorStyle(const QString &connectorId)
{
    const auto &document = m_viewModel.currentDocument();
    if (!document)
        return;
    // The next style follows from the one stored in the document; an unknown id changes nothing.
    // The loop is left right after the change, so it does not go on over a list that the setter
    // may have altered.
    for (const WhiteboardConnector &connector : document->connectors) {
        if (connector.id == connectorId) {
            m_viewModel.setConnectorStyle(
                connectorId, WhiteboardPresets::nextStyle(connector.style));
            return;
        }
    }
}

void WhiteboardCanvasController::toggleConnectorArrow(const QString &connectorId)
{
    const auto &document = m_viewModel.currentDocument();
    if (!document)
        return;
    for (const WhiteboardConnector &connector : document->connectors) {
        if (connector.id == connectorId) {
            m_viewModel.setConnectorArrow(
                connectorId, WhiteboardPresets::nextArrow(connector.arrow));
            return;
        }
    }
}
