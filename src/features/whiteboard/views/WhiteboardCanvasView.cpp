/*
 * Draws a whiteboard document as graphics items and turns pointer, wheel and key input into calls
 * on the view model and the canvas controller. View model signals set dirty bits, and sync() then
 * adds, updates or deletes the items, which are held in maps by id, before it refreshes positions,
 * connectors and selection. Zoom and pan skip that path: applyTransform() sets the view straight
 * from the view model and the controller's pan preview. Pointer input starts from hitAt().
 * Overlays and one shared line editor are child widgets above the scene, placed by hand.
 */
#include "features/whiteboard/views/WhiteboardCanvasView.h"

#include "features/whiteboard/WhiteboardCanvasController.h"
#include "features/whiteboard/WhiteboardCanvasInput.h"
#include "features/whiteboard/WhiteboardPresets.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardCanvasLook.h"
#include "features/whiteboard/views/WhiteboardCanvasOverlays.h"

#include "core/ShortcutText.h"
#include "core/Theme.h"
#include "core/images/ImageLoader.h"
#include "core/ui/EditableTextField.h"
#include "core/ui/ImageFileDialog.h"
#include "core/ui/PageKeyMonitor.h"
#include "core/ui/Painting.h"

#include <QApplication>
#include <QFileDialog>
#include <QGraphicsScene>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QNativeGestureEvent>
#include <QPainter>
#include <QTimer>
#include <QToolTip>
#include <QVariantAnimation>
#include <QWheelEvent>

#include <cmath>

namespace {

// Decides in syncDocument() whether a card's item gets the new data. The item draws from its own
// copy of the card, so a field left out of this comparison would keep showing its old value when
// it alone changes.
bool sameCard(const WhiteboardCard &a, const WhiteboardCard &b)
{
    // Exact texts: a change of any kind redraws.
    return a.id == b.id && a.title == b.title && a.content == b.content && a.x == b.x && a.y == b.y
        && a.width == b.width && a.height == b.height && a.colorHex == b.colorHex
        && a.attachedResourceFileNames == b.attachedResourceFileNames && a.zIndex == b.zIndex
        && a.isExpanded == b.isExpanded && a.sectionId == b.sectionId;
}

// The section counterpart of sameCard(). The member count is not compared, because syncDocument()
// sets it on the section items in a separate pass.
bool sameSection(const WhiteboardSection &a, const WhiteboardSection &b)
{
    return a.id == b.id && a.title == b.title && a.x == b.x && a.y == b.y && a.width == b.width
        && a.height == b.height && a.colorHex == b.colorHex;
}

// The connector counterpart of sameCard(). It compares the connector's own data only: a moved card
// leaves the connector equal, and its line follows through updateConnector() instead.
bool sameConnector(const WhiteboardConnector &a, const WhiteboardConnector &b)
{
    return a.id == b.id && a.fromCardId == b.fromCardId && a.fromAnchor == b.fromAnchor
        && a.toCardId == b.toCardId && a.toAnchor == b.toAnchor && a.label == b.label
        && a.colorHex == b.colorHex && a.style == b.style && a.arrow == b.arrow;
}

QPixmap dotPattern()
{
    // One grid cell with the dot centred on its top-left corner, so tiles join into the grid.
    constexpr int side = WhiteboardCanvasView::kGridSpacing;
    // The tile is made in device pixels so the dots stay sharp: at a ratio of 2 it has twice the
    // side in pixels, while the painter below still works in logical units. Without an application
    // object the ratio falls back to 1.
    const qreal ratio = qApp ? qApp->devicePixelRatio() : 1.0;
    QPixmap tile(QSize(side, side) * ratio);
    tile.setDevicePixelRatio(ratio);
    tile.fill(Qt::transparent);
    QPainter p(&tile);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(Qt::NoPen);
    p.setBrush(Painting::withOpacity(colorFromHex(QStringLiteral("D8D0C5")), 0.85));
    // A dot centred on a corner has three quarters of its area outside the tile. Painting one at
    // each of the four corners lets four neighbouring tiles complete a whole dot where they meet;
    // a single corner would leave quarter dots.
    for (const QPointF corner :
        { QPointF(0, 0), QPointF(side, 0), QPointF(0, side), QPointF(side, side) })
        p.drawEllipse(corner, 1, 1);
    return tile;
}

} // namespace

// What lies under a point of the viewport, with the anchor handle's item for the hover.
struct WhiteboardCanvasView::Hit : WhiteboardCanvasHit
{
    // Set for anchor handle hits and null otherwise. It points into a live card item, so it is
    // good only until the next sync that may delete cards; use the id for anything that has to
    // last longer.
    WhiteboardAnchorHandleItem *anchorItem = nullptr;
};

