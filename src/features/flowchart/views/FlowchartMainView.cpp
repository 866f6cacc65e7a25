/*
 * Builds the flowchart page and keeps it in step with the view model, which holds what is open,
 * selected and being edited. The constructor lays out the panels and connects three view model
 * signals to one coalesced refresh; refreshPanels then reads the state again and slides the side
 * panels or swaps the workspace for the empty state. Buttons and keys don't touch the panels
 * themselves: they change the view model, and the page follows. A key goes through handleKey,
 * decideKey and perform, so deciding stays free of side effects. Text still being typed in the
 * inspector is stored before the inspector closes or the page is hidden.
 */
#include "features/flowchart/views/FlowchartMainView.h"

#include "features/flowchart/FlowchartViewModel.h"
#include "features/flowchart/views/FlowchartCanvasOverlays.h"
#include "features/flowchart/views/FlowchartCanvasView.h"
#include "features/flowchart/views/FlowchartInspectorView.h"
#include "features/flowchart/views/FlowchartSidebarView.h"
#include "features/flowchart/views/FlowchartToolbarView.h"
#include "state/KeloState.h"

#include "core/Theme.h"
#include "core/ui/EditableTextField.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PageKeyMonitor.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "core/ui/PanelSlide.h"
#include "core/ui/SaveFileDialog.h"
#include "core/ui/SidePanelFrame.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QVBoxLayout>

#include <cmath>

