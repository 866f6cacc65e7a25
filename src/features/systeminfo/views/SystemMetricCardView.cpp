/*
 * Paints one metric card and drives its hover fade and click. A new card or action is stored and a
 * repaint requested; the paint pass then lays everything out again from the stored card, moving
 * one vertical position down from the header while the history is placed from the bottom. Hover
 * changes run an animation whose progress, 0 to 1, feeds the outline and shadow. Those go into a
 * cached frame picture, so repaints at rest reuse the frame and draw just the contents over it.
 * The detail action decides whether hover and clicks have any effect.
 */
#include "features/systeminfo/views/SystemMetricCardView.h"

#include "features/systeminfo/views/DotMatrixSparklineView.h"
#include "features/systeminfo/views/SystemInfoLook.h"

#include "core/Theme.h"

#include <QMouseEvent>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

using Metrics = SystemMetricCardView::Metrics;

// Blends each channel linearly, alpha included, so one translucent colour can fade into another:
// alphas 0.02 and 0.08 at progress 0.5 give 0.05. Progress has to stay within 0 to 1, or a channel
// could leave the range setRgbF accepts.
QColor mixed(const QColor &from, const QColor &to, qreal progress)
{
    const auto channel = [progress](qreal a, qreal b) { return a + (b - a) * progress; };
    QColor result;
    result.setRgbF(float(channel(from.redF(), to.redF())),
        float(channel(from.greenF(), to.greenF())), float(channel(from.blueF(), to.blueF())),
        float(channel(from.alphaF(), to.alphaF())));
    return result;
}

// A card without a tag colour of its own lends the tag its theme colour.
QColor tagColorOf(const SystemMetricCard &card)
{
    return SystemInfoLook::color(card.tagColor ? *card.tagColor : card.themeColor);
}

// One colour serves both text and fill, the fill at 12 % opacity. The fallback to an empty string
// is not reached from paintEvent, which asks for the capsule only when the card has a tag text.
Painting::Capsule tagCapsule(const SystemMetricCard &card)
{
    const QColor color = tagColorOf(card);
    Painting::Capsule tag;
    tag.text = card.tagText.value_or(QString());
    tag.font = SystemInfoLook::font(10, QFont::DemiBold);
    tag.padding = QMarginsF(6, 2, 6, 2);
    tag.radius = 6;
    tag.textColor = color;
    tag.fill = Painting::withOpacity(color, 0.12);
    return tag;
}

// Draws text with its baseline at y, starting at x; returns its advance.
qreal drawBaselineText(QPainter &painter, qreal x, qreal baseline, const QString &text,
    const QFont &font, const QColor &color)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(QPointF(x, baseline), text);
    // The caller adds this width to its own x to put the unit after the value.
    return Painting::textSize(text, font).width();
}

} // namespace

SystemMetricCardView::SystemMetricCardView(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    // The 190 units are the card alone. The shadow is painted inside the widget too, so its room
    // is added above and below; otherwise the widget's edge would cut it off.
    setFixedHeight(int(Metrics::height) + SystemInfoLook::kShadowRoom.top()
        + SystemInfoLook::kShadowRoom.bottom());
    m_hoverAnimation = new QVariantAnimation(this);
    m_hoverAnimation->setDuration(Metrics::hoverMs);
    m_hoverAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(
        m_hoverAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
            m_hoverProgress = value.toReal();
            update();
        });
    Painting::repaintOnThemeChange(this);
}

void SystemMetricCardView::setCard(const SystemMetricCard &card)
{
    // The hover state is left alone either way, so fresh samples can arrive in the middle of a
    // fade.
    if (card == m_card)
        return;
    m_card = card;
    update();
}

void SystemMetricCardView::setDetailAction(std::function<void()> action)
{
    m_onTapDetail = std::move(action);
    // Removing the action under the pointer starts the fade back at once, without waiting for the
    // pointer to leave.
    if (!m_onTapDetail)
        setHovered(false);
    update();
}

QColor SystemMetricCardView::outlineColor() const
{
    const QColor resting = Theme::strongBorder();
    if (!m_onTapDetail)
        return resting;
    // Progress 0 gives the resting border, 1 the theme colour at 40 % opacity.
    return mixed(resting, Painting::withOpacity(SystemInfoLook::color(m_card.themeColor), 0.4),
        m_hoverProgress);
}

Painting::Shadow SystemMetricCardView::shadow() const
{
    const QColor resting = Painting::withOpacity(Qt::black, 0.02);
    const QColor color = m_onTapDetail
        ? mixed(resting, Painting::withOpacity(SystemInfoLook::color(m_card.themeColor), 0.08),
            m_hoverProgress)
        : resting;
    // Blur and drop grow with the same progress as the colour: 3 and 1 at rest, 4.5 and 1.5
    // halfway, 6 and 2 when fully hovered.
    return { color, 3 + 3 * m_hoverProgress, QPointF(0, 1 + m_hoverProgress) };
}

QSize SystemMetricCardView::sizeHint() const
{
    // The constructor fixed the height, so the hints have only a width to suggest.
    return QSize(260, height());
}

