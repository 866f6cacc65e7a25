/*
 * Paints the current mode as a symbol beside a title and a wrapped description, in a card whose
 * height follows its width. heightForWidth() and paintEvent() each measure the same texts with the
 * same fonts and gaps; they must change together, or the text no longer fits the height the layout
 * gave.
 */
#include "features/pdftools/views/PdfImageModeCard.h"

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
// Shared by the measuring and the painting.
constexpr qreal kModePadding = 14;
constexpr qreal kModeSymbol = 26;

QString modeTitle(PdfImageMode mode)
{
    return QStringLiteral("当前输出模式：") + EnumText::label(mode);
}
} // namespace

PdfImageModeCard::PdfImageModeCard(QWidget *parent)
    : QWidget(parent)
{
    QSizePolicy policy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    // Announces, together with hasHeightForWidth(), that a narrower card needs more height as its
    // description wraps.
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    Painting::repaintOnThemeChange(this);
}

void PdfImageModeCard::setMode(PdfImageMode mode)
{
    if (mode == m_mode)
        return;
    m_mode = mode;
    // Another mode brings another description, which may wrap to a different number of lines.
    updateGeometry();
    update();
}

int PdfImageModeCard::heightForWidth(int width) const
{
    // A width of 400 leaves 400 - 28 - 26 - 14 = 332 for the text; the floor of 20 keeps the
    // wrapping width positive.
    const qreal textWidth = std::max<qreal>(20, width - 2 * kModePadding - kModeSymbol - 14);
    const qreal title
        = Painting::textSize(modeTitle(m_mode), Painting::font(13, QFont::Bold)).height();
    const qreal description = Painting::wrappedTextSize(
        PdfPageToolTexts::imageModeDescription(m_mode), Painting::font(11.5), textWidth)
                                  .height();
    // With a title of 16 and a description of 28 the text is 47 high and the card 75. The symbol's
    // 26 is the least the content can take.
    return int(std::ceil(2 * kModePadding + std::max(kModeSymbol, title + 3 + description)));
}

QSize PdfImageModeCard::sizeHint() const
{
    return QSize(400, heightForWidth(400));
}

void PdfImageModeCard::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(
        painter, QRectF(rect()), 8, Painting::withOpacity(Theme::mutedSurface(), 0.6));
    const QFont titleFont = Painting::font(13, QFont::Bold);
    const QFont descriptionFont = Painting::font(11.5);
    const qreal left = kModePadding + kModeSymbol + 14;
    // Comes to the same width as in heightForWidth(): 400 - 14 - 54 = 332.
    const qreal textWidth = std::max<qreal>(20, width() - kModePadding - left);
    const qreal title = Painting::textSize(modeTitle(m_mode), titleFont).height();
    const QString description = PdfPageToolTexts::imageModeDescription(m_mode);
    const qreal descriptionHeight
        = Painting::wrappedTextSize(description, descriptionFont, textWidth).height();
    const qreal block = title + 3 + descriptionHeight;
    Painting::paintSymbol(painter,
        QRectF(kModePadding, height() / 2.0 - kModeSymbol / 2, kModeSymbol, kModeSymbol),
        EnumText::icon(m_mode), Theme::accent());
    // The text is centred as a block and the symbol on its own, so their middles line up whichever
    // is taller.
    const qreal top = (height() - block) / 2;
    painter.setFont(titleFont);
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(left, top, textWidth, title), Qt::AlignLeft | Qt::AlignVCenter,
        Painting::elided(modeTitle(m_mode), titleFont, textWidth));
    Painting::paintWrappedText(painter, QRectF(left, top + title + 3, textWidth, descriptionHeight),
        description, descriptionFont, Theme::textSecondary());
}
