/*
 * Supplies the fixed colour lists of the canvas and steps line styles and arrow settings around
 * their cycles. The selection bar's colours are cut from the card colours, so the order of that
 * list decides both.
 */
#include "features/whiteboard/WhiteboardPresets.h"

namespace WhiteboardPresets {

// The list is built on the first call and lives until the program ends, so callers may keep the
// reference.
const QList<NamedColor> &cardColors()
{
    static const QList<NamedColor> colors {
        { QStringLiteral("#FFFFFF"), QStringLiteral("纯白") },
        { QStringLiteral("#FEF3C7"), QStringLiteral("柔光黄") },
        { QStringLiteral("#DCFCE7"), QStringLiteral("薄荷绿") },
        { QStringLiteral("#E0E7FF"), QStringLiteral("薰衣草紫") },
        { QStringLiteral("#E0F2FE"), QStringLiteral("冰晶蓝") },
        { QStringLiteral("#FCE7F3"), QStringLiteral("蜜桃粉") },
        { QStringLiteral("#F3F4F6"), QStringLiteral("浅冷灰") },
    };
    return colors;
}

const QList<NamedColor> &sectionColors()
{
    static const QList<NamedColor> colors {
        { QStringLiteral("#EEF2FF"), QStringLiteral("浅靛紫") },
        { QStringLiteral("#E0F2FE"), QStringLiteral("浅冰蓝") },
        { QStringLiteral("#DCFCE7"), QStringLiteral("浅青绿") },
        { QStringLiteral("#FEF3C7"), QStringLiteral("浅暖黄") },
        { QStringLiteral("#FFEDD5"), QStringLiteral("浅暖橙") },
        { QStringLiteral("#FCE7F3"), QStringLiteral("浅樱粉") },
        { QStringLiteral("#F1F5F9"), QStringLiteral("浅柔灰") },
    };
    return colors;
}

QStringList selectionBarColors()
{
    // Takes positions 0 to 5, which leaves out "#F3F4F6". Inserting a card colour before the
    // seventh changes the bar as well.
    QStringList hexes;
    for (const NamedColor &color : cardColors().mid(0, 6))
        hexes << color.hex;
    return hexes;
}

// Only letter case is levelled: "#fef3c7" matches "#FEF3C7", but a short form such as "#FFF" does
// not match "#FFFFFF".
bool isSameColor(const QString &stored, const QString &preset)
{
    return stored.toUpper() == preset.toUpper();
}

// This order is its own and differs from the rows of the line style table, where straight comes
// second.
WhiteboardLineStyle nextStyle(WhiteboardLineStyle style)
{
    switch (style) {
    case WhiteboardLineStyle::curved:
        return WhiteboardLineStyle::orthogonal;
    case WhiteboardLineStyle::orthogonal:
        return WhiteboardLineStyle::straight;
    case WhiteboardLineStyle::straight:
        return WhiteboardLineStyle::curved;
    }
    // Reached only by a value that none of the cases names; it restarts the cycle at curved.
    return WhiteboardLineStyle::curved;
}

WhiteboardArrowType nextArrow(WhiteboardArrowType arrow)
{
    switch (arrow) {
    case WhiteboardArrowType::none:
        return WhiteboardArrowType::end;
    case WhiteboardArrowType::end:
        return WhiteboardArrowType::both;
    case WhiteboardArrowType::both:
        return WhiteboardArrowType::none;
    }
    // A value outside the cases is treated like none and moves on to end.
    return WhiteboardArrowType::end;
}

} // namespace WhiteboardPresets
