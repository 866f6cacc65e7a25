/*
 * Builds the statistics dashboard as one scrolling column of cards and fills it from the memo
 * statistics. The constructor creates the widgets; refresh() copies the latest statistics into
 * m_statistics and passes them on to the figures, the trend, the heatmap and the two texts. Change
 * signals reach refresh() through scheduleRefresh(), which drops them while the page is hidden;
 * showEvent() makes up for that. Width takes a separate path: resizing or showing leads to
 * fitToWidth(), which gives the heatmap and the trend one common scale.
 */
#include "features/memos/views/MemoStatsView.h"

#include "state/KeloState.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/DividerLine.h"
#include "core/ui/Painting.h"
#include "core/ui/RoundedPanel.h"
#include "features/memos/MemoStatisticsModel.h"
#include "features/memos/MemoStatsSummary.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoFiguresRow.h"
#include "features/memos/views/MemoHeatmapView.h"
#include "features/memos/views/MemoTextLabel.h"

#include <QBoxLayout>
#include <QHelpEvent>
#include <QPainter>
#include <QScrollBar>
#include <QToolTip>
#include <QWheelEvent>

#include <algorithm>

namespace {

// At full size 28 bars take 28 × 14 + 27 × 6 = 554 points, a little more than the 547.5 of the
// heatmap's squares. The weekday labels and the gap before them cover the difference, so a scale
// computed for the heatmap makes the trend fit too.
constexpr qreal kTrendBarWidth = 14;
constexpr qreal kTrendBarSpacing = 6;
// Height shared by a bar and its day label; the 4 points between the two come on top of it in
// sizeHint() and columnRect().
constexpr int kTrendHeight = 120;
// The year's squares at full size, and the smallest they shrink to in a narrow page.
constexpr int kHeatmapWeeks = 38;
constexpr qreal kHeatmapSquare = 11;
constexpr qreal kHeatmapSpacing = 3.5;
constexpr qreal kSmallestScale = 0.5;
// The page's margins and a card's padding on each side.
constexpr int kPageMargin = 24;
constexpr int kCardPadding = 20;

// The bars of the last 28 days, bottom-aligned, each with its day of month below.
class TrendChart final : public QWidget
{
public:
    explicit TrendChart(QWidget *parent)
        : QWidget(parent)
    {
        // Colours are read from the theme while painting, so a repaint is enough to follow a theme
        // change.
        Painting::repaintOnThemeChange(this);
    }

    void setBars(const QList<MemoTrendBar> &bars)
    {
        m_bars = bars;
        // The width in sizeHint() depends on the number of bars, so the layout has to hear about
        // new ones as well.
        updateGeometry();
        update();
    }
    const QList<MemoTrendBar> &bars() const { return m_bars; }

    // Narrower bars and gaps in a narrow page (1: full size).
    void setScale(qreal scale)
    {
        // fitToWidth() calls this on each resize, and above the full-size width the scale stays at
        // 1, so an equal scale must not cause another layout. qFuzzyCompare() is unreliable near
        // 0, but the scale passed in is at least kSmallestScale.
        if (qFuzzyCompare(scale, m_scale))
            return;
        m_scale = scale;
        updateGeometry();
        update();
    }

    QSize sizeHint() const override
    {
        // There is one gap fewer than there are bars. Without the lower limit an empty chart would
        // count -1 gaps and get a negative width.
        const qreal width
            = m_bars.size() * barWidth() + std::max<qsizetype>(0, m_bars.size() - 1) * barSpacing();
        return QSize(qCeil(width), 4 + kTrendHeight);
    }
    QSize minimumSizeHint() const override { return sizeHint(); }

