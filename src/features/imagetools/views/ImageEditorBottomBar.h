#pragma once

#include <QWidget>

class EditorStudioState;

// The editor's last row: the image's size and the count of annotations, the zoom (out, the
// percentage, in, reset), and change image, save to Downloads and copy.
class ImageEditorBottomBar final : public QWidget
{
    Q_OBJECT

public:
    ImageEditorBottomBar(EditorStudioState &state, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    EditorStudioState &m_state;
};
