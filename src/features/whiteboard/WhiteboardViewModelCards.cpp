// Cards of the open board: placing, dragging, sizing, stacking, copying, colouring and deleting
// them; the selection and marquee; a card's content and detail views; delete confirmations.
#include "features/whiteboard/WhiteboardViewModel.h"

#include <QtGlobal>

#include <algorithm>
#include <cmath>

namespace {

// Size in board units of a card made by addCard. Copies keep the size of their original instead.
constexpr double kNewCardWidth = 260;
constexpr double kNewCardHeight = 180;
// A drag must be longer than this, measured diagonally, before endCardDrag moves anything: (2, 2)
// has length 2.83 and counts as a click, (3, 1) has length 3.16 and moves the card.
constexpr double kDragThreshold = 3;
// Added to both x and y, so that a copy does not lie exactly over its original.
constexpr double kDuplicateOffset = 32;

// Both sides must be exactly 0, so a purely horizontal drag such as (10, 0) still counts as
// movement. Exact comparison is enough because the reset code stores literal zeros.
bool isZero(QSizeF size)
{
    return size.width() == 0 && size.height() == 0;
}

} // namespace

// The pointer leads into the document's own list and is null when no board is open or the id is
// not found. Hold it briefly: adding or removing cards can invalidate it.
WhiteboardCard *WhiteboardViewModel::card(const QString &cardId)
{
    return m_currentDocument ? m_currentDocument->card(cardId) : nullptr;
}

// Needs an open board, since the document is dereferenced unchecked. The any flag lets negative
// values stand: cards at -5 and -2 give -2, where starting from 0 would give 0. An empty board
// gives 0.
qint64 WhiteboardViewModel::maxZIndex() const
{
    qint64 highest = 0;
    bool any = false;
    for (const WhiteboardCard &c : m_currentDocument->cards) {
        highest = any ? std::max(highest, c.zIndex) : c.zIndex;
        any = true;
    }
    return highest;
}

// Ids are drawn again while one is taken on the board.
QString WhiteboardViewModel::newCardId() const
{
    QString id;
    do
        id = newWhiteboardId(QStringLiteral("card_"));
    while (m_currentDocument && m_currentDocument->card(id));
    return id;
}

// The drawer and the detail modal hold copies of a card, not pointers, so an edit to the document
// stays invisible there until it is copied over. Call this after the last field has been set,
// because the whole card is copied as it is at that moment.
void WhiteboardViewModel::syncDetailCopies(const WhiteboardCard &changed)
{
    if (m_drawerCard && m_drawerCard->id == changed.id)
        m_drawerCard = changed;
    if (m_editingCard && m_editingCard->id == changed.id)
        m_editingCard = changed;
    publish(Panels);
}

// The cards at the places they have during a drag. The stored positions stay as they were until
// the drag ends, so the offset is added to a copy of the list: a card stored at x 100 and dragged
// by 40 is returned at 140. A card drag takes precedence over a section drag.
QList<WhiteboardCard> WhiteboardViewModel::liveCards() const
{
    if (!m_currentDocument)
        return {};
    QList<WhiteboardCard> cards = m_currentDocument->cards;
    if (!m_draggingCardIds.isEmpty() && !isZero(m_draggingCardOffset)) {
        for (WhiteboardCard &c : cards) {
            if (m_draggingCardIds.contains(c.id)) {
                c.x += m_draggingCardOffset.width();
                c.y += m_draggingCardOffset.height();
            }
        }
    } else if (m_draggingSectionId && !isZero(m_draggingSectionOffset)) {
        for (WhiteboardCard &c : cards) {
            // Both sides are optionals, and two empty ones compare equal. The test of
            // m_draggingSectionId in the enclosing condition therefore matters: without it, cards
            // in no section would match.
            if (c.sectionId == m_draggingSectionId) {
                c.x += m_draggingSectionOffset.width();
                c.y += m_draggingSectionOffset.height();
            }
        }
    }
    return cards;
}

