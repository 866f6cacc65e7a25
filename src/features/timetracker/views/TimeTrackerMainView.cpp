/*
 * Builds the time tracker's page: a header with title, tabs, filter and search, a log of entries
 * grouped by day, the reports and projects tabs, and the detail drawer. User input goes to the
 * view model, whose signals request a refresh that brings all parts in line with it; clock ticks
 * only repaint the time texts. The log is kept for the life of the page and its day sections are
 * built in steps as the user scrolls, while the other tabs are created anew on each visit. The
 * header's tabs are placed by hand over a track that the page paints.
 */
#include "features/timetracker/views/TimeTrackerMainView.h"

#include "features/timetracker/TimeEntryDrawerRules.h"
#include "features/timetracker/TimeTrackerFormat.h"
#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/TimeEntryDetailDrawerView.h"
#include "features/timetracker/views/TimeEntryRowView.h"
#include "features/timetracker/views/TimeTrackerProjectsView.h"
#include "features/timetracker/views/TimeTrackerReportsView.h"
#include "features/timetracker/views/TimeTrackerTimerBar.h"
#include "features/timetracker/views/TimeTrackerWidgets.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/DrawerHost.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "platform/Date.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QStackedLayout>
#include <QVBoxLayout>

using Painting::withOpacity;
using TimeTrackerFormat::formatClockDuration;

namespace {

qreal timeTrackerMainViewLineHeight(const QFont &font)
{
    return QFontMetricsF(font).height();
}

struct TabInfo
{
    TimeTrackerViewMode mode;
    const char *symbol;
    const char *title;
};

// The order here is the order of the tabs from left to right.
const TabInfo kTabs[] = {
    { TimeTrackerViewMode::log, "clock.arrow.circlepath", "时间日志" },
    { TimeTrackerViewMode::reports, "chart.bar.xaxis", "报表统计" },
    { TimeTrackerViewMode::projects, "folder.badge.gearshape", "项目分类" },
};

// The title block: icon tile, "工时记录" and today's time.
class TitleBlock final : public QWidget
{
public:
    // The second line is passed as a function and called on each paint, so update() is enough to
    // bring the time up to date.
    TitleBlock(std::function<QString()> line, QWidget *parent)
        : QWidget(parent)
        , m_line(std::move(line))
    {
        setFixedSize(220, 38);
        Painting::repaintOnThemeChange(this);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        const QRectF tile(0, (height() - 28) / 2.0, 28, 28);
        Painting::paintRoundedRect(painter, tile, 7, Theme::accentSoft());
        Painting::paintSymbol(painter, tile.adjusted(7, 7, -7, -7),
            QStringLiteral("stopwatch.fill"), Theme::accent());
        const QFont titleFont = Painting::font(15, QFont::Bold);
        const QFont lineFont = Painting::font(11);
        // Centres the two lines as one block with 2 px between them; the text starts 10 px after
        // the 28 px tile.
        const qreal top = (height() - timeTrackerMainViewLineHeight(titleFont) - 2
                              - timeTrackerMainViewLineHeight(lineFont))
            / 2;
        painter.setFont(titleFont);
        painter.setPen(Theme::textPrimary());
        painter.drawText(QRectF(38, top, width() - 38, timeTrackerMainViewLineHeight(titleFont)),
            Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("工时记录"));
        painter.setFont(lineFont);
        painter.setPen(Theme::textTertiary());
        painter.drawText(QRectF(38, top + timeTrackerMainViewLineHeight(titleFont) + 2,
                             width() - 38, timeTrackerMainViewLineHeight(lineFont)),
            Qt::AlignLeft | Qt::AlignVCenter, m_line());
    }

private:
    std::function<QString()> m_line;
};

// The card of the running entry: live dot, description, project and start, the clock and the
// stop button. A click elsewhere on it opens the entry's drawer.
class RunningCard final : public QWidget
{
public:
    RunningCard(TimeTrackerViewModel &viewModel, QWidget *parent)
        : QWidget(parent)
        , m_viewModel(viewModel)
    {
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Twelve pixels above and below the taller of the two columns. With line heights of 16, 14
        // and 21, the text needs 33 and the clock 21, so the card is 24 + 33 = 57 high.
        setFixedHeight(qCeil(12 * 2
            + std::max(timeTrackerMainViewLineHeight(Painting::font(13, QFont::Bold)) + 3
                    + timeTrackerMainViewLineHeight(Painting::font(11)),
                timeTrackerMainViewLineHeight(Fonts::monospaced(17, QFont::Bold)))));
        setCursor(Qt::PointingHandCursor);
        const QFont stopFont = Painting::font(11.5, QFont::DemiBold);
        const QSizeF stopText = Painting::textSize(QStringLiteral("完成并结算"), stopFont);
        // The width adds up as padding, icon, gap, text and padding: a caption 60 wide gives 10 +
        // 10 + 5 + 60 + 10 = 95. The painter below uses the same offsets.
        m_stop = new PaintedButton(
            QSize(qCeil(10 + 10 + 5 + stopText.width() + 10), qCeil(stopText.height() + 12)),
            [stopFont](QPainter &painter, const QRectF &rect, bool) {
                Painting::paintRoundedRect(painter, rect, 6, Theme::danger());
                Painting::paintSymbol(painter,
                    QRectF(rect.left() + 10, rect.center().y() - 5, 10, 10),
                    QStringLiteral("stop.fill"), Qt::white);
                painter.setFont(stopFont);
                painter.setPen(Qt::white);
                painter.drawText(rect.adjusted(10 + 10 + 5, 0, 0, 0),
                    Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("完成并结算"));
            },
            this);
        m_stop->resize(m_stop->sizeHint());
        connect(m_stop, &QAbstractButton::clicked, this, [this] { m_viewModel.stopTimer(true); });
        Painting::repaintOnThemeChange(this);
    }

