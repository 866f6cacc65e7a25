/*
 * Paints the session's flattened rows as fixed-height lines and turns mouse positions back into
 * rows. It keeps no copy of the rows: painting, hit testing and copying read them from the session
 * by index, and the view's own state is the hovered index and the scroll bar's value. Both
 * directions share one geometry, since rowRect places a line and rowAt inverts it, while
 * chevronRect and copyButtons derive from rowRect and serve painting and clicks alike. Nothing
 * here connects to the session, so refresh has to be called after its rows change, or the scroll
 * range and the hovered index go stale. The session is held by reference and must outlive the
 * view.
 */
#include "features/previews/views/JsonTreeListView.h"

#include "features/previews/JsonPreviewSession.h"
#include "features/previews/views/PreviewPieces.h"

#include "core/ui/Painting.h"

#include <QContextMenuEvent>
#include <QFontMetricsF>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

namespace {

// These value and key colours are fixed, unlike the Theme colours used beside them, so they stay
// the same when the theme changes.
const QColor kKeyColor(0x02, 0x88, 0xD1);
const QColor kTreeStringColor(0x2E, 0x7D, 0x32);
const QColor kTreeNumberColor(0xE6, 0x51, 0x00);
const QColor kTreeBooleanColor(0x7C, 0x3A, 0xED);

// The group padding belongs to the plate painted behind the buttons. copyButtons reserves it on
// the right and paintRow on the left, so a change here moves the buttons, the plate and the text
// limit together.
constexpr qreal kButtonSide = 13;
constexpr qreal kButtonSpacing = 4;
constexpr qreal kGroupPaddingH = 6;
constexpr qreal kGroupPaddingV = 2;

QFont mono(qreal size, QFont::Weight weight = QFont::Normal, bool italic = false)
{
    QFont font = PreviewPieces::monospaced(size, weight);
    font.setItalic(italic);
    return font;
}

// Judged by the key's text alone: "[3]" passes and is drawn unquoted in the muted colour, "items"
// does not and gets quotes and the key colour.
bool isIndexKey(const QString &key)
{
    return key.startsWith(QLatin1Char('[')) && key.endsWith(QLatin1Char(']'));
}

// The switch has no default, so compilers that warn about unhandled enumerators can point here
// when CopyButton grows. The return after it covers values outside the enumeration.
QString symbolOf(JsonTreeListView::CopyButton button)
{
    switch (button) {
    case JsonTreeListView::CopyButton::path:
        return QStringLiteral("arrow.triangle.branch");
    case JsonTreeListView::CopyButton::value:
        return QStringLiteral("doc.on.clipboard");
    case JsonTreeListView::CopyButton::subtree:
        return QStringLiteral("curlybraces");
    }
    return {};
}

QString tipOf(JsonTreeListView::CopyButton button)
{
    switch (button) {
    case JsonTreeListView::CopyButton::path:
        return QStringLiteral("复制 JSONPath 路径");
    case JsonTreeListView::CopyButton::value:
        return QStringLiteral("复制节点值");
    case JsonTreeListView::CopyButton::subtree:
        return QStringLiteral("复制此分支的完整 JSON");
    }
    return {};
}

// Draws text at x on the row's middle line; returns the x after it.
qreal drawText(QPainter &painter, qreal x, const QRectF &row, const QString &text,
    const QFont &font, const QColor &color, qreal maxRight = -1)
{
    // The text is cut to kMaxLineLength before it is measured, so a huge string value costs no
    // more than a long line each time its row is painted.
    const QFontMetricsF metrics(font);
    QString shown = text.left(Painting::kMaxLineLength);
    // A line feed becomes the single character ↵, which keeps a multi-line value on its one row.
    shown.replace(QLatin1Char('\n'), QChar(0x21B5));
    qreal width = metrics.horizontalAdvance(shown);
    // Elision applies only while maxRight lies to the right of x, so the default of -1 turns it
    // off. The width is measured again afterwards because callers place the next piece at the
    // returned x.
    if (maxRight > x && x + width > maxRight) {
        shown = metrics.elidedText(shown, Qt::ElideRight, maxRight - x);
        width = metrics.horizontalAdvance(shown);
    }
    painter.setFont(font);
    painter.setPen(color);
    // The extra point of width keeps rounding from clipping the last glyph; it is not part of the
    // returned x.
    painter.drawText(
        QRectF(x, row.top(), width + 1, row.height()), Qt::AlignVCenter | Qt::AlignLeft, shown);
    return x + width;
}

} // namespace

