/*
 * Checks the parts behind the settings page without building a widget: which tabs show, how the
 * hidden laboratory tab is switched on and off, and how version, legal and storage texts are
 * formed. The model tests give a SettingsPageModel a Preferences store in a temporary folder, call
 * it as a page would (appear, unlock, close, disappear) and read back tabs, selection, toasts and
 * the animation time sent with selectedTabChanged. A second store on the same path plays the part
 * of another program. The counter tests move an injected clock by hand, so pauses cost no real
 * time.
 */
#include "features/settings/SettingsPageModel.h"

#include "features/settings/AboutTexts.h"
#include "features/settings/LaboratoryUnlockCounter.h"
#include "features/settings/SettingsTab.h"
#include "features/settings/StorageSummary.h"

#include "support/Waiting.h"

#include "platform/Preferences.h"

#include <QSignalSpy>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Keeps the order of the tabs, so comparing the result checks their sequence as well as their
// presence.
QStringList titles(const QList<SettingsTab> &tabs)
{
    QStringList list;
    for (SettingsTab tab : tabs)
        list.append(EnumText::label(tab));
    return list;
}

class SettingsPageModelTest : public ::testing::Test
{
protected:
    // Gives the same path on every call within one test, which lets a second Preferences object
    // open the store the model is using.
    QString preferencesFile() const { return m_folder.filePath(QStringLiteral("preferences.ini")); }

    // Belongs to the fixture, so the folder outlives the stores a test body creates in it and is
    // removed after them.
    QTemporaryDir m_folder;
};

} // namespace

TEST(SettingsTab, CasesTitlesIconsAndRawValues)
{
    ASSERT_EQ(EnumText::values<SettingsTab>().size(), 6);
    EXPECT_EQ(titles(EnumText::values<SettingsTab>()),
        QStringList(
            { "外观与主题", "功能入口", "存储与数据", "浏览器助手", "关于 Kelo", "实验室" }));
    EXPECT_EQ(EnumText::icon(SettingsTab::browserExtension), "puzzlepiece.extension.fill");
    EXPECT_EQ(EnumText::icon(SettingsTab::laboratory), "flask.fill");
    // Raw text and tab must convert both ways, or a tab stored or registered by its text could not
    // be found again.
    for (SettingsTab tab : EnumText::values<SettingsTab>())
        EXPECT_EQ(EnumText::value<SettingsTab>(EnumText::text(tab)), tab);
    EXPECT_EQ(EnumText::text(SettingsTab::navConfig), "navConfig");
    // The lookup is exact: the empty text, another letter case, an unknown word and a leading
    // space all give no tab.
    for (const char *other : { "", "Appearance", "navconfig", "settings", " about" })
        EXPECT_FALSE(EnumText::value<SettingsTab>(QString::fromLatin1(other))) << other;
}

TEST_F(SettingsPageModelTest, AfterInstallationFiveTabsAndTheAppearanceTab)
{
    Preferences preferences(preferencesFile());
    SettingsPageModel model(preferences);
    EXPECT_EQ(titles(model.visibleTabs()),
        QStringList({ "外观与主题", "功能入口", "存储与数据", "浏览器助手", "关于 Kelo" }));
    EXPECT_EQ(model.selectedTab(), SettingsTab::appearance);
    EXPECT_FALSE(model.isLaboratoryEnabled());

    // The flag is set before the second model is built, and that model shows six tabs without
    // appear(): the constructor itself reads the flag.
    preferences.set(QString::fromLatin1(LaboratoryFlag::storageKey), true);
    SettingsPageModel enabled(preferences);
    EXPECT_EQ(enabled.visibleTabs().size(), 6);
    EXPECT_EQ(enabled.visibleTabs().last(), SettingsTab::laboratory);
}

