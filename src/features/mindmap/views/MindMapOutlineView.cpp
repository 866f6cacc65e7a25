/*
 * Shows the open map as an outline painted in a single list widget. refresh() flattens the
 * document into m_items; from then on a row's index gives its rectangles, and painting, clicks and
 * tooltips share these, so what is seen is what is hit. Clicks change nothing here: they call the
 * view model, whose changed signal asks for the next refresh.
 */
#include "features/mindmap/views/MindMapOutlineView.h"

#include "features/mindmap/MindMapViewModel.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QToolTip>
#include <QVBoxLayout>

#include <cmath>

namespace {

// Distances in logical pixels. refresh() and rowRect() both build on kPadY and kSpacing and have
// to agree, or the last rows would lie outside the list's height.
constexpr qreal kPadX = 10;
constexpr qreal kPadY = 12;
constexpr qreal kSpacing = 2;
constexpr qreal kRowPadX = 6;
constexpr qreal kInner = 6;
constexpr qreal kIndent = 16;
constexpr qreal kMarker = 14;
constexpr qreal kAdd = 16;
constexpr qreal kNotes = 10;

// The weight falls with depth: bold for the root, demi-bold for its children, normal below.
// paintList() measures and draws with the same font.
QFont rowFont(int depth)
{
    return Fonts::font(12, depth <= 0 ? QFont::Bold : depth == 1 ? QFont::DemiBold : QFont::Normal);
}

} // namespace

// The painted rows; the outline view measures, paints and clicks for it.
class MindMapOutlineList final : public QWidget
{
public:
    MindMapOutlineList(MindMapOutlineView &outline, QWidget *parent)
        : QWidget(parent)
        , m_outline(outline)
    {
        setMouseTracking(true);
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(this);
        m_outline.paintList(painter, event->rect());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton)
            m_outline.clickList(event->position());
    }
    bool event(QEvent *event) override
    {
        // The plus signs are painted, not widgets, so their tooltip has to be found by position.
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            for (int i = 0; i < m_outline.items().size(); ++i) {
                if (m_outline.addRect(i).contains(help->pos())) {
                    QToolTip::showText(help->globalPos(), QStringLiteral("添加子主题"), this);
                    return true;
                }
            }
            // Anywhere else, a tooltip left from a plus is taken away, and the event counts as
            // handled.
            QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

private:
    MindMapOutlineView &m_outline;
};

