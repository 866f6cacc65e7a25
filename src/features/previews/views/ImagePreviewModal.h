#pragma once

#include "features/previews/PreviewFile.h"

#include <QWidget>

#include <optional>

class ImagePreviewSession;
class KeloState;
class PageKeyMonitor;
class PaintedButton;
class PreviewsViewModel;
class QLabel;
class QStackedLayout;

// The image preview over the whole window, on a dark backdrop: a header bar with the name, the
// place in the gallery ("3 / 12"), the picture's "W × H" once decoded, the size, "编辑图片", zoom
// out, the zoom, zoom in, "1:1" and close; the picture fitted to the free space times the zoom
// (0.5–4.0 in 0.25 steps; a double click goes between 1.0 and 2.0; a context menu edits, copies
// and reveals), with the previous and next buttons over it; an action bar that copies the file,
// reveals it, opens it and moves it to the trash at once. ←, → and Escape are taken
// from the whole window while it shows (modifiers ignored). It follows the previews' image: each
// new image decodes off the main thread from zoom 1.0; one that cannot be read shows
// "无法读取此图片" with "外部打开". A click on the backdrop closes it.
class ImagePreviewModal final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int zOrder = 150;

    ImagePreviewModal(KeloState &state, QWidget *parent);
    ~ImagePreviewModal() override;

    ImagePreviewSession &session() const { return *m_session; }
    QString counterText() const;
    QLabel *nameLabel() const { return m_name; }
    QLabel *resolutionLabel() const { return m_resolution; }
    // The warning about a picture that shows but is not whole (hidden when none).
    QLabel *warningLabel() const { return m_warning; }
    QLabel *zoomLabel() const { return m_zoom; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QWidget *picture() const;
    PaintedButton *previousButton() const { return m_previous; }
    PaintedButton *nextButton() const { return m_next; }
    PaintedButton *editButton() const { return m_edit; }
    PaintedButton *trashButton() const { return m_trash; }
    PaintedButton *copyButton() const { return m_copy; }
    PageKeyMonitor *keyMonitor() const { return m_keys; }
    // The body shown: 0 the spinner, 1 the error, 2 the picture.
    int shownBody() const;
    // Where the picture is drawn in its region (empty while there is none).
    QRectF pictureRect() const;

    void closePreview();
    // Asks before moving the shown image to the trash.
    void trashCurrentImage();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    class Picture;

    QWidget *makeHeader();
    QWidget *makeRegion();
    QWidget *makeActionBar();
    void followItem();
    void refresh();
    bool handleKey(QKeyEvent *event);
    void openInEditor();

    KeloState &m_state;
    PreviewsViewModel &m_previews;
    ImagePreviewSession *m_session;
    std::optional<PreviewFile> m_item;
    QLabel *m_name = nullptr;
    PaintedButton *m_counter = nullptr;
    QLabel *m_resolution = nullptr;
    QLabel *m_warning = nullptr;
    QLabel *m_size = nullptr;
    PaintedButton *m_edit = nullptr;
    QLabel *m_zoom = nullptr;
    QLabel *m_errorLabel = nullptr;
    QStackedLayout *m_stack = nullptr;
    Picture *m_picture = nullptr;
    PaintedButton *m_previous = nullptr;
    PaintedButton *m_next = nullptr;
    QWidget *m_actions = nullptr;
    PaintedButton *m_copy = nullptr;
    PaintedButton *m_trash = nullptr;
    PageKeyMonitor *m_keys = nullptr;
};
