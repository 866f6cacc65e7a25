#pragma once

#include "features/pdftools/PdfToolRecords.h"

#include <QColor>
#include <QList>
#include <QPointF>
#include <QRectF>
#include <QString>
#include <QWidget>

// The watermark's sketch: the title "水印覆盖模拟效果", then a white page card 220 high with a
// title bar and eight placeholder lines, and over it the watermark as the options set it: 4 rows
// of 3 copies (13 bold, 36 and 30 apart as if level) or one copy (20 bold), each turned about its
// centre by the angle, in the colour at the opacity. The copies may reach past the card, up to
// the widget's own edges (side bleed each side of the card).
class PdfWatermarkSketch final : public QWidget
{
public:
    struct Look
    {
        bool enabled = true;
        QString text;
        WatermarkLayout layout = WatermarkLayout::tile;
        WatermarkColor color = WatermarkColor::gray;
        double opacity = 0.25;
        double angle = -30;
        bool operator==(const Look &) const = default;
    };
    static constexpr qreal cardHeight = 220;
    static constexpr qreal bleed = 20;

    explicit PdfWatermarkSketch(QWidget *parent);
    void setLook(const Look &look);
    const Look &look() const { return m_look; }
    QRectF cardRect() const;
    // The copies drawn now: their centres (before the turn), empty without a layer.
    QList<QPointF> copyCentres() const;
    QColor textColor() const; // with the opacity
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Look m_look;
};
