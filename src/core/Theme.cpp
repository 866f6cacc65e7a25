/*
 * Turns hex text into colours and answers which colour each part of the interface has under the
 * current theme and appearance. ThemeManager holds the chosen theme and mode, loads them from the
 * preferences and reduces mode plus system setting to one dark flag. The functions in namespace
 * Theme read that flag, or a per-thread override, pick the dark or light hex text from a table or
 * a fixed pair, and parse it on each call. Colours are therefore plain snapshots: whoever keeps
 * one has to ask again after changed or appearanceChanged.
 */
#include "core/Theme.h"

#include "core/EnumText.h"
#include "core/text/Graphemes.h"

#include "platform/Preferences.h"
#include "platform/SystemAppearance.h"

#include <QTimer>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

// Enumerations

namespace {

// The stored text (the theme's Chinese name), the case name and the swatch character.
constexpr EnumTextRow<AppThemeType, 3> kThemeNames[] = {
    { AppThemeType::classicAmber, u"暖橙曜岩", u"classicAmber", u"橙" },
    { AppThemeType::cyberBlue, u"极客深蓝", u"cyberBlue", u"蓝" },
    { AppThemeType::auroraGreen, u"若竹森境", u"auroraGreen", u"翠" },
    { AppThemeType::fujiLavender, u"雪霁紫珀", u"fujiLavender", u"紫" },
    { AppThemeType::monochromeInk, u"水墨极简", u"monochromeInk", u"墨" },
    { AppThemeType::dandelionGold, u"蒲公英笺", u"dandelionGold", u"蒲" },
};

// The stored text, the case name and the icon.
constexpr EnumTextRow<AppearanceMode, 3> kAppearanceNames[] = {
    { AppearanceMode::system, u"跟随系统", u"system", u"circle.righthalf.filled" },
    { AppearanceMode::light, u"日间模式", u"light", u"sun.max.fill" },
    { AppearanceMode::dark, u"夜间模式", u"dark", u"moon.stars.fill" },
};

} // namespace

// The argument's value is ignored; its type alone picks the overload, so each enum finds its own
// table.
EnumTextTable<AppThemeType, 3> enumTextTable(AppThemeType)
{
    return kThemeNames;
}

EnumTextTable<AppearanceMode, 3> enumTextTable(AppearanceMode)
{
    return kAppearanceNames;
}

// Hex colours

namespace {

bool isAlphanumeric(char32_t c)
{
    return QChar::isLetterOrNumber(c) || QChar::isMark(c);
}

// Drops every non-alphanumeric code point (letters, marks and digits of any script count as
// alphanumeric) from both ends; the middle is kept as it is.
QString trimmedToAlphanumerics(const QString &text)
{
    // Works on whole code points, because a character outside the basic plane takes two QChars and
    // testing those halves one by one would misjudge it.
    const QList<uint> points = text.toUcs4();
    qsizetype first = 0;
    qsizetype last = points.size();
    while (first < last && !isAlphanumeric(points[first]))
        ++first;
    // The last > first test stops this loop when the first one has already consumed everything, as
    // with text made only of symbols.
    while (last > first && !isAlphanumeric(points[last - 1]))
        --last;
    if (first == last)
        return {};
    return QString::fromUcs4(
        reinterpret_cast<const char32_t *>(points.constData() + first), last - first);
}

// Gives 0 to 15 for an ASCII hex digit in either case and -1 for everything else, including digits
// of other scripts that the trimming lets through.
int hexDigit(QChar c)
{
    const char16_t u = c.unicode();
    if (u >= '0' && u <= '9')
        return u - '0';
    if (u >= 'a' && u <= 'f')
        return u - 'a' + 10;
    if (u >= 'A' && u <= 'F')
        return u - 'A' + 10;
    return -1;
}

// An unsigned 64-bit hexadecimal number from the start of the text, after an optional 0x/0X;
// 0 when no digit comes first. Too large a number saturates, as the platform scanner did.
quint64 scanHex(const QString &text)
{
    qsizetype i = 0;
    // The prefix is skipped only when a hex digit follows it. For "0x" alone, scanning starts at
    // the zero and stops at the x, so the result is 0 either way.
    if (text.size() >= 3 && text[0] == u'0' && (text[1] == u'x' || text[1] == u'X')
        && hexDigit(text[2]) >= 0)
        i = 2;
    quint64 value = 0;
    bool overflow = false;
    for (; i < text.size(); ++i) {
        const int digit = hexDigit(text[i]);
        if (digit < 0)
            break;
        // Tested before the shift: a value above max >> 4 has bits in its top four places, which
        // the shift would push out. Leading zeros never trigger it, so what counts is the size of
        // the number and not how many digits were typed.
        if (value > (std::numeric_limits<quint64>::max() >> 4))
            overflow = true;
        value = (value << 4) | quint64(digit);
    }
    return overflow ? std::numeric_limits<quint64>::max() : value;
}

} // namespace