// Builds the controller, scene, overlays, editor and animations, connects the view model, and then
// fills the scene once. The order matters: the sync and transform methods use these members
// without null checks, so they may run only after all of them exist.
WhiteboardCanvasView::WhiteboardCanvasView(WhiteboardViewModel &viewModel, QWidget *parent)
    : QGraphicsView(parent)
    , m_viewModel(viewModel)
    , m_sync([this] { sync(); })
{
    // The callbacks give the controller access to items and editors without knowing their types.
    // They use members that are created further down, so they must not be called before the
    // constructor is through. They look items up by id at each call, and an id without an item
    // gives a neutral answer or does nothing.
    WhiteboardCanvasController::Canvas canvas;
    canvas.cardContentOffset = [this](const QString &cardId) {
        const WhiteboardCardItem *item = m_cards.value(cardId);
        return item ? item->contentOffset() : 0.0;
    };
    canvas.dragCardScroll = [this](const QString &cardId, qreal startOffset, qreal dy) {
        dragCardScroll(cardId, startOffset, dy);
    };
    // A resize preview lives in the item only: the stored size stays untouched while the drag
    // runs. hideEvent() sets the delta back to zero when a gesture is abandoned.
    canvas.previewCardResize = [this](const QString &cardId, QSizeF delta) {
        if (WhiteboardCardItem *item = m_cards.value(cardId))
            item->setResizeDelta(delta);
    };
    canvas.previewSectionResize = [this](const QString &sectionId, QSizeF delta) {
        if (WhiteboardSectionItem *item = m_sections.value(sectionId))
            item->setResizeDelta(delta);
    };
    canvas.anchorPoint
        = [this](const QString &cardId, WhiteboardAnchor anchor) -> std::optional<QPointF> {
        const WhiteboardCardItem *item = m_cards.value(cardId);
        if (!item)
            return std::nullopt;
        // The item's drawn position is used and not the stored one, so the point is right for a
        // card in the middle of a drag. localAnchorPoint() is relative to the card, hence the sum.
        return item->pos() + item->localAnchorPoint(anchor);
    };
    canvas.isEditingSectionTitle = [this](const QString &sectionId) {
        return m_editTarget == EditTarget::sectionTitle && m_editId == sectionId;
    };
    canvas.panPreviewChanged = [this] { applyTransform(); };
    canvas.editSectionTitle
        = [this](const QString &sectionId) { beginSectionTitleEdit(sectionId); };
    canvas.editConnectorLabel
        = [this](const QString &connectorId) { beginConnectorLabelEdit(connectorId); };
    canvas.pickImage = [this](const QString &cardId) { pickImage(cardId); };
    canvas.connectingEnded = [this] { viewport()->setCursor(Qt::ArrowCursor); };
    // The one animated selection change: the bar slides out over 0.15 s.
    canvas.selectionClearing = [this] { m_animateSelection = true; };
    m_controller = std::make_unique<WhiteboardCanvasController>(m_viewModel, std::move(canvas));

    m_scene = new QGraphicsScene(this);
    // Items move on every drag step: no spatial index to keep up to date.
    m_scene->setItemIndexMethod(QGraphicsScene::NoIndex);
    // From here the view is set up to do no scrolling, centring or anchoring of its own, since
    // applyTransform() alone decides which part of the world is visible.
    setScene(m_scene);
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // If the scene rect comes out slightly smaller than the viewport through rounding, the default
    // centring would shift the world; top left keeps the corner where applyTransform() puts it.
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // With an anchor, Qt would scroll on each transform change or resize to hold a point in place,
    // on top of the pan that applyTransform() has already worked out.
    setTransformationAnchor(QGraphicsView::NoAnchor);
    setResizeAnchor(QGraphicsView::NoAnchor);
    setRenderHints(
        QPainter::Antialiasing | QPainter::TextAntialiasing | QPainter::SmoothPixmapTransform);
    setViewportUpdateMode(QGraphicsView::SmartViewportUpdate);
    // Qt then no longer widens the repainted area of an item for antialiasing, so each item's
    // bounding rect has to cover its own soft edges, or traces stay behind when it moves.
    setOptimizationFlag(QGraphicsView::DontAdjustForAntialiasing);
    // Hover needs moves without a pressed button, which Qt delivers only with mouse tracking on.
    setMouseTracking(true);
    viewport()->setMouseTracking(true);
    setFocusPolicy(Qt::ClickFocus);
    setMinimumSize(200, 200);

    // The preview line and the marquee are permanent items that are shown and hidden, not created
    // for each gesture. The scene owns them once they are added, and hitAt() passes over them
    // because it does not list their types.
    m_preview = new WhiteboardConnectingPreviewItem;
    m_preview->hide();
    m_scene->addItem(m_preview);
    m_marquee = new WhiteboardMarqueeItem;
    m_marquee->hide();
    m_scene->addItem(m_marquee);

    // The overlays are children of the view and not scene items, so zooming does not scale them.
    // Later siblings lie above earlier ones, which puts the hand overlay over the panels.
    m_emptyPrompt = new WhiteboardEmptyPrompt(m_viewModel, this);
    m_hintStrip = new WhiteboardHintStrip(m_viewModel, this);
    m_zoomPanel = new WhiteboardZoomPanel(
        m_viewModel, [this] { resetViewAnimated(); }, this);
    m_selectionBar = new WhiteboardSelectionBar(m_viewModel, this);
    m_handOverlay = new WhiteboardHandOverlay(m_viewModel, this);
    m_emptyPrompt->hide();

    // One editor serves both section titles and connector labels; m_editTarget and m_editId say
    // what it is editing. Return is the only signal connected to commitEditor(), while
    // closeEditor() on its own drops the typed text.
    m_editor = new QLineEdit(this);
    m_editor->hide();
    connect(m_editor, &QLineEdit::returnPressed, this, &WhiteboardCanvasView::commitEditor);

    // The value is plain progress from 0 to 1. applyTransform() reads it and blends zoom and pan,
    // so the view model keeps its old viewport until the animation has finished.
    m_resetAnimation = new QVariantAnimation(this);
    m_resetAnimation->setDuration(250);
    m_resetAnimation->setEasingCurve(QEasingCurve::OutCubic);
    m_resetAnimation->setStartValue(0.0);
    m_resetAnimation->setEndValue(1.0);
    connect(m_resetAnimation, &QVariantAnimation::valueChanged, this, [this] { applyTransform(); });
    connect(m_resetAnimation, &QVariantAnimation::finished, this, [this] {
        // By now the animation no longer runs, so the last applyTransform() takes its values from
        // the view model, which must therefore hold the reset zoom first.
        m_viewModel.resetZoom();
        m_viewModel.pan(QSizeF(0, 0)); // marks the board changed: the viewport is stored
        applyTransform();
    });

    // Each zoom change restarts this timer in applyTransform(), so a run of wheel steps leads to
    // one extra repaint, 120 ms after the last of them.
    m_zoomRest = new QTimer(this);
    m_zoomRest->setSingleShot(true);
    m_zoomRest->setInterval(120);
    connect(m_zoomRest, &QTimer::timeout, this, [this] { viewport()->update(); });

    m_selectionFade = new QVariantAnimation(this);
    m_selectionFade->setDuration(150);
    m_selectionFade->setEasingCurve(QEasingCurve::OutQuad);
    m_selectionFade->setStartValue(1.0);
    m_selectionFade->setEndValue(0.0);
    connect(m_selectionFade, &QVariantAnimation::valueChanged, this,
        [this](const QVariant &value) { applySelectionFade(value.toReal()); });
    // The end step goes to the items before the lists are cleared, since applySelectionFade()
    // finds its items through those lists.
    connect(m_selectionFade, &QVariantAnimation::finished, this, [this] {
        applySelectionFade(0);
        m_fadingCards.clear();
        m_fadingSections.clear();
        m_fadingConnectors.clear();
    });

    // A new document may bring new items, which know nothing yet of the selection or of a
    // connection being drawn, so all three kinds are marked.
    connect(&m_viewModel, &WhiteboardViewModel::documentChanged, this,
        [this] { request(DocumentDirty | SelectionDirty | ConnectingDirty); });
    connect(&m_viewModel, &WhiteboardViewModel::selectionChanged, this,
        [this] { request(SelectionDirty); });
    connect(&m_viewModel, &WhiteboardViewModel::dragChanged, this, [this] { request(DragDirty); });
    connect(&m_viewModel, &WhiteboardViewModel::connectingChanged, this,
        [this] { request(ConnectingDirty); });
    // Applied at once instead of through request(), so panning and zooming do not wait for a sync.
    connect(
        &m_viewModel, &WhiteboardViewModel::viewportChanged, this, [this] { applyTransform(); });
    Painting::onThemeChange(this, [this] {
        WhiteboardCardItem::forgetPictures();
        viewport()->update();
        m_scene->update();
    });

    // The keys of the window while the canvas shows (Space also on its release). Shortcut
    // overrides are left to the window.
    new PageKeyMonitor(
        this,
        [this](QKeyEvent *event) {
            return event->type() != QEvent::ShortcutOverride && handleKey(event);
        },
        PageKeyMonitor::KeyReleases);

    // The first fill runs directly and not through request(), so the scene is complete when the
    // constructor returns. The document comes first because the other two walk the items it
    // creates.
    syncDocument();
    syncSelection();
    syncConnecting();
    applyTransform();
}

// Defaulted in this file because destroying m_controller needs the controller's full type, which
// is included here.
WhiteboardCanvasView::~WhiteboardCanvasView() = default;

// Null whenever nothing is being edited, although the hidden editor widget exists all the time.
QLineEdit *WhiteboardCanvasView::inlineEditor() const
{
    return m_editTarget == EditTarget::none ? nullptr : m_editor;
}

QSizeF WhiteboardCanvasView::panPreview() const
{
    return m_controller->panPreview();
}

// Maps a world point to the viewport, with the running pan preview included. At zoom 2 and a pan
// of (30, 10), world (100, 50) lands at (230, 110).
QPointF WhiteboardCanvasView::viewPoint(QPointF world) const
{
    const double z = m_viewModel.zoom();
    const QSizeF pan = m_viewModel.panOffset() + panPreview();
    return { world.x() * z + pan.width(), world.y() * z + pan.height() };
}

bool WhiteboardCanvasView::isSpacePressed() const
{
    return m_handOverlay->isSpacePressed();
}

void WhiteboardCanvasView::setClock(std::function<double()> clock)
{
    m_controller->setClock(std::move(clock));
}

// Runs a waiting sync immediately. Cancelling first keeps the same request from running a second
// time later; with nothing waiting the call does nothing.
void WhiteboardCanvasView::syncNow()
{
    if (m_sync.isPending()) {
        m_sync.cancel();
        sync();
    }
}

// Brings everything that is pending or moving to its end state. The sync goes first because it can
// itself start the selection fade, which is then ended below.
void WhiteboardCanvasView::finishAnimations()
{
    syncNow();
    if (m_resetAnimation->state() == QAbstractAnimation::Running) {
        m_resetAnimation->setCurrentTime(m_resetAnimation->duration());
        m_resetAnimation->stop();
        emit m_resetAnimation->finished();
    }
    m_selectionBar->finishAnimation();
    if (m_selectionFade->state() == QAbstractAnimation::Running) {
        // QAbstractAnimation does not emit finished when it is stopped before its end, so the
        // signal is sent by hand. Its handler sets the fade to 0 and empties the lists of fading
        // items.
        m_selectionFade->stop();
        emit m_selectionFade->finished();
    }
    for (WhiteboardCardItem *card : std::as_const(m_cards)) {
        for (const WhiteboardAnchor anchor : EnumText::values<WhiteboardAnchor>())
            card->anchorHandle(anchor)->finishAnimation();
    }
}

// Syncing

void WhiteboardCanvasView::request(unsigned dirty)
{
    // Several changes before the next sync add up in the mask, so a burst of signals costs one
    // pass that covers all of them.
    m_dirty |= dirty;
    m_sync.request();
}

void WhiteboardCanvasView::sync()
{
    // The mask is emptied before the work starts. A request made while syncing then sets a fresh
    // bit for the next pass, where clearing at the end would lose it.
    const unsigned dirty = std::exchange(m_dirty, 0);
    if (dirty & DocumentDirty)
        syncDocument();
    else if (dirty & DragDirty) {
        // A copy, since the members of a dragged section are added to it: they move along without
        // being in the set of dragged cards.
        QSet<QString> moving = m_viewModel.draggingCardIds();
        if (const auto &section = m_viewModel.draggingSectionId())
            moving.unite(m_membersBySection.value(*section));
        // Includes the cards of the previous pass, so a card that has just left the drag is put
        // back to its stored place and loses its dragged look. If A and B moved last time and only
        // B moves now, both are updated.
        const QSet<QString> affected = moving + m_movedCards;
        syncPositions(affected, true);
        updateConnectorsOf(affected);
        m_movedCards = moving;
    }
    // A document change implies this even without the selection bit, because newly created items
    // still have to learn whether they are selected.
    if (dirty & (SelectionDirty | DocumentDirty))
        syncSelection();
    // Drags count too: the preview line starts at the source card's drawn position, which a drag
    // may have changed.
    if (dirty & (ConnectingDirty | DocumentDirty | DragDirty))
        syncConnecting();
    // Last, because the editor is placed from the positions of items that the steps above may have
    // moved or deleted.
    placeEditor();
}

