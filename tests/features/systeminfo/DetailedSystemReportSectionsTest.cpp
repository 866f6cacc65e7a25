// The report's sections: rows, fallbacks and badges per category, the search and the
// navigation's per-category counts.
#include "features/systeminfo/DetailedSystemReport.h"

#include "ReportRows.h"
#include "support/StoredRows.h"

#include <gtest/gtest.h>

using ReportRows::item;
using ReportRows::itemIds;
using ReportRows::sectionIds;

namespace {

// The 64-bit type matters: 1024 * kGiB below is 2^40, which would not fit in 32 bits.
constexpr quint64 kGiB = 1ULL << 30;
const QString kUnavailable = QStringLiteral("不可用");

// Takes the bare digits, so hex("1976D2") stands for the colour #1976D2.
QColor hex(const char *code)
{
    return QColor(QLatin1Char('#') + QLatin1String(code));
}

// Used is all that is not free unless said otherwise (a reserve for root is neither).
StorageVolumeReportItem volume(quint64 total, quint64 free, std::optional<quint64> used = {})
{
    // Only the sizes vary; the fields left out keep their defaults, and a test that needs a drive,
    // medium or health status sets it on the result. The total > free guard keeps the unsigned
    // subtraction from wrapping: for 10 GiB total and 20 GiB free, used becomes 0 instead of a
    // huge number.
    return { .name = QStringLiteral("Root"),
        .bsdName = QStringLiteral("nvme0n1p2"),
        .mountPoint = QStringLiteral("/"),
        .fileSystem = QStringLiteral("ext4"),
        .totalBytes = total,
        .freeBytes = free,
        .usedBytes = used.value_or(total > free ? total - free : 0) };
}

} // namespace

TEST(DetailedSystemReportSections, UnreadFactsShowUnavailableWithoutBadges)
{
    // Nothing is set on this report, so each row below has to come from its fallback. A badge
    // beside a fallback would claim something about a fact nobody read.
    const DetailedSystemReport report;
    const std::pair<ReportCategory, const char *> rows[] = {
        { ReportCategory::hardware, "h_model" },
        { ReportCategory::hardware, "h_chip" },
        { ReportCategory::hardware, "h_mem" },
        { ReportCategory::hardware, "h_serial" },
        { ReportCategory::cpu, "c_arch" },
        { ReportCategory::cpu, "c_cores_total" },
        // One kind of core: no performance and efficiency split to claim.
        { ReportCategory::cpu, "c_p_cores" },
        { ReportCategory::cpu, "c_e_cores" },
        { ReportCategory::cpu, "c_l1i" },
        { ReportCategory::cpu, "c_l1d" },
        { ReportCategory::cpu, "c_l2" },
        { ReportCategory::cpu, "c_line" },
        { ReportCategory::cpu, "c_thermal" },
        { ReportCategory::cpu, "c_page" },
        { ReportCategory::graphicsDisplays, "g_model" },
        { ReportCategory::graphicsDisplays, "g_cores" },
        { ReportCategory::graphicsDisplays, "g_metal" },
        { ReportCategory::graphicsDisplays, "g_feature" },
        { ReportCategory::powerBattery, "pt_sys" },
        { ReportCategory::powerBattery, "pt_disp" },
        { ReportCategory::powerBattery, "pt_disk" },
        { ReportCategory::powerBattery, "p_source" },
        { ReportCategory::powerBattery, "pt_wol" },
        { ReportCategory::audioPeripherals, "bt_st" },
        { ReportCategory::audioPeripherals, "bt_chip" },
        { ReportCategory::audioPeripherals, "bt_fw" },
        { ReportCategory::softwareDev, "sw_ver" },
        { ReportCategory::softwareDev, "sw_kernel" },
        { ReportCategory::softwareDev, "sw_boot_vol" },
        { ReportCategory::softwareDev, "sw_sip" },
        { ReportCategory::softwareDev, "sw_svm" },
        { ReportCategory::softwareDev, "sw_host" },
        { ReportCategory::softwareDev, "sw_shell" },
    };
    for (const auto &[category, id] : rows) {
        const std::optional<ReportItem> row = item(report, category, id);
        // The row must exist before it is dereferenced. This also separates a row that was dropped
        // from a row that shows its fallback; the listed ones must stay visible.
        ASSERT_TRUE(row) << id;
        EXPECT_EQ(row->value, kUnavailable) << id;
        EXPECT_FALSE(row->badge) << id;
        EXPECT_FALSE(row->badgeColor) << id;
    }
    // A fallback replaces only the value: the copy is the empty field.
    EXPECT_EQ(item(report, ReportCategory::hardware, "h_serial")->copyableText, QString());
    // An empty device list still yields one placeholder row with its own wording, unlike the
    // network category, which yields no section when it has no interfaces.
    EXPECT_EQ(item(report, ReportCategory::audioPeripherals, "aud_none")->value,
        QStringLiteral("未检测到音频设备"));
}