    QString clockText() const { return formatClockDuration(m_viewModel.activeTimerDuration()); }

protected:
    // The button keeps 16 px from the right edge. paintEvent() measures the clock and the texts
    // from its position, so it has to be moved on every resize.
    void resizeEvent(QResizeEvent *) override
    {
        m_stop->move(width() - 16 - m_stop->width(), (height() - m_stop->height()) / 2);
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // There may be no running entry while the card is still on screen, between the end of the
        // timer and the refresh that hides it. Both this handler and paintEvent() check for that
        // before they use the entry.
        const auto &running = m_viewModel.runningTimeEntry();
        if (event->button() == Qt::LeftButton && running)
            m_viewModel.openDetailDrawer(*running);
    }

    void paintEvent(QPaintEvent *) override
    {
        const auto &running = m_viewModel.runningTimeEntry();
        if (!running)
            return;
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        Painting::paintRoundedRect(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5), 9,
            withOpacity(Theme::accent(), 0.06), withOpacity(Theme::accent(), 0.35), 1);
        const qreal mid = height() / 2.0;
        qreal x = 16;
        painter.setPen(Qt::NoPen);
        painter.setBrush(Theme::success());
        painter.drawEllipse(QRectF(x, mid - 4.5, 9, 9));
        painter.setBrush(Qt::NoBrush);
        painter.setPen(QPen(withOpacity(Theme::success(), 0.4), 3));
        // The ring is 10.8 wide and starts 0.9 before the 9 px dot, so both share one centre. With
        // the 12 px gap, the texts start at 16 + 9 + 12 = 37.
        painter.drawEllipse(QRectF(x - 0.9, mid - 5.4, 10.8, 10.8));
        x += 9 + 12;

        const QFont clockFont = Fonts::monospaced(17, QFont::Bold);
        const QString clock = clockText();
        const qreal clockWidth = Painting::textSize(clock, clockFont).width();
        // The clock ends 12 px before the stop button and grows to the left, and the texts get
        // what remains.
        const qreal clockRight = m_stop->x() - 12;
        painter.setFont(clockFont);
        painter.setPen(Theme::accent());
        painter.drawText(QRectF(clockRight - clockWidth, 0, clockWidth + 1, height()),
            Qt::AlignRight | Qt::AlignVCenter, clock);

