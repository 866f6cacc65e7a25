/*
 * Scrolls a long list of rows with few widgets. setRows works out where every row stands, and
 * layoutRows compares those positions with the scroll bar's value and binds widgets to the rows in
 * view. New rows, resizing and scrolling all end in layoutRows. Between calls a widget is either
 * in m_visible, under its row's index, or idle in m_pool, under the kind of the row it last
 * showed, so it is only reused for rows of the same kind.
 */
#include "features/requirements/views/RequirementsBoardView.h"

#include "features/requirements/views/IssueRowView.h"
#include "features/requirements/views/RequirementsHeaderRows.h"

#include <QScrollBar>

#include <algorithm>

namespace {

using Kind = RequirementsRowItem::Kind;

} // namespace

RequirementsBoardView::RequirementsBoardView(RequirementsViewModel &viewModel, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_viewModel(viewModel)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);
    verticalScrollBar()->setSingleStep(24);
}

// The order matters: the keys of m_visible are indexes into the old rows, so it is emptied before
// anything lays out again, and updateScrollBar may itself cause a scroll, and so a layoutRows,
// when the new range clamps the value. The scroll position is otherwise kept.
void RequirementsBoardView::setRows(QList<RequirementsRowItem> rows)
{
    m_rows = std::move(rows);
    m_tops.resize(m_rows.size());
    int y = kPaddingTop;
    for (qsizetype i = 0; i < m_rows.size(); ++i) {
        // With a category header (36) first, the tops begin 10, 50: 10 + 36 + 4.
        m_tops[i] = y;
        y += BoardRowWidget::rowHeight(m_rows[i].kind) + kSpacing;
    }
    // Every widget goes back to the pool; layoutRows binds what is in view again.
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it)
        m_pool[int(it.value()->row().kind)].append(it.value());
    m_visible.clear();
    updateScrollBar();
    layoutRows();
}

int RequirementsBoardView::contentHeight() const
{
    if (m_rows.isEmpty())
        return 0;
    // Ends at the last row's bottom, without the spacing that follows it: a single issue row gives
    // 10 + 37 + 10 = 57. An empty list is 0, not the two paddings.
    return m_tops.last() + BoardRowWidget::rowHeight(m_rows.last().kind) + kPaddingBottom;
}

QRect RequirementsBoardView::rowRect(int index) const
{
    const RequirementsRowItem &row = m_rows[index];
    const int width = viewport()->width();
    int left = 0;
    int right = width;
    if (row.kind == Kind::issueRow) {
        left = RequirementsRowItem::leadingInset(row.level);
        right = width - RequirementsRowItem::kTrailingInset;
    }
    // A viewport narrower than the two insets gives an empty rectangle, not a negative width.
    return QRect(
        left, m_tops[index], std::max(0, right - left), BoardRowWidget::rowHeight(row.kind));
}

// The widget returned is in neither m_pool nor m_visible, and a reused one still holds its former
// row, so the caller must bind and record it. New widgets are children of the viewport, which
// deletes them. A new kind needs a case here, since layoutRows uses the result without a null
// test.
BoardRowWidget *RequirementsBoardView::takeWidget(Kind kind)
{
    QList<BoardRowWidget *> &idle = m_pool[int(kind)];
    if (!idle.isEmpty())
        return idle.takeLast();
    BoardRowWidget *widget = nullptr;
    switch (kind) {
    case Kind::categoryHeader:
        widget = new CategoryHeaderRowView(m_viewModel, viewport());
        break;
    case Kind::subcategoryHeader:
        widget = new SubcategoryHeaderRowView(m_viewModel, viewport());
        break;
    case Kind::uncategorizedHeader:
        widget = new UncategorizedHeaderRowView(m_viewModel, viewport());
        break;
    case Kind::subcategoryEmpty:
        widget = new SubcategoryEmptyRowView(viewport());
        break;
    case Kind::issueRow:
        widget = new IssueRowView(m_viewModel, viewport());
        break;
    // One class serves both kinds, but their idle widgets are pooled apart because the pool is
    // keyed by kind.
    case Kind::statusHeader:
    case Kind::priorityHeader:
        widget = new GroupHeaderRowView(viewport());
        break;
    }
    ++m_created;
    return widget;
}

