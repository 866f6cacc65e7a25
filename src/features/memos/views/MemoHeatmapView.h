#pragma once

#include "features/memos/MemoHeatmap.h"

#include <QList>
#include <QString>
#include <QWidget>

// A list of days as small rounded squares coloured by the number of memos that day, arranged as
// MemoHeatmap::layout places them. Hovering a square outlines it and shows the day's figures as
// a tooltip. The hovered day is kept by its key across new lists.
class MemoHeatmapView final : public QWidget
{
    Q_OBJECT

public:
    MemoHeatmapView(HeatmapLayoutMode layoutMode, int columnsCount, qreal squareSize, qreal spacing,
        QWidget *parent = nullptr);

    void setActivities(const QList<DailyActivity> &activities);
    // Redraws the squares at another size (a page narrower than the year's squares at full size).
    void setSquareSize(qreal squareSize, qreal spacing);
    qreal squareSize() const { return m_squareSize; }
    const QList<DailyActivity> &activities() const { return m_activities; }
    const MemoHeatmap::Geometry &geometry() const { return m_geometry; }
    // The key ("yyyy-MM-dd") of the day under the pointer; empty when none.
    QString hoveredDay() const { return m_hoveredDay; }
    // The day at a point of the widget; -1 when none.
    int dayAt(const QPointF &point) const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void setHoveredDay(const QString &day);

    HeatmapLayoutMode m_layoutMode;
    int m_columnsCount;
    qreal m_squareSize;
    qreal m_spacing;
    QList<DailyActivity> m_activities;
    MemoHeatmap::Geometry m_geometry;
    QString m_hoveredDay;
};
