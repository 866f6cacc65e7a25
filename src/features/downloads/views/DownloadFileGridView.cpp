/*
 * Turns the view model's filtered listing into card widgets that are recycled as the user scrolls.
 * Each change signal runs refresh(), which replaces the entries and their id index when they
 * differ, then lays the cards out, informs the scroll tracker and centres a new scroll target.
 * Resizing and scrolling lead to the same layoutCards(), which is the place where cards are bound,
 * moved, shown and retired. A card in use sits in m_cards under its entry's id, a spare one in
 * m_idle. Clicks go through DownloadItemBinding to the shared state.
 */
#include "features/downloads/views/DownloadFileGridView.h"

#include "features/downloads/DownloadsViewModel.h"
#include "features/downloads/views/DownloadItemBinding.h"
#include "features/downloads/views/DownloadScrollTracker.h"
#include "features/downloads/views/FileGridCard.h"
#include "state/KeloState.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QDir>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

namespace {

// Unused cards beyond this number are deleted, so a large window made small again does not keep
// all its widgets.
constexpr int kMaxIdleCards = 48;

} // namespace

DownloadFileGridView::DownloadFileGridView(KeloState &state, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<DownloadsViewModel>())
{
    setObjectName(QStringLiteral("downloadFileGrid"));
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(40);
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    Painting::repaintOnThemeChange(viewport());
    // Offsets are stored for the folder unless a listing loads.
    m_tracker = new DownloadScrollTracker(
        this,
        [vm = QPointer<DownloadsViewModel>(&m_viewModel)](const QString &folder, double offset) {
            if (vm && !vm->isDownloadsLoading())
                vm->rememberScrollOffset(folder, offset);
        },
        this);
    // Comes after the tracker is made, because refresh() uses m_tracker without a null check.
    connect(&m_viewModel, &DownloadsViewModel::changed, this, &DownloadFileGridView::refresh);
    refresh();
}

DownloadFileGridView::~DownloadFileGridView() = default;

QString DownloadFileGridView::folderKey() const
{
    // Cleaned so that "/a/b/" and "/a/./b" give one key, and so one stored offset, "/a/b".
    return QDir::cleanPath(m_viewModel.shownFolder());
}

DownloadGridLayout::Grid DownloadFileGridView::grid() const
{
    return DownloadGridLayout::grid(viewport()->width(), int(m_items.size()));
}

void DownloadFileGridView::refresh()
{
    const QList<DownloadItem> items = m_viewModel.filteredDownloadFiles();
    // The size test also rebuilds an index that holds fewer ids than there are entries.
    if (items != m_items || items.size() != m_indexOfId.size()) {
        m_items = items;
        m_indexOfId.clear();
        m_indexOfId.reserve(m_items.size());
        for (int i = 0; i < m_items.size(); ++i)
            m_indexOfId.insert(m_items.at(i).id, i);
        updateScrollRange();
    }
    // Runs for an unchanged listing too, since a change of the selection alone must still reach
    // the card states.
    layoutCards();
    m_tracker->update(
        folderKey(), m_viewModel.currentFolderTargetOffsetY(), m_viewModel.isDownloadsLoading());
    const std::optional<QString> &target = m_viewModel.scrollTargetItemID();
    if (target && target != m_lastScrollTarget) {
        // At once, and again on the next turn once the new listing is laid out.
        scrollToItem(*target);
        QTimer::singleShot(0, this, [self = QPointer<DownloadFileGridView>(this), id = *target] {
            if (self)
                self->scrollToItem(id);
        });
    }
    // Remembering the target keeps later changes from pulling the view back to it. Once the target
    // is cleared, the same id can be centred again.
    m_lastScrollTarget = target;
}

void DownloadFileGridView::showEvent(QShowEvent *event)
{
    QAbstractScrollArea::showEvent(event);
    // The range and the cards are brought up to the current viewport size first, as the centring
    // depends on both height and range.
    updateScrollRange();
    layoutCards();
    if (const auto &target = m_viewModel.scrollTargetItemID())
        scrollToItem(*target);
}

void DownloadFileGridView::scrollToItem(const QString &itemId)
{
    const auto found = m_indexOfId.constFind(itemId);
    if (found == m_indexOfId.constEnd())
        return;
    const QRectF card = DownloadGridLayout::cardRect(grid(), *found);
    // A card centred at y 900 in a viewport 600 high gives 900 - 300 = 600. The scroll bar clamps
    // the value, so cards near either end are not centred exactly.
    verticalScrollBar()->setValue(int(std::lround(card.center().y() - viewport()->height() / 2.0)));
}

