/*
 * Turns the blocks of a Markdown text into flat lists of texts, drawing ops and scroll areas, then
 * paints, hit-tests and selects from those lists. ensureLayout() rebuilds them through build() and
 * layoutBlock() when the width or theme key has changed. Ops and selection positions refer to the
 * lists by index, and the order in which texts are added is also the selection and copy order.
 * Coordinates start at the view's top left, before sideways scrolling. layout() and paint() bring
 * the lists up to date; hit tests and selection calls read them as they stand, so one of the two
 * must run first.
 */
#include "core/ui/MarkdownPainter.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/markdown/MarkdownInlineText.h"
#include "core/markdown/MarkdownParser.h"
#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QGuiApplication>
#include <QPainter>
#include <QPainterPath>
#include <QPalette>
#include <QTextBoundaryFinder>
#include <QTextLayout>

#include <algorithm>
#include <cmath>

namespace {

// Sizes in points, grouped by block kind.
constexpr qreal kBlockSpacing = 12;

constexpr qreal kEmptyFont = 13;
constexpr qreal kEmptyPadding = 8;

constexpr qreal kHeadingSpacing = 4;

constexpr qreal kParagraphFont = 13;
// Extra space between two lines, on top of the line's own height; addText() puts none before the
// first line or after the last.
constexpr qreal kParagraphLineSpacing = 4;
constexpr qreal kParagraphLeading = 2;

constexpr qreal kCodeRadius = 6;
constexpr qreal kCodeHeaderPaddingH = 10;
constexpr qreal kCodeHeaderPaddingV = 5;
constexpr qreal kCodeLabelFont = 10;
constexpr qreal kCopyFont = 10;
constexpr qreal kCopySymbol = 10;
constexpr qreal kCopySpacing = 3;
constexpr qreal kCopyPaddingH = 6;
constexpr qreal kCopyPaddingV = 2;
constexpr qreal kCopyRadius = 4;
constexpr qreal kCodeFont = 12;
constexpr qreal kCodePadding = 10;
// The code frame keeps these light backgrounds in both appearances.
const char *const kCodeHeaderHex = "F3EFE7";
const char *const kCodeAreaHex = "FAF8F4";
// Code text on those light backgrounds: the light half of the code text colour, also in the
// dark appearance, where the dark half (near white) would vanish on them.
const char *const kCodeTextOnLightHex = "1F2328";

constexpr qreal kTablePaddingV = 4;
constexpr qreal kTableRadius = 6;
constexpr qreal kTableHeaderFont = 11;
constexpr qreal kTableCellFont = 11.5;
constexpr qreal kTableHeaderPaddingH = 10;
constexpr qreal kTableHeaderPaddingV = 7;
constexpr qreal kTableCellPaddingH = 10;
constexpr qreal kTableCellPaddingV = 6;
// Columns 0 to 2 use the monospaced font in body rows; headers keep the normal one.
constexpr int kTableMonospacedColumns = 3;

constexpr qreal kItemLeading = 3;
constexpr qreal kItemPaddingV = 1.5;
constexpr qreal kItemFont = 13;
constexpr qreal kItemLineSpacing = 3;
constexpr qreal kBulletSpacing = 8;
// Per indent level; an indented bullet also gets kBulletSpacing once, see layoutItemRow().
constexpr qreal kBulletIndentStep = 14;
constexpr qreal kBulletDot = 5;
constexpr qreal kBulletDotTop = 6;
constexpr qreal kOrderedSpacing = 6;
// A minimum: a wider number stretches its frame and pushes the text right.
constexpr qreal kOrderedIndexWidth = 22;
constexpr qreal kOrderedIndexFont = 12;
constexpr qreal kOrderedIndexTop = 1;
constexpr qreal kTodoSpacing = 8;
constexpr qreal kTodoBox = 13;
constexpr qreal kTodoBoxTop = 2;
constexpr qreal kReferenceItemLine = 16; // the system font's line at 13 points

constexpr qreal kQuoteSpacing = 10;
constexpr qreal kQuoteBar = 3;
constexpr qreal kQuoteBarRadius = 1.5;
constexpr qreal kQuoteFont = 12.5;
constexpr qreal kQuoteLineSpacing = 3;
constexpr qreal kQuotePaddingH = 10;
constexpr qreal kQuotePaddingV = 6;
constexpr qreal kQuoteRadius = 4;

constexpr qreal kDividerPadding = 4;
constexpr qreal kLine = 1;

constexpr qreal kIndicatorThickness = 4;
// Distance from the viewport's bottom edge and from both of its sides.
constexpr qreal kIndicatorInset = 2;

// Levels outside 1 to 3 share the last size, which is slightly below the 13 points of a paragraph;
// there the bold weight alone marks the heading.
qreal headingSize(qint64 level)
{
    switch (level) {
    case 1:
        return 17;
    case 2:
        return 15;
    case 3:
        return 13.5;
    default:
        return 12.5;
    }
}

qreal headingTopPadding(qint64 level)
{
    return level == 1 ? 8 : level == 2 ? 6 : 4;
}

// What is drawn for a block text: line ends of Windows files lose their carriage return.
QString displayText(const QString &text)
{
    // "a\r\nb\r" becomes "a\nb": the pair is replaced first, then one carriage return left at the
    // very end is cut. The block's own text stays as parsed, so codeOfBlock() still returns the
    // original line ends.
    QString shown = text;
    shown.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    if (shown.endsWith(u'\r'))
        shown.chop(1);
    return shown;
}

// The size passed here doesn't matter, since just the family names are read. A font without a
// family list yields its single family, so callers get a list they can hand to setFamilies().
QStringList monospacedFamilies()
{
    const QFont mono = Fonts::monospaced(12);
    return mono.families().isEmpty() ? QStringList { mono.family() } : mono.families();
}

QFont monospaced(qreal size, QFont::Weight weight = QFont::Normal)
{
    // Size and weight come from Painting::font(), so monospaced text follows the same sizing as
    // the rest; the families are then replaced.
    QFont font = Painting::font(size, weight);
    font.setFamilies(monospacedFamilies());
    font.setStyleHint(QFont::Monospace);
    font.setFixedPitch(true);
    return font;
}

// The code block's copy button: symbol and text on a white tile.
Painting::Capsule copyButton()
{
    // Built anew for measuring in layoutCode() and for drawing in paintOp(). Both must see the
    // same capsule, or the button would be painted into a rectangle that doesn't fit it.
    Painting::Capsule capsule;
    capsule.text = QStringLiteral("复制");
    capsule.font = Painting::font(kCopyFont);
    capsule.padding = QMarginsF(kCopyPaddingH, kCopyPaddingV, kCopyPaddingH, kCopyPaddingV);
    capsule.symbol = QStringLiteral("doc.on.doc");
    capsule.symbolSize = kCopySymbol;
    capsule.spacing = kCopySpacing;
    capsule.radius = kCopyRadius;
    capsule.textColor = Theme::textSecondary();
    capsule.fill = Painting::withOpacity(Qt::white, 0.8);
    return capsule;
}

// One number for theme and appearance: theme 3 gives 6 when light and 7 when dark. Colours are
// stored in the ops and texts at layout time, so a changed key must force a new layout, not just a
// repaint.
int currentThemeKey()
{
    return int(ThemeManager::shared().currentTheme()) * 2 + (Theme::isDark() ? 1 : 0);
}

} // namespace

