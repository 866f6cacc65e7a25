/*
 * Paints a small preview of a watermarked page: a heading, a white card with grey placeholder
 * lines, and the watermark text over it. A caller hands in a whole Look through setLook, which
 * asks for a repaint when it differs; paintEvent then works everything out again from that Look
 * and the current width. cardRect fixes the page's place, copyCentres lays the text out around its
 * centre, and copyFont serves both measuring and drawing so that the two agree.
 */
#include "features/pdftools/views/PdfWatermarkSketch.h"

#include "features/pdftools/PdfPageToolTexts.h"

#include "core/ByteCountText.h"
#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>

namespace {
QFont sketchTitleFont()
{
    return Painting::font(12, QFont::Bold);
}

// Measured from one full-width character in the title's font, so the title row, the card's top and
// sizeHint all follow that font.
qreal sketchTitleHeight()
{
    return Painting::textSize(QStringLiteral("水"), sketchTitleFont()).height();
}

QFont copyFont(WatermarkLayout layout)
{
    return Painting::font(layout == WatermarkLayout::tile ? 13 : 20, QFont::Bold);
}
} // namespace

PdfWatermarkSketch::PdfWatermarkSketch(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

void PdfWatermarkSketch::setLook(const Look &look)
{
    if (look == m_look)
        return;
    m_look = look;
    update();
}

QRectF PdfWatermarkSketch::cardRect() const
{
    return QRectF(bleed, sketchTitleHeight() + 10, width() - 2 * bleed, cardHeight);
}

QSize PdfWatermarkSketch::sizeHint() const
{
    return QSize(400, int(std::ceil(sketchTitleHeight() + 10 + cardHeight + bleed)));
}

QColor PdfWatermarkSketch::textColor() const
{
    return Painting::withOpacity(
        PdfPageToolTexts::watermarkColorValue(m_look.color), m_look.opacity);
}

QList<QPointF> PdfWatermarkSketch::copyCentres() const
{
    if (!m_look.enabled || m_look.text.isEmpty())
        return {};
    const QPointF centre = cardRect().center();
    if (m_look.layout == WatermarkLayout::center)
        return { centre };
    const QSizeF copy = Painting::textSize(m_look.text, copyFont(WatermarkLayout::tile));
    // Rows sit at -1.5, -0.5, 0.5 and 1.5 steps and columns at -1, 0 and 1, which keeps the grid
    // centred on the card. A copy 100 wide and 16 high gives columns 136 apart and rows 46 apart,
    // so the rows lie at -69, -23, 23 and 69 from the middle.
    QList<QPointF> centres;
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 3; ++column)
            centres << QPointF(centre.x() + (column - 1) * (copy.width() + 36),
                centre.y() + (row - 1.5) * (copy.height() + 30));
    }
    return centres;
}

void PdfWatermarkSketch::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setFont(sketchTitleFont());
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(bleed, 0, width() - 2 * bleed, sketchTitleHeight()),
        Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("水印覆盖模拟效果"));

    const QRectF card = cardRect();
    Painting::paintRoundedRect(painter, card, 6, Qt::white, QColor(), 0,
        Painting::Shadow { QColor(0, 0, 0, 15), 6, QPointF(0, 2) });
    const QColor gray = PdfPageToolTexts::watermarkColorValue(WatermarkColor::gray);
    const QRectF lines = card.adjusted(24, 24, -24, -24);
    Painting::paintRoundedRect(painter,
        QRectF(lines.left(), lines.top(), std::min<qreal>(140, lines.width()), 10), 2,
        Painting::withOpacity(gray, 0.18));
    qreal y = lines.top() + 10 + 8;
    // The first line starts 42 below the card's top and each next one 15 lower, so the eighth ends
    // at 154 of 220; the bottom check only bites with a shorter card.
    for (int i = 0; i < 8 && y + 7 <= card.bottom(); ++i) {
        Painting::paintRoundedRect(painter, QRectF(lines.left(), y, lines.width(), 7), 2,
            Painting::withOpacity(gray, 0.10));
        y += 7 + 8;
    }

    const QList<QPointF> centres = copyCentres();
    if (centres.isEmpty())
        return;
    const QFont font = copyFont(m_look.layout);
    const QSizeF copy = Painting::textSize(m_look.text, font);
    painter.setFont(font);
    painter.setPen(textColor());
    for (const QPointF &centre : centres) {
        // Without save and restore, the moves and turns would add up from copy to copy.
        painter.save();
        painter.translate(centre);
        painter.rotate(m_look.angle); // positive turns clockwise on screen
        painter.drawText(
            QRectF(-copy.width() / 2, -copy.height() / 2, copy.width() + 1, copy.height()),
            Qt::AlignCenter, m_look.text);
        painter.restore();
    }
}
