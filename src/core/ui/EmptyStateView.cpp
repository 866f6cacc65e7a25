/*
 * Measures and paints a centred column of symbol, title and optional subtitle, with room for one
 * child widget below. blockHeight() and paintBlock() must add the same heights and gaps in the
 * same order, because the measured height decides where the block starts and where the accessory
 * goes. The view calls m_look whenever it measures, places or paints, so that function must be set
 * and should be cheap. Changes that affect size go through refresh(), which moves the accessory,
 * tells the parent layout and repaints.
 */
#include "core/ui/EmptyStateView.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

qreal lineHeight(const QFont &font)
{
    return QFontMetricsF(font).height();
}

qreal subtitleWidth(const EmptyStateView::Look &look, qreal width)
{
    // The inset counts on both sides: a width of 400 with an inset of 40 leaves 320, and a width
    // of 60 leaves 0 rather than -20.
    return std::max<qreal>(0, width - 2 * look.subtitleInset);
}

qreal subtitleHeight(const EmptyStateView::Look &look, qreal width)
{
    if (look.subtitle.isEmpty())
        return 0;
    switch (look.subtitleFit) {
    case EmptyStateView::Look::Fit::wrap:
        return Painting::wrappedTextSize(
            look.subtitle, look.subtitleFont, subtitleWidth(look, width))
            .height();
    case EmptyStateView::Look::Fit::elide:
        return lineHeight(look.subtitleFont);
    case EmptyStateView::Look::Fit::asWritten:
        break;
    }
    const qsizetype lines = look.subtitle.count(QLatin1Char('\n')) + 1;
    return lines * lineHeight(look.subtitleFont) + (lines - 1) * look.lineSpacing;
}

} // namespace

// The theme's colours are read during this call, so a Look stored across a theme change keeps the
// old ones; calling this from inside the LookFunction keeps them current.
EmptyStateView::Look EmptyStateView::pageLook(
    const QString &symbol, const QString &title, const QString &subtitle)
{
    Look look;
    look.symbol = symbol;
    look.symbolSize = 44;
    look.symbolColor = Theme::textTertiary();
    look.symbolSpacing = 16;
    look.title = title;
    look.titleFont = Painting::font(15, QFont::DemiBold);
    look.titleColor = Theme::textPrimary();
    look.titleSpacing = 16;
    look.subtitle = subtitle;
    look.subtitleFont = Painting::font(12);
    look.subtitleColor = Theme::textSecondary();
    look.lineSpacing = 4;
    look.subtitleFit = Look::Fit::wrap;
    look.subtitleInset = 40;
    return look;
}

// Sets no subtitle, so blockHeight() leaves out titleSpacing too and the block ends with the
// title.
EmptyStateView::Look EmptyStateView::noticeLook(const QString &symbol, qreal symbolSize,
    qreal symbolSpacing, const QString &title, const QFont &titleFont)
{
    Look look;
    look.symbol = symbol;
    look.symbolSize = symbolSize;
    look.symbolColor = Theme::textTertiary();
    look.symbolSpacing = symbolSpacing;
    look.title = title;
    look.titleFont = titleFont;
    look.titleColor = Theme::textSecondary();
    return look;
}

PaintedButton *EmptyStateView::pageActionButton(const QString &text, QWidget *parent)
{
    return PaintedButton::forCapsule(
        [text] {
            Painting::Capsule capsule;
            capsule.text = text;
            capsule.font = Painting::font(13, QFont::DemiBold);
            capsule.padding = QMarginsF(16, 8, 16, 8);
            capsule.symbol = QStringLiteral("plus");
            capsule.symbolSize = 12;
            capsule.symbolWeight = QFont::Bold;
            capsule.spacing = 6;
            capsule.radius = 6;
            capsule.textColor = Qt::white;
            capsule.fill = Theme::accent();
            return capsule;
        },
        parent);
}

qreal EmptyStateView::blockHeight(const Look &look, qreal width)
{
    qreal height = look.symbolSize + look.symbolSpacing + lineHeight(look.titleFont);
    // titleSpacing belongs to the subtitle: added without one, it would leave a gap under the
    // title and push the block off centre.
    if (!look.subtitle.isEmpty())
        height += look.titleSpacing + subtitleHeight(look, width);
    return height;
}

