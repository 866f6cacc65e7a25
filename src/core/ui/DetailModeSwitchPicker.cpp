/*
 * Paints a two-segment mode switch by hand and turns clicks on it into mode changes. Painting, hit
 * testing and tooltips share the geometry of segmentRect(), which rests on the measured titles, so
 * what is drawn and what reacts stay together. The mode itself changes at once in
 * setPreviewMode(); m_editAmount follows it through the animation and only decides how strongly
 * each chip shows. The tabs look uses the same state but ignores that amount, and it alone paints
 * the hovered segment.
 */
#include "core/ui/DetailModeSwitchPicker.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"

#include <QHelpEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QToolTip>
#include <QVariantAnimation>

#include <cmath>

namespace {

// The track is the segment plus its padding above and below, 24 + 2 × 2 = 28, so these heights
// change together.
constexpr int kTrackHeight = 28;
constexpr int kTrackPadding = 2;
constexpr int kSegmentSpacing = 2;
constexpr int kSegmentHeight = 24;
constexpr int kSegmentPaddingH = 9;
constexpr qreal kPickerSymbolSide = 12;
constexpr qreal kTitleFontSize = 11.5;
constexpr qreal kLabelSpacing = 4;
constexpr qreal kTrackRadius = 7;
constexpr qreal kSegmentRadius = 5;
constexpr qreal kTrackOpacity = 0.7;
constexpr int kAnimationMs = 220;

QFont titleFont(bool selected)
{
    return Painting::font(kTitleFontSize, selected ? QFont::DemiBold : QFont::Medium);
}

QString symbolName(int segment)
{
    return segment == 0 ? QStringLiteral("eye") : QStringLiteral("pencil");
}

// The tabs look.
constexpr int kTabsTrackPadding = 3;
constexpr int kTabsSpacing = 3;
constexpr qreal kTabsPaddingH = 16;
constexpr qreal kTabsPaddingV = 6;
constexpr qreal kTabsSymbol = 11;
constexpr qreal kTabsLabelSpacing = 6;
constexpr qreal kTabsTrackRadius = 8;
constexpr qreal kTabsRadius = 6;

QFont tabFont(bool selected)
{
    return Painting::font(12, selected ? QFont::Bold : QFont::Medium);
}

QString tabSymbol(int segment)
{
    return segment == 0 ? QStringLiteral("eye") : QStringLiteral("square.and.pencil");
}

// Measured on a fixed sample in the bold font, so the height depends neither on the titles nor on
// the selection. A text 15 high gives max(15, 11) + 2 × 6 = 27.
int tabHeight()
{
    const qreal text = Painting::textSize(QStringLiteral("查看"), tabFont(true)).height();
    return int(std::ceil(std::max(text, kTabsSymbol) + 2 * kTabsPaddingV));
}

} // namespace

DetailModeSwitchPicker::DetailModeSwitchPicker(
    bool isPreviewMode, const QString &previewTitle, const QString &editTitle, QWidget *parent)
    : QWidget(parent)
    , m_isPreviewMode(isPreviewMode)
    , m_previewTitle(previewTitle)
    , m_editTitle(editTitle)
    , m_editAmount(isPreviewMode ? 0 : 1)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setAttribute(Qt::WA_Hover);
    m_animation = new QVariantAnimation(this);
    m_animation->setDuration(kAnimationMs);
    m_animation->setEasingCurve(QEasingCurve::OutCubic);
    // Each step only stores the amount and repaints; the mode was already set before the animation
    // began.
    connect(m_animation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_editAmount = value.toReal();
        update();
    });
    Painting::repaintOnThemeChange(this);
}

// The tabs need mouse tracking because Qt otherwise sends move events only while a button is held.
// The two looks differ in size, so the layout is told as well.
void DetailModeSwitchPicker::setLook(Look look)
{
    m_look = look;
    setMouseTracking(look == Look::tabs);
    updateGeometry();
    update();
}

// Sets the mode without emitting previewModeChanged(), so a page can bring the switch in line with
// its own state and start no loop. Only a click emits.
void DetailModeSwitchPicker::setPreviewMode(bool preview)
{
    m_isPreviewMode = preview;
    const qreal target = preview ? 0 : 1;
    // Nobody sees a hidden switch move, so the chip goes straight to its place and is right when
    // the switch is first shown.
    if (!isVisible()) {
        m_animation->stop();
        m_editAmount = target;
    } else if (!qFuzzyCompare(1 + m_editAmount, 1 + target)) {
        // Starting from the present amount avoids a jump: at 0.4 on the way to 1, a switch back
        // runs from 0.4 to 0. The test above adds 1 to both sides because qFuzzyCompare() does not
        // work for values at 0.
        m_animation->stop();
        m_animation->setStartValue(m_editAmount);
        m_animation->setEndValue(target);
        m_animation->start();
    }
    update();
}

