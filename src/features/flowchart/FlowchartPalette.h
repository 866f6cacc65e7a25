#pragma once

#include "features/flowchart/FlowchartEnums.h"

#include <QColor>
#include <QString>

// The colours of a flowchart theme. Each follows the appearance being drawn (the dark or the
// light half of its pair, through Theme::dynamicColor), so exports drawn under a light
// Theme::AppearanceScope get the light colours. darkSlate stays dark in the light appearance.
namespace FlowchartPalette {

QColor canvasBackgroundColor(FlowchartThemeType theme);
QColor gridLineColor(FlowchartThemeType theme);
// Used where a node has no colour of its own.
QColor nodeFillColor(FlowchartThemeType theme);
QColor nodeStrokeColor(FlowchartThemeType theme);
QColor nodeTextColor(FlowchartThemeType theme);
// The line colour of an unselected edge without a colour of its own: one hex per theme, the same
// in both appearances.
QString defaultLineColorHex(FlowchartThemeType theme);
// The colour that stands for the theme where one is chosen (the toolbar's palette icon, the
// inspector's theme rows): one hex per theme, the same in both appearances.
QString swatchColorHex(FlowchartThemeType theme);

} // namespace FlowchartPalette
