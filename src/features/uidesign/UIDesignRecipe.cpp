/*
 * Builds design elements in code: element makes the base, text builds on it, and fill, stroke and
 * shadow then change an element in place. Each style step also raises the flag that the renderer
 * checks before painting that style on a shape.
 */
#include "features/uidesign/UIDesignRecipe.h"

namespace UIDesignRecipe {

UIDesignElement element(
    UIElementType type, const QString &name, double x, double y, double width, double height)
{
    UIDesignElement e;
    e.id = newUIDesignId();
    e.name = name;
    e.type = type;
    e.x = x;
    e.y = y;
    e.width = width;
    e.height = height;
    return e;
}

UIDesignElement text(const QString &name, double x, double y, double width, double height,
    const QString &color, const QString &content, double fontSize, const QString &fontWeight)
{
    UIDesignElement e = element(UIElementType::text, name, x, y, width, height);
    // The renderer paints glyphs in the fill colour, so a text's colour is its fill, here at the
    // default opacity of 1.
    fill(e, color);
    e.text = content;
    e.fontSize = fontSize;
    e.fontWeight = fontWeight;
    return e;
}

void fill(UIDesignElement &element, const QString &color, double opacity)
{
    element.hasFill = true;
    element.fillColor = color;
    element.fillOpacity = opacity;
}

// On closed shapes the renderer skips a stroke whose width is not above 0, even with the flag set.
void stroke(UIDesignElement &element, const QString &color, double width, double opacity)
{
    element.hasStroke = true;
    element.strokeColor = color;
    element.strokeWidth = width;
    element.strokeOpacity = opacity;
}

void shadow(UIDesignElement &element, const QString &color, double opacity, double y, double blur)
{
    element.hasShadow = true;
    element.shadowColor = color;
    element.shadowOpacity = opacity;
    element.shadowY = y;
    element.shadowBlur = blur;
}

} // namespace UIDesignRecipe