void WhiteboardViewModel::addCard(std::optional<QPointF> point)
{
    if (!m_currentDocument)
        return;
    const Batch batch(m_changes);
    // The undo state is pushed after the early return and before the first edit, so it is taken
    // from the unchanged document and a refused call adds no undo step. The other methods that
    // push one keep the same order.
    pushUndo();
    // Without a point the card goes to a place that follows pan and zoom: a horizontal pan of 100
    // at zoom 2 gives x = 260 - 50 = 210. The zoom must not be 0.
    const QPointF place = point.value_or(
        QPointF(260 - m_panOffset.width() / m_zoom, 180 - m_panOffset.height() / m_zoom));
    const Date now = Date::now();
    WhiteboardCard c;
    c.id = newCardId();
    c.title = QStringLiteral("新卡片");
    c.content = QStringLiteral("输入你的思考内容...");
    c.x = place.x();
    c.y = place.y();
    c.width = kNewCardWidth;
    c.height = kNewCardHeight;
    c.colorHex = QStringLiteral("#FFFFFF");
    // One above the highest card, so the new one is on top: with cards at 3 and 7 it gets 8.
    c.zIndex = m_currentDocument->cards.isEmpty() ? 1 : maxZIndex() + 1;
    c.createdAt = now;
    c.updatedAt = now;
    m_currentDocument->cards.append(c);
    m_selectedCardIds = { c.id };
    publish(Document | Selection);
    markChanged();
}

// Called again as the pointer moves. The translation replaces the stored one, so it must be the
// total since the drag began, not a step: calls with 5 and then 12 leave 12.
void WhiteboardViewModel::beginCardDrag(const QString &cardId, QSizeF translation)
{
    if (m_draggingCardId != cardId)
        m_draggingCardId = cardId;
    // The whole selection moves when the dragged card is one of at least two selected cards.
    // Dragging a card outside the selection moves that card alone and leaves the selection as it
    // is.
    if (m_selectedCardIds.contains(cardId) && m_selectedCardIds.size() >= 2)
        m_draggingCardIds = m_selectedCardIds;
    else
        m_draggingCardIds = { cardId };
    m_draggingCardOffset = translation;
    publish(Drag);
}

// Writes the drag into the document, once, and then works out which section each moved card
// belongs to. The drag state is cleared on every path, also when the movement was too short or no
// board is open, so liveCards stops shifting cards.
void WhiteboardViewModel::endCardDrag(const QString &cardId, QSizeF translation)
{
    const Batch batch(m_changes);
    if (m_currentDocument
        && std::hypot(translation.width(), translation.height()) > kDragThreshold) {
        // The set is empty when no beginCardDrag came before; the named card then moves alone.
        const QSet<QString> moving
            = m_draggingCardIds.isEmpty() ? QSet<QString> { cardId } : m_draggingCardIds;
        pushUndo();
        const Date now = Date::now();
        const QList<WhiteboardSection> &sections = m_currentDocument->sections;
        for (WhiteboardCard &c : m_currentDocument->cards) {
            if (!moving.contains(c.id))
                continue;
            c.x += translation.width();
            c.y += translation.height();
            c.updatedAt = now;
            // Membership goes by the card's centre after the move, not by its corner or overlap: a
            // card at x 100 with width 260 is judged at x 230.
            const QPointF centre(c.x + c.width * 0.5, c.y + c.height * 0.5);
            const WhiteboardSection *own
                = c.sectionId ? m_currentDocument->section(*c.sectionId) : nullptr;
            // A card whose centre is still inside its own section stays there, even if another
            // section overlapping that spot is drawn above it.
            if (own && own->contains(centre))
                continue;
            // The later section is drawn on top, so it wins where sections overlap.
            std::optional<QString> found;
            for (qsizetype i = sections.size() - 1; i >= 0; --i) {
                if (own && sections.at(i).id == own->id)
                    continue;
                if (sections.at(i).contains(centre)) {
                    found = sections.at(i).id;
                    break;
                }
            }
            // Three outcomes: a section under the centre takes the card over; a card that left its
            // section and hit no other becomes ungrouped; a card that had no section and hit none
            // is left as it was.
            if (found)
                c.sectionId = found;
            else if (own)
                c.sectionId.reset();
        }
        publish(Document);
        markChanged();
    }
    resetCardDrag();
}

