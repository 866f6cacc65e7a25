/*
 * Draws one page of the model's filtered rows, with a header and a row-number column, straight
 * onto the viewport, and turns mouse input into column resizing, width resets, detail requests and
 * tooltips. The geometry is kept in content coordinates: painting shifts the painter back by the
 * scroll offset, while hit testing adds that offset to the pointer position. Page, filter, widths
 * and highlighted handles are read from the model; the grid keeps the press, the drag flag, the
 * handle under the pointer and the last page key. After a model change refresh() has to run,
 * because the scroll ranges are otherwise recomputed only on a resize.
 */
#include "core/ui/UniversalTableGrid.h"

#include "core/Theme.h"
#include "core/table/UniversalTableModel.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/Painting.h"
#include "core/ui/UniversalTableStyle.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QHelpEvent>
#include <QLineF>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>

#include <algorithm>
#include <cmath>

namespace {

constexpr qreal kHairline = 0.5;

// The first column that reaches offset (from the left of the first column) or past it: where a
// paint of the columns in view begins.
int firstColumnInView(const UniversalTableModel &model, qreal offset)
{
    // The view still begins in the margin or the row-number column, so painting starts at the
    // first column.
    if (offset <= 0)
        return 0;
    // A negative answer means no column lies there. It becomes the column count, so the painting
    // loops that start from it end at once.
    const qsizetype column = model.columnAt(offset);
    return int(column < 0 ? model.columns().size() : column);
}
constexpr qreal kKeyMarkerSize = 9;
constexpr qreal kKeyMarkerSpacing = 4;
// Equal to kHeaderLeading, so that values line up under the column names.
constexpr qreal kCellPadding = 10;
constexpr qreal kHeaderLeading = 10;
constexpr qreal kHeaderTrailing = 14;
constexpr qreal kActiveHandleLine = 1.5;
// Counted twice by noMatchHeight() and taken off again at top and bottom by paintNoMatch(); both
// must use the same value.
constexpr qreal kNoMatchPadding = 40;
constexpr qreal kNoMatchSpacing = 8;
constexpr qreal kNoMatchSymbol = 24;
constexpr int kScrollStep = 20;
// Tooltips of huge values stop here; the detail sheet shows the whole text.
constexpr qsizetype kTooltipLimit = 2000;

QFont cellFont()
{
    return UniversalTableStyle::monospaced(11);
}
QFont placeholderFont()
{
    return UniversalTableStyle::monospaced(10, QFont::Normal, true);
}
QFont headerFont()
{
    return UniversalTableStyle::monospaced(11, QFont::Bold);
}
QFont indexFont()
{
    return UniversalTableStyle::monospaced(11);
}
QFont noMatchTitleFont()
{
    return Painting::font(13, QFont::Medium);
}
QFont noMatchHintFont()
{
    return Painting::font(11);
}

// The first line of a value, cut to about what width can show, with an ellipsis where the value
// went on: a cell shows one line, cut at its end.
QString oneLine(const QString &value, const QFont &font, qreal width)
{
    // A view into value, so a huge text is not copied before it has been cut.
    QStringView line(value);
    bool cut = false;
    // Takes the earlier of the two line-break characters, with a missing one counting as the end
    // of the text. For "ab", carriage return, line feed, "cd" this gives 2, and the cell shows
    // "ab" with an ellipsis.
    const qsizetype lineEnd
        = std::min<qsizetype>(line.indexOf(u'\n') < 0 ? line.size() : line.indexOf(u'\n'),
            line.indexOf(u'\r') < 0 ? line.size() : line.indexOf(u'\r'));
    if (lineEnd < line.size()) {
        line = line.left(lineEnd);
        cut = true;
    }
    // No glyph is narrower than 2 points, so more characters than this never fit.
    const qsizetype limit = qsizetype(width / 2) + 4;
    // Cutting by count first keeps the font measuring below cheap for very long values. A width of
    // 100 lets at most 54 characters through.
    if (line.size() > limit) {
        line = line.left(limit);
        // The cut may fall inside a surrogate pair; the leading half alone would not be a valid
        // character.
        if (!line.isEmpty() && line.back().isHighSurrogate())
            line.chop(1);
        cut = true;
    }
    QString text = line.toString();
    if (cut)
        text += QChar(0x2026);
    // The count limit is generous, so the text can still be too wide; this makes the exact cut.
    // The lower bound of 0 covers columns narrower than their padding.
    return QFontMetricsF(font).elidedText(text, Qt::ElideRight, std::max<qreal>(0, width));
}

QString tooltipHtml(const QString &text)
{
    QString shown = text;
    // The cut is made before escaping, so it cannot split an escaped character and the limit
    // counts characters of the value itself.
    if (shown.size() > kTooltipLimit)
        shown = shown.left(kTooltipLimit) + QChar(0x2026);
    // Rich text with escaped content: a value that looks like markup still shows verbatim.
    return QStringLiteral("<p style='white-space:pre-wrap'>") + shown.toHtmlEscaped()
        + QStringLiteral("</p>");
}

// Odd positions striped, even ones on the card background.
QColor stripeColor(qint64 position)
{
    // The striped colour is translucent and relies on the card background that paintEvent() has
    // already filled in beneath it.
    return position % 2 == 1 ? Painting::withOpacity(Theme::panelBackground(), 0.4)
                             : Theme::cardBackground();
}

// What the grid shows below the header while no row matches, with the model's hint; or, with
// the empty-table block of a presentation, that the table has no rows.
EmptyStateView::Look noMatchLook(const UniversalTableModel &model)
{
    // Both conditions are needed: once a search text is set, the ordinary no-match wording below
    // is used even with the empty-table block switched on.
    if (model.presentation().emptyTableBlock && model.searchText().isEmpty()) {
        EmptyStateView::Look look;
        look.symbol = QStringLiteral("tray");
        look.symbolSize = kNoMatchSymbol;
        look.symbolColor = Theme::textTertiary();
        look.symbolSpacing = kNoMatchSpacing;
        look.title = QStringLiteral("当前表暂无数据记录 (0 行)");
        look.titleFont = noMatchTitleFont();
        look.titleColor = Theme::textSecondary();
        look.titleSpacing = kNoMatchSpacing;
        look.subtitle = QStringLiteral(
            "表结构已成功解析，您可切换到上方「字段定义」查看 DDL，或选择左侧有记录的数据表");
        look.subtitleFont = noMatchHintFont();
        look.subtitleColor = Theme::textTertiary();
        // A wrapped subtitle makes the height of the block depend on its width, which is why
        // noMatchHeight() passes the width along.
        look.subtitleFit = EmptyStateView::Look::Fit::wrap;
        look.subtitleInset = kCellPadding;
        return look;
    }
    const QString hint = model.noMatchHint();
    EmptyStateView::Look look;
    look.symbol = QStringLiteral("tray");
    look.symbolSize = kNoMatchSymbol;
    look.symbolColor = Theme::textTertiary();
    look.symbolSpacing = kNoMatchSpacing;
    look.title = QStringLiteral("当前无匹配数据记录");
    look.titleFont = noMatchTitleFont();
    look.titleColor = Theme::textSecondary();
    look.titleSpacing = kNoMatchSpacing;
    look.subtitle = hint;
    look.subtitleFont = noMatchHintFont();
    look.subtitleColor = Theme::textTertiary();
    look.subtitleFit = EmptyStateView::Look::Fit::elide;
    look.subtitleInset = kCellPadding;
    return look;
}

} // namespace