MindMapOutlineView::MindMapOutlineView(MindMapViewModel &viewModel, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(viewModel)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    m_list = new MindMapOutlineList(*this, this);
    m_scroll = transparentScrollArea(m_list, this);
    layout->addWidget(m_scroll);
    connect(&m_viewModel, &MindMapViewModel::changed, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(m_list);
    refresh();
}

void MindMapOutlineView::refresh()
{
    const std::optional<MindMapDocument> &document = m_viewModel.selectedDocument();
    // Without an open map the list becomes empty, so no row of an earlier map remains.
    m_items = document ? flattenOutline(document->rootNode) : QList<MindMapOutlineItem>();
    // Three rows need 2 * 12 + 3 * 26 + 2 * 2 = 106. The empty case is separate because its count
    // of gaps would be -1.
    const qreal height = m_items.isEmpty()
        ? 0
        : 2 * kPadY + m_items.size() * rowHeight + (m_items.size() - 1) * kSpacing;
    m_list->setMinimumHeight(int(std::ceil(height)));
    m_list->update();
}

// Rows start 28 apart, so row 2 has its top at 12 + 2 * 28 = 68. The width follows the list's
// present width and never goes negative.
QRectF MindMapOutlineView::rowRect(int index) const
{
    return QRectF(kPadX, kPadY + index * (rowHeight + kSpacing),
        std::max<qreal>(0, m_list->width() - 2 * kPadX), rowHeight);
}

// The root's marker starts at 10 + 6 = 16, depth 1 at 38 and depth 2 at 54: the first level moves
// in by 22, later ones by 16. The index must be valid, as the depth is read from m_items.
QRectF MindMapOutlineView::chevronRect(int index) const
{
    const QRectF row = rowRect(index);
    const int depth = m_items.at(index).depth;
    const qreal x = row.left() + kRowPadX + (depth >= 1 ? depth * kIndent + kInner : 0);
    return QRectF(x, row.center().y() - kMarker / 2, kMarker, kMarker);
}

// Placed from the right edge, so the plus signs line up whatever the depth: in a list 260 wide
// each starts at 228.
QRectF MindMapOutlineView::addRect(int index) const
{
    const QRectF row = rowRect(index);
    return QRectF(row.right() - kRowPadX - kAdd, row.center().y() - kAdd / 2, kAdd, kAdd);
}

void MindMapOutlineView::paintList(QPainter &painter, const QRect &exposed) const
{
    painter.setRenderHint(QPainter::Antialiasing);
    const std::optional<QString> &selected = m_viewModel.selectedNodeId();
    for (int i = 0; i < m_items.size(); ++i) {
        const QRectF row = rowRect(i);
        // Rows outside the exposed area are skipped before any text is measured, which is the
        // costly part.
        if (!row.intersects(QRectF(exposed)))
            continue;
        const MindMapOutlineItem &item = m_items.at(i);
        // An empty optional equals no id, so without a selection no row is marked.
        const bool isSelected = selected == item.id;
        if (isSelected)
            Painting::paintRoundedRect(painter, row, 4, Theme::mutedSurface());
        const QRectF marker = chevronRect(i);
        if (item.childrenCount > 0) {
            Painting::paintSymbol(painter, marker.adjusted(2.5, 2.5, -2.5, -2.5),
                item.isCollapsed ? QStringLiteral("chevron.right") : QStringLiteral("chevron.down"),
                Theme::textTertiary(), QFont::Bold);
        } else {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Painting::withOpacity(Theme::textTertiary(), 0.5));
            painter.drawEllipse(QRectF(marker.center() - QPointF(2, 2), QSizeF(4, 4)));
        }
        const QRectF add = addRect(i);
        const qreal titleLeft = marker.right() + kInner;
        const bool notes = item.notes && !item.notes->isEmpty();
        // What is left for the title between marker and plus. In a list 260 wide, a depth 1 title
        // starts at 58 and has 228 - 6 - 58 = 164, or 148 when the notes mark needs its 16.
        const qreal room
            = std::max<qreal>(0, add.left() - kInner - titleLeft - (notes ? kNotes + kInner : 0));
        const QFont font = rowFont(item.depth);
        const QString title = Painting::elided(
            item.title.isEmpty() ? QStringLiteral("未命名主题") : item.title, font, room);
        // Measured after shortening, so the notes mark stands right behind the visible text, and
        // capped so that it stays clear of the plus.
        const qreal titleWidth = std::min(room, Painting::textSize(title, font).width());
        painter.setFont(font);
        painter.setPen(isSelected ? Theme::accent() : Theme::textPrimary());
        // The extra pixel gives slack for rounding, since drawText() clips to its rectangle.
        painter.drawText(QRectF(titleLeft, row.top(), titleWidth + 1, row.height()),
            Qt::AlignLeft | Qt::AlignVCenter, title);
        if (notes)
            Painting::paintSymbol(painter,
                QRectF(
                    titleLeft + titleWidth + kInner, row.center().y() - kNotes / 2, kNotes, kNotes),
                QStringLiteral("note.text"), Theme::accent());
        Painting::paintSymbol(painter, add.adjusted(3.5, 3.5, -3.5, -3.5), QStringLiteral("plus"),
            Theme::textTertiary());
    }
}

// The plus is tested first, then the chevron, and the rest of the row selects. A leaf's dot folds
// nothing, so a click on it selects too. Clicks in the gaps between rows or in the margins do
// nothing.
void MindMapOutlineView::clickList(QPointF position)
{
    for (int i = 0; i < m_items.size(); ++i) {
        if (!rowRect(i).contains(position))
            continue;
        // A copy, so the id stays valid even if the call below leads to m_items being rebuilt.
        const MindMapOutlineItem item = m_items.at(i);
        if (addRect(i).contains(position))
            m_viewModel.addChildNode(item.id);
        else if (item.childrenCount > 0 && chevronRect(i).contains(position))
            m_viewModel.toggleCollapse(item.id);
        else
            m_viewModel.setSelectedNodeId(item.id);
        return;
    }
}