TEST(DetailedSystemReportSections, HardwareRows)
{
    DetailedSystemReport report;
    report.machineName = QStringLiteral("ThinkPad");
    report.chipType = QStringLiteral("Intel(R) Core(TM) i7");
    report.totalCoreCount = 6;
    // This fact is set on purpose although no row may show it; the exact list of identifier rows
    // at the end of the test would catch it.
    report.activationLockStatus = QStringLiteral("activation lock enabled");
    const QList<ReportSection> sections = report.sections(ReportCategory::hardware);
    EXPECT_EQ(
        sectionIds(sections), QStringList({ "hw_overview", "hw_identifiers", "hw_firmware" }));
    // The whole list is compared, so an added, missing or reordered row fails, including rows
    // whose fact was not set here, such as h_model.
    EXPECT_EQ(itemIds(sections.at(0)),
        QStringList({ "h_name", "h_model", "h_model_num", "h_chip", "h_proc", "h_mem" }));
    EXPECT_EQ(item(sections, QStringLiteral("h_proc"))->value, QStringLiteral("6 核"));
    // The model number has a fallback of its own, so it is not among the rows checked against
    // kUnavailable.
    EXPECT_EQ(item(sections, QStringLiteral("h_model_num"))->value, QStringLiteral("未指定"));
    EXPECT_FALSE(item(sections, QStringLiteral("h_chip"))->badge)
        << "a processor is no SoC by default";
    EXPECT_EQ(
        item(sections, QStringLiteral("h_name"))->tooltip, QStringLiteral("官方产品型号名称"));
    EXPECT_FALSE(item(sections, QStringLiteral("h_name"))->badge)
        << "no badge names another machine";
    // Facts of another system's hardware are no rows, whatever the record holds.
    EXPECT_EQ(itemIds(sections.at(1)), QStringList({ "h_serial", "h_uuid" }));
}

TEST(DetailedSystemReportSections, CpuRowsAndTheL3Row)
{
    struct Case
    {
        const char *l3;
        bool listed;
    };
    // An empty size and "0 B" both mean that there is no L3 cache, and the row is left out instead
    // of showing a fallback. The other cache rows do stay, as the test of unread facts shows for
    // c_l2 and c_line.
    for (const Case &c : { Case { "", false }, Case { "0 B", false }, Case { "8 MB", true } }) {
        DetailedSystemReport report;
        report.l3CacheSize = QString::fromLatin1(c.l3);
        // The cache rows are in the second CPU section, which is reached by position here; a
        // section inserted before it would break this lookup.
        const QStringList ids = itemIds(report.sections(ReportCategory::cpu).at(1));
        EXPECT_EQ(ids.contains(QStringLiteral("c_l3")), c.listed) << c.l3;
        EXPECT_EQ(ids.last(), QStringLiteral("c_line"));
        // Checks the place as well as the presence: c_l3 goes between c_l2 and c_line, so without
        // it c_l2 moves up to the second-last position.
        EXPECT_EQ(
            ids.at(ids.size() - 2), c.listed ? QStringLiteral("c_l3") : QStringLiteral("c_l2"));
    }

    // Both raised states share one badge, whether mild or critical, and a state that could not be
    // read gets none instead of passing for normal.
    const std::tuple<const char *, std::optional<QString>> thermal[] = {
        { "正常 (Nominal)", QStringLiteral("正常") },
        { "轻度温热 (Fair)", QStringLiteral("受限") },
        { "紧急限频 (Critical)", QStringLiteral("受限") },
        { "不可用", std::nullopt },
    };
    for (const auto &[state, badge] : thermal) {
        DetailedSystemReport report;
        // The states hold Chinese text, so they must be decoded as UTF-8; the sizes above are
        // plain ASCII, for which Latin-1 is enough.
        report.thermalState = QString::fromUtf8(state);
        EXPECT_EQ(item(report, ReportCategory::cpu, "c_thermal")->badge, badge) << state;
    }

    DetailedSystemReport report;
    report.totalCoreCount = 8;
    // A logical count of zero means unknown, and the thread row then falls back to the core count,
    // which gives 8 threads for 8 cores.
    report.logicalCoreCount = 0;
    report.isLowPowerMode = true;
    EXPECT_EQ(item(report, ReportCategory::cpu, "c_cores_total")->value, QStringLiteral("8 核心"));
    EXPECT_EQ(item(report, ReportCategory::cpu, "c_threads")->value, QStringLiteral("8 线程"));
    const ReportItem lowPower = *item(report, ReportCategory::cpu, "c_low_power");
    EXPECT_EQ(lowPower.label, QStringLiteral("低电量节能模式"));
    EXPECT_EQ(lowPower.value, QStringLiteral("已开启"));
    EXPECT_EQ(lowPower.badge, QStringLiteral("节能中"));
}

