/*
 * Paints a drop target and carries the button that asks for a file. Nearly everything is drawn in
 * paintEvent(); the button alone is a child widget, and its click is passed on as
 * chooseRequested(). layout() works out the places for both: resizeEvent() takes the button's
 * rectangle from it and paintEvent() the rest, so the two agree as long as they share it.
 * setTargeted() switches the look by a repaint alone, which works because layout() doesn't depend
 * on the targeted state.
 */
#include "features/pdftools/views/PdfDropZone.h"

#include "features/pdftools/views/PdfToolPieces.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

QFont dropTitleFont()
{
    return Painting::font(15, QFont::Bold);
}

QFont dropDescriptionFont()
{
    return Painting::font(12);
}

QFont chooseButtonFont()
{
    return Painting::font(12, QFont::DemiBold);
}

Painting::Capsule chooseButtonCapsule(const QString &text, const QString &symbol)
{
    Painting::Capsule capsule;
    capsule.text = text;
    capsule.symbol = symbol;
    capsule.symbolSize = 12;
    capsule.spacing = 6;
    capsule.font = chooseButtonFont();
    capsule.padding = QMarginsF(16, 7, 16, 7);
    capsule.radius = 6;
    capsule.textColor = Qt::white;
    capsule.fill = Theme::accent();
    return capsule;
}

constexpr qreal kDropDescriptionWidth = 440;

} // namespace

PdfDropZone::PdfDropZone(Texts texts, QWidget *parent)
    : QWidget(parent)
    , m_texts(std::move(texts))
{
    // The capsule is handed over as a function, so the accent colour and the texts are read at
    // each call and not frozen here.
    m_button = PaintedButton::forCapsule(
        [this] { return chooseButtonCapsule(m_texts.buttonText, m_texts.buttonSymbol); }, this);
    m_button->setText(m_texts.buttonText);
    m_button->setCursor(Qt::PointingHandCursor);
    connect(m_button, &QAbstractButton::clicked, this, &PdfDropZone::chooseRequested);
    Painting::repaintOnThemeChange(this);
}

void PdfDropZone::setTargeted(bool targeted)
{
    // Repeated calls with the same state cost no repaint.
    if (targeted == m_targeted)
        return;
    m_targeted = targeted;
    update();
}

QColor PdfDropZone::outlineColor() const
{
    return m_targeted ? Theme::accent() : Theme::border();
}

QColor PdfDropZone::discColor() const
{
    return m_targeted ? Theme::accentSoft() : Theme::mutedSurface();
}

// Stacks disc, title, description and button as one block centred in the widget. With a height of
// 400, a title of 20, a description of 30 and a button of 30 the block is 202 high and starts at
// 99; the title is then at 195, the description at 221 and the button at 271. In a widget lower
// than the block, y goes negative and the block runs over equally above and below.
PdfDropZone::Layout PdfDropZone::layout() const
{
    const QRectF area(rect());
    // A widget 600 wide gives the full 440, one 300 wide gives 300 - 48 - 32 = 220, and a very
    // narrow one stops at 40 so that the wrapping has a positive width.
    const qreal textWidth = std::max<qreal>(
        40, std::min(kDropDescriptionWidth, area.width() - 2 * outlineInset - 32));
    // The taller of both titles is reserved, so swapping them during a drag doesn't shift the
    // lines below or the button.
    const qreal titleHeight = std::max(Painting::textSize(m_texts.title, dropTitleFont()).height(),
        Painting::textSize(m_texts.targetedTitle, dropTitleFont()).height());
    const QSizeF description
        = Painting::wrappedTextSize(m_texts.description, dropDescriptionFont(), textWidth);
    const QSizeF button = m_button->sizeHint();
    const qreal height
        = discSize + 16 + titleHeight + 6 + description.height() + 16 + 4 + button.height();
    qreal y = area.center().y() - height / 2;
    const qreal centreX = area.center().x();
    Layout layout;
    layout.disc = QRectF(centreX - discSize / 2, y, discSize, discSize);
    y += discSize + 16;
    layout.title
        = QRectF(area.left() + outlineInset, y, area.width() - 2 * outlineInset, titleHeight);
    y += titleHeight + 6;
    layout.description = QRectF(centreX - textWidth / 2, y, textWidth, description.height());
    y += description.height() + 16 + 4;
    layout.button = QRectF(centreX - button.width() / 2, y, button.width(), button.height());
    return layout;
}

void PdfDropZone::resizeEvent(QResizeEvent *)
{
    // toAlignedRect() rounds outwards, so the button gets no less than its size hint.
    m_button->setGeometry(layout().button.toAlignedRect());
}

void PdfDropZone::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal width = outlineWidth();
    QPen pen(outlineColor(), width);
    // Dashes are counted in pen widths: 6 points drawn, 4 open.
    pen.setDashPattern({ 6 / width, 4 / width });
    // Qt's default square cap would lengthen each dash by half a pen width at both ends and narrow
    // the gaps.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    pen.setMiterLimit(10);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const QRectF outline
        = QRectF(rect()).adjusted(outlineInset, outlineInset, -outlineInset, -outlineInset);
    // A tiny widget would turn the inner rectangle inside out, so the outline is left out there.
    if (outline.width() > width && outline.height() > width) {
        // Stroked inside its own edge.
        const QRectF inner = outline.adjusted(width / 2, width / 2, -width / 2, -width / 2);
        // The path runs along the middle of the stroke: with a width of 2 its radius is 11, which
        // gives the outer edge the full 12.
        painter.drawRoundedRect(inner, outlineRadius - width / 2, outlineRadius - width / 2);
    }

    const Layout layout = this->layout();
    painter.setPen(Qt::NoPen);
    painter.setBrush(discColor());
    painter.drawEllipse(layout.disc);
    Painting::paintSymbol(painter, layout.disc.adjusted(23, 23, -23, -23), m_texts.symbol,
        m_targeted ? Theme::accent() : Theme::textTertiary());
    painter.setFont(dropTitleFont());
    painter.setPen(Theme::textPrimary());
    painter.drawText(layout.title, Qt::AlignHCenter | Qt::AlignTop,
        Painting::elided(shownTitle(), dropTitleFont(), layout.title.width()));
    Painting::paintWrappedText(painter, layout.description, m_texts.description,
        dropDescriptionFont(), Theme::textSecondary(),
        m_texts.centredDescription ? Qt::AlignHCenter : Qt::AlignLeft);
}