// Drops the drag without touching the document. Called without endCardDrag it acts as a cancel,
// and the cards show at their stored places again.
void WhiteboardViewModel::resetCardDrag()
{
    m_draggingCardId.reset();
    m_draggingCardIds.clear();
    m_draggingCardOffset = QSizeF(0, 0);
    publish(Drag);
}

void WhiteboardViewModel::resizeCard(const QString &cardId, QSizeF change)
{
    WhiteboardCard *c = card(cardId);
    if (!c)
        return;
    // The change is a difference to the stored size. The test below compares what boundedSize
    // returned, not what was asked for, so a request that leaves both sides within half a unit of
    // the stored size ends without an undo step.
    const QSizeF size
        = WhiteboardCard::boundedSize(c->width + change.width(), c->height + change.height());
    const double width = size.width();
    const double height = size.height();
    if (std::fabs(width - c->width) <= 0.5 && std::fabs(height - c->height) <= 0.5)
        return;
    const Batch batch(m_changes);
    pushUndo();
    // Looked up again after pushUndo. A QList shares its data between copies, so if a copy was
    // taken in between, the old pointer could lead into data the document no longer uses.
    c = card(cardId);
    c->width = width;
    c->height = height;
    c->updatedAt = Date::now();
    publish(Document);
    markChanged();
}

void WhiteboardViewModel::toggleCardExpanded(const QString &cardId)
{
    if (!card(cardId))
        return;
    const Batch batch(m_changes);
    pushUndo();
    WhiteboardCard *c = card(cardId);
    c->isExpanded = !c->isExpanded;
    publish(Document);
    markChanged();
}

void WhiteboardViewModel::duplicateCard(const QString &cardId)
{
    if (!card(cardId))
        return;
    const Batch batch(m_changes);
    pushUndo();
    // Taken by value, since the append below may move the list's storage. Fields not set here
    // carry over, among them the section and the attachment names, so both cards then name the
    // same files. Connectors are not duplicated.
    WhiteboardCard copy = *card(cardId);
    const Date now = Date::now();
    copy.id = newCardId();
    copy.x += kDuplicateOffset;
    copy.y += kDuplicateOffset;
    copy.title += QStringLiteral(" (副本)");
    copy.zIndex = maxZIndex() + 1;
    copy.createdAt = now;
    copy.updatedAt = now;
    m_currentDocument->cards.append(copy);
    m_selectedCardIds = { copy.id };
    publish(Document | Selection);
    markChanged();
    showToast(QStringLiteral("已复制卡片"));
}

void WhiteboardViewModel::duplicateSelectedCards()
{
    if (!m_currentDocument || m_selectedCardIds.isEmpty())
        return;
    const Batch batch(m_changes);
    pushUndo();
    // Copies follow the board's order of the selected cards, so repeated runs agree.
    const QList<WhiteboardCard> originals = m_currentDocument->cards;
    // Read once and counted up locally, so the copies land above all existing cards and keep the
    // board's order among themselves: with a highest value of 7, three copies get 8, 9 and 10.
    qint64 z = originals.isEmpty() ? 0 : maxZIndex();
    const Date now = Date::now();
    QSet<QString> copies;
    QSet<QString> copied;
    // The loop runs over the separate originals list, because appending to the document's list
    // while iterating it would invalidate the iteration.
    for (const WhiteboardCard &original : originals) {
        // Should two cards carry the same id, the first one is copied and the later one skipped.
        if (!m_selectedCardIds.contains(original.id) || copied.contains(original.id))
            continue;
        copied.insert(original.id);
        WhiteboardCard copy = original;
        copy.id = newCardId();
        copy.x += kDuplicateOffset;
        copy.y += kDuplicateOffset;
        copy.zIndex = ++z;
        copy.createdAt = now;
        copy.updatedAt = now;
        m_currentDocument->cards.append(copy);
        copies.insert(copy.id);
    }
    // The copies replace the originals as the selection, so a following drag or a second
    // duplication acts on the copies.
    m_selectedCardIds = copies;
    publish(Document | Selection);
    markChanged();
    showToast(
        QStringLiteral("已复制 ") + QString::number(copies.size()) + QStringLiteral(" 张卡片"));
}

