#include "core/ui/SublimeInnerTextView.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/SublimeScrollView.h"

#include <QClipboard>
#include <QGlyphRun>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QScreen>
#include <QScrollBar>
#include <QTextLayout>

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace {

// The monospaced font at 12.5 points: QFont has no fractional pixel size, so through points.
QFont makeTextFont()
{
    QFont font = Fonts::monospaced(13);
    const QScreen *screen = QGuiApplication::primaryScreen();
    const qreal dpi = screen ? screen->logicalDotsPerInchY() : 96.0;
    font.setPointSizeF(12.5 * 72.0 / dpi);
    font.setKerning(false);
    font.setStyleStrategy(QFont::PreferNoShaping);
    return font;
}

bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c == u'_' || c.isMark();
}

// How a run of characters is drawn: plain ASCII, other text of one cell a character, wide text
// of two, a control picture.
enum class RunKind { ascii, narrow, wide, control };

RunKind kindOf(char16_t c, int cells)
{
    if (c == u'\t' || c < 0x80)
        return TextLineIndex::isControl(c) ? RunKind::control : RunKind::ascii;
    return cells >= 2 ? RunKind::wide : RunKind::narrow;
}

// The characters of a text, each a whole scalar (a surrogate pair together).
QStringList scalarsOf(const QString &text)
{
    QStringList scalars;
    for (qsizetype i = 0; i < text.size();) {
        const qsizetype length = i + 1 < text.size() && text.at(i).isHighSurrogate() ? 2 : 1;
        scalars.append(text.sliced(i, length));
        i += length;
    }
    return scalars;
}

// The glyph a mark is drawn with: the monospaced font's own, else that of the fallback font text
// layout picks for it.
std::optional<std::pair<QRawFont, quint32>> markGlyph(
    const QRawFont &font, const QFont &textFont, const QString &mark)
{
    const QList<quint32> glyphs = font.glyphIndexesForString(mark);
    if (glyphs.size() == 1 && glyphs.first() != 0)
        return std::pair { font, glyphs.first() };
    QTextLayout layout(mark, textFont);
    layout.beginLayout();
    layout.createLine();
    layout.endLayout();
    for (const QGlyphRun &run : layout.glyphRuns()) {
        for (const quint32 glyph : run.glyphIndexes()) {
            if (glyph != 0)
                return std::pair { run.rawFont(), glyph };
        }
    }
    return std::nullopt;
}

// Draws a letter with its combining marks centred in its cells (left edge x, width room). The
// cluster is composed first ("e" and U+0301 are "é"), and what composes into a character of the
// font is drawn as that character. Marks left over are drawn from their glyphs centred over the
// letter, each one above it stacked over the one before, as a shaper's fallback does:
// the monospaced font has no mark positions, so drawn as text a mark lands in the next cell.
void paintCluster(QPainter &painter, const QFontMetricsF &metrics, const QRawFont &font,
    const QString &cluster, qreal x, qreal room, qreal baseline)
{
    QStringList scalars = scalarsOf(cluster.normalized(QString::NormalizationForm_C));
    if (scalars.isEmpty() || !metrics.inFontUcs4(scalars.first().toUcs4().value(0)))
        scalars = scalarsOf(cluster);
    const QString base = scalars.takeFirst();
    painter.drawText(QPointF(x + (room - metrics.horizontalAdvance(base)) / 2, baseline), base);
    if (scalars.isEmpty())
        return;
    const qreal centre = x + room / 2;
    std::optional<qreal> aboveTop; // top of the last mark drawn above the letter
    if (base != cluster.first(base.size())) // a composed letter carries its first accent
        aboveTop = metrics.tightBoundingRect(base).top();
    for (const QString &mark : scalars) {
        const auto glyph = markGlyph(font, painter.font(), mark);
        if (!glyph)
            continue; // a mark no installed font draws
        const QRectF ink = glyph->first.pathForGlyph(glyph->second).boundingRect();
        if (ink.isEmpty())
            continue;
        qreal lift = 0;
        if (ink.bottom() < 0) { // above the baseline
            if (aboveTop && ink.bottom() > *aboveTop - 1)
                lift = ink.bottom() - (*aboveTop - 1);
            aboveTop = ink.top() - lift;
        }
        QGlyphRun run;
        run.setRawFont(glyph->first);
        run.setGlyphIndexes({ glyph->second });
        run.setPositions({ QPointF() });
        painter.drawGlyphRun(QPointF(centre - ink.center().x(), baseline - lift), run);
    }
}