// Where a card is drawn now: its stored position plus the offset of the drag it takes part in. A
// card stored at x 100 in a section dragged by 15 is drawn at 115, while the document still says
// 100.
QPointF WhiteboardCanvasView::cardPosition(const WhiteboardCard &card) const
{
    QPointF position(card.x, card.y);
    // Checked before the section, and returning here means a card gets one offset at most, even if
    // its section were dragged as well.
    if (m_viewModel.draggingCardIds().contains(card.id)) {
        const QSizeF offset = m_viewModel.draggingCardOffset();
        return position + QPointF(offset.width(), offset.height());
    }
    const auto &section = m_viewModel.draggingSectionId();
    if (section && card.sectionId == *section) {
        const QSizeF offset = m_viewModel.draggingSectionOffset();
        return position + QPointF(offset.width(), offset.height());
    }
    return position;
}

// Makes the items match the current document: sections and cards first, then removal of what is
// gone, then connectors, which need to know the cards that remain. Existing items are updated in
// place, so hover and scroll state that belongs to an item is not lost with every edit. Without a
// document the id sets stay empty and all items go.
void WhiteboardCanvasView::syncDocument()
{
    const std::optional<WhiteboardDocument> &document = m_viewModel.currentDocument();
    QSet<QString> cardIds;
    QSet<QString> sectionIds;
    QSet<QString> connectorIds;
    // Rebuilt on each pass from the cards' own section ids. Drags of a section and the member
    // counts below both read it.
    m_membersBySection.clear();
    if (document) {
        for (const WhiteboardSection &section : document->sections) {
            sectionIds.insert(section.id);
            WhiteboardSectionItem *item = m_sections.value(section.id);
            if (!item) {
                item = new WhiteboardSectionItem(section);
                m_scene->addItem(item);
                m_sections.insert(section.id, item);
            } else if (!sameSection(item->section(), section)) {
                item->setSection(section);
            }
        }
        for (const WhiteboardCard &card : document->cards) {
            cardIds.insert(card.id);
            if (card.sectionId)
                m_membersBySection[*card.sectionId].insert(card.id);
            WhiteboardCardItem *item = m_cards.value(card.id);
            if (!item) {
                item = new WhiteboardCardItem(card);
                m_scene->addItem(item);
                m_cards.insert(card.id, item);
                refreshThumbnails(item);
            } else if (!sameCard(item->card(), card)) {
                // Compared before setCard() replaces the old copy. Thumbnails are requested again
                // only for a changed list of attachments, not for each move or text edit.
                const bool attachments
                    = item->card().attachedResourceFileNames != card.attachedResourceFileNames;
                item->setCard(card);
                if (attachments)
                    refreshThumbnails(item);
            }
        }
    }
    // Gone from the board.
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (cardIds.contains(it.key())) {
            ++it;
            continue;
        }
        // The anchor handle belongs to the card about to be deleted, so the raw pointer has to be
        // cleared first; updateHover() would otherwise call into a deleted item.
        if (m_hoveredAnchor && m_hoveredAnchor->card() == it.value())
            m_hoveredAnchor = nullptr;
        if (m_hoveredCard == it.key())
            m_hoveredCard.clear();
        m_controller->forgetCard(it.key());
        // Deleting a QGraphicsItem also takes it out of its scene. erase() returns the next entry,
        // which is why this branch does not advance the iterator itself.
        delete it.value();
        it = m_cards.erase(it);
    }
    for (auto it = m_sections.begin(); it != m_sections.end();) {
        if (sectionIds.contains(it.key())) {
            ++it;
            continue;
        }
        // Closed while the section is still in the map: closeEditor() looks the item up to end its
        // editing state.
        if (m_editTarget == EditTarget::sectionTitle && m_editId == it.key())
            closeEditor();
        delete it.value();
        it = m_sections.erase(it);
    }
    // Runs over all sections and not just the changed ones, because a card that joins or leaves
    // alters the count without altering the section. A section without members gets 0.
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it)
        it.value()->setMemberCount(int(m_membersBySection.value(it.key()).size()));

    // Connectors are drawn only while both their cards are on the board.
    m_connectorsByCard.clear();
    if (document) {
        for (const WhiteboardConnector &connector : document->connectors) {
            if (!m_cards.contains(connector.fromCardId) || !m_cards.contains(connector.toCardId))
                continue;
            connectorIds.insert(connector.id);
            WhiteboardConnectorItem *item = m_connectors.value(connector.id);
            if (!item) {
                item = new WhiteboardConnectorItem(connector);
                m_scene->addItem(item);
                m_connectors.insert(connector.id, item);
            } else if (!sameConnector(item->connector(), connector)) {
                item->setConnector(connector);
            }
            m_connectorsByCard[connector.fromCardId].append(item);
            // A connector from a card to itself would otherwise stand twice in the same list.
            if (connector.toCardId != connector.fromCardId)
                m_connectorsByCard[connector.toCardId].append(item);
        }
    }
    for (auto it = m_connectors.begin(); it != m_connectors.end();) {
        if (connectorIds.contains(it.key())) {
            ++it;
            continue;
        }
        if (m_editTarget == EditTarget::connectorLabel && m_editId == it.key())
            closeEditor();
        if (m_hoveredConnector == it.key())
            m_hoveredConnector.clear();
        delete it.value();
        it = m_connectors.erase(it);
    }

    // Positions come before connectors, since updateConnector() reads the drawn position of both
    // cards.
    syncPositions(cardIds, true);
    for (WhiteboardConnectorItem *item : std::as_const(m_connectors))
        updateConnector(item);
    m_movedCards = m_viewModel.draggingCardIds();

    // The prompt needs a document without cards. With no document at all it stays hidden, as there
    // is no board to add a card to.
    const bool empty = document && document->cards.isEmpty();
    m_emptyPrompt->setVisible(empty);
    placeOverlays();
}

// Places the given cards and, if asked, the sections, with any drag offset added. It reads the
// items' own copies of the data, so setCard() and setSection() must have run before. Ids without
// an item are skipped.
void WhiteboardCanvasView::syncPositions(const QSet<QString> &cardIds, bool allSections)
{
    const QSet<QString> &dragging = m_viewModel.draggingCardIds();
    for (const QString &id : cardIds) {
        WhiteboardCardItem *item = m_cards.value(id);
        if (!item)
            continue;
        item->setPos(cardPosition(item->card()));
        item->setDragged(dragging.contains(id));
    }
    if (!allSections)
        return;
    const auto &draggingSection = m_viewModel.draggingSectionId();
    const QSizeF offset = m_viewModel.draggingSectionOffset();
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it) {
        const WhiteboardSection &section = it.value()->section();
        QPointF position(section.x, section.y);
        if (draggingSection && *draggingSection == it.key())
            position += QPointF(offset.width(), offset.height());
        it.value()->setPos(position);
    }
}

// Redraws just the connectors that touch the given cards, so a drag step does not have to visit
// every line on the board.
void WhiteboardCanvasView::updateConnectorsOf(const QSet<QString> &cardIds)
{
    // A set, because a connector between two moved cards is found through both of them and should
    // be updated once.
    QSet<WhiteboardConnectorItem *> items;
    for (const QString &id : cardIds) {
        for (WhiteboardConnectorItem *item : m_connectorsByCard.value(id))
            items.insert(item);
    }
    for (WhiteboardConnectorItem *item : std::as_const(items))
        updateConnector(item);
}

void WhiteboardCanvasView::updateConnector(WhiteboardConnectorItem *item)
{
    const WhiteboardConnector &connector = item->connector();
    const WhiteboardCardItem *source = m_cards.value(connector.fromCardId);
    const WhiteboardCardItem *target = m_cards.value(connector.toCardId);
    // Either card may be missing from the map; the connector then keeps the frames it had.
    if (!source || !target)
        return;
    // The live card frames: the stored size at the drawn place.
    item->setFrames(QRectF(source->pos(), QSizeF(source->card().width, source->card().height)),
        QRectF(target->pos(), QSizeF(target->card().width, target->card().height)));
}

// Gives the card its picture paths and fills in the images, at once where the loader already has
// them and later through the callback where not.
void WhiteboardCanvasView::refreshThumbnails(WhiteboardCardItem *item)
{
    QStringList paths;
    for (const QString &name : item->card().attachedResourceFileNames) {
        // Names that resolve to no path are left out, so the card gets fewer thumbnails than it
        // has attachments.
        if (const std::optional<QString> path = m_viewModel.resourcePath(name))
            paths << *path;
    }
    // The paths are set before the images, which are handed over by path.
    item->setThumbnailPaths(paths);
    // Decoded off the main thread; the card keeps what arrives and paints from it. The card is
    // found again by id: it may be gone or show other pictures by then.
    const QString id = item->card().id;
    for (const QString &path : std::as_const(paths)) {
        const std::optional<QImage> cached = ImageLoader::shared().cachedOrRequest(path,
            WhiteboardCardItem::thumbnailPixelSize(), this, [this, id, path](const QImage &image) {
                if (WhiteboardCardItem *card = m_cards.value(id))
                    card->setThumbnail(path, image);
            });
        if (cached)
            item->setThumbnail(path, *cached);
    }
}

