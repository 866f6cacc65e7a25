/*
 * Paints a small table whose rows share one height taken from the fonts, so sizeHint() and
 * paintEvent() agree without measuring every text. setRows() replaces the whole list and decides
 * whether a repaint is enough or the layout must be asked too.
 */
#include "features/pdftools/views/PdfFiguresBox.h"

#include "features/pdftools/views/PdfToolPieces.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QFont figureLabelFont()
{
    return Painting::font(11.5);
}

QFont figureFont()
{
    return PdfToolPieces::monospacedFont(11.5, QFont::DemiBold);
}

} // namespace

namespace {
// One digit and one Chinese character stand for the two fonts; the taller sets the height of a
// row.
qreal figureRowHeight()
{
    return std::max(Painting::textSize(QStringLiteral("0"), figureFont()).height(),
        Painting::textSize(QStringLiteral("页"), figureLabelFont()).height());
}
} // namespace

PdfFiguresBox::PdfFiguresBox(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

void PdfFiguresBox::setRows(const QList<Row> &rows)
{
    if (rows == m_rows)
        return;
    // Of the rows, sizeHint() uses just the count, so changed texts or tints need no new layout.
    const bool resized = rows.size() != m_rows.size();
    m_rows = rows;
    if (resized)
        updateGeometry();
    update();
}

QSize PdfFiguresBox::sizeHint() const
{
    // An empty list keeps the height of one row. Three rows of 15 give 20 + 45 + 16 = 81.
    const qsizetype rows = std::max<qsizetype>(1, m_rows.size());
    return QSize(200, int(std::ceil(20 + rows * figureRowHeight() + (rows - 1) * 8)));
}

void PdfFiguresBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(painter, QRectF(rect()), 6, Theme::mutedSurface());
    const qreal rowHeight = figureRowHeight();
    qreal y = 10;
    for (const Row &row : m_rows) {
        const QRectF line(10, y, width() - 20, rowHeight);
        // The figure is measured first and keeps its full width; the label is cut to the rest. In
        // a box 200 wide, a figure of 40 leaves the label 180 - 40 - 8 = 132.
        const qreal figureWidth = Painting::textSize(row.figure, figureFont()).width();
        painter.setFont(figureFont());
        painter.setPen(PdfToolPieces::color(row.tint));
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, row.figure);
        painter.setFont(figureLabelFont());
        painter.setPen(Theme::textSecondary());
        painter.drawText(line.adjusted(0, 0, -figureWidth - 8, 0), Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(row.label, figureLabelFont(), line.width() - figureWidth - 8));
        y += rowHeight + 8;
    }
}
