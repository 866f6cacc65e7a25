/*
 * Paints the board's header and placeholder rows straight onto one widget each, with no child
 * buttons. The clickable areas are rectangles computed from the same widths, gaps and fonts that
 * paintEvent steps through, so the two must change together. The folding base class tests a left
 * click against the subclass's collapseButtonRect and then calls its toggleCollapsed. Clicks
 * change the view model only; a row goes on showing its own copy of the item until bind gives it
 * another.
 */
#include "features/requirements/views/RequirementsHeaderRows.h"

#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/PriorityBadge.h"
#include "features/requirements/views/StatusBadge.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "platform/Symbols.h"

#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>

namespace {

using Kind = RequirementsRowItem::Kind;

// The size of the full track; the filled part is a share of this width.
constexpr qreal kProgressWidth = 48;
constexpr qreal kProgressHeight = 4;

// Three done of eight reads "3/8".
QString countText(int done, int total)
{
    return QString::number(done) + QLatin1Char('/') + QString::number(total);
}

QFont nameFont(qreal size, QFont::Weight weight)
{
    return Painting::font(size, weight);
}

QFont monoFont(int size, QFont::Weight weight = QFont::Normal)
{
    return Fonts::monospaced(size, weight);
}

// The x after a text drawn at x in the font and colour, centred on the row's content line.
qreal drawText(QPainter &painter, qreal x, qreal centreY, const QString &text, const QFont &font,
    const QColor &color)
{
    const QSizeF size = Painting::textSize(text, font);
    painter.setFont(font);
    painter.setPen(color);
    // The extra point of width guards against clipping when the measured width is a fraction
    // short.
    painter.drawText(QRectF(x, centreY - size.height() / 2, size.width() + 1, size.height()),
        Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, text);
    // Leaves out that extra point, so positions here match the rectangles that add up textSize
    // alone.
    return x + size.width();
}

void paintSymbolAt(QPainter &painter, qreal x, qreal centreY, qreal side, const QString &name,
    const QColor &color, QFont::Weight weight = QFont::Normal)
{
    // x is the symbol's left edge, while centreY is its middle.
    Painting::paintSymbol(painter, QRectF(x, centreY - side / 2, side, side), name, color, weight);
}

// The chevron of a folding header: right while folded, down while open.
QString chevron(bool collapsed)
{
    return collapsed ? QStringLiteral("chevron.right") : QStringLiteral("chevron.down");
}

// The content line of a header: between its top and bottom paddings.
qreal contentCentre(const QWidget &widget, qreal top, qreal bottom)
{
    // For a category header 36 high with paddings 10 and 4 this is 10 + 22 / 2 = 21, below the
    // widget's own middle at 18.
    return top + (widget.height() - top - bottom) / 2.0;
}

void showManageCategoriesMenu(RequirementsViewModel &viewModel, QWidget *owner, QPoint globalPos)
{
    QMenu menu(owner);
    menu.addAction(QIcon(Symbols::pixmap(QStringLiteral("folder.badge.gearshape"), 16,
                       menu.palette().color(QPalette::Text))),
        QStringLiteral("分类与子分类管理 (重命名/排序)..."));
    // exec blocks until the menu closes and returns null when it is dismissed. With a single
    // action, any other result means that action.
    if (menu.exec(globalPos))
        viewModel.setManageCategorySheetOpen(true);
}

// Category header geometry.
constexpr qreal kCategoryTop = 10;
// The larger top padding sets a header apart from the rows above it and close to the ones it
// heads.
constexpr qreal kCategoryBottom = 4;
constexpr qreal kSubTop = 5;
constexpr qreal kSubBottom = 2;
constexpr qreal kGroupTop = 12;
constexpr qreal kGroupBottom = 4;

} // namespace

// The board adds these up to place rows that have no widget, so a height may depend on the kind
// alone, never on the contents. Keep them within 40, which RequirementsBoardView::layoutRows
// assumes when it looks for the first row in view. The headers centre their content between fixed
// paddings, so a smaller height squeezes the content line.
int BoardRowWidget::rowHeight(RequirementsRowItem::Kind kind)
{
    switch (kind) {
    case Kind::categoryHeader:
        return 36;
    case Kind::subcategoryHeader:
        return 24;
    case Kind::subcategoryEmpty:
        return 24;
    case Kind::uncategorizedHeader:
        return 36;
    case Kind::issueRow:
        return 37;
    case Kind::statusHeader:
    case Kind::priorityHeader:
        return 38;
    }
    // Reached only by a value outside the enum.
    return 36;
}