        const qreal textRight = clockRight - clockWidth - 12;
        const QFont titleFont = Painting::font(13, QFont::Bold);
        const QFont metaFont = Painting::font(11);
        const QFont projectFont = Painting::font(11, QFont::DemiBold);
        qreal y = mid
            - (timeTrackerMainViewLineHeight(titleFont) + 3
                  + timeTrackerMainViewLineHeight(metaFont))
                / 2;
        painter.save();
        // The project name and start time are not shortened, so the clip keeps them from running
        // into the clock.
        painter.setClipRect(QRectF(x, 0, std::max<qreal>(0, textRight - x), height()));
        const QString title = running->description.isEmpty() ? QStringLiteral("未命名专注事项")
                                                             : running->description;
        // The 17 px kept free are the gap of 6 and the 11 px billable mark drawn after the title.
        const qreal titleWidth = std::min(Painting::textSize(title, titleFont).width(),
            textRight - x - (running->isBillable ? 17 : 0));
        painter.setFont(titleFont);
        painter.setPen(Theme::textPrimary());
        painter.drawText(QRectF(x, y, titleWidth + 1, timeTrackerMainViewLineHeight(titleFont)),
            Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(title, titleFont, titleWidth + 1));
        if (running->isBillable) {
            Painting::paintSymbol(painter,
                QRectF(x + titleWidth + 6, y + (timeTrackerMainViewLineHeight(titleFont) - 11) / 2,
                    11, 11),
                QStringLiteral("dollarsign.circle.fill"), Theme::success());
        }
        y += timeTrackerMainViewLineHeight(titleFont) + 3;
        qreal mx = x;
        if (running->projectName) {
            const QColor colour = running->projectColorHex
                ? TimeTrackerWidgets::projectColor(*running->projectColorHex)
                : Theme::accent();
            painter.setPen(Qt::NoPen);
            painter.setBrush(colour);
            painter.drawEllipse(
                QRectF(mx, y + timeTrackerMainViewLineHeight(metaFont) / 2 - 3, 6, 6));
            mx += 6 + 4;
            const qreal w = Painting::textSize(*running->projectName, projectFont).width();
            painter.setFont(projectFont);
            painter.setPen(colour);
            painter.drawText(QRectF(mx, y, w + 1, timeTrackerMainViewLineHeight(metaFont)),
                Qt::AlignLeft | Qt::AlignVCenter, *running->projectName);
            mx += w + 8;
        } else {
            const QString none = QStringLiteral("无项目");
            const qreal w = Painting::textSize(none, metaFont).width();
            painter.setFont(metaFont);
            painter.setPen(Theme::textTertiary());
            painter.drawText(QRectF(mx, y, w + 1, timeTrackerMainViewLineHeight(metaFont)),
                Qt::AlignLeft | Qt::AlignVCenter, none);
            mx += w + 8;
        }
        // Only the time of day is shown, in the locale's short form; a timer started on an earlier
        // day looks the same.
        const QString started = QStringLiteral("· 开始于 ")
            + QLocale().toString(
                Date { running->startTime }.toDateTime().time(), QLocale::ShortFormat);
        painter.setFont(metaFont);
        painter.setPen(Theme::textSecondary());
        painter.drawText(QRectF(mx, y, Painting::textSize(started, metaFont).width() + 1,
                             timeTrackerMainViewLineHeight(metaFont)),
            Qt::AlignLeft | Qt::AlignVCenter, started);
        painter.restore();
    }

private:
    TimeTrackerViewModel &m_viewModel;
    PaintedButton *m_stop = nullptr;
};

// One day of the log: its title and total, and its entries.
class DaySection final : public QWidget
{
public:
    // Keeps a copy of the group, because the header's painter needs it for as long as the section
    // lives. The title and the total are worked out on each paint from the view model's now.
    DaySection(const TimeEntryDateGroup &group, KeloState &state, TimeTrackerViewModel &viewModel,
        QWidget *parent)
        : QWidget(parent)
        , m_group(group)
        , m_viewModel(viewModel)
    {
        auto *stack = new QVBoxLayout(this);
        stack->setContentsMargins(0, 0, 0, 0);
        stack->setSpacing(8);
        // A PaintedButton is used here only for its painter; the mouse attribute set below keeps
        // it from taking clicks or hover.
        auto *header = new PaintedButton(
            QSize(0, qCeil(4 + timeTrackerMainViewLineHeight(Painting::font(12.5, QFont::Bold)))),
            [this](QPainter &painter, const QRectF &rect, bool) {
                const QFont titleFont = Painting::font(12.5, QFont::Bold);
                const QRectF line = rect.adjusted(4, 4, -4, 0);
                const QFont totalFont = Fonts::monospaced(12, QFont::Bold);
                const QFont captionFont = Painting::font(11);
                const QString total = TimeTrackerFormat::formatDurationText(
                    m_group.totalDuration(m_viewModel.now()));
                const qreal totalWidth = Painting::textSize(total, totalFont).width();
                painter.setFont(totalFont);
                painter.setPen(Theme::accent());
                painter.drawText(
                    QRectF(line.right() - totalWidth, line.top(), totalWidth + 1, line.height()),
                    Qt::AlignRight | Qt::AlignVCenter, total);
                const QString caption = QStringLiteral("当日合计:");
                const qreal captionWidth = Painting::textSize(caption, captionFont).width();
                // The header is laid out from the right. With the line ending at 500, a total 60
                // wide and a caption 55 wide, the caption starts at 500 - 60 - 4 - 55 = 381, and
                // the title is elided to end by 373.
                const qreal captionX = line.right() - totalWidth - 4 - captionWidth;
                painter.setFont(captionFont);
                painter.setPen(Theme::textTertiary());
                painter.drawText(QRectF(captionX, line.top(), captionWidth + 1, line.height()),
                    Qt::AlignLeft | Qt::AlignVCenter, caption);
                painter.setFont(titleFont);
                painter.setPen(Theme::textPrimary());
                painter.drawText(
                    QRectF(line.left(), line.top(), captionX - 8 - line.left(), line.height()),
                    Qt::AlignLeft | Qt::AlignVCenter,
                    Painting::elided(m_group.dayTitle(m_viewModel.now()), titleFont,
                        captionX - 8 - line.left()));
            },
            this);
        header->setAttribute(Qt::WA_TransparentForMouseEvents);
        header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        stack->addWidget(header);
        auto *rows = new QVBoxLayout;
        rows->setSpacing(6);
        for (const TimeEntry &entry : group.entries) {
            auto *row = new TimeEntryRowView(entry, state, this);
            rows->addWidget(row);
            m_rows.append(row);
        }
        stack->addLayout(rows);
    }

