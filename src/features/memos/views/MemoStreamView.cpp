/*
 * Shows the memos as a virtual list: heights and offsets cover the whole list, while card widgets
 * exist just near the visible part. setMemos() gives unmeasured memos a guessed height;
 * layoutNow() builds or reuses the cards in range, measures them, corrects the scroll position and
 * places the widgets. Scrolling, resizing and new memos run layoutNow() directly; changes of a
 * card, the header or the empty state go through scheduleLayout(). m_memos, m_heights and
 * m_isMeasured run parallel by index, whereas m_cards and m_measured are keyed by memo id and so
 * survive a reordering.
 */
#include "features/memos/views/MemoStreamView.h"

#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoCardView.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QEvent>
#include <QPainter>
#include <QScrollBar>
#include <QSet>
#include <QTimer>

#include <algorithm>

namespace {

// Upper limit for hidden cards kept for reuse; layoutNow() deletes those beyond it.
constexpr int kMaxIdleCards = 16;
constexpr int kClockIntervalMs = 30000; // relative times ("5 分钟前") move on

} // namespace

MemoStreamView::MemoStreamView(KeloState &state, MemosViewModel &viewModel, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_state(state)
    , m_viewModel(viewModel)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    verticalScrollBar()->setSingleStep(40);
    viewport()->setAutoFillBackground(false);

    // The list is read when the timer fires, not when the signal arrives, so the state at that
    // moment is shown. With this as context object, Qt drops the call if the view is gone by then.
    connect(&m_viewModel, &MemosViewModel::memosChanged, this, [this] {
        // Several reloads in one turn of the event loop show once.
        QTimer::singleShot(0, this, [this] { setMemos(m_viewModel.memos()); });
    });
    m_clock = new QTimer(this);
    m_clock->setInterval(kClockIntervalMs);
    connect(m_clock, &QTimer::timeout, this, [this] {
        // A repaint is enough, as the memos have not changed. Idle cards are not in m_cards and
        // are left out.
        for (MemoCardView *card : std::as_const(m_cards))
            card->update();
    });
    m_clock->start();
    Painting::repaintOnThemeChange(viewport());
    setMemos(m_viewModel.memos());
}

MemoStreamView::~MemoStreamView() = default;

// The view owns the header: the former one is deleted here, and null removes it. As the viewport
// has no layout, layoutNow() gives the header its place.
void MemoStreamView::setHeader(QWidget *header)
{
    delete m_header;
    m_header = header;
    if (header) {
        header->setParent(viewport());
        header->show();
    }
    scheduleLayout();
}

void MemoStreamView::setEmptyState(QWidget *emptyState)
{
    delete m_emptyState;
    m_emptyState = emptyState;
    // Not shown here; layoutNow() decides whether there is reason to show it.
    if (emptyState)
        emptyState->setParent(viewport());
    scheduleLayout();
}

int MemoStreamView::columnWidth() const
{
    // The lower limit keeps the width positive while the viewport is narrower than its two side
    // paddings.
    return std::max(1, std::min(kMaxColumnWidth, viewport()->width() - 2 * kSidePadding));
}

int MemoStreamView::columnLeft() const
{
    return (viewport()->width() - columnWidth()) / 2;
}

int MemoStreamView::headerHeight() const
{
    if (!m_header)
        return 0;
    // The header draws its card inside the same shadow margins as the cards.
    const QMargins margins = MemoCardView::shadowMargins();
    // The header is asked with its shadow margins included, and they are taken off again below, so
    // the result is the height of the visible card, like the entries of m_heights.
    const int outerWidth = columnWidth() + margins.left() + margins.right();
    const int outer = m_header->hasHeightForWidth() ? m_header->heightForWidth(outerWidth)
                                                    : m_header->sizeHint().height();
    return std::max(0, outer - margins.top() - margins.bottom());
}

int MemoStreamView::listTop() const
{
    return kTopPadding + headerHeight() + (m_header ? kHeaderSpacing : 0);
}

int MemoStreamView::estimateHeight(const KeloMemo &memo, int width) const
{
    // A guess from the text length and the number of images; replaced once the card is built.
    const int inner = std::max(1, width - 32);
    // Example: a width of 632 leaves 600 for text. One line of 100 wide characters advances 1350,
    // which makes 3 lines, so the guess is 52 + 10 + 3 × 24 = 134. An empty line counts as one.
    int height = 14 + 24 + 14;
    if (!memo.content.trimmed().isEmpty()) {
        int lines = 0;
        for (const QStringView line : QStringView(memo.content).split(QLatin1Char('\n'))) {
            qreal advance = 0;
            for (const QChar c : line)
                advance += c.unicode() < 0x2E80 ? 7.5 : 13.5;
            lines += std::max(1, int(std::ceil(advance / inner)));
        }
        height += 10 + lines * 24;
    }
    if (!memo.images.isEmpty())
        height += 14 + (memo.images.size() == 1 ? 220 : int((memo.images.size() + 2) / 3) * 158);
    if (!memo.tags.isEmpty() || memo.sourceUrl)
        height += 12 + 22;
    return height;
}