void EmptyStateView::paintBlock(QPainter &painter, const QRectF &rect, const Look &look)
{
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    qreal y = rect.top();
    const qreal centre = rect.center().x();
    Painting::paintSymbol(painter,
        QRectF(centre - look.symbolSize / 2, y, look.symbolSize, look.symbolSize), look.symbol,
        look.symbolColor);
    y += look.symbolSize + look.symbolSpacing;

    const qreal titleHeight = lineHeight(look.titleFont);
    painter.setFont(look.titleFont);
    painter.setPen(look.titleColor);
    painter.drawText(
        QRectF(rect.left(), y, rect.width(), titleHeight), Qt::AlignCenter, look.title);
    y += titleHeight;

    if (!look.subtitle.isEmpty()) {
        y += look.titleSpacing;
        const qreal lineHeight = ::lineHeight(look.subtitleFont);
        const qreal inset = look.subtitleInset;
        // Only the left edge and the width are used; the cases below work out their own heights.
        const QRectF room(rect.left() + inset, y, subtitleWidth(look, rect.width()), 0);
        switch (look.subtitleFit) {
        case Look::Fit::wrap:
            Painting::paintWrappedText(painter,
                QRectF(room.left(), y, room.width(), subtitleHeight(look, rect.width())),
                look.subtitle, look.subtitleFont, look.subtitleColor, Qt::AlignHCenter);
            break;
        case Look::Fit::elide:
            painter.setFont(look.subtitleFont);
            painter.setPen(look.subtitleColor);
            // The text is cut to the inset room but centred in the full width; both insets are
            // equal, so it still stays clear of the sides.
            painter.drawText(QRectF(rect.left(), y, rect.width(), lineHeight),
                Qt::AlignCenter | Qt::TextSingleLine,
                Painting::elided(look.subtitle, look.subtitleFont, room.width()));
            break;
        case Look::Fit::asWritten:
            painter.setFont(look.subtitleFont);
            painter.setPen(look.subtitleColor);
            for (const QString &line : look.subtitle.split(QLatin1Char('\n'))) {
                painter.drawText(
                    QRectF(rect.left(), y, rect.width(), lineHeight), Qt::AlignCenter, line);
                y += lineHeight + look.lineSpacing;
            }
            break;
        }
    }
    painter.restore();
}

EmptyStateView::EmptyStateView(LookFunction look, QWidget *parent)
    : QWidget(parent)
    , m_look(std::move(look))
{
    Painting::repaintOnThemeChange(this);
}

void EmptyStateView::setInsets(std::optional<qreal> top, qreal bottom)
{
    m_top = top;
    m_bottom = bottom;
    refresh();
}

void EmptyStateView::setBackground(std::function<QColor()> fill)
{
    m_background = std::move(fill);
    update();
}

void EmptyStateView::setAccessory(QWidget *accessory, qreal spacing)
{
    // The old widget is deleted from the event loop, so it can be replaced from one of its own
    // signals. Passing the same widget again keeps it and updates the spacing.
    if (m_accessory && m_accessory != accessory)
        m_accessory->deleteLater();
    m_accessory = accessory;
    m_accessorySpacing = spacing;
    if (accessory)
        accessory->setParent(this);
    refresh();
}

void EmptyStateView::refresh()
{
    placeAccessory();
    updateGeometry();
    update();
}

qreal EmptyStateView::accessoryHeight() const
{
    // A hidden accessory drops its spacing too, so the block centres as if there were none.
    if (!m_accessory || m_accessory->isHidden())
        return 0;
    return m_accessorySpacing + m_accessory->sizeHint().height();
}

int EmptyStateView::heightForWidth(int width) const
{
    const qreal content = blockHeight(m_look(), width) + accessoryHeight();
    // With a top of 60, content of 150 and a bottom of 20 this is 230; without a top, m_bottom is
    // ignored.
    return int(std::ceil(m_top ? *m_top + content + m_bottom : content));
}

QSize EmptyStateView::sizeHint() const
{
    const Look look = m_look();
    qreal width = std::max(Painting::textSize(look.title, look.titleFont).width(), look.symbolSize);
    // Only a subtitle drawn as written needs its longest line to fit; wrapped and elided ones
    // adapt to the width, so they do not widen the hint.
    if (look.subtitleFit == Look::Fit::asWritten) {
        for (const QString &line : look.subtitle.split(QLatin1Char('\n')))
            width = std::max(width, Painting::textSize(line, look.subtitleFont).width());
    }
    const int hintWidth = int(std::ceil(width));
    return QSize(hintWidth, heightForWidth(hintWidth));
}

qreal EmptyStateView::blockTop(const Look &look) const
{
    if (m_top)
        return *m_top;
    // In a view 400 high, a block of 150 with 50 for the accessory starts at 100. In a view too
    // short for both, the block starts at 0, so the symbol stays in sight and the lower end is
    // cut.
    return std::max<qreal>(0, (height() - blockHeight(look, width()) - accessoryHeight()) / 2);
}

void EmptyStateView::placeAccessory()
{
    if (!m_accessory)
        return;
    const Look look = m_look();
    const QSize size = m_accessory->sizeHint();
    const qreal top = blockTop(look) + blockHeight(look, width()) + m_accessorySpacing;
    m_accessory->setGeometry(
        (width() - size.width()) / 2, qRound(top), size.width(), size.height());
}

void EmptyStateView::resizeEvent(QResizeEvent *)
{
    // A new width can change the wrapped height and the centring, so the accessory has to move on
    // each resize.
    placeAccessory();
}

void EmptyStateView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    if (m_background)
        painter.fillRect(rect(), m_background());
    const Look look = m_look();
    paintBlock(painter, QRectF(0, blockTop(look), width(), blockHeight(look, width())), look);
}