// The refresh callback uses the slides, the inspector, the workspace and the empty state without
// null checks, so all of them must exist before refreshPanels first runs at the end of this
// constructor.
FlowchartMainView::FlowchartMainView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_viewModel(state.viewModel<FlowchartViewModel>())
    , m_refresh([this] { refreshPanels(); })
{
    // The list is read on a worker while the page is built; it arrives once the page exists.
    m_viewModel.loadDocumentsWhenNeeded();
    m_requestPath = [this](const QString &name, const QString &filter,
                        std::function<void(const QString &)> chosen) {
        // The suffix comes from a case-sensitive search for "json" in the filter: "JSON (*.json)"
        // matches through its pattern and gives json, while "PNG (*.png)" gives png, as does every
        // filter without that word.
        openSaveFileDialog(this,
            { .filter = filter,
                .suggestedName = name,
                .defaultSuffix = filter.contains(QLatin1String("json")) ? QStringLiteral("json")
                                                                        : QStringLiteral("png") },
            std::move(chosen));
    };
    // Goes through requestPath instead of copying m_requestPath, so a request installed later with
    // setSavePathRequest is used here too. The lambda holds this page, which is why the destructor
    // takes it out again.
    m_viewModel.onChooseSavePath
        = [this](const QString &name, std::function<void(const QString &)> chosen) {
              requestPath(name, QStringLiteral("PNG (*.png)"), std::move(chosen));
          };

    auto *root = new QHBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);
    m_sidebar = new FlowchartSidebarView(m_viewModel, this);
    m_sidebarSlide = new PanelSlide(
        m_sidebar, FlowchartSidebarView::panelWidth, PanelSlide::Edge::leading, this);
    root->addWidget(m_sidebarSlide);

    auto *middle = new QVBoxLayout;
    middle->setContentsMargins(0, 0, 0, 0);
    middle->setSpacing(0);
    // The toolbar gets the same indirection for its paths, but passes its own filter, where the
    // view model's request always asks for a PNG.
    m_toolbar = new FlowchartToolbarView(
        m_viewModel,
        [this](const QString &name, const QString &filter,
            std::function<void(const QString &)> chosen) {
            requestPath(name, filter, std::move(chosen));
        },
        this);
    middle->addWidget(m_toolbar);
    m_workspace = new QWidget(this);
    auto *work = new QHBoxLayout(m_workspace);
    work->setContentsMargins(0, 0, 0, 0);
    work->setSpacing(0);
    m_canvas = new FlowchartCanvasView(m_viewModel, this);
    work->addWidget(m_canvas, 1);

    // The inspector's panel: its title and close button over the inspector.
    auto *panel = new SidePanelFrame(inspectorWidth, this);
    m_inspectorPanel = panel;
    QWidget *header = panel->header();
    QHBoxLayout *headerLayout = panel->headerRow();
    headerLayout->setContentsMargins(14, 12, 14, 10);
    auto *title = new QLabel(QStringLiteral("属性检查器"), header);
    title->setFont(Painting::font(12, QFont::Bold));
    Painting::followThemeColor(title, [] { return Theme::textPrimary(); });
    headerLayout->addWidget(title);
    headerLayout->addStretch();
    auto *close = new PaintedButton(
        QSize(20, 20),
        [](QPainter &painter, const QRectF &rect, bool hovered) {
            if (hovered)
                Painting::paintRoundedRect(painter, rect, 5, Theme::hoverBackground());
            // Taking 4.5 off each side of the 20-pixel button leaves an 11-pixel cross.
            Painting::paintSymbol(painter, rect.adjusted(4.5, 4.5, -4.5, -4.5),
                QStringLiteral("xmark"), Theme::textTertiary());
        },
        header);
    close->setObjectName(QStringLiteral("closeInspector"));
    // Only the state changes here. The panel closes when refreshPanels sees it, and that path also
    // stores the pending text first.
    connect(
        close, &QAbstractButton::clicked, this, [this] { m_viewModel.setInspectorOpen(false); });
    headerLayout->addWidget(close);
    m_inspector = new FlowchartInspectorView(m_viewModel, panel);
    // A text or label still being typed reaches the chart before it is written.
    state.holdPendingEdits(m_inspector, [inspector = m_inspector] {
        inspector->commitPendingEdits();
        return QStringList();
    });
    panel->setContent(m_inspector);
    m_inspectorSlide
        = new PanelSlide(m_inspectorPanel, inspectorWidth, PanelSlide::Edge::trailing, this);
    work->addWidget(m_inspectorSlide);

    // In place of the canvas and the inspector while no chart is open.
    m_emptyState = new EmptyStateView(
        [this] {
            // No chart at all, or none open (the search may list none of them).
            const bool none = m_viewModel.documents().isEmpty()
                && m_viewModel.documentSearchText().trimmed().isEmpty();
            // An empty list alone doesn't prove that there are no charts: with "abc" in the search
            // and no match, documents() is empty but the search text isn't, so the second look is
            // used. A search of nothing but spaces counts as no search.
            return none
                ? EmptyStateView::pageLook(QStringLiteral("point.3.connected.trianglepath.dotted"),
                    QStringLiteral("还没有流程图"),
                    QStringLiteral("新建一个流程图，再从图形库添加图形、连线，画出业务的流转。"))
                : EmptyStateView::pageLook(QStringLiteral("point.3.connected.trianglepath.dotted"),
                    QStringLiteral("未打开流程图"),
                    QStringLiteral("在左侧的文档列表中选择一个流程图，或新建一个。"));
        },
        this);
    m_emptyState->setObjectName(QStringLiteral("flowchartEmptyState"));
    m_emptyState->setBackground([] { return Theme::panelBackground(); });
    m_emptyState->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    auto *create = EmptyStateView::pageActionButton(QStringLiteral("新建流程图"), this);
    create->setObjectName(QStringLiteral("createFirstFlowchart"));
    connect(create, &QAbstractButton::clicked, this,
        [this] { m_viewModel.createDocument(QStringLiteral("新建流程图")); });
    m_emptyState->setAccessory(create, 16);
    // Both widgets sit in the same column with the same stretch. The page relies on refreshPanels
    // keeping exactly one of them shown; otherwise they would split the height.
    middle->addWidget(m_workspace, 1);
    middle->addWidget(m_emptyState, 1);
    root->addLayout(middle, 1);

    // One user action may raise several of these signals; they all ask the same CoalescedWork for
    // a refresh instead of calling refreshPanels directly.
    connect(
        &m_viewModel, &FlowchartViewModel::panelsChanged, this, [this] { m_refresh.request(); });
    connect(
        &m_viewModel, &FlowchartViewModel::documentChanged, this, [this] { m_refresh.request(); });
    connect(
        &m_viewModel, &FlowchartViewModel::documentsChanged, this, [this] { m_refresh.request(); });
    Painting::repaintOnThemeChange(this);
    // Called directly so that the page starts in the right state without waiting for a signal.
    refreshPanels();
    new PageKeyMonitor(this, [this](QKeyEvent *event) { return handleKey(event); });
}

// The view model is held by reference and comes from the state, so it can outlive this page; a
// handler left in place would then call into a destroyed widget.
FlowchartMainView::~FlowchartMainView()
{
    m_viewModel.onChooseSavePath = {};
}

void FlowchartMainView::requestPath(
    const QString &name, const QString &filter, std::function<void(const QString &)> chosen)
{
    // With an empty request nothing is asked and chosen never runs, so callers can't count on
    // being called back.
    if (m_requestPath)
        m_requestPath(name, filter, std::move(chosen));
}

void FlowchartMainView::refreshPanels()
{
    // On screen the panels slide in and out; a page coming on screen shows them as they are.
    const bool animated = isVisible();
    m_sidebarSlide->setOpen(m_viewModel.isSidebarOpen(), animated);
    // The slide still reports its old state here, so the condition holds just on the change from
    // open to closed. The commit has to come before setOpen below, which would make isOpen()
    // useless for this test.
    if (!m_viewModel.isInspectorOpen() && m_inspectorSlide->isOpen())
        m_inspector->commitPendingEdits();
    m_inspectorSlide->setOpen(m_viewModel.isInspectorOpen(), animated);
    // Until the list is read the page shows the canvas as it was; then, without an open chart,
    // the empty state.
    const bool empty = m_viewModel.hasLoadedDocuments() && !m_viewModel.selectedDocument();
    // Hidden first: showing one lays the page out at once, and a frame drawn before the next
    // layout would have both share its height.
    (empty ? m_workspace : m_emptyState)->hide();
    (empty ? m_emptyState : m_workspace)->show();
    // Needed even when the empty state was already showing, since its wording depends on the chart
    // list and the search text, and both can change meanwhile.
    m_emptyState->refresh();
}

