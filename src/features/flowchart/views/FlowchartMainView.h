#pragma once

#include "features/flowchart/FlowchartKeys.h"
#include "platform/CoalescedWork.h"

#include <QWidget>

#include <functional>

class KeloState;
class EmptyStateView;
class FlowchartViewModel;
class FlowchartCanvasView;
class FlowchartInspectorView;
class FlowchartSidebarView;
class FlowchartToolbarView;
class PanelSlide;

class QKeyEvent;

// The 流程图 page: the documents and shapes sidebar at the left (while open), the toolbar across
// the top, the canvas filling the rest and the 250-point inspector panel at the right (while
// open); while no chart is open, an empty state with a button that makes one stands in for the
// canvas and the inspector. Each time the page is shown the selection and any gesture state are
// cleared. Made for
// the first time, it has the view model read its list of charts (on a worker).
//
// While the page is shown its keyboard commands (FlowchartKeys) run for key presses in its
// window, unless another text field than a node's inline editor has the focus.
class FlowchartMainView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int inspectorWidth = 250;

    explicit FlowchartMainView(KeloState &state, QWidget *parent = nullptr);
    ~FlowchartMainView() override;

    FlowchartViewModel &viewModel() const { return m_viewModel; }
    FlowchartCanvasView *canvas() const { return m_canvas; }
    FlowchartSidebarView *sidebar() const { return m_sidebar; }
    FlowchartToolbarView *toolbar() const { return m_toolbar; }
    FlowchartInspectorView *inspector() const { return m_inspector; }
    QWidget *inspectorPanel() const { return m_inspectorPanel; }
    EmptyStateView *emptyState() const { return m_emptyState; }
    // Whether the empty state stands in for the canvas and inspector (no chart open).
    bool isEmptyStateShown() const;
    // Ends the panels' slides at once (screenshots and tests).
    void finishAnimations();

    // Where the keyboard focus is, as the key table sees it.
    FlowchartKeys::Focus keyFocus() const;
    // The key table's decision for a key now, and carrying one out.
    FlowchartKeys::Decision decideKey(int key, Qt::KeyboardModifiers modifiers) const;
    void perform(const FlowchartKeys::Decision &decision);

    // Asks for a file to save to with a window-modal dialog that returns at once (chosen runs
    // later, once a path was confirmed); tests replace it.
    using SavePathRequest = std::function<void(const QString &suggestedName, const QString &filter,
        std::function<void(const QString &)> chosen)>;
    void setSavePathRequest(SavePathRequest request) { m_requestPath = std::move(request); }

protected:
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // A key of the page's window (PageKeyMonitor): whether the page took it.
    bool handleKey(QKeyEvent *event);
    void refreshPanels();
    void requestPath(
        const QString &name, const QString &filter, std::function<void(const QString &)> chosen);

    FlowchartViewModel &m_viewModel;
    CoalescedWork m_refresh;
    FlowchartSidebarView *m_sidebar = nullptr;
    FlowchartToolbarView *m_toolbar = nullptr;
    FlowchartCanvasView *m_canvas = nullptr;
    QWidget *m_inspectorPanel = nullptr;
    PanelSlide *m_sidebarSlide = nullptr;
    PanelSlide *m_inspectorSlide = nullptr;
    FlowchartInspectorView *m_inspector = nullptr;
    QWidget *m_workspace = nullptr; // the canvas and the inspector
    EmptyStateView *m_emptyState = nullptr;
    SavePathRequest m_requestPath;
};