void RequirementsBoardView::layoutRows()
{
    const int offset = verticalScrollBar()->value();
    const int viewTop = offset;
    const int viewBottom = offset + viewport()->height();
    // From the first row that may reach into the view (no row is taller than 40 points).
    const auto first = std::upper_bound(m_tops.cbegin(), m_tops.cend(), viewTop - 40 - kSpacing);
    // At offset 100 the search skips tops up to 56, since such a row ends at 96 or above. A kind
    // taller than 40 would disappear while its lower part is still in view, unless the 40 grows
    // with it.
    const int begin = int(first - m_tops.cbegin());
    int end = begin;
    while (end < m_rows.size() && m_tops[end] < viewBottom)
        ++end;

    // Rows that left the view give their widgets back.
    for (auto it = m_visible.begin(); it != m_visible.end();) {
        // Runs before the binding loop, so the rows coming into view can take the widgets released
        // here.
        if (it.key() < begin || it.key() >= end) {
            it.value()->hide();
            m_pool[int(it.value()->row().kind)].append(it.value());
            it = m_visible.erase(it);
        } else {
            ++it;
        }
    }
    for (int i = begin; i < end; ++i) {
        // A row that stays in view keeps its widget and is only moved; changed contents arrive
        // through setRows, which makes every row bind again.
        BoardRowWidget *widget = m_visible.value(i);
        if (!widget) {
            widget = takeWidget(m_rows[i].kind);
            widget->bind(m_rows[i]);
            m_visible.insert(i, widget);
        }
        // From content to viewport coordinates: a row with top 50 at offset 30 is placed at y 20.
        const QRect rect = rowRect(i).translated(0, -offset);
        if (widget->geometry() != rect)
            widget->setGeometry(rect);
        widget->show();
    }
    // Idle widgets stay hidden.
    for (const QList<BoardRowWidget *> &idle : std::as_const(m_pool)) {
        // setRows pools widgets without hiding them, so those not taken again are hidden here.
        // isVisibleTo also finds them while the window itself is hidden, when isVisible would be
        // false.
        for (BoardRowWidget *widget : idle) {
            if (widget->isVisibleTo(viewport()))
                widget->hide();
        }
    }
}

void RequirementsBoardView::updateScrollBar()
{
    QScrollBar *bar = verticalScrollBar();
    bar->setPageStep(viewport()->height());
    // Content of 1000 in a viewport of 600 scrolls from 0 to 400; content that fits gives 0 to 0,
    // and the bar goes away.
    bar->setRange(0, std::max(0, contentHeight() - viewport()->height()));
}

QList<BoardRowWidget *> RequirementsBoardView::visibleRowWidgets() const
{
    // A QHash has no order, so the row indexes are sorted to give the widgets from top to bottom.
    QList<int> keys = m_visible.keys();
    std::sort(keys.begin(), keys.end());
    QList<BoardRowWidget *> widgets;
    for (int key : keys)
        widgets.append(m_visible.value(key));
    return widgets;
}

BoardRowWidget *RequirementsBoardView::widgetForRow(const QString &id) const
{
    for (auto it = m_visible.cbegin(); it != m_visible.cend(); ++it) {
        // The keys are valid indexes because setRows clears m_visible whenever the rows change.
        if (m_rows[it.key()].id() == id)
            return it.value();
    }
    return nullptr;
}

void RequirementsBoardView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The range comes first, because clamping it can change the offset that layoutRows reads.
    updateScrollBar();
    layoutRows();
}

// The deltas are not needed: layoutRows places the widgets from the scroll bar's current value.
void RequirementsBoardView::scrollContentsBy(int, int)
{
    layoutRows();
}
