/*
 * Paints the time tracker's reports as three stacked widgets in a scroll area, each computing its
 * own rectangles in paintEvent instead of using child labels. The view model's changed signal runs
 * refresh(), which repaints the first two sections and makes the third reload its cached items and
 * height. The summary gets its texts through the view's cardTexts(), the trend asks the view model
 * while painting, and the share section paints from its cache. Widget heights are fixed from the
 * same fonts and gaps the painting uses, so a change to either has to be made in both places.
 */
#include "features/timetracker/views/TimeTrackerReportsView.h"

#include "features/timetracker/TimeTrackerChart.h"
#include "features/timetracker/TimeTrackerFormat.h"
#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/TimeTrackerWidgets.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QToolTip>
#include <QVBoxLayout>

using Painting::withOpacity;
using TimeTrackerFormat::formatDurationText;

namespace {

// Ascent plus descent, without leading. Height sums and paint rectangles both go through this
// function, which keeps them in agreement.
qreal reportsLineHeight(const QFont &font)
{
    return QFontMetricsF(font).height();
}

// Shortens the text to the rectangle's width before drawing it. The font and pen stay set on the
// painter afterwards, so code that draws shapes next has to set its own pen, as the legend and row
// dots do with Qt::NoPen.
void drawText(QPainter &painter, const QRectF &rect, const QString &text, const QFont &font,
    const QColor &color, Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter)
{
    painter.setFont(font);
    painter.setPen(color);
    painter.drawText(rect, int(alignment), Painting::elided(text, font, rect.width()));
}

const Painting::Shadow kCardShadow { QColor(0, 0, 0, 5), 3, QPointF(0, 1) };

// The four summary cards side by side.
class SummaryRow final : public QWidget
{
public:
    // Takes the view rather than the view model because the texts come from cardTexts(). The
    // pointer stays valid since the row sits inside the view's own content widget.
    SummaryRow(const TimeTrackerReportsView *view, QWidget *parent)
        : QWidget(parent)
        , m_view(view)
    {
        // Adds the padding of 14 above and below, the three text lines and the two gaps of 8 that
        // paintEvent steps through. The last 4 are the pixels paintEvent takes off the card's
        // height again.
        setFixedHeight(qCeil(14 * 2 + reportsLineHeight(Painting::font(11.5, QFont::DemiBold)) + 8
                           + reportsLineHeight(Painting::font(18, QFont::Bold)) + 8
                           + reportsLineHeight(Painting::font(10.5)))
            + 4);
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QString symbols[] = { QStringLiteral("clock.badge.checkmark"),
            QStringLiteral("calendar.badge.clock"), QStringLiteral("chart.line.uptrend.xyaxis"),
            QStringLiteral("list.bullet.clipboard") };
        // Read on each paint, so the repaint after a theme change picks up the new colours. Both
        // arrays follow the index order of cardTexts().
        const QColor colours[]
            = { Theme::accent(), Theme::info(), Theme::violet(), Theme::success() };
        const qreal spacing = 14;
        // Three gaps separate four cards: a width of 842 gives (842 - 42) / 4 = 200 per card.
        const qreal cardWidth = (width() - 3 * spacing) / 4;
        const QFont titleFont = Painting::font(11.5, QFont::DemiBold);
        const QFont valueFont = Painting::font(18, QFont::Bold);
        const QFont subtitleFont = Painting::font(10.5);
        for (int i = 0; i < 4; ++i) {
            // The half-pixel offset centres the 1 px border on a pixel row, which keeps it sharp
            // under antialiasing. With cards of 200, the second starts at 214.5 and is 199 wide.
            // The reduced height leaves 3.5 px below the card for its shadow.
            const QRectF card(i * (cardWidth + spacing) + 0.5, 0.5, cardWidth - 1, height() - 4);
            Painting::paintRoundedRect(
                painter, card, 8, Theme::cardBackground(), Theme::strongBorder(), 1, kCardShadow);
            // Fetched at paint time, so update() is enough to show new figures. The code below
            // indexes entries 0 to 2, so cardTexts() has to return three strings for each card.
            const QStringList texts = m_view->cardTexts(i);
            const QRectF inner = card.adjusted(14, 14, -14, -14);
            qreal y = inner.top();
            // The title gives up 18 px on the right: 13 for the symbol and 5 to keep the two
            // apart.
            drawText(painter,
                QRectF(inner.left(), y, inner.width() - 18, reportsLineHeight(titleFont)), texts[0],
                titleFont, Theme::textSecondary());
            Painting::paintSymbol(painter,
                QRectF(inner.right() - 13, y + (reportsLineHeight(titleFont) - 13) / 2, 13, 13),
                symbols[i], colours[i]);
            y += reportsLineHeight(titleFont) + 8;
            drawText(painter, QRectF(inner.left(), y, inner.width(), reportsLineHeight(valueFont)),
                texts[1], valueFont, Theme::textPrimary());
            y += reportsLineHeight(valueFont) + 8;
            drawText(painter,
                QRectF(inner.left(), y, inner.width(), reportsLineHeight(subtitleFont)), texts[2],
                subtitleFont, Theme::textTertiary());
        }
    }

private:
    const TimeTrackerReportsView *m_view;
};

// The frame both sections share: the card with its header; returns the content's top.
qreal paintSectionFrame(
    QPainter &painter, const QRectF &rect, const QString &title, const QString &caption)
{
    Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 10,
        Theme::cardBackground(), Theme::strongBorder(), 1,
        { QColor(0, 0, 0, 5), 4, QPointF(0, 1) });
    const QFont titleFont = Painting::font(14, QFont::Bold);
    const QFont captionFont = Painting::font(11);
    const QRectF inner = rect.adjusted(18, 18, -18, -18);
    // Title and caption stop at 70% of the inner width, which leaves the right side of the header
    // for the legend or the item count that the sections draw there.
    drawText(painter,
        QRectF(inner.left(), inner.top(), inner.width() * 0.7, reportsLineHeight(titleFont)), title,
        titleFont, Theme::textPrimary());
    drawText(painter,
        QRectF(inner.left(), inner.top() + reportsLineHeight(titleFont) + 3, inner.width() * 0.7,
            reportsLineHeight(captionFont)),
        caption, captionFont, Theme::textTertiary());
    // For a rectangle starting at y = 0 this equals sectionHeaderHeight(), because the 18 px inset
    // is already in inner.top().
    return inner.top() + reportsLineHeight(titleFont) + 3 + reportsLineHeight(captionFont) + 14;
}