void BoardRowWidget::bind(const RequirementsRowItem &row)
{
    // The widget keeps a copy because the board replaces its list first and then still asks the
    // widget for its old kind to file it in the pool. The size is not touched here; the board sets
    // the geometry.
    m_row = row;
    update();
}

FoldingHeaderRowView::FoldingHeaderRowView(RequirementsViewModel &viewModel, QWidget *parent)
    : BoardRowWidget(parent)
    , m_viewModel(viewModel)
{
    Painting::repaintOnThemeChange(this);
}

// Only the place of the release counts: letting go outside the rectangle leaves the header as it
// was.
void FoldingHeaderRowView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && collapseButtonRect().contains(event->position()))
        toggleCollapsed();
}

CategoryHeaderRowView::CategoryHeaderRowView(RequirementsViewModel &viewModel, QWidget *parent)
    : FoldingHeaderRowView(viewModel, parent)
{
    // Without tracking, move events come only while a button is held, and neither the cursor nor
    // the hover fill would follow the mouse.
    setMouseTracking(true);
}

void CategoryHeaderRowView::toggleCollapsed()
{
    m_viewModel.toggleCategoryCollapsed(m_row.category().id);
}

QRectF CategoryHeaderRowView::collapseButtonRect() const
{
    const qreal nameWidth
        = Painting::textSize(m_row.category().name, nameFont(14, QFont::Bold)).width();
    // Chevron column 14, gap 6, folder 13, gap 6, then the name: a name 60 wide reaches from 16 to
    // 115. The count and the progress bar lie outside, so clicking them does not fold.
    return QRectF(
        16, kCategoryTop, 14 + 6 + 13 + 6 + nameWidth, height() - kCategoryTop - kCategoryBottom);
}

QRectF CategoryHeaderRowView::addButtonRect() const
{
    const QFont font = nameFont(11, QFont::Normal);
    const QSizeF text = Painting::textSize(QStringLiteral("加需求"), font);
    const qreal width = 7 + 9 + 3 + text.width() + 7;
    const qreal height = text.height() + 6;
    const qreal centreY = contentCentre(*this, kCategoryTop, kCategoryBottom);
    // Placed from the right edge, so it moves with the row's width and is computed anew for each
    // paint and mouse event. A text 33 wide gives a button of 7 + 9 + 3 + 33 + 7 = 59.
    return QRectF(this->width() - 16 - width, centreY - height / 2, width, height);
}

QRectF CategoryHeaderRowView::progressFillRect() const
{
    const QRectF collapse = collapseButtonRect();
    const qreal countWidth
        = Painting::textSize(countText(m_row.done, m_row.total), monoFont(11, QFont::Medium))
              .width();
    // Repeats the steps of paintEvent from the name's end: gaps of 8 and 4, the count, a gap of 6.
    // With the name ending at 115 and a count 20 wide, the bar starts at 153.
    const qreal x = collapse.right() + 8 + 4 + countWidth + 6;
    // An empty category has no progress and avoids dividing by zero. Three of eight fills 48 ×
    // 0.375 = 18; the cast keeps the division from dropping the fraction. The share is not capped,
    // so done must not exceed total.
    const qreal progress = m_row.total < 1 ? 0.0 : qreal(m_row.done) / m_row.total;
    const qreal centreY = contentCentre(*this, kCategoryTop, kCategoryBottom);
    return QRectF(x, centreY - kProgressHeight / 2, kProgressWidth * progress, kProgressHeight);
}

void CategoryHeaderRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal centreY = contentCentre(*this, kCategoryTop, kCategoryBottom);
    qreal x = 16;
    // The offset of 2 centres the 10-point chevron in its 14-point column.
    paintSymbolAt(painter, x + 2, centreY, 10, chevron(m_row.isCollapsed), Theme::textSecondary(),
        QFont::DemiBold);
    x += 14 + 6;
    paintSymbolAt(painter, x, centreY, 13, QStringLiteral("folder.fill"), Theme::accent());
    x += 13 + 6;
    x = drawText(painter, x, centreY, m_row.category().name, nameFont(14, QFont::Bold),
        Theme::textPrimary());
    x += 8 + 4;
    x = drawText(painter, x, centreY, countText(m_row.done, m_row.total),
        monoFont(11, QFont::Medium), Theme::textSecondary());
    x += 6;
    const QRectF track(x, centreY - kProgressHeight / 2, kProgressWidth, kProgressHeight);
    Painting::paintRoundedRect(painter, track, 2, Theme::mutedSurface());
    const QRectF fill = progressFillRect();
    // With nothing done the width is 0, and the bare track is all that shows.
    if (fill.width() > 0)
        Painting::paintRoundedRect(painter, fill, 2, Theme::accent());

    const QRectF add = addButtonRect();
    Painting::paintRoundedRect(painter, add.adjusted(0.5, 0.5, -0.5, -0.5), 4,
        m_addHovered ? Theme::hoverBackground() : Theme::cardBackground(), Theme::strongBorder(),
        1);
    paintSymbolAt(painter, add.left() + 7, add.center().y(), 9, QStringLiteral("plus"),
        Theme::textSecondary(), QFont::Bold);
    drawText(painter, add.left() + 7 + 9 + 3, add.center().y(), QStringLiteral("加需求"),
        nameFont(11, QFont::Normal), Theme::textSecondary());
}

void CategoryHeaderRowView::mouseReleaseEvent(QMouseEvent *event)
{
    // The add button is tested first; any other click goes on to the base class, which may fold
    // the category.
    if (event->button() == Qt::LeftButton && addButtonRect().contains(event->position()))
        m_viewModel.setNewIssueSheetOpen(true);
    else
        FoldingHeaderRowView::mouseReleaseEvent(event);
}

void CategoryHeaderRowView::mouseMoveEvent(QMouseEvent *event)
{
    const bool overAdd = addButtonRect().contains(event->position());
    const bool overButton = overAdd || collapseButtonRect().contains(event->position());
    setCursor(overButton ? Qt::PointingHandCursor : Qt::ArrowCursor);
    // Repaints only when the mouse crosses the button's edge, not at every move.
    if (overAdd != m_addHovered) {
        m_addHovered = overAdd;
        update();
    }
}

void CategoryHeaderRowView::leaveEvent(QEvent *)
{
    // No move event follows once the mouse has left the row, so the hover fill has to be cleared
    // here.
    if (m_addHovered) {
        m_addHovered = false;
        update();
    }
}

void CategoryHeaderRowView::contextMenuEvent(QContextMenuEvent *event)
{
    showManageCategoriesMenu(m_viewModel, this, event->globalPos());
}

SubcategoryHeaderRowView::SubcategoryHeaderRowView(
    RequirementsViewModel &viewModel, QWidget *parent)
    : FoldingHeaderRowView(viewModel, parent)
{
    // One cursor serves the whole row, so this header needs no mouse tracking, unlike the category
    // header.
    setCursor(Qt::PointingHandCursor);
}

void SubcategoryHeaderRowView::toggleCollapsed()
{
    m_viewModel.toggleSubcategoryCollapsed(m_row.category().id);
}

QRectF SubcategoryHeaderRowView::collapseButtonRect() const
{
    const qreal nameWidth
        = Painting::textSize(m_row.category().name, nameFont(12, QFont::DemiBold)).width();
    // Chevron column 12, gap 5, folder 11, gap 5, then the name: a name 40 wide reaches from 34 to
    // 107. The count after it is not part of the area.
    return QRectF(34, kSubTop, 12 + 5 + 11 + 5 + nameWidth, height() - kSubTop - kSubBottom);
}

void SubcategoryHeaderRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal centreY = contentCentre(*this, kSubTop, kSubBottom);
    qreal x = 34;
    // Centres the 9-point chevron in its 12-point column: (12 - 9) / 2 = 1.5.
    paintSymbolAt(painter, x + 1.5, centreY, 9, chevron(m_row.isCollapsed), Theme::textTertiary(),
        QFont::DemiBold);
    x += 12 + 5;
    paintSymbolAt(painter, x, centreY, 11, QStringLiteral("folder"), Theme::textSecondary());
    x += 11 + 5;
    x = drawText(painter, x, centreY, m_row.category().name, nameFont(12, QFont::DemiBold),
        Theme::textSecondary());
    x += 6;
    drawText(painter, x, centreY, countText(m_row.done, m_row.total), monoFont(10),
        Theme::textTertiary());
}