TEST(DetailedSystemReportSections, MemoryAndVolumeRows)
{
    struct Case
    {
        StorageVolumeReportItem volume;
        const char *capacity;
        const char *freeShare;
        const char *badge;
    };
    // The share is free / total on the exact byte counts. 1500 of 10000 is exactly 15% and still
    // tight, while 1501 is 15.01%, which also prints as 15.0% but is already roomy. A total of
    // zero gives 0.0% without a division, and free space above the total is not capped, hence
    // 200.0%. At 1024 GiB the unit changes to TB with two decimals. The last case reports 27 GiB
    // used although total minus free is 37, so used must come from its own field.
    const Case cases[] = {
        { volume(0, 0), "总 0.0 GB · 可用 0.0 GB · 已用 0.0 GB", "0.0% 空闲", "紧张" },
        { volume(10 * kGiB, 20 * kGiB), "总 10.0 GB · 可用 20.0 GB · 已用 0.0 GB", "200.0% 空闲",
            "充裕" },
        { volume(10000, 1500), "总 0.0 GB · 可用 0.0 GB · 已用 0.0 GB", "15.0% 空闲", "紧张" },
        { volume(10000, 1501), "总 0.0 GB · 可用 0.0 GB · 已用 0.0 GB", "15.0% 空闲", "充裕" },
        { volume(1024 * kGiB, 256 * kGiB), "总 1.00 TB · 可用 256.0 GB · 已用 768.0 GB",
            "25.0% 空闲", "充裕" },
        { volume(200 * kGiB, 163 * kGiB, 27 * kGiB), "总 200.0 GB · 可用 163.0 GB · 已用 27.0 GB",
            "81.5% 空闲", "充裕" },
    };
    for (const Case &c : cases) {
        DetailedSystemReport report;
        report.storageVolumes = { c.volume };
        const QList<ReportSection> sections = report.sections(ReportCategory::memoryStorage);
        // The title check below takes the second section, so the test stops if the volume has
        // none. The suffix 0 in vol_0 and in the row ids is the volume's index in the list.
        ASSERT_EQ(sectionIds(sections), QStringList({ "mem_overview", "vol_0" }));
        EXPECT_EQ(sections.at(1).title, QStringLiteral("Root (nvme0n1p2)"));
        EXPECT_EQ(item(sections, QStringLiteral("v_cap_0"))->value, QString::fromUtf8(c.capacity));
        const ReportItem share = *item(sections, QStringLiteral("v_free_pct_0"));
        EXPECT_EQ(share.value, QString::fromUtf8(c.freeShare));
        // The share is printed on failure because two cases show the same 15.0% and differ only in
        // the badge.
        EXPECT_EQ(share.badge, QString::fromUtf8(c.badge)) << c.freeShare;
    }

    // The drive's second line joins only what is known; 良好 only for a passing health check.
    const std::tuple<const char *, const char *, std::optional<QString>, const char *,
        std::optional<QString>>
        drives[] = {
            { "ssd", "nvme", QStringLiteral("SSD · nvme"), "PASSED", QStringLiteral("良好") },
            { "", "USB", QStringLiteral("USB"), "Verified", QStringLiteral("良好") },
            { "hdd", "", QStringLiteral("HDD"), "Failing", std::nullopt },
            { "", "", std::nullopt, "", std::nullopt },
        };
    // The medium is shown in upper case and the protocol as stored, and the separator appears only
    // when both are known. With neither, the second line is absent, not empty. PASSED and Verified
    // both count as a passing check; Failing and an unread status get no badge.
    for (const auto &[medium, protocol, second, smart, badge] : drives) {
        DetailedSystemReport report;
        // The sizes don't matter in this loop; only the three drive fields set next are checked.
        StorageVolumeReportItem v = volume(kGiB, kGiB);
        v.mediumType = QString::fromLatin1(medium);
        v.protocolType = QString::fromLatin1(protocol);
        v.smartStatus = QString::fromLatin1(smart);
        report.storageVolumes = { v };
        EXPECT_EQ(item(report, ReportCategory::memoryStorage, "v_drive_0")->secondaryValue, second);
        EXPECT_EQ(item(report, ReportCategory::memoryStorage, "v_smart_0")->badge, badge) << smart;
    }

    DetailedSystemReport report;
    report.totalMemoryBytes = 16 * kGiB;
    // Used memory is active plus wired: 1 GiB and half a GiB give 1.50 GB. Amounts this small
    // print with two decimals, while the 16 GiB total prints with one.
    report.activeMemoryBytes = kGiB;
    report.wiredMemoryBytes = kGiB / 2;
    // The ULL suffix is needed because 2048 << 20 is 2^31, one more than a 32-bit int can hold.
    // Swap stays in MB even at this size, so 2 GiB reads 2048.0 MB.
    report.swapTotalBytes = 2048ULL << 20;
    report.swapUsedBytes = 512ULL << 20;
    StorageVolumeReportItem unnamed = volume(kGiB, 0);
    // Without a name the title uses a generic word for a volume and keeps the device name in
    // brackets, so the section can still be told apart.
    unnamed.name.clear();
    report.storageVolumes = { unnamed };
    EXPECT_EQ(
        item(report, ReportCategory::memoryStorage, "m_total")->value, QStringLiteral("16.0 GB"));
    EXPECT_EQ(
        item(report, ReportCategory::memoryStorage, "m_used")->value, QStringLiteral("1.50 GB"));
    EXPECT_EQ(item(report, ReportCategory::memoryStorage, "m_swap")->value,
        QStringLiteral("已用 512.0 MB / 总量 2048.0 MB"));
    EXPECT_EQ(report.sections(ReportCategory::memoryStorage).at(1).title,
        QStringLiteral("存储宗卷 (nvme0n1p2)"));
    const ReportItem uuid = *item(report, ReportCategory::memoryStorage, "v_uuid_0");
    EXPECT_EQ(uuid.value, QStringLiteral("无"));
    // The shown value is a fallback word, but the copy is a present, empty string: an absent
    // optional would not compare equal to QString().
    EXPECT_EQ(uuid.copyableText, QString());
}

