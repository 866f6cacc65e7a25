#pragma once

#include "features/uidesign/UIDesignDocument.h"

#include <QString>

// The steps the board's built-in content is written in (the demonstration design, the quick
// components): a new element with a fresh id and every other field at the element's default,
// then the styles it takes.
namespace UIDesignRecipe {

UIDesignElement element(
    UIElementType type, const QString &name, double x, double y, double width, double height);
// A text element in the colour, with the content, size and weight.
UIDesignElement text(const QString &name, double x, double y, double width, double height,
    const QString &color, const QString &content, double fontSize, const QString &fontWeight);

void fill(UIDesignElement &element, const QString &color, double opacity = 1);
void stroke(UIDesignElement &element, const QString &color, double width, double opacity = 1);
// A shadow moved down by y (its x offset and spread stay as they are: 0 on a new element).
void shadow(UIDesignElement &element, const QString &color, double opacity, double y, double blur);

} // namespace UIDesignRecipe
