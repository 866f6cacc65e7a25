/*
 * Looks up a flowchart theme's colours in constant tables indexed by the theme's integer value.
 * Canvas, grid and node colours go through one helper, which joins a dark and a light hex into a
 * colour that follows the appearance, while line and swatch colours leave as plain hex text. A new
 * theme needs a row in each of the three tables, at the position its enum value gives.
 */
#include "features/flowchart/FlowchartPalette.h"

#include "core/Theme.h"

namespace {

// These values index the pairs inside a palette row, so their order is the order of the row;
// columnCount stays last because it gives the row's length.
enum Column { canvas, grid, fill, stroke, text, columnCount };

struct HexPair
{
    const char *dark;
    const char *light;
};

// Per theme, in the order of FlowchartThemeType: canvas, grid line, node fill, stroke, text.
constexpr HexPair kPalettes[][columnCount] = {
    { { "15181E", "F9FAFB" }, { "262B34", "E5E7EB" }, { "23201C", "FFFFFF" },
        { "8B949E", "4B5563" }, { "F5F0E8", "1F2937" } },
    { { "121620", "F4F7FC" }, { "222A38", "DAE2EE" }, { "23201C", "FFFFFF" },
        { "42A5F5", "1976D2" }, { "F5F0E8", "1F2937" } },
    { { "121814", "F3F8F5" }, { "212B24", "D8E6DE" }, { "23201C", "FFFFFF" },
        { "4CAF50", "2E7D32" }, { "F5F0E8", "1F2937" } },
    { { "191715", "FAF6F0" }, { "2D2823", "E8DFD3" }, { "23201C", "FFFFFF" },
        { "E88C3A", "D97B29" }, { "F5F0E8", "1F2937" } },
    { { "16181C", "282A31" }, { "252830", "3B3E46" }, { "22242B", "282A31" },
        { "6E7681", "4B5563" }, { "F0F2F5", "E0E0E0" } },
};

constexpr const char *kLineColors[] = { "374151", "1976D2", "2E7D32", "D97B29", "9CA3AF" };
// Equal to the line colours, but read by its own function, so one table can change without moving
// the other.
constexpr const char *kSwatchColors[] = { "374151", "1976D2", "2E7D32", "D97B29", "9CA3AF" };

QColor color(FlowchartThemeType theme, Column column)
{
    const HexPair &pair = kPalettes[int(theme)][column];
    return Theme::dynamicColor(QLatin1String(pair.dark), QLatin1String(pair.light));
}

} // namespace

namespace FlowchartPalette {

QColor canvasBackgroundColor(FlowchartThemeType theme)
{
    return color(theme, canvas);
}
QColor gridLineColor(FlowchartThemeType theme)
{
    return color(theme, grid);
}
QColor nodeFillColor(FlowchartThemeType theme)
{
    return color(theme, fill);
}
QColor nodeStrokeColor(FlowchartThemeType theme)
{
    return color(theme, stroke);
}
QColor nodeTextColor(FlowchartThemeType theme)
{
    return color(theme, text);
}

QString defaultLineColorHex(FlowchartThemeType theme)
{
    return QLatin1String(kLineColors[int(theme)]);
}

QString swatchColorHex(FlowchartThemeType theme)
{
    return QLatin1String(kSwatchColors[int(theme)]);
}

} // namespace FlowchartPalette
