// kelo-probe's detailed report verbs run as a person would from a shell: a report file read with
// its missing keys at their initial values, an inventory file merged, the sections, the search,
// the navigation's counts and the Markdown of the same report.
#include "support/ProbeProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// Checks the report verbs by writing small JSON files into a temporary home and reading what the
// probe prints for them. One test sends the same report file through sections, search, navigation
// counts and Markdown, so their answers can be held against each other. The other merges an
// inventory file with a tools file and then tries a path that does not exist. Both inputs leave
// out most keys on purpose, which brings the initial values into view.
QString write(const QTemporaryDir &dir, const char *name, const QByteArray &text)
{
    const QString path = dir.filePath(QLatin1String(name));
    QFile file(path);
    // EXPECT rather than ASSERT, because a fatal assertion can only be used in a function
    // returning void. The file is flushed and closed when it goes out of scope, so the probe finds
    // the whole text.
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(text);
    return path;
}

} // namespace

TEST(SystemReportProbe, VerbsOverAReportFile)
{
    QTemporaryDir home;
    const QString report = write(home, "report.json",
        R"({"machineName": "ThinkPad", "cpuBrandString": "Intel(R) Core(TM) i7 CPU",
            "storageVolumes": [{"name": "Root", "bsdName": "nvme0n1p2", "totalBytes": 1099511627776,
                                "freeBytes": 109951162777, "mediumType": "ssd"}]})");

    const nlohmann::json cpu = TestSupport::probeJson(home.path(),
        { QStringLiteral("sysinfo"), QStringLiteral("report-sections"), QStringLiteral("--report"),
            report, QStringLiteral("--category"), QStringLiteral("cpu") });
    // With a category the answer is a plain array of sections; without one, as below, it is an
    // object keyed by category.
    ASSERT_EQ(cpu.size(), 3u);
    EXPECT_EQ(cpu[0]["id"], "cpu_arch");
    EXPECT_EQ(cpu[0]["icon"], "cpu");
    const nlohmann::json &brand = cpu[0]["items"][0];
    EXPECT_EQ(brand["id"], "c_brand");
    EXPECT_EQ(brand["value"], "Intel(R) Core(TM) i7 CPU");
    EXPECT_EQ(brand["badge"], nullptr);
    EXPECT_EQ(brand["isMonospaced"], false);
    EXPECT_EQ(cpu[0]["items"][2]["value"], "不可用") << "no cores read: no fixed count";
    EXPECT_EQ(cpu[0]["items"][3]["value"], "不可用") << "no hybrid CPU: no performance cores";
    EXPECT_EQ(cpu[0]["items"][3]["badgeColor"], nullptr);

    const nlohmann::json all = TestSupport::probeJson(home.path(),
        { QStringLiteral("sysinfo"), QStringLiteral("report-sections"), QStringLiteral("--report"),
            report });
    EXPECT_EQ(all["memoryStorage"][1]["title"], "Root (nvme0n1p2)");
    // 1099511627776 bytes is 1024^4, so 1.00 TB. 109951162777 / 1024^3 gives 102.4 GB free, and
    // 1024 - 102.4 leaves 921.6 GB used. Decimal multiples would give 1.10 TB.
    EXPECT_EQ(
        all["memoryStorage"][1]["items"][2]["value"], "总 1.00 TB · 可用 102.4 GB · 已用 921.6 GB")
        << "binary multiples";
    // The category must be present though empty: operator[] on a const json cannot add a missing
    // key.
    EXPECT_TRUE(all["network"].empty());

    // The search trims its text and ignores case, so " CPU " finds the brand string.
    const nlohmann::json matches = TestSupport::probeJson(home.path(),
        { QStringLiteral("sysinfo"), QStringLiteral("report-search"), QStringLiteral(" CPU "),
            QStringLiteral("--report"), report });
    ASSERT_FALSE(matches.empty());
    EXPECT_EQ(matches[0]["category"], "cpu");
    EXPECT_EQ(matches[0]["item"]["id"], "c_brand");

    const nlohmann::json counts = TestSupport::probeJson(home.path(),
        { QStringLiteral("sysinfo"), QStringLiteral("report-nav-counts"), QStringLiteral("cpu "),
            QStringLiteral("--report"), report });
    // Categories without a match are counted too, with 0, so the size does not depend on the
    // search text.
    EXPECT_EQ(counts.size(), 8u);
    // The brand string ends in "CPU" with nothing after it, so "cpu " does not match, while "cpu"
    // in the next check finds that one item.
    EXPECT_EQ(counts["cpu"], 0) << "the navigation keeps the trailing space";
    EXPECT_EQ(TestSupport::probeJson(home.path(),
                  { QStringLiteral("sysinfo"), QStringLiteral("report-nav-counts"),
                      QStringLiteral("cpu"), QStringLiteral("--report"), report })["cpu"],
        1);

    const nlohmann::json markdown = TestSupport::probeJson(home.path(),
        { QStringLiteral("sysinfo"), QStringLiteral("report-markdown"), QStringLiteral("--report"),
            report });
    const std::string text = markdown["markdown"];
    // rfind with position 0 tries only the start of the text, so this checks that the report
    // begins with the heading.
    EXPECT_EQ(text.rfind("# Linux 完整系统详细报告\n", 0), 0u);
    // The third cell is the badge column, empty here.
    EXPECT_NE(text.find("| 机型名称 | ThinkPad |  |\n"), std::string::npos)
        << "no badge names another machine";
}

TEST(SystemReportProbe, MergesAnInventoryFileWithTools)
{
    QTemporaryDir home;
    const QString raw = write(home, "raw.json",
        R"({"SPSoftwareDataType": [{"boot_mode": "UEFI", "system_integrity": "secure boot enabled"}],
            "SPNetworkDataType": [{"_name": "Ethernet", "interface": "eth0", "IPv4": {"Addresses": ["10.0.0.2"]}}]})");
    const QString tools = write(home, "tools.json",
        R"([{"name": "Git", "path": "/usr/bin/git", "version": "git version 2.39.5", "iconName": "arrow.triangle.branch"}])");
    const nlohmann::json report = TestSupport::probeJson(home.path(),
        { QStringLiteral("sysinfo"), QStringLiteral("report-merge"), QStringLiteral("--raw"), raw,
            QStringLiteral("--tools"), tools });
    EXPECT_EQ(report["bootMode"], "UEFI");
    // The phrase "secure boot enabled" is turned into the report's own status text.
    EXPECT_EQ(report["sipStatus"], "已启用 (Enabled)");
    EXPECT_EQ(report["networkInterfaces"][0]["bsdInterface"], "eth0");
    // The inventory has no active flag for eth0, only an address, yet the merged interface counts
    // as active.
    EXPECT_EQ(report["networkInterfaces"][0]["isActive"], true);
    EXPECT_EQ(report["devTools"][0]["version"], "git version 2.39.5");
    EXPECT_EQ(report["machineName"], "不可用") << "the initial value";

    // filePath only builds the path and creates nothing, so the raw file is really absent and the
    // probe must fail rather than print a report of initial values.
    const TestSupport::ProbeOutput missing = TestSupport::runProbe(home.path(),
        { QStringLiteral("sysinfo"), QStringLiteral("report-merge"), QStringLiteral("--raw"),
            home.filePath(QStringLiteral("none.json")) });
    EXPECT_EQ(missing.exitCode, 1);
}