QSize SystemMetricCardView::minimumSizeHint() const
{
    return QSize(160, height());
}

const QPixmap &SystemMetricCardView::framePicture()
{
    const qreal ratio = devicePixelRatioF();
    const QColor outline = outlineColor();
    const Painting::Shadow cast = shadow();
    // The key has to hold everything the picture depends on, or a stale frame stays on screen. The
    // card background is in it although it is not passed to paintCardFrame, so a theme change that
    // alters only that colour still renews the picture. During a fade the outline and shadow
    // change, so the frame is drawn anew for those steps.
    const QList<QVariant> key { size(), ratio, outline, cast.color, cast.blurRadius, cast.offset,
        Theme::cardBackground() };
    if (key == m_frameKey)
        return m_frame;
    m_frameKey = key;
    // The pixmap is sized in device pixels, and setting its ratio lets the painting below stay in
    // widget units: a card 260 wide at ratio 2 gets 520 pixels. A new pixmap's contents are
    // undefined, hence the transparent fill first.
    m_frame = QPixmap(size() * ratio);
    m_frame.setDevicePixelRatio(ratio);
    m_frame.fill(Qt::transparent);
    QPainter painter(&m_frame);
    painter.setRenderHint(QPainter::Antialiasing);
    SystemInfoLook::paintCardFrame(
        painter, SystemInfoLook::frameRect(QRectF(rect())), outline, cast);
    return m_frame;
}

void SystemMetricCardView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, framePicture());
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF frame = SystemInfoLook::frameRect(QRectF(rect()));
    const QRectF content = frame.marginsRemoved(QMarginsF(SystemInfoLook::kCardPadding,
        SystemInfoLook::kCardPadding, SystemInfoLook::kCardPadding, SystemInfoLook::kCardPadding));
    const QColor theme = SystemInfoLook::color(m_card.themeColor);

    // Header: icon tile, title, and at the trailing edge the tag, the hint or a lone chevron.
    qreal y = content.top();
    const QRectF tile(content.left(), y, Metrics::iconTile, Metrics::iconTile);
    SystemInfoLook::paintIconTile(
        painter, tile, m_card.iconName, theme, SystemInfoLook::color(m_card.iconBgColor));
    qreal trailingWidth = 0;
    const qreal middle = y + Metrics::iconTile / 2;
    const QColor chevron = Painting::withOpacity(Theme::textTertiary(), 0.7);
    // The tag wins over the hint: a card with both a tag and an action shows the tag alone, yet
    // still reacts to clicks. Each branch sets trailingWidth, which the title needs afterwards.
    if (m_card.tagText) {
        const Painting::Capsule tag = tagCapsule(m_card);
        const QSizeF size = Painting::capsuleSize(tag);
        trailingWidth = size.width();
        Painting::paintCapsule(painter,
            QRectF(QPointF(content.right() - size.width(), middle - size.height() / 2), size), tag);
    } else if (m_onTapDetail) {
        const QFont hintFont = SystemInfoLook::font(10, QFont::Medium);
        const QString hint = QStringLiteral("详情");
        const qreal hintWidth = Painting::textSize(hint, hintFont).width();
        // Text, a gap of 2 and a chevron of 9, so the chevron ends exactly at the content's right
        // edge.
        trailingWidth = hintWidth + 2 + 9;
        const qreal x = content.right() - trailingWidth;
        painter.setFont(hintFont);
        painter.setPen(Theme::textTertiary());
        painter.drawText(
            QRectF(x, y, hintWidth + 1, Metrics::iconTile), Qt::AlignLeft | Qt::AlignVCenter, hint);
        Painting::paintSymbol(painter, QRectF(x + hintWidth + 2, middle - 4.5, 9, 9),
            QStringLiteral("chevron.right"), chevron, QFont::Medium);
    } else {
        trailingWidth = 10;
        Painting::paintSymbol(painter, QRectF(content.right() - 10, middle - 5, 10, 10),
            QStringLiteral("chevron.right"), chevron, QFont::Medium);
    }
    const QFont titleFont = SystemInfoLook::font(13, QFont::DemiBold);
    const qreal titleLeft = tile.right() + Metrics::headerGap;
    // The title gets what is left between tile and trailing part. With a content width of 200 and
    // a lone chevron, it starts at 22 + 8 = 30 and may take 200 - 10 - 8 - 30 = 152. On a very
    // narrow card the result is held at 0 instead of going negative.
    const qreal titleWidth
        = std::max<qreal>(0, content.right() - trailingWidth - Metrics::headerGap - titleLeft);
    painter.setFont(titleFont);
    painter.setPen(Theme::textPrimary());
    painter.drawText(QRectF(titleLeft, y, titleWidth, Metrics::iconTile),
        Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(m_card.title, titleFont, titleWidth));
    y += Metrics::iconTile + Metrics::spacing;

    // The value block: the caption, then the value and its unit on one baseline.
    if (m_card.subtitle) {
        const QFont font = SystemInfoLook::font(10.5, QFont::Medium);
        const qreal lineHeight = Painting::textSize(*m_card.subtitle, font).height();
        painter.setFont(font);
        painter.setPen(Theme::textTertiary());
        painter.drawText(QRectF(content.left(), y, content.width(), lineHeight),
            Qt::AlignLeft | Qt::AlignVCenter,
            Painting::elided(*m_card.subtitle, font, content.width()));
        // Only a caption that exists takes up room; without one the value block starts higher.
        y += lineHeight + 2;
    }
    const QFont valueFont = SystemInfoLook::font(24, QFont::Bold);
    const QFontMetricsF valueMetrics(valueFont);
    // Text drawn at a point sits with its baseline there, so the ascent is added to keep the value
    // below y. The smaller unit reuses this baseline and so lines up with the digits.
    const qreal baseline = y + valueMetrics.ascent();
    const qreal valueWidth = drawBaselineText(
        painter, content.left(), baseline, m_card.mainValue, valueFont, Theme::textPrimary());
    if (m_card.mainUnit) {
        drawBaselineText(painter, content.left() + valueWidth + Metrics::valueGap, baseline,
            *m_card.mainUnit, SystemInfoLook::font(13, QFont::DemiBold), Theme::textSecondary());
    }
    y += valueMetrics.height() + Metrics::spacing;

    // The secondary values, an equal share of the width each.
    if (!m_card.subItems.isEmpty()) {
        y += Metrics::subItemTopPadding;
        const int count = int(m_card.subItems.size());
        // There is one gap fewer than there are columns. Three items in a width of 200 get (200 -
        // 16) / 3, about 61.3 each, and the last one ends at the right edge. The emptiness check
        // above also keeps this from dividing by zero.
        const qreal columnWidth = (content.width() - Metrics::subItemGap * (count - 1)) / count;
        const QFont labelFont = SystemInfoLook::font(9.5);
        // Inside this block the name hides the large value font declared above.
        const QFont valueFont = SystemInfoLook::monospaced(11, QFont::DemiBold);
        const qreal labelHeight = QFontMetricsF(labelFont).height();
        const qreal valueHeight = QFontMetricsF(valueFont).height();
        for (int i = 0; i < count; ++i) {
            const MetricSubItem &item = m_card.subItems.at(i);
            const qreal x = content.left() + i * (columnWidth + Metrics::subItemGap);
            painter.setFont(labelFont);
            painter.setPen(Theme::textTertiary());
            painter.drawText(QRectF(x, y, columnWidth, labelHeight),
                Qt::AlignLeft | Qt::AlignVCenter,
                Painting::elided(item.label, labelFont, columnWidth));
            painter.setFont(valueFont);
            painter.setPen(Theme::textSecondary());
            painter.drawText(QRectF(x, y + labelHeight + 2, columnWidth, valueHeight),
                Qt::AlignLeft | Qt::AlignVCenter,
                Painting::elided(item.value, valueFont, columnWidth));
        }
    }

    // The history, against the bottom.
    const DotMatrixSparkline::Geometry geometry;
    // Measured up from the bottom and not from y, so the history stays in place whether or not the
    // card has a caption or secondary values.
    const qreal sparkHeight = DotMatrixSparkline::height(geometry);
    DotMatrixSparklineView::paint(painter,
        QRectF(content.left(), content.bottom() - sparkHeight, content.width(), sparkHeight),
        m_card.history, theme, geometry);
}