const QColor kFindIndicatorFill(0xFF, 0xDD, 0x33);
const QColor kFindIndicatorText(0x1A, 0x1A, 0x1A);

// Cells a row without wrap starts drawing before the first cell in view.
constexpr qint64 kLeadCells = 4;

} // namespace

SublimeInnerTextView::SublimeInnerTextView(SublimeScrollView *scrollView)
    : QWidget(scrollView)
    , m_scrollView(scrollView)
    , m_font(makeTextFont())
    , m_markFont(QRawFont::fromFont(m_font))
{
    const QFontMetricsF metrics(m_font);
    m_cellWidth = metrics.horizontalAdvance(QLatin1Char('a'));
    m_ascent = std::ceil(metrics.ascent());
    m_rowHeight = std::ceil(metrics.ascent()) + std::ceil(metrics.descent());
    setCursor(Qt::IBeamCursor);
    setAttribute(Qt::WA_OpaquePaintEvent, false);
    m_index = TextLineIndex::build(QStringView());
    m_indicatorTimer.setSingleShot(true);
    m_indicatorTimer.setInterval(500);
    connect(&m_indicatorTimer, &QTimer::timeout, this, [this] {
        m_indicatorStart = m_indicatorEnd = 0;
        update();
    });
}

void SublimeInnerTextView::setText(const QString &text, const TextLineIndex::Index &index)
{
    m_text = text;
    m_index = index;
    m_anchor = m_cursor = 0;
    m_indicatorStart = m_indicatorEnd = 0;
    m_indicatorTimer.stop();
    m_columns = -1; // rows are rebuilt
    relayout();
    m_scrollView->verticalScrollBar()->setValue(0);
    m_scrollView->horizontalScrollBar()->setValue(0);
    update();
}

void SublimeInnerTextView::setIndex(const TextLineIndex::Index &index)
{
    const qsizetype top = rowSpan(std::max<qint64>(0, qint64(scrollY() / m_rowHeight))).start;
    const bool atTop = scrollY() <= 0;
    m_index = index;
    m_columns = -1;
    relayout();
    if (!atTop)
        m_scrollView->verticalScrollBar()->setValue(int(rowOfOffset(top) * m_rowHeight));
    update();
    emit layoutChanged();
}

qsizetype SublimeInnerTextView::segmentOfRow(qint64 row) const
{
    row = std::clamp<qint64>(row, 0, std::max<qint64>(rowCount() - 1, 0));
    if (m_columns <= 0 || m_rowPrefix.isEmpty())
        return qsizetype(row);
    const auto it = std::upper_bound(m_rowPrefix.cbegin(), m_rowPrefix.cend() - 1, quint32(row));
    return qsizetype(it - m_rowPrefix.cbegin()) - 1;
}

void SublimeInnerTextView::setSoftWrap(bool softWrap)
{
    if (softWrap == m_softWrap)
        return;
    const qsizetype top = rowSpan(std::max<qint64>(0, qint64(scrollY() / m_rowHeight))).start;
    m_softWrap = softWrap;
    m_columns = -1;
    relayout();
    m_scrollView->horizontalScrollBar()->setValue(0);
    m_scrollView->verticalScrollBar()->setValue(int(rowOfOffset(top) * m_rowHeight));
    update();
    emit layoutChanged();
}

void SublimeInnerTextView::setTextColor(const QColor &color)
{
    m_textColor = color;
    update();
}

qreal SublimeInnerTextView::estimatedContentWidth() const
{
    // The estimate counts a tab as one cell; a line of tabs is wider than that, and a row is never
    // wrapped without wrap, so the range also reaches the widest line's real cells (counted by the
    // same index job, no layout): no text is ever out of reach.
    const qint64 widest = std::max(m_index.widestEstimate, m_index.widestCells);
    return qreal(widest) * m_cellWidth + 2 * kInset + 4;
}