TEST_F(SettingsPageModelTest, UnlockingTwiceSelectsTheLaboratoryAndToastsEachTime)
{
    Preferences preferences(preferencesFile());
    SettingsPageModel model(preferences);
    QStringList toasts;
    model.onShowToast = [&toasts](const QString &message) { toasts.append(message); };
    // The second argument of selectedTabChanged is the animation time in milliseconds, read below
    // with at(1).
    QSignalSpy selections(&model, &SettingsPageModel::selectedTabChanged);
    model.appear();
    model.selectTab(SettingsTab::about);

    model.unlockLaboratory();
    EXPECT_TRUE(model.isLaboratoryEnabled());
    EXPECT_EQ(model.selectedTab(), SettingsTab::laboratory);
    EXPECT_EQ(model.visibleTabs().last(), SettingsTab::laboratory);
    EXPECT_EQ(selections.last().at(1).toInt(), SettingsPageModel::laboratoryAnimationMs);
    // Reading through a fresh store on the same path shows that unlocking saved the flag and did
    // not just change the model in memory.
    EXPECT_EQ(
        Preferences(preferencesFile()).boolean(QString::fromLatin1(LaboratoryFlag::storageKey)),
        true);

    // With the laboratory already on, a second unlock still selects its tab and sends the toast
    // again.
    model.selectTab(SettingsTab::storage);
    model.unlockLaboratory();
    EXPECT_EQ(model.selectedTab(), SettingsTab::laboratory);
    EXPECT_EQ(toasts,
        QStringList(
            { "🧪 实验室功能已动态开启", "🧪 实验室功能已动态开启" }));
}

TEST_F(SettingsPageModelTest, ClosingSelectsAboutAndHidesTheTab)
{
    Preferences preferences(preferencesFile());
    SettingsPageModel model(preferences);
    QStringList toasts;
    model.onShowToast = [&toasts](const QString &message) { toasts.append(message); };
    model.appear();
    model.unlockLaboratory();
    // Drops the toast of the unlock, so that the list below holds just what closing sent.
    toasts.clear();

    model.closeLaboratory();
    EXPECT_FALSE(model.isLaboratoryEnabled());
    EXPECT_EQ(model.selectedTab(), SettingsTab::about);
    EXPECT_FALSE(model.visibleTabs().contains(SettingsTab::laboratory));
    EXPECT_EQ(toasts, QStringList({ "已退出并关闭实验室" }));
}

TEST_F(SettingsPageModelTest, AFlagClearedByAnotherWriterMovesTheShownPageToAboutWithoutAToast)
{
    Preferences preferences(preferencesFile());
    SettingsPageModel model(preferences);
    int toasts = 0;
    model.onShowToast = [&toasts](const QString &) { ++toasts; };
    model.appear();
    model.unlockLaboratory();
    // Unlocking has sent a toast of its own; counting restarts here so that the final zero speaks
    // for the outside change alone.
    toasts = 0;
    QSignalSpy selections(&model, &SettingsPageModel::selectedTabChanged);

    // Another program writes the file (a store of its own on the same file).
    Preferences other(preferencesFile());
    other.set(QString::fromLatin1(LaboratoryFlag::storageKey), false);
    other.sync();

    // The model learns of the outside change some time after sync(), so the test has to wait for
    // it instead of checking at once.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !model.isLaboratoryEnabled(); }));
    EXPECT_EQ(model.selectedTab(), SettingsTab::about);
    ASSERT_FALSE(selections.isEmpty());
    // Being moved off a tab that vanished uses the ordinary selection time, not the longer-named
    // laboratory one that unlockLaboratory() sends.
    EXPECT_EQ(selections.last().at(1).toInt(), SettingsPageModel::selectAnimationMs);
    EXPECT_EQ(toasts, 0);

    // Turned on from outside: the tab comes back, the selection stays.
    other.set(QString::fromLatin1(LaboratoryFlag::storageKey), true);
    other.sync();
    ASSERT_TRUE(TestSupport::waitFor([&] { return model.isLaboratoryEnabled(); }));
    EXPECT_EQ(model.selectedTab(), SettingsTab::about);
}

TEST_F(SettingsPageModelTest, ComingOnScreenWithTheFlagOffLeavesTheLaboratoryAtOnce)
{
    Preferences preferences(preferencesFile());
    SettingsPageModel model(preferences);
    model.appear();
    model.unlockLaboratory();
    model.disappear();

    // Cleared while the page was away: nothing moves until it is shown again.
    preferences.set(QString::fromLatin1(LaboratoryFlag::storageKey), false);
    // reload() makes the flag object take in the cleared value, yet the selection stays on the
    // laboratory, because after disappear() the model does not react to the flag.
    model.laboratoryFlag().reload();
    EXPECT_EQ(model.selectedTab(), SettingsTab::laboratory);

    QSignalSpy selections(&model, &SettingsPageModel::selectedTabChanged);
    model.appear();
    EXPECT_EQ(model.selectedTab(), SettingsTab::about);
    // One signal with a time of 0: the page corrects its tab in a single step and without
    // animation while it comes on screen.
    ASSERT_EQ(selections.size(), 1);
    EXPECT_EQ(selections.last().at(1).toInt(), 0);
}