    // The column of a bar: the bar, 4 points, the label; bottom-aligned in the row.
    QRectF columnRect(int index) const
    {
        // With a bar of 60 and a label 10 high, the column is 60 + 4 + 10 = 74 high and starts at
        // 124 - 74 = 50: the bar covers 50 to 110 and the label 114 to 124. Just the horizontal
        // sizes follow the scale; bar.height is used as given, and fits while it is at most
        // kTrendHeight less the label's height.
        const MemoTrendBar &bar = m_bars.at(index);
        const qreal columnHeight = bar.height + 4 + labelHeight();
        return QRectF(index * (barWidth() + barSpacing()), 4 + kTrendHeight - columnHeight,
            barWidth(), columnHeight);
    }

protected:
    bool event(QEvent *event) override
    {
        // The bars are painted rather than being child widgets, so the tooltip is found by testing
        // the columns. A column includes its day label, which makes a very short bar easy to hit.
        if (event->type() == QEvent::ToolTip) {
            auto *help = static_cast<QHelpEvent *>(event);
            for (int i = 0; i < m_bars.size(); ++i) {
                if (columnRect(i).contains(help->pos())) {
                    // The rectangle ties the tooltip to this column: Qt hides it once the mouse
                    // leaves that area, so a neighbouring bar can show its own.
                    QToolTip::showText(help->globalPos(), m_bars.at(i).tooltip, this,
                        columnRect(i).toAlignedRect());
                    return true;
                }
            }
            // Over a gap between the columns, a tooltip still open from a bar is closed.
            QToolTip::hideText();
            return true;
        }
        return QWidget::event(event);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont label = labelFont();
        for (int i = 0; i < m_bars.size(); ++i) {
            const MemoTrendBar &bar = m_bars.at(i);
            const QRectF column = columnRect(i);
            const QColor fill
                = bar.isActive ? Theme::success() : Painting::withOpacity(Theme::border(), 0.8);
            Painting::paintRoundedRect(painter,
                QRectF(column.left(), column.top(), barWidth(), bar.height), 3 * m_scale, fill);
            painter.setFont(label);
            painter.setPen(Theme::textTertiary());
            // The label gets half a gap more on both sides, since two digits may be wider than a
            // shrunken bar. At full size that is 3 + 14 + 3 = 20 points, exactly the distance
            // between two columns, so neighbouring label areas touch without overlapping.
            painter.drawText(
                QRectF(column.left() - barSpacing() / 2, column.bottom() - labelHeight(),
                    barWidth() + barSpacing(), labelHeight()),
                Qt::AlignCenter, bar.dayLabel);
        }
    }

private:
    static QFont labelFont() { return Fonts::monospaced(8); }
    // Measured on a fixed sample instead of the bar's own label, so that the columns share one
    // label height and the bars stand on a common baseline.
    static qreal labelHeight()
    {
        return Painting::textSize(QStringLiteral("07"), labelFont()).height();
    }
    qreal barWidth() const { return kTrendBarWidth * m_scale; }
    qreal barSpacing() const { return kTrendBarSpacing * m_scale; }

    QList<MemoTrendBar> m_bars;
    qreal m_scale = 1;
};

// The weekday labels beside the heatmap: fixed texts, 8 points apart.
class WeekdayLabels final : public QWidget
{
public:
    explicit WeekdayLabels(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
    }

    // Static because scaleForWidth() needs this width without having a widget at hand. The extra 2
    // points leave some slack around the character.
    static int labelWidth()
    {
        return qCeil(Painting::textSize(QStringLiteral("日"), font()).width()) + 2;
    }

    QSize sizeHint() const override
    {
        return QSize(labelWidth(), qCeil(2 + 4 * lineHeight() + 3 * 8));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setFont(font());
        painter.setPen(Theme::textTertiary());
        const QStringList days { QStringLiteral("日"), QStringLiteral("二"), QStringLiteral("四"),
            QStringLiteral("六") };
        qreal y = 2;
        for (const QString &day : days) {
            painter.drawText(QRectF(0, y, width(), lineHeight()), Qt::AlignCenter, day);
            y += lineHeight() + 8;
        }
    }

private:
    static QFont font() { return Painting::font(8); }
    static qreal lineHeight() { return Painting::textSize(QStringLiteral("日"), font()).height(); }
};

// "少", the four activity levels, "多".
class Legend final : public QWidget
{
public:
    explicit Legend(QWidget *parent)
        : QWidget(parent)
    {
        Painting::repaintOnThemeChange(this);
    }