void SublimeInnerTextView::relayout()
{
    const qreal available = std::max<qreal>(m_scrollView->viewport()->width(), 100);
    qint64 columns = 0;
    if (m_softWrap)
        columns = std::max<qint64>(1, qint64(std::floor((available - 2 * kInset) / m_cellWidth)));
    if (columns != m_columns) {
        m_columns = columns;
        rebuildRows();
    }

    QScrollBar *horizontal = m_scrollView->horizontalScrollBar();
    const qreal content = estimatedContentWidth();
    if (m_softWrap || content <= available) {
        horizontal->setRange(0, 0);
    } else {
        horizontal->setRange(0,
            int(std::min<qreal>(std::ceil(content - available), std::numeric_limits<int>::max())));
        horizontal->setPageStep(int(available));
        horizontal->setSingleStep(int(std::ceil(m_cellWidth * 3)));
    }

    QScrollBar *vertical = m_scrollView->verticalScrollBar();
    const qreal height = qreal(rowCount()) * m_rowHeight + 2 * kInset;
    const qreal viewportHeight = m_scrollView->viewport()->height();
    vertical->setRange(0,
        int(std::min<qreal>(std::max<qreal>(0, std::ceil(height - viewportHeight)),
            std::numeric_limits<int>::max())));
    vertical->setPageStep(std::max(1, int(viewportHeight - m_rowHeight)));
    vertical->setSingleStep(int(m_rowHeight));
    update();
    emit layoutChanged();
}

void SublimeInnerTextView::rebuildRows()
{
    m_rowPrefix.clear();
    if (m_columns <= 0)
        return;
    const qsizetype count = m_index.segmentCount();
    m_rowPrefix.resize(count + 1);
    quint64 rows = 0;
    const quint32 *cells = m_index.segmentCells.constData();
    quint32 *prefix = m_rowPrefix.data();
    for (qsizetype i = 0; i < count; ++i) {
        prefix[i] = quint32(std::min<quint64>(rows, std::numeric_limits<quint32>::max()));
        rows += quint64(TextLineIndex::rowsForCells(cells[i], m_columns));
    }
    prefix[count] = quint32(std::min<quint64>(rows, std::numeric_limits<quint32>::max()));
}

qint64 SublimeInnerTextView::rowCount() const
{
    if (m_columns > 0 && !m_rowPrefix.isEmpty())
        return m_rowPrefix.last();
    return m_index.segmentCount();
}

qint64 SublimeInnerTextView::rowsOfSegment(qsizetype segment) const
{
    if (m_columns <= 0)
        return 1;
    return TextLineIndex::rowsForCells(m_index.segmentCells.at(segment), m_columns);
}

SublimeInnerTextView::RowSpan SublimeInnerTextView::rowSpan(qint64 row) const
{
    RowSpan span;
    row = std::clamp<qint64>(row, 0, std::max<qint64>(rowCount() - 1, 0));
    const qsizetype segment = segmentOfRow(row);
    span.segment = segment;
    if (m_columns <= 0 || m_rowPrefix.isEmpty()) {
        span.start = qsizetype(m_index.segmentStarts.at(span.segment));
        span.end = TextLineIndex::segmentEnd(m_text, m_index, span.segment);
        return span;
    }
    span.rowInSegment = row - m_rowPrefix.at(segment);
    const TextLineIndex::Position start
        = TextLineIndex::seek(m_text, m_index, span.segment, span.rowInSegment * m_columns);
    span.start = start.offset;
    span.startCell = start.cell;
    if (span.rowInSegment + 1 < rowsOfSegment(segment))
        span.end = TextLineIndex::seek(
            m_text, m_index, span.segment, (span.rowInSegment + 1) * m_columns)
                       .offset;
    else
        span.end = TextLineIndex::segmentEnd(m_text, m_index, span.segment);
    span.end = std::max(span.end, span.start);
    return span;
}

qint64 SublimeInnerTextView::rowOfOffset(qsizetype offset) const
{
    const qsizetype segment = TextLineIndex::segmentAt(m_index, offset);
    if (m_columns <= 0 || m_rowPrefix.isEmpty())
        return segment;
    const qint64 cell = TextLineIndex::cellAt(m_text, m_index, segment, offset);
    const qint64 inSegment = std::min<qint64>(cell / m_columns, rowsOfSegment(segment) - 1);
    return m_rowPrefix.at(segment) + inSegment;
}

qreal SublimeInnerTextView::scrollX() const
{
    return m_scrollView->horizontalScrollBar()->value();
}
qreal SublimeInnerTextView::scrollY() const
{
    return m_scrollView->verticalScrollBar()->value();
}