bool FlowchartMainView::isEmptyStateShown() const
{
    // isHidden() tells what refreshPanels last chose, even while the page itself is off screen;
    // isVisible() would be false then, whatever the choice.
    return !m_emptyState->isHidden();
}

void FlowchartMainView::finishAnimations()
{
    m_sidebarSlide->finish();
    m_inspectorSlide->finish();
    m_canvas->finishAnimations();
}

void FlowchartMainView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    m_viewModel.clearSelection();
}

void FlowchartMainView::hideEvent(QHideEvent *event)
{
    // Leaving the page may not take the focus from a field in time, so the text is stored here
    // instead of waiting for the field's own delay.
    m_inspector->commitPendingEdits();
    QWidget::hideEvent(event);
}

void FlowchartMainView::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.fillRect(rect(), Theme::panelBackground());
}

FlowchartKeys::Focus FlowchartMainView::keyFocus() const
{
    QWidget *focus = QApplication::focusWidget();
    if (!focus)
        return FlowchartKeys::Focus::none;
    // Tested before the general text field check, because the key table treats the node's inline
    // editor differently from other fields. Without an inline editor the comparison simply fails,
    // as focus isn't null here.
    if (focus == m_canvas->inlineEditor())
        return FlowchartKeys::Focus::inlineEditor;
    if (isEditableTextField(focus))
        return FlowchartKeys::Focus::field;
    return FlowchartKeys::Focus::none;
}

// Takes a fresh snapshot of the view model and the focus on each call and changes nothing, so it
// can be asked more than once for the same key press.
FlowchartKeys::Decision FlowchartMainView::decideKey(int key, Qt::KeyboardModifiers modifiers) const
{
    FlowchartKeys::State state;
    state.editing = m_viewModel.editingNodeId().has_value();
    state.nodeSelected = m_viewModel.selectedNode().has_value();
    state.connectMode = m_viewModel.isConnectMode();
    state.anchorDrag = m_viewModel.connectingStartNodeId().has_value();
    state.focus = keyFocus();
    return FlowchartKeys::decide(state, key, modifiers);
}

void FlowchartMainView::perform(const FlowchartKeys::Decision &decision)
{
    using Action = FlowchartKeys::Action;
    FlowchartViewModel &vm = m_viewModel;
    switch (decision.action) {
    case Action::none:
        break;
    case Action::saveDocument:
        vm.saveDocument(false);
        break;
    case Action::undo:
        vm.undo();
        break;
    case Action::redo:
        vm.redo();
        break;
    case Action::deleteSelection:
        vm.deleteSelection();
        break;
    case Action::duplicateSelectedNode:
        vm.duplicateSelectedNode();
        break;
    case Action::beginInlineEdit:
        // The editor starts from the node's stored text. If no node is selected any more, nothing
        // happens.
        if (const std::optional<FlowchartNode> node = vm.selectedNode()) {
            vm.setEditingNodeId(node->id);
            vm.setEditingNodeText(node->text);
        }
        break;
    case Action::cancelEditing:
        vm.setEditingNodeId(std::nullopt);
        break;
    case Action::cancelConnectMode:
        vm.cancelConnectMode();
        break;
    case Action::resetAnchorDrag:
        vm.resetAnchorDrag();
        break;
    case Action::deselect:
        // The selection can be a node or a line, so both ids are cleared without asking which one
        // is set.
        vm.setSelectedNodeId(std::nullopt);
        vm.setSelectedEdgeId(std::nullopt);
        break;
    case Action::toggleConnectMode:
        vm.toggleConnectMode();
        break;
    case Action::moveNode:
        // The distance and direction come from the key table in decision.step; without a selected
        // node the key has no effect.
        if (const std::optional<QString> id = vm.selectedNodeId())
            vm.moveNode(*id, decision.step.x(), decision.step.y());
        break;
    }
}

bool FlowchartMainView::handleKey(QKeyEvent *event)
{
    const FlowchartKeys::Decision decision = decideKey(event->key(), event->modifiers());
    if (!decision.consumed())
        return false;
    // Qt sends ShortcutOverride ahead of the key press itself. Performing the command here as well
    // would run it twice, so that one press of a duplicate key would make two copies; the command
    // waits for the event that follows.
    if (event->type() == QEvent::ShortcutOverride) {
        event->accept(); // the press is the page's, not a window shortcut's
        return false;
    }
    perform(decision);
    return true;
}