bool WhiteboardCanvasView::isSelectionFading() const
{
    return m_selectionFade->state() == QAbstractAnimation::Running;
}

// Sets one fade step, from 1 for still fully visible to 0 for gone, on the items in the three
// lists. These hold ids and not pointers because a sync can delete an item while the fade runs.
void WhiteboardCanvasView::applySelectionFade(qreal amount)
{
    for (const QString &id : std::as_const(m_fadingCards)) {
        if (WhiteboardCardItem *item = m_cards.value(id))
            item->setSelectionFade(amount);
    }
    for (const QString &id : std::as_const(m_fadingSections)) {
        if (WhiteboardSectionItem *item = m_sections.value(id))
            item->setSelectionFade(amount);
    }
    for (const QString &id : std::as_const(m_fadingConnectors)) {
        if (WhiteboardConnectorItem *item = m_connectors.value(id))
            item->setSelectionFade(amount);
    }
}

// Copies the view model's selection to the items, updates the marquee and has the selection bar
// follow. If selectionClearing raised the flag, the items that lose their selection fade out;
// otherwise they change at once.
void WhiteboardCanvasView::syncSelection()
{
    if (m_animateSelection) {
        // What loses its selection now fades out of it (an item selected again stops fading:
        // its setSelected clears the fade and it ignores further steps while selected).
        if (m_selectionFade->state() == QAbstractAnimation::Running) {
            // A fade still running for an earlier change is brought to its end first. Its lists
            // are about to be replaced, and its items would otherwise stay half faded.
            m_selectionFade->stop();
            applySelectionFade(0);
        }
        m_fadingCards.clear();
        m_fadingSections.clear();
        m_fadingConnectors.clear();
        const auto &section = m_viewModel.selectedSectionId();
        const auto &connector = m_viewModel.selectedConnectorId();
        for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
            // Has to happen before the setSelected() calls below: the items still show the old
            // selection here while the view model already has the new one, and the difference is
            // what fades.
            if (it.value()->isSelected() && !m_viewModel.selectedCardIds().contains(it.key()))
                m_fadingCards << it.key();
        }
        for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it) {
            if (it.value()->isSelected() && !(section && *section == it.key()))
                m_fadingSections << it.key();
        }
        for (auto it = m_connectors.cbegin(); it != m_connectors.cend(); ++it) {
            if (it.value()->isSelected() && !(connector && *connector == it.key()))
                m_fadingConnectors << it.key();
        }
    }
    const QSet<QString> &selected = m_viewModel.selectedCardIds();
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it)
        it.value()->setSelected(selected.contains(it.key()));
    const auto &section = m_viewModel.selectedSectionId();
    for (auto it = m_sections.cbegin(); it != m_sections.cend(); ++it)
        it.value()->setSelected(section && *section == it.key());
    const auto &connector = m_viewModel.selectedConnectorId();
    for (auto it = m_connectors.cbegin(); it != m_connectors.cend(); ++it)
        it.value()->setSelected(connector && *connector == it.key());
    if (const auto &rect = m_viewModel.marqueeRect()) {
        m_marquee->setRect(*rect);
        m_marquee->show();
    } else {
        m_marquee->hide();
    }
    // The lists may also be filled from a fade started by an earlier pass. Without the flag
    // neither branch applies, and that fade goes on undisturbed.
    if (!m_fadingCards.isEmpty() || !m_fadingSections.isEmpty() || !m_fadingConnectors.isEmpty()) {
        if (m_animateSelection && isVisible()) {
            applySelectionFade(1);
            m_selectionFade->start();
        } else if (m_animateSelection) {
            // An invisible canvas has nothing to animate, so the finished handler is run directly
            // to set the fade to 0 and empty the lists.
            emit m_selectionFade->finished();
        }
    }
    // The flag is used up here, so it animates one selection change and the next one is immediate
    // unless it is raised again.
    m_selectionBar->follow(width(), std::exchange(m_animateSelection, false));
}

// Copies the state of a connection being drawn to the cards, their anchor handles and the preview
// line. Every card is visited, so the former target loses its highlight in the same pass that
// marks the new one.
void WhiteboardCanvasView::syncConnecting()
{
    const bool connecting = m_viewModel.isConnecting();
    const auto &target = m_viewModel.hoveredTargetCardId();
    const auto &targetAnchor = m_viewModel.hoveredTargetAnchor();
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
        WhiteboardCardItem *item = it.value();
        const bool isTarget = target && *target == it.key();
        item->setConnecting(connecting);
        item->setConnectTarget(isTarget);
        for (const WhiteboardAnchor anchor : EnumText::values<WhiteboardAnchor>())
            item->anchorHandle(anchor)->setTarget(
                isTarget && targetAnchor && *targetAnchor == anchor);
    }
    const auto &source = m_viewModel.connectingSourceCardId();
    const auto &sourceAnchor = m_viewModel.connectingSourceAnchor();
    // The source card may have gone from the board during the gesture. The pointer is then null
    // and the preview is hidden.
    const WhiteboardCardItem *sourceItem = source ? m_cards.value(*source) : nullptr;
    if (connecting && sourceItem && sourceAnchor) {
        // Built from the drawn position, so the line starts at the card's edge even while the card
        // is being dragged.
        const QRectF frame(
            sourceItem->pos(), QSizeF(sourceItem->card().width, sourceItem->card().height));
        m_preview->setLine(WhiteboardConnectorGeometry::anchorPoint(frame, *sourceAnchor),
            m_viewModel.connectingCurrentPoint(), target.has_value());
        m_preview->show();
    } else {
        m_preview->hide();
    }
}

// Viewport

void WhiteboardCanvasView::applyTransform()
{
    // Sets scale and visible area from the view model, or from the running reset animation, which
    // overrides both values. It is called for each viewport change, pan preview, animation step
    // and resize.
    double z = m_viewModel.zoom();
    QSizeF pan = m_viewModel.panOffset() + panPreview();
    if (m_resetAnimation->state() == QAbstractAnimation::Running) {
        const double t = m_resetAnimation->currentValue().toDouble();
        // A straight blend towards zoom 1 and pan 0. From zoom 2 and a pan of 100, half progress
        // gives zoom 1.5 and a pan of 50.
        z = m_animationZoom + (1.0 - m_animationZoom) * t;
        pan = m_animationPan * (1.0 - t);
    }
    // view = world × zoom + pan: the scene rect's corner is the world point at the viewport's
    // top-left corner.
    setTransform(QTransform::fromScale(z, z));
    // The rest timer is started by zoom changes only; panning leaves it alone.
    if (z != m_appliedZoom) {
        m_appliedZoom = z;
        m_zoomRest->start();
    }
    const QSize size = viewport()->size();
    // The view scrolls whole pixels and truncates the scene rect's corner toward zero: place it a
    // quarter pixel inside the rounded pan, so the world lies within half a pixel of its place.
    const auto corner = [](double pan) {
        // A pan of -10.6 gives 10.6, rounded to 11 and moved to 11.25, which truncates to 11. A
        // pan of 30.2 gives -30, moved to -30.25, which truncates to -30. Without the quarter, a
        // value of 10.9999 from the division and multiplication by zoom could drop to 10, and the
        // world would jump by a pixel.
        const double r = std::round(-pan);
        return r + (r >= 0 ? 0.25 : -0.25);
    };
    // Divided by the zoom because the scene rect is in world units. It has exactly the size of the
    // viewport, so Qt has no room left to scroll in.
    setSceneRect(QRectF(
        corner(pan.width()) / z, corner(pan.height()) / z, size.width() / z, size.height() / z));
    // All of it, because the dots stand still while the items move over them, so pixels shifted by
    // scrolling would carry the dots along.
    viewport()->update();
    placeEditor();
}

// Remembers the present viewport as the start of the blend and begins again from progress 0.
void WhiteboardCanvasView::resetViewAnimated()
{
    m_animationZoom = m_viewModel.zoom();
    m_animationPan = m_viewModel.panOffset();
    m_resetAnimation->stop();
    m_resetAnimation->start();
}

void WhiteboardCanvasView::drawBackground(QPainter *painter, const QRectF &)
{
    // The grid is drawn in canvas points: it stays put while the world pans and zooms.
    painter->save();
    // Qt hands over a painter in world coordinates; resetting its transform gives viewport
    // coordinates, in which the dots do not scale.
    painter->resetTransform();
    const QRectF area(viewport()->rect());
    painter->fillRect(area, Theme::panelBackground());
    static QPixmap tile;
    static qreal tileRatio = 0;
    // The tile is kept between paints and made again when the view moves to a screen with another
    // pixel ratio. Being static, it is shared by all canvases.
    if (tile.isNull() || tileRatio != devicePixelRatioF()) {
        tile = dotPattern();
        tileRatio = devicePixelRatioF();
    }
    painter->setBrushOrigin(0, 0);
    painter->fillRect(area, QBrush(tile));
    painter->restore();
}

void WhiteboardCanvasView::resizeEvent(QResizeEvent *event)
{
    QGraphicsView::resizeEvent(event);
    // The scene rect depends on the viewport's size, so a resize must set it again even though
    // zoom and pan are the same.
    applyTransform();
    placeOverlays();
}