TEST(DetailedSystemReportSections, GraphicsAndDisplayTitles)
{
    DetailedSystemReport report;
    // A PC without a graphics device: the processor is no GPU.
    report.chipType = QStringLiteral("AMD EPYC 7B13");
    // The processor name is set at this point and must not be borrowed for the graphics row.
    EXPECT_EQ(item(report, ReportCategory::graphicsDisplays, "g_model")->value, kUnavailable);
    report.gpuModel = QStringLiteral("Intel UHD 620");
    // The stored value carries a spdisplays_ prefix that has to go before display; what is left,
    // i915, is shown as I915.
    report.metalSupport = QStringLiteral("spdisplays_i915");
    // No display has been added yet, so there is no display section and no placeholder for one.
    EXPECT_EQ(
        sectionIds(report.sections(ReportCategory::graphicsDisplays)), QStringList({ "gpu_core" }));
    const ReportItem model = *item(report, ReportCategory::graphicsDisplays, "g_model");
    EXPECT_EQ(model.value, QStringLiteral("Intel UHD 620"));
    EXPECT_FALSE(model.badge);
    const ReportItem driver = *item(report, ReportCategory::graphicsDisplays, "g_metal");
    EXPECT_EQ(driver.label, QStringLiteral("图形驱动"));
    EXPECT_EQ(driver.value, QStringLiteral("I915"));
    EXPECT_FALSE(driver.badge);

    // The two displays complement each other: the first has a name, vendor and production date but
    // is not the main one, the second has only the main flag and a colour space. Between them they
    // show which rows appear only when their fact is known.
    report.displays = {
        { .name = QStringLiteral("DELL U2720Q"),
            .pixels = QStringLiteral("3840 x 2160"),
            .isOnline = true,
            .vendorID = QStringLiteral("DEL"),
            .productID = QStringLiteral("41314"),
            .manufactureYear = QStringLiteral("2021"),
            .manufactureWeek = QStringLiteral("12") },
        { .isMain = true, .colorSpace = QStringLiteral("sRGB") },
    };
    const QList<ReportSection> sections = report.sections(ReportCategory::graphicsDisplays);
    ASSERT_EQ(sectionIds(sections), QStringList({ "gpu_core", "disp_0", "disp_1" }));
    // The title is the name, a space and then a star for the main display, so a secondary
    // display's title ends in that space.
    EXPECT_EQ(sections.at(1).title, QStringLiteral("DELL U2720Q "));
    // An unnamed display is numbered from 1 for the reader while its ids count from 0, so disp_1
    // is titled display 2.
    EXPECT_EQ(sections.at(2).title, QStringLiteral("显示器 2 ★"));
    // Resolution, connection and the two state rows are listed although the first two were not
    // set; vendor and date are there because this display has them, and the colour space row is
    // missing because it doesn't.
    EXPECT_EQ(itemIds(sections.at(1)),
        QStringList({ "d_pixels_0", "d_res_0", "d_main_0", "d_online_0", "d_conn_0", "d_vendor_0",
            "d_date_0" }));
    EXPECT_EQ(itemIds(sections.at(2)),
        QStringList({ "d_pixels_1", "d_res_1", "d_main_1", "d_online_1", "d_conn_1", "d_cs_1" }));
    EXPECT_EQ(item(sections, QStringLiteral("d_vendor_0"))->value,
        QStringLiteral("Vendor: DEL · Product: 41314"));
    EXPECT_EQ(item(sections, QStringLiteral("d_date_0"))->value, QStringLiteral("2021 年第 12 周"));
    const ReportItem secondary = *item(sections, QStringLiteral("d_main_0"));
    EXPECT_FALSE(secondary.badge);
    // The colour is set even without a badge, so a caller has to look at the badge itself to
    // decide whether to draw one.
    EXPECT_EQ(secondary.badgeColor, hex("1976D2"));
    EXPECT_EQ(item(sections, QStringLiteral("d_main_1"))->badge, QStringLiteral("主屏幕"));
    EXPECT_EQ(item(sections, QStringLiteral("d_pixels_1"))->value, kUnavailable);
    // This display never set isOnline, and the unset flag is shown as asleep, not as unknown.
    EXPECT_EQ(item(sections, QStringLiteral("d_online_1"))->badge, QStringLiteral("休眠"));
}

