// kelo-probe's laboratory as a person runs it from a shell over a fresh home: the listed cards, a
// clear that is cancelled without --confirm, and seeding and clearing everything.
#include "support/ProbeProcess.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

std::string statistics(const nlohmann::json &modules, const std::string &key)
{
    for (const nlohmann::json &module : modules) {
        if (module["key"] == key)
            return module["statistics"];
    }
    return {};
}

} // namespace

TEST(LabProbe, SeedsAndClearsOnlyOnceConfirmed)
{
    QTemporaryDir home;
    const nlohmann::json modules = TestSupport::probeJson(home.path(), { "lab", "modules" });
    ASSERT_TRUE(modules.is_array());
    EXPECT_EQ(modules[0]["title"], "灵感手记 (Memos)");
    EXPECT_EQ(statistics(modules, "灵感手记"), "当前：0 条手记");

    const nlohmann::json seeded = TestSupport::probeJson(home.path(), { "lab", "seed", "all" });
    EXPECT_TRUE(seeded["confirmation"].is_null());
    EXPECT_EQ(seeded["toast"]["text"], "已成功为所有模块生成完整测试数据");
    EXPECT_EQ(seeded["toast"]["kind"], "success");
    EXPECT_EQ(statistics(seeded["modules"], "待办清单"), "当前：3 个清单 · 6 项待办");
    EXPECT_EQ(statistics(seeded["modules"], "服务监控"), "当前：2 个监控服务");

    const nlohmann::json cancelled
        = TestSupport::probeJson(home.path(), { "lab", "clear", "灵感手记" });
    EXPECT_EQ(cancelled["confirmation"]["title"], "确认清空「灵感手记 (Memos)」数据？");
    EXPECT_EQ(cancelled["confirmation"]["cancel"], "取消");
    EXPECT_TRUE(cancelled["toast"].is_null());
    EXPECT_EQ(statistics(cancelled["modules"], "灵感手记"), "当前：3 条手记");

    const nlohmann::json cleared
        = TestSupport::probeJson(home.path(), { "lab", "clear", "all", "--confirm" });
    EXPECT_EQ(cleared["confirmation"]["confirm"], "清空全部数据");
    EXPECT_EQ(cleared["toast"]["text"], "已清空所有模块本地数据");
    EXPECT_EQ(statistics(cleared["modules"], "灵感手记"), "当前：0 条手记");
    EXPECT_EQ(statistics(cleared["modules"], "待办清单"), "当前：0 个清单 · 0 项待办");
    EXPECT_EQ(statistics(cleared["modules"], "服务监控"), "当前：0 个监控服务");

    const TestSupport::ProbeOutput unknown
        = TestSupport::runProbe(home.path(), { "lab", "seed", "没有的模块" });
    EXPECT_NE(unknown.exitCode, 0);
}