void WhiteboardViewModel::bringCardToFront(const QString &cardId)
{
    if (!card(cardId))
        return;
    const Batch batch(m_changes);
    // Read before the card changes. The card itself is counted, so one already on top at 7 still
    // rises to 8. No undo step is pushed here.
    const qint64 top = maxZIndex();
    card(cardId)->zIndex = top + 1;
    publish(Document);
    markChanged();
}

void WhiteboardViewModel::sendCardToBack(const QString &cardId)
{
    WhiteboardCard *c = card(cardId);
    if (!c)
        return;
    const Batch batch(m_changes);
    qint64 lowest = c->zIndex;
    for (const WhiteboardCard &other : m_currentDocument->cards)
        lowest = std::min(lowest, other.zIndex);
    // One below the lowest card, with 0 as the floor: a lowest value of 5 gives 4, a lowest value
    // of 0 gives 0.
    c->zIndex = std::max<qint64>(0, lowest - 1);
    publish(Document);
    markChanged();
}

void WhiteboardViewModel::removeCardFromSection(const QString &cardId)
{
    if (!card(cardId))
        return;
    const Batch batch(m_changes);
    pushUndo();
    // The position stays, so the card may still lie over the section. A later drag that ends with
    // its centre in there makes it a member again, through endCardDrag.
    card(cardId)->sectionId.reset();
    publish(Document);
    markChanged();
    showToast(QStringLiteral("已将卡片移出分组"));
}

void WhiteboardViewModel::setColorOfSelectedCards(const QString &color)
{
    if (!m_currentDocument || m_selectedCardIds.isEmpty())
        return;
    const Batch batch(m_changes);
    pushUndo();
    for (WhiteboardCard &c : m_currentDocument->cards) {
        if (m_selectedCardIds.contains(c.id))
            c.colorHex = color;
    }
    publish(Document);
    markChanged();
}

void WhiteboardViewModel::deleteCard(const QString &cardId)
{
    if (!m_currentDocument)
        return;
    const Batch batch(m_changes);
    pushUndo();
    m_currentDocument->cards.removeIf([&](const WhiteboardCard &c) { return c.id == cardId; });
    // Connectors that start or end at the card go with it, so none is left pointing to a card that
    // no longer exists.
    m_currentDocument->connectors.removeIf([&](const WhiteboardConnector &c) {
        return c.fromCardId == cardId || c.toCardId == cardId;
    });
    if (selectedCardId() == cardId)
        m_selectedCardIds.clear();
    // A view that shows the deleted card closes together with its copy; otherwise it would go on
    // showing a card the board no longer has.
    if (m_drawerCard && m_drawerCard->id == cardId) {
        m_isDetailDrawerOpen = false;
        m_drawerCard.reset();
    }
    if (m_editingCard && m_editingCard->id == cardId) {
        m_isCardDetailModalOpen = false;
        m_editingCard.reset();
    }
    publish(Document | Selection | Panels);
    markChanged();
}

void WhiteboardViewModel::deleteSelectedCards()
{
    if (!m_currentDocument || m_selectedCardIds.isEmpty())
        return;
    const Batch batch(m_changes);
    pushUndo();
    // Kept as a copy because the selection is cleared before the message below counts it.
    const QSet<QString> selected = m_selectedCardIds;
    m_currentDocument->cards.removeIf(
        [&](const WhiteboardCard &c) { return selected.contains(c.id); });
    m_currentDocument->connectors.removeIf([&](const WhiteboardConnector &c) {
        return selected.contains(c.fromCardId) || selected.contains(c.toCardId);
    });
    m_selectedCardIds.clear();
    publish(Document | Selection);
    markChanged();
    showToast(
        QStringLiteral("已删除 ") + QString::number(selected.size()) + QStringLiteral(" 张卡片"));
}