UniversalTableGrid::UniversalTableGrid(UniversalTableModel &model, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_model(model)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setFocusPolicy(Qt::NoFocus);
    // Without tracking, move events arrive only while a button is held, and the handle highlight
    // and the resize cursor would not follow a free pointer.
    viewport()->setMouseTracking(true);
    // paintEvent() fills the whole viewport itself, so an automatic fill would be wasted.
    viewport()->setAutoFillBackground(false);
    horizontalScrollBar()->setSingleStep(kScrollStep);
    verticalScrollBar()->setSingleStep(kScrollStep);
    Painting::repaintOnThemeChange(viewport());
}

// Keeps a missing value apart from an empty text; both have a placeholder, but not the same one.
UniversalTableGrid::CellKind UniversalTableGrid::cellKind(const std::optional<QString> &value)
{
    if (!value)
        return CellKind::null;
    return value->isEmpty() ? CellKind::empty : CellKind::value;
}

// A stored text "NULL" gives the same result as a missing value, so callers that must tell them
// apart need cellKind().
QString UniversalTableGrid::cellText(const std::optional<QString> &value)
{
    switch (cellKind(value)) {
    case CellKind::null:
        return QStringLiteral("NULL");
    case CellKind::empty:
        return QStringLiteral("--");
    case CellKind::value:
        break;
    }
    // Reached only when a value is present, since the null case has returned above.
    return *value;
}

