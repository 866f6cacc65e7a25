#pragma once

#include <QColor>
#include <QTimer>
#include <QWidget>

#include <functional>

// The small indeterminate activity spinner: twelve spokes around a centre, the brightest one
// stepping round once a second while the spinner is on screen (it stops when hidden, so a spinner
// left in a hidden page costs nothing). Drawn in the secondary text colour of the theme unless
// told otherwise; scale draws it smaller or larger than its normal 16 points.
class ActivitySpinner final : public QWidget
{
    Q_OBJECT

public:
    static constexpr qreal normalSize = 16;
    static constexpr int spokes = 12;
    static constexpr int stepMs = 1000 / spokes;

    explicit ActivitySpinner(qreal scale = 1, QWidget *parent = nullptr);

    // Draws the spokes in this colour (read at paint time) instead of the secondary text
    // colour: a spinner on a filled button.
    void setColor(std::function<QColor()> color);

    bool isSpinning() const { return m_timer.isActive(); }
    int step() const { return m_step; } // the brightest spoke, 0 at the top, clockwise

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    qreal m_scale = 1;
    std::function<QColor()> m_color;
    int m_step = 0;
    QTimer m_timer;
};
