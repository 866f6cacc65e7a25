/*
 * Lists the time tracker's projects as cards under a header with a search box and a button for a
 * new project. The page takes the projects from the view model, filters them by the search text
 * and builds a fresh card for each match, or shows an empty state when there is none. New data and
 * edits to the search text both go through refresh(), while a clock tick only repaints the
 * existing cards, which read their totals as they paint. The cards' buttons and menus call back
 * into the page, which passes the request to the view model. Creating and editing share one sheet,
 * told apart by the project set just before it opens.
 */
#include "features/timetracker/views/TimeTrackerProjectsView.h"

#include "features/timetracker/TimeTrackerFormat.h"
#include "features/timetracker/TimeTrackerViewModel.h"
#include "features/timetracker/views/TimeTrackerWidgets.h"

#include "core/Fonts.h"
#include "core/Theme.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/TransparentScrollArea.h"
#include "state/KeloState.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

using Painting::withOpacity;

namespace {

// Fractional line height, used both to fix the card's height and to place its text, so the two
// calculations agree.
qreal projectsLineHeight(const QFont &font)
{
    return QFontMetricsF(font).height();
}

// One project: colour dot, name and client, count and billable time, totals, start and menu.
class ProjectCard final : public QWidget
{
public:
    // The card keeps its own copy of the project, so a changed name, client or colour shows only
    // once refresh() has built a new card.
    ProjectCard(const TimeProject &project, TimeTrackerProjectsView *page,
        TimeTrackerViewModel &viewModel, QWidget *parent)
        : QWidget(parent)
        , m_project(project)
        , m_viewModel(viewModel)
    {
        setObjectName(project.id);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // 12 pixels of padding above and below the taller of the two text blocks. With line
        // heights of 18 and 15 on the left and 19 and 13 on the right, the blocks are 36 and 34
        // high, so the card is 60. The fonts and gaps must match those in paintEvent, or the text
        // no longer fits the padding.
        setFixedHeight(qCeil(12 * 2
            + std::max(projectsLineHeight(Painting::font(13.5, QFont::DemiBold)) + 3
                    + projectsLineHeight(Painting::font(11)),
                projectsLineHeight(Fonts::monospaced(14, QFont::Bold)) + 2
                    + projectsLineHeight(Fonts::monospaced(10)))));
        const QFont startFont = Painting::font(11, QFont::Medium);
        const QSizeF startText = Painting::textSize(QStringLiteral("计时"), startFont);
        // The width is left padding, icon, gap, text and right padding: a text 22 wide gives 9 +
        // 10 + 4 + 22 + 9 = 54. The painter starts the text at the same 9 + 10 + 4, so change both
        // together. The font is captured by value because the painter runs long after this
        // constructor has returned.
        m_start = new PaintedButton(
            QSize(qCeil(9 + 10 + 4 + startText.width() + 9), qCeil(startText.height() + 10)),
            [startFont](QPainter &painter, const QRectF &rect, bool) {
                Painting::paintRoundedRect(painter, rect, 5, Theme::accentSoft());
                Painting::paintSymbol(painter,
                    QRectF(rect.left() + 9, rect.center().y() - 5, 10, 10),
                    QStringLiteral("play.fill"), Theme::accent());
                painter.setFont(startFont);
                painter.setPen(Theme::accent());
                painter.drawText(rect.adjusted(9 + 10 + 4, 0, 0, 0),
                    Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("计时"));
            },
            this);
        // No layout manages the card's buttons, so they are sized here and placed in resizeEvent.
        m_start->resize(m_start->sizeHint());
        m_start->setToolTip(QStringLiteral("开始计时此项目"));
        connect(m_start, &QAbstractButton::clicked, this,
            [this, page] { page->startProject(m_project); });
        m_more = new PaintedButton(
            QSize(20, 20),
            [](QPainter &painter, const QRectF &rect, bool) {
                Painting::paintSymbol(painter, rect.adjusted(4, 4, -4, -4),
                    QStringLiteral("ellipsis"), Theme::textTertiary());
            },
            this);
        m_more->resize(m_more->sizeHint());
        connect(m_more, &QAbstractButton::clicked, this, [this, page] {
            // popup() returns at once, so the menu has to live on the heap. It deletes itself on
            // closing; otherwise each click would leave another menu behind as a child of the
            // card.
            auto *menu = new QMenu(this);
            menu->setAttribute(Qt::WA_DeleteOnClose);
            connect(TimeTrackerWidgets::addMenuAction(
                        *menu, QStringLiteral("编辑项目"), QStringLiteral("pencil")),
                &QAction::triggered, this, [this, page] { page->editProject(m_project); });
            menu->addSeparator();
            connect(TimeTrackerWidgets::addMenuAction(*menu, QStringLiteral("删除项目"),
                        QStringLiteral("trash"), false, Theme::danger()),
                &QAction::triggered, this, [this, page] { page->deleteProject(m_project); });
            menu->popup(m_more->mapToGlobal(QPoint(0, m_more->height() + 2)));
        });
        Painting::repaintOnThemeChange(this);
    }