void UniversalTableGrid::refresh()
{
    // What counts as the same page. Column widths are left out on purpose of scrolling: dragging a
    // handle calls refresh() on each move and must not throw the rows back to the top.
    const PageKey key { m_model.currentPage(), m_model.pageSize(), m_model.searchText(),
        m_model.rowCount() };
    updateScrollBars();
    if (key != m_pageKey) {
        m_pageKey = key;
        // Only the vertical position is reset; the horizontal one stays, within the new range.
        verticalScrollBar()->setValue(0);
    }
    viewport()->update();
}

// Rounded up to a whole number, so a block of 70.3 with its padding of 40 above and below takes
// 151.
qreal UniversalTableGrid::noMatchHeight() const
{
    const qreal width = m_model.tableContentWidth();
    return std::ceil(
        2 * kNoMatchPadding + EmptyStateView::blockHeight(noMatchLook(m_model), width));
}

QSize UniversalTableGrid::contentSize() const
{
    const bool noMatch = m_model.filteredCount() == 0;
    // columnLeft() of the column count is the right edge of the last column, that is, the width of
    // all columns together.
    qreal width
        = UniversalTableModel::indexColumnWidth + m_model.columnLeft(m_model.columns().size());
    if (noMatch)
        width = m_model.tableContentWidth();
    // The range is half open: first 100 and last 150 stand for 50 rows, the last of them at index
    // 149.
    const auto [first, last] = m_model.pagedRange();
    const qreal body
        = noMatch ? noMatchHeight() : qreal(last - first) * UniversalTableModel::dataRowHeight;
    return QSize(int(std::ceil(width)) + 2 * padding,
        int(std::ceil(UniversalTableModel::headerRowHeight + body)) + 2 * padding);
}

// In content coordinates. Adding the scroll value to a pinned header cancels the painter's shift:
// scrolled down by 120, the header lies at padding + 120 in the content and at padding in the
// view.
QRectF UniversalTableGrid::headerCellRect(int column) const
{
    // A pinned header stays at the top of the view while the rows scroll under it.
    const qreal top
        = padding + (m_model.presentation().headerPinned ? verticalScrollBar()->value() : 0);
    const qreal height = UniversalTableModel::headerRowHeight;
    // A negative column stands for the row-number column.
    if (column < 0)
        return QRectF(padding, top, UniversalTableModel::indexColumnWidth, height);
    const qreal x = padding + UniversalTableModel::indexColumnWidth + m_model.columnLeft(column);
    return QRectF(x, top, m_model.columnWidth(column), height);
}

// The strip lies inside the right edge of the column. paintHeader() and hitTest() work out the
// same strip on their own, so a change here has to be made there too.
QRectF UniversalTableGrid::handleRect(int column) const
{
    const QRectF cell = headerCellRect(column);
    return QRectF(cell.right() - handleWidth, cell.top(), handleWidth, cell.height());
}

