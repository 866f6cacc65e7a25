/*
 * Paints a symbol, a title and a badge from left to right, each starting where the one before it
 * ended. The badge text isn't stored: the callback is asked at each paint and in titleRight(), so
 * a new count shows with the next repaint. titleRight() repeats the steps of paintEvent(), so a
 * gap or font changed in one must be changed in the other.
 */
#include "features/pdftools/views/PdfHeaderBar.h"

#include "features/pdftools/views/PdfToolPieces.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QFont headerTitleFont()
{
    return Painting::font(13, QFont::Bold);
}

Painting::Capsule badgeCapsule(const QString &text)
{
    Painting::Capsule capsule;
    capsule.text = text;
    capsule.font = Fonts::monospaced(11, QFont::DemiBold);
    capsule.padding = QMarginsF(6, 2, 6, 2);
    capsule.radius = 4;
    capsule.textColor = Theme::textSecondary();
    capsule.fill = Theme::mutedSurface();
    return capsule;
}

} // namespace

PdfHeaderBar::PdfHeaderBar(
    QString symbol, QString title, std::function<QString()> badge, QWidget *parent)
    : QWidget(parent)
    , m_symbol(std::move(symbol))
    , m_title(std::move(title))
    , m_badge(std::move(badge))
{
    // The class's own constant hides QWidget::height() here, which is why paintEvent() spells out
    // the base class.
    setFixedHeight(int(height));
    Painting::repaintOnThemeChange(this);
}

void PdfHeaderBar::setTitle(const QString &title)
{
    if (title == m_title)
        return;
    m_title = title;
    update();
}

qreal PdfHeaderBar::titleRight() const
{
    // With a symbol, a title 80 wide and a badge 30 wide this adds up to 16 + 18 + 80 + 6 + 30 =
    // 150; without the badge it is 114.
    qreal x = 16 + (m_symbol.isEmpty() ? 0 : 12 + 6);
    if (!m_title.isEmpty())
        x += Painting::textSize(m_title, headerTitleFont()).width();
    // Calling an empty std::function throws, so a bar made without a callback is treated as one
    // with an empty badge.
    const QString badge = m_badge ? m_badge() : QString();
    if (!badge.isEmpty())
        x += 6 + Painting::capsuleSize(badgeCapsule(badge)).width();
    return x;
}

void PdfHeaderBar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), Theme::cardBackground());
    qreal x = 16;
    if (!m_symbol.isEmpty()) {
        Painting::paintSymbol(
            painter, QRectF(x, QWidget::height() / 2.0 - 6, 12, 12), m_symbol, Theme::accent());
        x += 12 + 6;
    }
    if (m_title.isEmpty())
        return;
    const QSizeF title = Painting::textSize(m_title, headerTitleFont());
    painter.setFont(headerTitleFont());
    painter.setPen(Theme::textPrimary());
    // The extra 1 is slack for rounding and isn't counted in x.
    painter.drawText(QRectF(x, 0, title.width() + 1, QWidget::height()),
        Qt::AlignLeft | Qt::AlignVCenter, m_title);
    x += title.width() + 6;
    const QString badge = m_badge ? m_badge() : QString();
    if (!badge.isEmpty()) {
        const Painting::Capsule capsule = badgeCapsule(badge);
        const QSizeF size = Painting::capsuleSize(capsule);
        Painting::paintCapsule(painter,
            QRectF(x, (QWidget::height() - size.height()) / 2, size.width(), size.height()),
            capsule);
    }
}