// Selection

void WhiteboardViewModel::selectCard(const QString &cardId, bool additive)
{
    // With additive set, the click toggles: remove reports whether the id was present, and if not
    // it is inserted. From {A, B}, clicking B gives {A}, and clicking B again gives {A, B}.
    if (!additive)
        m_selectedCardIds = { cardId };
    else if (!m_selectedCardIds.remove(cardId))
        m_selectedCardIds.insert(cardId);
    m_selectedConnectorId.reset();
    m_selectedSectionId.reset();
    publish(Selection);
}

void WhiteboardViewModel::clearSelection()
{
    m_selectedCardIds.clear();
    m_selectedConnectorId.reset();
    m_selectedSectionId.reset();
    publish(Selection);
}

void WhiteboardViewModel::selectConnector(const QString &connectorId)
{
    m_selectedConnectorId = connectorId;
    m_selectedCardIds.clear();
    m_selectedSectionId.reset();
    publish(Selection);
}

void WhiteboardViewModel::beginMarquee(bool additive)
{
    if (additive) {
        // The selection at the start is remembered so that updateMarquee can rebuild its result
        // from it at each move.
        m_marqueeInitialSelectedIds = m_selectedCardIds;
    } else {
        m_marqueeInitialSelectedIds.clear();
        m_selectedCardIds.clear();
    }
    m_selectedConnectorId.reset();
    m_selectedSectionId.reset();
    publish(Selection);
}

void WhiteboardViewModel::updateMarquee(QPointF start, QPointF current, bool additive)
{
    const Batch batch(m_changes);
    // Normalised, so the marquee may be drawn in any direction: from (100, 80) to (40, 120) gives
    // x 40, y 80, width 60 and height 40.
    const QRectF rect(std::min(start.x(), current.x()), std::min(start.y(), current.y()),
        std::fabs(start.x() - current.x()), std::fabs(start.y() - current.y()));
    m_marqueeRect = rect;
    publish(Selection);
    if (!m_currentDocument)
        return;
    // Open overlap, as CGRectIntersectsRect: rectangles touching along an edge do not meet, and
    // an empty marquee meets nothing.
    QSet<QString> hits;
    for (const WhiteboardCard &c : m_currentDocument->cards) {
        if (rect.intersects(c.frame()))
            hits.insert(c.id);
    }
    // The hits are worked out afresh at each move, so a card drops out again when the rectangle
    // shrinks away from it, while the cards selected at the start stay. A non-empty starting set
    // keeps the marquee additive even if the flag is no longer passed.
    if (additive || !m_marqueeInitialSelectedIds.isEmpty())
        m_selectedCardIds = m_marqueeInitialSelectedIds + hits;
    else
        m_selectedCardIds = hits;
    m_selectedConnectorId.reset();
    m_selectedSectionId.reset();
}

// Card content

void WhiteboardViewModel::openCardDetail(const QString &cardId)
{
    const WhiteboardCard *c = card(cardId);
    if (!c)
        return;
    // Both views get their own copy of the card, and syncDetailCopies keeps the two current. The
    // drawer is closed here but has its card ready.
    m_editingCard = *c;
    m_drawerCard = *c;
    m_isCardDetailModalOpen = true;
    m_selectedCardIds = { cardId };
    m_isDetailDrawerOpen = false;
    publish(Panels | Selection);
}

// Returns false when the card is gone, and true once the values are stored, also if they equal the
// old ones. An empty color leaves the card's colour unchanged.
bool WhiteboardViewModel::saveCardDetail(const QString &cardId, const QString &title,
    const QString &content, const std::optional<QString> &color)
{
    if (!card(cardId))
        return false;
    const Batch batch(m_changes);
    pushUndo();
    WhiteboardCard *c = card(cardId);
    c->title = title;
    c->content = content;
    if (color)
        c->colorHex = *color;
    c->updatedAt = Date::now();
    syncDetailCopies(*c);
    publish(Document);
    markChanged();
    return true;
}