// Empty for the row-number column, for an index out of range and for columns that are not part of
// the primary key.
std::optional<QRectF> UniversalTableGrid::keyMarkerRect(int column) const
{
    const QStringList &columns = m_model.columns();
    if (column < 0 || column >= columns.size()
        || !m_model.presentation().primaryKeyColumns.contains(columns.at(column)))
        return std::nullopt;
    const QRectF cell = headerCellRect(column);
    const QRectF textRect = cell.adjusted(kHeaderLeading, 0, -kHeaderTrailing, 0);
    const QFont font = headerFont();
    // The room for the marker is set aside before the name is elided, so a long name cannot push
    // it out. In a text area 76 wide the name gets 63; a name that takes 50 puts the marker at 54.
    const QString shown = Painting::elided(columns.at(column), font,
        std::max<qreal>(0, textRect.width() - kKeyMarkerSize - kKeyMarkerSpacing));
    const qreal left
        = textRect.left() + QFontMetricsF(font).horizontalAdvance(shown) + kKeyMarkerSpacing;
    return QRectF(left, cell.center().y() - kKeyMarkerSize / 2, kKeyMarkerSize, kKeyMarkerSize);
}

// pagedRow counts from the first row of the page. The top is not taken from the header's
// rectangle, because a pinned header moves through the content as the view scrolls while the rows
// stay put.
QRectF UniversalTableGrid::cellRect(qsizetype pagedRow, int column) const
{
    const QRectF header = headerCellRect(column);
    const qreal top = padding + UniversalTableModel::headerRowHeight
        + qreal(pagedRow) * UniversalTableModel::dataRowHeight;
    return QRectF(header.left(), top, header.width(), UniversalTableModel::dataRowHeight);
}

QPoint UniversalTableGrid::contentOffset() const
{
    return QPoint(horizontalScrollBar()->value(), verticalScrollBar()->value());
}

// The reverse of the step at the start of hitTest(): content point (300, 200) with scroll offset
// (50, 120) is (250, 80) in the view.
QPoint UniversalTableGrid::viewportPoint(QPointF contentPoint) const
{
    return (contentPoint - QPointF(contentOffset())).toPoint();
}

// Content 1200 wide in a view of 800 gives a range of 0 to 400; content that fits gives 0 to 0,
// and the bar is hidden. A bar that appears or goes changes the viewport size, which leads back
// here through resizeEvent().
void UniversalTableGrid::updateScrollBars()
{
    const QSize content = contentSize();
    const QSize view = viewport()->size();
    horizontalScrollBar()->setPageStep(view.width());
    horizontalScrollBar()->setRange(0, std::max(0, content.width() - view.width()));
    verticalScrollBar()->setPageStep(view.height());
    verticalScrollBar()->setRange(0, std::max(0, content.height() - view.height()));
}

void UniversalTableGrid::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    updateScrollBars();
}

void UniversalTableGrid::scrollContentsBy(int, int)
{
    // The whole view is repainted: shifting the painted pixels would carry a pinned header along
    // with the rows.
    viewport()->update();
}

void UniversalTableGrid::paintEvent(QPaintEvent *)
{
    QPainter painter(viewport());
    painter.fillRect(viewport()->rect(), Theme::cardBackground());
    painter.setRenderHint(QPainter::Antialiasing);
    const QPoint offset = contentOffset();
    // From here on everything is drawn in content coordinates, and visible is the part of the
    // content in view.
    painter.translate(-offset);
    const QRectF visible(QPointF(offset), QSizeF(viewport()->size()));
    if (m_model.filteredCount() == 0) {
        paintNoMatch(painter);
    } else {
        paintRows(painter, visible);
    }
    // Rows scrolled up pass under a pinned header and the margin above it.
    if (offset.y() > 0 && m_model.presentation().headerPinned)
        painter.fillRect(QRectF(visible.left(), visible.top(), visible.width(), padding),
            Theme::cardBackground());
    // Drawn last, so that it covers the rows scrolled beneath it.
    paintHeader(painter, visible);
}