    const QList<TimeEntryRowView *> &rows() const { return m_rows; }

    // Works from size hints, because a section just created has not been laid out yet. A header
    // line of 16 and two rows of 56 give 4 + 16 + 8 + 2 * 62 = 152. That is 6 more than the rows
    // take up, since the last one has no gap after it, which does not matter for an estimate.
    qreal estimatedHeight() const
    {
        qreal height = 4 + timeTrackerMainViewLineHeight(Painting::font(12.5, QFont::Bold)) + 8;
        for (TimeEntryRowView *row : m_rows)
            height += row->sizeHint().height() + 6;
        return height;
    }

private:
    TimeEntryDateGroup m_group;
    TimeTrackerViewModel &m_viewModel;
    QList<TimeEntryRowView *> m_rows;
};

} // namespace

// The order counts: the header, the log and the drawer host all have to exist before the closing
// refresh(), which uses each of them.
TimeTrackerMainView::TimeTrackerMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<TimeTrackerViewModel>())
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_header = buildHeader();
    column->addWidget(m_header);
    column->addWidget(TimeTrackerWidgets::divider(Qt::Horizontal, 0, this));
    m_stack = new QStackedLayout;
    // buildLog() returns its scroll area as a plain QWidget, so the cast gives back the real type.
    m_log = static_cast<QScrollArea *>(buildLog());
    m_stack->addWidget(m_log);
    column->addLayout(m_stack, 1);

    Painting::repaintOnThemeChange(this);
    // These signals do not refresh directly but place a request, and refresh() cancels a request
    // still pending when it starts, so the work is not done a second time.
    for (auto signal : { &TimeTrackerViewModel::dataChanged, &TimeTrackerViewModel::filterChanged,
             &TimeTrackerViewModel::selectionChanged })
        connect(&m_viewModel, signal, this, [this] { m_refresh.request(); });
    // Ticks take their own path, since a full refresh would compare the groups and update the
    // drawer each time.
    connect(&m_viewModel, &TimeTrackerViewModel::clockChanged, this,
        &TimeTrackerMainView::refreshClocks);
    m_drawerHost = new DrawerHost(
        this, nullptr, [](int width) { return TimeEntryDrawerRules::drawerWidth(width); });
    // The click only changes the view model; the drawer itself is dismissed by refreshDrawer().
    m_drawerHost->onDimClicked = [this] { m_viewModel.closeDetailDrawer(); };
    m_drawerHost->onDrawerWidthChanged = [](QWidget *drawer, int width) {
        // The cast holds because refreshDrawer() presents no other type of drawer; drawer() relies
        // on the same rule.
        static_cast<TimeEntryDetailDrawerView *>(drawer)->setDrawerWidth(width);
    };
    refresh();
}

TimeEntryDetailDrawerView *TimeTrackerMainView::drawer() const
{
    return static_cast<TimeEntryDetailDrawerView *>(m_drawerHost->drawer());
}

QWidget *TimeTrackerMainView::dimLayer() const
{
    return m_drawerHost->dimLayer();
}

int TimeTrackerMainView::drawerWidth() const
{
    return m_drawerHost->drawerWidth();
}

void TimeTrackerMainView::finishAnimations()
{
    m_drawerHost->finishAnimations();
}