void WhiteboardViewModel::removeCardAttachment(const QString &cardId, const QString &fileName)
{
    if (!card(cardId))
        return;
    const Batch batch(m_changes);
    pushUndo();
    WhiteboardCard *c = card(cardId);
    // Each occurrence of the name goes from this card. The board's list of resources is not
    // touched here, and other cards that name the file keep it.
    c->attachedResourceFileNames.removeAll(fileName);
    syncDetailCopies(*c);
    publish(Document);
    markChanged();
}

void WhiteboardViewModel::setCardColor(const QString &cardId, const QString &color)
{
    if (!card(cardId))
        return;
    const Batch batch(m_changes);
    pushUndo();
    WhiteboardCard *c = card(cardId);
    c->colorHex = color;
    syncDetailCopies(*c);
    publish(Document);
    markChanged();
}

// Delete confirmations

void WhiteboardViewModel::requestDeleteCard(const QString &cardId)
{
    const WhiteboardCard *c = card(cardId);
    if (!c)
        return;
    // Nothing is deleted yet. The target waits in m_deleteTarget until confirmDelete carries it
    // out, and a later request replaces it.
    m_deleteTarget = WhiteboardDeleteTarget::forCard(*c);
    publish(Panels);
}

void WhiteboardViewModel::requestDeleteSelectedCards()
{
    if (m_selectedCardIds.isEmpty())
        return;
    if (m_selectedCardIds.size() == 1) {
        requestDeleteCard(*m_selectedCardIds.begin());
        return;
    }
    // The target carries just the number of cards; confirmDelete then deletes the cards selected
    // at that time.
    m_deleteTarget = WhiteboardDeleteTarget::forBatchCards(m_selectedCardIds.size());
    publish(Panels);
}

void WhiteboardViewModel::requestDissolveSection(const QString &sectionId)
{
    const WhiteboardSection *s = section(sectionId);
    if (!s)
        return;
    // The successful lookup also shows that a board is open, which sectionMemberCount requires.
    m_deleteTarget = WhiteboardDeleteTarget::forDissolveSection(*s, sectionMemberCount(sectionId));
    publish(Panels);
}

void WhiteboardViewModel::requestDeleteSectionAndMembers(const QString &sectionId)
{
    const WhiteboardSection *s = section(sectionId);
    if (!s)
        return;
    m_deleteTarget
        = WhiteboardDeleteTarget::forDeleteSectionAndMembers(*s, sectionMemberCount(sectionId));
    publish(Panels);
}

void WhiteboardViewModel::requestDeleteProject(const QString &projectId)
{
    // Works from the project list, so the project need not be the open board. An unknown id leaves
    // an earlier target in place.
    for (const WhiteboardProjectMeta &entry : std::as_const(m_projects)) {
        if (entry.id == projectId) {
            m_deleteTarget = WhiteboardDeleteTarget::forProject(entry);
            publish(Panels);
            return;
        }
    }
}

void WhiteboardViewModel::confirmDelete()
{
    if (!m_deleteTarget)
        return;
    const Batch batch(m_changes);
    // Copied, so the ids passed by reference below stay valid whatever the called method does to
    // m_deleteTarget.
    const WhiteboardDeleteTarget target = *m_deleteTarget;
    // The kind decides which member of the target is read; the matching card, section or project
    // must be set.
    switch (target.kind) {
    case WhiteboardDeleteTarget::Kind::card:
        deleteCard(target.card->id);
        break;
    case WhiteboardDeleteTarget::Kind::batchCards:
        deleteSelectedCards();
        break;
    case WhiteboardDeleteTarget::Kind::dissolveSection:
        dissolveSection(target.section->id);
        break;
    case WhiteboardDeleteTarget::Kind::deleteSectionAndMembers:
        deleteSectionAndMembers(target.section->id);
        break;
    case WhiteboardDeleteTarget::Kind::project:
        deleteProject(target.project->id);
        break;
    }
    m_deleteTarget.reset();
    publish(Panels);
}
