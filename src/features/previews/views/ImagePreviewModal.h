#pragma once

#include <QWidget>

class ImagePreviewSession;
class KeloState;
class PreviewCardFrame;
class PreviewsViewModel;
class QLabel;
class QScrollArea;
class QStackedLayout;

// The image preview over the window: the picture on a dark ground, at its size times the zoom
// (0.5–4.0 in 0.25 steps; a double click goes between 1.0 and 2.0), a header with the name, the
// picture's "W × H" and size, zoom out, the zoom, zoom in, reveal, open and close. While the
// picture decodes a spinner shows; a file that cannot be read shows "无法读取此图片" and "外部打开".
// Escape closes it.
class ImagePreviewModal final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int zOrder = 150;

    ImagePreviewModal(KeloState &state, QWidget *parent);

    ImagePreviewSession &session() const { return *m_session; }
    PreviewCardFrame *frame() const { return m_frame; }
    QLabel *infoLabel() const { return m_infoLabel; }
    QLabel *errorLabel() const { return m_errorLabel; }
    QWidget *picture() const;
    // The body shown: 0 the spinner, 1 the error, 2 the picture.
    int shownBody() const;

protected:
    void keyPressEvent(QKeyEvent *event) override;

private:
    class Picture;

    QWidget *makeHeader();
    QWidget *makeBody();
    void refresh();
    void close();

    PreviewsViewModel &m_previews;
    ImagePreviewSession *m_session;
    PreviewCardFrame *m_frame = nullptr;
    QLabel *m_infoLabel = nullptr;
    QLabel *m_zoomLabel = nullptr;
    QLabel *m_errorLabel = nullptr;
    QStackedLayout *m_stack = nullptr;
    QScrollArea *m_scroll = nullptr;
    Picture *m_picture = nullptr;
};
