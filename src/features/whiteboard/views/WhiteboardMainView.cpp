#include "features/whiteboard/views/WhiteboardMainView.h"

#include "features/whiteboard/WhiteboardDeleteTarget.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/NewWhiteboardProjectSheet.h"
#include "features/whiteboard/views/WhiteboardCanvasView.h"
#include "features/whiteboard/views/WhiteboardCardDetailModalView.h"
#include "features/whiteboard/views/WhiteboardProjectsSidebar.h"
#include "features/whiteboard/views/WhiteboardToolbarView.h"
#include "state/KeloState.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/Painting.h"

#include <QBoxLayout>
#include <QDir>
#include <QEvent>
#include <QFileDialog>
#include <QGraphicsOpacityEffect>
#include <QPainter>
#include <QVariantAnimation>

WhiteboardMainView::WhiteboardMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<WhiteboardViewModel>())
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The sidebar slides from the leading edge: its holder's width runs 0...230 while the
    // sidebar, kept at its width, stays aligned to the holder's right edge.
    m_sidebarHolder = new QWidget(this);
    m_sidebarHolder->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Expanding);
    m_sidebar = new WhiteboardProjectsSidebar(m_viewModel, m_sidebarHolder);
    m_sidebarFade = new QGraphicsOpacityEffect(m_sidebar);
    m_sidebarFade->setEnabled(false);
    m_sidebar->setGraphicsEffect(m_sidebarFade);
    m_sidebarOpen = m_viewModel.isProjectsSidebarOpen();
    m_sidebarHolder->setFixedWidth(m_sidebarOpen ? WhiteboardProjectsSidebar::kWidth : 0);
    m_sidebarHolder->setVisible(m_sidebarOpen);
    row->addWidget(m_sidebarHolder);
    m_sidebarAnimation = new QVariantAnimation(this);
    m_sidebarAnimation->setDuration(kSidebarAnimationMs);
    m_sidebarAnimation->setEasingCurve(QEasingCurve::InOutQuad);
    connect(m_sidebarAnimation, &QVariantAnimation::valueChanged, this, [this](const QVariant &value) {
        const qreal amount = value.toReal();
        m_sidebarHolder->setFixedWidth(int(std::round(amount * WhiteboardProjectsSidebar::kWidth)));
        m_sidebarFade->setOpacity(amount);
        placeSidebar();
    });
    connect(m_sidebarAnimation, &QVariantAnimation::finished, this, [this] {
        m_sidebarFade->setEnabled(false);
        m_sidebarHolder->setFixedWidth(m_sidebarOpen ? WhiteboardProjectsSidebar::kWidth : 0);
        m_sidebarHolder->setVisible(m_sidebarOpen);
        placeSidebar();
    });
    m_sidebarHolder->installEventFilter(this);

    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbar = new WhiteboardToolbarView(m_viewModel, this);
    m_toolbar->setSavePathRequest(
        [this](const QString &name, std::function<void(const QString &)> chosen) {
            chooseSavePath(name, std::move(chosen));
        });
    column->addWidget(m_toolbar);
    m_canvas = new WhiteboardCanvasView(m_viewModel, this);
    column->addWidget(m_canvas, 1);
    row->addLayout(column, 1);

    m_cardDetail = new WhiteboardCardDetailModalView(m_viewModel, this);

    connect(&m_viewModel, &WhiteboardViewModel::panelsChanged, this, &WhiteboardMainView::refresh);
    Painting::repaintOnThemeChange(this);
}

int WhiteboardMainView::sidebarWidth() const
{
    return m_sidebarHolder->isVisible() ? m_sidebarHolder->width() : 0;
}

void WhiteboardMainView::finishAnimations()
{
    if (m_sidebarAnimation->state() == QAbstractAnimation::Running) {
        m_sidebarAnimation->setCurrentTime(m_sidebarAnimation->duration());
        m_sidebarAnimation->stop();
        emit m_sidebarAnimation->finished();
    }
    m_cardDetail->finishAnimation();
}