// Brings the host in line with the view model: dismisses the drawer when none is wanted, creates
// one when none is shown, and otherwise refreshes the one in place. Creating only in the second
// case keeps the widget, and what is typed into it, across ordinary refreshes.
void TimeTrackerMainView::refreshDrawer()
{
    if (!m_viewModel.isDetailDrawerShown()) {
        m_drawerHost->dismiss();
        return;
    }
    if (!m_drawerHost->isShown()) {
        auto *drawer = new TimeEntryDetailDrawerView(m_state, drawerWidth(), this);
        // Edits typed into the drawer (its title, its notes) are written as the window closes
        // or the page is left.
        m_state.holdPendingEdits(drawer, [this, drawer] {
            // A drawer on its way out was closed, which drops its edits.
            if (!m_drawerHost->isShown() || this->drawer() != drawer
                || drawer->commitPendingEdits())
                return QStringList();
            // Reached only if the current drawer could not write its edits; the list then names
            // the entry concerned. An empty list means that nothing is left to save.
            return QStringList { QStringLiteral("工时记录「") + drawer->entry().description
                + QStringLiteral("」") };
        });
        m_drawerHost->present(drawer);
    } else
        drawer()->refresh();
    // Runs for a new and for a kept drawer alike, after its content has been set.
    m_drawerHost->layout();
}

// Title, filter and search sit in the row layout. The tab buttons are children of the header but
// stay out of the layout, so their place does not depend on the width of the other parts.
QWidget *TimeTrackerMainView::buildHeader()
{
    auto *header = new QWidget(this);
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(20, 10, 20, 10);
    row->setSpacing(14);
    m_title = new TitleBlock([this] { return todayLine(); }, header);
    row->addWidget(m_title);
    row->addStretch(1);

    // The size is given as a function because it depends on the chosen project. With a label 60
    // wide it is 8 + 7 + 4 + 60 + 4 + 9 + 8 = 100 for a project and 104 with the wider list icon.
    // The label counts for at most 160, and the painter elides what is longer.
    m_filter = new PaintedButton(
        [this] {
            const bool hasProject
                = m_viewModel.project(m_viewModel.timeProjectFilterId()).has_value();
            const qreal label = std::min<qreal>(
                Painting::textSize(filterLabel(), Painting::font(12, QFont::Medium)).width(), 160);
            return QSize(qCeil(8 + (hasProject ? 7 : 11) + 4 + label + 4 + 9 + 8), 26);
        },
        [this](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect.adjusted(0.5, 0.5, -0.5, -0.5), 5,
                Theme::cardBackground(), Theme::border(), 1);
            const QFont font = Painting::font(12, QFont::Medium);
            const qreal mid = rect.center().y();
            qreal x = rect.left() + 8;
            const auto project = m_viewModel.project(m_viewModel.timeProjectFilterId());
            if (project) {
                painter.setPen(Qt::NoPen);
                painter.setBrush(TimeTrackerWidgets::projectColor(project->colorHex));
                painter.drawEllipse(QRectF(x, mid - 3.5, 7, 7));
                x += 7 + 4;
            } else {
                Painting::paintSymbol(painter, QRectF(x, mid - 5.5, 11, 11),
                    QStringLiteral("list.bullet.rectangle"), Theme::textTertiary());
                x += 11 + 4;
            }
            // Takes off the same right padding, chevron and gap as the size function: at a width
            // of 100, the label of a project runs from 19 to 79, the 60 px measured for it.
            const qreal right = rect.right() - 8 - 9 - 4;
            painter.setFont(font);
            painter.setPen(Theme::textPrimary());
            painter.drawText(QRectF(x, rect.top(), right - x, rect.height()),
                Qt::AlignLeft | Qt::AlignVCenter, Painting::elided(filterLabel(), font, right - x));
            Painting::paintSymbol(painter, QRectF(rect.right() - 8 - 9, mid - 4.5, 9, 9),
                QStringLiteral("chevron.down"), Theme::textPrimary());
        },
        header);
    connect(m_filter, &QAbstractButton::clicked, this, &TimeTrackerMainView::showFilterMenu);
    row->addWidget(m_filter);
    m_search = new TimeTrackerWidgets::SearchBox(QStringLiteral("搜索工时记录..."), 11.5, header);
    m_search->setFixedWidth(170);
    // QLineEdit emits textEdited for typing but not for setText(), so the text that refresh() puts
    // back into the box does not return to the view model as a new search.
    connect(m_search->field(), &QLineEdit::textEdited, this,
        [this](const QString &text) { m_viewModel.setTimeSearchText(text); });
    row->addWidget(m_search);

    // The tab switcher, centred in the header whatever the row holds.
    const QFont tabFont = Painting::font(12, QFont::DemiBold);
    for (const TabInfo &tab : kTabs) {
        const QString title = QString::fromUtf8(tab.title);
        // Measured with the weight of the selected state, so a button keeps its size when it is
        // selected or left.
        const QSize size(qCeil(12 + 11 + 6 + Painting::textSize(title, tabFont).width() + 12),
            qCeil(timeTrackerMainViewLineHeight(tabFont) + 12));
        // The lambdas keep copies of the mode, title and symbol, as they run long after the loop
        // is over.
        const TimeTrackerViewMode mode = tab.mode;
        const QString symbol = QString::fromUtf8(tab.symbol);
        auto *button = new PaintedButton(
            size,
            [this, mode, title, symbol](QPainter &painter, const QRectF &rect, bool) {
                const bool selected = m_viewModel.timeTrackerMode() == mode;
                if (selected)
                    Painting::paintRoundedRect(painter, rect, 5, Theme::cardBackground(), QColor(),
                        0, { withOpacity(Qt::black, 0.04), 2, QPointF(0, 1) });
                const QColor colour = selected ? Theme::accent() : Theme::textSecondary();
                Painting::paintSymbol(painter,
                    QRectF(rect.left() + 12, rect.center().y() - 5.5, 11, 11), symbol, colour,
                    selected ? QFont::DemiBold : QFont::Normal);
                painter.setFont(Painting::font(12, selected ? QFont::DemiBold : QFont::Medium));
                painter.setPen(colour);
                painter.drawText(
                    rect.adjusted(12 + 11 + 6, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft, title);
            },
            header);
        button->setObjectName(EnumText::text(mode));
        // Without a layout the button needs its size set here; placeTabs() gives it its position.
        button->resize(size);
        connect(button, &QAbstractButton::clicked, this,
            [this, mode] { m_viewModel.setTimeTrackerMode(mode); });
        m_tabButtons.append(button);
    }
    // The page watches the header in eventFilter() to centre the tabs. m_header is assigned only
    // after this function returns, so events that arrive while the header is being built are not
    // acted on.
    header->installEventFilter(this);
    return header;
}

