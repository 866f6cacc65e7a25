#include "features/requirements/views/RequirementsMainView.h"

#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/FilterBarView.h"
#include "features/requirements/views/IssueDetailDrawer.h"
#include "features/requirements/views/ProjectTabBarView.h"
#include "features/requirements/views/RequirementsBoardView.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "state/KeloState.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QPlainTextEdit>
#include <QShortcut>
#include <QTextEdit>
#include <QVBoxLayout>
#include <QVariantAnimation>

namespace {

constexpr int kDrawerSlideMs = 220;
constexpr qreal kBackdropOpacity = 0.12;

// The black layer under the open drawer, carrying the drawer's shadow; a click closes it.
class DrawerBackdrop final : public QWidget
{
public:
    DrawerBackdrop(std::function<qreal()> progress, std::function<QRect()> drawerRect,
        std::function<void()> onClick, QWidget *parent)
        : QWidget(parent)
        , m_progress(std::move(progress))
        , m_drawerRect(std::move(drawerRect))
        , m_onClick(std::move(onClick))
    {
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        const qreal progress = m_progress();
        painter.fillRect(rect(), QColor(0, 0, 0, int(255 * kBackdropOpacity * progress)));
        const QColor shadow = Theme::shadow();
        Painting::paintShadow(painter, QRectF(m_drawerRect()), 0,
            Painting::Shadow { Painting::withOpacity(shadow, progress), 28, QPointF(-8, 0) });
    }
    void mousePressEvent(QMouseEvent *event) override { event->accept(); }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_onClick();
    }

private:
    std::function<qreal()> m_progress;
    std::function<QRect()> m_drawerRect;
    std::function<void()> m_onClick;
};

bool isTextField(const QWidget *widget)
{
    return qobject_cast<const QLineEdit *>(widget) || qobject_cast<const QTextEdit *>(widget)
        || qobject_cast<const QPlainTextEdit *>(widget);
}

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
            const QSizeF text
                = Painting::textSize(QStringLiteral("新建需求"), Painting::font(12, QFont::DemiBold));
            return QSize(int(std::ceil(14 + 12 + 6 + text.width() + 14)), int(std::ceil(text.height() + 12)));
        },
        [](QPainter &painter, const QRectF &rect, bool hovered) {
            const QColor fill = hovered ? Theme::accent().lighter(108) : Theme::accent();
            Painting::paintRoundedRect(painter, rect, 5, fill);
            const QColor text = Painting::textColorOn(Theme::accent());
            Painting::paintSymbol(painter, QRectF(rect.left() + 14, rect.center().y() - 6, 12, 12),
                QStringLiteral("plus"), text, QFont::DemiBold);
            painter.setFont(Painting::font(12, QFont::DemiBold));
            painter.setPen(text);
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
    layout->addWidget(m_board, 1);
    layout->addWidget(m_empty, 1);
    m_dividerLine = divider;

    m_backdrop = new DrawerBackdrop([this] { return m_drawerProgress; },
        [this] { return m_drawerHost ? m_drawerHost->geometry() : QRect(); },
        [this] { closeDrawer(); }, this);
    m_backdrop->hide();
    m_drawerHost = new QWidget(this);
    m_drawerHost->setAutoFillBackground(false);
    auto *hostLayout = new QVBoxLayout(m_drawerHost);
    hostLayout->setContentsMargins(0, 0, 0, 0);
    m_drawerHost->hide();

    m_drawerAnimation = new QVariantAnimation(this);
    m_drawerAnimation->setDuration(kDrawerSlideMs);
    m_drawerAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_drawerAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        m_drawerProgress = value.toDouble();
        layoutOverlay();
    });
    connect(m_drawerAnimation, &QVariantAnimation::finished, this, [this] {
        if (m_drawerShown)
            return;
        m_backdrop->hide();
        m_drawerHost->hide();
        if (m_drawerContent) {
            m_drawerContent->hide();
            m_drawerContent->deleteLater();
        }
        m_drawerIssueId.clear();
    });

    auto *shortcut = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_N), this);
    shortcut->setContext(Qt::WindowShortcut);
    connect(shortcut, &QShortcut::activated, this, &RequirementsMainView::newIssueShortcut);

    for (auto signal : { &RequirementsViewModel::dataChanged, &RequirementsViewModel::filterChanged,
             &RequirementsViewModel::collapseChanged })
        connect(&m_viewModel, signal, this, &RequirementsMainView::refreshBoard);
    connect(&m_viewModel, &RequirementsViewModel::selectionChanged, this, [this] {
        refreshBoard();
        refreshDrawer();
        refreshDeletion();
    });
    connect(&m_viewModel, &RequirementsViewModel::dataChanged, this,
        &RequirementsMainView::refreshDrawer);
    Painting::repaintOnThemeChange(this);
    refreshBoard();
    refreshDrawer();
    refreshDeletion();
}

