#pragma once

#include "features/uidesign/UIDesignEnums.h"

#include "platform/CoalescedWork.h"

#include <QHash>
#include <QWidget>

class QAbstractButton;
class QHBoxLayout;
class QMenu;
class QScrollArea;
class UIDesignDocumentMenu;
class UIDesignViewModel;

// The 44-point bar above the design canvas. A 960-point row (wider on a wider bar) in a scroll
// area without bars: on the left the layers-panel toggle and the document menu; in the middle
// the tools, the frame preset menu, the image button, group and ungroup; on the right undo and
// redo, the grid and ruler switches, the zoom menu, the export button and the inspector toggle.
// A control that the bar's edge would cut in two is left out of view until it fits.
// Everything it shows is read from the view model at each repaint; its tooltips name keys but
// it binds none (the canvas does).
class UIDesignToolbarView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeight = 44;
    static constexpr int rowWidth = 960;

    explicit UIDesignToolbarView(UIDesignViewModel &viewModel, QWidget *parent = nullptr);

    QAbstractButton *toolButton(UIDesignTool tool) const { return m_toolButtons.value(tool); }
    QAbstractButton *sidebarToggle() const { return m_sidebarToggle; }
    QAbstractButton *inspectorToggle() const { return m_inspectorToggle; }
    QAbstractButton *documentMenuButton() const { return m_documentButton; }
    QAbstractButton *presetMenuButton() const { return m_presetButton; }
    QAbstractButton *imageButton() const { return m_imageButton; }
    QAbstractButton *groupButton() const { return m_groupButton; }
    QAbstractButton *ungroupButton() const { return m_ungroupButton; }
    QAbstractButton *undoButton() const { return m_undoButton; }
    QAbstractButton *redoButton() const { return m_redoButton; }
    QAbstractButton *gridSwitch() const { return m_gridSwitch; }
    QAbstractButton *rulerSwitch() const { return m_rulerSwitch; }
    QAbstractButton *zoomMenuButton() const { return m_zoomButton; }
    QAbstractButton *exportButton() const { return m_exportButton; }
    QScrollArea *scrollArea() const { return m_scrollArea; }
    // At the bar's end while the row does not fit: a menu of the right group's actions, so that
    // export and the inspector toggle stay at hand in a narrow window.
    QAbstractButton *overflowButton() const { return m_overflowButton; }
    QMenu *overflowMenu();
    QWidget *row() const { return m_row; }

    // The document menu (made at its first use) and the others.
    UIDesignDocumentMenu *documentMenu();
    QMenu *presetMenu() const { return m_presetMenu; }
    QMenu *zoomMenu() const { return m_zoomMenu; }

signals:
    // The export button was pressed: the page asks where to write (UIDesignExportDialog).
    void exportRequested();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildLeftGroup();
    QWidget *buildToolStrip();
    QWidget *buildRightGroup();
    void addOverflowButton(QHBoxLayout *outer);
    void refresh();
    void clipToWholeControls();

    UIDesignViewModel &m_viewModel;
    QScrollArea *m_scrollArea = nullptr;
    QWidget *m_row = nullptr;
    QHash<UIDesignTool, QAbstractButton *> m_toolButtons;
    QAbstractButton *m_sidebarToggle = nullptr;
    QAbstractButton *m_inspectorToggle = nullptr;
    QAbstractButton *m_documentButton = nullptr;
    QAbstractButton *m_presetButton = nullptr;
    QAbstractButton *m_imageButton = nullptr;
    QAbstractButton *m_groupButton = nullptr;
    QAbstractButton *m_ungroupButton = nullptr;
    QAbstractButton *m_undoButton = nullptr;
    QAbstractButton *m_redoButton = nullptr;
    QAbstractButton *m_gridSwitch = nullptr;
    QAbstractButton *m_rulerSwitch = nullptr;
    QAbstractButton *m_zoomButton = nullptr;
    QAbstractButton *m_exportButton = nullptr;
    QAbstractButton *m_overflowButton = nullptr;
    QMenu *m_overflowMenu = nullptr;
    UIDesignDocumentMenu *m_documentMenu = nullptr;
    QMenu *m_presetMenu = nullptr;
    QMenu *m_zoomMenu = nullptr;
    CoalescedWork m_clip { [this] { clipToWholeControls(); } };
};