TEST(DetailedSystemReportSections, BatteryRows)
{
    struct Case
    {
        bool hasBattery;
        qint64 full;
        qint64 design;
        const char *wattage;
        QStringList ids;
        // Null means that the case expects no p_mah row, and the value check is then skipped.
        const char *capacity;
    };
    // Without a battery, p_nobat takes the place of the cycle, condition and health rows. A
    // charger rating adds p_watt, but an empty one or "0W" does not. The capacity row depends on
    // the full-charge value alone: a full charge of 0 hides it even with a design capacity of
    // 5000, while an unknown design capacity is replaced by a word.
    const Case cases[] = {
        { false, 0, 0, "", { "p_source", "p_level", "p_nobat" }, nullptr },
        { false, 0, 0, "65W", { "p_source", "p_level", "p_nobat", "p_watt" }, nullptr },
        { true, 0, 5000, "0W", { "p_source", "p_level", "p_cycle", "p_cond", "p_health_pct" },
            nullptr },
        { true, 4000, 0, "",
            { "p_source", "p_level", "p_cycle", "p_cond", "p_health_pct", "p_mah" },
            "4000 mAh / 标准" },
        { true, 4000, 5000, "",
            { "p_source", "p_level", "p_cycle", "p_cond", "p_health_pct", "p_mah" },
            "4000 mAh / 5000 mAh" },
    };
    for (const Case &c : cases) {
        DetailedSystemReport report;
        report.hasBattery = c.hasBattery;
        report.batteryFullChargeCapacityMah = c.full;
        report.batteryDesignCapacityMah = c.design;
        report.acChargerWattage = QString::fromLatin1(c.wattage);
        const QList<ReportSection> sections = report.sections(ReportCategory::powerBattery);
        EXPECT_EQ(itemIds(sections.at(0)), c.ids) << c.full << c.wattage;
        // A lookup of p_mah in a case without that row would have nothing to dereference.
        if (c.capacity) {
            EXPECT_EQ(
                item(sections, QStringLiteral("p_mah"))->value, QString::fromUtf8(c.capacity));
        }
    }

    // A machine that names no power supply: nothing is guessed, no badge stands beside it.
    DetailedSystemReport report;
    // The battery flag is false here too, but with no power source named that counts as unread, so
    // even p_nobat must say unavailable instead of claiming that there is no battery.
    for (const char *id : { "p_source", "p_level", "p_nobat", "pt_restart", "pt_wol" }) {
        const ReportItem unknown = *item(report, ReportCategory::powerBattery, id);
        EXPECT_EQ(unknown.value, QStringLiteral("不可用")) << id;
        EXPECT_FALSE(unknown.badge) << id;
    }
    // Mains named, no battery: no charge level, whatever the record's default percentage.
    report.powerSource = QStringLiteral("外接电源适配器");
    // Naming the power source is the only change since the loop, and it turns the same row from
    // unavailable into a definite statement that no battery is fitted.
    EXPECT_EQ(
        item(report, ReportCategory::powerBattery, "p_nobat")->value, QStringLiteral("未配备电池"));
    EXPECT_EQ(
        item(report, ReportCategory::powerBattery, "p_source")->badge, QStringLiteral("交流电源"));
    const ReportItem level = *item(report, ReportCategory::powerBattery, "p_level");
    EXPECT_EQ(level.value, QStringLiteral("无电池"));
    EXPECT_FALSE(level.badge);
    // From here on the same report is reused with a battery, and the mains source set above still
    // holds, so the charging badge is checked on a machine that is plugged in.
    report.hasBattery = true;
    report.isCharging = true;
    report.batteryCondition = QStringLiteral("需维护");
    report.batteryMaxCapacityPercent = 72;
    EXPECT_EQ(
        item(report, ReportCategory::powerBattery, "p_level")->badge, QStringLiteral("充电中"));
    // The condition that asks for service gets the red colour, and the health badge below carries
    // the percentage itself.
    EXPECT_EQ(item(report, ReportCategory::powerBattery, "p_cond")->badgeColor, hex("D32F2F"));
    EXPECT_EQ(item(report, ReportCategory::powerBattery, "p_health_pct")->badge,
        QStringLiteral("72% 健康"));

    // The match is exact in case: "Yes" and "1" mean on, while lower-case "yes" falls through to
    // off. Only an empty value counts as unread.
    const std::pair<const char *, const char *> restarts[] = { { "1", "是 (自动开机)" },
        { "Yes", "是 (自动开机)" }, { "yes", "否" }, { "", "不可用" } };
    for (const auto &[stored, shown] : restarts) {
        report.restartOnPowerLoss = QString::fromLatin1(stored);
        EXPECT_EQ(item(report, ReportCategory::powerBattery, "pt_restart")->value,
            QString::fromUtf8(shown));
    }
    // Only the display timer is set. The system timer next to it must stay unavailable, which
    // shows that the two rows don't share a value.
    report.sleepTimerDisplay = QStringLiteral("10");
    EXPECT_EQ(
        item(report, ReportCategory::powerBattery, "pt_disp")->value, QStringLiteral("10 分钟"));
    EXPECT_EQ(
        item(report, ReportCategory::powerBattery, "pt_sys")->value, QStringLiteral("不可用"));
}

