#pragma once

#include "features/whiteboard/WhiteboardCanvasHit.h"
#include "features/whiteboard/WhiteboardRecords.h"

#include <QGraphicsItem>

// One section of the board, in world points: the dashed, tinted frame with its title bar (icon,
// title, member count and, while hovered or selected, the dissolve button) and the resize handle
// in its bottom-right corner. It only draws; the canvas positions it and handles its input
// through hitAt().
class WhiteboardSectionItem final : public QGraphicsItem
{
public:
    enum { Type = UserType + 102 };
    static constexpr qreal kMinWidth = 220;
    static constexpr qreal kMinHeight = 140;
    static constexpr qreal kZValue = 0.05;

    using Part = WhiteboardSectionPart;

    explicit WhiteboardSectionItem(const WhiteboardSection &section);
    int type() const override { return Type; }

    const WhiteboardSection &section() const { return m_section; }
    void setSection(const WhiteboardSection &section);
    int memberCount() const { return m_memberCount; }
    void setMemberCount(int count);
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    // What is left of the selection's look after an animated deselection: 1 fully selected,
    // 0 gone (the canvas runs it down over 0.15 s).
    qreal selectionFade() const { return m_selectionFade; }
    void setSelectionFade(qreal amount);
    bool isHovered() const { return m_hovered; }
    void setHovered(bool hovered);
    QSizeF resizeDelta() const { return m_resizeDelta; }
    void setResizeDelta(QSizeF delta);
    // While its inline editor is open the title is not drawn.
    void setEditingTitle(bool editing);

    // At least 220 × 140.
    QSizeF displaySize() const;
    Part hitAt(QPointF local) const;
    QRectF titleBarRect() const;
    QRectF titleTextRect() const;
    QRectF dissolveButtonRect() const;
    QRectF resizeHandleRect() const;

    QRectF boundingRect() const override;
    QPainterPath shape() const override;
    void paint(QPainter *painter, const QStyleOptionGraphicsItem *, QWidget *) override;

private:
    bool showsControls() const { return m_selected || m_hovered; }
    QString countText() const;

    WhiteboardSection m_section;
    int m_memberCount = 0;
    bool m_selected = false;
    qreal m_selectionFade = 0;
    bool m_hovered = false;
    bool m_editingTitle = false;
    QSizeF m_resizeDelta { 0, 0 };
};
