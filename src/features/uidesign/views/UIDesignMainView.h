#pragma once

#include <QPointer>
#include <QWidget>

class EmptyStateView;
class KeloState;
class QAbstractButton;
class QFileDialog;
class QPropertyAnimation;
class UIDesignCanvasView;
class UIDesignInspectorView;
class UIDesignLayersSidebarView;
class UIDesignToolbarView;
class UIDesignViewModel;

// A side panel's place in the UI design workspace: it holds one panel of a fixed width and shows
// it while its view-model flag is set, sliding its width open or shut and fading it in 0.18 s.
// Empty until a panel is put in.
class UIDesignPanelSlot final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int durationMs = 180;

    explicit UIDesignPanelSlot(Qt::Edge edge, QWidget *parent = nullptr);

    // Puts panel in (replacing any earlier one) at its width.
    void setPanel(QWidget *panel, int width);
    QWidget *panel() const { return m_panel; }
    // Shows or hides the panel; animated unless told otherwise.
    void setOpen(bool open, bool animated = true);
    bool isOpen() const { return m_open; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void place();

    Qt::Edge m_edge;
    QWidget *m_panel = nullptr;
    int m_panelWidth = 0;
    bool m_open = true;
    QPropertyAnimation *m_animation = nullptr;
};

// The UI design page: the workspace of the window's one UI design view model. Left the layers
// panel over the full height; in the middle the toolbar above the canvas, with the inspector
// right of the canvas. The background is the design's canvas colour. Made for the first time, it
// has the view model read its list of designs (on a worker). While no design is open (none
// stored yet) the page shows only its empty state, whose "新建设计稿" makes the first.
class UIDesignMainView final : public QWidget
{
    Q_OBJECT

public:
    explicit UIDesignMainView(KeloState &state, QWidget *parent = nullptr);

    UIDesignToolbarView *toolbar() const { return m_toolbar; }
    UIDesignCanvasView *canvas() const { return m_canvas; }
    UIDesignPanelSlot *sidebarSlot() const { return m_sidebarSlot; }
    UIDesignPanelSlot *inspectorSlot() const { return m_inspectorSlot; }
    UIDesignLayersSidebarView *sidebar() const { return m_sidebar; }
    UIDesignInspectorView *inspector() const { return m_inspector; }
    QWidget *workspace() const { return m_workspace; }
    EmptyStateView *emptyState() const { return m_emptyState; }
    // Shown in the workspace's place while the list of designs is read.
    EmptyStateView *loadingState() const { return m_loadingState; }
    QAbstractButton *createFirstButton() const { return m_createFirst; }
    // The open export dialog, or null.
    QFileDialog *saveDialog() const;
    // The export of the toolbar and the inspector: the save dialog over this page (one at a time).
    void chooseExportPath();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // The workspace while a design is open, else the empty state.
    void showWorkspaceOrEmptyState();

    UIDesignViewModel &m_viewModel;
    QWidget *m_workspace = nullptr;
    EmptyStateView *m_emptyState = nullptr;
    EmptyStateView *m_loadingState = nullptr;
    QAbstractButton *m_createFirst = nullptr;
    UIDesignToolbarView *m_toolbar = nullptr;
    UIDesignCanvasView *m_canvas = nullptr;
    UIDesignPanelSlot *m_sidebarSlot = nullptr;
    UIDesignPanelSlot *m_inspectorSlot = nullptr;
    UIDesignLayersSidebarView *m_sidebar = nullptr;
    UIDesignInspectorView *m_inspector = nullptr;
    QPointer<QFileDialog> m_saveDialog;
};