void DetailModeSwitchPicker::setTitles(const QString &previewTitle, const QString &editTitle)
{
    m_previewTitle = previewTitle;
    m_editTitle = editTitle;
    updateGeometry();
    update();
}

// An empty title leaves the symbol and its padding alone: 12 + 2 × 9 = 30 for a chip, 11 + 2 × 16
// = 43 for a tab. A chip title 46.3 wide gives 12 + 4 + 46.3 = 62.3, rounded up to 63, plus 18, so
// 81.
int DetailModeSwitchPicker::segmentWidth(int segment) const
{
    const QString &title = segment == 0 ? m_previewTitle : m_editTitle;
    if (m_look == Look::tabs) {
        qreal width = kTabsSymbol + 2 * kTabsPaddingH;
        if (!title.isEmpty())
            width += kTabsLabelSpacing + Painting::textSize(title, tabFont(true)).width();
        // Rounded up, since cutting the fraction off would leave the bold title short of room.
        return int(std::ceil(width));
    }
    // Measure with the heavier font so the width does not change with the selection.
    qreal width = kPickerSymbolSide;
    if (!title.isEmpty())
        width += kLabelSpacing + Painting::textSize(title, titleFont(true)).width();
    return int(std::ceil(width)) + 2 * kSegmentPaddingH;
}

QRect DetailModeSwitchPicker::segmentRect(int segment) const
{
    if (m_look == Look::tabs) {
        const int left
            = segment == 0 ? kTabsTrackPadding : kTabsTrackPadding + segmentWidth(0) + kTabsSpacing;
        return QRect(left, kTabsTrackPadding, segmentWidth(segment), tabHeight());
    }
    // A chip is centred in whatever height the widget has, as is the track in paintEvent(); the
    // tabs above are placed from the top edge. With a first segment 81 wide, the second starts at
    // 2 + 81 + 2 = 85.
    const int top = (height() - kSegmentHeight) / 2;
    const int left
        = segment == 0 ? kTrackPadding : kTrackPadding + segmentWidth(0) + kSegmentSpacing;
    return QRect(left, top, segmentWidth(segment), kSegmentHeight);
}

QSize DetailModeSwitchPicker::sizeHint() const
{
    if (m_look == Look::tabs)
        return QSize(2 * kTabsTrackPadding + segmentWidth(0) + kTabsSpacing + segmentWidth(1),
            2 * kTabsTrackPadding + tabHeight());
    return QSize(
        2 * kTrackPadding + segmentWidth(0) + kSegmentSpacing + segmentWidth(1), kTrackHeight);
}

// The track's padding and the gap between the segments belong to neither, so a position there
// gives -1 and callers must expect it.
int DetailModeSwitchPicker::segmentAt(const QPoint &position) const
{
    for (int segment = 0; segment < 2; ++segment) {
        if (segmentRect(segment).contains(position))
            return segment;
    }
    return -1;
}

void DetailModeSwitchPicker::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    if (m_look == Look::tabs) {
        Painting::paintRoundedRect(painter, QRectF(rect()), kTabsTrackRadius,
            Theme::contentBackground(), Theme::border(), 0.8);
        paintTab(painter, 0);
        paintTab(painter, 1);
        return;
    }
    const QRectF track(0, (height() - kTrackHeight) / 2.0, width(), kTrackHeight);
    Painting::paintRoundedRect(painter, track, kTrackRadius,
        Painting::withOpacity(Theme::mutedSurface(), kTrackOpacity), Theme::border(), 1);
    // The two opacities add up to 1, so one chip fades in as the other fades out; at 0.25 preview
    // shows at 0.75 and edit at 0.25.
    paintSegment(painter, 0, 1.0 - m_editAmount);
    paintSegment(painter, 1, m_editAmount);
}