// One laid-out text. Its index in m_texts is what Op::item and TextPosition::item hold. The layout
// contains line separators where plain has line feeds, one character for one, so an offset means
// the same place in both.
struct MarkdownPainter::TextItem
{
    std::unique_ptr<QTextLayout> layout;
    QString plain; // the shown text with line feeds
    QFont font;
    QColor color;
    // Top left before scrolling; itemRectOnScreen() and toItem() apply the area's offset.
    QPointF origin;
    // Width of the widest line's actual text, not the wrap width.
    QSizeF size;
    // False for code labels, list numbers and the placeholder: hit tests for text, highlighting
    // and copying skip them.
    bool selectable = true;
    int block = -1;
    // Index into m_areas of the area this text scrolls with, or -1 for a text that stays put.
    int area = -1;
    struct Link
    {
        qsizetype start;
        qsizetype length;
        QString destination;
    };
    QList<Link> links;

    QRectF rect() const { return QRectF(origin, size); }
};

// One drawing step. Ops are painted in the order they were added, so backgrounds must be added
// before what lies on them. A text op leaves rect unset; its place and size come from the
// TextItem.
struct MarkdownPainter::Op
{
    enum class Kind { fill, stroke, text, symbol, copyButton };
    Kind kind = Kind::fill;
    QRectF rect;
    QColor color;
    qreal radius = 0;
    int item = -1; // text
    QString symbol; // symbol
    int area = -1; // scrolls with this area
    QRectF clip; // rounded clip in the op's coordinates, if valid
    qreal clipRadius = 0;
};

// A sideways scrolling window onto content that may be wider than it. The offset runs from 0 to
// range(), and content that fits has a range of 0.
struct MarkdownPainter::ScrollArea
{
    QRectF viewport;
    qreal contentWidth = 0;
    qreal offset = 0;
    int block = -1;

    qreal range() const { return std::max<qreal>(0, contentWidth - viewport.width()); }
    QRectF indicator() const
    {
        // Content that fits has no indicator, and leaving here also keeps range() from being a
        // zero divisor below.
        if (range() <= 0)
            return QRectF();
        const qreal track = viewport.width() - 2 * kIndicatorInset;
        // The length shows the visible share, but at least 24 points so that it can still be
        // grabbed. With a viewport of 200, content of 400 and offset 100, the track is 196, the
        // length 98, and x is left + 2 + 98 * 100 / 200 = left + 51.
        const qreal length = std::max<qreal>(24, track * viewport.width() / contentWidth);
        const qreal x = viewport.left() + kIndicatorInset + (track - length) * offset / range();
        return QRectF(x, viewport.bottom() - kIndicatorInset - kIndicatorThickness, length,
            kIndicatorThickness);
    }
};

MarkdownPainter::MarkdownPainter() = default;

MarkdownPainter::MarkdownPainter(const QString &markdown)
{
    setMarkdown(markdown);
}

// Defined here because TextItem, Op and ScrollArea are complete types only in this file, and
// destroying the containers that hold them needs the full types.
MarkdownPainter::~MarkdownPainter() = default;

void MarkdownPainter::setMarkdown(const QString &markdown)
{
    // The same text keeps its layout, selection and scroll offsets. While no layout is current
    // (m_width below 0) the text is parsed even if it is equal, as it may not have been parsed
    // yet.
    if (markdown == m_markdown && m_width >= 0)
        return;
    m_markdown = markdown;
    m_blocks = MarkdownParser::parseBlocks(markdown);
    // No requested width can equal -1, because ensureLayout() raises widths to at least 1, so the
    // next call rebuilds. Until then the texts, ops and areas are still those of the previous
    // text.
    m_width = -1;
    m_keptOffsets.clear();
    // Positions are indices into the old texts and would point at unrelated ones in the new
    // layout.
    clearSelection();
}

qreal MarkdownPainter::columnWidth(const QString &header)
{
    // The match is case-sensitive and may be anywhere in the header: "File Name" matches "Name",
    // "name" does not.
    const auto containsAny = [&header](std::initializer_list<const char16_t *> words) {
        return std::any_of(words.begin(), words.end(),
            [&header](const char16_t *word) { return header.contains(QStringView(word)); });
    };
    // The first matching group wins, so the order of these tests matters: "Type Name" gets 110
    // from this group, not 85 from the next, and "参数说明" gets 110, not 160.
    if (containsAny({ u"字段", u"参数", u"Name" }))
        return 110;
    if (containsAny({ u"类型", u"Type" }))
        return 85;
    if (containsAny({ u"必填", u"Required" }))
        return 55;
    if (containsAny({ u"含义", u"说明", u"注释", u"Desc" }))
        return 160;
    return 90;
}

QSizeF MarkdownPainter::layout(qreal width)
{
    ensureLayout(width);
    return m_size;
}

void MarkdownPainter::ensureLayout(qreal width)
{
    // A zero or negative width, as before a widget's first resize, is laid out as 1. This also
    // keeps m_width distinct from the -1 that marks a stale layout.
    width = std::max<qreal>(width, 1);
    if (width == m_width && m_themeKey == currentThemeKey())
        return;
    // build() empties m_areas, so the offsets are saved first. They are keyed by block, which owns
    // at most one area.
    for (const ScrollArea &area : m_areas)
        m_keptOffsets.append({ area.block, area.offset });
    build(width);
    // A wider view shrinks the range, so a saved offset is clamped to it: 120 becomes 80 when just
    // 80 points remain to scroll, and 0 when the content now fits.
    for (ScrollArea &area : m_areas) {
        for (const auto &[block, offset] : std::as_const(m_keptOffsets)) {
            if (block == area.block)
                area.offset = std::clamp<qreal>(offset, 0, area.range());
        }
    }
    m_keptOffsets.clear();
}