void UniversalTableGrid::paintHeader(QPainter &painter, const QRectF &visible) const
{
    const QColor border = Theme::border();
    const QColor background = Theme::contentBackground();
    const QRectF index = headerCellRect(-1);
    painter.fillRect(index, background);
    painter.setPen(Theme::textSecondary());
    painter.setFont(UniversalTableStyle::monospaced(11, QFont::DemiBold));
    painter.drawText(index, Qt::AlignCenter, QStringLiteral("#"));
    // The row-number cell draws all four of its edges. The columns after it draw top, bottom and
    // right only, so no shared edge is drawn twice.
    UniversalTableStyle::horizontalLine(
        painter, index.left(), index.right(), index.top(), kHairline, border);
    UniversalTableStyle::horizontalLine(
        painter, index.left(), index.right(), index.bottom() - kHairline, kHairline, border);
    UniversalTableStyle::verticalLine(
        painter, index.left(), index.top(), index.bottom(), kHairline, border);
    UniversalTableStyle::verticalLine(
        painter, index.right() - kHairline, index.top(), index.bottom(), kHairline, border);

    const QFont font = headerFont();
    painter.setFont(font);
    const QColor accent = Theme::accent();
    const QStringList &columns = m_model.columns();
    // The offset is measured from the left edge of the first column, which is the right edge of
    // the row-number cell.
    for (int i = firstColumnInView(m_model, visible.left() - index.right()); i < columns.size();
         ++i) {
        const QString &name = columns.at(i);
        const QRectF cell(index.right() + m_model.columnLeft(i), index.top(),
            m_model.columnWidth(i), index.height());
        // Columns run from left to right, so all later ones are out of view as well.
        if (cell.left() > visible.right())
            break;
        painter.fillRect(cell, background);
        UniversalTableStyle::horizontalLine(
            painter, cell.left(), cell.right(), cell.top(), kHairline, border);
        UniversalTableStyle::horizontalLine(
            painter, cell.left(), cell.right(), cell.bottom() - kHairline, kHairline, border);
        const QRectF textRect = cell.adjusted(kHeaderLeading, 0, -kHeaderTrailing, 0);
        painter.setPen(Theme::textPrimary());
        const std::optional<QRectF> key = keyMarkerRect(i);
        // Must leave the same room as keyMarkerRect(), or the marker would not sit right after the
        // name drawn here.
        const QString shown = Painting::elided(name, font,
            std::max<qreal>(0, textRect.width() - (key ? kKeyMarkerSize + kKeyMarkerSpacing : 0)));
        painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, shown);
        if (key)
            Painting::paintSymbol(painter, *key, QStringLiteral("key.fill"), accent);

        const bool dragging = m_model.draggingColName() == name;
        const bool hovered = m_model.hoveredDividerCol() == name;
        const QRectF handle(cell.right() - handleWidth, cell.top(), handleWidth, cell.height());
        // A drag takes precedence over hovering, so a handle that is both gets the stronger tint.
        if (dragging)
            painter.fillRect(handle, Painting::withOpacity(accent, 0.18));
        else if (hovered)
            painter.fillRect(handle, Painting::withOpacity(accent, 0.08));
        const bool active = dragging || hovered;
        const qreal line = active ? kActiveHandleLine : kHairline;
        UniversalTableStyle::verticalLine(painter, cell.right() - line, cell.top(), cell.bottom(),
            line, active ? accent : border);
    }
}