qreal SublimeInnerTextView::yForOffset(qsizetype offset) const
{
    return kInset + qreal(rowOfOffset(offset)) * m_rowHeight - scrollY();
}

qreal SublimeInnerTextView::xForOffset(qsizetype offset) const
{
    const qsizetype segment = TextLineIndex::segmentAt(m_index, offset);
    const qint64 cell = TextLineIndex::cellAt(m_text, m_index, segment, offset);
    const qint64 rowStart = m_columns > 0 ? rowSpan(rowOfOffset(offset)).startCell : 0;
    return kInset + qreal(cell - rowStart) * m_cellWidth - scrollX();
}

qsizetype SublimeInnerTextView::offsetAt(QPointF point) const
{
    const qint64 row
        = std::clamp<qint64>(qint64(std::floor((point.y() + scrollY() - kInset) / m_rowHeight)), 0,
            std::max<qint64>(rowCount() - 1, 0));
    const RowSpan span = rowSpan(row);
    const qint64 cell = std::llround((point.x() + scrollX() - kInset) / m_cellWidth);
    const TextLineIndex::Position position = TextLineIndex::seek(
        m_text, m_index, span.segment, std::max(cell, qint64(0)) + span.startCell);
    return std::clamp(position.offset, span.start, span.end);
}

std::pair<qsizetype, qsizetype> SublimeInnerTextView::visibleCharacterRange() const
{
    if (rowCount() <= 0)
        return { 0, -1 };
    const qint64 first = qint64(std::max<qreal>(0, std::floor((scrollY() - kInset) / m_rowHeight)));
    const qint64 last = qint64(std::floor((scrollY() + height() - kInset) / m_rowHeight));
    if (first >= rowCount())
        return { 0, -1 };
    return { rowSpan(first).start, rowSpan(std::min(last, rowCount() - 1)).end };
}

std::pair<qsizetype, qsizetype> SublimeInnerTextView::selectedRange() const
{
    return { std::min(m_anchor, m_cursor), std::max(m_anchor, m_cursor) };
}

void SublimeInnerTextView::setSelection(qsizetype anchor, qsizetype cursor)
{
    m_anchor = std::clamp<qsizetype>(anchor, 0, m_text.size());
    m_cursor = std::clamp<qsizetype>(cursor, 0, m_text.size());
    update();
}

QString SublimeInnerTextView::selectedText() const
{
    const auto [start, end] = selectedRange();
    return m_text.mid(start, end - start);
}

void SublimeInnerTextView::selectAll()
{
    setSelection(0, m_text.size());
}

void SublimeInnerTextView::copy() const
{
    const auto [start, end] = selectedRange();
    if (end > start)
        QGuiApplication::clipboard()->setText(selectedText());
}

void SublimeInnerTextView::scrollOffsetIntoView(qsizetype offset)
{
    QScrollBar *vertical = m_scrollView->verticalScrollBar();
    const qreal top = kInset + qreal(rowOfOffset(offset)) * m_rowHeight;
    const qreal viewportHeight = m_scrollView->viewport()->height();
    if (top < scrollY() || top + m_rowHeight > scrollY() + viewportHeight)
        vertical->setValue(int(top - viewportHeight / 3));
    if (m_columns <= 0) {
        QScrollBar *horizontal = m_scrollView->horizontalScrollBar();
        const qreal x = xForOffset(offset) + scrollX();
        const qreal viewportWidth = m_scrollView->viewport()->width();
        if (x < scrollX() || x + m_cellWidth > scrollX() + viewportWidth)
            horizontal->setValue(int(x - viewportWidth / 3));
    }
}

void SublimeInnerTextView::showFindIndicator(qsizetype start, qsizetype end)
{
    m_indicatorStart = start;
    m_indicatorEnd = end;
    m_indicatorTimer.start();
    update();
}

bool SublimeInnerTextView::isKeyEquivalent(const QKeyEvent *event)
{
    return event->modifiers().testFlag(Qt::ControlModifier)
        && (event->key() == Qt::Key_A || event->key() == Qt::Key_C);
}

bool SublimeInnerTextView::performKeyEquivalent(const QKeyEvent *event)
{
    if (!isKeyEquivalent(event))
        return false;
    if (event->key() == Qt::Key_A)
        selectAll();
    else
        copy();
    return true;
}