// Refills all lists for one width and the current theme. Everything that indexes into them is
// cleared together, so no op can refer to a text or area of an earlier layout.
void MarkdownPainter::build(qreal width)
{
    ++m_layoutCount;
    m_width = width;
    m_themeKey = currentThemeKey();
    m_texts.clear();
    m_ops.clear();
    m_areas.clear();
    m_blockRects.clear();
    m_copyButtons.clear();

    if (m_blocks.isEmpty()) {
        // The placeholder belongs to no block (-1) and can't be selected, so selectAll() finds
        // nothing in an empty view and m_blockRects stays empty.
        const int item = addText(QStringLiteral("暂无内容"), false, Painting::font(kEmptyFont),
            Theme::textTertiary(), width, 0, false, -1);
        placeText(item, QPointF(0, kEmptyPadding));
        addTextOp(item);
        m_size = QSizeF(width, kEmptyPadding + m_texts[item]->size.height() + kEmptyPadding);
        m_anchor.reset();
        m_cursor.reset();
        return;
    }

    // The spacing goes between blocks, not before the first or after the last: three blocks of 20
    // points end at 20 + 12 + 20 + 12 + 20 = 84.
    qreal y = 0;
    for (int i = 0; i < m_blocks.size(); ++i) {
        if (i > 0)
            y += kBlockSpacing;
        const qreal height = layoutBlock(i, y, width);
        m_blockRects.append(QRectF(0, y, width, height));
        y += height;
    }
    // Rounded up to whole points so that a view sized in integers doesn't cut off the last block.
    m_size = QSizeF(width, std::ceil(y));

    // Keep a selection that still points at existing texts.
    const auto valid = [this](const std::optional<TextPosition> &p) {
        return p && p->item >= 0 && p->item < int(m_texts.size());
    };
    // A new width or theme adds the same texts in the same order, so the indices of a selection
    // still fit. If either end is out of range both are dropped, as one end alone is no selection.
    if (!valid(m_anchor) || !valid(m_cursor)) {
        m_anchor.reset();
        m_cursor.reset();
    } else {
        m_anchor->offset = std::min(m_anchor->offset, m_texts[m_anchor->item]->plain.size());
        m_cursor->offset = std::min(m_cursor->offset, m_texts[m_cursor->item]->plain.size());
    }
}

// Adds the block's texts and ops with its top at y and returns the height it takes; build() uses
// that to place the next block. A layout method must therefore count its own padding in the
// result, but not the spacing between blocks.
qreal MarkdownPainter::layoutBlock(int index, qreal y, qreal width)
{
    const MarkdownBlock &block = m_blocks.at(index);
    switch (block.kind()) {
    case MarkdownBlock::Kind::heading:
        return layoutHeading(index, *block.as<MarkdownBlock::Heading>(), y, width);
    case MarkdownBlock::Kind::paragraph: {
        // The wrap width is reduced by the leading, so the shifted text still ends inside the
        // view.
        const int item = addText(block.as<MarkdownBlock::Paragraph>()->text, true,
            Painting::font(kParagraphFont), Theme::textPrimary(), width - kParagraphLeading,
            kParagraphLineSpacing, true, index);
        placeText(item, QPointF(kParagraphLeading, y));
        addTextOp(item);
        return m_texts[item]->size.height();
    }
    case MarkdownBlock::Kind::codeBlock:
        return layoutCode(index, *block.as<MarkdownBlock::CodeBlock>(), y, width);
    case MarkdownBlock::Kind::table:
        return layoutTable(index, *block.as<MarkdownBlock::Table>(), y, width);
    case MarkdownBlock::Kind::bulletItem:
    case MarkdownBlock::Kind::orderedItem:
    case MarkdownBlock::Kind::todoItem:
        return layoutItemRow(index, y, width);
    case MarkdownBlock::Kind::blockquote:
        return layoutQuote(index, *block.as<MarkdownBlock::Blockquote>(), y, width);
    case MarkdownBlock::Kind::divider:
        addFill(QRectF(0, y + kDividerPadding, width, kLine), Theme::border());
        return kDividerPadding + kLine + kDividerPadding;
    }
    return 0;
}

qreal MarkdownPainter::layoutHeading(
    int index, const MarkdownBlock::Heading &heading, qreal y, qreal width)
{
    const qreal top = headingTopPadding(heading.level);
    const int item
        = addText(heading.text, true, Painting::font(headingSize(heading.level), QFont::Bold),
            Theme::textPrimary(), width, 0, true, index);
    placeText(item, QPointF(0, y + top));
    addTextOp(item);
    qreal height = top + m_texts[item]->size.height();
    // Levels 1 and 2 get a line beneath, which adds 4 + 1 points to the height; deeper levels end
    // with their text.
    if (heading.level <= 2) {
        addFill(QRectF(0, y + height + kHeadingSpacing, width, kLine),
            Painting::withOpacity(Theme::border(), 0.8));
        height += kHeadingSpacing + kLine;
    }
    return height;
}

// Draws a header row with label and copy button, a separating line, and beneath it the code in its
// own scroll area. The header and both backgrounds stay put; just the code text scrolls.
qreal MarkdownPainter::layoutCode(
    int index, const MarkdownBlock::CodeBlock &code, qreal y, qreal width)
{
    const QString label
        = code.language.isEmpty() ? QStringLiteral("CODE") : code.language.toUpper();
    // Wrap width 0 keeps the label on one line, and being unselectable it stays out of copied
    // text.
    const int labelItem = addText(label, false, monospaced(kCodeLabelFont, QFont::Bold),
        Theme::textTertiary(), 0, 0, false, index);
    const QSizeF button = Painting::capsuleSize(copyButton());
    // At least the symbol plus its padding, 10 + 2 * 2 = 14 points, even if the capsule measures
    // lower.
    const qreal buttonHeight = std::max(button.height(), kCopySymbol + 2 * kCopyPaddingV);
    const qreal rowContent = std::max(m_texts[labelItem]->size.height(), buttonHeight);
    const qreal headerHeight = kCodeHeaderPaddingV + rowContent + kCodeHeaderPaddingV;

    const qreal codeTop = y + headerHeight + kLine;
    // The index the area will get when it is pushed further down. The code text needs it already,
    // so no other area may be added in between.
    const int area = int(m_areas.size());
    const int codeItem = addText(code.code, false, monospaced(kCodeFont),
        colorFromHex(kCodeTextOnLightHex), 0, 0, true, index, area);
    const QSizeF codeSize = m_texts[codeItem]->size;
    // At least one line of the font, so an empty code block still shows a code area.
    const qreal codeHeight = kCodePadding
        + std::max(codeSize.height(), QFontMetricsF(m_texts[codeItem]->font).height())
        + kCodePadding;
    const QRectF frame(0, y, width, headerHeight + kLine + codeHeight);

    // A plain rectangle clipped to the rounded frame: the corners it shares with the frame come
    // out round while its lower edge stays straight.
    addFill(
        QRectF(0, y, width, headerHeight), colorFromHex(kCodeHeaderHex), 0, -1, frame, kCodeRadius);
    placeText(labelItem,
        QPointF(kCodeHeaderPaddingH,
            y + kCodeHeaderPaddingV + (rowContent - m_texts[labelItem]->size.height()) / 2));
    addTextOp(labelItem);
    const QRectF buttonRect(width - kCodeHeaderPaddingH - button.width(),
        y + kCodeHeaderPaddingV + (rowContent - buttonHeight) / 2, button.width(), buttonHeight);
    Op buttonOp;
    buttonOp.kind = Op::Kind::copyButton;
    buttonOp.rect = buttonRect;
    m_ops.push_back(buttonOp);
    // The block index is stored with the rectangle, so that a hit leads straight to the code
    // through codeOfBlock().
    m_copyButtons.append({ index, buttonRect });
    addFill(QRectF(0, y + headerHeight, width, kLine), Theme::border());

    const QRectF viewport(0, codeTop, width, codeHeight);
    addFill(viewport, colorFromHex(kCodeAreaHex), 0, -1, frame, kCodeRadius);
    // The padding on both sides counts as content: a code line of 300 points gives 320, so the
    // longest line can be scrolled clear of the right edge.
    m_areas.push_back(
        ScrollArea { viewport, kCodePadding + codeSize.width() + kCodePadding, 0, index });
    placeText(codeItem, QPointF(kCodePadding, codeTop + kCodePadding));
    addTextOp(codeItem);
    // Added last, so the backgrounds don't cover the border.
    addStroke(frame, Theme::border(), kCodeRadius);
    return frame.height();
}

