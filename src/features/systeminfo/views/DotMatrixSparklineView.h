#pragma once

#include "features/systeminfo/DotMatrixSparkline.h"

#include <QColor>
#include <QList>
#include <QWidget>

class QPainter;

// A short series of percentages as a matrix of dots: one column per value, the newest at the
// right, each lighting its dots from the bottom in proportion to its value, the unlit ones faint.
// Painted in one pass; the metric card paints it inside its own pass through paint().
class DotMatrixSparklineView final : public QWidget
{
public:
    explicit DotMatrixSparklineView(QWidget *parent = nullptr);

    void setHistory(const QList<double> &history);
    void setActiveColor(const QColor &color);
    void setGeometryOptions(const DotMatrixSparkline::Geometry &geometry);

    const QList<double> &history() const { return m_history; }

    // Draws the matrix in the bottom-left corner of area (its width decides the columns, its
    // height is the sparkline's own); columns that do not fit run past the right edge. Each
    // column is a picture of its dots made once per look and position within a pixel; a painter
    // that rotates or shears draws the dots themselves (paintDots).
    static void paint(QPainter &painter, const QRectF &area, const QList<double> &history,
        const QColor &activeColor, const DotMatrixSparkline::Geometry &geometry);
    // The same, every dot drawn as an ellipse.
    static void paintDots(QPainter &painter, const QRectF &area, const QList<double> &history,
        const QColor &activeColor, const DotMatrixSparkline::Geometry &geometry);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QList<double> m_history;
    QColor m_activeColor;
    DotMatrixSparkline::Geometry m_geometry;
};
