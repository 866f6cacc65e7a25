// kelo-probe's settings verbs run as a person would from a shell: the laboratory flag stays
// between runs, the ten-tap switch counts at the times given, and the dark flag follows the
// desktop while the probe runs.
#include "support/ProbeProcess.h"
#include "support/SettingsPortal.h"

#include <QProcess>

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

TEST(SettingsProbe, TheLaboratoryFlagOutlivesTheRun)
{
    QTemporaryDir home;
    const nlohmann::json unlocked
        = TestSupport::probeJson(home.path(), { "settings", "page", "appear", "unlock" });
    EXPECT_EQ(unlocked[1]["selectedTab"], "laboratory");
    EXPECT_EQ(unlocked[1]["visibleTabs"].size(), 6u);
    EXPECT_EQ(unlocked[1]["toast"], "🧪 实验室功能已动态开启");

    const nlohmann::json next = TestSupport::probeJson(
        home.path(), { "settings", "page", "appear", "select", "laboratory", "close-lab" });
    EXPECT_EQ(next[0]["isLaboratoryEnabled"], true);
    EXPECT_EQ(next[2]["selectedTab"], "about");
    EXPECT_EQ(next[2]["visibleTabs"].size(), 5u);
    EXPECT_EQ(next[2]["toast"], "已退出并关闭实验室");
}

TEST(SettingsProbe, TenTapsWithoutACallbackShowTheAlert)
{
    QTemporaryDir home;
    QStringList args { "settings", "taps" };
    for (int i = 0; i < 11; ++i)
        args << QString::number(i * 0.2);
    args << "--no-callback";
    const nlohmann::json answer = TestSupport::probeJson(home.path(), args);
    ASSERT_EQ(answer["taps"].size(), 11u);
    EXPECT_EQ(answer["taps"][5]["hint"], "再连续点击 4 次开启实验室");
    EXPECT_EQ(answer["taps"][9]["unlocked"], true);
    EXPECT_EQ(answer["taps"][9]["alert"], true);
    EXPECT_EQ(answer["taps"][10]["count"], 1);
    EXPECT_EQ(answer["page"]["isLaboratoryEnabled"], false);
}

TEST(SettingsProbe, AppearanceChoicesStayAndTheDarkFlagFollowsTheMode)
{
    QTemporaryDir home;
    const nlohmann::json dark = TestSupport::probeJson(
        home.path(), { "settings", "appearance", "--mode", "dark", "--theme", "cyberBlue" });
    EXPECT_EQ(dark["appearanceMode"], "dark");
    EXPECT_EQ(dark["isDark"], true);
    EXPECT_EQ(dark["darkTimeline"], nlohmann::json::array({ false, true }));
    EXPECT_EQ(dark["note"], "始终沉浸在舒适护眼的暗黑空间");
    ASSERT_EQ(dark["modes"].size(), 3u);
    EXPECT_EQ(dark["modes"][2]["selected"], true);
    ASSERT_EQ(dark["themes"].size(), 6u);
    EXPECT_EQ(dark["themes"][1]["glyph"], "蓝");
    EXPECT_EQ(dark["themes"][1]["selected"], true);
    EXPECT_EQ(dark["themes"][1]["dots"].size(), 5u);

    // The next run starts from the stored choices; light turns the flag off again.
    const nlohmann::json light
        = TestSupport::probeJson(home.path(), { "settings", "appearance", "--mode", "light" });
    EXPECT_EQ(light["currentTheme"], "cyberBlue");
    EXPECT_EQ(light["darkTimeline"], nlohmann::json::array({ true, false }));
    EXPECT_EQ(light["note"], "始终保持明亮清爽的浅色界面");

    const TestSupport::ProbeOutput wrong
        = TestSupport::runProbe(home.path(), { "settings", "appearance", "--mode", "dusk" });
    EXPECT_NE(wrong.exitCode, 0);
}

TEST(SettingsProbe, TheSidebarListFiltersAndTakesDropsAsTheTabDoes)
{
    QTemporaryDir home;
    const nlohmann::json filtered
        = TestSupport::probeJson(home.path(), { "settings", "nav-filter", " SQLite " });
    EXPECT_EQ(filtered["isSearching"], true);
    EXPECT_EQ(filtered["count"], 1);
    EXPECT_EQ(filtered["badge"], "18 / 18 已启用");
    EXPECT_EQ(filtered["rows"][0]["id"], "database");
    EXPECT_EQ(filtered["rows"][0]["number"], "01");
    EXPECT_EQ(filtered["rows"][0]["upEnabled"], false);

    const nlohmann::json after = TestSupport::probeJson(
        home.path(), { "settings", "nav-drop", "todos", "flowchart", "24.5" });
    EXPECT_EQ(after["handled"], true);
    EXPECT_EQ(after["order"][3], "todos");
    // The order is kept: the next run starts from it; a drop while searching changes nothing.
    const nlohmann::json searching = TestSupport::probeJson(
        home.path(), { "settings", "nav-drop", "memos", "flowchart", "30", "--search", "卡片" });
    EXPECT_EQ(searching["handled"], false);
    EXPECT_EQ(searching["order"], after["order"]);
}

TEST(SettingsProbe, TheDarkFlagFollowsTheDesktopWhileTheProbeRuns)
{
    TestSupport::SettingsPortal portal(1, QStringLiteral("appmenu:close"));
    ASSERT_TRUE(portal.isRunning()) << portal.problem().toStdString();
    QTemporaryDir home;
    // Following the system, as at a first start: dark from the portal's first answer, then light
    // once the desktop turns light while the probe waits.
    const std::unique_ptr<QProcess> probe
        = TestSupport::startProbe(home.path(), { "settings", "appearance", "--wait-ms", "8000" });
    ASSERT_TRUE(portal.waitForRead(QStringLiteral("color-scheme")));
    ASSERT_TRUE(portal.setColorScheme(0));
    const nlohmann::json answer = TestSupport::finishProbe(*probe).json();
    EXPECT_EQ(answer["appearanceMode"], "system");
    // Light until the first answer may or may not show before the first turn; the turns from
    // the answer on are dark, then light.
    const nlohmann::json timeline = answer["darkTimeline"];
    ASSERT_GE(timeline.size(), 2u) << timeline.dump();
    EXPECT_EQ(timeline[timeline.size() - 2], true) << timeline.dump();
    EXPECT_EQ(timeline.back(), false) << timeline.dump();
    EXPECT_EQ(answer["isDark"], false);
}