// Measures all cells first, since column widths and row heights depend on every one of them, and
// then places and draws them. The whole table, frame included, scrolls in one area.
qreal MarkdownPainter::layoutTable(
    int index, const MarkdownBlock::Table &table, qreal y, qreal width)
{
    const int columns = int(table.headers.size());
    // Reserved for the area pushed at the end; the cells and ops refer to it before it exists.
    const int area = int(m_areas.size());
    const QFont headerFont = Painting::font(kTableHeaderFont, QFont::Bold);

    // Columns line up: each is as wide as its widest cell, and at least its minimum.
    QList<qreal> columnWidths;
    QList<int> headerItems;
    for (const QString &header : table.headers) {
        const int item
            = addText(header, true, headerFont, Theme::textPrimary(), 0, 0, true, index, area);
        headerItems.append(item);
        // A "Type" header of 30 points needs 30 + 20 = 50 and gets its minimum of 85; a cell 92.3
        // points wide later raises the column to 93 + 20 = 113.
        columnWidths.append(std::max(columnWidth(header),
            std::ceil(m_texts[item]->size.width()) + 2 * kTableHeaderPaddingH));
    }
    QList<QList<int>> rowItems;
    for (const QStringList &row : table.rows) {
        QList<int> items;
        // The header decides the number of columns: a shorter row is filled with empty cells, and
        // cells beyond the last header are not shown. Later loops index rowItems[r][c] for each
        // column and depend on this.
        for (int c = 0; c < columns; ++c) {
            const QFont font = c < kTableMonospacedColumns ? monospaced(kTableCellFont)
                                                           : Painting::font(kTableCellFont);
            const int item = addText(c < row.size() ? row.at(c) : QString(), true, font,
                Theme::textPrimary(), 0, 0, true, index, area);
            items.append(item);
            columnWidths[c] = std::max(
                columnWidths[c], std::ceil(m_texts[item]->size.width()) + 2 * kTableCellPaddingH);
        }
        rowItems.append(items);
    }
    QList<qreal> columnX;
    qreal tableWidth = 0;
    for (int c = 0; c < columns; ++c) {
        columnX.append(tableWidth);
        // A separator line follows each column but the last: widths 110 and 85 put the second
        // column at 111 and make the table 196 wide.
        tableWidth += columnWidths[c] + (c + 1 < columns ? kLine : 0);
    }

    const auto lineHeight = [this](int item) {
        return std::max(m_texts[item]->size.height(), QFontMetricsF(m_texts[item]->font).height());
    };
    qreal headerContent = QFontMetricsF(headerFont).height();
    for (int item : headerItems)
        headerContent = std::max(headerContent, lineHeight(item));
    const qreal headerHeight = kTableHeaderPaddingV + headerContent + kTableHeaderPaddingV;
    QList<qreal> rowHeights;
    for (const QList<int> &items : rowItems) {
        // Starts from the cell font's line height, so a row of empty cells doesn't collapse.
        qreal content = QFontMetricsF(Painting::font(kTableCellFont)).height();
        for (int item : items)
            content = std::max(content, lineHeight(item));
        rowHeights.append(kTableCellPaddingV + content + kTableCellPaddingV);
    }
    qreal tableHeight = headerHeight + kLine;
    for (int r = 0; r < rowHeights.size(); ++r)
        tableHeight += rowHeights[r] + (r + 1 < rowHeights.size() ? kLine : 0);

    const qreal top = y + kTablePaddingV;
    const QRectF frame(0, top, tableWidth, tableHeight);

    addFill(QRectF(0, top, tableWidth, headerHeight),
        Painting::withOpacity(Theme::mutedSurface(), 0.85), 0, area, frame, kTableRadius);
    for (int c = 0; c < columns; ++c) {
        placeText(
            headerItems[c], QPointF(columnX[c] + kTableHeaderPaddingH, top + kTableHeaderPaddingV));
        // The rounded frame clips the corner cells. The clip is in table coordinates and so moves
        // along when the table scrolls.
        addTextOp(headerItems[c], frame, kTableRadius);
        if (c + 1 < columns)
            addFill(QRectF(columnX[c] + columnWidths[c], top, kLine, headerHeight), Theme::border(),
                0, area);
    }
    addFill(QRectF(0, top + headerHeight, tableWidth, kLine), Theme::border(), 0, area);

    qreal rowY = top + headerHeight + kLine;
    for (int r = 0; r < rowItems.size(); ++r) {
        const qreal height = rowHeights[r];
        const QColor background = r % 2 == 0 ? Theme::cardBackground()
                                             : Painting::withOpacity(Theme::panelBackground(), 0.4);
        addFill(QRectF(0, rowY, tableWidth, height), background, 0, area, frame, kTableRadius);
        for (int c = 0; c < columns; ++c) {
            placeText(rowItems[r][c],
                QPointF(columnX[c] + kTableCellPaddingH, rowY + kTableCellPaddingV));
            addTextOp(rowItems[r][c], frame, kTableRadius);
            if (c + 1 < columns)
                addFill(QRectF(columnX[c] + columnWidths[c], rowY, kLine, height),
                    Painting::withOpacity(Theme::border(), 0.5), 0, area);
        }
        rowY += height;
        if (r + 1 < rowItems.size()) {
            addFill(QRectF(0, rowY, tableWidth, kLine), Painting::withOpacity(Theme::border(), 0.4),
                0, area);
            rowY += kLine;
        }
    }
    addStroke(frame, Theme::border(), kTableRadius, area);

    const qreal height = kTablePaddingV + tableHeight + kTablePaddingV;
    // The viewport spans the full view width and includes the padding above and below the table. A
    // table narrower than the view has a range of 0 and doesn't scroll.
    m_areas.push_back(ScrollArea { QRectF(0, y, width, height), tableWidth, 0, index });
    return height;
}

