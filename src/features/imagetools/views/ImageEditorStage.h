#pragma once

#include "features/imagetools/CropGeometry.h"

#include <QImage>
#include <QPointer>
#include <QScrollArea>

class AnnotationCanvasView;
class CropHandleArea;
class CropOverlay;
class EditorStudioState;
class ImageEditorStageContent;

// The editor's image stage: a scroll area (both directions) over content at least the stage's
// minimum frame, with the image fitted and zoomed in its middle, turned about its centre and then
// mirrored, over a soft shadow; the annotation canvas exactly over the displayed (unturned)
// rectangle; and in crop mode the crop overlay above it. The image is drawn from one
// smooth-scaled copy per displayed size, made off the main thread for large images.
class ImageEditorStage final : public QScrollArea
{
    Q_OBJECT

public:
    ImageEditorStage(EditorStudioState &state, QWidget *parent);

    CropGeometry::StageLayout stageLayout() const;
    // The displayed image's rectangle in the content widget.
    QRect displayedRect() const;
    QWidget *content() const;
    AnnotationCanvasView *canvas() const { return m_canvas; }
    CropOverlay *cropOverlay() const { return m_overlay; }
    CropHandleArea *cropHandles() const { return m_handles; }
    // The scaled copy drawn now (null while it is being made).
    const QImage &scaledImage() const;

signals:
    void displayedSizeChanged(QSizeF size);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void relayout();

    EditorStudioState &m_state;
    ImageEditorStageContent *m_content = nullptr;
    AnnotationCanvasView *m_canvas = nullptr;
    CropOverlay *m_overlay = nullptr;
    CropHandleArea *m_handles = nullptr;
    QSizeF m_displayed;
};
