/*
 * Builds the whiteboard page and turns the view model's state into what is on screen. The
 * constructor lays the sliding sidebar beside a column of toolbar and canvas, then puts the card
 * detail over them outside the layout. From then on panelsChanged leads to refresh(), which
 * compares the view model's flags and pending requests with the sidebar and sheets already shown
 * and opens what is lacking. The sheets answer by calling the view model directly, not the page.
 * Sheets open only while the page is visible, so showEvent() runs refresh() again to pick up
 * requests that came in while it was hidden.
 */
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
#include "core/ui/PanelSlide.h"
#include "core/ui/SaveFileDialog.h"

#include <QBoxLayout>
#include <QDir>
#include <QEvent>
#include <QPainter>

WhiteboardMainView::WhiteboardMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(state)
    , m_viewModel(state.viewModel<WhiteboardViewModel>())
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(0);

    // The sidebar slides from the leading edge with a fade (0.2 s, ease in-out).
    m_sidebar = new WhiteboardProjectsSidebar(m_viewModel, this);
    m_sidebarSlide = new PanelSlide(
        m_sidebar, WhiteboardProjectsSidebar::kWidth, PanelSlide::Edge::leading, this);
    // The slide takes the view model's flag before the page is first shown, without animation;
    // later changes go through refresh(), which animates them only while the page is visible.
    m_sidebarSlide->setOpen(m_viewModel.isProjectsSidebarOpen(), false);
    row->addWidget(m_sidebarSlide);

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

    // The detail is a child of the page but belongs to no layout, so resizeEvent() has to size it.
    // Being created after the sidebar, toolbar and canvas, it stacks above them.
    m_cardDetail = new WhiteboardCardDetailModalView(m_viewModel, this);
    // What is typed into the card's detail reaches the board before the board is written.
    state.holdPendingEdits(m_cardDetail, [detail = m_cardDetail] {
        detail->commitDrafts();
        return QStringList();
    });

    // One signal covers the sidebar flag and the requests for sheets, so refresh() may run when
    // nothing it cares about has changed. Each of its steps must therefore be harmless when
    // repeated.
    connect(&m_viewModel, &WhiteboardViewModel::panelsChanged, this, &WhiteboardMainView::refresh);
    Painting::repaintOnThemeChange(this);
}

int WhiteboardMainView::sidebarWidth() const
{
    // A hidden slide counts as 0 whatever width it still has; isVisible() is also false while the
    // page itself is hidden.
    return m_sidebarSlide->isVisible() ? m_sidebarSlide->width() : 0;
}

void WhiteboardMainView::finishAnimations()
{
    m_sidebarSlide->finish();
    m_cardDetail->finishAnimation();
}

void WhiteboardMainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The page routes the view model's toasts to the window's, from its first appearance on.
    KeloState *state = &m_state;
    // The callback is set before ensureProjectOpen(), so a toast raised while a board is being
    // opened already reaches the window. It captures the state and not the page, which keeps it
    // independent of the page's lifetime.
    m_viewModel.onShowToast
        = [state](const QString &message, ToastKind kind) { state->showToast(message, kind); };
    m_viewModel.ensureProjectOpen();
    // Qt already reports the page as visible here, so the isVisible() guards let through a delete,
    // repair or new board request made while it was hidden.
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
    // The comparison keeps an unrelated panelsChanged from calling setOpen() again during a slide.
    if (m_viewModel.isProjectsSidebarOpen() != m_sidebarSlide->isOpen())
        m_sidebarSlide->setOpen(m_viewModel.isProjectsSidebarOpen(), isVisible());
    askForDeleteTarget();
    askForRepair();
    presentNewProjectSheet();
}

void WhiteboardMainView::askForRepair()
{
    // The middle test stops a second sheet while one exists. The QPointer turns null when the
    // sheet is destroyed, and only then can another request open a new one.
    if (!m_viewModel.isRepairRequested() || m_repairConfirmation || !isVisible())
        return;
    m_repairConfirmation = new ConfirmationSheet(
        { .title = QStringLiteral("修复并保存这个白板？"),
            .message = QStringLiteral("白板文件的标识与所在文件夹不符，已保留原文件。修复后，"
                                      "白板按所在文件夹的标识保存，覆盖这个文件夹中的原文件；"
                                      "其他白板不受影响。"),
            .confirmTitle = QStringLiteral("修复并保存") },
        window());
    WhiteboardViewModel &vm = m_viewModel;
    connect(m_repairConfirmation, &ConfirmationSheet::confirmed, this,
        [&vm] { vm.repairCurrentProject(); });
    // The finished signal comes after a confirmation as well as a dismissal. Testing the request
    // first means that a repair which has already cleared it is not followed by a cancel.
    connect(m_repairConfirmation, &QDialog::finished, this, [&vm] {
        if (vm.isRepairRequested())
            vm.cancelRepair();
    });
    m_repairConfirmation->open();
}

void WhiteboardMainView::askForDeleteTarget()
{
    // This refers to the view model's own optional, which a confirm or cancel may change. The
    // sheet's texts are therefore taken from it up front, and the handlers below ask the view
    // model afresh.
    const std::optional<WhiteboardDeleteTarget> &target = m_viewModel.deleteTarget();
    if (!target || m_confirmation || !isVisible())
        return;
    // Only dissolving a section gets its own button text; every other kind of target is confirmed
    // as a deletion.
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
    // Closing destroys the sheet, which empties m_newProjectSheet and lets the next request past
    // the guard above.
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
    // At most one save dialog is tracked. An earlier one is closed before the pointer is
    // overwritten, or it would stay open with nothing here referring to it.
    if (m_saveDialog)
        m_saveDialog->close();
    m_saveDialog = openSaveFileDialog(this,
        { .title = QStringLiteral("导出"),
            .folder = QDir::homePath(),
            .filter = QStringLiteral("JSON (*.json)"),
            .suggestedName = suggestedName,
            .defaultSuffix = QStringLiteral("json") },
        std::move(chosen));
}