    QWidget *startButton() const { return m_start; }

protected:
    void resizeEvent(QResizeEvent *) override
    {
        // Places the buttons from the right edge inwards. In a card 600 wide the menu button
        // starts at 564, and a start button 60 wide starts at 490, 14 pixels before it. paintEvent
        // measures from the start button's x, so the text follows these positions.
        const int right = width() - 16;
        m_more->move(right - 20, (height() - 20) / 2);
        m_start->move(right - 20 - 14 - m_start->width(), (height() - m_start->height()) / 2);
    }

    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The half-pixel inset centres the one-pixel border on whole pixels; the extra pixel at
        // the bottom leaves room for the shadow, which is shifted down by one.
        Painting::paintRoundedRect(painter, QRectF(rect()).adjusted(0.5, 0.5, -0.5, -1.5), 8,
            Theme::cardBackground(), Theme::strongBorder(), 1,
            { QColor(0, 0, 0, 5), 3, QPointF(0, 1) });
        // Read at each paint instead of being stored, which is why update() is enough to show a
        // newer total.
        const auto figures = m_viewModel.projectFigures(m_project.id);
        const qreal mid = height() / 2.0;
        qreal x = 16;
        painter.setPen(Qt::NoPen);
        painter.setBrush(TimeTrackerWidgets::projectColor(m_project.colorHex));
        painter.drawEllipse(QRectF(x, mid - 6, 12, 12));
        x += 12 + 14;

        // Totals, right-aligned before the start button.
        const QFont totalFont = Fonts::monospaced(14, QFont::Bold);
        const QFont clockFont = Fonts::monospaced(10);
        const QString total = TimeTrackerFormat::formatDurationText(figures.total);
        const QString clock = TimeTrackerFormat::formatClockDuration(figures.total);
        const qreal totalsRight = m_start->x() - 14;
        // Both lines share the wider width, so the name column ends before whichever is longer.
        // With the start button at 490 and totals 70 wide, the totals span 406 to 476 and the name
        // column ends at 392.
        const qreal totalsWidth = std::max(Painting::textSize(total, totalFont).width(),
            Painting::textSize(clock, clockFont).width());
        const qreal totalsTop
            = mid - (projectsLineHeight(totalFont) + 2 + projectsLineHeight(clockFont)) / 2;
        painter.setFont(totalFont);
        painter.setPen(Theme::textPrimary());
        painter.drawText(QRectF(totalsRight - totalsWidth, totalsTop, totalsWidth,
                             projectsLineHeight(totalFont)),
            Qt::AlignRight | Qt::AlignVCenter, total);
        painter.setFont(clockFont);
        painter.setPen(Theme::textTertiary());
        painter.drawText(
            QRectF(totalsRight - totalsWidth, totalsTop + projectsLineHeight(totalFont) + 2,
                totalsWidth, projectsLineHeight(clockFont)),
            Qt::AlignRight | Qt::AlignVCenter, clock);