    QSize sizeHint() const override
    {
        const QFont font = Painting::font(9);
        // Two texts, four squares of 8 and five gaps of 4, the same walk that paintEvent() makes
        // with x. Both texts are given the width of the first one.
        const qreal width
            = Painting::textSize(QStringLiteral("少"), font).width() * 2 + 4 * 8 + 5 * 4;
        return QSize(
            qCeil(width) + 1, qCeil(Painting::textSize(QStringLiteral("少"), font).height()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QFont font = Painting::font(9);
        painter.setFont(font);
        painter.setPen(Theme::textTertiary());
        const qreal textWidth = Painting::textSize(QStringLiteral("少"), font).width();
        qreal x = 0;
        painter.drawText(
            QRectF(x, 0, textWidth + 1, height()), Qt::AlignCenter, QStringLiteral("少"));
        x += textWidth + 4;
        // Sample counts, one for each level shown. The colours come from
        // DailyActivity::heatColor() rather than from a list kept here, so a change of the colours
        // there reaches the legend by itself.
        for (int count : { 0, 1, 2, 4 }) {
            DailyActivity level;
            level.count = count;
            Painting::paintRoundedRect(
                painter, QRectF(x, (height() - 8) / 2.0, 8, 8), 2, level.heatColor());
            x += 8 + 4;
        }
        painter.setPen(Theme::textTertiary());
        painter.drawText(
            QRectF(x, 0, textWidth + 1, height()), Qt::AlignCenter, QStringLiteral("多"));
    }
};

// One tag of the matrix: "#tag" on the soft accent.
class TagChip final : public QWidget
{
public:
    TagChip(QString tag, QWidget *parent)
        : QWidget(parent)
        , m_text(QStringLiteral("#") + tag)
    {
        Painting::repaintOnThemeChange(this);
        // The text is set once and does not change afterwards, so the size can be fixed here.
        setFixedSize(sizeHint());
    }

    QSize sizeHint() const override
    {
        // Font and padding here have to agree with paintEvent() and with the row height computed
        // in rebuildChips(); changed in one place alone, the text no longer fits its chip or the
        // chip its row.
        const QSizeF size
            = Painting::capsuleSize(m_text, Painting::font(11), QMarginsF(8, 4, 8, 4));
        return QSize(qCeil(size.width()), qCeil(size.height()));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::Capsule chip;
        chip.text = m_text;
        chip.font = Painting::font(11);
        chip.padding = QMarginsF(8, 4, 8, 4);
        chip.radius = 4;
        chip.textColor = Theme::accent();
        chip.fill = Theme::accentSoft();
        Painting::paintCapsule(painter, QRectF(rect()), chip);
    }

private:
    QString m_text;
};

// The page's panel background behind the cards.
class PanelContent final : public QWidget
{
public:
    PanelContent() { Painting::repaintOnThemeChange(this); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Theme::panelBackground());
    }
};

// Takes the colour as a function instead of a value, so that the theme can be asked again after it
// has changed.
MemoTextLabel *label(
    const QString &text, const QFont &font, std::function<QColor()> color, QWidget *parent)
{
    return new MemoTextLabel(text, font, std::move(color), parent);
}

} // namespace

// Builds the page from top to bottom: header, records card, heatmap card, tag card. The signals
// are connected after that, because refresh() uses the widgets without checking them for null.
MemoStatsView::MemoStatsView(KeloState &state, QWidget *parent)
    : QScrollArea(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<MemosViewModel>())
{
    setFrameShape(QFrame::NoFrame);
    setWidgetResizable(true);
    // The heatmap and the trend shrink to the page's width (fitToWidth); only a page narrower
    // than the record figures scrolls sideways rather than cutting the cards off. The tag row
    // never widens it (it scrolls itself).
    setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    viewport()->setAutoFillBackground(false);

    // Created without a parent; setWidget() below hands it over to the scroll area, which then
    // deletes it.
    auto *content = new PanelContent;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(kPageMargin, kPageMargin, kPageMargin, kPageMargin);
    column->setSpacing(20);

    // Header.
    auto *header = new QHBoxLayout;
    header->setContentsMargins(0, 0, 0, 4);
    header->addWidget(label(
        QStringLiteral("记录统计"), Painting::font(18, QFont::Bold),
        [] { return Theme::textPrimary(); }, content));
    header->addStretch(1);
    header->addWidget(label(
        QStringLiteral("持续沉淀灵感 · 数据保存在 ~/Kelo"), Painting::font(12),
        [] { return Theme::textSecondary(); }, content));
    column->addLayout(header);

    // Records card.
    auto *records = RoundedPanel::card(10, content);
    auto *recordsColumn = new QVBoxLayout(records);
    recordsColumn->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    recordsColumn->setSpacing(18);
    // The five record figures, value over title, 32 points apart.
    MemoFiguresRow::Metrics figures;
    figures.valueFont = Painting::font(22, QFont::Bold);
    figures.titleFont = Painting::font(10, QFont::Medium);
    figures.titleSample = QStringLiteral("字");
    figures.titleGap = 3;
    figures.itemSpacing = 32;
    m_figures = new MemoFiguresRow(figures, records);
    recordsColumn->addWidget(m_figures, 0, Qt::AlignLeft);
    recordsColumn->addWidget(
        new DividerLine([] { return Painting::withOpacity(Theme::border(), 0.6); }, records));
    auto *trendColumn = new QVBoxLayout;
    trendColumn->setSpacing(8);
    trendColumn->addWidget(label(
        QStringLiteral("近 28 天每日笔记活跃趋势"), Painting::font(11, QFont::Bold),
        [] { return Theme::textSecondary(); }, records));
    m_trend = new TrendChart(records);
    // Aligned left so that the layout keeps the chart at its sizeHint() instead of stretching it;
    // the columns are computed from those same sizes, not from the widget's actual width.
    trendColumn->addWidget(m_trend, 0, Qt::AlignLeft);
    recordsColumn->addLayout(trendColumn);
    column->addWidget(records);

    // Heatmap card.
    auto *heatmapCard = RoundedPanel::card(10, content);
    auto *heatmapColumn = new QVBoxLayout(heatmapCard);
    heatmapColumn->setContentsMargins(kCardPadding, kCardPadding, kCardPadding, kCardPadding);
    heatmapColumn->setSpacing(14);
    // Empty until refresh() sets the text, as is the tag summary further down.
    m_heatmapTitle = label(
        QString(), Painting::font(14, QFont::Bold), [] { return Theme::textPrimary(); },
        heatmapCard);
    heatmapColumn->addWidget(m_heatmapTitle);
    auto *grid = new QHBoxLayout;
    grid->setSpacing(8);
    m_heatmap = new MemoHeatmapView(
        HeatmapLayoutMode::weekly, kHeatmapWeeks, kHeatmapSquare, kHeatmapSpacing, heatmapCard);
    grid->addWidget(m_heatmap, 0, Qt::AlignTop);
    grid->addWidget(new WeekdayLabels(heatmapCard), 0, Qt::AlignTop);
    grid->addStretch(1);
    heatmapColumn->addLayout(grid);
    auto *legend = new QHBoxLayout;
    legend->addWidget(label(
        QStringLiteral("近一年记录全景"), Painting::font(10.5),
        [] { return Theme::textTertiary(); }, heatmapCard));
    legend->addStretch(1);
    legend->addWidget(new Legend(heatmapCard));
    heatmapColumn->addLayout(legend);
    column->addWidget(heatmapCard);

    // Tag matrix.
    auto *tags = RoundedPanel::card(8, content);
    auto *tagColumn = new QVBoxLayout(tags);
    tagColumn->setContentsMargins(16, 16, 16, 16);
    tagColumn->setSpacing(8);
    tagColumn->addWidget(label(
        QStringLiteral("标签深度矩阵"), Painting::font(13, QFont::Bold),
        [] { return Theme::textPrimary(); }, tags));
    m_tagSummary = label(
        QString(), Painting::font(11), [] { return Theme::textSecondary(); }, tags);
    tagColumn->addWidget(m_tagSummary);
    m_chipScroll = new QScrollArea(tags);
    m_chipScroll->setFrameShape(QFrame::NoFrame);
    m_chipScroll->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_chipScroll->viewport()->setAutoFillBackground(false);
    // The strip keeps its own width, which may exceed the viewport's. That surplus gives the
    // hidden scroll bar the range which eventFilter() moves through.
    m_chipScroll->setWidgetResizable(false);
    m_chipStrip = new QWidget;
    m_chipStrip->setAutoFillBackground(false);
    m_chipLayout = new QHBoxLayout(m_chipStrip);
    m_chipLayout->setContentsMargins(0, 0, 0, 0);
    m_chipLayout->setSpacing(6);
    m_chipScroll->setWidget(m_chipStrip);
    // setWidget() turns the background filling on; the card shows through instead.
    m_chipStrip->setAutoFillBackground(false);
    // The chips do not handle the wheel, so Qt passes its events up to this viewport, where the
    // filter sees them before the scroll area does.
    m_chipScroll->viewport()->installEventFilter(this);
    auto *chipBox = new QVBoxLayout;
    chipBox->setContentsMargins(0, 6, 0, 0);
    chipBox->addWidget(m_chipScroll);
    tagColumn->addLayout(chipBox);
    column->addWidget(tags);
    // Takes up spare height, so that the cards stay together at the top of a tall page.
    column->addStretch(1);

    setWidget(content);

    // Only the memos and tags count here; typing a draft changes nothing on this page.
    connect(&m_viewModel, &MemosViewModel::memosChanged, this, &MemoStatsView::scheduleRefresh);
    connect(&m_viewModel.statistics(), &MemoStatisticsModel::changed, this,
        &MemoStatsView::scheduleRefresh);
    Painting::repaintOnThemeChange(viewport());
    // Called directly, because scheduleRefresh() does nothing while the page is not visible yet.
    refresh();
}

MemoStatsView::~MemoStatsView() = default;

void MemoStatsView::scheduleRefresh()
{
    // Hidden, the page reads nothing; it catches up when shown again.
    if (isVisible())
        m_refresh.request();
}

// Fetches what scheduleRefresh() skipped while the page was hidden, and fits the width again
// before the page is seen.
void MemoStatsView::showEvent(QShowEvent *event)
{
    QScrollArea::showEvent(event);
    refresh();
    fitToWidth();
}

void MemoStatsView::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    fitToWidth();
}

