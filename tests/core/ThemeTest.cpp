/*
 * Checks how the chosen palette and light or dark mode are stored, announced and turned into
 * colours. The manager and the preferences live as long as the process, so a test sets the state
 * it depends on and several put it back at the end. A new mode is stored at once but takes effect
 * in the event loop, so tests let the loop run before they look at isDark(). Colours are worked
 * out when asked for, from the current palette and appearance, unless an argument or a scope
 * overrides them.
 */
#include "core/Theme.h"

#include "platform/Preferences.h"
#include "platform/SystemAppearance.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QCoreApplication>
#include <QSignalSpy>

#include <gtest/gtest.h>

#include <thread>

namespace {

// Palette and mode each have two keys. The setters write the current one; the legacy one is read
// only when the current one is absent.
const QString kTheme = QString::fromLatin1(ThemeManager::themeStorageKey);
const QString kLegacyTheme = QString::fromLatin1(ThemeManager::legacyThemeStorageKey);
const QString kAppearance = QString::fromLatin1(ThemeManager::appearanceStorageKey);
const QString kLegacyAppearance = QString::fromLatin1(ThemeManager::legacyAppearanceStorageKey);

// Both generations of keys go, since a legacy value left behind would decide what a test with no
// current key reads.
void clearThemeKeys()
{
    for (const QString &key : { kTheme, kLegacyTheme, kAppearance, kLegacyAppearance })
        Preferences::shared().remove(key);
}

// name() gives a form such as #e88c3a; dropping the first character and raising the case gives
// E88C3A. Alpha is not part of it, so opacity needs a check of its own.
QString hex(const QColor &color)
{
    return color.name(QColor::HexRgb).mid(1).toUpper();
}

// Runs first: the process-wide manager is created here, from preferences a user upgrading from
// the older program would have.
TEST(ThemeManagerStartUp, ReadsLegacyKeysWithoutCopyingThemAndAppliesTheModeDeferred)
{
    clearThemeKeys();
    // The palette sits under its legacy key and the mode under its current key, so one start
    // covers both ways of reading. Both must be stored before the first call of shared().
    Preferences::shared().set(kLegacyTheme, QStringLiteral("极客深蓝"));
    Preferences::shared().set(kAppearance, QStringLiteral("夜间模式"));

    ThemeManager &manager = ThemeManager::shared();
    EXPECT_EQ(manager.currentTheme(), AppThemeType::cyberBlue);
    EXPECT_EQ(manager.appearanceMode(), AppearanceMode::dark);
    // The mode is known at once, but isDark() is only checked after the event loop has had its
    // turn.
    TestSupport::settle();
    EXPECT_TRUE(manager.isDark());

    // Reading a legacy value must not write the current key, and the legacy value must stay as it
    // was.
    EXPECT_FALSE(Preferences::shared().contains(kTheme));
    EXPECT_EQ(Preferences::shared().string(kAppearance), QStringLiteral("夜间模式"));
    EXPECT_EQ(Preferences::shared().string(kLegacyTheme), QStringLiteral("极客深蓝"));
}

// One row drives both settings. CURRENT and LEGACY are markers, replaced by a valid text for the
// palette or the mode; other text is stored as it stands, and nullopt leaves the key absent, which
// differs from storing an empty string.
struct StoredCase
{
    const char *name;
    std::optional<QString> current;
    std::optional<QString> legacy;
    AppThemeType theme;
    AppearanceMode mode;
};

// The presence of the current key decides, not whether its value is valid: an unknown or empty
// current value gives the default even when a valid legacy value is there.
TEST(ThemeManagerStartUp, StoredChoicePrefersCurrentKeyAndFallsBackToDefaults)
{
    const std::vector<StoredCase> cases {
        { "nothing stored", std::nullopt, std::nullopt, AppThemeType::classicAmber,
            AppearanceMode::system },
        { "legacy only", std::nullopt, u"LEGACY"_qs, AppThemeType::cyberBlue,
            AppearanceMode::light },
        { "current only", u"CURRENT"_qs, std::nullopt, AppThemeType::monochromeInk,
            AppearanceMode::dark },
        { "both", u"CURRENT"_qs, u"LEGACY"_qs, AppThemeType::monochromeInk, AppearanceMode::dark },
        { "current invalid", u"暗黑"_qs, u"LEGACY"_qs, AppThemeType::classicAmber,
            AppearanceMode::system },
        { "current empty", u""_qs, u"LEGACY"_qs, AppThemeType::classicAmber,
            AppearanceMode::system },
        { "legacy invalid", std::nullopt, u"nonsense"_qs, AppThemeType::classicAmber,
            AppearanceMode::system },
    };
    for (const StoredCase &c : cases) {
        SCOPED_TRACE(c.name);
        clearThemeKeys();
        // Turns a marker into the text for one setting: LEGACY becomes 极客深蓝 when forTheme is true
        // and 日间模式 when it is false, while "nonsense" passes through for both.
        auto text
            = [](const QString &marker, const QString &theme, const QString &mode, bool forTheme) {
                  if (marker == u"CURRENT")
                      return forTheme ? theme : mode;
                  if (marker == u"LEGACY")
                      return forTheme ? QStringLiteral("极客深蓝") : QStringLiteral("日间模式");
                  return marker;
              };
        const QString currentTheme = QStringLiteral("水墨极简");
        const QString currentMode = QStringLiteral("夜间模式");
        if (c.current) {
            Preferences::shared().set(kTheme, text(*c.current, currentTheme, currentMode, true));
            Preferences::shared().set(
                kAppearance, text(*c.current, currentTheme, currentMode, false));
        }
        if (c.legacy) {
            Preferences::shared().set(
                kLegacyTheme, text(*c.legacy, currentTheme, currentMode, true));
            Preferences::shared().set(
                kLegacyAppearance, text(*c.legacy, currentTheme, currentMode, false));
        }
        // These read the preferences handed to them, so the cases need no new manager, although
        // the process has just one.
        EXPECT_EQ(ThemeManager::storedTheme(Preferences::shared()), c.theme);
        EXPECT_EQ(ThemeManager::storedAppearanceMode(Preferences::shared()), c.mode);
    }
    clearThemeKeys();
}

TEST(ThemeManager, SettersStoreRawValuesAndNotifyAlsoForAnEqualValue)
{
    clearThemeKeys();
    ThemeManager &manager = ThemeManager::shared();
    QSignalSpy changed(&manager, &ThemeManager::changed);

    manager.setCurrentTheme(AppThemeType::fujiLavender);
    EXPECT_EQ(Preferences::shared().string(kTheme), QStringLiteral("雪霁紫珀"));
    EXPECT_EQ(changed.count(), 1);

    // With the key removed, a setter that returned early for an equal value would leave it absent
    // and the count at 1. Finding the text again and a count of 2 proves that both the write and
    // the signal happen.
    Preferences::shared().remove(kTheme);
    manager.setCurrentTheme(AppThemeType::fujiLavender);
    EXPECT_EQ(Preferences::shared().string(kTheme), QStringLiteral("雪霁紫珀"));
    EXPECT_EQ(changed.count(), 2);

    // Mode changes are announced through the same signal as palette changes, hence 3.
    manager.setAppearanceMode(AppearanceMode::system);
    EXPECT_EQ(Preferences::shared().string(kAppearance), QStringLiteral("跟随系统"));
    EXPECT_EQ(changed.count(), 3);
    EXPECT_FALSE(Preferences::shared().contains(kLegacyTheme));
    EXPECT_FALSE(Preferences::shared().contains(kLegacyAppearance));
}

TEST(ThemeManager, AppearanceChangesOnTheNextTurnWithTheLatestMode)
{
    ThemeManager &manager = ThemeManager::shared();
    TestSupport::useAppearance(AppearanceMode::light);
    ASSERT_FALSE(manager.isDark());

    // The spy is made after the switch to light, so that switch is not counted.
    QSignalSpy appearance(&manager, &ThemeManager::appearanceChanged);
    manager.setAppearanceMode(AppearanceMode::dark);
    EXPECT_FALSE(manager.isDark()) << "applied only on the next turn of the event loop";
    EXPECT_EQ(appearance.count(), 0);
    TestSupport::settle();
    EXPECT_TRUE(manager.isDark());
    EXPECT_EQ(appearance.count(), 1);

    // Two quick changes: both deferred applications read the latest mode.
    manager.setAppearanceMode(AppearanceMode::light);
    manager.setAppearanceMode(AppearanceMode::dark);
    TestSupport::settle();
    EXPECT_TRUE(manager.isDark());
    // The count stays at 1 because the appearance starts dark and both deferred runs find dark.
    // Had the first applied the light it was queued with, the appearance would have flipped twice
    // and the count would be 3.
    EXPECT_EQ(appearance.count(), 1);

    // A palette change leaves the appearance alone.
    manager.setCurrentTheme(AppThemeType::auroraGreen);
    TestSupport::settle();
    EXPECT_TRUE(manager.isDark());
    EXPECT_EQ(appearance.count(), 1);

    // Following the system: the portal's answer, light where no portal answers.
    TestSupport::useAppearance(AppearanceMode::system);
    // Compared with the system's own answer, not a fixed value, because that depends on the
    // machine running the test.
    EXPECT_EQ(manager.isDark(), SystemAppearance::shared().prefersDark());
}

TEST(ThemeEnums, RawValuesCaseNamesAndIconsInDeclarationOrder)
{
    QStringList raws;
    // Each value must survive two round trips: through its stored text, and through its case name
    // when the lookup is given caseName as the naming function.
    for (AppThemeType theme : EnumText::values<AppThemeType>()) {
        raws << EnumText::text(theme);
        EXPECT_EQ(EnumText::value<AppThemeType>(EnumText::text(theme)), theme);
        EXPECT_EQ(EnumText::value<AppThemeType>(ThemeTexts::caseName(theme), ThemeTexts::caseName),
            theme);
    }
    EXPECT_EQ(raws,
        (QStringList { u"暖橙曜岩"_qs, u"极客深蓝"_qs, u"若竹森境"_qs, u"雪霁紫珀"_qs,
            u"水墨极简"_qs, u"蒲公英笺"_qs }));
    EXPECT_EQ(ThemeTexts::caseName(AppThemeType::dandelionGold), u"dandelionGold"_qs);
    // The two namings do not mix: a case name is no stored text, a stored text is no case name,
    // and case names are matched with their capitals, so CyberBlue finds nothing.
    EXPECT_FALSE(EnumText::value<AppThemeType>(u"classicAmber"_qs));
    EXPECT_FALSE(EnumText::value<AppThemeType>(u"极客深蓝"_qs, ThemeTexts::caseName));
    EXPECT_FALSE(EnumText::value<AppThemeType>(u"CyberBlue"_qs, ThemeTexts::caseName));

    ASSERT_EQ(EnumText::values<AppearanceMode>().size(), 3);
    EXPECT_EQ(EnumText::text(AppearanceMode::system), u"跟随系统"_qs);
    EXPECT_EQ(EnumText::text(AppearanceMode::light), u"日间模式"_qs);
    EXPECT_EQ(EnumText::text(AppearanceMode::dark), u"夜间模式"_qs);
    EXPECT_EQ(EnumText::icon(AppearanceMode::system), u"circle.righthalf.filled"_qs);
    EXPECT_EQ(EnumText::icon(AppearanceMode::light), u"sun.max.fill"_qs);
    EXPECT_EQ(EnumText::icon(AppearanceMode::dark), u"moon.stars.fill"_qs);
    EXPECT_EQ(EnumText::value<AppearanceMode>(u"夜间模式"_qs), AppearanceMode::dark);
    for (AppearanceMode mode : EnumText::values<AppearanceMode>())
        EXPECT_EQ(EnumText::value<AppearanceMode>(ThemeTexts::caseName(mode), ThemeTexts::caseName),
            mode);
    EXPECT_FALSE(EnumText::value<AppearanceMode>(u"夜间模式"_qs, ThemeTexts::caseName));
}

TEST(ThemeColours, RolesFollowPaletteAndAppearanceAtCallTime)
{
    // Palette and appearance are both set here because earlier tests leave other choices in the
    // shared manager.
    ThemeManager::shared().setCurrentTheme(AppThemeType::classicAmber);
    TestSupport::useAppearance(AppearanceMode::dark);
    EXPECT_EQ(hex(Theme::accent()), u"E88C3A");
    EXPECT_EQ(hex(Theme::accent(AppThemeType::monochromeInk)), u"E2E5EA");
    EXPECT_EQ(hex(Theme::chromeBackground()), u"181614");
    EXPECT_EQ(hex(Theme::textTertiary(AppThemeType::dandelionGold)), u"6B7266");
    EXPECT_EQ(hex(Theme::editorBackground()), u"272421");
    // The shadow is black and differs between appearances only in opacity. The tolerance of 0.005
    // is a little more than one step of 8-bit alpha, 1/255 or about 0.0039.
    EXPECT_EQ(Theme::shadow().rgb() & 0xFFFFFF, 0u);
    EXPECT_NEAR(Theme::shadow().alphaF(), 0.25, 0.005);
    EXPECT_EQ(hex(Theme::statusInReview()), u"BA68C8");
    EXPECT_EQ(hex(Theme::codeText()), u"E6EDF3");

    TestSupport::useAppearance(AppearanceMode::light);
    EXPECT_EQ(hex(Theme::accent()), u"D97B29");
    EXPECT_EQ(hex(Theme::accent(AppThemeType::monochromeInk)), u"2B313A");
    EXPECT_EQ(hex(Theme::editorBackground()), u"FFFFFF");
    EXPECT_NEAR(Theme::shadow().alphaF(), 0.04, 0.005);
    EXPECT_EQ(hex(Theme::statusInReview()), u"8E24AA");
    EXPECT_EQ(hex(Theme::priorityNone()), u"A89E94");
    // In light mode the card is white under every palette.
    for (AppThemeType theme : EnumText::values<AppThemeType>())
        EXPECT_EQ(hex(Theme::cardBackground(theme)), u"FFFFFF")
            << ThemeTexts::caseName(theme).toStdString();

    // The explicit form ignores the current palette; the plain form follows it.
    EXPECT_EQ(hex(Theme::accent(AppThemeType::fujiLavender)), u"7C3AED");
    ThemeManager::shared().setCurrentTheme(AppThemeType::fujiLavender);
    EXPECT_EQ(hex(Theme::accent()), u"7C3AED");
    EXPECT_EQ(hex(Theme::selectedBackground()), u"E9E2F4");
    // Puts back the palette the test began with, as the manager outlives it.
    ThemeManager::shared().setCurrentTheme(AppThemeType::classicAmber);

    // hex() would not show a translucent colour here, so full opacity is checked directly.
    for (const QColor &color : { Theme::border(), Theme::textPrimary(), Theme::danger() })
        EXPECT_EQ(color.alpha(), 255);
}

TEST(ThemeColours, AppearanceScopeDrawsOneAppearanceInItsThreadOnly)
{
    // The manager is dark, so a light answer below can only come from the scope.
    TestSupport::useAppearance(AppearanceMode::dark);
    {
        const Theme::AppearanceScope light(false);
        EXPECT_FALSE(Theme::isDark());
        EXPECT_EQ(hex(Theme::cardBackground()), u"FFFFFF");
        {
            // Scopes nest: when the inner one ends, the outer light one must apply again, not the
            // manager's dark.
            const Theme::AppearanceScope dark(true);
            EXPECT_EQ(hex(Theme::cardBackground()), u"23201C");
        }
        EXPECT_EQ(hex(Theme::cardBackground()), u"FFFFFF");

        // Starts as false, so true can only have been written by the thread. join() comes before
        // the read, and the light scope is still open in this thread while the other one asks.
        bool otherThreadDark = false;
        std::thread other([&] { otherThreadDark = Theme::isDark(); });
        other.join();
        EXPECT_TRUE(otherThreadDark);
        // A scope changes what Theme answers here, not the manager's own state.
        EXPECT_TRUE(ThemeManager::shared().isDark());
    }
    EXPECT_TRUE(Theme::isDark());
    TestSupport::useAppearance(AppearanceMode::system);
}

} // namespace