        const qreal textRight = totalsRight - totalsWidth - 14;
        const QFont nameFont = Painting::font(13.5, QFont::DemiBold);
        const QFont clientFont = Painting::font(11.5);
        const QFont metaFont = Painting::font(11);
        // Centres the two lines as one block: in a card 60 high, lines of 18 and 15 with the gap
        // of 3 start at 30 - 18 = 12.
        qreal y = mid - (projectsLineHeight(nameFont) + 3 + projectsLineHeight(metaFont)) / 2;
        painter.save();
        // Long names and clients are cut off here instead of running into the totals. The lower
        // bound of 0 keeps the clip width from going negative in a very narrow card.
        painter.setClipRect(QRectF(x, 0, std::max<qreal>(0, textRight - x), height()));
        const qreal nameWidth = Painting::textSize(m_project.name, nameFont).width();
        painter.setFont(nameFont);
        painter.setPen(Theme::textPrimary());
        // drawText clips to its rectangle, so the spare pixel protects the last glyph from
        // rounding in the measured width.
        painter.drawText(QRectF(x, y, nameWidth + 1, projectsLineHeight(nameFont)),
            Qt::AlignLeft | Qt::AlignVCenter, m_project.name);
        if (!m_project.client.isEmpty()) {
            const QString client = QStringLiteral("(") + m_project.client + QStringLiteral(")");
            painter.setFont(clientFont);
            painter.setPen(Theme::textTertiary());
            painter.drawText(
                QRectF(x + nameWidth + 6, y, Painting::textSize(client, clientFont).width() + 1,
                    projectsLineHeight(nameFont)),
                Qt::AlignLeft | Qt::AlignVCenter, client);
        }
        y += projectsLineHeight(nameFont) + 3;
        const QString count = QString::number(figures.entryCount) + QStringLiteral(" 条记录");
        const qreal countWidth = Painting::textSize(count, metaFont).width();
        painter.setFont(metaFont);
        painter.setPen(Theme::textSecondary());
        painter.drawText(QRectF(x, y, countWidth + 1, projectsLineHeight(metaFont)),
            Qt::AlignLeft | Qt::AlignVCenter, count);
        // Without billable time the second line shows the entry count alone.
        if (figures.billable > 0) {
            const QString billable = QStringLiteral("· 计费 ")
                + TimeTrackerFormat::formatDurationText(figures.billable);
            painter.setPen(Theme::success());
            painter.drawText(
                QRectF(x + countWidth + 8, y, Painting::textSize(billable, metaFont).width() + 1,
                    projectsLineHeight(metaFont)),
                Qt::AlignLeft | Qt::AlignVCenter, billable);
        }
        painter.restore();
    }

private:
    TimeProject m_project;
    TimeTrackerViewModel &m_viewModel;
    PaintedButton *m_start = nullptr;
    PaintedButton *m_more = nullptr;
};

} // namespace

// The state and the view model are held by reference, so both must outlive the page.
TimeTrackerProjectsView::TimeTrackerProjectsView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<TimeTrackerViewModel>())
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    auto *header = new QWidget(this);
    auto *headerRow = new QHBoxLayout(header);
    headerRow->setContentsMargins(24, 14, 24, 14);
    headerRow->setSpacing(12);
    m_search
        = new TimeTrackerWidgets::SearchBox(QStringLiteral("搜索项目或客户名称..."), 12, header);
    m_search->setMaximumWidth(260);
    m_search->setMinimumWidth(200);
    connect(m_search->field(), &QLineEdit::textChanged, this, &TimeTrackerProjectsView::refresh);
    headerRow->addWidget(m_search);
    headerRow->addStretch();
    const QFont newFont = Painting::font(12, QFont::DemiBold);
    const QSizeF newText = Painting::textSize(QStringLiteral("新建项目"), newFont);
    auto *newButton = new PaintedButton(
        QSize(qCeil(12 + 11 + 5 + newText.width() + 12), qCeil(newText.height() + 12)),
        [newFont](QPainter &painter, const QRectF &rect, bool) {
            Painting::paintRoundedRect(painter, rect, 6, Theme::accent());
            const QColor text = Painting::textColorOn(Theme::accent());
            Painting::paintSymbol(painter,
                QRectF(rect.left() + 12, rect.center().y() - 5.5, 11, 11), QStringLiteral("plus"),
                text, QFont::Bold);
            painter.setFont(newFont);
            painter.setPen(text);
            painter.drawText(rect.adjusted(12 + 11 + 5, 0, 0, 0), Qt::AlignVCenter | Qt::AlignLeft,
                QStringLiteral("新建项目"));
        },
        header);
    newButton->setObjectName(QStringLiteral("newProject"));
    connect(
        newButton, &QAbstractButton::clicked, this, &TimeTrackerProjectsView::openNewProjectSheet);
    headerRow->addWidget(newButton);
    column->addWidget(header);
    column->addWidget(TimeTrackerWidgets::divider(Qt::Horizontal, 0, this));

    auto *content = new QWidget;
    m_scroll = transparentScrollArea(content, this);
    auto *contentColumn = new QVBoxLayout(content);
    contentColumn->setContentsMargins(24, 16, 24, 16);
    contentColumn->setSpacing(10);
    // The text is worked out when the look is requested, from the search field, so the search box
    // has to exist before this.
    m_empty = new EmptyStateView(
        [this] {
            return EmptyStateView::noticeLook(
                QStringLiteral("folder.badge.plus"), 32, 10, emptyStateText(), Painting::font(13));
        },
        content);
    m_empty->setInsets(44, 44);
    const QFont createFont = Painting::font(12, QFont::Medium);
    const QSizeF createText = Painting::textSize(QStringLiteral("立即创建第一个项目"), createFont);
    auto *create = new PaintedButton(
        createText.toSize() + QSize(2, 4),
        [createFont](QPainter &painter, const QRectF &rect, bool) {
            painter.setFont(createFont);
            painter.setPen(Theme::accent());
            painter.drawText(rect, Qt::AlignCenter, QStringLiteral("立即创建第一个项目"));
        },
        m_empty);
    connect(create, &QAbstractButton::clicked, this, &TimeTrackerProjectsView::openNewProjectSheet);
    m_empty->setAccessory(create, 10);
    contentColumn->addWidget(m_empty);
    m_list = new QVBoxLayout;
    m_list->setSpacing(10);
    contentColumn->addLayout(m_list);
    // Takes up the spare height, so that a short list stays at the top.
    contentColumn->addStretch();
    column->addWidget(m_scroll, 1);

    Painting::repaintOnThemeChange(this);
    connect(
        &m_viewModel, &TimeTrackerViewModel::dataChanged, this, &TimeTrackerProjectsView::refresh);
    // The set of projects does not change on a tick, so the cards are kept and only repainted.
    connect(&m_viewModel, &TimeTrackerViewModel::clockChanged, this, [this] {
        for (QWidget *card : std::as_const(m_cards))
            card->update();
    });
    // Has to come last: it uses the search field, the empty state and the list layout.
    refresh();
}