// For example, with labels 12 wide, a page of 600 leaves 600 - 48 - 40 - 8 - 12 = 492 points. The
// squares need 38 × 11 + 37 × 3.5 = 547.5, so the scale is about 0.9.
qreal MemoStatsView::scaleForWidth(int pageWidth)
{
    // What a card leaves for the year's squares beside the weekday labels (8 points apart).
    const qreal room
        = pageWidth - 2 * kPageMargin - 2 * kCardPadding - 8 - WeekdayLabels::labelWidth();
    const qreal full = kHeatmapWeeks * kHeatmapSquare + (kHeatmapWeeks - 1) * kHeatmapSpacing;
    // The upper limit keeps a wide page from enlarging the squares; at the lower one they stop
    // shrinking and the page may become wider than its viewport.
    return std::clamp(room / full, kSmallestScale, 1.0);
}

void MemoStatsView::fitToWidth()
{
    // The squares and the bars shrink together in a page narrower than they are at full size,
    // so that the page fits its column instead of scrolling sideways.
    const qreal scale = scaleForWidth(viewport()->width());
    // Squares and gaps get the same factor, which keeps the total width proportional to the scale,
    // as scaleForWidth() assumes.
    m_heatmap->setSquareSize(kHeatmapSquare * scale, kHeatmapSpacing * scale);
    static_cast<TrendChart *>(m_trend)->setScale(scale);
}

