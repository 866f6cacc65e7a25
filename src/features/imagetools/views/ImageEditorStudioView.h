#pragma once

#include <QList>
#include <QPointer>
#include <QUrl>
#include <QWidget>

class EditorStudioState;
class ImageEditorBottomBar;
class ImageEditorStage;
class ImageEditorToolbar;
class ImageToolsViewModel;
class PageKeyMonitor;
class PaintedButton;
class QStackedLayout;

// The editor tab of the image tools: without an image, the import page (a drop zone, the open
// and paste buttons); with one, the tool row, the crop panel in crop mode, the image stage with
// the annotation canvas and the crop overlay, and the bottom bar. The whole page takes drops of
// files: every dropped file is loaded in turn, the last one staying. Delete and Backspace delete
// the selected annotation while the editor shows and no text field has the focus. The page keeps
// only view state (EditorStudioState), made anew with each page.
class ImageEditorStudioView final : public QWidget
{
    Q_OBJECT

public:
    ImageEditorStudioView(ImageToolsViewModel &viewModel, QWidget *parent = nullptr);
    ~ImageEditorStudioView() override;

    EditorStudioState &state() const { return *m_state; }
    bool showsEditor() const;
    QWidget *emptyState() const { return m_empty; }
    QWidget *editor() const { return m_editor; }
    ImageEditorToolbar *toolbar() const { return m_toolbar; }
    QWidget *cropPanel() const { return m_cropPanel; }
    ImageEditorStage *stage() const { return m_stage; }
    ImageEditorBottomBar *bottomBar() const { return m_bottomBar; }
    PaintedButton *openButton() const { return m_openButton; }
    PaintedButton *pasteButton() const { return m_pasteButton; }

    // What a drop hands to the view model: the local files among the dropped URLs, in order.
    static QList<QUrl> droppedFiles(const QList<QUrl> &urls);
    // Shows the open dialog for one image file.
    void openImagePanel();

protected:
    void paintEvent(QPaintEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    void sync();
    bool handleKey(QKeyEvent *event);

    ImageToolsViewModel &m_viewModel;
    EditorStudioState *m_state = nullptr;
    QStackedLayout *m_stack = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_editor = nullptr;
    ImageEditorToolbar *m_toolbar = nullptr;
    QWidget *m_cropPanel = nullptr;
    QWidget *m_cropDivider = nullptr;
    ImageEditorStage *m_stage = nullptr;
    ImageEditorBottomBar *m_bottomBar = nullptr;
    PaintedButton *m_openButton = nullptr;
    PaintedButton *m_pasteButton = nullptr;
    PageKeyMonitor *m_keys = nullptr;
};