bool TimeTrackerProjectsView::isEmptyStateShown() const
{
    // isVisible() would also be false while the page itself is not on screen; isHidden() reflects
    // what refresh() last set.
    return !m_empty->isHidden();
}

QString TimeTrackerProjectsView::emptyStateText() const
{
    // Tells an empty list from a search without a match.
    return m_search->field()->text().isEmpty() ? QStringLiteral("还没有创建任何工时项目")
                                               : QStringLiteral("未找到匹配的项目");
}

void TimeTrackerProjectsView::refresh()
{
    // A refresh may arrive while a card's click or menu handler is still running, and the page's
    // methods are given a reference to that card's own project. Deferred deletion keeps both alive
    // until control is back in the event loop.
    for (QWidget *card : std::as_const(m_cards))
        card->deleteLater();
    m_cards.clear();
    const QList<TimeProject> projects = TimeTrackerAggregates::filteredProjects(
        m_viewModel.timeProjects(), m_search->field()->text());
    for (const TimeProject &project : projects) {
        // The list layout is nested in the content's column, so parentWidget() gives the scrolled
        // content. It must already have been added there when this runs.
        auto *card = new ProjectCard(project, this, m_viewModel, m_list->parentWidget());
        m_list->addWidget(card);
        m_cards.append(card);
    }
    m_empty->setVisible(projects.isEmpty());
    // The create button is offered only without a search text; a search that matches nothing shows
    // just the message.
    if (m_empty->accessory())
        m_empty->accessory()->setVisible(m_search->field()->text().isEmpty());
    // The message depends on the search text, so it is renewed even if the empty state was already
    // showing.
    m_empty->refresh();
}

void TimeTrackerProjectsView::openNewProjectSheet()
{
    // Clears a project left over from an earlier edit before the sheet opens, so the sheet starts
    // as a new project.
    m_viewModel.setEditingTimeProject(std::nullopt);
    m_viewModel.setNewTimeProjectSheetOpen(true);
}

void TimeTrackerProjectsView::editProject(const TimeProject &project)
{
    // Set before the sheet opens, so that whatever reacts to the opening already finds the project
    // to edit.
    m_viewModel.setEditingTimeProject(project);
    m_viewModel.setNewTimeProjectSheetOpen(true);
}

void TimeTrackerProjectsView::startProject(const TimeProject &project)
{
    m_viewModel.startTimer(QString(), project.id, {}, false);
}

void TimeTrackerProjectsView::deleteProject(const TimeProject &project)
{
    // The card is not removed here; cards leave the list only through refresh().
    m_viewModel.deleteProject(project.id);
}

void TimeTrackerProjectsView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
    QWidget *header = m_search->parentWidget();
    // The header's tint is painted by the page, beneath the header widget. The header is reached
    // as the search box's parent and must stay a direct child of the page, since geometry() is
    // relative to the parent.
    painter.fillRect(header->geometry(), withOpacity(Theme::toolbarBackground(), 0.3));
}
