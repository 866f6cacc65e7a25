#pragma once

#include "features/whiteboard/views/NewWhiteboardProjectSheet.h"

#include "core/ui/ConfirmationSheet.h"

#include <QFileDialog>

#include <QPointer>
#include <QWidget>

#include <functional>

class KeloState;
class PanelSlide;
class WhiteboardCanvasView;
class WhiteboardCardDetailModalView;
class WhiteboardProjectsSidebar;
class WhiteboardToolbarView;
class WhiteboardViewModel;

// The whiteboard page: the boards sidebar (sliding and fading in and out with the view model's
// flag) beside the toolbar and the canvas, and the card detail over the whole page. Each time it
// comes on screen it routes the view model's toasts to the window's toast and makes sure a board
// is open. It presents the new board sheet while the view model asks for it, and a pending delete
// request in the app's confirmation sheet.
class WhiteboardMainView final : public QWidget
{
    Q_OBJECT

public:
    explicit WhiteboardMainView(KeloState &state, QWidget *parent = nullptr);

    WhiteboardViewModel &viewModel() const { return m_viewModel; }
    WhiteboardCanvasView *canvas() const { return m_canvas; }
    WhiteboardProjectsSidebar *sidebar() const { return m_sidebar; }
    WhiteboardToolbarView *toolbar() const { return m_toolbar; }
    WhiteboardCardDetailModalView *cardDetail() const { return m_cardDetail; }
    // The open delete confirmation, if any.
    ConfirmationSheet *deleteConfirmation() const { return m_confirmation; }
    // The open question whether to repair a read-only board, if any.
    ConfirmationSheet *repairConfirmation() const { return m_repairConfirmation; }
    NewWhiteboardProjectSheet *newProjectSheet() const { return m_newProjectSheet; }
    // The save dialog, while it is open (window-modal).
    QFileDialog *saveDialog() const { return m_saveDialog; }
    // The sidebar's width on screen now (0...230 while it slides).
    int sidebarWidth() const;
    void finishAnimations();

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void refresh();
    void askForDeleteTarget();
    void askForRepair();
    void presentNewProjectSheet();
    void chooseSavePath(const QString &suggestedName, std::function<void(const QString &)> chosen);

    KeloState &m_state;
    WhiteboardViewModel &m_viewModel;
    WhiteboardProjectsSidebar *m_sidebar = nullptr;
    PanelSlide *m_sidebarSlide = nullptr;
    WhiteboardToolbarView *m_toolbar = nullptr;
    WhiteboardCanvasView *m_canvas = nullptr;
    WhiteboardCardDetailModalView *m_cardDetail = nullptr;
    QPointer<ConfirmationSheet> m_confirmation;
    QPointer<ConfirmationSheet> m_repairConfirmation;
    QPointer<NewWhiteboardProjectSheet> m_newProjectSheet;
    QPointer<QFileDialog> m_saveDialog;
};
