#pragma once

#include <QWidget>

class EditorStudioState;

// The crop and rotate row shown while crop mode is on: the ratio chips, quarter turns left and
// right, the horizontal mirror, and apply and cancel.
class CropPanel final : public QWidget
{
    Q_OBJECT

public:
    CropPanel(EditorStudioState &state, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    EditorStudioState &m_state;
};
