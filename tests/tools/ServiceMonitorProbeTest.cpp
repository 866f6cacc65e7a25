// kelo-probe's service monitor, run as a person would from a shell: a service added through the
// sheets' rules, then started, restarted and stopped in one run.
#include "support/ProbeProcess.h"

#include "platform/ProcessSignals.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// Each run starts the probe as a process of its own, so what one step stores reaches the next only
// through the shared temporary home. The test has two ports refused, then adds one service, lists
// it and cycles it by the id that add returned.
class ServiceMonitorProbe : public ::testing::Test
{
protected:
    QTemporaryDir home;

    nlohmann::json run(const QStringList &args, int expectedExit = 0)
    {
        return TestSupport::probeJson(
            home.path(), QStringList { QStringLiteral("services") } + args, expectedExit);
    }

    QString add(const QStringList &options)
    {
        const nlohmann::json added = run(QStringList { QStringLiteral("add") } + options);
        return QString::fromStdString(added["service"]["id"].get<std::string>());
    }
};

} // namespace

TEST_F(ServiceMonitorProbe, AddRefusesBadPortsAndCyclesAService)
{
    for (const char *port : { "65536", "abc" }) {
        const nlohmann::json refused
            = run({ "add", "--name", "web", "--dir", "~", "--command", "true", "--port", port }, 1);
        EXPECT_EQ(refused["error"], "端口号需在 1-65535 之间") << port;
    }

    // exec puts sleep in the shell's place under the same pid, and 300 seconds keep the service
    // alive until the cycle stops it.
    const QString id = add(
        { "--name", "  睡眠服务\t", "--dir", "~", "--command", "echo started; exec sleep 300" });
    const nlohmann::json listed = run({ "list" });
    // A single entry also shows that the two refused adds stored nothing.
    ASSERT_EQ(listed.size(), 1u);
    EXPECT_EQ(listed[0]["name"], "睡眠服务");
    EXPECT_TRUE(listed[0]["port"].is_null());
    EXPECT_EQ(listed[0]["uptimeText"], "-");

    const nlohmann::json cycle = run({ "cycle", id, "--restart" });
    ASSERT_EQ(cycle["steps"].size(), 3u);
    EXPECT_EQ(cycle["steps"][0]["status"], "running");
    EXPECT_EQ(cycle["steps"][1]["status"], "running");
    // The status is "running" before and after a restart, so only a changed pid proves that a new
    // process took over.
    EXPECT_NE(cycle["steps"][0]["pid"], cycle["steps"][1]["pid"]);
    EXPECT_EQ(cycle["steps"][2]["status"], "stopped");
    EXPECT_EQ(cycle["steps"][2]["toast"], "已停止服务: 睡眠服务");
    // This is the pid from the restart step, the process the stop had to end.
    EXPECT_FALSE(ProcessSignals::isAlive(cycle["steps"][1]["pid"].get<int>()));
}