// Puts each overlay in its place for the present size of the view. The steps build on each other:
// the zoom panel comes first because its left edge limits the hints.
void WhiteboardCanvasView::placeOverlays()
{
    const QSize size = this->size();
    const QSize zoom = m_zoomPanel->sizeHint();
    // The panels' widgets carry 10 points of shadow room around them.
    m_zoomPanel->setGeometry(size.width() - 20 - zoom.width() + 10,
        size.height() - 20 - zoom.height() + 10, zoom.width(), zoom.height());
    // The hints keep clear of the zoom panel: on a narrow canvas the last ones give way.
    m_hintStrip->fitTo(m_zoomPanel->x() - 2);
    // Read after fitTo(), which can change the number of hints and with it the size.
    const QSize hints = m_hintStrip->sizeHint();
    m_hintStrip->setGeometry(
        10, size.height() - 20 - hints.height() + 10, hints.width(), hints.height());
    const QSize prompt = m_emptyPrompt->sizeHint();
    m_emptyPrompt->setGeometry((size.width() - prompt.width()) / 2,
        (size.height() - prompt.height()) / 2, prompt.width(), prompt.height());
    m_selectionBar->follow(size.width(), false);
    m_handOverlay->setGeometry(rect());
    // Raised last so that, while panning by hand, a press on a panel or the editor pans the board
    // instead.
    m_handOverlay->raise();
}

// Inline editors

void WhiteboardCanvasView::beginSectionTitleEdit(const QString &sectionId)
{
    WhiteboardSectionItem *item = m_sections.value(sectionId);
    if (!item)
        return;
    // prepareEditor() closes any edit in progress, which also ends that item's editing state. The
    // item's flag is therefore set after it, or starting the same title again would clear the
    // flag.
    prepareEditor(
        EditTarget::sectionTitle, sectionId, QStringLiteral("分组名称"), item->section().title);
    // The editor is shared, so the box styling left by a connector label has to be removed for a
    // title, which is drawn without a box.
    m_editor->setStyleSheet(QString());
    item->setEditingTitle(true);
    showEditor();
}

void WhiteboardCanvasView::beginConnectorLabelEdit(const QString &connectorId)
{
    WhiteboardConnectorItem *item = m_connectors.value(connectorId);
    if (!item)
        return;
    prepareEditor(EditTarget::connectorLabel, connectorId, QStringLiteral("关系标签"),
        item->connector().label);
    item->setEditingLabel(true);
    showEditor();
}

// Readies the shared editor for a new target without showing it. An edit still open is closed
// first and its text is not stored.
void WhiteboardCanvasView::prepareEditor(
    EditTarget target, const QString &id, const QString &placeholder, const QString &text)
{
    closeEditor();
    m_editTarget = target;
    m_editId = id;
    m_editor->setPlaceholderText(placeholder);
    m_editor->setText(text);
    m_editor->setFrame(false);
}

// Makes the prepared editor visible, takes the focus and selects the text, so typing replaces it.
void WhiteboardCanvasView::showEditor()
{
    placeEditor();
    m_editor->show();
    m_editor->raise();
    // The editor was just raised above everything, so the hand overlay has to go back on top of
    // it.
    m_handOverlay->raise();
    m_editor->setFocus();
    m_editor->selectAll();
}

// Places and scales the editor over the item it edits. It runs after each sync and each viewport
// change, so the editor follows while the board moves beneath it. If the item is gone, the edit is
// closed.
void WhiteboardCanvasView::placeEditor()
{
    if (m_editTarget == EditTarget::none)
        return;
    const double z = m_viewModel.zoom();
    QPalette palette = m_editor->palette();
    if (m_editTarget == EditTarget::sectionTitle) {
        WhiteboardSectionItem *item = m_sections.value(m_editId);
        if (!item)
            return closeEditor();
        // The rect is relative to the section, so the item's position is added to get a world rect
        // before viewPoint() converts it.
        const QRectF title = item->titleTextRect().translated(item->pos());
        const QPointF topLeft = viewPoint(title.topLeft());
        QFont font = Painting::font(13 * z, QFont::Bold);
        m_editor->setFont(font);
        // The title bar is near-white in both appearances.
        palette.setColor(QPalette::Text, QColor(0, 0, 0, 217));
        palette.setColor(QPalette::Base, Qt::transparent);
        palette.setColor(QPalette::PlaceholderText, QColor(60, 60, 67, 110));
        m_editor->setPalette(palette);
        // The size grows with the zoom like the title itself: at zoom 2 the field is 280 wide and
        // its font size 26.
        m_editor->setGeometry(QRectF(topLeft, QSizeF(140 * z, title.height() * z)).toRect());
        return;
    }
    WhiteboardConnectorItem *item = m_connectors.value(m_editId);
    if (!item)
        return closeEditor();
    // The label position is already in world coordinates, so unlike the section title it needs no
    // item offset.
    const QPointF center = viewPoint(item->geometry().labelPosition);
    QFont font = Painting::font(11 * z, QFont::Medium);
    m_editor->setFont(font);
    const QColor field = Theme::cardBackground();
    const QColor blue
        = colorFromHex(Theme::isDark() ? QStringLiteral("0A84FF") : QStringLiteral("007AFF"));
    // All measures follow the zoom except that the border keeps at least one pixel: 1.5 at zoom 1,
    // but 1 instead of 0.75 at zoom 0.5. It is set on each placement, which also picks up a
    // changed theme.
    m_editor->setStyleSheet(QStringLiteral("QLineEdit { background: %1; border: %2px solid %3; "
                                           "border-radius: %4px; padding: %5px %6px; }")
                                .arg(field.name(QColor::HexArgb))
                                .arg(std::max(1.0, 1.5 * z))
                                .arg(blue.name())
                                .arg(6 * z)
                                .arg(4 * z)
                                .arg(8 * z));
    palette.setColor(QPalette::Text, Theme::textPrimary());
    m_editor->setPalette(palette);
    // At zoom 1 this is 116 wide: 100 for the text and 8 of padding on either side. The height
    // adds 4 of padding above and below, plus a fixed 4 that does not scale.
    const QSizeF size(100 * z + 16 * z, QFontMetricsF(font).height() + 8 * z + 4);
    m_editor->setGeometry(
        QRectF(center - QPointF(size.width() / 2, size.height() / 2), size).toRect());
}

// Stores the text of the edit through the view model. With no edit open, neither branch applies.
void WhiteboardCanvasView::commitEditor()
{
    // Target, id and text are copied before closeEditor(), which resets the first two.
    const EditTarget target = m_editTarget;
    const QString id = m_editId;
    const QString text = m_editor->text();
    closeEditor();
    if (target == EditTarget::sectionTitle)
        m_viewModel.renameSection(id, text);
    else if (target == EditTarget::connectorLabel)
        m_viewModel.updateConnectorLabel(id, text); // exactly as typed: empty clears the label
}

// Ends the edit without storing anything and shows the item's own text again. It may be called
// with no edit open and for an item that no longer exists.
void WhiteboardCanvasView::closeEditor()
{
    if (m_editTarget == EditTarget::sectionTitle) {
        if (WhiteboardSectionItem *item = m_sections.value(m_editId))
            item->setEditingTitle(false);
    } else if (m_editTarget == EditTarget::connectorLabel) {
        if (WhiteboardConnectorItem *item = m_connectors.value(m_editId))
            item->setEditingLabel(false);
    }
    m_editTarget = EditTarget::none;
    m_editId.clear();
    // Asked before hiding, because a hidden widget loses the focus. The canvas takes it back only
    // if the editor had it, so an edit closed by a sync does not pull the focus from elsewhere.
    const bool hadFocus = m_editor->hasFocus();
    m_editor->hide();
    if (hadFocus)
        setFocus();
}

// Connector edits

void WhiteboardCanvasView::toggleConnectorStyle(const QString &connectorId)
{
    m_controller->toggleConnectorStyle(connectorId);
}

void WhiteboardCanvasView::toggleConnectorArrow(const QString &connectorId)
{
    m_controller->toggleConnectorArrow(connectorId);
}

// Menus