void SubcategoryHeaderRowView::contextMenuEvent(QContextMenuEvent *event)
{
    showManageCategoriesMenu(m_viewModel, this, event->globalPos());
}

UncategorizedHeaderRowView::UncategorizedHeaderRowView(
    RequirementsViewModel &viewModel, QWidget *parent)
    : FoldingHeaderRowView(viewModel, parent)
{
    setCursor(Qt::PointingHandCursor);
}

void UncategorizedHeaderRowView::toggleCollapsed()
{
    // Flips the view model's present state, not the row's copy, so the click is right even if the
    // copy is out of date.
    m_viewModel.setUncategorizedCollapsed(!m_viewModel.isUncategorizedCollapsed());
}

QRectF UncategorizedHeaderRowView::collapseButtonRect() const
{
    const qreal title = Painting::textSize(
        QStringLiteral("未分类需求 (Uncategorized)"), nameFont(13, QFont::Bold))
                            .width();
    const qreal count
        = Painting::textSize(QStringLiteral("(%1)").arg(m_row.count), monoFont(11)).width();
    // Here the count belongs to the clickable area, so the area widens as the number gains digits.
    // The title and the count must be measured with the strings and fonts that paintEvent draws.
    return QRectF(
        16, kGroupTop, 14 + 6 + 12 + 6 + title + 6 + count, height() - kGroupTop - kGroupBottom);
}

void UncategorizedHeaderRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal centreY = contentCentre(*this, kGroupTop, kGroupBottom);
    qreal x = 16;
    paintSymbolAt(painter, x + 2, centreY, 10, chevron(m_row.isCollapsed), Theme::textSecondary(),
        QFont::DemiBold);
    x += 14 + 6;
    paintSymbolAt(painter, x, centreY, 12, QStringLiteral("tray.fill"), Theme::accent());
    x += 12 + 6;
    x = drawText(painter, x, centreY, QStringLiteral("未分类需求 (Uncategorized)"),
        nameFont(13, QFont::Bold), Theme::textPrimary());
    x += 6;
    drawText(painter, x, centreY, QStringLiteral("(%1)").arg(m_row.count), monoFont(11),
        Theme::textTertiary());
}

GroupHeaderRowView::GroupHeaderRowView(QWidget *parent)
    : BoardRowWidget(parent)
{
    Painting::repaintOnThemeChange(this);
}

void GroupHeaderRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal centreY = contentCentre(*this, kGroupTop, kGroupBottom);
    qreal x = 16;
    // Every kind other than statusHeader is drawn as a priority, which holds because the board
    // makes this widget for those two kinds only.
    if (m_row.kind == Kind::statusHeader) {
        // The badge's size depends on the status, so the count starts at a different x from one
        // status to another.
        const QSize badge = StatusBadge::badgeSize(m_row.status);
        StatusBadge::paintBadge(painter,
            QRectF(x, centreY - badge.height() / 2.0, badge.width(), badge.height()), m_row.status);
        x += badge.width() + 6;
    } else {
        // The badge is a fixed square of 20: in a row 38 high the content centre is 23, so it
        // spans 13 to 33 and fits the 22-point content line.
        PriorityBadge::paintBadge(painter, QRectF(x, centreY - 10, 20, 20), m_row.priority);
        x += 20 + 6;
        x = drawText(painter, x, centreY, EnumText::label(m_row.priority),
            nameFont(13, QFont::Bold), Theme::textPrimary());
        x += 6;
    }
    drawText(painter, x, centreY, QStringLiteral("(%1)").arg(m_row.count),
        monoFont(11, QFont::Medium), Theme::textTertiary());
}

SubcategoryEmptyRowView::SubcategoryEmptyRowView(QWidget *parent)
    : BoardRowWidget(parent)
{
    Painting::repaintOnThemeChange(this);
}

void SubcategoryEmptyRowView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // This row has no paddings of its own, so the text is centred on the full height, at 12 of 24.
    drawText(painter, RequirementsRowItem::kEmptyPlaceholderInset, height() / 2.0,
        QStringLiteral("暂无需求"), nameFont(11, QFont::Normal), Theme::textTertiary());
}
