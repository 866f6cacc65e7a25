#pragma once

#include "features/imagetools/AnnotationCanvasController.h"
#include "features/imagetools/AnnotationElement.h"

#include "core/EnumText.h"

#include <QColor>
#include <QList>
#include <QString>

// What the floating toolbar of the selected annotation shows, left to right: the kind's label,
// the controls of its tool, a divider and delete. Each control carries its text, symbol, hover
// help and the action a click asks for; the view model decides what is stored.
struct AnnotationToolbarItem
{
    enum class Kind {
        label,
        divider,
        borderToggle,
        borderFill,
        widthDecrease,
        widthValue,
        widthIncrease,
        lineStyle,
        cornerRadius,
        censorColor,
        censorCorner,
        editText,
        fontDecrease,
        fontSize,
        fontIncrease,
        fontFamily,
        textBackground,
        deleteButton
    };
    // Its case name (as the probe shows it).
    friend EnumTextTable<Kind> enumTextTable(Kind);
    // How the control's text is tinted on the dark bar.
    enum class Tint { white85, white90, white, accent, danger };

    Kind kind = Kind::label;
    QString text;
    QString icon;
    QString help;
    CanvasAction click;
    Tint tint = Tint::white90;
    // The swatch of the fill, censor and background buttons.
    QColor swatchColor;
    double swatchOpacity = 1;
    bool swatchSlashed = false;

    bool operator==(const AnnotationToolbarItem &) const = default;
};

namespace AnnotationToolbarModel {

QList<AnnotationToolbarItem> items(const AnnotationElement &element, qreal displayScale);

// The text size shown in screen points: fontSize × scale, rounded half away from zero, at least 8.
int displayFontSize(qreal fontSize, qreal displayScale);
// opacity × 100 rounded half away from zero, then "%".
QString percentText(double opacity);
// The corner label of a box's radius and the radius the next click asks for.
BorderCornerStyle cornerStyleShown(qreal radius);
qreal nextCornerRadius(qreal radius);
// The short name of a censor bar's colour ("纯黑", ..., "遮条颜色").
QString censorColorName(const QColor &color);
// The short family name of the family chip ("系统", "苹方", ...).

} // namespace AnnotationToolbarModel