// Lays out the marker's width, then the text, then the marker itself: the text's start depends on
// how wide the marker is, while the marker's height on the page depends on the text's first line.
qreal MarkdownPainter::layoutItemRow(int index, qreal y, qreal width)
{
    const MarkdownBlock &block = m_blocks.at(index);
    const qreal top = y + kItemPaddingV;
    QColor textColor = Theme::textPrimary();
    QFont textFont = Painting::font(kItemFont);
    const auto *bullet = block.as<MarkdownBlock::BulletItem>();
    const auto *ordered = block.as<MarkdownBlock::OrderedItem>();
    const auto *todo = block.as<MarkdownBlock::TodoItem>();

    // The marker's column first: the text starts after it.
    qreal markerX = kItemLeading;
    qreal textX = kItemLeading;
    int indexItem = -1;
    QString text;
    if (bullet) {
        // With indent 0 the dot is at 3 and the text at 3 + 5 + 8 = 16; with indent 1 the dot is
        // at 3 + 14 + 8 = 25 and the text at 38.
        if (bullet->indent >= 1)
            markerX += qreal(bullet->indent) * kBulletIndentStep + kBulletSpacing;
        textX = markerX + kBulletDot + kBulletSpacing;
        text = bullet->text;
    } else if (ordered) {
        // The number is measured here but placed further down, once the text's baseline is known.
        indexItem = addText(ordered->index, false, monospaced(kOrderedIndexFont, QFont::Bold),
            Theme::accent(), 0, 0, false, index);
        // A long number widens its frame instead of being cut off.
        const qreal frame
            = std::max(kOrderedIndexWidth, std::ceil(m_texts[indexItem]->size.width()));
        textX = markerX + frame + kOrderedSpacing;
        text = ordered->text;
    } else if (todo) {
        // The box takes 13 points and its gap 8, so the text starts at 3 + 13 + 8 = 24.
        textX = markerX + kTodoBox + kTodoSpacing;
        text = todo->text;
        if (todo->isDone) {
            textColor = Theme::textTertiary();
            textFont.setStrikeOut(true);
        }
    }

    const int item
        = addText(text, true, textFont, textColor, width - textX, kItemLineSpacing, true, index);
    placeText(item, QPointF(textX, top));
    addTextOp(item);
    const QFontMetricsF metrics(textFont);
    const QTextLayout &layout = *m_texts[item]->layout;
    const qreal firstLine = layout.lineCount() > 0 ? layout.lineAt(0).height() : metrics.height();
    const qreal firstAscent = layout.lineCount() > 0 ? layout.lineAt(0).ascent() : metrics.ascent();
    // The offsets of the dot and the box suit the system font's line; keep them centred on
    // the first line of the font in use.
    const qreal lineShift = (firstLine - kReferenceItemLine) / 2;

    qreal markerHeight = 0;
    if (bullet) {
        // A first line of 20 points gives a lineShift of 2 and moves the dot from 6 to 8. For
        // lines so low that the shift would lift the dot out of the row, it stops at 0.
        const qreal dotTop = std::max<qreal>(0, kBulletDotTop + lineShift);
        addFill(
            QRectF(markerX, top + dotTop, kBulletDot, kBulletDot), Theme::accent(), kBulletDot / 2);
        markerHeight = dotTop + kBulletDot;
    } else if (ordered) {
        // The number sits on the text's first baseline (its own font differs).
        TextItem &number = *m_texts[indexItem];
        // Must match the frame computed before the text was placed. The number is right-aligned in
        // it: one 10 points wide starts at 3 + 22 - 10 = 15, so that numbers of different length
        // end at the same x.
        const qreal frame = std::max(kOrderedIndexWidth, std::ceil(number.size.width()));
        const qreal numberAscent = number.layout->lineCount() > 0
            ? number.layout->lineAt(0).ascent()
            : QFontMetricsF(number.font).ascent();
        // Moves the number down by the difference of the two ascents, but by at least
        // kOrderedIndexTop, which also applies when the number's ascent is the larger one.
        const qreal numberTop = std::max<qreal>(kOrderedIndexTop, firstAscent - numberAscent);
        placeText(indexItem, QPointF(markerX + frame - number.size.width(), top + numberTop));
        addTextOp(indexItem);
        markerHeight = numberTop + number.size.height();
    } else if (todo) {
        const qreal boxTop = std::max<qreal>(0, kTodoBoxTop + lineShift);
        Op symbol;
        symbol.kind = Op::Kind::symbol;
        symbol.rect = QRectF(markerX, top + boxTop, kTodoBox, kTodoBox);
        symbol.symbol
            = todo->isDone ? QStringLiteral("checkmark.square.fill") : QStringLiteral("square");
        symbol.color = todo->isDone ? Theme::success() : Theme::textTertiary();
        m_ops.push_back(symbol);
        markerHeight = boxTop + kTodoBox;
    }

    // The row is as high as the taller of text and marker, so a marker next to one short line
    // doesn't reach into the next block.
    const qreal textHeight = std::max(m_texts[item]->size.height(), metrics.height());
    return kItemPaddingV + std::max(markerHeight, textHeight) + kItemPaddingV;
}

// Wraps the text at the full available width, then shrinks the box to the widest line that came
// out.
qreal MarkdownPainter::layoutQuote(
    int index, const MarkdownBlock::Blockquote &quote, qreal y, qreal width)
{
    const qreal textX = kQuotePaddingH + kQuoteBar + kQuoteSpacing;
    // Kept at 1 or more because addText() reads a width of 0 or less as "don't wrap".
    const qreal available = std::max<qreal>(1, width - textX - kQuotePaddingH);
    const QFont font = Painting::font(kQuoteFont);
    const int item = addText(
        quote.text, true, font, Theme::textSecondary(), available, kQuoteLineSpacing, true, index);
    const QSizeF size(m_texts[item]->size.width(),
        std::max(m_texts[item]->size.height(), QFontMetricsF(font).height()));
    // Text starts at 10 + 3 + 10 = 23, so a quote 100.4 points wide gets a box of 23 + 101 + 10 =
    // 134, limited to the view's width.
    const QRectF box(0, y, std::min(width, textX + std::ceil(size.width()) + kQuotePaddingH),
        kQuotePaddingV + size.height() + kQuotePaddingV);
    addFill(box, Painting::withOpacity(Theme::mutedSurface(), 0.5), kQuoteRadius);
    addFill(QRectF(kQuotePaddingH, y + kQuotePaddingV, kQuoteBar, size.height()), Theme::accent(),
        kQuoteBarRadius);
    placeText(item, QPointF(textX, y + kQuotePaddingV));
    addTextOp(item);
    return box.height();
}

