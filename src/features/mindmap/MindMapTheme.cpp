/*
 * Answers questions about a mind-map theme from two constant tables, one for its texts and one for
 * its colours. The colour functions go through row(), which picks the table row by the
 * enumerator's numeric value. Colours leave either as bare hex text, for the root and branches, or
 * as a two-tone QColor, for the canvas.
 */
#include "features/mindmap/MindMapTheme.h"

#include "core/EnumText.h"
#include "core/Theme.h"

#include <array>

namespace {

// One theme's colours as six-digit hex text without "#". The canvas colours come in dark and light
// pairs; the root and branch colours have one value for both appearances.
struct ThemeRow
{
    MindMapThemeType theme;
    const char *root;
    std::array<const char *, 6> branches;
    const char *backgroundDark;
    const char *backgroundLight;
    const char *dotDark;
    const char *dotLight;
};

constexpr EnumTextRow<MindMapThemeType, 2> kThemeTexts[] = {
    { MindMapThemeType::warmOrange, u"warmOrange", u"经典暖阳 (Warm)" },
    { MindMapThemeType::classicBlue, u"classicBlue", u"商务经典 (Classic)" },
    { MindMapThemeType::freshMint, u"freshMint", u"清新薄荷 (Mint)" },
    { MindMapThemeType::purpleDream, u"purpleDream", u"星空紫夜 (Purple)" },
    { MindMapThemeType::minimalist, u"minimalist", u"极简质感 (Minimal)" },
};

// The rows must stand in the order of the enumerators, since row() finds them by position. A new
// theme needs its row at the matching place here and an entry in kThemeTexts.
const ThemeRow kThemes[] = {
    { MindMapThemeType::warmOrange, "D97B29",
        { "D97B29", "E65100", "E57373", "FB8C00", "8D6E63", "F4511E" }, "191715", "FAF6F0",
        "2D2823", "E8DFD3" },
    { MindMapThemeType::classicBlue, "1976D2",
        { "1976D2", "0288D1", "0097A7", "3949AB", "00838F", "5C6BC0" }, "131722", "F4F6F9",
        "222938", "D8E2EC" },
    { MindMapThemeType::freshMint, "1E7E34",
        { "2E7D32", "00897B", "43A047", "00ACC1", "558B2F", "16A085" }, "121814", "F2F8F5",
        "212A23", "D5E8DF" },
    { MindMapThemeType::purpleDream, "7B1FA2",
        { "8E24AA", "6A1B9A", "AD1457", "512DA8", "AB47BC", "3F51B5" }, "181420", "F7F5FB",
        "2A2238", "E6DCF2" },
    { MindMapThemeType::minimalist, "2B2D42",
        { "37474F", "455A64", "546E7A", "607D8B", "4A4E69", "22223B" }, "121418", "F8F9FA",
        "262930", "E0E0E0" },
};

const ThemeRow &row(MindMapThemeType theme)
{
    // The enumerators count from 0, so freshMint is 2 and gives the third row, with root 1E7E34.
    // The theme must be one of the declared cases, as the index is not checked.
    return kThemes[int(theme)];
}

QColor twoTone(const char *dark, const char *light)
{
    return Theme::dynamicColor(QLatin1String(dark), QLatin1String(light));
}

} // namespace

// The unnamed parameter carries no information; its type selects this overload.
EnumTextTable<MindMapThemeType, 2> enumTextTable(MindMapThemeType)
{
    return kThemeTexts;
}

namespace MindMapTheme {

QString rootColorHex(MindMapThemeType theme)
{
    return QLatin1String(row(theme).root);
}

QStringList branchColors(MindMapThemeType theme)
{
    QStringList colors;
    for (const char *hex : row(theme).branches)
        colors << QLatin1String(hex);
    return colors;
}

QColor canvasBackgroundColor(MindMapThemeType theme)
{
    return twoTone(row(theme).backgroundDark, row(theme).backgroundLight);
}

QColor canvasDotColor(MindMapThemeType theme)
{
    return twoTone(row(theme).dotDark, row(theme).dotLight);
}

} // namespace MindMapTheme