// Stacks the timer bar, the running card, the empty state and the day sections in one scrolling
// column. All of them are created once; refresh() then shows, hides or fills them.
QWidget *TimeTrackerMainView::buildLog()
{
    auto *content = new QWidget;
    auto *scroll = transparentScrollArea(content, this);
    auto *stack = new QVBoxLayout(content);
    stack->setContentsMargins(20, 16, 20, 16);
    stack->setSpacing(16);
    m_timerBar = new TimeTrackerTimerBar(m_state, content);
    stack->addWidget(m_timerBar);
    m_runningCard = new RunningCard(m_viewModel, content);
    stack->addWidget(m_runningCard);
    // The look is passed as a function, so its colours come from the theme at the time of the call
    // and are not fixed here.
    m_empty = new EmptyStateView(
        [] {
            EmptyStateView::Look look;
            look.symbol = QStringLiteral("stopwatch");
            look.symbolSize = 42;
            look.symbolColor = withOpacity(Theme::textTertiary(), 0.6);
            look.title = QStringLiteral("没有找到工时记录");
            look.titleFont = Painting::font(14, QFont::DemiBold);
            look.titleColor = Theme::textPrimary();
            look.subtitle
                = QStringLiteral("在上方输入框键入你在做的事情，点击 ▶️ "
                                 "开始你的第一次计时");
            look.subtitleFont = Painting::font(12);
            look.subtitleColor = Theme::textSecondary();
            look.subtitleFit = EmptyStateView::Look::Fit::wrap;
            return look;
        },
        content);
    m_empty->setInsets(70, 70);
    stack->addWidget(m_empty);
    m_sectionLayout = new QVBoxLayout;
    m_sectionLayout->setSpacing(18);
    stack->addLayout(m_sectionLayout);
    // The stretch takes up spare height, so a short log stays at the top.
    stack->addStretch();
    // Scrolling is what makes the later days appear: each change of the scroll position may add
    // sections at the end.
    connect(scroll->verticalScrollBar(), &QScrollBar::valueChanged, this,
        &TimeTrackerMainView::buildMoreSections);
    return scroll;
}

QWidget *TimeTrackerMainView::filterButton() const
{
    return m_filter;
}