// Shapes and measures a text and returns its index in m_texts. It neither places nor draws it: the
// caller does that with placeText() and addTextOp(), once it knows the position from the measured
// size. A wrapWidth of 0 or less breaks lines at line feeds alone.
int MarkdownPainter::addText(const QString &source, bool inlineMarkdown, const QFont &font,
    const QColor &color, qreal wrapWidth, qreal lineSpacing, bool selectable, int block, int area)
{
    auto item = std::make_unique<TextItem>();
    const QString shownSource = displayText(source);
    // Parsing removes the inline markup, so run offsets, selections and copied text all refer to
    // the shown text. Code, labels and list numbers are taken literally and have no runs.
    const MarkdownInlineText text = inlineMarkdown ? MarkdownInlineText::parse(shownSource)
                                                   : MarkdownInlineText { shownSource, {} };
    item->plain = text.text;
    item->font = font;
    item->color = color;
    item->selectable = selectable;
    item->block = block;
    item->area = area;

    QString laidOut = text.text;
    // QTextLayout breaks a line at a line separator, not at a line feed. The replacement is one
    // for one, so the run offsets stay right.
    laidOut.replace(u'\n', QChar::LineSeparator);
    item->layout = std::make_unique<QTextLayout>(laidOut, font);
    QTextOption option;
    option.setWrapMode(
        wrapWidth > 0 ? QTextOption::WrapAtWordBoundaryOrAnywhere : QTextOption::NoWrap);
    // A tab stop every four spaces, measured in this text's font.
    option.setTabStopDistance(QFontMetricsF(font).horizontalAdvance(u' ') * 4);
    item->layout->setTextOption(option);

    QList<QTextLayout::FormatRange> formats;
    const QColor linkColor = Theme::accent();
    // Each run becomes one format range that carries all of its styles together, so bold, italic
    // and code can combine. Links are also recorded on the item, where linkAt() looks them up.
    for (const MarkdownInlineText::Run &run : text.runs) {
        QTextLayout::FormatRange range;
        range.start = int(run.start);
        range.length = int(run.length);
        if (run.styles & MarkdownInlineText::strong)
            range.format.setFontWeight(QFont::Bold);
        if (run.styles & MarkdownInlineText::emphasis)
            range.format.setFontItalic(true);
        if (run.styles & MarkdownInlineText::code) {
            range.format.setFontFamilies(monospacedFamilies());
            range.format.setFontFixedPitch(true);
        }
        if (run.styles & MarkdownInlineText::strikethrough)
            range.format.setFontStrikeOut(true);
        if (!run.link.isEmpty()) {
            range.format.setForeground(linkColor);
            item->links.append({ run.start, run.length, run.link });
        }
        formats.append(range);
    }
    item->layout->setFormats(formats);
    // Keeps the shaped text after endLayout(), as painting and hit tests use the layout again and
    // again.
    item->layout->setCacheEnabled(true);

    qreal y = 0;
    qreal widest = 0;
    int lines = 0;
    item->layout->beginLayout();
    for (QTextLine line = item->layout->createLine(); line.isValid();
         line = item->layout->createLine()) {
        // The width must be set before the line's height and text width are read. Unwrapped lines
        // get a width that no real line reaches.
        line.setLineWidth(wrapWidth > 0 ? wrapWidth : 1e7);
        // Two lines of 16 points with a spacing of 4 give 16 + 4 + 16 = 36.
        if (lines++ > 0)
            y += lineSpacing;
        line.setPosition(QPointF(0, y));
        y += line.height();
        widest = std::max(widest, line.naturalTextWidth());
    }
    item->layout->endLayout();
    item->size = QSizeF(widest, y);

    m_texts.push_back(std::move(item));
    return int(m_texts.size()) - 1;
}

void MarkdownPainter::placeText(int item, const QPointF &origin)
{
    m_texts[item]->origin = origin;
}

// With an area, rect and clip are in unscrolled coordinates and move with its offset; with -1 the
// fill stays in place.
void MarkdownPainter::addFill(const QRectF &rect, const QColor &color, qreal radius, int area,
    const QRectF &clip, qreal clipRadius)
{
    Op op;
    op.kind = Op::Kind::fill;
    op.rect = rect;
    op.color = color;
    op.radius = radius;
    op.area = area;
    op.clip = clip;
    op.clipRadius = clipRadius;
    m_ops.push_back(op);
}

void MarkdownPainter::addStroke(const QRectF &rect, const QColor &color, qreal radius, int area)
{
    Op op;
    op.kind = Op::Kind::stroke;
    op.rect = rect;
    op.color = color;
    op.radius = radius;
    op.area = area;
    m_ops.push_back(op);
}

void MarkdownPainter::addTextOp(int item, const QRectF &clip, qreal clipRadius)
{
    Op op;
    op.kind = Op::Kind::text;
    op.item = item;
    // Taken from the item, so that painting and hit testing apply the same scroll offset.
    op.area = m_texts[item]->area;
    op.clip = clip;
    op.clipRadius = clipRadius;
    m_ops.push_back(op);
}

// Draws the view with its top left at rect's and lays it out at rect's width first if needed. A
// null exposed rectangle means everything.
void MarkdownPainter::paint(QPainter &painter, const QRectF &rect, const QRectF &exposed)
{
    ensureLayout(rect.width());
    // Long texts: draw only what the exposed part of the view shows.
    const QRectF visible
        = (exposed.isNull() ? rect : exposed.intersected(rect)).translated(-rect.topLeft());
    painter.save();
    painter.setClipRect(rect, Qt::IntersectClip);
    painter.translate(rect.topLeft());
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    for (const Op &op : m_ops) {
        if (opBounds(op).intersects(visible))
            paintOp(painter, op);
    }
    // Drawn after all ops so that they lie on top of the content, and without the scroll offset,
    // as they belong to the viewport.
    for (const ScrollArea &area : m_areas) {
        const QRectF indicator = area.indicator();
        if (indicator.isValid()) {
            painter.setPen(Qt::NoPen);
            painter.setBrush(Painting::withOpacity(Theme::textTertiary(), 0.6));
            painter.drawRoundedRect(indicator, kIndicatorThickness / 2, kIndicatorThickness / 2);
        }
    }
    painter.restore();
}

QRectF MarkdownPainter::opBounds(const Op &op) const
{
    // An op's own rectangle ignores scrolling and could wrongly count as hidden, so the whole
    // viewport stands for it. A partly exposed table is therefore drawn with all its cells.
    if (op.area >= 0)
        return m_areas[op.area].viewport;
    const QRectF rect = op.kind == Op::Kind::text ? m_texts[op.item]->rect() : op.rect;
    return rect.adjusted(-1, -1, 1, 1); // italics and anti-aliasing reach a little beyond
}