void UniversalTableGrid::paintRows(QPainter &painter, const QRectF &visible) const
{
    const std::vector<qsizetype> &filtered = m_model.filteredRows();
    const auto [first, last] = m_model.pagedRange();
    const qreal rowHeight = UniversalTableModel::dataRowHeight;
    const qreal rowsTop = padding + UniversalTableModel::headerRowHeight;
    // Rows are counted from the top of the page, with lastVisible excluded. If rows were 30 high
    // and began at 40, a view from 100 to 400 would give floor(60 / 30) = 2 and ceil(360 / 30) =
    // 12, so rows 2 to 11 are drawn.
    const qsizetype firstVisible
        = std::max<qsizetype>(0, qsizetype(std::floor((visible.top() - rowsTop) / rowHeight)));
    const qsizetype lastVisible = std::min<qsizetype>(
        last - first, qsizetype(std::ceil((visible.bottom() - rowsTop) / rowHeight)));
    if (firstVisible >= lastVisible)
        return;

    // Column spans once per paint; columns out of view are skipped.
    const QStringList &columns = m_model.columns();
    struct Span
    {
        int column;
        qreal left;
        qreal width;
    };
    std::vector<Span> spans;
    const qreal columnsLeft = padding + UniversalTableModel::indexColumnWidth;
    for (int i = firstColumnInView(m_model, visible.left() - columnsLeft); i < columns.size();
         ++i) {
        const qreal x = columnsLeft + m_model.columnLeft(i);
        if (x > visible.right())
            break;
        spans.push_back({ i, x, m_model.columnWidth(i) });
    }

    const QColor line = Painting::withOpacity(Theme::border(), 0.6);
    const QColor primary = Theme::textPrimary();
    const QColor tertiary = Theme::textTertiary();
    const QFont valueFont = cellFont();
    const QFont nullFont = placeholderFont();
    const QFont numberFont = indexFont();
    const qreal indexLeft = padding;
    const qreal indexWidth = UniversalTableModel::indexColumnWidth;
    const bool byPagePosition = m_model.presentation().stripesByPagePosition;
    const bool emptyShownEmpty = m_model.presentation().emptyTextShownEmpty;

    for (qsizetype k = firstVisible; k < lastVisible; ++k) {
        // Three ways of counting meet here: k within the page, first + k within the filtered rows,
        // and position, by which the model finds the row.
        const qsizetype position = filtered[size_t(first + k)];
        const qint64 number = m_model.rowNumber(position);
        const qreal top = rowsTop + qreal(k) * rowHeight;
        // By page position the top row of each page has the plain background, as k is 0 there.
        // Otherwise the stripe follows the number shown, whichever place the row takes on the
        // page.
        const QColor stripe = stripeColor(byPagePosition ? qint64(k) : number);

        const QRectF index(indexLeft, top, indexWidth, rowHeight);
        painter.fillRect(index, stripe);
        painter.setFont(numberFont);
        painter.setPen(tertiary);
        painter.drawText(index, Qt::AlignCenter, m_model.numberText(number));
        UniversalTableStyle::verticalLine(
            painter, index.left(), top, top + rowHeight, kHairline, line);
        UniversalTableStyle::verticalLine(
            painter, index.right() - kHairline, top, top + rowHeight, kHairline, line);
        UniversalTableStyle::horizontalLine(
            painter, index.left(), index.right(), top + rowHeight - kHairline, kHairline, line);

        for (const Span &span : spans) {
            const QRectF cell(span.left, top, span.width, rowHeight);
            painter.fillRect(cell, stripe);
            const QRectF textRect = cell.adjusted(kCellPadding, 0, -kCellPadding, 0);
            const std::optional<QString> value
                = m_model.cellValue(position, qsizetype(span.column));
            if (value && value->isEmpty() && emptyShownEmpty) {
                // An empty text shows as an empty cell.
            } else if (value && !value->isEmpty()) {
                painter.setFont(valueFont);
                painter.setPen(primary);
                painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    oneLine(*value, valueFont, textRect.width()));
            } else {
                // The placeholder font and the paler colour set these marks apart from a stored
                // text that reads the same.
                painter.setFont(nullFont);
                painter.setPen(tertiary);
                painter.drawText(textRect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                    value ? QStringLiteral("--") : QStringLiteral("NULL"));
            }
            // The grid lines come after the fill and the text, and are drawn for cells left blank
            // too.
            UniversalTableStyle::verticalLine(
                painter, cell.right() - kHairline, top, top + rowHeight, kHairline, line);
            UniversalTableStyle::horizontalLine(
                painter, cell.left(), cell.right(), top + rowHeight - kHairline, kHairline, line);
        }
    }
}

