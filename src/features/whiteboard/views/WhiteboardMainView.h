#pragma once

#include "core/ui/ConfirmationSheet.h"

#include <QPointer>
#include <QWidget>

class KeloState;
class QBoxLayout;
class WhiteboardCanvasView;
class WhiteboardViewModel;

// The whiteboard page: the boards sidebar and the toolbar (their slots are filled by the panels
// that come with them) beside and above the canvas, and a layer over the whole page for the card
// detail. Each time it comes on screen it routes the view model's toasts to the window's toast
// and makes sure a board is open. A pending delete request is asked for in the app's
// confirmation sheet.
class WhiteboardMainView final : public QWidget
{
    Q_OBJECT

public:
    explicit WhiteboardMainView(KeloState &state, QWidget *parent = nullptr);

    WhiteboardViewModel &viewModel() const { return m_viewModel; }
    WhiteboardCanvasView *canvas() const { return m_canvas; }
    // The boards sidebar's place at the left (empty and hidden until a sidebar is put in).
    QBoxLayout *sidebarSlot() const { return m_sidebarSlot; }
    // The toolbar's place above the canvas.
    QBoxLayout *toolbarSlot() const { return m_toolbarSlot; }
    // A layer over the whole page (sidebar, toolbar and canvas) for the card detail; hidden.
    QWidget *modalLayer() const { return m_modalLayer; }
    // The open delete confirmation, if any.
    ConfirmationSheet *deleteConfirmation() const { return m_confirmation; }

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void askForDeleteTarget();

    KeloState &m_state;
    WhiteboardViewModel &m_viewModel;
    QBoxLayout *m_sidebarSlot = nullptr;
    QBoxLayout *m_toolbarSlot = nullptr;
    WhiteboardCanvasView *m_canvas = nullptr;
    QWidget *m_modalLayer = nullptr;
    QPointer<ConfirmationSheet> m_confirmation;
};
