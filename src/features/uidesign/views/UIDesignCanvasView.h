#pragma once

#include "features/uidesign/UIDesignCanvasController.h"

#include <QRegion>
#include <QWidget>

class UIDesignViewModel;

// The design canvas: one custom-painted widget that paints the picture from the view model
// (through UIDesignCanvasPainter): all of it after every published change, and during a drag
// only what the selection and the gesture painted before and paint now (elements elsewhere are
// not painted at all). It hands
// its pointer, key, wheel and pinch events to a UIDesignCanvasController. It takes the focus on
// a click; its keys act while it has the focus. The image tool's click asks for the picture file.
class UIDesignCanvasView final : public QWidget
{
    Q_OBJECT

public:
    explicit UIDesignCanvasView(UIDesignViewModel &viewModel, QWidget *parent = nullptr);

    UIDesignCanvasController &controller() { return m_controller; }
    const UIDesignCanvasController &controller() const { return m_controller; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void keyReleaseEvent(QKeyEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void press(QMouseEvent *event, int clickCount);
    void applyCursor();
    // A published change: the whole picture is repainted, except for the element changes of a
    // drag step, which repaintChanges() covers.
    void modelChanged();
    // A gesture step: only what the selection and the gesture painted before and paint now.
    void repaintChanges();

    UIDesignViewModel &m_viewModel;
    UIDesignCanvasController m_controller;
    bool m_pressed = false;
    bool m_inDragStep = false;
    // What the selection and the gesture cover in the picture last asked for.
    QRegion m_changing;
};
