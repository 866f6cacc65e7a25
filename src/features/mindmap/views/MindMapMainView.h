#pragma once

#include "features/mindmap/MindMapKeys.h"
#include "features/mindmap/MindMapNode.h"
#include "platform/CoalescedWork.h"

#include <QFileDialog>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class KeloState;
class MindMapCanvasView;
class MindMapDocumentsSidebar;
class MindMapInspectorView;
class MindMapOutlineView;
class MindMapToolbarView;
class MindMapViewModel;
class PaintedButton;
class PanelSlide;

class QKeyEvent;
class QStackedWidget;

// The 思维导图 page: the documents sidebar at the left, the toolbar over the canvas and, while
// it is open, the 260-wide panel at the right with its two tabs (the node's properties and the
// outline). It keeps no state of its own: every flag is the view model's. Made for the first
// time, it has the view model read its list of maps (on a worker).
//
// While the page is shown it reads the keys of its window through MindMapKeys' decision table,
// except while another text field has the focus (the in-place title editor follows the table's
// editing rules); chosen operations run on the next turn of the event loop. Coming on screen
// clears the node selection.
class MindMapMainView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int panelWidth = 260;

    explicit MindMapMainView(KeloState &state, QWidget *parent = nullptr);
    ~MindMapMainView() override;

    // The delete question's message for the branch waiting for it.
    static QString deleteBranchMessage(const std::optional<MindMapNode> &node);

    MindMapViewModel &viewModel() const { return m_viewModel; }
    MindMapDocumentsSidebar *sidebar() const { return m_sidebar; }
    MindMapToolbarView *toolbar() const { return m_toolbar; }
    MindMapCanvasView *canvas() const { return m_canvas; }
    QWidget *panel() const { return m_panel; }
    MindMapInspectorView *inspector() const { return m_inspector; }
    MindMapOutlineView *outline() const { return m_outline; }
    PaintedButton *tabButton(int index) const { return m_tabs.value(index); }
    PaintedButton *panelCloseButton() const { return m_close; }
    // The save dialog, while it is open (window-modal).
    QFileDialog *saveDialog() const { return m_saveDialog; }

    // What the keyboard decides for a key press now, as the page's filter sees it.
    MindMapKeyDecision decideKey(int key, Qt::KeyboardModifiers modifiers) const;
    void finishAnimations();
    void refresh();

protected:
    void showEvent(QShowEvent *event) override;

private:
    // A key of the page's window (PageKeyMonitor): whether the page took it.
    bool handleKey(QKeyEvent *event);
    void runKeyAction(MindMapKeyAction action, const std::optional<QString> &selectedId);
    void chooseSavePath(const QString &suggestedName, const QString &filter,
        std::function<void(const QString &)> chosen);

    KeloState &m_state;
    MindMapViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    MindMapDocumentsSidebar *m_sidebar = nullptr;
    MindMapToolbarView *m_toolbar = nullptr;
    MindMapCanvasView *m_canvas = nullptr;
    QWidget *m_panel = nullptr;
    PanelSlide *m_sidebarSlide = nullptr;
    PanelSlide *m_panelSlide = nullptr;
    QStackedWidget *m_panelStack = nullptr;
    MindMapInspectorView *m_inspector = nullptr;
    MindMapOutlineView *m_outline = nullptr;
    QList<PaintedButton *> m_tabs;
    PaintedButton *m_close = nullptr;
    QPointer<QFileDialog> m_saveDialog;
};
