/*
 * Shows a clock and an optional description in one hand-painted chip. setContent is the only way
 * in: it stores both texts, then asks for a new layout only when the width may differ, and for a
 * repaint on any change. sizeHint and paintEvent each walk the same sequence of padding, dot,
 * clock and description, so their fonts and spacings must stay in step.
 */
#include "app/TimerChip.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

constexpr qreal kChipHorizontalPadding = 9;
constexpr qreal kChipVerticalPadding = 4;
constexpr qreal kDot = 6;
constexpr qreal kChipSpacing = 6;
constexpr qreal kChipRadius = 12;

QString descriptionText(const QString &description)
{
    return QStringLiteral("· ") + description;
}

} // namespace

TimerChip::TimerChip(QWidget *parent)
    : QWidget(parent)
{
    setToolTip(QStringLiteral("当前正在进行工时计时，点击直达工时记录"));
    setCursor(Qt::PointingHandCursor);
    Painting::repaintOnThemeChange(this);
}

void TimerChip::setContent(const QString &clock, const QString &description)
{
    if (clock == m_clock && description == m_description)
        return;
    // Digits of the monospaced clock are equally wide, so only its length matters: "09:59" to
    // "10:00" just repaints, while "9:59:59" to "10:00:00" also lays out again. This spares the
    // top bar a layout on each tick.
    const bool resized = clock.size() != m_clock.size() || description != m_description;
    m_clock = clock;
    m_description = description;
    if (resized)
        updateGeometry();
    update();
}

QSize TimerChip::sizeHint() const
{
    const QFont clockFont = Fonts::monospaced(11, QFont::Bold);
    const QFont textFont = Painting::font(11);
    // The fixed part is 9 * 2 + 6 + 6 = 30, plus the clock. A description adds a gap of 6 and at
    // most 160 of text.
    qreal width = kChipHorizontalPadding * 2 + kDot + kChipSpacing
        + Painting::textSize(m_clock, clockFont).width();
    qreal height = Painting::textSize(m_clock, clockFont).height();
    if (!m_description.isEmpty()) {
        const QSizeF text = Painting::textSize(descriptionText(m_description), textFont);
        width += kChipSpacing + std::min<qreal>(text.width(), maxDescriptionWidth);
        height = std::max(height, text.height());
    }
    // toSize rounds to the nearest integer, so the extra unit makes up for a width that was
    // rounded down.
    return QSizeF(width, height + kChipVerticalPadding * 2).toSize() + QSize(1, 0);
}

void TimerChip::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The half-unit inset keeps the one-unit outline inside the widget.
    const QRectF bounds = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    Painting::paintRoundedRect(painter, bounds, std::min(kChipRadius, bounds.height() / 2),
        Theme::chromeControl(), Theme::chromeRaised(), 1);

    // x moves along the chip: the dot starts at 9 and the clock at 9 + 6 + 6 = 21.
    qreal x = kChipHorizontalPadding;
    const qreal midY = height() / 2.0;
    painter.setPen(Qt::NoPen);
    painter.setBrush(Theme::success());
    painter.drawEllipse(QRectF(x, midY - kDot / 2, kDot, kDot));
    x += kDot + kChipSpacing;

    const QFont clockFont = Fonts::monospaced(11, QFont::Bold);
    const qreal clockWidth = Painting::textSize(m_clock, clockFont).width();
    painter.setFont(clockFont);
    painter.setPen(Theme::chromeText());
    painter.drawText(
        QRectF(x, 0, clockWidth + 1, height()), Qt::AlignVCenter | Qt::AlignLeft, m_clock);
    x += clockWidth + kChipSpacing;

    if (m_description.isEmpty())
        return;
    const QFont textFont = Painting::font(11);
    // The layout may give less than the hint, so the text is cut to whichever is smaller, the cap
    // or the space left before the right padding.
    const qreal available
        = std::min<qreal>(maxDescriptionWidth, width() - kChipHorizontalPadding - x);
    painter.setFont(textFont);
    painter.setPen(Theme::chromeSecondaryText());
    painter.drawText(QRectF(x, 0, available, height()), Qt::AlignVCenter | Qt::AlignLeft,
        Painting::elided(descriptionText(m_description), textFont, available));
}

void TimerChip::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit clicked();
}