// The same sum as in paintSectionFrame(), available without a painter for setting heights and
// placing the strip. If the fonts or gaps differ between the two, content slides out of its frame
// or over the header.
qreal sectionHeaderHeight()
{
    return 18 + reportsLineHeight(Painting::font(14, QFont::Bold)) + 3
        + reportsLineHeight(Painting::font(11)) + 14;
}

// The bars of the last seven days.
class TrendSection final : public QWidget
{
public:
    TrendSection(TimeTrackerViewModel &viewModel, QWidget *parent)
        : QWidget(parent)
        , m_viewModel(viewModel)
    {
        // One column from top to bottom: gap, value label, gap, bar area, gap, day label. The day
        // label counts with the bold font because paintEvent reserves that height for each day,
        // today or not. The number of bars has no influence, so the height is set once here.
        const qreal columns = 10 + reportsLineHeight(valueFont()) + 6
            + TimeTrackerChart::kBarAreaHeight + 6
            + reportsLineHeight(Painting::font(11, QFont::Bold));
        setFixedHeight(qCeil(sectionHeaderHeight() + columns + 18));
        Painting::repaintOnThemeChange(this);
    }

protected:
    static QFont valueFont() { return Fonts::monospaced(10, QFont::DemiBold); }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        qreal top = paintSectionFrame(painter, frame, QStringLiteral("最近 7 天专注趋势"),
            QStringLiteral("以自然日为维度的工时投入走势柱状图"));
        // The legend at the header's right.
        const QFont legendFont = Painting::font(11);
        const QRectF inner = frame.adjusted(18, 18, -18, -18);
        const qreal legendY = inner.top() + 6;
        qreal x = inner.right();
        // Lays out from right to left, with x as the free right edge. From x = 500, a text 22 wide
        // starts at 478, its dot at 464, and the next item ends at 458. The extra pixel of text
        // width keeps rounding from shortening the label.
        const auto legendItem = [&](const QString &text, const QColor &dot) {
            const qreal w = Painting::textSize(text, legendFont).width();
            x -= w;
            drawText(painter, QRectF(x, legendY - 2, w + 1, 16), text, legendFont,
                Theme::textSecondary());
            x -= 6 + 8;
            painter.setPen(Qt::NoPen);
            painter.setBrush(dot);
            painter.drawEllipse(QRectF(x, legendY + 2, 8, 8));
            x -= 6;
        };
        // Drawn first and therefore rightmost; today's item ends up to its left.
        legendItem(QStringLiteral("往日"), Theme::mutedSurface());
        legendItem(QStringLiteral("今日"), Theme::accent());