QMenu *WhiteboardCanvasView::createCardMenu(const QString &cardId)
{
    const auto &document = m_viewModel.currentDocument();
    // Taken from the document and used only while the menu is built. The actions keep the id
    // instead, since the pointer may be stale by the time one is chosen.
    const WhiteboardCard *card = document ? document->card(cardId) : nullptr;
    if (!card)
        return nullptr;
    const qsizetype count = m_viewModel.selectedCardIds().size();
    // Duplicating goes to the whole selection only if the clicked card is part of it. With three
    // cards selected, a click on a fourth duplicates that one alone.
    const bool inMultiSelection = count >= 2 && m_viewModel.selectedCardIds().contains(cardId);
    WhiteboardViewModel &vm = m_viewModel;
    auto *menu = new QMenu(this);
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("square.and.pencil")),
        QStringLiteral("编辑卡片详情 (Markdown)"), this,
        [&vm, cardId] { vm.openCardDetail(cardId); });
    menu->addAction(WhiteboardCanvasLook::menuIcon(card->isExpanded
                            ? QStringLiteral("arrow.down.right.and.arrow.up.left")
                            : QStringLiteral("arrow.up.left.and.arrow.down.right")),
        card->isExpanded ? QStringLiteral("收起卡片") : QStringLiteral("在画布上展开全文"), this,
        [&vm, cardId] { vm.toggleCardExpanded(cardId); });
    menu->addSeparator();
    QMenu *colors = menu->addMenu(WhiteboardCanvasLook::menuIcon(QStringLiteral("paintpalette")),
        QStringLiteral("修改卡片颜色"));
    for (const WhiteboardPresets::NamedColor &preset : WhiteboardPresets::cardColors()) {
        // The hex value is copied into the action and the card id captured by value, as both are
        // needed after this function has returned.
        QAction *action = colors->addAction(preset.name, this,
            [this, cardId, hex = preset.hex] { m_controller->applyCardColor(cardId, hex); });
        action->setCheckable(true);
        action->setChecked(WhiteboardPresets::isSameColor(card->colorHex, preset.hex));
    }
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("square.dashed")),
        count < 2 ? QStringLiteral("为此卡片创建分组")
                  : QStringLiteral("为选中的 ") + QString::number(count)
                + QStringLiteral(" 张卡片创建分组"),
        this, [&vm] { vm.groupCardsIntoSection(QStringLiteral("新分组")); });
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("plus.square.on.square")),
        QStringLiteral("制作副本 (Duplicate)"), this, [&vm, cardId, inMultiSelection] {
            if (inMultiSelection)
                vm.duplicateSelectedCards();
            else
                vm.duplicateCard(cardId);
        });
    // The entry for leaving a section appears only on a card that is in one.
    if (card->sectionId) {
        menu->addAction(WhiteboardCanvasLook::menuIcon(
                            QStringLiteral("arrow.up.right.and.arrow.down.left.rectangle")),
            QStringLiteral("移出所属分组"), this,
            [&vm, cardId] { vm.removeCardFromSection(cardId); });
    }
    menu->addSeparator();
    QMenu *layers
        = menu->addMenu(WhiteboardCanvasLook::menuIcon(QStringLiteral("square.2.layers.3d")),
            QStringLiteral("图层层级"));
    layers->addAction(
        WhiteboardCanvasLook::menuIcon(QStringLiteral("square.2.layers.3d.top.filled")),
        QStringLiteral("置于顶层"), this, [&vm, cardId] { vm.bringCardToFront(cardId); });
    layers->addAction(
        WhiteboardCanvasLook::menuIcon(QStringLiteral("square.2.layers.3d.bottom.filled")),
        QStringLiteral("置于底层"), this, [&vm, cardId] { vm.sendCardToBack(cardId); });
    menu->addSeparator();
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("trash"), Theme::danger()),
        count < 2
            ? QStringLiteral("删除卡片")
            : QStringLiteral("删除选中的 ") + QString::number(count) + QStringLiteral(" 张卡片"),
        this, [&vm, cardId, inMultiSelection] {
            if (inMultiSelection)
                vm.requestDeleteSelectedCards();
            else
                vm.requestDeleteCard(cardId);
        });
    return menu;
}

// Returns null if the connector has no item, and openContextMenu() then shows nothing.
QMenu *WhiteboardCanvasView::createConnectorMenu(const QString &connectorId)
{
    WhiteboardConnectorItem *item = m_connectors.value(connectorId);
    if (!item)
        return nullptr;
    // Refers to data inside the item, which is fine for the labels built now. The actions capture
    // the id and look the connector up again when they run.
    const WhiteboardConnector &connector = item->connector();
    WhiteboardViewModel &vm = m_viewModel;
    auto *menu = new QMenu(this);
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("trash"), Theme::danger()),
        withShortcut(QStringLiteral("删除此连线"), Qt::Key_Delete), this,
        [&vm, connectorId] { vm.deleteConnector(connectorId); });
    menu->addSeparator();
    menu->addAction(WhiteboardCanvasLook::menuIcon(lineStyleMenuSymbol(connector.style)),
        QStringLiteral("切换线型 (") + EnumText::label(connector.style) + QStringLiteral(")"), this,
        [this, connectorId] { toggleConnectorStyle(connectorId); });
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("arrow.right")),
        QStringLiteral("切换箭头 (") + EnumText::label(connector.arrow) + QStringLiteral(")"), this,
        [this, connectorId] { toggleConnectorArrow(connectorId); });
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("pencil")),
        QStringLiteral("编辑关系标签"), this,
        [this, connectorId] { beginConnectorLabelEdit(connectorId); });
    return menu;
}

// Null for an unknown section, as with the connector menu. Renaming opens the editor of this view,
// while the other entries go to the view model.
QMenu *WhiteboardCanvasView::createSectionMenu(const QString &sectionId)
{
    WhiteboardSectionItem *item = m_sections.value(sectionId);
    if (!item)
        return nullptr;
    WhiteboardViewModel &vm = m_viewModel;
    auto *menu = new QMenu(this);
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("pencil")),
        QStringLiteral("重命名分组"), this,
        [this, sectionId] { beginSectionTitleEdit(sectionId); });
    menu->addAction(WhiteboardCanvasLook::menuIcon(
                        QStringLiteral("arrow.up.left.and.arrow.down.right.rectangle")),
        QStringLiteral("自适应大小 (包裹卡片)"), this,
        [&vm, sectionId] { vm.fitSectionToCards(sectionId); });
    QMenu *colors = menu->addMenu(WhiteboardCanvasLook::menuIcon(QStringLiteral("paintpalette")),
        QStringLiteral("更改分组颜色"));
    for (const WhiteboardPresets::NamedColor &preset : WhiteboardPresets::sectionColors()) {
        QAction *action = colors->addAction(preset.name, this,
            [&vm, sectionId, hex = preset.hex] { vm.setSectionColor(sectionId, hex); });
        action->setCheckable(true);
        action->setChecked(WhiteboardPresets::isSameColor(item->section().colorHex, preset.hex));
    }
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("checklist")),
        QStringLiteral("选中内部所有卡片"), this,
        [&vm, sectionId] { vm.selectSection(sectionId); });
    menu->addSeparator();
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("square.dashed")),
        QStringLiteral("解散分组 (保留卡片)"), this,
        [&vm, sectionId] { vm.requestDissolveSection(sectionId); });
    menu->addAction(WhiteboardCanvasLook::menuIcon(QStringLiteral("trash.fill"), Theme::danger()),
        QStringLiteral("删除分组及内部卡片"), this,
        [&vm, sectionId] { vm.requestDeleteSectionAndMembers(sectionId); });
    return menu;
}

// Builds the menu that fits what was hit and shows it at a screen position.
void WhiteboardCanvasView::openContextMenu(const Hit &hit, const QPoint &globalPos)
{
    QMenu *menu = nullptr;
    switch (hit.kind) {
    case Hit::Kind::card:
    // The handles belong to a card and hit.id is that card's id, so they open the card's menu.
    case Hit::Kind::resizeHandle:
    case Hit::Kind::anchorHandle:
        menu = createCardMenu(hit.id);
        break;
    case Hit::Kind::section:
        menu = createSectionMenu(hit.id);
        break;
    case Hit::Kind::connector:
        menu = createConnectorMenu(hit.id);
        break;
    case Hit::Kind::background:
        break;
    }
    if (!menu)
        return;
    // popup() returns at once and the menu lives on after this function. It is parented to the
    // view, so without this attribute each right click would leave one more menu behind until the
    // view goes.
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->popup(globalPos);
}

// Cards

void WhiteboardCanvasView::pickImage(const QString &cardId)
{
    QFileDialog *dialog = createImageFileDialog(window(), ImageFileDialogFiles::one);
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog stays open after this function returns, since open() does not block. The canvas
    // may be gone when a file is chosen, so the handler checks a guarded pointer.
    QPointer<WhiteboardCanvasView> self(this);
    connect(dialog, &QFileDialog::fileSelected, this, [self, cardId](const QString &file) {
        if (self && !file.isEmpty())
            self->m_viewModel.attachImage(cardId, file);
    });
    dialog->open();
}

// Pointer