void MarkdownPainter::paintOp(QPainter &painter, const Op &op) const
{
    painter.save();
    if (op.area >= 0) {
        const ScrollArea &area = m_areas[op.area];
        // The viewport clip has to come before the translation, which would otherwise shift the
        // window along with its content. The rounded clip comes after it, because it belongs to
        // the scrolled content.
        painter.setClipRect(area.viewport, Qt::IntersectClip);
        painter.translate(-area.offset, 0);
    }
    if (op.clip.isValid()) {
        QPainterPath clip;
        clip.addRoundedRect(op.clip, op.clipRadius, op.clipRadius);
        painter.setClipPath(clip, Qt::IntersectClip);
    }
    switch (op.kind) {
    case Op::Kind::fill:
        painter.setPen(Qt::NoPen);
        painter.setBrush(op.color);
        if (op.radius > 0)
            painter.drawRoundedRect(op.rect, op.radius, op.radius);
        else
            painter.drawRect(op.rect);
        break;
    case Op::Kind::stroke: {
        QPen pen(op.color, kLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        // A pen is centred on its path; moving the path in by half a line, and reducing the radius
        // likewise, keeps the whole border inside rect.
        const QRectF inside = op.rect.adjusted(kLine / 2, kLine / 2, -kLine / 2, -kLine / 2);
        painter.drawRoundedRect(inside, op.radius - kLine / 2, op.radius - kLine / 2);
        break;
    }
    case Op::Kind::symbol:
        Painting::paintSymbol(painter, op.rect, op.symbol, op.color);
        break;
    case Op::Kind::copyButton:
        Painting::paintCapsule(painter, op.rect, copyButton());
        break;
    case Op::Kind::text: {
        const TextItem &item = *m_texts[op.item];
        QList<QTextLayout::FormatRange> selections;
        if (hasSelection() && item.selectable) {
            // The cursor may lie before the anchor after a drag upwards, so the ends are sorted
            // first. This relies on TextPosition comparing by item, then by offset.
            const TextPosition from = std::min(*m_anchor, *m_cursor);
            const TextPosition to = std::max(*m_anchor, *m_cursor);
            if (op.item >= from.item && op.item <= to.item) {
                // For a selection from item 2, offset 5, to item 4, offset 3: item 2 is
                // highlighted from 5 to its end, item 3 completely, item 4 from 0 to 3.
                const qsizetype start = op.item == from.item ? from.offset : 0;
                const qsizetype end = op.item == to.item ? to.offset : item.plain.size();
                if (end > start) {
                    QTextLayout::FormatRange range;
                    range.start = int(start);
                    range.length = int(end - start);
                    const QPalette palette = QGuiApplication::palette();
                    range.format.setBackground(palette.color(QPalette::Highlight));
                    range.format.setForeground(palette.color(QPalette::HighlightedText));
                    selections.append(range);
                }
            }
        }
        painter.setPen(item.color);
        item.layout->draw(&painter, item.origin, selections);
        break;
    }
    }
    painter.restore();
}

// Hit testing

QRectF MarkdownPainter::itemRectOnScreen(int item) const
{
    const TextItem &text = *m_texts[item];
    QRectF rect = text.rect();
    if (text.area >= 0) {
        const ScrollArea &area = m_areas[text.area];
        rect = rect.translated(-area.offset, 0).intersected(area.viewport);
    }
    return rect;
}

// The reverse of the translation in paintOp(): with an offset of 50 and an origin at x = 10, a
// point at 30 is at 70 inside the text.
QPointF MarkdownPainter::toItem(int item, const QPointF &point) const
{
    const TextItem &text = *m_texts[item];
    const qreal offset = text.area >= 0 ? m_areas[text.area].offset : 0;
    return point + QPointF(offset, 0) - text.origin;
}

qsizetype MarkdownPainter::offsetInItem(int item, const QPointF &local) const
{
    const QTextLayout &layout = *m_texts[item]->layout;
    const int count = layout.lineCount();
    if (count == 0)
        return 0;
    // Takes the first line whose bottom lies below the point. The gap between two lines thus
    // counts to the lower one, a point above the text to the first line, and one below it to the
    // last.
    int index = count - 1;
    for (int i = 0; i < count; ++i) {
        const QTextLine line = layout.lineAt(i);
        if (local.y() < line.y() + line.height()) {
            index = i;
            break;
        }
    }
    const QTextLine line = layout.lineAt(index);
    return line.xToCursor(local.x());
}

std::optional<MarkdownPainter::TextPosition> MarkdownPainter::textPositionAt(
    const QPointF &point) const
{
    // An exact hit: a point outside the visible part of every selectable text gives no position.
    // nearestTextPosition() is the variant that looks for the closest one.
    for (int i = 0; i < int(m_texts.size()); ++i) {
        if (!m_texts[i]->selectable)
            continue;
        if (itemRectOnScreen(i).contains(point))
            return TextPosition { i, offsetInItem(i, toItem(i, point)) };
    }
    return std::nullopt;
}

MarkdownPainter::TextPosition MarkdownPainter::nearestTextPosition(const QPointF &point) const
{
    int best = -1;
    qreal bestDistance = 0;
    for (int i = 0; i < int(m_texts.size()); ++i) {
        if (!m_texts[i]->selectable)
            continue;
        const QRectF rect = itemRectOnScreen(i);
        // A text scrolled out of its viewport can't be a target. Empty texts have an empty
        // rectangle by nature and stay in, so an empty cell can still be reached.
        if (rect.isEmpty() && !m_texts[i]->plain.isEmpty())
            continue;
        const qreal dx = std::max({ rect.left() - point.x(), 0.0, point.x() - rect.right() });
        const qreal dy = std::max({ rect.top() - point.y(), 0.0, point.y() - rect.bottom() });
        // Rows first: a point beside a text belongs to it before a text above or below.
        const qreal distance = dy * 1000 + dx;
        if (best < 0 || distance < bestDistance) {
            best = i;
            bestDistance = distance;
        }
    }
    if (best < 0)
        return TextPosition {};
    const QRectF rect = itemRectOnScreen(best);
    // Above or below the chosen text the x position is ignored: the result is its start or its
    // end, so a drag past the last line takes in all of it.
    if (point.y() < rect.top())
        return TextPosition { best, 0 };
    if (point.y() > rect.bottom())
        return TextPosition { best, m_texts[best]->plain.size() };
    return TextPosition { best, offsetInItem(best, toItem(best, point)) };
}

QString MarkdownPainter::linkAt(const QPointF &point) const
{
    for (int i = 0; i < int(m_texts.size()); ++i) {
        const TextItem &item = *m_texts[i];
        if (item.links.isEmpty() || !itemRectOnScreen(i).contains(point))
            continue;
        const QPointF local = toItem(i, point);
        for (int l = 0; l < item.layout->lineCount(); ++l) {
            const QTextLine line = item.layout->lineAt(l);
            if (local.y() < line.y() || local.y() >= line.y() + line.height())
                continue;
            // xToCursor() returns a position even for points beyond the text, so without this test
            // the blank space after a link at the end of a line would count as the link.
            if (local.x() < 0 || local.x() > line.naturalTextWidth())
                return QString();
            // Asks for the character under the point, not the nearest gap between two: the right
            // half of a link's last letter still belongs to it. A link with start 4 and length 5
            // covers offsets 4 to 8.
            const int offset = line.xToCursor(local.x(), QTextLine::CursorOnCharacter);
            for (const TextItem::Link &link : item.links) {
                if (offset >= link.start && offset < link.start + link.length)
                    return link.destination;
            }
        }
        return QString();
    }
    return QString();
}

// Returns the index of the block, not of the button, or -1. Buttons don't scroll, so their
// rectangles are compared directly.
int MarkdownPainter::copyButtonAt(const QPointF &point) const
{
    for (const auto &[block, rect] : m_copyButtons) {
        if (rect.contains(point))
            return block;
    }
    return -1;
}

QString MarkdownPainter::codeOfBlock(int block) const
{
    // Accepts the -1 that copyButtonAt() returns for a miss; that and a block of another kind give
    // an empty string.
    if (block < 0 || block >= m_blocks.size())
        return QString();
    const auto *code = m_blocks.at(block).as<MarkdownBlock::CodeBlock>();
    return code ? code->code : QString();
}

int MarkdownPainter::scrollAreaAt(const QPointF &point) const
{
    // Also finds areas whose content fits; scrollBy() then returns false for them. In a code block
    // the viewport begins below the header.
    for (int i = 0; i < int(m_areas.size()); ++i) {
        if (m_areas[i].viewport.contains(point))
            return i;
    }
    return -1;
}

int MarkdownPainter::scrollIndicatorAt(const QPointF &point) const
{
    for (int i = 0; i < int(m_areas.size()); ++i) {
        const QRectF indicator = m_areas[i].indicator();
        // Three points more above and below turn the 4-point bar into a target 10 points high.
        if (indicator.isValid() && indicator.adjusted(0, -3, 0, 3).contains(point))
            return i;
    }
    return -1;
}

bool MarkdownPainter::scrollBy(int area, qreal dx)
{
    if (area < 0 || area >= int(m_areas.size()))
        return false;
    ScrollArea &scroll = m_areas[area];
    // With offset 90, range 100 and dx 30 the area stops at 100 and true is returned; the same
    // call again changes nothing and returns false, which tells the caller that no repaint is
    // needed.
    const qreal offset = std::clamp<qreal>(scroll.offset + dx, 0, scroll.range());
    if (offset == scroll.offset)
        return false;
    scroll.offset = offset;
    return true;
}

qreal MarkdownPainter::scrollOffset(int area) const
{
    return area >= 0 && area < int(m_areas.size()) ? m_areas[area].offset : 0;
}

qreal MarkdownPainter::scrollRange(int area) const
{
    return area >= 0 && area < int(m_areas.size()) ? m_areas[area].range() : 0;
}

qreal MarkdownPainter::scrollViewportWidth(int area) const
{
    return area >= 0 && area < int(m_areas.size()) ? m_areas[area].viewport.width() : 0;
}

// Selection

void MarkdownPainter::setSelection(TextPosition anchor, TextPosition cursor)
{
    // Just the item indices are checked here; the offsets must lie between 0 and the length of the
    // item's plain text. One bad index clears the whole selection.
    const auto valid
        = [this](const TextPosition &p) { return p.item >= 0 && p.item < int(m_texts.size()); };
    if (!valid(anchor) || !valid(cursor)) {
        clearSelection();
        return;
    }
    m_anchor = anchor;
    m_cursor = cursor;
}

void MarkdownPainter::selectWordAt(TextPosition position)
{
    if (position.item < 0 || position.item >= int(m_texts.size()))
        return;
    const QString &text = m_texts[position.item]->plain;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Word, text);
    finder.setPosition(position.offset);
    // At the start of a word the position itself is the start; going to the previous boundary
    // would take in what precedes it. In "foo bar", offsets 4 and 5 both select 4 to 7.
    qsizetype start
        = finder.isAtBoundary() && (finder.boundaryReasons() & QTextBoundaryFinder::StartOfItem)
        ? position.offset
        : finder.toPreviousBoundary();
    // The search backwards may have moved the finder, so it starts again from the position.
    finder.setPosition(position.offset);
    qsizetype end = finder.toNextBoundary();
    if (start < 0)
        start = 0;
    // No boundary follows the end of the text, where the finder returns -1: offset 7 in "foo bar"
    // still selects 4 to 7.
    if (end < 0)
        end = text.size();
    setSelection({ position.item, start }, { position.item, end });
}