void UniversalTableGrid::paintNoMatch(QPainter &painter) const
{
    const qreal top = padding + UniversalTableModel::headerRowHeight;
    const QRectF block(padding, top, m_model.tableContentWidth(), noMatchHeight());
    painter.fillRect(block, Painting::withOpacity(Theme::panelBackground(), 0.25));
    // Takes off the padding that noMatchHeight() added, which leaves the height of the block
    // itself.
    EmptyStateView::paintBlock(
        painter, block.adjusted(0, kNoMatchPadding, 0, -kNoMatchPadding), noMatchLook(m_model));
}

// Handles are tested first, then key markers, then cells, so a handle wins where it overlaps a
// marker. Handles and markers also answer while no row matches, so columns can still be resized
// then.
UniversalTableGrid::Hit UniversalTableGrid::hitTest(QPointF viewportPos) const
{
    const QPointF p = viewportPos + QPointF(contentOffset());
    const qreal headerTop = headerCellRect(-1).top();
    const qreal rowsTop = padding + UniversalTableModel::headerRowHeight;
    const qreal columnsLeft = padding + UniversalTableModel::indexColumnWidth;
    // Negative to the left of the first column and past the last one; the row-number column
    // therefore never gives a hit.
    const int column = int(m_model.columnAt(p.x() - columnsLeft));
    if (column >= 0) {
        // The left edge of the following column is the right edge of this one; for the last column
        // it is the total width.
        const qreal right = columnsLeft + m_model.columnLeft(column + 1);
        if (p.y() >= headerTop && p.y() < headerTop + UniversalTableModel::headerRowHeight
            && p.x() >= right - handleWidth)
            return { Hit::Kind::handle, column, -1 };
        if (const std::optional<QRectF> key = keyMarkerRect(column); key && key->contains(p))
            return { Hit::Kind::keyMarker, column, -1 };
    }
    // Under the header (and the margin above it) no row is hit.
    if (column < 0 || p.y() < std::max(rowsTop, headerTop + UniversalTableModel::headerRowHeight)
        || m_model.filteredCount() == 0)
        return {};
    const auto [first, last] = m_model.pagedRange();
    // If rows were 30 high and began at 40, a point at 105 would give floor(65 / 30) = 2, the
    // third row of the page.
    const qsizetype row
        = qsizetype(std::floor((p.y() - rowsTop) / UniversalTableModel::dataRowHeight));
    // The margin below the last row belongs to no row.
    if (row < 0 || row >= last - first)
        return {};
    return { Hit::Kind::cell, column, row };
}

std::optional<QString> UniversalTableGrid::handleColumnAt(QPointF viewportPos) const
{
    const Hit hit = hitTest(viewportPos);
    if (hit.kind != Hit::Kind::handle)
        return std::nullopt;
    return m_model.columns().at(hit.column);
}

void UniversalTableGrid::setHoveredHandle(const std::optional<QString> &column)
{
    // Moves within the same handle stop here, so the model hears of a change only once.
    if (column == m_pointerHandle)
        return;
    const std::optional<QString> previous = m_pointerHandle;
    m_pointerHandle = column;
    // The old handle is left before the new one is entered, so a pointer going straight from one
    // to the other never has two entered at once.
    if (previous)
        m_model.pointerLeftHandle(*previous);
    if (column)
        m_model.pointerEnteredHandle(*column);
    viewport()->update();
}

// Reads m_pointerHandle and m_dragging, so both have to be up to date before the call. During a
// drag the resize cursor stays even when the pointer slips off the handle.
void UniversalTableGrid::updateCursor(QPointF)
{
    const bool resize = m_dragging || m_pointerHandle.has_value();
    viewport()->setCursor(resize ? Qt::SizeHorCursor : Qt::ArrowCursor);
}

void UniversalTableGrid::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    // A press is only remembered; the drag begins in mouseMoveEvent() once the pointer has moved.
    m_pressedHandle = handleColumnAt(event->position());
    // Kept in screen coordinates, so the distance dragged does not depend on how the grid scrolls
    // or moves in the meantime.
    m_pressGlobal = event->globalPosition();
    m_dragging = false;
    event->accept();
}