        const QList<DailyDurationBarItem> bars = m_viewModel.lastSevenDaysBars();
        const double scale = TimeTrackerChart::scale(bars);
        const qreal spacing = 16;
        // The check for an empty list avoids dividing by zero. With seven bars and an inner width
        // of 796 each column gets (796 - 96) / 7 = 100, so the columns start 116 apart.
        const qreal columnWidth
            = bars.isEmpty() ? 0 : (inner.width() - spacing * (bars.size() - 1)) / bars.size();
        top += 10;
        const QFont dayFont = Painting::font(11);
        const QFont todayFont = Painting::font(11, QFont::Bold);
        for (int i = 0; i < bars.size(); ++i) {
            const DailyDurationBarItem &bar = bars[i];
            const qreal left = inner.left() + i * (columnWidth + spacing);
            qreal y = top;
            // A day without recorded time shows a dash instead of a formatted zero.
            const QString label = bar.duration > 0
                ? TimeTrackerFormat::formatDurationShort(bar.duration)
                : QStringLiteral("-");
            drawText(painter, QRectF(left, y, columnWidth, reportsLineHeight(valueFont())), label,
                valueFont(), bar.isToday ? Theme::accent() : Theme::textTertiary(),
                Qt::AlignCenter);
            y += reportsLineHeight(valueFont()) + 6;
            const qreal height = TimeTrackerChart::barHeight(bar.duration, scale);
            // The rectangle is pushed down by the height the bar lacks, so all bars stand on the
            // bottom line of the bar area.
            const QRectF barRect(
                left, y + TimeTrackerChart::kBarAreaHeight - height, columnWidth, height);
            // Today is tested first and keeps the accent colour even with no time recorded. Other
            // days are tinted only when they have time.
            const QColor fill = bar.isToday ? Theme::accent()
                : bar.duration > 0 ? withOpacity(colorFromHex(QStringLiteral("8C857B")), 0.35)
                                   : Theme::mutedSurface();
            Painting::Shadow shadow;
            if (bar.isToday)
                shadow = { withOpacity(Theme::accent(), 0.3), 4, QPointF(0, 2) };
            // Half the height caps the corner radius: a bar 4 high gets a radius of 2 instead of
            // 5.
            Painting::paintRoundedRect(
                painter, barRect, std::min<qreal>(5, height / 2), fill, QColor(), 0, shadow);
            y += TimeTrackerChart::kBarAreaHeight + 6;
            drawText(painter, QRectF(left, y, columnWidth, reportsLineHeight(todayFont)),
                bar.dayString, bar.isToday ? todayFont : dayFont,
                bar.isToday ? Theme::accent() : Theme::textSecondary(), Qt::AlignCenter);
        }
    }

private:
    TimeTrackerViewModel &m_viewModel;
};

// Each project's share: the strip and the rows, or the empty state.
class ShareSection final : public QWidget
{
public:
    ShareSection(TimeTrackerViewModel &viewModel, QWidget *parent)
        : QWidget(parent)
        , m_viewModel(viewModel)
    {
        setMouseTracking(true);
        Painting::repaintOnThemeChange(this);
        // Fills the items and sets the height before the first layout and paint.
        refresh();
    }

    // Reloads the cached items and resizes the section to fit them. The first sum is the empty
    // state's padding, symbol, gap and text line; the second is the strip, the gap below it and
    // the rows, minus the gap after the last row. With three rows of 45 the body is 10 + 14 + 3 *
    // 53 - 8 = 175. The explicit update() covers changes that leave the height as it was.
    void refresh()
    {
        m_items = m_viewModel.projectDurationItems();
        const qreal body = m_items.isEmpty()
            ? 30 + 28 + 8 + reportsLineHeight(Painting::font(12)) + 30
            : 10 + 14 + m_items.size() * (rowHeight() + 8) - 8;
        setFixedHeight(qCeil(sectionHeaderHeight() + body + 18));
        update();
    }

