#pragma once

#include "features/imagetools/views/AnnotationPopovers.h"

#include "platform/CoalescedWork.h"

#include <QPointF>
#include <QPointer>
#include <QSizeF>
#include <QTransform>
#include <QWidget>

class AnnotationCanvasController;
struct CanvasAction;
class AnnotationTextEditorPanel;
class AnnotationFloatingToolbar;
class ImageToolsViewModel;

// The surface the image editor lays exactly over the image it shows: the mosaic and blur copies
// seen through their areas, every annotation and the one being drawn, the selected annotation's
// outline and handles, its floating toolbar and the inline text editor. Transparent and exactly
// displayedSize large; the pointer gestures go to its controller, and it repaints once per turn
// of the event loop after any change of the view model or of its own state.
class AnnotationCanvasView final : public QWidget
{
    Q_OBJECT

public:
    AnnotationCanvasView(ImageToolsViewModel &viewModel, QWidget *parent = nullptr);
    ~AnnotationCanvasView() override;

    // Size of the edited image in image units (annotation coordinates).
    void setImageSize(QSizeF size);
    QSizeF imageSize() const;
    // Size at which the studio shows the image, before its turn.
    void setDisplayedSize(QSizeF size);
    QSizeF displayedSize() const;
    // How the studio shows the image: turned by angle degrees clockwise about its centre, then
    // mirrored. The canvas takes the turned size and draws and hears its annotations turned.
    void setTurn(qreal angle, bool flipH, bool flipV);
    // From the unturned picture's points to the canvas's own.
    const QTransform &shown() const { return m_shown; }

    AnnotationCanvasController &controller() const { return *m_controller; }
    AnnotationFloatingToolbar *toolbar() const { return m_toolbar; }
    AnnotationTextEditorPanel *textEditorPanel() const { return m_editorPanel; }
    // The popover of that kind, once it was first opened.
    AnnotationPopover *popover(AnnotationPopover::Kind kind) const;

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool event(QEvent *event) override;

private:
    void press(QPointF position);
    void updateTurn();
    QPointF unturned(QPointF position) const { return m_shown.inverted().map(position); }
    void loseGesture();
    void refresh();
    void placeOverlays();
    void perform(const CanvasAction &action, QWidget *control);
    void placePopovers(bool toolbarShown);

    QPointer<ImageToolsViewModel> m_viewModel;
    AnnotationCanvasController *m_controller;
    AnnotationFloatingToolbar *m_toolbar = nullptr;
    AnnotationTextEditorPanel *m_editorPanel = nullptr;
    QPointer<AnnotationPopover> m_popovers[4];
    // The press in the unturned picture's points.
    std::optional<QPointF> m_pressPosition;
    QTransform m_shown;
    qreal m_angle = 0;
    bool m_flipH = false;
    bool m_flipV = false;
    bool m_appeared = false;
    CoalescedWork m_refresh;
};