JsonTreeListView::JsonTreeListView(JsonPreviewSession &session, QWidget *parent)
    : QAbstractScrollArea(parent)
    , m_session(session)
{
    setFrameShape(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Without tracking, Qt sends move events only while a button is held, and hovering would never
    // be noticed.
    viewport()->setMouseTracking(true);
    verticalScrollBar()->setSingleStep(rowHeight);
    Painting::repaintOnThemeChange(viewport());
    updateScrollRange();
}

void JsonTreeListView::refresh()
{
    updateScrollRange();
    // Only an index past the new end is dropped. One still in range is kept and means whatever row
    // now has that position, until the mouse moves again.
    if (m_hovered >= qsizetype(m_session.flattenedRows().size()))
        m_hovered = -1;
    viewport()->update();
}

void JsonTreeListView::updateScrollRange()
{
    // The padding counts twice, above the first row and below the last. 100 rows make 100 * 24 +
    // 16 = 2416 points, so a 600-point viewport scrolls from 0 to 1816; content shorter than the
    // viewport gives the range 0 to 0.
    const qint64 content
        = qint64(m_session.flattenedRows().size()) * rowHeight + 2 * verticalPadding;
    const int page = viewport()->height();
    verticalScrollBar()->setPageStep(page);
    verticalScrollBar()->setRange(0, int(std::max<qint64>(0, content - page)));
}

QRectF JsonTreeListView::rowRect(qsizetype row) const
{
    // With the scroll bar at 50, row 3 starts at 8 + 72 - 50 = 30. Rows scrolled out above get a
    // negative top; the index itself is not checked.
    return QRectF(0, verticalPadding + qreal(row) * rowHeight - verticalScrollBar()->value(),
        viewport()->width(), rowHeight);
}

QRectF JsonTreeListView::chevronRect(qsizetype row) const
{
    const QRectF line = rowRect(row);
    // Needs a valid row, as the depth is read from the session. At depth 2 the chevron spans x 50
    // to 66 (14 + 2 * 18, then 16 wide).
    const int depth = m_session.flattenedRows().at(size_t(row)).depth;
    return QRectF(sidePadding + depth * guideWidth, line.center().y() - chevronSide / 2.0,
        chevronSide, chevronSide);
}

QList<std::pair<JsonTreeListView::CopyButton, QRectF>> JsonTreeListView::copyButtons(
    qsizetype row) const
{
    QList<std::pair<CopyButton, QRectF>> buttons;
    // Mouse moves pass -1 here when no row is under the pointer, and get an empty list.
    if (row < 0 || row >= qsizetype(m_session.flattenedRows().size()))
        return buttons;
    const JsonNode node = m_session.rowNode(m_session.flattenedRows().at(size_t(row)));
    QList<CopyButton> kinds { CopyButton::path };
    // A container has no value button, so the list holds two kinds for it and three for a leaf.
    if (!node.isContainer())
        kinds.append(CopyButton::value);
    kinds.append(CopyButton::subtree);
    const QRectF line = rowRect(row);
    // Laid out from the right edge inwards. In a 400-point viewport a leaf starts at 400 - 14 - 6
    // - 39 - 8 = 333, so its buttons stand at 333, 350 and 367, and the last ends at 380, leaving
    // 6 for the plate and 14 for the side.
    qreal x = line.right() - sidePadding - kGroupPaddingH - kinds.size() * kButtonSide
        - (kinds.size() - 1) * kButtonSpacing;
    for (const CopyButton kind : kinds) {
        buttons.append(
            { kind, QRectF(x, line.center().y() - kButtonSide / 2.0, kButtonSide, kButtonSide) });
        x += kButtonSide + kButtonSpacing;
    }
    return buttons;
}

JsonTreeListView::Fill JsonTreeListView::fillOf(qsizetype row) const
{
    const JsonFlattenedRow &line = m_session.flattenedRows().at(size_t(row));
    const std::optional<JsonNode> &selected = m_session.selectedNode();
    // The order of the tests is the precedence: selected over matched over hovered. A matched row
    // under the pointer therefore reports matched, which is why callers that need to know about
    // hovering compare with m_hovered themselves.
    if (selected && *selected == m_session.rowNode(line))
        return Fill::selected;
    if (line.isMatched)
        return Fill::matched;
    if (row == m_hovered)
        return Fill::hovered;
    return Fill::none;
}

qsizetype JsonTreeListView::rowAt(const QPointF &point) const
{
    const qreal y = point.y() + verticalScrollBar()->value() - verticalPadding;
    // Tested before the division, because the conversion truncates toward zero: a point 5 above
    // the first row would give -5 / 24 and land on row 0. The space below the last row fails the
    // size check instead and also returns -1.
    if (y < 0)
        return -1;
    const qsizetype row = qsizetype(y / rowHeight);
    return row < qsizetype(m_session.flattenedRows().size()) ? row : -1;
}

void JsonTreeListView::setHovered(qsizetype row)
{
    // Mouse moves arrive far more often than the row changes; without this each one would repaint
    // the viewport.
    if (m_hovered == row)
        return;
    m_hovered = row;
    viewport()->update();
}

void JsonTreeListView::paintEvent(QPaintEvent *event)
{
    QPainter painter(viewport());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(event->rect(), Theme::cardBackground());
    const qsizetype count = qsizetype(m_session.flattenedRows().size());
    // A dirty area that begins in the top padding gives -1, which is raised to 0 so that painting
    // starts with the first row.
    const qsizetype first = std::max<qsizetype>(0, rowAt(QPointF(0, event->rect().top())));
    for (qsizetype row = first; row < count; ++row) {
        if (rowRect(row).top() > event->rect().bottom())
            break;
        paintRow(painter, row);
    }
}

void JsonTreeListView::paintRow(QPainter &painter, qsizetype row)
{
    const JsonFlattenedRow &line = m_session.flattenedRows().at(size_t(row));
    const JsonNode node = m_session.rowNode(line);
    const JsonNodeType type = node.type();
    const QRectF rect = rowRect(row);
    const Fill fill = fillOf(row);
    if (fill == Fill::selected)
        painter.fillRect(rect, Theme::selectedBackground());
    else if (fill == Fill::matched)
        painter.fillRect(rect, Painting::withOpacity(Theme::warning(), 0.15));
    else if (fill == Fill::hovered)
        painter.fillRect(rect, Theme::hoverBackground());

    // Guides, one 18-point column a level.
    painter.setPen(QPen(Painting::withOpacity(Theme::border(), 0.75), 1));
    // Each guide runs in the middle of its level's column, at x 23, 41 and so on, over the full
    // row height, so the guides of neighbouring rows join into one line.
    for (int level = 0; level < line.depth; ++level) {
        const qreal x = sidePadding + level * guideWidth + guideWidth / 2.0;
        painter.drawLine(QPointF(x, rect.top()), QPointF(x, rect.bottom()));
    }
    const QRectF chevron = chevronRect(row);
    if (node.isContainer()) {
        if (row == m_hovered)
            Painting::paintRoundedRect(painter, chevron, 3, Theme::mutedSurface());
        Painting::paintSymbol(painter, chevron.adjusted(3.5, 3.5, -3.5, -3.5),
            node.isExpanded() ? QStringLiteral("chevron.down") : QStringLiteral("chevron.right"),
            Theme::textSecondary(), QFont::Bold);
    }
    // This has to agree with the test in mousePressEvent, so that buttons can be pressed exactly
    // where they are painted.
    const bool showsButtons = fill == Fill::selected || row == m_hovered;
    const QList<std::pair<CopyButton, QRectF>> buttons = copyButtons(row);
    // The text limit moves left while the buttons show. With the leaf buttons starting at 333 it
    // is 333 - 6 - 6 = 321, otherwise 386 in the same 400-point viewport.
    const qreal right = showsButtons && !buttons.isEmpty()
        ? buttons.first().second.left() - kGroupPaddingH - 6
        : rect.right() - sidePadding;

    // x is a cursor that each drawn piece moves on. Leaves start after the empty chevron column
    // too, so siblings line up whether or not they can expand.
    qreal x = chevron.right();
    if (const std::optional<QString> key = node.key()) {
        const QFont keyFont = mono(11.5, QFont::DemiBold);
        if (isIndexKey(*key))
            x = drawText(painter, x, rect, *key, keyFont, Theme::textTertiary(), right);
        else
            x = drawText(painter, x, rect, QLatin1Char('"') + *key + QLatin1Char('"'), keyFont,
                kKeyColor, right);
        x = drawText(painter, x + 2, rect, QStringLiteral(":"), mono(11.5, QFont::Bold),
                Theme::textTertiary(), right)
            + 4;
    }
    switch (type) {
    case JsonNodeType::object:
    case JsonNodeType::array:
        if (node.isExpanded()) {
            drawText(painter, x, rect,
                type == JsonNodeType::object ? QStringLiteral("{") : QStringLiteral("["),
                mono(11.5, QFont::Bold), Theme::textSecondary(), right);
        } else {
            // The dereference relies on jsonNodeTypeColor giving a colour for object and array,
            // the two types that reach this branch.
            const QColor color = *jsonNodeTypeColor(type);
            Painting::Capsule badge
                = Painting::textCapsule(node.summaryText(), mono(10.5, QFont::Medium), color);
            badge.padding = QMarginsF(5, 1, 5, 1);
            badge.radius = 4;
            badge.fill = Painting::withOpacity(color, 0.12);
            const QSizeF size = Painting::capsuleSize(badge);
            // The badge is narrowed to the space that is left, down to zero when a long key has
            // already used it up.
            const qreal width = std::min(size.width(), std::max<qreal>(0, right - x));
            Painting::paintCapsule(painter,
                QRectF(x, rect.center().y() - size.height() / 2, width, size.height()), badge);
        }
        break;
    case JsonNodeType::string:
        drawText(painter, x, rect, QLatin1Char('"') + node.displayValue() + QLatin1Char('"'),
            mono(11.5), kTreeStringColor, right);
        break;
    case JsonNodeType::number:
        drawText(painter, x, rect, node.displayValue(), mono(11.5, QFont::DemiBold),
            kTreeNumberColor, right);
        break;
    case JsonNodeType::boolean:
        drawText(painter, x, rect, node.displayValue(), mono(11.5, QFont::Bold), kTreeBooleanColor,
            right);
        break;
    case JsonNodeType::null:
        drawText(painter, x, rect, QStringLiteral("null"), mono(11.5, QFont::Medium, true),
            Theme::textTertiary(), right);
        break;
    }

    if (showsButtons && !buttons.isEmpty()) {
        const QRectF group
            = QRectF(buttons.first().second.topLeft(), buttons.last().second.bottomRight())
                  .adjusted(-kGroupPaddingH, -kGroupPaddingV, kGroupPaddingH, kGroupPaddingV);
        Painting::paintRoundedRect(painter, group, 4, Theme::mutedSurface());
        for (const auto &[kind, area] : buttons)
            Painting::paintSymbol(
                painter, area.adjusted(2, 2, -2, -2), symbolOf(kind), Theme::textSecondary());
    }
}

void JsonTreeListView::mouseMoveEvent(QMouseEvent *event)
{
    const qsizetype row = rowAt(event->position());
    setHovered(row);
    QString tip;
    // The tip starts empty and is set on every move, so leaving a button also clears the tip it
    // had shown.
    for (const auto &[kind, area] : copyButtons(row)) {
        if (area.contains(event->position()))
            tip = tipOf(kind);
    }
    viewport()->setToolTip(tip);
    QAbstractScrollArea::mouseMoveEvent(event);
}

void JsonTreeListView::leaveEvent(QEvent *event)
{
    setHovered(-1);
    QAbstractScrollArea::leaveEvent(event);
}

void JsonTreeListView::mousePressEvent(QMouseEvent *event)
{
    const qsizetype row = rowAt(event->position());
    if (event->button() != Qt::LeftButton || row < 0) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    const JsonNode node = m_session.rowNode(m_session.flattenedRows().at(size_t(row)));
    // Buttons are hit-tested only on a row that shows them; elsewhere a press at the same place
    // selects the row. They are tried first, so copying leaves the selection alone.
    const bool showsButtons = row == m_hovered || fillOf(row) == Fill::selected;
    if (showsButtons) {
        for (const auto &[kind, area] : copyButtons(row)) {
            if (area.contains(event->position())) {
                copy(kind, row);
                return;
            }
        }
    }
    // A leaf has no chevron to press, so a press in its chevron column falls through to selecting
    // it.
    if (node.isContainer() && chevronRect(row).contains(event->position())) {
        m_session.toggleExpanded(node);
        return;
    }
    m_session.selectNode(node);
}

void JsonTreeListView::contextMenuEvent(QContextMenuEvent *event)
{
    const qsizetype row = rowAt(event->pos());
    if (row < 0)
        return;
    const JsonNode node = m_session.rowNode(m_session.flattenedRows().at(size_t(row)));
    // The menu lives on the stack: exec blocks until it closes, and a chosen action runs before it
    // returns. The actions hold the row's index, not the node.
    QMenu menu(this);
    menu.addAction(
        QStringLiteral("复制 JSONPath 路径"), this, [this, row] { copy(CopyButton::path, row); });
    if (!node.isContainer())
        menu.addAction(
            QStringLiteral("复制字段值"), this, [this, row] { copy(CopyButton::value, row); });
    menu.addAction(
        QStringLiteral("复制此分支 JSON"), this, [this, row] { copy(CopyButton::subtree, row); });
    menu.exec(event->globalPos());
}

void JsonTreeListView::copy(CopyButton button, qsizetype row)
{
    // Checked again here because events are still handled while the context menu is open, and the
    // rows may have become fewer since the index was taken.
    if (row < 0 || row >= qsizetype(m_session.flattenedRows().size()))
        return;
    const JsonNode node = m_session.rowNode(m_session.flattenedRows().at(size_t(row)));
    switch (button) {
    case CopyButton::path:
        m_session.copyPath(node);
        break;
    case CopyButton::value:
        m_session.copyValue(node);
        break;
    case CopyButton::subtree:
        m_session.copySubtree(node);
        break;
    }
}

void JsonTreeListView::resizeEvent(QResizeEvent *event)
{
    QAbstractScrollArea::resizeEvent(event);
    // The page height is part of the range, so a taller viewport has less left to scroll.
    updateScrollRange();
}

void JsonTreeListView::scrollContentsBy(int, int)
{
    // Positions are worked out from the scroll bar's value at paint time, so a repaint is all that
    // scrolling needs.
    viewport()->update();
}