void DetailModeSwitchPicker::paintSegment(QPainter &painter, int segment, qreal chipOpacity)
{
    const QRectF rect = segmentRect(segment);
    // True for segment 0 in preview mode and for segment 1 in edit mode, where both sides are
    // false. The symbol and title therefore change at once, while the chip is still fading.
    const bool selected = (segment == 0) == m_isPreviewMode;
    if (chipOpacity > 0.001) {
        // The opacity is meant for the chip alone; without the restore, the symbol and title would
        // fade with it.
        painter.save();
        painter.setOpacity(chipOpacity);
        // A white chip in both appearances.
        Painting::paintRoundedRect(painter, rect, kSegmentRadius, QColor(Qt::white),
            Theme::border(), 1,
            { Painting::withOpacity(QColor(Qt::black), 0.06), 2, QPointF(0, 1) });
        painter.restore();
    }
    // The selected chip is white in both appearances: keep its accent readable on it.
    const QColor foreground = selected ? Painting::legibleOn(Theme::accent(), QColor(Qt::white))
                                       : Theme::textSecondary();
    const QString &title = segment == 0 ? m_previewTitle : m_editTitle;
    const QFont font = titleFont(selected);
    // Measured in the font really drawn, so a lighter, unselected title is still centred in the
    // width kept for the bold one.
    const qreal titleWidth = title.isEmpty() ? 0 : Painting::textSize(title, font).width();
    const qreal contentWidth
        = kPickerSymbolSide + (title.isEmpty() ? 0 : kLabelSpacing + titleWidth);
    qreal x = rect.left() + (rect.width() - contentWidth) / 2.0;
    Painting::paintSymbol(painter,
        QRectF(x, rect.center().y() - kPickerSymbolSide / 2, kPickerSymbolSide, kPickerSymbolSide),
        symbolName(segment), foreground, selected ? QFont::DemiBold : QFont::Normal);
    if (!title.isEmpty()) {
        x += kPickerSymbolSide + kLabelSpacing;
        painter.setFont(font);
        painter.setPen(foreground);
        painter.drawText(QRectF(x, rect.top(), titleWidth + 1, rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    }
}

void DetailModeSwitchPicker::paintTab(QPainter &painter, int segment)
{
    const QRectF rect = segmentRect(segment);
    const bool selected = (segment == 0) == m_isPreviewMode;
    QColor foreground = Theme::textSecondary();
    // Selection is tested before hover, so the selected tab keeps its accent colours under the
    // pointer.
    if (selected) {
        Painting::paintRoundedRect(painter, rect, kTabsRadius, Theme::accentSoft());
        foreground = Theme::accent();
    } else if (segment == m_hoveredSegment) {
        Painting::paintRoundedRect(painter, rect, kTabsRadius, Theme::mutedSurface());
        foreground = Theme::textPrimary();
    }
    const QString &title = segment == 0 ? m_previewTitle : m_editTitle;
    const QFont font = tabFont(selected);
    const qreal titleWidth = title.isEmpty() ? 0 : Painting::textSize(title, font).width();
    const qreal contentWidth = kTabsSymbol + (title.isEmpty() ? 0 : kTabsLabelSpacing + titleWidth);
    qreal x = rect.left() + (rect.width() - contentWidth) / 2.0;
    Painting::paintSymbol(painter,
        QRectF(x, rect.center().y() - kTabsSymbol / 2, kTabsSymbol, kTabsSymbol),
        tabSymbol(segment), foreground, selected ? QFont::Bold : QFont::Medium);
    if (!title.isEmpty()) {
        x += kTabsSymbol + kTabsLabelSpacing;
        painter.setFont(font);
        painter.setPen(foreground);
        painter.drawText(QRectF(x, rect.top(), titleWidth + 1, rect.height()),
            Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title);
    }
}

void DetailModeSwitchPicker::mouseMoveEvent(QMouseEvent *event)
{
    const int hovered = segmentAt(event->position().toPoint());
    // Repaints only when the pointer crosses into another segment or the gap, not on every move.
    if (hovered != m_hoveredSegment) {
        m_hoveredSegment = hovered;
        update();
    }
    QWidget::mouseMoveEvent(event);
}

void DetailModeSwitchPicker::leaveEvent(QEvent *event)
{
    // No move event follows once the pointer is outside, so the highlight has to be cleared here.
    if (m_hoveredSegment != -1) {
        m_hoveredSegment = -1;
        update();
    }
    QWidget::leaveEvent(event);
}

void DetailModeSwitchPicker::mouseReleaseEvent(QMouseEvent *event)
{
    if (event->button() != Qt::LeftButton)
        return QWidget::mouseReleaseEvent(event);
    // The place of the release decides, not that of the press: letting go over the padding or
    // outside changes nothing.
    const int segment = segmentAt(event->position().toPoint());
    if (segment < 0)
        return;
    const bool preview = segment == 0;
    // The mode is set before the signal goes out, so a slot that asks isPreviewMode() gets the new
    // one.
    setPreviewMode(preview);
    emit previewModeChanged(preview);
}

bool DetailModeSwitchPicker::event(QEvent *event)
{
    // Only the chip look has tooltips per segment; with tabs the event goes on to QWidget, which
    // shows the widget's own tooltip if it has one.
    if (event->type() == QEvent::ToolTip && m_look == Look::chip) {
        auto *help = static_cast<QHelpEvent *>(event);
        const int segment = segmentAt(help->pos());
        if (segment < 0) {
            // Between the segments there is nothing to explain: a tip still showing is taken down,
            // and the event is ignored so that Qt does not treat it as answered.
            QToolTip::hideText();
            event->ignore();
        } else {
            // Passing the segment's rectangle makes Qt hide the tip when the pointer leaves that
            // segment, so it cannot linger over the other one.
            QToolTip::showText(help->globalPos(),
                segment == 0 ? QStringLiteral("切换至预览模式") : QStringLiteral("切换至编辑模式"),
                this, segmentRect(segment));
        }
        return true;
    }
    return QWidget::event(event);
}
