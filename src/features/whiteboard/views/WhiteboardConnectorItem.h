#pragma once

#include "features/whiteboard/WhiteboardCanvasHit.h"
#include "features/whiteboard/WhiteboardConnectorGeometry.h"
#include "features/whiteboard/WhiteboardRecords.h"

#include <QGraphicsItem>
#include <QPainterPath>

// One connector of the board, in world points: its halo and 28-point hit band, the line in its
// style, the arrow heads and the label bubble (with the style, arrow and delete tools while it is
// selected). It only draws; the canvas gives it the frames of its two cards (drag offsets
// applied) and handles its input through hitAt().
class WhiteboardConnectorItem final : public QGraphicsItem
{
public:
    enum { Type = UserType + 103 };
    static constexpr qreal kZValue = 0.01;
    static constexpr qreal kSelectedZValue = 0.02;

    using Part = WhiteboardConnectorPart;

    explicit WhiteboardConnectorItem(const WhiteboardConnector &connector);
    int type() const override { return Type; }

    const WhiteboardConnector &connector() const { return m_connector; }
    void setConnector(const WhiteboardConnector &connector);
    QRectF sourceFrame() const { return m_source; }
    QRectF targetFrame() const { return m_target; }
    void setFrames(const QRectF &source, const QRectF &target);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // What is left of the selection's look after an animated deselection: 1 fully selected,
    // 0 gone (the canvas runs it down over 0.15 s).
    qreal selectionFade() const { return m_selectionFade; }
    void setSelectionFade(qreal amount);
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);
    // While its inline editor is open the bubble is not drawn.
    void setEditingLabel(bool editing);

    const WhiteboardConnectorGeometry::Geometry &geometry() const { return m_geometry; }
    QPainterPath linePath() const { return m_path; }
    // The band along the line that takes the pointer: the path stroked 28 wide, round ends.
    QPainterPath hitBand() const { return m_band; }
    // Empty while the bubble is quiet (no label, neither selected nor hovered).
    QRectF bubbleRect() const;
    QRectF toolRect(Part tool) const;
    Part hitAt(QPointF world) const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    void recompute();
    QString shownLabel() const;
    bool isQuiet() const;
    QSizeF bubbleContentSize() const;

    WhiteboardConnector m_connector;
    QRectF m_source;
    QRectF m_target;
    bool m_selected = false;
    qreal m_selectionFade = 0;
    bool m_hovered = false;
    bool m_editing = false;
    WhiteboardConnectorGeometry::Geometry m_geometry;
    QPainterPath m_path;
    QPainterPath m_band;
};

// The line being dragged out of an anchor handle: blue and dashed to the pointer, green and solid
// once it snaps to a card.
class WhiteboardConnectingPreviewItem final : public QGraphicsItem
{
public:
    static constexpr qreal kZValue = 0.03;

    WhiteboardConnectingPreviewItem();
    void setLine(QPointF start, QPointF current, bool snapped);
    bool isSnapped() const { return m_snapped; }

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QPointF m_start;
    QPointF m_current;
    bool m_snapped = false;
};

// The rubber band of a marquee selection.
class WhiteboardMarqueeItem final : public QGraphicsItem
{
public:
    static constexpr qreal kZValue = 0.04;

    WhiteboardMarqueeItem();
    void setRect(const QRectF &rect);

    QRectF boundingRect() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    QRectF m_rect;
};