// Ten taps in a row unlock. From the sixth tap on, the hint names how many are left, 10 minus the
// count: tap 6 says 4, tap 9 says 1. The tenth tap reports unlocked with a count of 0 and no hint,
// and an eleventh begins a new run at 1. A pause of 1499 ms keeps the run going, one of 1500 ms
// starts it again.
TEST(LaboratoryUnlockCounter, TapsPausesAndHints)
{
    // counts, hints and unlocked hold one entry per tap and are read with the same index; pauses
    // is one shorter, since nothing precedes the first tap.
    struct Case
    {
        const char *name;
        QList<qint64> pauses; // before each tap after the first, in ms
        QList<int> counts;
        QStringList hints;
        QList<bool> unlocked;
    };
    const QList<qint64> quick9(9, 100);
    const Case cases[] = {
        { "five", { 100, 100, 100, 100 }, { 1, 2, 3, 4, 5 }, { "", "", "", "", "" },
            { false, false, false, false, false } },
        { "six", { 100, 100, 100, 100, 1499 }, { 1, 2, 3, 4, 5, 6 },
            { "", "", "", "", "", "再连续点击 4 次开启实验室" }, QList<bool>(6, false) },
        { "pause of 1.5 s restarts", { 100, 100, 100, 100, 1500 }, { 1, 2, 3, 4, 5, 1 },
            QStringList(6, QString()), QList<bool>(6, false) },
        { "eleven", QList<qint64>(10, 100), { 1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1 },
            { "", "", "", "", "", "再连续点击 4 次开启实验室", "再连续点击 3 次开启实验室",
                "再连续点击 2 次开启实验室", "再连续点击 1 次开启实验室", "", "" },
            { false, false, false, false, false, false, false, false, false, true, false } },
    };
    for (const Case &c : cases) {
        qint64 now = 1'000'000;
        // The clock captures now by reference, so raising now in the loop is what the counter sees
        // as time passing.
        LaboratoryUnlockCounter counter([&now] { return now; });
        for (qsizetype i = 0; i < c.counts.size(); ++i) {
            // The pause at i - 1 lies before the tap at i. In the case "six", the last tap comes
            // 1499 ms after the fifth and still counts as 6.
            if (i > 0)
                now += c.pauses[i - 1];
            const LaboratoryUnlockCounter::Tap tap = counter.tap();
            EXPECT_EQ(tap.count, c.counts[i]) << c.name << " tap " << i + 1;
            EXPECT_EQ(tap.hint, c.hints[i]) << c.name << " tap " << i + 1;
            EXPECT_EQ(tap.unlocked, c.unlocked[i]) << c.name << " tap " << i + 1;
        }
    }
}

// count() looks at the clock too, so a run ends by itself with no further tap: 1499 ms after the
// second tap it is still 2, one millisecond later 0. Both taps happen at time 0, which must count
// as a real time and not as "no tap yet".
TEST(LaboratoryUnlockCounter, TheRunEndsAfterItsPause)
{
    qint64 now = 0;
    LaboratoryUnlockCounter counter([&now] { return now; });
    counter.tap();
    counter.tap();
    now += 1499;
    EXPECT_EQ(counter.count(), 2);
    now += 1;
    EXPECT_EQ(counter.count(), 0);
}

TEST(AboutTexts, VersionLineAndItsFallbacks)
{
    using AboutTexts::versionLine;
    EXPECT_EQ(
        versionLine(QStringLiteral("2.3.1"), QStringLiteral("42")), "Version 2.3.1 (Build 42)");
    // A missing and an empty part are treated alike, and each part falls back alone: the version
    // to 1.0.0, the build to 1. An empty version with build 7 therefore gives "Version 1.0.0
    // (Build 7)".
    EXPECT_EQ(versionLine(std::nullopt, std::nullopt), "Version 1.0.0 (Build 1)");
    EXPECT_EQ(versionLine(QString(), QStringLiteral("7")), "Version 1.0.0 (Build 7)");
    EXPECT_EQ(versionLine(QStringLiteral("0.1"), QString()), "Version 0.1 (Build 1)");
    // Without arguments the numbers come from elsewhere, so the test fixes the prefix alone.
    EXPECT_TRUE(versionLine().startsWith("Version "));
}