TEST(DetailedSystemReportSections, NetworkSectionsPerInterface)
{
    DetailedSystemReport report;
    // With no interface there is nothing to list, not even a placeholder section; the Markdown
    // export then prints the bare category heading.
    EXPECT_TRUE(report.sections(ReportCategory::network).isEmpty());

    // The first interface has several addresses per family and a signal strength, but no router;
    // the second has only its names, so its rows show the fallbacks.
    report.networkInterfaces = {
        { .name = QStringLiteral("Wi-Fi"),
            .bsdInterface = QStringLiteral("wlan0"),
            .hardwareType = QStringLiteral("AirPort"),
            .macAddress = QStringLiteral("aa:bb:cc:dd:ee:ff"),
            .ipv4Addresses = { QStringLiteral("192.168.1.5"), QStringLiteral("10.0.0.2") },
            .subnetMasks = { QStringLiteral("255.255.255.0") },
            .ipv6Addresses = { QStringLiteral("fe80::1"), QStringLiteral("2001:db8::1") },
            .dnsServers = { QStringLiteral("1.1.1.1"), QStringLiteral("8.8.8.8") },
            .wifiRssi = QStringLiteral("-40") },
        { .name = QStringLiteral("Ethernet"), .bsdInterface = QStringLiteral("eth0") },
    };
    const QList<ReportSection> sections = report.sections(ReportCategory::network);
    ASSERT_EQ(sectionIds(sections), QStringList({ "net_0", "net_1" }));
    EXPECT_EQ(sections.at(0).title, QStringLiteral("Wi-Fi (wlan0)"));
    EXPECT_EQ(sections.at(0).icon, QStringLiteral("wifi"));
    EXPECT_EQ(sections.at(1).icon, QStringLiteral("network"));
    // The router row is listed although no router is set, whereas of the Wi-Fi details only the
    // signal strength, the one that was given, gets a row.
    EXPECT_EQ(itemIds(sections.at(0)),
        QStringList({ "n_mac_0", "n_ipv4_0", "n_mask_0", "n_router_0", "n_dns_0", "n_ipv6_0",
            "n_wifi_rssi_0" }));
    const ReportItem ipv4 = *item(sections, QStringLiteral("n_ipv4_0"));
    EXPECT_EQ(ipv4.value, QStringLiteral("192.168.1.5, 10.0.0.2"));
    // The value joins both IPv4 addresses, but the copy is only the first, so that a paste gives
    // one usable address. The DNS row below copies its whole list instead.
    EXPECT_EQ(ipv4.copyableText, QStringLiteral("192.168.1.5"));
    // IPv6 addresses are joined by line breaks, not commas, which is why the Markdown export has
    // to turn them into <br>.
    EXPECT_EQ(
        item(sections, QStringLiteral("n_ipv6_0"))->value, QStringLiteral("fe80::1\n2001:db8::1"));
    EXPECT_EQ(item(sections, QStringLiteral("n_dns_0"))->copyableText,
        QStringLiteral("1.1.1.1, 8.8.8.8"));
    EXPECT_FALSE(item(sections, QStringLiteral("n_wifi_rssi_0"))->badge);

    const ReportItem noAddress = *item(sections, QStringLiteral("n_ipv4_1"));
    EXPECT_EQ(noAddress.value, QStringLiteral("未分配"));
    // Absent here, not empty: with no address there is nothing to copy. The DNS row at the end of
    // this test differs, since its copy is present but empty.
    EXPECT_FALSE(noAddress.copyableText);
    EXPECT_EQ(item(sections, QStringLiteral("n_mask_1"))->value, kUnavailable);
    EXPECT_EQ(item(sections, QStringLiteral("n_router_1"))->value, QStringLiteral("未指定"));
    EXPECT_EQ(item(sections, QStringLiteral("n_dns_1"))->copyableText, QString());
}

