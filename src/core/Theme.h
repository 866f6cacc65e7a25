#pragma once

#include "core/EnumText.h"

#include <QColor>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class Preferences;

// The six colour palettes. The raw value is both the name shown and the value stored.
enum class AppThemeType {
    classicAmber,
    cyberBlue,
    auroraGreen,
    fujiLavender,
    monochromeInk,
    dandelionGold
};

// Follow the system, always light, always dark.
enum class AppearanceMode { system, light, dark };

// A palette's texts: the stored text (its Chinese name, which is also the name shown), its case
// name and the one-character label on its swatch.
EnumTextTable<AppThemeType, 3> enumTextTable(AppThemeType);
// A mode's texts: the stored text (also the name shown), its case name and its icon.
EnumTextTable<AppearanceMode, 3> enumTextTable(AppearanceMode);

namespace ThemeTexts {

// The case name of a palette or mode ("cyberBlue", "dark"), exact and case-sensitive when read
// back: ThemeTexts::caseName(theme), EnumText::value<AppThemeType>(name, ThemeTexts::caseName).
inline constexpr EnumText::Column caseName { 1 };
// The one-character label on a palette's swatch.
inline constexpr EnumText::Column swatch { 2 };

} // namespace ThemeTexts

// Channels of a hex colour text as the one shared parser reads it (3, 6 or 8 digits; AARRGGBB).
struct HexColorChannels
{
    int red = 0;
    int green = 0;
    int blue = 0;
    int alpha = 255;
    bool operator==(const HexColorChannels &) const = default;
};
HexColorChannels parseHexColor(const QString &text);
QColor colorFromHex(const QString &text); // sRGB colour of parseHexColor

// A legible text colour on fill: white, or near-black on very light fills (the accent of some
// palettes is near-white in the dark appearance).
QColor textColorOn(const QColor &fill);

// preferred, unless it is hard to read on background (contrast ratio below 2:1, as a light
// theme colour on a white card in the dark appearance); then textColorOn(background).
QColor legibleOn(const QColor &preferred, const QColor &background);

// The colour with its alpha multiplied by opacity (0...1); views reach it as Painting::withOpacity.
QColor withOpacity(QColor color, qreal opacity);

// The palette and appearance chosen for the whole process, loaded from and saved to the
// preferences. Emits changed() after every assignment (also of an equal value).
class ThemeManager final : public QObject
{
    Q_OBJECT

public:
    static ThemeManager &shared();

    static constexpr auto themeStorageKey = "kelo_selected_theme_v2";
    static constexpr auto legacyThemeStorageKey = "lumtra_selected_theme_v2";
    static constexpr auto appearanceStorageKey = "kelo_appearance_mode_v2";
    static constexpr auto legacyAppearanceStorageKey = "lumtra_appearance_mode_v2";

    AppThemeType currentTheme() const { return m_currentTheme; }
    void setCurrentTheme(AppThemeType theme);

    AppearanceMode appearanceMode() const { return m_appearanceMode; }
    void setAppearanceMode(AppearanceMode mode);

    // Whether the dark half of every colour is drawn now: the explicit mode, or for "system"
    // the desktop's colour-scheme setting (freedesktop portal), light when nothing answers.
    bool isDark() const { return m_effectiveDark; }

    // Schedules the application of the current mode on the next turn of the event loop.
    void applyAppearance();

    // The choices stored in preferences as start-up reads them: the current key, else the legacy
    // key when the current one holds no text; a text that is no raw value gives the default.
    static AppThemeType storedTheme(const Preferences &preferences);
    static AppearanceMode storedAppearanceMode(const Preferences &preferences);

signals:
    void changed(); // palette or appearance mode assigned
    void appearanceChanged(); // the effective light/dark appearance changed

private:
    ThemeManager();
    void applyNow();
    void setEffectiveDark(bool dark);

    AppThemeType m_currentTheme = AppThemeType::classicAmber;
    AppearanceMode m_appearanceMode = AppearanceMode::system;
    bool m_effectiveDark = false;
    bool m_systemDark = false;
};

// The colour vocabulary of every view. Palette roles read the current palette (or the given one)
// and the current appearance at the moment of the call; fixed colours depend on the appearance
// only. Views ask at paint time, so an appearance change shows with a repaint.
namespace Theme {

bool isDark();

// While it lives, the colours asked for in this thread are those of the given appearance,
// whatever the manager's: exported pictures are drawn light, also from worker threads.
class AppearanceScope final
{
public:
    explicit AppearanceScope(bool dark);
    ~AppearanceScope();
    AppearanceScope(const AppearanceScope &) = delete;
    AppearanceScope &operator=(const AppearanceScope &) = delete;

private:
    std::optional<bool> m_previous;
};

QColor chromeBackground();
QColor chromeRaised();
QColor panelBackground();
QColor contentBackground();
QColor mutedSurface();
QColor border();
QColor cardBackground();
QColor strongBorder();
QColor toolbarBackground();
QColor hoverBackground();
QColor selectedBackground();
QColor accent();
QColor accentSoft();
QColor textPrimary();
QColor textSecondary();
QColor textTertiary();

QColor chromeBackground(AppThemeType theme);
QColor chromeRaised(AppThemeType theme);
QColor panelBackground(AppThemeType theme);
QColor contentBackground(AppThemeType theme);
QColor mutedSurface(AppThemeType theme);
QColor border(AppThemeType theme);
QColor cardBackground(AppThemeType theme);
QColor strongBorder(AppThemeType theme);
QColor toolbarBackground(AppThemeType theme);
QColor hoverBackground(AppThemeType theme);
QColor selectedBackground(AppThemeType theme);
QColor accent(AppThemeType theme);
QColor accentSoft(AppThemeType theme);
QColor textPrimary(AppThemeType theme);
QColor textSecondary(AppThemeType theme);
QColor textTertiary(AppThemeType theme);

QColor statusBacklog();
QColor statusTodo();
QColor statusInReview();
QColor statusDone();
QColor statusCanceled();
QColor priorityUrgent();
QColor priorityHigh();
QColor priorityMedium();
QColor priorityLow();
QColor priorityNone();
QColor success();
QColor warning();
QColor danger();
QColor shadow();
QColor editorBackground();
QColor chromeText();
QColor chromeSecondaryText();
QColor chromeControl();
QColor info();
QColor violet();
QColor codeText();

// The shared dynamic-colour rule: the dark text in the dark appearance, the light one otherwise.
QColor dynamicColor(const QString &darkHex, const QString &lightHex);

} // namespace Theme