// The length of the trimmed text selects the layout and the scanned number supplies the bits.
// "#FF8000" is trimmed to "FF8000", six long, and its value 0xFF8000 splits into red 255, green
// 128, blue 0. With a length other than 8, 6 or 3 the channels keep the defaults of
// HexColorChannels, and so does alpha in the 6 and 3 layouts.
HexColorChannels parseHexColor(const QString &text)
{
    const QString trimmed = trimmedToAlphanumerics(text);
    const quint64 value = scanHex(trimmed);
    HexColorChannels channels;
    switch (Graphemes::count(trimmed)) {
    case 8:
        // Alpha comes first in the eight-digit form: "80FF0000" is red 255 at alpha 128.
        channels.alpha = int((value >> 24) & 0xFF);
        channels.red = int((value >> 16) & 0xFF);
        channels.green = int((value >> 8) & 0xFF);
        channels.blue = int(value & 0xFF);
        break;
    case 6:
        channels.red = int((value >> 16) & 0xFF);
        channels.green = int((value >> 8) & 0xFF);
        channels.blue = int(value & 0xFF);
        break;
    case 3:
        // Multiplying by 17 doubles the digit, as 0x8 * 17 = 136 = 0x88, so the range 0 to 15
        // spreads over 0 to 255. "F80" gives 255, 136, 0, the same as "FF8800".
        channels.red = int(((value >> 8) & 0xF) * 17);
        channels.green = int(((value >> 4) & 0xF) * 17);
        channels.blue = int((value & 0xF) * 17);
        break;
    default:
        break;
    }
    return channels;
}

QColor colorFromHex(const QString &text)
{
    const HexColorChannels c = parseHexColor(text);
    return QColor::fromRgb(c.red, c.green, c.blue, c.alpha);
}

namespace {

// Relative luminance of an sRGB colour (WCAG).
qreal luminance(const QColor &color)
{
    // Undoes the sRGB transfer curve, since the weights below apply to linear light only. The
    // weights add up to 1, so black yields 0 and white 1. Alpha plays no part.
    const auto channel
        = [](qreal c) { return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF())
        + 0.0722 * channel(color.blueF());
}

} // namespace

QColor textColorOn(const QColor &fill)
{
    return luminance(fill) > 0.5 ? QColor::fromRgbF(0, 0, 0, 0.85f) : QColor(Qt::white);
}