WhiteboardCanvasView::Hit WhiteboardCanvasView::hitAt(QPointF viewPos) const
{
    // Finds the topmost thing under a viewport point. The hit keeps its defaults if there is no
    // document or nothing is met.
    Hit hit;
    if (!m_viewModel.currentDocument())
        return hit;
    const QPointF world = m_viewModel.canvasPoint(viewPos);
    // Sorted from the top of the stack down, so the first item accepted below is the one the user
    // sees.
    const QList<QGraphicsItem *> items
        = m_scene->items(world, Qt::IntersectsItemShape, Qt::DescendingOrder);
    for (QGraphicsItem *item : items) {
        if (!item->isVisible())
            continue;
        switch (item->type()) {
        case WhiteboardAnchorHandleItem::Type: {
            auto *handle = static_cast<WhiteboardAnchorHandleItem *>(item);
            hit.kind = Hit::Kind::anchorHandle;
            hit.id = handle->card()->card().id;
            hit.anchor = handle->anchor();
            hit.anchorItem = handle;
            return hit;
        }
        case WhiteboardResizeHandleItem::Type:
            hit.kind = Hit::Kind::resizeHandle;
            hit.id = static_cast<WhiteboardResizeHandleItem *>(item)->card()->card().id;
            return hit;
        case WhiteboardCardItem::Type: {
            auto *card = static_cast<WhiteboardCardItem *>(item);
            hit.kind = Hit::Kind::card;
            hit.id = card->card().id;
            // The card's own hit test expects a point relative to the card, so the position is
            // subtracted. Sections work the same way; connectors are tested with the world point
            // itself.
            hit.cardHit = card->hitAt(world - card->pos());
            return hit;
        }
        case WhiteboardSectionItem::Type: {
            auto *section = static_cast<WhiteboardSectionItem *>(item);
            hit.kind = Hit::Kind::section;
            hit.id = section->section().id;
            hit.sectionPart = section->hitAt(world - section->pos());
            return hit;
        }
        case WhiteboardConnectorItem::Type: {
            auto *connector = static_cast<WhiteboardConnectorItem *>(item);
            const WhiteboardConnectorItem::Part part = connector->hitAt(world);
            // Qt may report a connector whose parts are not really under the point. The search
            // then goes on to what lies beneath instead of ending here.
            if (part == WhiteboardConnectorItem::Part::none)
                continue;
            hit.kind = Hit::Kind::connector;
            hit.id = connector->connector().id;
            hit.connectorPart = part;
            return hit;
        }
        // Items of other types, such as the marquee and the preview line, do not stop the search.
        default:
            break;
        }
    }
    return hit;
}

// Moves the hover marks to what lies under the pointer and picks the cursor. Card, section,
// connector and anchor are compared with the last state one by one, so items are touched only when
// something changes.
void WhiteboardCanvasView::updateHover(QPointF viewPos)
{
    const Hit hit = hitAt(viewPos);
    QString card;
    QString section;
    QString connector;
    WhiteboardAnchorHandleItem *anchor = nullptr;
    switch (hit.kind) {
    case Hit::Kind::card:
    case Hit::Kind::resizeHandle:
        card = hit.id;
        break;
    case Hit::Kind::anchorHandle:
        card = hit.id; // its handles stay while the pointer is on one
        anchor = hit.anchorItem;
        break;
    case Hit::Kind::section:
        section = hit.id;
        break;
    case Hit::Kind::connector:
        connector = hit.id;
        break;
    case Hit::Kind::background:
        break;
    }
    if (card != m_hoveredCard) {
        // An empty id means nothing hovered. It finds no item, and neither does the id of a card
        // deleted meanwhile, so both lookups need no special case.
        if (WhiteboardCardItem *old = m_cards.value(m_hoveredCard))
            old->setHovered(false);
        if (WhiteboardCardItem *now = m_cards.value(card))
            now->setHovered(true);
        // The view model keeps the hovered card only while it is still this one.
        if (!card.isEmpty())
            m_viewModel.setHoveredCardId(card);
        else if (m_viewModel.hoveredCardId() == m_hoveredCard)
            m_viewModel.setHoveredCardId(std::nullopt);
        m_hoveredCard = card;
    }
    if (section != m_hoveredSection) {
        if (WhiteboardSectionItem *old = m_sections.value(m_hoveredSection))
            old->setHovered(false);
        if (WhiteboardSectionItem *now = m_sections.value(section))
            now->setHovered(true);
        m_hoveredSection = section;
    }
    if (connector != m_hoveredConnector) {
        if (WhiteboardConnectorItem *old = m_connectors.value(m_hoveredConnector))
            old->setHovered(false);
        if (WhiteboardConnectorItem *now = m_connectors.value(connector))
            now->setHovered(true);
        m_hoveredConnector = connector;
    }
    if (anchor != m_hoveredAnchor) {
        // This is a pointer and not an id; syncDocument() clears it before it deletes the card it
        // belongs to.
        if (m_hoveredAnchor)
            m_hoveredAnchor->setHovered(false);
        if (anchor)
            anchor->setHovered(true);
        m_hoveredAnchor = anchor;
    }
    if (anchor) {
        viewport()->setCursor(Qt::CrossCursor);
        m_cursorKeptFor.clear();
    } else if (!connector.isEmpty() && hit.connectorPart == WhiteboardConnectorItem::Part::band) {
        viewport()->setCursor(Qt::PointingHandCursor);
        // Remembers the connector the hand cursor was set for. If it is selected, the hand stays
        // when the pointer moves off it; once the selection is elsewhere, the next move over plain
        // canvas brings back the arrow.
        m_cursorKeptFor = connector;
    } else if (!m_cursorKeptFor.isEmpty() && m_viewModel.selectedConnectorId() == m_cursorKeptFor) {
        // Leaving the selected connector leaves the pointing hand as it is.
    } else {
        viewport()->setCursor(Qt::ArrowCursor);
        m_cursorKeptFor.clear();
    }
}

// Runs the normal hover update for a point far from any content, so all marks are removed along
// the usual path.
void WhiteboardCanvasView::clearHover()
{
    updateHover(QPointF(-1e9, -1e9));
}

void WhiteboardCanvasView::mousePressEvent(QMouseEvent *event)
{
    pressAt(event, false);
}

// Qt sends this event in place of the second press, so it is handled as a press with a flag.
// Ignored, the second click would start no gesture.
void WhiteboardCanvasView::mouseDoubleClickEvent(QMouseEvent *event)
{
    pressAt(event, true);
}

void WhiteboardCanvasView::pressAt(QMouseEvent *event, bool doubleClick)
{
    event->accept();
    const QPointF pos = event->position();
    const Hit hit = hitAt(pos);
    if (event->button() == Qt::RightButton) {
        // A gesture begun with another button is dropped before the menu opens, since the menu
        // takes the pointer and its release may not arrive here.
        m_controller->cancel();
        openContextMenu(hit, event->globalPosition().toPoint());
        return;
    }
    m_controller->press(hit, pos, event->button(), event->modifiers(), doubleClick);
}

void WhiteboardCanvasView::mouseMoveEvent(QMouseEvent *event)
{
    const QPointF pos = event->position();
    // A move shows that the pointer is over the canvas even if no enter event came before it; the
    // wheel is refused while this flag is off.
    if (!m_hoveringCanvas)
        m_hoveringCanvas = true;
    // While a gesture runs, the hover marks stay frozen and the moves go to the controller.
    if (!m_controller->hasGesture()) {
        updateHover(pos);
        return;
    }
    m_controller->drag(pos, event->buttons(), event->modifiers());
}

// Turns a drag of the scroll indicator into a content offset. With content 200 high, an indicator
// of 50 and a range of 300, the track is 150, so 30 down adds 30 * 300 / 150 = 60 to startOffset.
void WhiteboardCanvasView::dragCardScroll(const QString &cardId, qreal startOffset, qreal dy)
{
    WhiteboardCardItem *item = m_cards.value(cardId);
    if (!item)
        return;
    const QRectF content = item->contentRect();
    const qreal range = item->contentScrollRange();
    // The way the indicator can travel. If it fills the whole height there is nothing to scroll,
    // and the check below avoids dividing by zero.
    const qreal track = content.height() - item->scrollIndicatorRect().height();
    if (track > 0)
        item->setContentOffset(startOffset + dy * range / track);
}

void WhiteboardCanvasView::mouseReleaseEvent(QMouseEvent *event)
{
    event->accept();
    const QPointF pos = event->position();
    m_controller->release(pos, event->modifiers());
    // Hover was not updated during the gesture, so it has to catch up with where the pointer is
    // now.
    updateHover(pos);
}

// Offers the wheel to an expanded card first and to the canvas second. If neither uses it, the
// event is left unaccepted and goes on to the parent.
void WhiteboardCanvasView::wheelEvent(QWheelEvent *event)
{
    const QPointF at = event->position();
    if (!m_hoveringCanvas || !QRectF(rect()).contains(at) || width() <= 0 || height() <= 0) {
        event->ignore();
        return;
    }
    WhiteboardCanvasInput::Wheel wheel;
    // Touchpads report pixels, which are used as they are. A mouse wheel reports 120 for one
    // notch, so 120 becomes 1 and a fine wheel's 60 becomes 0.5.
    if (!event->pixelDelta().isNull()) {
        wheel.kind = WhiteboardCanvasInput::Wheel::Kind::precise;
        wheel.delta = QPointF(event->pixelDelta());
    } else {
        wheel.kind = WhiteboardCanvasInput::Wheel::Kind::line;
        wheel.delta = QPointF(0, event->angleDelta().y() / 120.0);
    }
    wheel.ctrl = event->modifiers() & Qt::ControlModifier;
    // Ctrl skips the card, so the wheel with Ctrl reaches the canvas even over a long text.
    if (!wheel.ctrl && scrollExpandedCard(at, event->pixelDelta(), event->angleDelta())) {
        event->accept();
        return;
    }
    const auto action = WhiteboardCanvasInput::apply(m_viewModel, wheel, at);
    event->setAccepted(action != WhiteboardCanvasInput::Decision::Action::pass);
}