void MemoStatsView::refresh()
{
    // Counted off the main thread: the latest count shows now, a newer one when it is done.
    m_viewModel.statistics().refresh();
    // The copy has to be made before the title and the tag summary are set, since heatmapTitle()
    // and tagSummary() read their numbers from m_statistics.
    m_statistics = m_viewModel.statistics().statistics();
    static_cast<MemoFiguresRow *>(m_figures)->setFigures(
        MemoStatsSummary::dashboardFigures(m_statistics));
    static_cast<TrendChart *>(m_trend)->setBars(
        MemoStatsSummary::trendBars(m_statistics.last30DaysTrend));
    m_heatmap->setActivities(m_statistics.fullHeatmapDays);
    static_cast<MemoTextLabel *>(m_heatmapTitle)->setText(heatmapTitle());
    static_cast<MemoTextLabel *>(m_tagSummary)->setText(tagSummary());
    rebuildChips(m_viewModel.memoTags());
}

void MemoStatsView::rebuildChips(const QStringList &tags)
{
    // Memo edits often leave the tags as they were. Returning here then keeps the chips and the
    // sideways position of the row.
    if (tags == m_shownTags && m_chipLayout->count() == tags.size())
        return;
    m_shownTags = tags;
    // takeAt() hands the layout item over to the caller, and deleting the item does not delete its
    // widget. The widget therefore goes first, while the item can still name it.
    while (QLayoutItem *item = m_chipLayout->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    for (const QString &tag : tags)
        m_chipLayout->addWidget(new TagChip(tag, m_chipStrip));
    // With setWidgetResizable(false) the scroll area leaves the size of the strip alone, hence the
    // explicit call.
    m_chipStrip->adjustSize();
    // Measured on "#" with the font and padding of TagChip, so the height of the row does not
    // depend on which tags it holds.
    const int chipHeight = qCeil(
        Painting::capsuleSize(QStringLiteral("#"), Painting::font(11), QMarginsF(8, 4, 8, 4))
            .height());
    m_chipScroll->setFixedHeight(chipHeight);
}

QString MemoStatsView::heatmapTitle() const
{
    return MemoStatsSummary::heatmapTitle(m_statistics.totalMemos);
}

QString MemoStatsView::tagSummary() const
{
    return MemoStatsSummary::tagSummary(m_statistics.totalTags);
}

bool MemoStatsView::eventFilter(QObject *watched, QEvent *event)
{
    // The tag row scrolls sideways with the wheel; the page itself never does.
    if (watched == m_chipScroll->viewport() && event->type() == QEvent::Wheel) {
        auto *wheel = static_cast<QWheelEvent *>(event);
        QScrollBar *bar = m_chipScroll->horizontalScrollBar();
        // A row that fits has nothing to scroll, so the event goes on and can move the page. A
        // longer row consumes the wheel even at its ends, so the page does not start moving there.
        if (bar->maximum() > 0) {
            const QPoint delta = wheel->angleDelta();
            // The larger axis wins, which lets a plain vertical wheel move the row too; on a tie
            // the vertical one is used. One usual notch of 120 moves the row by 60 pixels, and a
            // negative delta moves it to the right.
            const int step = std::abs(delta.x()) > std::abs(delta.y()) ? delta.x() : delta.y();
            bar->setValue(bar->value() - step / 2);
            return true;
        }
    }
    return QScrollArea::eventFilter(watched, event);
}
