// The report's records: categories, identities of the list items, equality and the initial value.
#include "features/systeminfo/DetailedSystemReport.h"

#include "support/StoredRows.h"

#include <gtest/gtest.h>

TEST(DetailedSystemReport, CategoriesReadOnlyTheirExactRawValues)
{
    const QStringList raws { "hardware", "cpu", "memoryStorage", "graphicsDisplays", "powerBattery",
        "network", "audioPeripherals", "softwareDev" };
    const QList<ReportCategory> all = EnumText::values<ReportCategory>();
    ASSERT_EQ(all.size(), 8);
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_EQ(EnumText::text(all.at(i)), raws.at(i));
        EXPECT_EQ(EnumText::value<ReportCategory>(raws.at(i)), all.at(i));
        EXPECT_EQ(ReportCategories::colorHex(all.at(i)).size(), 6);
        EXPECT_FALSE(EnumText::label(all.at(i)).isEmpty());
    }
    for (const char *other : { "Hardware", "", "CPU", "memory" })
        EXPECT_FALSE(EnumText::value<ReportCategory>(QString::fromLatin1(other))) << other;

    EXPECT_EQ(EnumText::label(ReportCategory::network), QStringLiteral("网络与接口配置"));
    EXPECT_EQ(EnumText::icon(ReportCategory::powerBattery), QStringLiteral("battery.100.bolt"));
    EXPECT_EQ(color(ReportCategory::hardware), QColor(0x5C, 0x6B, 0xC0));
    // The Linux subtitles name no macOS things.
    EXPECT_EQ(ReportCategories::subtitle(ReportCategory::softwareDev),
        QStringLiteral("发行版版本、Linux 内核、安全启动与工具链版本"));
    EXPECT_EQ(ReportCategories::subtitle(ReportCategory::graphicsDisplays),
        QStringLiteral("GPU 型号、图形驱动与外接显示器规格"));
}

TEST(DetailedSystemReport, ListItemsIdentities)
{
    StorageVolumeReportItem volume;
    EXPECT_EQ(volume.id(), QString());
    volume.bsdName = QStringLiteral("sda1");
    EXPECT_EQ(volume.id(), QStringLiteral("sda1"));
    volume.volumeUUID = QStringLiteral("A-B");
    EXPECT_EQ(volume.id(), QStringLiteral("A-B"));

    DisplayDeviceReportItem first { .name = QStringLiteral("DELL"),
        .pixels = QStringLiteral("2560 x 1440"),
        .resolution = QStringLiteral("1280 x 720 @ 60.00Hz") };
    DisplayDeviceReportItem second = first;
    second.isMain = true;
    EXPECT_EQ(first.id(), second.id());
    EXPECT_EQ(first.id(), QStringLiteral("DELL_2560 x 1440_1280 x 720 @ 60.00Hz"));

    NetworkInterfaceReportItem network { .name = QStringLiteral("Wi-Fi") };
    EXPECT_EQ(network.id(), QStringLiteral("Wi-Fi"));
    network.bsdInterface = QStringLiteral("wlan0");
    EXPECT_EQ(network.id(), QStringLiteral("wlan0"));

    const std::pair<double, const char *> rates[] = {
        { 44100, "Speaker_Built-in_44100.0" },
        { 0, "Speaker_Built-in_0.0" },
        { 48000, "Speaker_Built-in_48000.0" },
        { 44100.5, "Speaker_Built-in_44100.5" },
    };
    for (const auto &[rate, id] : rates) {
        AudioDeviceReportItem audio { .name = QStringLiteral("Speaker"),
            .sampleRate = rate,
            .transportType = QStringLiteral("Built-in") };
        EXPECT_EQ(audio.id(), QLatin1String(id));
    }

    BluetoothDeviceReportItem device { .name = QStringLiteral("Mouse") };
    EXPECT_EQ(device.id(), QStringLiteral("Mouse"));
    device.address = QStringLiteral("AA:BB");
    EXPECT_EQ(device.id(), QStringLiteral("AA:BB"));
    EXPECT_EQ((DevToolReportItem { .name = QStringLiteral("Git") }.id()), QStringLiteral("Git"));
}

TEST(DetailedSystemReport, ItemsCompareEveryFieldIncludingTheBadgeColour)
{
    ReportItem a {
        .id = QStringLiteral("x"), .label = QStringLiteral("L"), .value = QStringLiteral("V")
    };
    ReportItem b = a;
    EXPECT_EQ(a, b);
    b.badgeColor = QColor(0x2E, 0x7D, 0x32);
    EXPECT_NE(a, b);
    a.badgeColor = QColor(0xD3, 0x2F, 0x2F);
    EXPECT_NE(a, b);
    b.badgeColor = a.badgeColor;
    b.copyableText = QString();
    EXPECT_NE(a, b) << "an empty copy text differs from none";
}

TEST(DetailedSystemReport, TheInitialReportClaimsNothingAboutTheMachine)
{
    const DetailedSystemReport report;
    const QString unavailable = QStringLiteral("不可用");
    EXPECT_EQ(report.machineName, unavailable);
    EXPECT_EQ(report.cpuArchitecture, unavailable);
    EXPECT_EQ(report.byteOrder, unavailable);
    EXPECT_EQ(report.thermalState, unavailable);
    EXPECT_EQ(report.bluetoothState, unavailable);
    EXPECT_EQ(report.sipStatus, unavailable);
    EXPECT_EQ(report.secureVMStatus, unavailable);
    EXPECT_EQ(report.memoryPageSize, 16384u);
    EXPECT_EQ(report.batteryPercentage, 100);
    EXPECT_EQ(report.batteryCondition, QStringLiteral("正常"));
    EXPECT_TRUE(report.storageVolumes.isEmpty());
}

TEST(DetailedSystemReport, CapacityTexts)
{
    // Binary multiples; the threshold is tested before formatting.
    constexpr quint64 kGiB = 1ULL << 30;
    const std::pair<quint64, const char *> cases[] = {
        { 0, "0.0 GB" },
        { kGiB * 1024, "1.00 TB" },
        { quint64(999.96 * double(kGiB)), "1000.0 GB" },
        { kGiB * 1000, "0.98 TB" },
        { kGiB / 2, "0.5 GB" },
        { 1'000'000'000, "0.9 GB" },
    };
    for (const auto &[bytes, text] : cases)
        EXPECT_EQ(formatReportCapacity(bytes), QString::fromLatin1(text)) << bytes;
}
