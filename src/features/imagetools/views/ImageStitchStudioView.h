#pragma once

#include "features/imagetools/StitchStudioState.h"

#include "platform/CoalescedWork.h"

#include <QWidget>

class ActivitySpinner;
class ImageStitchCanvas;
class ImageStitchSettingsPanel;
class ImageToolsViewModel;
class KeloState;
class PaintedButton;
class QFileDialog;
class QScrollArea;

// The stitching studio, the image tools page's stitch tab, made anew on every visit: on the left
// the header (title, count and drag badges, the preview's size, the progress, the add button and
// the zoom), then the empty state or the scrolling preview with the export bar; on the right the
// 310-point settings column ending in the image list. Files dropped anywhere on it are added in
// one call. Its page values (zoom, drags) live in its StitchStudioState; the list, options and
// preview in the view model.
class ImageStitchStudioView final : public QWidget
{
    Q_OBJECT

public:
    ImageStitchStudioView(ImageToolsViewModel &viewModel, KeloState &state, QWidget *parent);

    StitchStudioState &studioState() { return m_studio; }
    // The several-images picker; on confirmation one addStitchImages call with the chosen files.
    QFileDialog *openStitchImagePanel();

    // Pieces, for tests and pictures.
    ImageStitchCanvas *canvas() const { return m_canvas; }
    QScrollArea *previewArea() const { return m_previewArea; }
    ImageStitchSettingsPanel *settingsPanel() const { return m_settings; }
    QWidget *emptyState() const { return m_empty; }
    QWidget *exportBar() const { return m_exportBar; }
    PaintedButton *addButton() const { return m_add; }
    PaintedButton *chooseButton() const { return m_choose; }
    PaintedButton *pasteButton() const { return m_paste; }
    PaintedButton *zoomOutButton() const { return m_zoomOut; }
    PaintedButton *zoomInButton() const { return m_zoomIn; }
    PaintedButton *zoomResetButton() const { return m_zoomReset; }
    QString zoomText() const;
    PaintedButton *countBadge() const { return m_countBadge; }
    PaintedButton *dragBadge() const { return m_dragBadge; }
    PaintedButton *sizeLabel() const { return m_sizeLabel; }
    PaintedButton *smartTag() const { return m_smartTag; }
    QWidget *progress() const { return m_progress; }
    PaintedButton *copyButton() const { return m_copy; }
    PaintedButton *saveButton() const { return m_save; }
    PaintedButton *sendButton() const { return m_send; }

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildEmptyState();
    QWidget *buildExportBar();
    void refresh();

    ImageToolsViewModel &m_vm;
    StitchStudioState m_studio;
    CoalescedWork m_refresh;

    PaintedButton *m_add = nullptr;
    PaintedButton *m_countBadge = nullptr;
    PaintedButton *m_dragBadge = nullptr;
    PaintedButton *m_sizeLabel = nullptr;
    PaintedButton *m_smartTag = nullptr;
    QWidget *m_progress = nullptr;
    QWidget *m_zoomControls = nullptr;
    PaintedButton *m_zoomOut = nullptr;
    PaintedButton *m_zoomIn = nullptr;
    PaintedButton *m_zoomReset = nullptr;
    PaintedButton *m_zoomPercent = nullptr;
    QWidget *m_empty = nullptr;
    PaintedButton *m_choose = nullptr;
    PaintedButton *m_paste = nullptr;
    QWidget *m_previewColumn = nullptr;
    QScrollArea *m_previewArea = nullptr;
    ImageStitchCanvas *m_canvas = nullptr;
    QWidget *m_exportDivider = nullptr;
    QWidget *m_exportBar = nullptr;
    PaintedButton *m_copy = nullptr;
    PaintedButton *m_save = nullptr;
    PaintedButton *m_send = nullptr;
    ImageStitchSettingsPanel *m_settings = nullptr;
    QPointF m_scrollFraction { 0.5, 0.5 };
};
