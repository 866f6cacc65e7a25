#pragma once

#include "core/ui/PaintedButton.h"

#include <QSize>
#include <QWidget>

class FlowchartViewModel;

// A painted button of a fixed height, as wide as its layout gives it (the inspector's and the
// palette's rows).
PaintedButton *stretchingPaintedButton(int height, PaintedButton::Paint paint, QWidget *parent);

// The capsule at the top of the canvas while click-to-connect mode is on: a dot, the prompt for
// the source or the target, and "取消 (Esc)".
class FlowchartConnectBanner final : public QWidget
{
    Q_OBJECT

public:
    FlowchartConnectBanner(FlowchartViewModel &viewModel, QWidget *parent);
    QString prompt() const;
    PaintedButton *cancelButton() const { return m_cancel; }
    QSize sizeHint() const override;
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    FlowchartViewModel &m_viewModel;
    PaintedButton *m_cancel = nullptr;
};