RequirementsMainView::~RequirementsMainView() = default;

ConfirmationSheet *RequirementsMainView::deleteConfirmation() const
{
    return m_confirmation;
}

int RequirementsMainView::drawerWidth(int pageWidth)
{
    return std::min(std::max(pageWidth - 240, 420), 580);
}

QWidget *RequirementsMainView::drawerPanel() const
{
    return m_drawerHost->isVisible() ? m_drawerHost : nullptr;
}

void RequirementsMainView::refreshBoard()
{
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
    const bool shown = m_viewModel.isDetailDrawerShown();
    if (shown) {
        const Issue &issue = *m_viewModel.selectedIssue();
        if (!m_drawerContent || !m_drawerShown) {
            if (m_drawerContent)
                m_drawerContent->deleteLater();
            auto *drawer = new IssueDetailDrawer(m_state, drawerWidth(width()), m_drawerHost);
            m_drawerHost->layout()->addWidget(drawer);
            m_drawerContent = drawer;
            m_drawerShown = true;
            m_backdrop->show();
            m_drawerHost->show();
            m_backdrop->raise();
            m_drawerHost->raise();
            m_drawerAnimation->stop();
            m_drawerAnimation->setStartValue(m_drawerProgress);
            m_drawerAnimation->setEndValue(1.0);
            m_drawerAnimation->start();
        }
        static_cast<IssueDetailDrawer *>(m_drawerContent.data())->showIssue(issue);
        m_drawerIssueId = issue.id;
        layoutOverlay();
    } else if (m_drawerShown) {
        m_drawerShown = false;
        m_drawerAnimation->stop();
        m_drawerAnimation->setStartValue(m_drawerProgress);
        m_drawerAnimation->setEndValue(0.0);
        m_drawerAnimation->start();
    }
}

void RequirementsMainView::finishDrawerAnimation()
{
    if (m_drawerAnimation->state() != QAbstractAnimation::Running)
        return;
    const qreal end = m_drawerAnimation->endValue().toDouble();
    m_drawerAnimation->setCurrentTime(m_drawerAnimation->duration());
    m_drawerAnimation->stop();
    m_drawerProgress = end;
    layoutOverlay();
    if (!m_drawerShown) {
        m_backdrop->hide();
        m_drawerHost->hide();
        if (m_drawerContent) {
            m_drawerContent->hide();
            m_drawerContent->deleteLater();
        }
    }
}

void RequirementsMainView::closeDrawer()
{
    m_viewModel.setDetailDrawerOpen(false);
    m_viewModel.setSelectedIssue(std::nullopt);
}

void RequirementsMainView::refreshDeletion()
{
    const auto &pending = m_viewModel.issuePendingDeletion();
    if (!pending || m_confirmation)
        return;
    const Issue issue = *pending;
    m_confirmation = new ConfirmationSheet(
        { .title = QStringLiteral("确定删除该需求吗？"),
            .message = QStringLiteral("即将删除需求 [") + issue.identifier + QStringLiteral("] ")
                + issue.title + QStringLiteral("，删除后将无法恢复。"),
            .confirmTitle = QStringLiteral("确认删除") },
        window());
    connect(m_confirmation, &ConfirmationSheet::confirmed, this,
        [this, issue] { m_viewModel.deleteIssue(issue); });
    connect(m_confirmation, &QDialog::finished, this,
        [this] { m_viewModel.setIssuePendingDeletion(std::nullopt); });
    m_confirmation->open();
}

void RequirementsMainView::newIssueShortcut()
{
    if (!isVisible() || isTextField(QApplication::focusWidget()))
        return;
    m_viewModel.setNewIssueSheetOpen(true);
}

void RequirementsMainView::layoutOverlay()
{
    m_backdrop->setGeometry(rect());
    const int width = drawerWidth(this->width());
    const int x = this->width() - int(std::round(width * m_drawerProgress));
    m_drawerHost->setGeometry(x, 0, width, height());
    if (auto *drawer = qobject_cast<IssueDetailDrawer *>(m_drawerContent.data()))
        drawer->setDrawerWidth(width);
    m_backdrop->update();
}

void RequirementsMainView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutOverlay();
}

void RequirementsMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::contentBackground());
    if (m_dividerLine)
        painter.fillRect(m_dividerLine->geometry(), Theme::border());
}