// A filter whose project cannot be found reads "全部项目", the same as no filter.
QString TimeTrackerMainView::filterLabel() const
{
    const auto project = m_viewModel.project(m_viewModel.timeProjectFilterId());
    return project ? project->name : QStringLiteral("全部项目");
}

QString TimeTrackerMainView::todayLine() const
{
    return QStringLiteral("今日已投入 ")
        + TimeTrackerFormat::formatDurationText(m_viewModel.todayTotalDuration());
}

// isHidden() tells whether the widget was hidden explicitly, so the answer is right even before
// the page itself is on screen.
bool TimeTrackerMainView::isEmptyStateShown() const
{
    return !m_empty->isHidden();
}

// Lists the rows of the sections built so far, which may be fewer than the log's entries. The cast
// holds because buildMoreSections() appends nothing but DaySection objects.
QList<TimeEntryRowView *> TimeTrackerMainView::rows() const
{
    QList<TimeEntryRowView *> all;
    for (QWidget *section : m_sections)
        all += static_cast<DaySection *>(section)->rows();
    return all;
}

// Builds the menu from the current projects each time it is opened, so nothing has to be kept up
// to date in between. The entry that matches the filter is marked.
void TimeTrackerMainView::showFilterMenu()
{
    auto *menu = new QMenu(this);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const auto &filter = m_viewModel.timeProjectFilterId();
    connect(
        TimeTrackerWidgets::addMenuAction(*menu, QStringLiteral("全部项目"), QString(), !filter),
        &QAction::triggered, this, [this] { m_viewModel.setTimeProjectFilterId(std::nullopt); });
    menu->addSeparator();
    for (const TimeProject &project : m_viewModel.timeProjects()) {
        // A copy for the lambda, because the action is triggered after the loop's reference to the
        // project has ended.
        const QString id = project.id;
        connect(TimeTrackerWidgets::addMenuAction(*menu, project.name, QString(), filter == id),
            &QAction::triggered, this, [this, id] { m_viewModel.setTimeProjectFilterId(id); });
    }
    menu->popup(m_filter->mapToGlobal(QPoint(0, m_filter->height() + 4)));
}

// Brings the whole page in line with the view model and can be called at any time. The tab is
// switched before the log is filled, and the log is filled only while it is shown; changes made
// meanwhile are picked up by the refresh that accompanies the return to it.
void TimeTrackerMainView::refresh()
{
    m_refresh.cancel();
    const bool log = m_viewModel.timeTrackerMode() == TimeTrackerViewMode::log;
    m_filter->setVisible(log);
    m_search->setVisible(log);
    m_search->setText(m_viewModel.timeSearchText());
    // The label, and with it the button's width, may have changed with the filter or the project's
    // name.
    m_filter->refresh();
    for (QWidget *button : std::as_const(m_tabButtons))
        button->update();
    m_title->update();
    showTab();
    if (log) {
        m_runningCard->setVisible(m_viewModel.runningTimeEntry().has_value());
        m_runningCard->update();
        rebuildSections();
    }
    refreshDrawer();
    update();
}

// Acts only on a change of mode, so a refresh leaves a reports or projects tab with the state the
// user gave it. The log is never destroyed here, which preserves its sections while another tab is
// open.
void TimeTrackerMainView::showTab()
{
    const TimeTrackerViewMode mode = m_viewModel.timeTrackerMode();
    if (m_shownMode == mode)
        return;
    m_shownMode = mode;
    if (m_tab) {
        m_stack->removeWidget(m_tab);
        // Deletion waits for the event loop, so a handler of the old tab that led to this change
        // can still finish.
        m_tab->deleteLater();
    }
    if (mode == TimeTrackerViewMode::log) {
        m_stack->setCurrentWidget(m_log);
        return;
    }
    // The reports and projects tabs start from their initial state every time they are shown.
    QWidget *tab = mode == TimeTrackerViewMode::reports
        ? static_cast<QWidget *>(new TimeTrackerReportsView(m_state, this))
        : static_cast<QWidget *>(new TimeTrackerProjectsView(m_state, this));
    m_tab = tab;
    m_stack->addWidget(tab);
    m_stack->setCurrentWidget(tab);
}