// Scrolls the text of the expanded card under the pointer and tells whether it moved. Collapsed
// cards, cards whose text fits and points outside the content area return false, which leaves the
// wheel to the canvas.
bool WhiteboardCanvasView::scrollExpandedCard(QPointF viewPos, QPoint pixelDelta, QPoint angleDelta)
{
    const Hit hit = hitAt(viewPos);
    if (hit.kind != Hit::Kind::card)
        return false;
    WhiteboardCardItem *item = m_cards.value(hit.id);
    if (!item || !item->card().isExpanded || item->contentScrollRange() <= 0)
        return false;
    const QPointF local = m_viewModel.canvasPoint(viewPos) - item->pos();
    if (!item->contentRect().contains(local))
        return false;
    // Screen points (a touchpad) or three lines of 20 points a notch, in the card's points.
    const qreal dy
        = !pixelDelta.isNull() ? pixelDelta.y() / m_viewModel.zoom() : angleDelta.y() / 120.0 * 60;
    const qreal before = item->contentOffset();
    item->setContentOffset(before - dy);
    // At its end the card lets the canvas have the wheel.
    return item->contentOffset() != before;
}

// Finds the text for the control under the pointer and returns an empty string where there is
// none. The texts are made on each call, so they show the present state of a card or connector.
QString WhiteboardCanvasView::toolTipAt(QPointF viewPos) const
{
    const Hit hit = hitAt(viewPos);
    if (hit.kind == Hit::Kind::card) {
        const WhiteboardCardItem *item = m_cards.value(hit.id);
        switch (hit.cardHit.part) {
        case WhiteboardCardItem::Part::expandButton:
            return item && item->card().isExpanded ? QStringLiteral("收起卡片")
                                                   : QStringLiteral("在画布上展开卡片");
        case WhiteboardCardItem::Part::editButton:
            return QStringLiteral("打开卡片编辑详情 (Markdown)");
        case WhiteboardCardItem::Part::imageButton:
            return QStringLiteral("添加图片资源");
        case WhiteboardCardItem::Part::deleteButton:
            return QStringLiteral("删除卡片");
        default:
            return QString();
        }
    }
    if (hit.kind == Hit::Kind::connector) {
        const WhiteboardConnectorItem *item = m_connectors.value(hit.id);
        if (!item)
            return QString();
        switch (hit.connectorPart) {
        case WhiteboardConnectorItem::Part::styleButton:
            return QStringLiteral("切换线型 (") + EnumText::label(item->connector().style)
                + QStringLiteral(")");
        case WhiteboardConnectorItem::Part::arrowButton:
            return QStringLiteral("切换箭头 (") + EnumText::label(item->connector().arrow)
                + QStringLiteral(")");
        case WhiteboardConnectorItem::Part::deleteButton:
            return QStringLiteral("删除此连线 (或按 ") + shortcutText(Qt::Key_Delete)
                + QStringLiteral(" 键)");
        default:
            return QString();
        }
    }
    if (hit.kind == Hit::Kind::section
        && hit.sectionPart == WhiteboardSectionItem::Part::dissolveButton)
        return QStringLiteral("解散此分组 (卡片将保留在原位)");
    return QString();
}

bool WhiteboardCanvasView::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::ToolTip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const QString tip = toolTipAt(help->pos());
        if (tip.isEmpty())
            QToolTip::hideText();
        else
            QToolTip::showText(help->globalPos(), tip, viewport());
        // Reported as handled, so that QGraphicsView does not go on to look for item tooltips and
        // replace or hide this one.
        return true;
    }
    if (event->type() == QEvent::NativeGesture) {
        auto *gesture = static_cast<QNativeGestureEvent *>(event);
        if (gesture->gestureType() == Qt::ZoomNativeGesture) {
            WhiteboardCanvasInput::Wheel wheel;
            wheel.kind = WhiteboardCanvasInput::Wheel::Kind::magnify;
            // A pinch sends its change of scale as one number, passed in x; the point of the
            // gesture goes along as for the wheel. Other native gestures go on to the base class.
            wheel.delta = QPointF(gesture->value(), 0);
            WhiteboardCanvasInput::apply(m_viewModel, wheel, gesture->position());
            return true;
        }
    }
    return QGraphicsView::viewportEvent(event);
}

void WhiteboardCanvasView::enterEvent(QEnterEvent *event)
{
    QGraphicsView::enterEvent(event);
    m_hoveringCanvas = true;
}

void WhiteboardCanvasView::leaveEvent(QEvent *event)
{
    QGraphicsView::leaveEvent(event);
    m_hoveringCanvas = false;
    clearHover();
    // Leaving the canvas also ends a held Space, so the hand overlay does not stay active when the
    // pointer comes back.
    setSpacePressed(false);
}

// Keys

void WhiteboardCanvasView::showEvent(QShowEvent *event)
{
    QGraphicsView::showEvent(event);
    // The size may have been set before the canvas was first shown, so the overlays are placed
    // again now.
    placeOverlays();
}

void WhiteboardCanvasView::hideEvent(QHideEvent *event)
{
    QGraphicsView::hideEvent(event);
    setSpacePressed(false);
    // A gesture the release will not end (the page left mid-drag) leaves nothing behind.
    if (m_controller->abandon()) {
        // The previews live in the items, so dropping the gesture does not undo them. Zero deltas
        // bring back the stored sizes, and applyTransform() places the view without the abandoned
        // pan preview.
        for (WhiteboardCardItem *item : std::as_const(m_cards))
            item->setResizeDelta(QSizeF(0, 0));
        for (WhiteboardSectionItem *item : std::as_const(m_sections))
            item->setResizeDelta(QSizeF(0, 0));
        applyTransform();
    }
}

// All changes of the Space state come through here: the key itself, leaving, hiding and the window
// losing the focus. Repeated calls with false are expected.
void WhiteboardCanvasView::setSpacePressed(bool pressed)
{
    m_handOverlay->setSpacePressed(pressed);
    m_handOverlay->raise();
}

bool WhiteboardCanvasView::event(QEvent *event)
{
    // The window losing the focus ends a held Space: its release goes elsewhere.
    if (event->type() == QEvent::WindowDeactivate)
        setSpacePressed(false);
    return QGraphicsView::event(event);
}

// Handles a window key while the canvas shows and returns true if it used it. Anything unused
// returns false, so that others can have it.
bool WhiteboardCanvasView::handleKey(QKeyEvent *event)
{
    // An open card detail takes the keys, so that Delete there does not remove the card behind it.
    if (!isVisible() || m_viewModel.isCardDetailModalOpen())
        return false;
    // Typing goes to the text field with the focus, including this view's own inline editor;
    // otherwise Space and Backspace could not be typed there.
    if (isEditableTextField(QApplication::focusWidget()))
        return false;
    const bool press = event->type() == QEvent::KeyPress;
    const int key = event->key();
    // Other flags, such as the one for keypad keys, are masked out, so Delete on the keypad
    // matches the comparisons below as well.
    const Qt::KeyboardModifiers modifiers = event->modifiers()
        & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier);
    if (key == Qt::Key_Space && modifiers == Qt::NoModifier) {
        // A held key repeats. The repeats are used up without changing the state, which keeps the
        // hand mode steady and keeps them from other widgets.
        if (event->isAutoRepeat())
            return true;
        setSpacePressed(press);
        return true;
    }
    // Space is the only key whose release matters; the shortcuts below act on the press.
    if (!press)
        return false;
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && modifiers == Qt::NoModifier) {
        // The first match wins: a selected connector, then one card, then several cards, then a
        // section. With a card and its section both selected, the card is what gets deleted.
        if (const auto &connector = m_viewModel.selectedConnectorId()) {
            m_viewModel.deleteConnector(*connector);
            return true;
        }
        const QSet<QString> &cards = m_viewModel.selectedCardIds();
        if (cards.size() == 1) {
            m_viewModel.requestDeleteCard(*cards.begin());
            return true;
        }
        if (cards.size() > 1) {
            m_viewModel.requestDeleteSelectedCards();
            return true;
        }
        // The key dissolves the section and does not delete its cards; that is a separate entry in
        // the section menu.
        if (const auto &section = m_viewModel.selectedSectionId()) {
            m_viewModel.requestDissolveSection(*section);
            return true;
        }
        // Nothing is selected, so the key is left for others to use.
        return false;
    }
    if (key == Qt::Key_S && modifiers == Qt::ControlModifier) {
        m_viewModel.saveNowAndReport();
        return true;
    }
    if (key == Qt::Key_Z && modifiers == Qt::ControlModifier) {
        m_viewModel.undo();
        return true;
    }
    // Modifiers are compared as a whole, so Ctrl+Shift+Z does not also match the undo test above,
    // and the order of the two does not matter.
    if (key == Qt::Key_Z && modifiers == (Qt::ControlModifier | Qt::ShiftModifier)) {
        m_viewModel.redo();
        return true;
    }
    return false;
}