void SublimeInnerTextView::paintEvent(QPaintEvent *)
{
    if (rowCount() <= 0)
        return;
    QPainter painter(this);
    painter.setFont(m_font);
    const qint64 first = qint64(std::max<qreal>(0, std::floor((scrollY() - kInset) / m_rowHeight)));
    const qint64 last = std::min<qint64>(
        rowCount() - 1, qint64(std::floor((scrollY() + height() - kInset) / m_rowHeight)));
    const auto [selectionStart, selectionEnd] = selectedRange();
    for (qint64 row = first; row <= last; ++row)
        paintRow(painter, row, kInset + qreal(row) * m_rowHeight - scrollY(), selectionStart,
            selectionEnd);
}

void SublimeInnerTextView::paintRow(
    QPainter &painter, qint64 row, qreal y, qsizetype selectionStart, qsizetype selectionEnd)
{
    const RowSpan span = rowSpan(row);
    const qreal originX = kInset - scrollX() - qreal(span.startCell) * m_cellWidth;
    // The cells in view (without wrap a long line is drawn only there).
    const qint64 firstCell
        = span.startCell + qint64(std::floor((scrollX() - kInset) / m_cellWidth)) - 1;
    const qint64 lastCell
        = span.startCell + qint64(std::ceil((scrollX() + width()) / m_cellWidth)) + 1;

    TextLineIndex::Position position { span.start, span.startCell };
    // Without wrap, start a few cells early so a tab or wide character reaching into view shows.
    if (m_columns <= 0 && firstCell > kLeadCells)
        position = TextLineIndex::seek(m_text, m_index, span.segment, firstCell - kLeadCells);

    const char16_t *data = reinterpret_cast<const char16_t *>(m_text.utf16());
    struct Run
    {
        QString text;
        qint64 cell = 0;
        qint64 endCell = 0;
        RunKind kind = RunKind::ascii;
        bool found = false;
        bool hasMarks = false; // a letter with combining marks, drawn as one cluster
    };
    QList<Run> runs;
    qreal selectionLeft = -1;
    qreal selectionRight = -1;
    qreal foundLeft = -1;
    qreal foundRight = -1;
    qint64 cell = position.cell;
    for (qsizetype i = position.offset; i < span.end && cell <= lastCell; ++i) {
        const char16_t c = data[i];
        const int cells = TextLineIndex::charCells(data, i, m_text.size(), cell);
        const bool found = i >= m_indicatorStart && i < m_indicatorEnd;
        const qreal left = originX + qreal(cell) * m_cellWidth;
        const qreal right = left + qreal(cells) * m_cellWidth;
        if (i >= selectionStart && i < selectionEnd) {
            if (selectionLeft < 0)
                selectionLeft = left;
            selectionRight = right;
        }
        if (found) {
            if (foundLeft < 0)
                foundLeft = left;
            foundRight = right;
        }
        // ASCII runs are drawn whole at their first cell; a new run starts where the kind
        // changes and at the find indicator's edges. Every other character is a run of its own,
        // drawn at its own width in the middle of its cells, so a letter that the font draws wider
        // or narrower than a cell never shifts the next one. A character of no cells (the low half
        // of a surrogate pair, a combining mark) goes with the one before it; a letter with marks
        // is a run of its own too, even an ASCII one, so its marks are drawn onto it.
        if (cells == 0 && c != u'\t' && !runs.isEmpty()) {
            const bool isMark = !QChar::isLowSurrogate(c);
            Run &last = runs.last();
            if (isMark && last.kind == RunKind::ascii && !last.text.isEmpty()) {
                const QChar base = last.text.back();
                last.text.chop(1);
                last.endCell -= 1;
                const Run cluster { QString(base), last.endCell, last.endCell + 1, RunKind::narrow,
                    last.found, true };
                if (last.text.isEmpty())
                    last = cluster;
                else
                    runs.append(cluster);
            }
            runs.last().hasMarks = runs.last().hasMarks || isMark;
            runs.last().text.append(QChar(c));
        } else {
            const RunKind kind = kindOf(c, cells);
            if (runs.isEmpty() || runs.last().kind != kind || kind != RunKind::ascii
                || runs.last().found != found || runs.last().endCell != cell)
                runs.append(Run { QString(), cell, cell, kind, found });
            if (c == u'\t')
                runs.last().text.append(QString(cells, u' '));
            else
                runs.last().text.append(QChar(TextLineIndex::displayChar(c)));
        }
        cell += cells;
        runs.last().endCell = cell;
    }
    // A selection that goes on past the row's end shows one more cell for the line break.
    if (selectionEnd > span.end && selectionStart <= span.end && span.end < m_text.size()
        && span.rowInSegment + 1 >= rowsOfSegment(span.segment)) {
        const qreal breakLeft = originX + qreal(cell) * m_cellWidth;
        if (selectionLeft < 0)
            selectionLeft = breakLeft;
        selectionRight = breakLeft + m_cellWidth;
    }
    if (selectionRight > selectionLeft)
        painter.fillRect(QRectF(selectionLeft, y, selectionRight - selectionLeft, m_rowHeight),
            Painting::withOpacity(Theme::accent(), 0.28));
    if (foundRight > foundLeft) {
        painter.setRenderHint(QPainter::Antialiasing, true);
        Painting::paintRoundedRect(painter,
            QRectF(foundLeft - 1, y, foundRight - foundLeft + 2, m_rowHeight), 3,
            kFindIndicatorFill, QColor(), 0,
            Painting::Shadow { QColor(0, 0, 0, 90), 3, QPointF(0, 1) });
    }
    const QFontMetricsF metrics(m_font);
    for (const Run &run : runs) {
        painter.setPen(run.found ? kFindIndicatorText : m_textColor);
        const qreal x = originX + qreal(run.cell) * m_cellWidth;
        if (run.kind == RunKind::control) {
            // One cell, whatever the fallback font's advance.
            const QRectF box(x, y, m_cellWidth, m_rowHeight);
            painter.save();
            painter.setClipRect(box.adjusted(-1, 0, 1, 0));
            painter.drawText(box, Qt::AlignCenter, run.text);
            painter.restore();
        } else if (run.kind == RunKind::ascii) {
            painter.drawText(QPointF(x, y + m_ascent), run.text);
        } else if (run.hasMarks) {
            paintCluster(painter, metrics, m_markFont, run.text, x,
                qreal(run.endCell - run.cell) * m_cellWidth, y + m_ascent);
        } else {
            const qreal room = qreal(run.endCell - run.cell) * m_cellWidth;
            painter.drawText(
                QPointF(x + (room - metrics.horizontalAdvance(run.text)) / 2, y + m_ascent),
                run.text);
        }
    }
}