void MemoStreamView::setMemos(const QList<KeloMemo> &memos)
{
    m_memos = memos;
    const int width = columnWidth();
    m_heights.assign(size_t(m_memos.size()), 0);
    m_isMeasured.assign(size_t(m_memos.size()), false);
    // Collects just the entries that still apply, so heights of removed or edited memos do not
    // pile up in m_measured.
    QHash<QString, Measured> stillMeasured;
    for (qsizetype i = 0; i < m_memos.size(); ++i) {
        const KeloMemo &memo = m_memos.at(i);
        // A memo measured before and unchanged keeps its height; any other gets a guess.
        const auto measured = m_measured.constFind(memo.id);
        if (measured != m_measured.constEnd() && measured->memo == memo) {
            m_heights[size_t(i)] = measured->height;
            m_isMeasured[size_t(i)] = true;
            stillMeasured.insert(memo.id, *measured);
        } else {
            m_heights[size_t(i)] = estimateHeight(memo, width);
        }
    }
    m_measured = stillMeasured;
    m_offsetsDirty = true;
    layoutNow();
}

int MemoStreamView::indexOf(const QString &memoId) const
{
    for (qsizetype i = 0; i < m_memos.size(); ++i) {
        if (m_memos.at(i).id == memoId)
            return int(i);
    }
    return -1;
}

// Offsets count from listTop(), not from the top of the content, so a header that changes its
// height leaves them valid. Whoever changes an entry of m_heights has to set m_offsetsDirty.
void MemoStreamView::rebuildOffsets() const
{
    if (!m_offsetsDirty)
        return;
    m_offsets.resize(m_heights.size());
    int y = 0;
    for (size_t i = 0; i < m_heights.size(); ++i) {
        m_offsets[i] = y;
        y += m_heights[i] + kCardSpacing;
    }
    m_offsetsDirty = false;
}

int MemoStreamView::contentHeight() const
{
    rebuildOffsets();
    int height = listTop();
    if (m_heights.empty()) {
        if (m_emptyState)
            height += m_emptyState->hasHeightForWidth()
                ? m_emptyState->heightForWidth(columnWidth())
                : m_emptyState->sizeHint().height();
    } else {
        // The last offset plus the last height, so no card spacing follows the last card.
        height += m_offsets.back() + m_heights.back();
    }
    return height + kBottomPadding;
}

MemoCardView *MemoStreamView::cardFor(const QString &memoId) const
{
    // Null when the memo has no card at the moment, for instance because it is far outside the
    // visible part.
    return m_cards.value(memoId);
}

QList<MemoCardView *> MemoStreamView::builtCards() const
{
    return m_cards.values();
}

MemoCardView *MemoStreamView::takeCard(const KeloMemo &memo)
{
    // Looks for the memo's own card first, then for an idle one, and creates a card last. The memo
    // is set even on its own card, as its content may have changed under the same id.
    if (MemoCardView *card = m_cards.value(memo.id)) {
        card->setMemo(memo);
        return card;
    }
    MemoCardView *card = nullptr;
    if (!m_idleCards.isEmpty()) {
        card = m_idleCards.takeLast();
        card->setMemo(memo);
    } else {
        card = new MemoCardView(m_state, m_viewModel, memo, viewport());
        // Connected once per card, though a card serves different memos over time; the memo is
        // therefore looked up at the time of the signal. The old height stays in m_heights, so
        // that layoutNow() can tell by how much the card changed.
        connect(card, &MemoCardView::heightChanged, this, [this, card] {
            const int index = indexOf(card->memo().id);
            if (index >= 0)
                m_isMeasured[size_t(index)] = false;
            m_measured.remove(card->memo().id);
            scheduleLayout();
        });
    }
    m_cards.insert(memo.id, card);
    return card;
}

void MemoStreamView::scheduleLayout()
{
    m_layout.request();
}