void WhiteboardMainView::placeSidebar()
{
    m_sidebar->setGeometry(m_sidebarHolder->width() - WhiteboardProjectsSidebar::kWidth, 0,
        WhiteboardProjectsSidebar::kWidth, m_sidebarHolder->height());
}

bool WhiteboardMainView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_sidebarHolder && event->type() == QEvent::Resize)
        placeSidebar();
    return QWidget::eventFilter(watched, event);
}

void WhiteboardMainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page routes the view model's toasts to the window's, from its first appearance on.
    KeloState *state = &m_state;
    m_viewModel.onShowToast
        = [state](const QString &message, ToastKind kind) { state->showToast(message, kind); };
    m_viewModel.ensureProjectOpen();
    refresh();
}

void WhiteboardMainView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_cardDetail->setGeometry(rect());
}

void WhiteboardMainView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::panelBackground());
}

void WhiteboardMainView::refresh()
{
    if (m_viewModel.isProjectsSidebarOpen() != m_sidebarOpen)
        slideSidebar(m_viewModel.isProjectsSidebarOpen());
    askForDeleteTarget();
    presentNewProjectSheet();
}

void WhiteboardMainView::slideSidebar(bool open)
{
    m_sidebarOpen = open;
    const qreal from = m_sidebarAnimation->state() == QAbstractAnimation::Running
        ? m_sidebarAnimation->currentValue().toReal()
        : (open ? 0.0 : 1.0);
    m_sidebarAnimation->stop();
    if (!isVisible()) {
        emit m_sidebarAnimation->finished();
        return;
    }
    m_sidebarHolder->show();
    m_sidebarFade->setEnabled(true);
    m_sidebarAnimation->setStartValue(from);
    m_sidebarAnimation->setEndValue(open ? 1.0 : 0.0);
    m_sidebarAnimation->start();
}

void WhiteboardMainView::askForDeleteTarget()
{
    const std::optional<WhiteboardDeleteTarget> &target = m_viewModel.deleteTarget();
    if (!target || m_confirmation || !isVisible())
        return;
    const bool dissolve = target->kind == WhiteboardDeleteTarget::Kind::dissolveSection;
    m_confirmation = new ConfirmationSheet(
        { .title = target->confirmTitle(),
            .message = target->confirmMessage(),
            .confirmTitle = dissolve ? QStringLiteral("确认解散") : QStringLiteral("确认删除") },
        window());
    WhiteboardViewModel &vm = m_viewModel;
    connect(m_confirmation, &ConfirmationSheet::confirmed, this, [&vm] { vm.confirmDelete(); });
    // Any other way out cancels: the request is dropped, a later one asks again.
    connect(m_confirmation, &QDialog::finished, this, [&vm] {
        if (vm.deleteTarget())
            vm.cancelDelete();
    });
    m_confirmation->open();
}

void WhiteboardMainView::presentNewProjectSheet()
{
    if (!m_viewModel.isNewProjectSheetOpen() || m_newProjectSheet || !isVisible())
        return;
    m_newProjectSheet = new NewWhiteboardProjectSheet(m_viewModel, window());
    m_newProjectSheet->setAttribute(Qt::WA_DeleteOnClose);
    WhiteboardViewModel &vm = m_viewModel;
    // However the sheet goes (a creation, "取消", Escape), the flag goes with it.
    connect(m_newProjectSheet, &QDialog::finished, this, [&vm] {
        if (vm.isNewProjectSheetOpen())
            vm.setNewProjectSheetOpen(false);
    });
    m_newProjectSheet->open();
}

void WhiteboardMainView::chooseSavePath(
    const QString &suggestedName, std::function<void(const QString &)> chosen)
{
    if (m_saveDialog)
        m_saveDialog->close();
    auto *dialog = new QFileDialog(
        window(), QStringLiteral("导出"), QDir::homePath(), QStringLiteral("JSON (*.json)"));
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(QStringLiteral("json"));
    dialog->selectFile(suggestedName);
    connect(dialog, &QFileDialog::fileSelected, this,
        [chosen = std::move(chosen)](const QString &path) {
            if (!path.isEmpty())
                chosen(path);
        });
    m_saveDialog = dialog;
    dialog->setWindowModality(Qt::NonModal);
    dialog->show();
}
