/*
 * Draws line numbers level with the rows of a text view that it only reads from. updateLineStarts
 * stores the line starts and sets the width; paintEvent then asks the text view for the characters
 * in view, turns both ends into lines through lineIndexForCharacter, and places each number at the
 * height the text view reports for that line's start. Scrolling isn't tracked here, so the owner
 * has to call update() when the view moves.
 */
#include "core/ui/SublimeLineNumberGutterView.h"

#include "core/Fonts.h"
#include "core/text/TextLineIndex.h"
#include "core/ui/SublimeInnerTextView.h"
#include "core/ui/SublimeScrollView.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

SublimeLineNumberGutterView::SublimeLineNumberGutterView(QWidget *parent)
    : QWidget(parent)
    , m_font(Fonts::monospaced(11))
{ }

void SublimeLineNumberGutterView::setTextView(
    SublimeInnerTextView *textView, SublimeScrollView *scrollView)
{
    m_textView = textView;
    m_scrollView = scrollView;
    update();
}

qreal SublimeLineNumberGutterView::widthForLineCount(qint64 lines)
{
    // Each division by 10 adds a digit: 1000 goes to 100, 10, 1, so 4 digits and a width of 54. Up
    // to 99 lines give 38, and zero or negative counts are treated as 1.
    int digits = 1;
    for (qint64 rest = std::max<qint64>(lines, 1); rest >= 10; rest /= 10)
        ++digits;
    return std::max(digits, 2) * 8 + 22;
}

void SublimeLineNumberGutterView::updateLineStarts(const QList<qint64> &starts)
{
    m_lineStartIndices = starts;
    // An empty list still counts as one line, but the stored list stays empty and paintEvent then
    // draws no numbers.
    m_totalLines = std::max<qint64>(starts.size(), 1);
    const qreal wanted = widthForLineCount(m_totalLines);
    // One more digit moves the width by 8, so going from 99 to 100 lines (38 to 46) passes this
    // test. The width is stored before the callback so that a layout run from it reads the new
    // value.
    if (std::abs(wanted - m_gutterWidth) > 1) {
        m_gutterWidth = wanted;
        if (onWidthChanged)
            onWidthChanged();
    }
    update();
}

qint64 SublimeLineNumberGutterView::lineIndexForCharacter(qint64 offset) const
{
    if (m_lineStartIndices.isEmpty())
        return 0;
    return TextLineIndex::lastStartNotAfter(m_lineStartIndices, offset);
}

void SublimeLineNumberGutterView::setColors(
    const QColor &numbers, const QColor &separator, const QColor &background)
{
    m_textColor = numbers;
    m_separatorColor = separator;
    m_backgroundColor = background;
    update();
}

void SublimeLineNumberGutterView::paintEvent(QPaintEvent *)
{
    // Cleared ahead of the early returns, so a paint that draws no numbers doesn't leave the
    // previous list behind.
    m_drawnNumbers.clear();
    if (!m_textView || !m_scrollView)
        return;
    QPainter painter(this);
    painter.fillRect(rect(), m_backgroundColor);
    painter.setPen(QPen(m_separatorColor, 1));
    // A 1-wide pen centred half a point inside the edge fills exactly the last point of the width.
    painter.drawLine(QPointF(width() - 0.5, 0), QPointF(width() - 0.5, height()));

    const auto [startOffset, endOffset] = m_textView->visibleCharacterRange();
    if (endOffset < startOffset || m_lineStartIndices.isEmpty())
        return;
    const qint64 first = lineIndexForCharacter(startOffset);
    // One line past the range is included, clamped to the last index: with 10 lines and the end in
    // line index 9, min(10, 9) keeps 9.
    const qint64 last
        = std::min<qint64>(lineIndexForCharacter(endOffset) + 1, m_lineStartIndices.size() - 1);
    if (last < first)
        return;

    painter.setFont(m_font);
    painter.setPen(m_textColor);
    const qreal rowHeight = m_textView->rowHeight();
    const qreal textBaseline = m_textView->baseline();
    const QFontMetricsF metrics(m_font);
    for (qint64 line = first; line <= last; ++line) {
        // The text view's coordinate is used unconverted, so both widgets need their tops at the
        // same height. A wrapped line whose first row has scrolled off above gets no number.
        const qreal y = m_textView->yForOffset(m_lineStartIndices.at(line));
        if (y + rowHeight < 0 || y > height())
            continue;
        const QString number = QString::number(line + 1);
        const qreal x = width() - 8 - metrics.horizontalAdvance(number);
        painter.drawText(QPointF(x, y + textBaseline), number);
        m_drawnNumbers.append(line + 1);
    }
}