void MemoStreamView::layoutNow()
{
    m_layout.cancel();
    // Moving the scroll bar below comes back here through scrollContentsBy(); the running layout
    // already takes the new value into account.
    if (m_inLayout)
        return;
    m_inLayout = true;

    const int width = columnWidth();
    const int left = columnLeft();
    const QMargins margins = MemoCardView::shadowMargins();
    // A change of height alone keeps the measurements, since card heights depend on the width.
    if (width != m_measuredWidth) {
        // Another width: every height is a guess again until the card is measured.
        std::fill(m_isMeasured.begin(), m_isMeasured.end(), false);
        m_measured.clear();
        m_measuredWidth = width;
        m_offsetsDirty = true;
    }

    const int top = listTop();
    QHash<QString, size_t> shown;
    // Measuring cards that come into view changes the offsets; a few passes settle them.
    for (int pass = 0; pass < 4; ++pass) {
        rebuildOffsets();
        const int total = contentHeight();
        QScrollBar *bar = verticalScrollBar();
        // Silenced because a smaller range can change the value and so trigger scrolling. The
        // value is read afterwards, when it is within the new range.
        bar->blockSignals(true);
        bar->setRange(0, std::max(0, total - viewport()->height()));
        bar->setPageStep(viewport()->height());
        bar->blockSignals(false);
        const int scroll = bar->value();
        const int overscan = viewport()->height();
        // One more viewport height is covered above and below. With a viewport of 600, a top of
        // 100 and a scroll of 1000, cards between 300 and 2100 are built.
        const int from = scroll - top - overscan;
        const int to = scroll - top + viewport()->height() + overscan;
        shown.clear();
        bool changed = false;
        const auto first = std::upper_bound(m_offsets.begin(), m_offsets.end(), from);
        // upper_bound() finds the first card starting after from, so the one before it may still
        // reach into the range. For offsets 0, 200, 400 and from = 300 it finds 400, and the loop
        // starts at 200.
        size_t index = first == m_offsets.begin() ? 0 : size_t(first - m_offsets.begin() - 1);
        for (; index < m_heights.size() && m_offsets[index] <= to; ++index) {
            const KeloMemo &memo = m_memos.at(qsizetype(index));
            MemoCardView *card = takeCard(memo);
            shown.insert(memo.id, index);
            if (!m_isMeasured[index]) {
                const int measured = card->heightForWidth(width + margins.left() + margins.right())
                    - margins.top() - margins.bottom();
                const int delta = measured - m_heights[index];
                // Compares against the offset and the height from before the measurement, which
                // are the ones the current scroll position is based on.
                const bool above = top + m_offsets[index] + m_heights[index] <= scroll;
                m_heights[index] = measured;
                m_isMeasured[index] = true;
                m_measured.insert(memo.id, Measured { memo, measured });
                if (delta != 0) {
                    m_offsetsDirty = true;
                    changed = true;
                    // A card above the top edge grew or shrank: keep what is on screen in place.
                    if (above) {
                        // The range grows first, because setValue() limits the value to the
                        // maximum. A card above guessed at 200 and measured at 260 moves the
                        // position by 60.
                        bar->setRange(0, bar->maximum() + delta);
                        bar->setValue(bar->value() + delta);
                    }
                }
            }
        }
        if (!changed)
            break;
    }

    // The last pass may have changed heights after computing its offsets.
    rebuildOffsets();
    const int scroll = verticalScrollBar()->value();
    for (auto it = m_cards.begin(); it != m_cards.end();) {
        if (shown.contains(it.key())) {
            ++it;
            continue;
        }
        MemoCardView *card = it.value();
        card->hide();
        if (m_idleCards.size() < kMaxIdleCards)
            m_idleCards.append(card);
        else
            card->deleteLater();
        it = m_cards.erase(it);
    }
    for (auto it = shown.cbegin(); it != shown.cend(); ++it) {
        const size_t index = it.value();
        MemoCardView *card = m_cards.value(it.key());
        // Cards are larger than their list entry by the shadow margins, so they start that much
        // further left and up, and the visible card lines up with the column.
        card->setGeometry(left - margins.left(), top + m_offsets[index] - scroll - margins.top(),
            width + margins.left() + margins.right(),
            m_heights[index] + margins.top() + margins.bottom());
        card->show();
    }
    if (m_header)
        m_header->setGeometry(left - margins.left(), kTopPadding - scroll - margins.top(),
            width + margins.left() + margins.right(),
            headerHeight() + margins.top() + margins.bottom());
    if (m_emptyState) {
        // Before the first read there is nothing to say "empty" about yet.
        const bool visible = m_heights.empty() && m_viewModel.hasLoadedMemos();
        m_emptyState->setVisible(visible);
        if (visible) {
            const int height = m_emptyState->hasHeightForWidth()
                ? m_emptyState->heightForWidth(width)
                : m_emptyState->sizeHint().height();
            m_emptyState->setGeometry(left, top - scroll, width, height);
        }
    }
    m_inLayout = false;
}

void MemoStreamView::scrollToMemo(const QString &memoId)
{
    const int index = indexOf(memoId);
    if (index < 0)
        return;
    rebuildOffsets();
    // Leaves one card spacing visible above the memo. The explicit layout afterwards covers the
    // case where the value stays the same and no scrolling is reported.
    verticalScrollBar()->setValue(listTop() + m_offsets[size_t(index)] - kCardSpacing);
    layoutNow();
}

void MemoStreamView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    layoutNow();
}

void MemoStreamView::scrollContentsBy(int, int)
{
    // Cards are placed, not scrolled as pixels.
    layoutNow();
}

bool MemoStreamView::viewportEvent(QEvent *event)
{
    // The header or the empty state asked for another height.
    if (event->type() == QEvent::LayoutRequest)
        scheduleLayout();
    return QAbstractScrollArea::viewportEvent(event);
}

void MemoStreamView::paintEvent(QPaintEvent *)
{
    // In a scroll area the paint event belongs to the viewport, so the painter has to open on that
    // and not on this widget.
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Theme::panelBackground());
}