void UniversalTableGrid::mouseMoveEvent(QMouseEvent *event)
{
    if (m_pressedHandle && (event->buttons() & Qt::LeftButton)) {
        const QPointF global = event->globalPosition();
        // A movement of less than 1 is not yet a drag, so a plain click or double-click on a
        // handle leaves the width alone.
        if (!m_dragging && QLineF(global, m_pressGlobal).length() >= 1)
            m_dragging = true;
        if (m_dragging) {
            // Passes the whole distance since the press, not the step since the last move: pressed
            // at 500 and moved to 512, then 530, it sends 12 and then 30.
            m_model.dragChanged(*m_pressedHandle, global.x() - m_pressGlobal.x());
            // The new width changes the content size, so the scroll ranges have to follow during
            // the drag.
            refresh();
        }
    }
    setHoveredHandle(handleColumnAt(event->position()));
    updateCursor(event->position());
    event->accept();
}

void UniversalTableGrid::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton) {
        if (m_dragging) {
            // Set directly instead of through setHoveredHandle(): dragEnded() tells the model
            // which handle, if any, the pointer ends on, in place of separate leave and enter
            // calls.
            m_pointerHandle = handleColumnAt(event->position());
            m_model.dragEnded(m_pointerHandle);
        }
        // Cleared before updateCursor(), which would otherwise keep the resize cursor.
        m_dragging = false;
        m_pressedHandle.reset();
        updateCursor(event->position());
        viewport()->update();
    }
    event->accept();
}

// The second press of a double-click arrives here and not in mousePressEvent(), so no handle is
// remembered and moving on with the button held starts no drag.
void UniversalTableGrid::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const Hit hit = hitTest(event->position());
    if (hit.kind == Hit::Kind::handle) {
        m_model.resetColumnWidth(m_model.columns().at(hit.column));
        refresh();
    } else if (hit.kind == Hit::Kind::cell) {
        const auto [first, last] = m_model.pagedRange();
        // On a page that starts at 100, paged row 3 is entry 103 of the filtered rows, and that
        // entry holds the position the model expects.
        const qsizetype position = m_model.filteredRows()[size_t(first + hit.pagedRow)];
        m_model.openCellDetail(position, m_model.columns().at(hit.column));
    }
    event->accept();
}

bool UniversalTableGrid::viewportEvent(QEvent *event)
{
    switch (event->type()) {
    case QEvent::Leave:
        // While a handle is being dragged the pointer may leave the view without losing the
        // highlight; the release then settles which handle it is on.
        if (!m_dragging) {
            setHoveredHandle(std::nullopt);
            updateCursor({});
        }
        break;
    case QEvent::ToolTip: {
        auto *help = static_cast<QHelpEvent *>(event);
        // The help position is relative to the viewport, as hitTest() expects.
        const Hit hit = hitTest(help->pos());
        if (hit.kind == Hit::Kind::handle) {
            QToolTip::showText(help->globalPos(), m_model.presentation().handleTooltip, viewport());
        } else if (hit.kind == Hit::Kind::keyMarker) {
            QToolTip::showText(
                help->globalPos(), m_model.presentation().keyMarkerTooltip, viewport());
        } else if (hit.kind == Hit::Kind::cell) {
            const auto [first, last] = m_model.pagedRange();
            const qsizetype position = m_model.filteredRows()[size_t(first + hit.pagedRow)];
            const std::optional<QString> value
                = m_model.cellValue(position, m_model.columns().at(hit.column));
            QToolTip::showText(
                help->globalPos(), tooltipHtml(m_model.cellTooltipText(value)), viewport());
        } else {
            // Over the margins, the row-number column or the plain header there is nothing to
            // tell, so a tooltip still showing from another place is taken down.
            QToolTip::hideText();
            event->ignore();
        }
        return true;
    }
    default:
        break;
    }
    // The base class passes paint, resize and mouse events on to the handlers above, so whatever
    // is not dealt with here has to reach it.
    return QAbstractScrollArea::viewportEvent(event);
}
