/*
 * Builds the page's widgets once, then keeps them in step with the view model. Clicks and the
 * shortcut write to the model; its signals lead back to refreshBoard(), refreshDrawer() and
 * refreshDeletion(), which read the current state afresh and can be called repeatedly. The drawer
 * and the confirmation sheet are created on demand. A page built while an issue is open holds its
 * drawer back until the first show has been laid out.
 */
#include "features/requirements/views/RequirementsMainView.h"

#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/FilterBarView.h"
#include "features/requirements/views/IssueDetailDrawer.h"
#include "features/requirements/views/ProjectTabBarView.h"
#include "features/requirements/views/RequirementsBoardView.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DrawerHost.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "state/KeloState.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QPainter>
#include <QShortcut>
#include <QVBoxLayout>

namespace {

constexpr qreal kBackdropOpacity = 0.12;

} // namespace

RequirementsMainView::RequirementsMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<RequirementsViewModel>())
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    m_tabBar = new ProjectTabBarView(state, m_viewModel, this);
    m_filterBar = new FilterBarView(m_viewModel, this);
    // Reserves a one-point strip in the layout and paints nothing itself; paintEvent() of the page
    // draws the line at this widget's geometry.
    auto *divider = new QWidget(this);
    divider->setFixedHeight(1);
    divider->setAttribute(Qt::WA_StyledBackground, false);
    m_board = new RequirementsBoardView(m_viewModel, this);

    m_empty = new EmptyStateView(
        [] {
            EmptyStateView::Look look;
            look.symbol = QStringLiteral("doc.text.magnifyingglass");
            look.symbolSize = 38;
            look.symbolColor = Theme::textTertiary();
            look.title = QStringLiteral("暂未找到匹配的需求条目");
            look.titleFont = Painting::font(14, QFont::Medium);
            look.titleColor = Theme::textSecondary();
            look.subtitle = QStringLiteral("可以尝试清空筛选条件，或点击右上角快捷创建新需求");
            look.subtitleFont = Painting::font(12);
            look.subtitleColor = Theme::textTertiary();
            return look;
        },
        this);
    m_empty->setInsets(80);
    m_emptyButton = new PaintedButton(
        [] {
            // The width adds left padding, symbol, gap, text and right padding: a text 48 points
            // wide gives 14 + 12 + 6 + 48 + 14 = 94. Rounding up keeps a fractional text size from
            // being cut.
            const QSizeF text = Painting::textSize(
                QStringLiteral("新建需求"), Painting::font(12, QFont::DemiBold));
            return QSize(int(std::ceil(14 + 12 + 6 + text.width() + 14)),
                int(std::ceil(text.height() + 12)));
        },
        [](QPainter &painter, const QRectF &rect, bool hovered) {
            const QColor fill = hovered ? Theme::accent().lighter(108) : Theme::accent();
            Painting::paintRoundedRect(painter, rect, 5, fill);
            // Derived from the plain accent even while hovered, so the label keeps its colour when
            // the fill lightens.
            const QColor text = Painting::textColorOn(Theme::accent());
            Painting::paintSymbol(painter, QRectF(rect.left() + 14, rect.center().y() - 6, 12, 12),
                QStringLiteral("plus"), text, QFont::DemiBold);
            painter.setFont(Painting::font(12, QFont::DemiBold));
            painter.setPen(text);
            // The text starts at 32 points, past padding, symbol and gap; these numbers must match
            // the size computed above.
            painter.drawText(rect.adjusted(14 + 12 + 6, 0, 0, 0), Qt::AlignLeft | Qt::AlignVCenter,
                QStringLiteral("新建需求"));
        },
        m_empty);
    m_empty->setAccessory(m_emptyButton, 12 + 4);
    connect(m_emptyButton, &QAbstractButton::clicked, this,
        [this] { m_viewModel.setNewIssueSheetOpen(true); });

    layout->addWidget(m_tabBar);
    layout->addWidget(m_filterBar);
    layout->addWidget(divider);
    // The board and the empty state both stretch, but refreshBoard() shows one at a time and a
    // hidden widget takes no room in the layout.
    layout->addWidget(m_board, 1);
    layout->addWidget(m_empty, 1);
    m_dividerLine = divider;

    m_drawerHost = new DrawerHost(this, nullptr, &RequirementsMainView::drawerWidth);
    m_drawerHost->dimOpacity = kBackdropOpacity;
    m_drawerHost->onDimClicked = [this] { closeDrawer(); };
    m_drawerHost->onDrawerWidthChanged = [](QWidget *drawer, int width) {
        // The cast holds because refreshDrawer() is where drawers are presented, and it presents
        // nothing but IssueDetailDrawer.
        static_cast<IssueDetailDrawer *>(drawer)->setDrawerWidth(width);
    };

    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &RequirementsMainView::newIssueShortcut);

    for (auto signal : { &RequirementsViewModel::dataChanged, &RequirementsViewModel::filterChanged,
             &RequirementsViewModel::collapseChanged })
        connect(&m_viewModel, signal, this, &RequirementsMainView::refreshBoard);
    // A pending deletion is picked up through this signal; dataChanged refreshes the board and the
    // drawer but not the confirmation.
    connect(&m_viewModel, &RequirementsViewModel::selectionChanged, this, [this] {
        refreshBoard();
        refreshDrawer();
        refreshDeletion();
    });
    connect(&m_viewModel, &RequirementsViewModel::dataChanged, this,
        &RequirementsMainView::refreshDrawer);
    Painting::repaintOnThemeChange(this);
    refreshBoard();
    // Has to be set before refreshDrawer() runs below. A new widget still has Qt's default width,
    // at most 640 points, so a drawer built now would get the 420 minimum whatever the page's real
    // width.
    m_drawerWaitsForLayout = m_viewModel.isDetailDrawerShown();
    refreshDrawer();
    refreshDeletion();
}

void RequirementsMainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_drawerWaitsForLayout)
        return;
    // After the layout request that showing the page posted, so the page has its size.
    QMetaObject::invokeMethod(
        this,
        [this] {
            // Cleared first, since refreshDrawer() returns early while it is set. With the page as
            // the context object, the queued call is dropped if the page is destroyed before it
            // runs.
            m_drawerWaitsForLayout = false;
            refreshDrawer();
        },
        Qt::QueuedConnection);
}

RequirementsMainView::~RequirementsMainView() = default;

ConfirmationSheet *RequirementsMainView::deleteConfirmation() const
{
    return m_confirmation;
}

int RequirementsMainView::drawerWidth(int pageWidth)
{
    // Leaves 240 points of the page uncovered where the limits allow: a page of 700 gives 460, one
    // of 600 gives 420 instead of 360, and one of 1000 gives 580 instead of 760.
    return std::min(std::max(pageWidth - 240, 420), 580);
}

QWidget *RequirementsMainView::drawerPanel() const
{
    return m_drawerHost->drawer();
}

bool RequirementsMainView::isDrawerShown() const
{
    return m_drawerHost->isShown();
}

void RequirementsMainView::refreshBoard()
{
    // Decided by the issues and not by the built rows, so issues that yield no rows still show the
    // board.
    const bool empty = m_viewModel.issues().isEmpty();
    m_board->setVisible(!empty);
    m_empty->setVisible(empty);
    if (!empty)
        m_board->setRows(m_viewModel.buildRows());
    else
        m_board->setRows({});
}

void RequirementsMainView::refreshDrawer()
{
    if (m_drawerWaitsForLayout)
        return;
    if (m_viewModel.isDetailDrawerShown()) {
        auto *drawer = qobject_cast<IssueDetailDrawer *>(m_drawerHost->drawer());
        // A shown drawer is reused and just gets the issue again. One that is sliding out still
        // exists but no longer counts as shown, so reopening builds a new drawer at the current
        // page width.
        if (!drawer || !m_drawerHost->isShown()) {
            drawer = new IssueDetailDrawer(m_state, drawerWidth(width()), this);
            // Edits in the drawer are written as the window closes or the page is left; a
            // drawer on its way out was closed, which drops them.
            m_state.holdPendingEdits(drawer, [this, drawer] {
                // The order matters: a closed or replaced drawer returns before
                // commitPendingEdits() is reached, so its edits are not written. An empty list
                // means nothing is left unsaved; otherwise the issue's title names what could not
                // be committed.
                if (!m_drawerHost->isShown() || m_drawerHost->drawer() != drawer
                    || drawer->commitPendingEdits())
                    return QStringList();
                return QStringList { QStringLiteral("需求「") + drawer->issue().title
                    + QStringLiteral("」") };
            });
            m_drawerHost->present(drawer);
        }
        // Needs a selected issue whenever isDetailDrawerShown() is true; the optional is
        // dereferenced without a check.
        drawer->showIssue(*m_viewModel.selectedIssue());
    } else {
        m_drawerHost->dismiss();
    }
}

void RequirementsMainView::finishDrawerAnimation()
{
    m_drawerHost->finishAnimations();
}

void RequirementsMainView::closeDrawer()
{
    // Changes just the model; the drawer slides out when the resulting signal reaches
    // refreshDrawer().
    m_viewModel.setDetailDrawerOpen(false);
    m_viewModel.setSelectedIssue(std::nullopt);
}

void RequirementsMainView::refreshDeletion()
{
    const auto &pending = m_viewModel.issuePendingDeletion();
    // The signal can arrive again while the sheet is up; this keeps a second sheet from being
    // stacked on it. The QPointer becomes null once the sheet is deleted.
    if (!pending || m_confirmation)
        return;
    // A copy, because the reference points at the model's pending value, which is reset when the
    // sheet finishes, while the confirm handler needs the issue for itself.
    const Issue issue = *pending;
    m_confirmation = new ConfirmationSheet(
        { .title = QStringLiteral("确定删除该需求吗？"),
            .message = QStringLiteral("即将删除需求 [") + issue.identifier + QStringLiteral("] ")
                + issue.title + QStringLiteral("，删除后将无法恢复。"),
            .confirmTitle = QStringLiteral("确认删除") },
        window());
    connect(m_confirmation, &ConfirmationSheet::confirmed, this,
        [this, issue] { m_viewModel.deleteIssue(issue); });
    // Runs for confirming and cancelling alike, so the request does not stay pending after either
    // answer.
    connect(m_confirmation, &QDialog::finished, this,
        [this] { m_viewModel.setIssuePendingDeletion(std::nullopt); });
    m_confirmation->open();
}

void RequirementsMainView::newIssueShortcut()
{
    // The page's command, as a menu's would be: it acts from the page's own text fields too, but
    // never from a sheet over the page.
    const QWidget *focus = QApplication::focusWidget();
    // A hidden page, an open modal or focus in another window blocks the command; having no focus
    // widget at all does not.
    if (!isVisible() || QApplication::activeModalWidget() || (focus && focus->window() != window()))
        return;
    m_viewModel.setNewIssueSheetOpen(true);
}

void RequirementsMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    // Drawn after the background, which would otherwise cover it. The divider is a direct child,
    // so its geometry is already in page coordinates.
    if (m_dividerLine)
        painter.fillRect(m_dividerLine->geometry(), Theme::border());
}