    // Painting and tooltip lookup share this rectangle, so a hover matches what is drawn. The 18
    // and 36 correspond to the frame's inner padding.
    QRectF stripRect() const { return QRectF(18, sectionHeaderHeight(), width() - 36, 10); }

protected:
    static qreal rowHeight()
    {
        return 8 * 2 + reportsLineHeight(Painting::font(12.5, QFont::DemiBold)) + 2
            + reportsLineHeight(Painting::font(10.5));
    }

    bool event(QEvent *event) override
    {
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            const QRectF strip = stripRect();
            const auto segments = TimeTrackerChart::stripSegments(m_items, strip.width());
            for (int i = 0; i < segments.size(); ++i) {
                // The hover area reaches 4 px above and below the strip, making the 10 px target
                // 18 px high. Segment i belongs to m_items[i], here and in paintEvent.
                const QRectF segment(strip.left() + segments[i].x, strip.top() - 4,
                    segments[i].width, strip.height() + 8);
                if (segment.contains(help->pos())) {
                    QToolTip::showText(
                        help->globalPos(), TimeTrackerChart::stripToolTip(m_items[i]), this);
                    return true;
                }
            }
            QToolTip::hideText();
            // Away from the segments, an open tooltip is hidden and the ignored event can go on to
            // the parent widgets.
            event->ignore();
            return true;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF frame(rect());
        qreal top = paintSectionFrame(painter, frame, QStringLiteral("项目工时分布"),
            QStringLiteral("各项目与事项所占投入比例分析"));
        const QRectF inner = frame.adjusted(18, 18, -18, -18);
        const QFont countFont = Painting::font(11, QFont::DemiBold);
        drawText(painter, QRectF(inner.right() - 120, inner.top() + 2, 120, 16),
            QStringLiteral("共 %1 项").arg(m_items.size()), countFont, Theme::textTertiary(),
            Qt::AlignRight | Qt::AlignVCenter);

        // The offsets repeat the empty-state sum in refresh(); returning here leaves out the strip
        // and the rows.
        if (m_items.isEmpty()) {
            const qreal y = top + 30;
            Painting::paintSymbol(painter, QRectF(inner.center().x() - 14, y, 28, 28),
                QStringLiteral("chart.pie"), Theme::textTertiary());
            drawText(painter,
                QRectF(
                    inner.left(), y + 28 + 8, inner.width(), reportsLineHeight(Painting::font(12))),
                QStringLiteral("暂无项目工时数据，开始计时即可生成统计"), Painting::font(12),
                Theme::textSecondary(), Qt::AlignCenter);
            return;
        }

        const QRectF strip = stripRect();
        painter.save();
        // Keeps segments from painting beyond the strip's ends. The clip has to be undone by
        // restore() before the rows are drawn, or they would be cut away.
        painter.setClipRect(
            QRectF(strip.left(), strip.top() - 1, strip.width(), strip.height() + 2));
        const auto segments = TimeTrackerChart::stripSegments(m_items, strip.width());
        for (int i = 0; i < segments.size(); ++i) {
            Painting::paintRoundedRect(painter,
                QRectF(
                    strip.left() + segments[i].x, strip.top(), segments[i].width, strip.height()),
                2, TimeTrackerWidgets::projectColor(m_items[i].colorHex));
        }
        painter.restore();

        qreal y = strip.bottom() + 14;
        const QFont nameFont = Painting::font(12.5, QFont::DemiBold);
        const QFont clientFont = Painting::font(10.5);
        const QFont shareFont = Fonts::monospaced(11, QFont::Bold);
        const QFont durationFont = Fonts::monospaced(12, QFont::Bold);
        for (const ProjectDurationItem &item : m_items) {
            const QRectF row(inner.left(), y, inner.width(), rowHeight());
            Painting::paintRoundedRect(
                painter, row, 6, withOpacity(Theme::contentBackground(), 0.5));
            const QColor colour = TimeTrackerWidgets::projectColor(item.colorHex);
            const qreal mid = row.center().y();
            // Each row is filled from both sides: x moves right past the dot while right moves
            // left past the fixed columns, and the name and client get what remains.
            qreal x = row.left() + 12;
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(QRectF(x, mid - 4, 8, 8));
            x += 8 + 10;
            // Fixed column widths line the figures up across rows. With the row ending at 814, the
            // duration spans 722 to 802, the share 662 to 712, and the bar's track ends at 652.
            qreal right = row.right() - 12;
            drawText(painter, QRectF(right - 80, row.top(), 80, row.height()),
                formatDurationText(item.duration), durationFont, Theme::textPrimary(),
                Qt::AlignRight | Qt::AlignVCenter);
            right -= 80 + 10;
            drawText(painter, QRectF(right - 50, row.top(), 50, row.height()),
                TimeTrackerChart::shareText(item.percentage), shareFont, Theme::textSecondary(),
                Qt::AlignRight | Qt::AlignVCenter);
            right -= 50 + 10;
            const QRectF track(right - TimeTrackerChart::kMiniBarTrack, mid - 3,
                TimeTrackerChart::kMiniBarTrack, 6);
            Painting::paintRoundedRect(painter, track, 3, Theme::mutedSurface());
            const qreal fill = TimeTrackerChart::miniBarWidth(item.percentage);
            // A share without a visible bar leaves just the empty track. The radius is capped at
            // half the width so that very short fills keep a valid shape.
            if (fill > 0)
                Painting::paintRoundedRect(painter, QRectF(track.left(), track.top(), fill, 6),
                    std::min<qreal>(3, fill / 2), colour);
            const qreal textWidth = track.left() - 10 - x;
            qreal textY = row.top() + 8;
            drawText(painter, QRectF(x, textY, textWidth, reportsLineHeight(nameFont)),
                item.projectName, nameFont, Theme::textPrimary());
            textY += reportsLineHeight(nameFont) + 2;
            drawText(painter, QRectF(x, textY, textWidth, reportsLineHeight(clientFont)),
                item.clientName, clientFont, Theme::textTertiary());
            y += rowHeight() + 8;
        }
    }

private:
    TimeTrackerViewModel &m_viewModel;
    // Replaced only in refresh(), so painting, tooltips and the fixed height work from the same
    // list between two changes.
    QList<ProjectDurationItem> m_items;
};

} // namespace

