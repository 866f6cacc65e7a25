/*
 * Paints one line of text over a bar 6 high. The caption stands at the left and the percentage at
 * the right of the same line, and both the percentage and the length of the bar come from the one
 * stored fraction.
 */
#include "features/pdftools/views/PdfProgressBlock.h"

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

QFont mono(int size, QFont::Weight weight = QFont::Normal)
{
    return Fonts::monospaced(size, weight);
}

} // namespace

PdfProgressBlock::PdfProgressBlock(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Painting::repaintOnThemeChange(this);
}

void PdfProgressBlock::setProgress(double fraction)
{
    // An unchanged value costs no repaint. The fraction is stored as given, without clamping, and
    // progress() and percentText() work from that value.
    if (fraction == m_progress)
        return;
    m_progress = fraction;
    update();
}

QString PdfProgressBlock::percentText() const
{
    return PdfPageToolTexts::percentText(m_progress);
}

QSize PdfProgressBlock::sizeHint() const
{
    // One line of the caption font, a gap of 4 and the bar of 6; paintEvent lays out with the same
    // figures.
    const qreal text = Painting::textSize(QStringLiteral("正"), Painting::font(11)).height();
    return QSize(200, int(std::ceil(text + 4 + 6)));
}

void PdfProgressBlock::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QFont label = Painting::font(11);
    const QFont percent = mono(11, QFont::Bold);
    const qreal text = Painting::textSize(QStringLiteral("正"), label).height();
    painter.setFont(label);
    painter.setPen(Theme::textSecondary());
    painter.drawText(QRectF(0, 0, width(), text), Qt::AlignLeft | Qt::AlignVCenter,
        QStringLiteral("正在渲染图片..."));
    painter.setFont(percent);
    painter.setPen(Theme::accent());
    painter.drawText(QRectF(0, 0, width(), text), Qt::AlignRight | Qt::AlignVCenter, percentText());
    const QRectF track(0, text + 4, width(), 6);
    Painting::paintRoundedRect(painter, track, 3, Theme::mutedSurface());
    // Only the bar is clamped, so it stays inside its track: 0.25 fills 50 of 200, and 1.2 fills
    // all 200. At zero no fill is painted.
    const qreal fraction = std::clamp(m_progress, 0.0, 1.0);
    if (fraction > 0)
        Painting::paintRoundedRect(painter,
            QRectF(track.topLeft(), QSizeF(track.width() * fraction, track.height())), 3,
            Theme::accent());
}