// Spans from the first to the last selectable text. Unselectable ones in between fall inside the
// range, but painting and copying skip them.
void MarkdownPainter::selectAll()
{
    int first = -1;
    int last = -1;
    for (int i = 0; i < int(m_texts.size()); ++i) {
        if (!m_texts[i]->selectable)
            continue;
        if (first < 0)
            first = i;
        last = i;
    }
    // With nothing selectable, the current selection is left as it is.
    if (first < 0)
        return;
    setSelection({ first, 0 }, { last, m_texts[last]->plain.size() });
}

void MarkdownPainter::clearSelection()
{
    m_anchor.reset();
    m_cursor.reset();
}

bool MarkdownPainter::hasSelection() const
{
    // Equal ends, as after a plain click, are a caret position and not a selection.
    return m_anchor && m_cursor && *m_anchor != *m_cursor;
}

QString MarkdownPainter::selectedText() const
{
    if (!hasSelection())
        return QString();
    const TextPosition from = std::min(*m_anchor, *m_cursor);
    const TextPosition to = std::max(*m_anchor, *m_cursor);
    QStringList parts;
    // Joins the texts with line feeds in layout order, so each table cell ends up on its own line.
    for (int i = from.item; i <= to.item; ++i) {
        const TextItem &item = *m_texts[i];
        if (!item.selectable)
            continue;
        const qsizetype start = i == from.item ? from.offset : 0;
        const qsizetype end = i == to.item ? to.offset : item.plain.size();
        // An empty text in the middle still adds its empty line. At either end, a text with
        // nothing selected is left out, so a drag that starts at the very end of one text doesn't
        // copy a leading line feed.
        if (end > start || (i != from.item && i != to.item))
            parts.append(item.plain.mid(start, end - start));
    }
    return parts.join(u'\n');
}

// What is shown

QList<MarkdownPainter::ShownText> MarkdownPainter::shownTexts() const
{
    // The rectangles are those of the layout, without scroll offsets and not cut to a viewport.
    QList<ShownText> shown;
    for (const auto &item : m_texts)
        shown.append(
            { item->plain, item->rect(), item->font, item->color, item->selectable, item->block });
    return shown;
}

QList<QRectF> MarkdownPainter::blockRects() const
{
    // One rectangle per block in text order, spacing not included; none while the placeholder is
    // shown.
    return m_blockRects;
}

QList<QRectF> MarkdownPainter::copyButtonRects() const
{
    QList<QRectF> rects;
    for (const auto &[block, rect] : m_copyButtons)
        rects.append(rect);
    return rects;
}