void SublimeInnerTextView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    m_scrollView->setFocus(Qt::MouseFocusReason);
    const qsizetype offset = offsetAt(event->position());
    if (event->modifiers().testFlag(Qt::ShiftModifier))
        m_cursor = offset;
    else
        m_anchor = m_cursor = offset;
    m_dragging = true;
    update();
}

void SublimeInnerTextView::mouseMoveEvent(QMouseEvent *event)
{
    if (!m_dragging)
        return;
    // Dragging past an edge scrolls on.
    const QPointF point = event->position();
    QScrollBar *vertical = m_scrollView->verticalScrollBar();
    if (point.y() < 0)
        vertical->setValue(vertical->value() + int(point.y()));
    else if (point.y() > height())
        vertical->setValue(vertical->value() + int(point.y() - height()));
    m_cursor = offsetAt(point);
    update();
}

void SublimeInnerTextView::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton)
        m_dragging = false;
}

void SublimeInnerTextView::mouseDoubleClickEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return;
    const qsizetype offset = offsetAt(event->position());
    qsizetype start = offset;
    qsizetype end = offset;
    // The word under the point: the character at offset or, at a word's end, the one before it.
    if (end < m_text.size() && isWordCharacter(m_text.at(end))) {
        while (end < m_text.size() && isWordCharacter(m_text.at(end)))
            ++end;
        while (start > 0 && isWordCharacter(m_text.at(start - 1)))
            --start;
    } else if (start > 0 && isWordCharacter(m_text.at(start - 1))) {
        while (start > 0 && isWordCharacter(m_text.at(start - 1)))
            --start;
    } else if (end < m_text.size()) {
        ++end;
    }
    m_anchor = start;
    m_cursor = end;
    m_dragging = false;
    update();
}
