/*
 * Shows a long list of images with a small set of card widgets. Changes of items, size or scroll
 * position all end in layoutCards(), which compares the range near the viewport with the cards in
 * m_cards, keeps those whose image is still in range and moves the rest through m_idle. Positions
 * are always worked out from grid() and the scroll bar's value, so the scroll range has to be
 * brought up to date before cards are placed.
 */
#include "features/memos/views/MemoGalleryGridView.h"

#include "core/GallerySelection.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>
#include <QScrollBar>
#include <QSet>

namespace {

constexpr int kMaxIdleCards = 24;

} // namespace

// The selection is held by reference and must outlive the grid.
MemoGalleryGridView::MemoGalleryGridView(const GallerySelection &selection, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_selection(selection)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(40);
    viewport()->setAutoFillBackground(false);
    // The viewport paints every pixel, so a scroll moves what is drawn and paints only the strip
    // that comes into view.
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    Painting::repaintOnThemeChange(viewport());
}

MemoGalleryGridView::~MemoGalleryGridView() = default;

// Worked out afresh on each call from the viewport's width, the thumbnail size and the item count,
// so there is no stored layout to invalidate.
GalleryLayout::Grid MemoGalleryGridView::grid() const
{
    return GalleryLayout::grid(viewport()->width(), m_thumbnailSize,
        MemoImageGalleryCard::cardHeight(m_thumbnailSize), int(m_items.size()));
}

void MemoGalleryGridView::setItems(const QList<MemoImageItem> &items)
{
    // Replaced before the range is updated: a shorter range can pull the scroll value back, which
    // runs scrollContentsBy() and so layoutCards() at once, on the new list.
    m_items = items;
    updateScrollRange();
    layoutCards();
}

void MemoGalleryGridView::setThumbnailSize(qreal size)
{
    if (qFuzzyCompare(size, m_thumbnailSize))
        return;
    // Keep the first visible row near the top across the change.
    const GalleryLayout::Grid before = grid();
    // A band one pixel high at the top edge is enough to find the first visible row. It is read
    // from the old grid, before m_thumbnailSize changes.
    const auto [first, last] = GalleryLayout::visibleRange(
        before, verticalScrollBar()->value(), verticalScrollBar()->value() + 1);
    Q_UNUSED(last);
    m_thumbnailSize = size;
    // The new range comes first, because setValue() in scrollToItem() clamps to it.
    updateScrollRange();
    if (first > 0)
        scrollToItem(first);
    // Still needed after scrollToItem(): a scroll bar whose value does not change sends no signal,
    // and the cards would keep their old size.
    layoutCards();
}

void MemoGalleryGridView::selectionChanged()
{
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it)
        applyState(it.value(), it.value()->item());
}

void MemoGalleryGridView::scrollToItem(int index)
{
    if (index < 0 || index >= m_items.size())
        return;
    const GalleryLayout::Grid g = grid();
    verticalScrollBar()->setValue(
        int(GalleryLayout::cardRect(g, index).top() - GalleryLayout::kPadding));
}

void MemoGalleryGridView::updateScrollRange()
{
    const GalleryLayout::Grid g = grid();
    verticalScrollBar()->setPageStep(viewport()->height());
    // Content 1500.4 high in a viewport of 600 gives a range of 0 to 1501 - 600 = 901. Shorter
    // content gives 0 to 0, which hides the bar.
    verticalScrollBar()->setRange(0, std::max(0, qCeil(g.contentHeight) - viewport()->height()));
}

void MemoGalleryGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutCards();
}

void MemoGalleryGridView::scrollContentsBy(int dx, int dy)
{
    // Moves the cards with the picture; layoutCards() then only adds and drops cards.
    viewport()->scroll(dx, dy);
    // The scroll bar already holds the new value here, so cards that stay get the position they
    // were just scrolled to.
    layoutCards();
}

void MemoGalleryGridView::paintEvent(QPaintEvent *)
{
    QPainter(viewport()).fillRect(viewport()->rect(), Theme::panelBackground());
}

// The signal is connected only when a card is created. A reused card keeps that one connection,
// and the handler reads the item the card holds at that moment. The viewport is the parent of idle
// cards too.
MemoImageGalleryCard *MemoGalleryGridView::takeCard()
{
    if (!m_idle.isEmpty())
        return m_idle.takeLast();
    auto *card = new MemoImageGalleryCard(viewport());
    connect(card, &MemoImageGalleryCard::actionRequested, this,
        [this, card](MemoImageGalleryCard::Action action) {
            // Copies: the handler may change the list this card shows.
            const MemoImageItem item = card->item();
            const bool selected = card->isSelected();
            emit cardAction(item, action, selected);
        });
    return card;
}

void MemoGalleryGridView::applyState(MemoImageGalleryCard *card, const MemoImageItem &item)
{
    card->setState(item, m_thumbnailSize, m_selection.isSelected(item.url),
        m_selection.isSelectionMode(), m_selection.selectedCount());
}

void MemoGalleryGridView::layoutCards()
{
    const GalleryLayout::Grid g = grid();
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    // A screen's worth above and below is built ahead, so scrolling shows ready cards.
    const auto [first, last] = GalleryLayout::visibleRange(g, top - height, top + 2 * height);

    // Cards still in range are set aside first, so that what is left in m_cards is exactly what
    // went out of range and can be reused in this same pass.
    QHash<QString, MemoImageGalleryCard *> kept;
    for (int i = first; i < last; ++i) {
        const QString &id = m_items.at(i).id;
        if (MemoImageGalleryCard *card = m_cards.take(id))
            kept.insert(id, card);
    }
    for (MemoImageGalleryCard *card : std::as_const(m_cards)) {
        card->hide();
        if (m_idle.size() < kMaxIdleCards)
            m_idle.append(card);
        else
            card->deleteLater();
    }
    m_cards.clear();
    const int margin = MemoImageGalleryCard::margin();
    for (int i = first; i < last; ++i) {
        const MemoImageItem &item = m_items.at(i);
        MemoImageGalleryCard *card = kept.take(item.id);
        if (!card)
            card = takeCard();
        applyState(card, item);
        const QRectF rect = GalleryLayout::cardRect(g, i);
        // From content to viewport coordinates, less the card's own margin: a rectangle at 1300
        // with the view scrolled to 1000 and a margin of 10 puts the widget at 290.
        card->move(qRound(rect.left()) - margin, qRound(rect.top()) - top - margin);
        card->show();
        m_cards.insert(item.id, card);
    }
}

QList<MemoImageGalleryCard *> MemoGalleryGridView::builtCards() const
{
    return m_cards.values();
}

// Null when the item has no card at present, for example because it is scrolled far away.
MemoImageGalleryCard *MemoGalleryGridView::cardFor(const QString &itemId) const
{
    return m_cards.value(itemId);
}