TimeTrackerReportsView::TimeTrackerReportsView(KeloState &state, QWidget *parent)
    : QScrollArea(parent)
    , m_viewModel(state.viewModel<TimeTrackerViewModel>())
{
    setFrameShape(QFrame::NoFrame);
    // The content follows the viewport's width, so the sections recompute their columns on resize
    // and no horizontal scrolling is needed.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(24, 20, 24, 20);
    stack->setSpacing(18);
    m_summary = new SummaryRow(this, content);
    m_trend = new TrendSection(m_viewModel, content);
    m_share = new ShareSection(m_viewModel, content);
    stack->addWidget(m_summary);
    stack->addWidget(m_trend);
    stack->addWidget(m_share);
    // Takes up spare height, so the fixed-height sections stay together at the top of a tall
    // window.
    stack->addStretch();
    // The scroll area takes ownership of the content and with it the three sections.
    setWidget(content);
    viewport()->setAutoFillBackground(false);
    // Connected last, when the three section pointers that refresh() uses are set.
    connect(&m_viewModel, &TimeTrackerViewModel::changed, this, &TimeTrackerReportsView::refresh);
}

// Builds the texts anew on each call. Index 3 and any other value outside 0 to 2 yield the record
// count card, so the result has three strings for every index.
QStringList TimeTrackerReportsView::cardTexts(int index) const
{
    switch (index) {
    case 0:
        return { QStringLiteral("今日工时"), formatDurationText(m_viewModel.todayTotalDuration()),
            m_viewModel.runningTimeEntry() ? QStringLiteral("正在计时中...")
                                           : QStringLiteral("已完成结算") };
    case 1:
        return { QStringLiteral("本周工时"),
            formatDurationText(m_viewModel.thisWeekTotalDuration()),
            QStringLiteral("本周自然周累计") };
    case 2:
        return { QStringLiteral("本月工时"),
            formatDurationText(m_viewModel.thisMonthTotalDuration()),
            QStringLiteral("当月工作投入") };
    default:
        return { QStringLiteral("总记录条目"),
            QString::number(m_viewModel.timeEntries().size()) + QStringLiteral(" 条"),
            QString::number(m_viewModel.timeProjects().size()) + QStringLiteral(" 个活跃项目") };
    }
}

// The first two sections read their data while painting and need only a repaint. The cast is valid
// because the constructor puts a ShareSection into m_share; the member is a plain QWidget since
// that class is local to this source file.
void TimeTrackerReportsView::refresh()
{
    m_summary->update();
    m_trend->update();
    static_cast<ShareSection *>(m_share)->refresh();
}