TEST(DetailedSystemReportSections, AudioBluetoothAndSoftwareRows)
{
    DetailedSystemReport report;
    // The headset is the default for both directions, to show which role wins where; the speakers
    // have neither role, nor a sample rate.
    report.audioDevices = {
        { .name = QStringLiteral("Headset"),
            .isDefaultOutput = true,
            .isDefaultInput = true,
            .sampleRate = 44100,
            .transportType = QStringLiteral("USB") },
        { .name = QStringLiteral("Speakers"), .manufacturer = QStringLiteral("Intel") },
    };
    report.bluetoothDevices = { { .name = QStringLiteral("Mouse"),
        .address = QStringLiteral("11:22"),
        .isConnected = false,
        .rssi = QStringLiteral("-60") } };
    const QList<ReportSection> sections = report.sections(ReportCategory::audioPeripherals);
    EXPECT_EQ(sections.at(0).title, QStringLiteral("声音输入与输出设备"));
    const ReportItem headset = *item(sections, QStringLiteral("aud_0"));
    // Being the default input makes the row read as a microphone, even though the badge on the
    // same row names the default output. The rate is turned from 44100 Hz into 44.1 kHz.
    EXPECT_EQ(headset.value, QStringLiteral("麦克风输入 · 采样率 44.1 kHz"));
    EXPECT_EQ(headset.badge, QStringLiteral("默认输出"));
    // A missing maker is filled in within the joined line, so the transport after it keeps its
    // place.
    EXPECT_EQ(headset.secondaryValue, QStringLiteral("厂商: 不可用 · 传输: USB"));
    const ReportItem speakers = *item(sections, QStringLiteral("aud_1"));
    EXPECT_EQ(speakers.value, QStringLiteral("扬声器/耳机输出 · 采样率 不可用"));
    EXPECT_FALSE(speakers.badge);
    EXPECT_EQ(speakers.badgeColor, hex("7B1FA2"));
    // The controller's own rows come first, and each paired device then follows with its index as
    // suffix.
    EXPECT_EQ(itemIds(sections.at(1)),
        QStringList({ "bt_st", "bt_mac", "bt_chip", "bt_fw", "bt_dev_0" }));
    const ReportItem mouse = *item(sections, QStringLiteral("bt_dev_0"));
    EXPECT_EQ(mouse.value, QStringLiteral("蓝牙外设 · 11:22"));
    // The last known signal is shown even though the mouse is not connected; the badge then says
    // paired.
    EXPECT_EQ(mouse.secondaryValue, QStringLiteral("信号: -60 dBm"));
    EXPECT_EQ(mouse.badge, QStringLiteral("已配对"));
    EXPECT_EQ(mouse.copyableText, QStringLiteral("11:22"));

    report.bluetoothState = QStringLiteral("已开启");
    EXPECT_EQ(
        item(report, ReportCategory::audioPeripherals, "bt_st")->badge, QStringLiteral("就绪"));
    // The off state shares the characters 开启 with the on state, so a search for those two alone
    // would take it for on.
    report.bluetoothState = QStringLiteral("未开启");
    EXPECT_EQ(
        item(report, ReportCategory::audioPeripherals, "bt_st")->badge, QStringLiteral("已停用"));

    // The encryption badge stands only beside an enabled state; a disabled one gets no badge at
    // all, unlike secure boot below, which has a badge for being off.
    const std::tuple<const char *, std::optional<QString>> swaps[] = {
        { "已启用 (Enabled)", QStringLiteral("已加密") },
        { "未开启", std::nullopt },
    };
    for (const auto &[status, badge] : swaps) {
        report.secureVMStatus = QString::fromUtf8(status);
        EXPECT_EQ(item(report, ReportCategory::softwareDev, "sw_svm")->badge, badge) << status;
    }
    report.sipStatus = QStringLiteral("已停用 (Disabled)");
    const ReportItem secureBoot = *item(report, ReportCategory::softwareDev, "sw_sip");
    EXPECT_EQ(secureBoot.label, QStringLiteral("安全启动 (Secure Boot)"));
    EXPECT_EQ(secureBoot.badge, QStringLiteral("已停用"));
    report.sipStatus = QStringLiteral("已启用 (Enabled)");
    EXPECT_EQ(
        item(report, ReportCategory::softwareDev, "sw_sip")->badge, QStringLiteral("已锁定保护"));

    // The word-size badge follows the architecture.
    const std::pair<const char *, std::optional<QString>> architectures[] = {
        { "x86_64", QStringLiteral("64-bit") },
        { "aarch64", QStringLiteral("64-bit") },
        { "armv7l", std::nullopt },
    };
    // Both 64-bit names earn the badge across vendors, and the 32-bit armv7l gets none instead of
    // a different one.
    for (const auto &[architecture, badge] : architectures) {
        report.cpuArchitecture = QString::fromLatin1(architecture);
        EXPECT_EQ(item(report, ReportCategory::cpu, "c_arch")->badge, badge) << architecture;
    }

    // Without developer tools there is no empty section for them; only the system overview is
    // left.
    EXPECT_EQ(
        sectionIds(report.sections(ReportCategory::softwareDev)), QStringList({ "sw_overview" }));
    report.devTools = { { QStringLiteral("Git"), QStringLiteral("/usr/bin/git"),
        QStringLiteral("git version 2.39.5"), QStringLiteral("arrow.triangle.branch") } };
    const QList<ReportSection> software = report.sections(ReportCategory::softwareDev);
    EXPECT_EQ(software.at(0).title, QStringLiteral("Linux 操作系统与内核环境"));
    // The row's id is built from the tool's name, not from an index, so it stays the same when
    // other tools come or go. What is copied is the version, not the path.
    const ReportItem git = *item(software, QStringLiteral("dev_Git"));
    EXPECT_EQ(git.secondaryValue, QStringLiteral("安装路径: /usr/bin/git"));
    EXPECT_EQ(git.copyableText, QStringLiteral("git version 2.39.5"));
}

