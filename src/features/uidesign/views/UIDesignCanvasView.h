#pragma once

#include "features/uidesign/UIDesignCanvasController.h"

#include <QWidget>

class UIDesignViewModel;

// The design canvas: one custom-painted widget that paints the whole picture from the view model
// (through UIDesignCanvasPainter) after every published change and every gesture step, and hands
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

    UIDesignViewModel &m_viewModel;
    UIDesignCanvasController m_controller;
    bool m_pressed = false;
};