void DownloadFileGridView::updateScrollRange()
{
    const DownloadGridLayout::Grid g = grid();
    verticalScrollBar()->setPageStep(viewport()->height());
    // Rounded up so the last fraction of a point can be reached: content of 1000.2 in a viewport
    // of 600 gives a range of 0 to 401. Content that fits gives 0 to 0.
    verticalScrollBar()->setRange(
        0, std::max(0, int(std::ceil(g.contentHeight)) - viewport()->height()));
}

void DownloadFileGridView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollRange();
    layoutCards();
}

void DownloadFileGridView::scrollContentsBy(int dx, int dy)
{
    // Shifts the painted pixels and the child cards together. layoutCards() then sets exact
    // positions and fills the rows that came near.
    viewport()->scroll(dx, dy);
    layoutCards();
}

void DownloadFileGridView::paintEvent(QPaintEvent *)
{
    // The viewport is marked opaque, so Qt does not clear it first and the whole rectangle has to
    // be filled here.
    QPainter(viewport()).fillRect(viewport()->rect(), Theme::panelBackground());
}

FileGridCard *DownloadFileGridView::takeCard()
{
    if (!m_idle.isEmpty())
        return m_idle.takeLast();
    auto *card = new FileGridCard(viewport());
    // Each handler reads the card's entry when it runs: the card may show another one later.
    connect(card, &FileGridCard::selectRequested, this,
        [this, card] { DownloadItemBinding::select(m_state, card->item()); });
    connect(card, &FileGridCard::doubleClickRequested, this,
        [this, card] { DownloadItemBinding::doubleClick(m_state, card->item()); });
    connect(card, &FileGridCard::toggleRequested, this,
        [this, card] { DownloadItemBinding::toggle(m_state, card->item()); });
    connect(card, &FileGridCard::shiftRequested, this,
        [this, card] { DownloadItemBinding::shiftSelect(m_state, card->item()); });
    connect(card, &FileGridCard::actionRequested, this, [this, card](DownloadItemAction action) {
        // Copied before the action runs, so the entry stays the same even if the action leads to a
        // refresh that rebinds the card.
        const DownloadItem item = card->item();
        DownloadItemBinding::perform(m_state, action, item, card->state().isMultiSelected);
    });
    return card;
}

void DownloadFileGridView::applyState(FileGridCard *card, const DownloadItem &item)
{
    const QSet<QUrl> &selected = m_viewModel.selectedDownloadURLs();
    FileGridCard::State state;
    state.item = item;
    state.isMultiSelected = selected.contains(item.url);
    state.isSelectionMode = m_viewModel.isSelectionMode() || !selected.isEmpty();
    // The single selection is marked only while neither selection mode nor a multiple selection is
    // active, so the two kinds of highlight do not mix.
    state.isSelected = !m_viewModel.isSelectionMode() && selected.isEmpty()
        && m_viewModel.selectedDownloadItem() && m_viewModel.selectedDownloadItem()->id == item.id;
    state.multiSelectedCount = int(selected.size());
    card->setState(state);
}

void DownloadFileGridView::layoutCards()
{
    const DownloadGridLayout::Grid g = grid();
    const int top = verticalScrollBar()->value();
    const int height = viewport()->height();
    // Half a screen above and below is built ahead, so scrolling shows ready cards.
    const auto [first, last]
        = DownloadGridLayout::visibleRange(g, top - height / 2.0, top + height * 1.5);

    // Cards whose entries stay in range are set aside first, so they keep their entry and hover
    // state while the others are recycled.
    QHash<QString, FileGridCard *> kept;
    for (int i = first; i < last; ++i) {
        const QString &id = m_items.at(i).id;
        if (FileGridCard *card = m_cards.take(id))
            kept.insert(id, card);
    }
    for (FileGridCard *card : std::as_const(m_cards)) {
        card->hide();
        card->setHovered(false);
        if (m_idle.size() < kMaxIdleCards)
            m_idle.append(card);
        else
            card->deleteLater();
    }
    m_cards.clear();
    for (int i = first; i < last; ++i) {
        const DownloadItem &item = m_items.at(i);
        FileGridCard *card = kept.take(item.id);
        if (!card)
            card = takeCard();
        applyState(card, item);
        // The layout works in content coordinates, so the scroll offset is subtracted: a top of
        // 1200 at offset 1000 lands at 200. The margin is taken off because the widget is larger
        // than the card drawn in it.
        const QRectF rect = DownloadGridLayout::cardRect(g, i);
        card->move(int(std::lround(rect.left())) - FileGridCard::kMargin,
            int(std::lround(rect.top())) - top - FileGridCard::kMargin);
        card->show();
        m_cards.insert(item.id, card);
    }
}
