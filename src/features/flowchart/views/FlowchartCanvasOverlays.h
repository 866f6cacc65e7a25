#pragma once

#include "core/ui/HoverButton.h"

#include <QSize>
#include <QWidget>

#include <functional>

class FlowchartViewModel;
class QPainter;

// A plain button painted by a function of its rectangle and hover state, at a fixed size (a width
// of 0: as wide as its layout gives it). The page's toolbar, sidebar and inspector use it too.
class FlowchartPaintedButton final : public HoverButton
{
    Q_OBJECT

public:
    using Paint = std::function<void(QPainter &, const QRectF &, bool hovered)>;
    FlowchartPaintedButton(QSize size, Paint paint, QWidget *parent);
    void setFixedContentSize(QSize size);
    // At most its natural width, at least minimum: the first to give way in a crowded row.
    void setFlexibleWidth(int minimum, int natural, int height);
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QSize m_size;
    Paint m_paint;
};

// The capsule at the top of the canvas while click-to-connect mode is on: a dot, the prompt for
// the source or the target, and "取消 (Esc)".
class FlowchartConnectBanner final : public QWidget
{
    Q_OBJECT

public:
    FlowchartConnectBanner(FlowchartViewModel &viewModel, QWidget *parent);
    QString prompt() const;
    FlowchartPaintedButton *cancelButton() const { return m_cancel; }
    QSize sizeHint() const override;
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    FlowchartViewModel &m_viewModel;
    FlowchartPaintedButton *m_cancel = nullptr;
};

// The zoom panel at the bottom right: zoom out, the percentage (resets to 100 %), zoom in, and
// centre on the content. The actions are the canvas's.
class FlowchartZoomPanel final : public QWidget
{
    Q_OBJECT

public:
    FlowchartZoomPanel(std::function<double()> scale, QWidget *parent);
    FlowchartPaintedButton *zoomOutButton() const { return m_out; }
    FlowchartPaintedButton *percentButton() const { return m_percent; }
    FlowchartPaintedButton *zoomInButton() const { return m_in; }
    FlowchartPaintedButton *centreButton() const { return m_centre; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    std::function<double()> m_scale;
    FlowchartPaintedButton *m_out = nullptr;
    FlowchartPaintedButton *m_percent = nullptr;
    FlowchartPaintedButton *m_in = nullptr;
    FlowchartPaintedButton *m_centre = nullptr;
};

// The hints at the bottom left: six key badges with what they do. Information only.
class FlowchartHintsBar final : public QWidget
{
    Q_OBJECT

public:
    explicit FlowchartHintsBar(QWidget *parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
};
