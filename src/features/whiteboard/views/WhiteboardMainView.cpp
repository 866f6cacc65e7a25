#include "features/whiteboard/views/WhiteboardMainView.h"

#include "features/whiteboard/WhiteboardDeleteTarget.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardCanvasView.h"
#include "state/KeloState.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/Painting.h"

#include <QBoxLayout>
#include <QPainter>

WhiteboardMainView::WhiteboardMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<WhiteboardViewModel>())
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);
    m_sidebarSlot = new QVBoxLayout;
    m_sidebarSlot->setContentsMargins(0, 0, 0, 0);
    m_sidebarSlot->setSpacing(0);
    row->addLayout(m_sidebarSlot);
    auto *column = new QVBoxLayout;
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_toolbarSlot = new QVBoxLayout;
    m_toolbarSlot->setContentsMargins(0, 0, 0, 0);
    m_toolbarSlot->setSpacing(0);
    column->addLayout(m_toolbarSlot);
    m_canvas = new WhiteboardCanvasView(m_viewModel, this);
    column->addWidget(m_canvas, 1);
    row->addLayout(column, 1);

    m_modalLayer = new QWidget(this);
    m_modalLayer->hide();

    connect(&m_viewModel, &WhiteboardViewModel::panelsChanged, this,
        &WhiteboardMainView::askForDeleteTarget);
    Painting::repaintOnThemeChange(this);
}

void WhiteboardMainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page routes the view model's toasts to the window's, from its first appearance on.
    KeloState *state = &m_state;
    m_viewModel.onShowToast
        = [state](const QString &message, ToastKind kind) { state->showToast(message, kind); };
    m_viewModel.ensureProjectOpen();
    askForDeleteTarget();
}

void WhiteboardMainView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    m_modalLayer->setGeometry(rect());
}

void WhiteboardMainView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::panelBackground());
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