TEST(LegalDocuments, HeadingsOfBothDocumentsAndTheChoiceByName)
{
    const QString privacy = LegalDocuments::html(QStringLiteral("privacy"));
    EXPECT_TRUE(privacy.contains("<h1>Kelo 隐私保护政策</h1>"));
    for (const char *heading :
        { "1. 100% 本地存储原则", "2. 零隐私收集与无广告声明", "3. 权限说明" })
        EXPECT_TRUE(privacy.contains(QStringLiteral("<h2>%1</h2>").arg(QString::fromUtf8(heading))))
            << heading;
    // The exact counts catch a heading or paragraph that was added, which the contains() checks
    // above would let through.
    EXPECT_EQ(privacy.count("<h2>"), 3);
    EXPECT_EQ(privacy.count("<p>"), 4);

    const QString agreement = LegalDocuments::html(QStringLiteral("agreement"));
    EXPECT_TRUE(agreement.contains("<h1>Kelo 用户使用协议</h1>"));
    for (const char *heading : { "1. 软件许可", "2. 用户数据责任", "3. 免责声明" })
        EXPECT_TRUE(
            agreement.contains(QStringLiteral("<h2>%1</h2>").arg(QString::fromUtf8(heading))))
            << heading;
    EXPECT_TRUE(agreement.contains("备份工具"));
    EXPECT_FALSE(agreement.contains("Time Machine"));
    // Just the exact name "privacy" chooses the privacy policy; any of these other names, even one
    // differing in case, gives the agreement.
    for (const char *other : { "", "Privacy", "privacy.html", "anything" })
        EXPECT_EQ(LegalDocuments::html(QString::fromLatin1(other)), agreement) << other;

    EXPECT_EQ(LegalDocuments::sheetTitle(LegalDocument::privacy), "隐私保护政策 (Privacy Policy)");
    EXPECT_EQ(
        LegalDocuments::sheetTitle(LegalDocument::agreement), "用户使用协议 (User Agreement)");
}

TEST(LegalDocuments, StyleSheetPerAppearance)
{
    const QString dark = LegalDocuments::styleSheet(true);
    const QString light = LegalDocuments::styleSheet(false);
    EXPECT_TRUE(dark.contains("color: #E4E4E8"));
    EXPECT_TRUE(dark.contains("color: #FFFFFF"));
    EXPECT_TRUE(dark.contains("#64B5F6"));
    EXPECT_TRUE(light.contains("color: #2D261E"));
    EXPECT_TRUE(light.contains("color: #111111"));
    EXPECT_TRUE(light.contains("#D97B29"));
    // Both sheets leave the background transparent, so the surface behind the text decides its
    // colour.
    for (const QString &sheet : { dark, light })
        EXPECT_TRUE(sheet.contains("background: transparent")) << sheet.toStdString();
}

// The text counts in thousands, the fill in powers of two. 536,870,912 bytes read as 536.9 MB, yet
// fill exactly half, since a full bar is 1,073,741,824 bytes. The fill stays between 0.04 and 1.0,
// so an empty folder still shows a sliver. KB has no decimals here, MB one and GB two, and GB is
// the largest unit: a thousand of them stay "1099.51 GB".
TEST(StorageSummary, SizeTextAndFill)
{
    const struct
    {
        qint64 bytes;
        const char *text;
        double fill;
    } cases[] = {
        { 0, "0 字节", 0.04 },
        { 999, "999 字节", 0.04 },
        { 1000, "1 KB", 0.04 },
        { 536'870'912, "536.9 MB", 0.5 },
        { 1'073'741'824, "1.07 GB", 1.0 },
        { 1'099'511'627'776, "1099.51 GB", 1.0 },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(StorageSummary::sizeText(c.bytes), QString::fromUtf8(c.text)) << c.bytes;
        EXPECT_DOUBLE_EQ(StorageSummary::fill(c.bytes), c.fill) << c.bytes;
    }
}