// Compares the new groups with those last shown, by day and by entries. If they are equal the rows
// are only repainted, which is enough for a changed selection and leaves the widgets as they are.
// Any difference, even in a single entry, drops all sections and starts again from the first day.
void TimeTrackerMainView::rebuildSections()
{
    const QList<TimeEntryDateGroup> &groups = m_viewModel.groupedTimeEntries();
    const bool sameGroups = groups.size() == m_groups.size()
        && std::equal(
            groups.begin(), groups.end(), m_groups.begin(), [](const auto &a, const auto &b) {
                return a.dateKey == b.dateKey && a.entries == b.entries;
            });
    if (!sameGroups) {
        for (QWidget *section : std::as_const(m_sections))
            section->deleteLater();
        m_sections.clear();
        m_groups = groups;
        // Has to be zero before building, or the old height would count as already covered and too
        // few sections would be made.
        m_builtHeight = 0;
        buildMoreSections();
    } else {
        for (TimeEntryRowView *row : rows())
            row->update();
    }
    // A running timer also keeps the empty state away, as its card is already shown above.
    m_empty->setVisible(groups.isEmpty() && !m_viewModel.runningTimeEntry());
}

void TimeTrackerMainView::buildMoreSections()
{
    // Sections are built while the part built so far does not reach well below what is shown.
    const QScrollBar *bar = m_log->verticalScrollBar();
    // Aims for two viewport heights below the top of the view, so about one more than is visible.
    // At the top with a viewport of 800, that is 1600: sections of 152 + 18 = 170 are added until
    // ten of them reach 1700. The minimum of 600 covers a viewport that has no real size yet and
    // still gives 1200.
    const qreal wanted = bar->value() + std::max(m_log->viewport()->height(), 600) * 2.0;
    while (m_sections.size() < m_groups.size() && m_builtHeight < wanted) {
        // The number of sections built is also the index of the next group, so sections and groups
        // have to stay in the same order.
        auto *section
            = new DaySection(m_groups[m_sections.size()], m_state, m_viewModel, m_log->widget());
        m_sectionLayout->addWidget(section);
        m_sections.append(section);
        // The 18 is the spacing of the section layout. The timer bar and the card above the
        // sections are not counted, so building goes a little further down than asked for.
        m_builtHeight += section->estimatedHeight() + 18;
    }
}

// A repaint is all that is needed, since both widgets work out their time text while painting. The
// card is left alone on the other tabs, where it is not visible.
void TimeTrackerMainView::refreshClocks()
{
    m_title->update();
    if (m_viewModel.timeTrackerMode() == TimeTrackerViewMode::log)
        m_runningCard->update();
}

// The first sections were chosen in the constructor, before the viewport had its final size, so
// the need is checked again here.
void TimeTrackerMainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    buildMoreSections();
}

// Paints the page's background, the header's tint and the track behind the tabs. The header draws
// no background of its own, so the track shows through beneath the buttons.
void TimeTrackerMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
    painter.fillRect(m_header->geometry(), withOpacity(Theme::toolbarBackground(), 0.4));
    // The tab switcher's track, centred in the header.
    qreal total = 3 * 2;
    for (const QWidget *button : m_tabButtons)
        total += button->width();
    // Adds the 2 px gaps between the buttons to the 3 px margin at each end. Three buttons of 90
    // give 6 + 270 + 4 = 280, so in a header 800 wide the track starts at 260. The gaps and the
    // centring have to agree with placeTabs().
    total += 2 * (m_tabButtons.size() - 1);
    const qreal height = m_tabButtons.isEmpty() ? 0 : m_tabButtons.first()->height() + 6;
    const QRectF track(m_header->x() + (m_header->width() - total) / 2,
        m_header->y() + (m_header->height() - height) / 2, total, height);
    painter.setRenderHint(QPainter::Antialiasing);
    Painting::paintRoundedRect(painter, track, 7, Theme::mutedSurface());
}

// Only looks at the header's events and passes every one on, so the header's own handling and
// layout are not disturbed.
bool TimeTrackerMainView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_header && (event->type() == QEvent::Resize || event->type() == QEvent::Show))
        placeTabs();
    return QWidget::eventFilter(watched, event);
}

// Centres the row of buttons without the track's margin: three of 90 take 274, so in a header 800
// wide the first starts at 263, which is 3 px inside the track.
void TimeTrackerMainView::placeTabs()
{
    qreal total = 0;
    for (const QWidget *button : m_tabButtons)
        total += button->width();
    total += 2 * (m_tabButtons.size() - 1);
    qreal x = (m_header->width() - total) / 2;
    for (QWidget *button : m_tabButtons) {
        button->move(int(x), (m_header->height() - button->height()) / 2);
        // The buttons may overlap the widgets of the row layout in a narrow header, and raising
        // them keeps them on top.
        button->raise();
        x += button->width() + 2;
    }
    // The track is painted by the page and not by the buttons, so it has to be repainted when they
    // move.
    update();
}
