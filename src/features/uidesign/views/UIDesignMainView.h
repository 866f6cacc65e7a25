#pragma once

#include <QWidget>

class KeloState;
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
// right of the canvas. The background is the design's canvas colour.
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

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    UIDesignViewModel &m_viewModel;
    UIDesignToolbarView *m_toolbar = nullptr;
    UIDesignCanvasView *m_canvas = nullptr;
    UIDesignPanelSlot *m_sidebarSlot = nullptr;
    UIDesignPanelSlot *m_inspectorSlot = nullptr;
    UIDesignLayersSidebarView *m_sidebar = nullptr;
    UIDesignInspectorView *m_inspector = nullptr;
};