void SystemMetricCardView::enterEvent(QEnterEvent *event)
{
    QWidget::enterEvent(event);
    setHovered(true);
}

void SystemMetricCardView::leaveEvent(QEvent *event)
{
    QWidget::leaveEvent(event);
    setHovered(false);
}

void SystemMetricCardView::setHovered(bool hovered)
{
    // Without an action the card never counts as hovered, so entering it starts no animation.
    hovered = hovered && m_onTapDetail;
    if (hovered == m_isHovered)
        return;
    m_isHovered = hovered;
    m_hoverAnimation->stop();
    // Starting from the progress reached so far avoids a jump when the pointer leaves mid-fade: at
    // 0.6 the way back runs from 0.6 to 0, over the full 150 ms.
    m_hoverAnimation->setStartValue(m_hoverProgress);
    m_hoverAnimation->setEndValue(hovered ? 1.0 : 0.0);
    m_hoverAnimation->start();
}

void SystemMetricCardView::mousePressEvent(QMouseEvent *event)
{
    // Pressing another button while the left one is held clears the flag, which cancels the click.
    // Accepting the event keeps the press from passing on to the parent widget.
    m_pressed = event->button() == Qt::LeftButton;
    event->accept();
}

void SystemMetricCardView::mouseReleaseEvent(QMouseEvent *event)
{
    // A click needs both press and release of the left button on the widget; dragging off before
    // letting go cancels it. The flag is cleared before the action runs, so the action finds the
    // card ready for the next press.
    const bool click = m_pressed && event->button() == Qt::LeftButton
        && rect().contains(event->position().toPoint());
    m_pressed = false;
    if (click && m_onTapDetail)
        m_onTapDetail();
}