TEST(DetailedSystemReportSections, SearchTrimsLowerCasesAndKeepsCategoryOrder)
{
    DetailedSystemReport report;
    StorageVolumeReportItem v = volume(kGiB, kGiB / 2);
    // The medium and the drive name both contain SSD, yet the search below must list their row
    // once.
    v.mediumType = QStringLiteral("ssd");
    v.physicalDriveName = QStringLiteral("Samsung SSD 980");
    report.storageVolumes = { v };
    report.machineName = QStringLiteral("ThinkPad");
    // Both core counts are set so that the CPU rows claim a split; without them c_p_cores shows
    // its fallback and has no badge to find.
    report.performanceCoreCount = 8;
    report.efficiencyCoreCount = 4;

    // A query that is empty after trimming finds nothing; otherwise an empty text would match each
    // row.
    for (const char *blank : { "", "   ", " \n\t " })
        EXPECT_TRUE(report.searchItems(QString::fromLatin1(blank)).isEmpty()) << blank;

    const QList<ReportSearchMatch> ssd = report.searchItems(QStringLiteral("  SSD \n"));
    ASSERT_EQ(ssd.size(), 1);
    EXPECT_EQ(ssd.at(0).item.id, QStringLiteral("v_drive_0"));
    EXPECT_EQ(ssd.at(0).category, ReportCategory::memoryStorage);
    // A match carries its category and section along with the row, which tells a caller where the
    // row belongs.
    EXPECT_EQ(ssd.at(0).section.id, QStringLiteral("vol_0"));
    EXPECT_EQ(report.searchItems(QStringLiteral("ssd")), ssd);

    // Identities and tooltips are not searched.
    EXPECT_TRUE(report.searchItems(QStringLiteral("h_serial")).isEmpty());
    // This is the tooltip of h_name, whose row does exist in this report, so the empty result
    // comes from leaving tooltips out of the search.
    EXPECT_TRUE(report.searchItems(QStringLiteral("官方产品型号名称")).isEmpty());

    // A badge-only match is found, in category order.
    const QList<ReportSearchMatch> performance = report.searchItems(QStringLiteral("performance"));
    ASSERT_EQ(performance.size(), 1);
    EXPECT_EQ(performance.at(0).item.id, QStringLiteral("c_p_cores"));

    const QList<ReportSearchMatch> unavailable = report.searchItems(kUnavailable);
    // Demands enough matches for the order check to mean something; with one match or none the
    // loop would not run.
    ASSERT_GT(unavailable.size(), 5);
    // Compares each match with the one before it. Equal categories are allowed because one
    // category can hold several matches; the cast turns the enum into numbers that follow its
    // declared order.
    for (qsizetype i = 1; i < unavailable.size(); ++i)
        EXPECT_LE(int(unavailable.at(i - 1).category), int(unavailable.at(i).category));
}

TEST(DetailedSystemReportSections, NavigationCountsTheUntrimmedTextWithoutBadges)
{
    DetailedSystemReport report;
    // The brand ends in CPU with nothing after it, which is what makes the query with a trailing
    // space differ between the count and the search.
    report.cpuBrandString = QStringLiteral("AMD Ryzen 7 CPU");
    report.performanceCoreCount = 6;
    report.efficiencyCoreCount = 8;
    const auto count = [&](ReportCategory category, const char *text) {
        return categoryMatchCount(report, category, QString::fromUtf8(text));
    };
    // An empty query counts nothing, so the navigation shows no matches when there is no search
    // text.
    EXPECT_EQ(count(ReportCategory::cpu, ""), 0);
    EXPECT_EQ(count(ReportCategory::cpu, "cpu"), count(ReportCategory::cpu, "CPU"));
    EXPECT_EQ(count(ReportCategory::cpu, "cpu"), 1);
    // Trailing space: the navigation keeps it, the search drops it.
    EXPECT_EQ(count(ReportCategory::cpu, "ryzen 7 "), 1);
    // The same text without the space counts 1 above, so only the blank kept at the end makes this
    // 0.
    EXPECT_EQ(count(ReportCategory::cpu, "cpu "), 0);
    EXPECT_EQ(report.searchItems(QStringLiteral("cpu ")).size(), 1);
    // Badge only: listed by the search, not counted.
    EXPECT_EQ(count(ReportCategory::cpu, "performance"), 0);
    EXPECT_EQ(report.searchItems(QStringLiteral("performance")).size(), 1);
    // Spaces only: the search finds nothing, the count finds the rows holding a blank.
    EXPECT_TRUE(report.searchItems(QStringLiteral(" ")).isEmpty());
    // Blanks inside row texts match here because the text is used as typed, while the search trims
    // the same query down to nothing.
    EXPECT_GT(count(ReportCategory::cpu, " "), 0);
}
