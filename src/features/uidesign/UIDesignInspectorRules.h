#pragma once

#include "features/uidesign/UIDesignDocument.h"

#include <QList>
#include <QSet>
#include <QString>

#include <optional>

class UIDesignViewModel;

// What the UI design inspector shows and how its fields read and write numbers, without
// widgets: the sections for a selection, the header title, the fixed choices of its menus and
// presets, and the small conversions of its fields.
namespace UIDesignInspectorRules {

enum class Section {
    alignment,
    positionSize,
    fill,
    stroke,
    shadow,
    typography,
    shapeParameters,
    group,
    multiSelection,
    canvas,
    exportSettings,
};

// The sections, top to bottom, for the selected ids and the one selected element (none when the
// ids are not exactly one naming an element of the open design).
QList<Section> sections(qsizetype selectedCount, const std::optional<UIDesignElement> &selected);
QList<Section> sections(const UIDesignViewModel &viewModel);

// "画布设置" for no id, "图层属性" for one, "多选图元 (n)" for more.
QString headerTitle(qsizetype selectedCount);

// The angle brought into [0, 360): the remainder keeps the angle's sign, a negative one gets 360
// added (-30 → 330, 725 → 5, 360 → 0).
double normalizedAngle(double degrees);

// A field's number: at most one decimal, no grouping, no trailing ".0", never "-0".
QString numberText(double value);
// A whole number (rounded), as the stroke width and font size fields show it.
QString wholeNumberText(double value);
// The typed text as a number (surrounding blanks ignored, "." or "," as the decimal point); none
// for anything else, also for infinities and NaN.
std::optional<double> parseNumber(const QString &text);

// The whole percent of a 0...1 value cut towards zero, then "%" (0.555 → "55%").
QString percentText(double fraction);

// The one-click fill colours, two rows of eight.
const QStringList &presetColors();

struct BackgroundPreset
{
    QString hex;
    QString label;
};
const QList<BackgroundPreset> &backgroundPresets();
// Whether the preset is the current background: equal once both are in upper case.
bool isCurrentBackground(const QString &currentHex, const QString &presetHex);

// The four font weights, stored as their own text.
const QStringList &fontWeights();

struct Choice
{
    QString label;
    double value = 0;
};
const QList<Choice> &exportScales(); // "1x", "2x (@2x)", "3x (@3x)"
const QList<Choice> &gridSizes(); // "8 px" ... "32 px"

// The elements of the design whose parent is the group: direct members only.
int directMemberCount(const UIDesignDocument *document, const QString &groupId);

} // namespace UIDesignInspectorRules