// Keeps the preferred colour unless it almost vanishes into the background. The ratio is the WCAG
// contrast, from 1 for equal luminance to 21 for black against white; max and min make it
// independent of which colour is lighter, and the 0.05 keeps the divisor above zero. White on
// white gives 1.05 / 1.05 = 1, so the dark text colour is returned instead.
QColor legibleOn(const QColor &preferred, const QColor &background)
{
    const qreal a = luminance(preferred);
    const qreal b = luminance(background);
    const qreal ratio = (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
    return ratio < 2.0 ? textColorOn(background) : preferred;
}

// Scales the alpha the colour already has instead of replacing it, so applying 0.5 twice to an
// opaque colour leaves about 0.25.
QColor withOpacity(QColor color, qreal opacity)
{
    color.setAlphaF(std::clamp(color.alphaF() * opacity, 0.0, 1.0));
    return color;
}

// Built on the first call, which is when the preferences are read. The constructor and what it
// calls directly must not come back here, because re-entering the initialisation of a local static
// is undefined.
ThemeManager &ThemeManager::shared()
{
    static ThemeManager instance;
    return instance;
}

namespace {

// The text under key, else under legacyKey. Any text under key is final, even one that names
// no case.
std::optional<QString> storedText(
    const Preferences &preferences, const char *key, const char *legacyKey)
{
    if (auto text = preferences.string(QString::fromLatin1(key)))
        return text;
    return preferences.string(QString::fromLatin1(legacyKey));
}

} // namespace

// Falls back to classicAmber both when nothing is stored and when the stored text matches no
// theme.
AppThemeType ThemeManager::storedTheme(const Preferences &preferences)
{
    const auto text = storedText(preferences, themeStorageKey, legacyThemeStorageKey);
    return text ? EnumText::valueOr(*text, AppThemeType::classicAmber) : AppThemeType::classicAmber;
}

AppearanceMode ThemeManager::storedAppearanceMode(const Preferences &preferences)
{
    const auto text = storedText(preferences, appearanceStorageKey, legacyAppearanceStorageKey);
    return text ? EnumText::valueOr(*text, AppearanceMode::system) : AppearanceMode::system;
}

ThemeManager::ThemeManager()
{
    // Start-up only reads: nothing is written, a legacy value is not copied to the current key.
    const Preferences &preferences = Preferences::shared();
    m_currentTheme = storedTheme(preferences);
    m_appearanceMode = storedAppearanceMode(preferences);

    SystemAppearance &system = SystemAppearance::shared();
    m_systemDark = system.prefersDark();
    // The system value is recorded in every mode, though it takes effect only in system mode; a
    // later switch back to system then finds it up to date. Passing this as the context ends the
    // connection together with the manager.
    connect(&system, &SystemAppearance::changed, this, [this] {
        m_systemDark = SystemAppearance::shared().prefersDark();
        if (m_appearanceMode == AppearanceMode::system)
            setEffectiveDark(m_systemDark);
    });
    // Until the deferred application runs, draw what the stored mode will give, so the first
    // paint does not flash the other appearance.
    m_effectiveDark = m_appearanceMode == AppearanceMode::dark
        || (m_appearanceMode == AppearanceMode::system && m_systemDark);
    // Normally finds the flag already right and emits nothing; it matters when the mode or the
    // system setting changes before the event loop gets to it.
    applyAppearance();
}

// The member is updated before the signal, so a slot that asks for colours already gets the new
// theme. Setting the same theme again still writes and emits.
void ThemeManager::setCurrentTheme(AppThemeType theme)
{
    m_currentTheme = theme;
    Preferences::shared().set(QString::fromLatin1(themeStorageKey), EnumText::text(theme));
    emit changed();
}

// During changed the new mode is visible but isDark() still gives the old answer. The flag follows
// from the event loop, and appearanceChanged announces it if it really flips.
void ThemeManager::setAppearanceMode(AppearanceMode mode)
{
    m_appearanceMode = mode;
    Preferences::shared().set(QString::fromLatin1(appearanceStorageKey), EnumText::text(mode));
    emit changed();
    applyAppearance();
}

void ThemeManager::applyAppearance()
{
    // Reads the mode when it runs, so two quick changes both end in the latest one.
    QTimer::singleShot(0, this, [this] { applyNow(); });
}

void ThemeManager::applyNow()
{
    switch (m_appearanceMode) {
    case AppearanceMode::system:
        setEffectiveDark(m_systemDark);
        break;
    case AppearanceMode::light:
        setEffectiveDark(false);
        break;
    case AppearanceMode::dark:
        setEffectiveDark(true);
        break;
    }
}

// Every change of the flag after construction passes through here, so appearanceChanged is emitted
// only for a real flip. Going from system to dark while the system is dark stays silent.
void ThemeManager::setEffectiveDark(bool dark)
{
    if (dark == m_effectiveDark)
        return;
    m_effectiveDark = dark;
    emit appearanceChanged();
}

// Theme colours

namespace {

// The values index the rows of kPalettes, so both must keep the same order. count has to stay
// last, as it sets the number of rows; a role added without its row would still compile and leave
// null strings there.
enum class Role {
    chromeBackground,
    chromeRaised,
    panelBackground,
    contentBackground,
    mutedSurface,
    border,
    cardBackground,
    strongBorder,
    toolbarBackground,
    hoverBackground,
    selectedBackground,
    accent,
    accentSoft,
    textPrimary,
    textSecondary,
    textTertiary,
    count
};

// Hex texts without a leading sign, dark first. Swapping the two would compile and invert the
// appearance.
struct Pair
{
    const char *dark;
    const char *light;
};

using PaletteRow = std::array<Pair, 6>; // by AppThemeType, declaration order

// Dark / light of every role in classicAmber, cyberBlue, auroraGreen, fujiLavender,
// monochromeInk, dandelionGold.
constexpr std::array<PaletteRow, size_t(Role::count)> kPalettes { {
    /* chromeBackground */ {
        { { "181614", "231F1C" }, { "0E1520", "17202E" }, { "111713", "1A231C" },
            { "14101D", "201A2B" }, { "0F1115", "1F2328" }, { "171512", "24221D" } } },
    /* chromeRaised */
    { { { "2C2723", "38322D" }, { "1B2636", "253348" }, { "1C2820", "27382B" },
        { "231A30", "332845" }, { "20242B", "323842" }, { "2A261E", "3B362C" } } },
    /* panelBackground */
    { { { "191715", "F7F3EB" }, { "121620", "F3F6FA" }, { "121814", "F3F7F2" },
        { "181420", "F6F4F9" }, { "111317", "F9FAFB" }, { "1C1E19", "EAECE7" } } },
    /* contentBackground */
    { { { "1E1B18", "FCFAF6" }, { "161B26", "F9FAFC" }, { "171E19", "F9FAF8" },
        { "1E1828", "FAF9FC" }, { "15181E", "FFFFFF" }, { "22251F", "F4F6F2" } } },
    /* mutedSurface */
    { { { "2B2723", "F2ECE1" }, { "222A3A", "E7EDF6" }, { "222C24", "E4ECE3" },
        { "2A2237", "EBE5F3" }, { "21262F", "F3F4F6" }, { "2E322A", "E1E4DC" } } },
    /* border */
    { { { "2F2A25", "E8E2D7" }, { "263042", "DCE4EE" }, { "263229", "D9E4D7" },
        { "32293F", "DFD7E9" }, { "272D37", "E5E7EB" }, { "353A30", "D4D8CE" } } },
    /* cardBackground */
    { { { "23201C", "FFFFFF" }, { "1B212D", "FFFFFF" }, { "1B231D", "FFFFFF" },
        { "231D2D", "FFFFFF" }, { "1A1E26", "FFFFFF" }, { "262A22", "FFFFFF" } } },
    /* strongBorder */
    { { { "332D28", "E8E2D7" }, { "2A3549", "DCE4EE" }, { "29372D", "D9E4D7" },
        { "372E47", "DFD7E9" }, { "2C333E", "E5E7EB" }, { "393F34", "D4D8CE" } } },
    /* toolbarBackground */
    { { { "282420", "F3EDE2" }, { "1F2735", "EDF3FA" }, { "1F2821", "EAF2E9" },
        { "282134", "EFE9F7" }, { "1F242D", "F3F4F6" }, { "2B3027", "E7EAE3" } } },
    /* hoverBackground */
    { { { "2A2622", "F7F4EE" }, { "222B3B", "F4F7FC" }, { "222C24", "F2F7F1" },
        { "2B2438", "F6F3FA" }, { "212732", "F9FAFB" }, { "2D3229", "EDF0EA" } } },
    /* selectedBackground */
    { { { "352F29", "EFE8DC" }, { "2A354A", "E4ECF7" }, { "29372D", "E2EDE1" },
        { "342B45", "E9E2F4" }, { "29313E", "E5E7EB" }, { "373D32", "DFE3DA" } } },
    /* accent */
    { { { "E88C3A", "D97B29" }, { "3B82F6", "1976D2" }, { "4CAF50", "2E7D32" },
        { "A78BFA", "7C3AED" }, { "E2E5EA", "2B313A" }, { "F59E0B", "D97706" } } },
    /* accentSoft */
    { { { "382416", "FCEFDF" }, { "172B47", "E8F1FC" }, { "18331E", "EBF5EC" },
        { "2C1F45", "F3EEFE" }, { "2A313C", "E5E7EB" }, { "382813", "FEF3C7" } } },
    /* textPrimary */
    { { { "F5F0E8", "2D261E" }, { "F0F4FA", "182230" }, { "EFF5F0", "19261B" },
        { "F5F2FA", "221930" }, { "F9FAFB", "111827" }, { "F4F5F0", "1F211C" } } },
    /* textSecondary */
    { { { "A89F94", "786E64" }, { "94A3B8", "57687D" }, { "95A997", "566A59" },
        { "A99CBF", "65597A" }, { "9CA3AF", "4B5563" }, { "A0A69A", "646A5E" } } },
    /* textTertiary */
    { { { "736B62", "A89E94" }, { "607186", "8E9EB2" }, { "607263", "8A9E8D" },
        { "6E6083", "978AAB" }, { "6B7280", "9CA3AF" }, { "6B7266", "8E9588" } } },
} };

// Both enums serve directly as indexes with no range check, so theme must be one of the six
// columns. Accent for cyberBlue reads row 11, column 1, giving "3B82F6" when dark and "1976D2"
// when light.
QColor role(Role r, AppThemeType theme)
{
    const Pair &pair = kPalettes[size_t(r)][size_t(theme)];
    return Theme::dynamicColor(QString::fromLatin1(pair.dark), QString::fromLatin1(pair.light));
}

QColor role(Role r)
{
    return role(r, ThemeManager::shared().currentTheme());
}

QColor fixed(const char *dark, const char *light)
{
    return Theme::dynamicColor(QString::fromLatin1(dark), QString::fromLatin1(light));
}

} // namespace

namespace Theme {
namespace {
// Empty means that the manager decides. Being thread-local, an override on one thread does not
// alter the colours another thread gets.
thread_local std::optional<bool> t_appearanceOverride;
} // namespace

bool isDark()
{
    if (t_appearanceOverride)
        return *t_appearanceOverride;
    return ThemeManager::shared().isDark();
}

// Remembers the override it replaces, so scopes can nest: a light scope inside a dark one gives
// light, then dark again. They must end in reverse order and on the thread that opened them.
AppearanceScope::AppearanceScope(bool dark)
    : m_previous(t_appearanceOverride)
{
    t_appearanceOverride = dark;
}

AppearanceScope::~AppearanceScope()
{
    t_appearanceOverride = m_previous;
}

// The choice is made at the time of the call; the returned colour does not follow later changes.
QColor dynamicColor(const QString &darkHex, const QString &lightHex)
{
    return colorFromHex(isDark() ? darkHex : lightHex);
}

// Defines two overloads per role, one for the current theme and one for a given theme, such as for
// showing a theme that is not selected. Both follow the current appearance. The name must also be
// an enumerator of Role, or the expansion fails to compile.
#define KELO_THEME_ROLE(name)                                                                      \
    QColor name()                                                                                  \
    {                                                                                              \
        return role(Role::name);                                                                   \
    }                                                                                              \
    QColor name(AppThemeType theme)                                                                \
    {                                                                                              \
        return role(Role::name, theme);                                                            \
    }

KELO_THEME_ROLE(chromeBackground)
KELO_THEME_ROLE(chromeRaised)
KELO_THEME_ROLE(panelBackground)
KELO_THEME_ROLE(contentBackground)
KELO_THEME_ROLE(mutedSurface)
KELO_THEME_ROLE(border)
KELO_THEME_ROLE(cardBackground)
KELO_THEME_ROLE(strongBorder)
KELO_THEME_ROLE(toolbarBackground)
KELO_THEME_ROLE(hoverBackground)
KELO_THEME_ROLE(selectedBackground)
KELO_THEME_ROLE(accent)
KELO_THEME_ROLE(accentSoft)
KELO_THEME_ROLE(textPrimary)
KELO_THEME_ROLE(textSecondary)
KELO_THEME_ROLE(textTertiary)

#undef KELO_THEME_ROLE

// A colour with one value for the dark appearance and one for the light, in every theme.
#define KELO_FIXED_COLOR(name, darkHex, lightHex)                                                  \
    QColor name()                                                                                  \
    {                                                                                              \
        return fixed(darkHex, lightHex);                                                           \
    }

KELO_FIXED_COLOR(statusBacklog, "9E968C", "8C857B")
KELO_FIXED_COLOR(statusTodo, "7D8B9F", "5E6C84")
KELO_FIXED_COLOR(statusInReview, "BA68C8", "8E24AA")
KELO_FIXED_COLOR(statusDone, "43A047", "2E7D32")
KELO_FIXED_COLOR(statusCanceled, "757575", "9E9E9E")
KELO_FIXED_COLOR(priorityUrgent, "EF5350", "D32F2F")
KELO_FIXED_COLOR(priorityHigh, "FF7043", "E65100")
KELO_FIXED_COLOR(priorityMedium, "FFA726", "F57C00")
KELO_FIXED_COLOR(priorityLow, "42A5F5", "1976D2")
KELO_FIXED_COLOR(priorityNone, "757575", "A89E94")
KELO_FIXED_COLOR(success, "43A047", "2E7D32")
KELO_FIXED_COLOR(warning, "FB8C00", "ED6C02")
KELO_FIXED_COLOR(danger, "E53935", "D32F2F")

QColor shadow()
{
    // Black in both appearances; only the strength differs, 25% when dark and 4% when light.
    QColor black(Qt::black);
    black.setAlphaF(isDark() ? 0.25f : 0.04f);
    return black;
}

// Independent of the theme, unlike contentBackground.
QColor editorBackground()
{
    return isDark() ? colorFromHex(QStringLiteral("272421")) : QColor(Qt::white);
}

// The two chrome text colours are light in both appearances, matching chromeBackground, whose
// light variants are dark tones too. codeText does switch between light and dark text.
KELO_FIXED_COLOR(chromeText, "F5EFE6", "F3EDE2")
KELO_FIXED_COLOR(chromeSecondaryText, "8C8478", "9F9689")
KELO_FIXED_COLOR(chromeControl, "25211E", "2E2A27")
KELO_FIXED_COLOR(info, "2196F3", "1976D2")
KELO_FIXED_COLOR(violet, "AB47BC", "9C27B0")
KELO_FIXED_COLOR(codeText, "E6EDF3", "1F2328")

#undef KELO_FIXED_COLOR

} // namespace Theme
