// The rows of the detailed report: every label, value format, fallback and badge of a category,
// the search over all categories and the navigation's per-category count.
#include "features/systeminfo/DetailedSystemReport.h"

#include "features/systeminfo/SystemMetrics.h"

#include "core/Theme.h"

namespace {

// The marker that rows are compared with by text, so a field still holding its default
// kReportUnavailable is recognised as well as a fallback chosen here. It is built during static
// initialisation, so no report may be built before that.
const QString kUnavailable = QString::fromUtf16(kReportUnavailable);

// Only an empty text takes the fallback; a text of blanks counts as a value.
QString orElse(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value;
}

QString orUnavailable(const QString &value)
{
    return orElse(value, kUnavailable);
}

// The format must take exactly one double. Unlike formatReportCapacity this never changes to TB:
// 2048 GiB with "%.1f GB" reads "2048.0 GB".
QString gigabytes(const char *format, quint64 bytes)
{
    return QString::asprintf(format, double(bytes) / kBytesPerGiB);
}

// One row, built field by field: Row(id, label, value).mono().badge("…", "2E7D32").
class Row final
{
public:
    Row(QString id, QString label, QString value)
    {
        m_item.id = std::move(id);
        m_item.label = std::move(label);
        m_item.value = std::move(value);
    }

    Row &mono()
    {
        m_item.isMonospaced = true;
        return *this;
    }
    // Sets text and colour together. It may be called without checking the value first, because
    // the conversion to ReportItem removes both when the value turns out to be unavailable.
    Row &badge(const QString &text, const char *hex)
    {
        m_item.badge = text;
        return tint(hex);
    }
    // A badge colour without a badge.
    Row &tint(const char *hex)
    {
        m_item.badgeColor = colorFromHex(QLatin1String(hex));
        return *this;
    }
    // The copy text is separate from the shown value. Callers pass the raw field, so a row that
    // shows a fallback such as "未指定" holds an empty text here and not the words of the fallback.
    Row &copy(const QString &text)
    {
        m_item.copyableText = text;
        return *this;
    }
    Row &second(const QString &text)
    {
        m_item.secondaryValue = text;
        return *this;
    }
    Row &tooltip(const QString &text)
    {
        m_item.tooltip = text;
        return *this;
    }

    // No badge stands beside a value that could not be read.
    operator ReportItem() const
    {
        // Runs when a Row is put into a list of ReportItem. It works on a copy, so the Row itself
        // keeps its badge. The test is on the whole value: "不可用" alone loses badge and colour,
        // while an audio row whose value merely ends in "采样率 不可用" keeps them. Second line, tooltip
        // and copy text stay in both cases.
        ReportItem item = m_item;
        if (item.value == kUnavailable) {
            item.badge.reset();
            item.badgeColor.reset();
        }
        return item;
    }

private:
    ReportItem m_item;
};

// Gives the rows of repeated sections distinct ids: prefix "v_mount_" with index 0 gives
// "v_mount_0", with index 1 "v_mount_1". The index is the position in the report's list, so an id
// moves to another device when the order changes.
QString indexed(const char *prefix, qsizetype index)
{
    return QLatin1String(prefix) + QString::number(index);
}

// For the sections with a fixed id. The braces fill ReportSection by position, so the order id,
// title, icon, items must match its fields. Volumes, displays and interfaces fill it directly, as
// their ids come from indexed.
ReportSection section(const char *id, QString title, const char *icon, QList<ReportItem> items)
{
    return { QLatin1String(id), std::move(title), QString::fromLatin1(icon), std::move(items) };
}

// These rows are present for every machine; a missing value becomes a placeholder and does not
// remove its row. The machine name goes in unchecked because its field starts as "不可用". The core
// specification falls back to the core count, so a count of 8 reads "8 核".
QList<ReportSection> hardwareSections(const DetailedSystemReport &r)
{
    return {
        section("hw_overview", QStringLiteral("基本硬件规格"), "desktopcomputer",
            {
                Row(QStringLiteral("h_name"), QStringLiteral("机型名称"), r.machineName)
                    .tooltip(QStringLiteral("官方产品型号名称")),
                Row(QStringLiteral("h_model"), QStringLiteral("机型标识符"),
                    orUnavailable(r.machineModel))
                    .mono()
                    .tooltip(QStringLiteral("主板与固件机型标识符")),
                Row(QStringLiteral("h_model_num"), QStringLiteral("部件编号 / 机型代码"),
                    orElse(r.modelNumber, QStringLiteral("未指定")))
                    .mono(),
                Row(QStringLiteral("h_chip"), QStringLiteral("芯片 / SoC"),
                    orUnavailable(r.chipType)),
                Row(QStringLiteral("h_proc"), QStringLiteral("核心规格"),
                    orElse(r.processorDescription,
                        QString::number(r.totalCoreCount) + QStringLiteral(" 核"))),
                Row(QStringLiteral("h_mem"), QStringLiteral("统一内存总量"),
                    orUnavailable(r.physicalMemory))
                    .mono(),
            }),
        section("hw_identifiers", QStringLiteral("设备识别与主板标识"), "barcode.viewfinder",
            {
                Row(QStringLiteral("h_serial"), QStringLiteral("硬件序列号 (Serial)"),
                    orUnavailable(r.serialNumber))
                    .mono()
                    .copy(r.serialNumber),
                Row(QStringLiteral("h_uuid"), QStringLiteral("平台硬件 UUID"),
                    orUnavailable(r.platformUUID))
                    .mono()
                    .copy(r.platformUUID),
                // A provisioning UDID and an activation lock belong to another system's
                // hardware: a PC has neither, so no row claims a state of them.
            }),
        section("hw_firmware", QStringLiteral("固件与引导环境"), "lock.shield",
            {
                Row(QStringLiteral("h_boot_rom"), QStringLiteral("引导 ROM 版本 (Boot ROM)"),
                    orUnavailable(r.bootRomVersion))
                    .mono(),
                Row(QStringLiteral("h_os_loader"), QStringLiteral("OS 载入器版本 (OS Loader)"),
                    orUnavailable(r.osLoaderVersion))
                    .mono(),
            }),
    };
}

QList<ReportSection> cpuSections(const DetailedSystemReport &r)
{
    // A logical count below 1 means it was not read, and the core count stands in: logical 0 with
    // 8 cores gives "8 线程".
    const qint64 threads = r.logicalCoreCount >= 1 ? r.logicalCoreCount : r.totalCoreCount;
    // The cache rows are collected before the sections because one of them is optional. An L1 or
    // L2 size that was not read still has its row, with "不可用".
    QList<ReportItem> caches {
        Row(QStringLiteral("c_l1i"), QStringLiteral("L1 指令缓存"),
            orUnavailable(r.l1InstructionCache))
            .mono(),
        Row(QStringLiteral("c_l1d"), QStringLiteral("L1 数据缓存"), orUnavailable(r.l1DataCache))
            .mono(),
        Row(QStringLiteral("c_l2"), QStringLiteral("L2 统一缓存"), orUnavailable(r.l2CacheSize))
            .mono(),
    };
    // An L3 size that is empty or "0 B" leaves the row out altogether, since a CPU may have no
    // such cache.
    if (!r.l3CacheSize.isEmpty() && r.l3CacheSize != QLatin1String("0 B"))
        caches.append(
            Row(QStringLiteral("c_l3"), QStringLiteral("L3 共享缓存"), r.l3CacheSize).mono());
    // Appended after the L3 test so that the line size stays the last row whether or not there is
    // an L3 row.
    caches.append(Row(QStringLiteral("c_line"), QStringLiteral("缓存行大小 (Cache Line)"),
        orUnavailable(r.cacheLineSize))
                      .mono());

    // The word size is read off the architecture's name (x86_64, aarch64, ppc64le ...).
    Row architecture(QStringLiteral("c_arch"), QStringLiteral("指令集架构"), r.cpuArchitecture);
    // "x86_64" and "aarch64" get the badge, "i686" gets none. No badge for 32 bits is claimed, as
    // the name alone does not say so here.
    if (r.cpuArchitecture.contains(QLatin1String("64")))
        architecture.badge(QStringLiteral("64-bit"), "1976D2");

    // A text that merely contains "正常" counts as normal. The default "不可用" does not, so it takes
    // the branch with the badge "受限"; the conversion of the row then drops that badge, and an
    // unread state is not reported as throttled.
    const bool normal = r.thermalState.contains(QStringLiteral("正常"));
    // Both counts must be above 0. With 8 performance cores and 0 efficiency cores, both rows read
    // "不可用", and the badges set on them below disappear in the conversion. The total is shown in
    // its own row either way.
    const bool hybrid = r.performanceCoreCount > 0 && r.efficiencyCoreCount > 0;
    return {
        section("cpu_arch", QStringLiteral("微架构与拓扑结构"), "cpu",
            {
                Row(QStringLiteral("c_brand"), QStringLiteral("处理器商标"),
                    orElse(r.cpuBrandString, r.chipType)),
                architecture,
                Row(QStringLiteral("c_cores_total"), QStringLiteral("核心总数"),
                    r.totalCoreCount > 0
                        ? QString::number(r.totalCoreCount) + QStringLiteral(" 核心")
                        : kUnavailable),
                // A CPU of one kind of core has neither count.
                Row(QStringLiteral("c_p_cores"), QStringLiteral("高性能核心 (P-Cores)"),
                    hybrid ? QString::number(r.performanceCoreCount) + QStringLiteral(" 核心")
                           : kUnavailable)
                    .badge(QStringLiteral("Performance"), "E64A19"),
                Row(QStringLiteral("c_e_cores"), QStringLiteral("高能效核心 (E-Cores)"),
                    hybrid ? QString::number(r.efficiencyCoreCount) + QStringLiteral(" 核心")
                           : kUnavailable)
                    .badge(QStringLiteral("Efficiency"), "2E7D32"),
                Row(QStringLiteral("c_threads"), QStringLiteral("逻辑线程数"),
                    QString::number(threads) + QStringLiteral(" 线程"))
                    .mono(),
                Row(QStringLiteral("c_order"), QStringLiteral("字节存储顺序"), r.byteOrder),
            }),
        section("cpu_cache", QStringLiteral("多级高速缓存架构"), "square.3.layers.3d.down.right",
            caches),
        section("cpu_runtime", QStringLiteral("运行时状态与节流监测"), "flame",
            {
                normal ? Row(
                    QStringLiteral("c_thermal"), QStringLiteral("芯片动态热状态"), r.thermalState)
                             .badge(QStringLiteral("正常"), "2E7D32")
                       : Row(QStringLiteral("c_thermal"), QStringLiteral("芯片动态热状态"),
                           r.thermalState)
                             .badge(QStringLiteral("受限"), "E64A19"),
                r.isLowPowerMode ? Row(QStringLiteral("c_low_power"),
                    QStringLiteral("低电量节能模式"), QStringLiteral("已开启"))
                                       .badge(QStringLiteral("节能中"), "F57C00")
                                 : Row(QStringLiteral("c_low_power"),
                                     QStringLiteral("低电量节能模式"), QStringLiteral("已关闭"))
                                       .badge(QStringLiteral("全速"), "1976D2"),
                Row(QStringLiteral("c_page"), QStringLiteral("内存分页粒度"),
                    orUnavailable(r.pageSize))
                    .mono(),
            }),
    };
}

// Builds the section of one volume. The position i ends up in the section's id and in the id of
// every row, so two volumes never share an id within one report.
ReportSection volumeSection(const StorageVolumeReportItem &v, qsizetype i)
{
    // Taken as measured, not as total minus free, since blocks reserved for root are in neither
    // number. With 100 GB in total, 40 used and 55 free, the difference would claim 45 used.
    const quint64 used = v.usedBytes;
    // The test for 0 avoids dividing by zero, which would print a value that is not a number; a
    // volume of unknown size shows 0.0%.
    const double freeShare
        = v.totalBytes == 0 ? 0 : double(v.freeBytes) / double(v.totalBytes) * 100;
    // The limit itself is not roomy: 15 free of 100 gives "紧张", 16 of 100 gives "充裕". The
    // unrounded share is compared, so 15.04% is shown as "15.0%" and still counts as roomy.
    const bool roomy = v.totalBytes != 0 && freeShare > 15;

    // Collected in a list so that the separator appears only between two known parts: "ssd" and
    // "NVMe" give "SSD · NVMe", the medium alone gives "SSD". Only the medium is upper-cased.
    QStringList driveParts;
    if (!v.mediumType.isEmpty())
        driveParts.append(v.mediumType.toUpper());
    if (!v.protocolType.isEmpty())
        driveParts.append(v.protocolType);
    Row drive(
        indexed("v_drive_", i), QStringLiteral("物理驱动介质"), orUnavailable(v.physicalDriveName));
    // With neither part known the second line stays unset instead of becoming an empty text, so
    // searches and the Markdown export skip it.
    if (!driveParts.isEmpty())
        drive.second(driveParts.join(QStringLiteral(" · ")));

    // The lower-cased copy serves the comparison only; the row shows the status as it was read.
    const QString smart = v.smartStatus.toLower();
    Row health(indexed("v_smart_", i), QStringLiteral("S.M.A.R.T. 健康状态"),
        orUnavailable(v.smartStatus));
    // "Verified" and "PASSED" both get the badge. Any status without these words is shown without
    // one, so the row makes no judgement about a text it does not know.
    if (smart.contains(QLatin1String("verified")) || smart.contains(QLatin1String("passed")))
        health.badge(QStringLiteral("良好"), "2E7D32");

    // A volume without a name is titled with the fallback and its device, as in "存储宗卷 (sda1)". The
    // copy text of the UUID row is the raw field, so "无" is never what gets copied.
    return {
        indexed("vol_", i),
        orElse(v.name, QStringLiteral("存储宗卷")) + QStringLiteral(" (") + v.bsdName
            + QLatin1Char(')'),
        QStringLiteral("internaldrive"),
        {
            Row(indexed("v_mount_", i), QStringLiteral("挂载路径 (Mount Point)"), v.mountPoint)
                .mono(),
            Row(indexed("v_fs_", i), QStringLiteral("文件系统格式"), v.fileSystem)
                .badge(v.fileSystem, "1976D2"),
            Row(indexed("v_cap_", i), QStringLiteral("容量总览"),
                QStringLiteral("总 ") + formatReportCapacity(v.totalBytes)
                    + QStringLiteral(" · 可用 ") + formatReportCapacity(v.freeBytes)
                    + QStringLiteral(" · 已用 ") + formatReportCapacity(used))
                .mono(),
            Row(indexed("v_free_pct_", i), QStringLiteral("剩余空间占比"),
                QString::asprintf("%.1f%% ", freeShare) + QStringLiteral("空闲"))
                .badge(roomy ? QStringLiteral("充裕") : QStringLiteral("紧张"),
                    roomy ? "2E7D32" : "D32F2F"),
            drive,
            health,
            Row(indexed("v_uuid_", i), QStringLiteral("宗卷唯一 UUID"),
                orElse(v.volumeUUID, QStringLiteral("无")))
                .mono()
                .copy(v.volumeUUID),
        },
    };
}

QList<ReportSection> memoryStorageSections(const DetailedSystemReport &r)
{
    // Use is the sum of four counters and not the total minus free memory. Wired and compressed
    // memory also have rows of their own below; they are already part of this sum and must not be
    // added to it again.
    const quint64 used = r.activeMemoryBytes + r.inactiveMemoryBytes + r.wiredMemoryBytes
        + r.compressedMemoryBytes;
    // The memory section comes first and is always there; the volumes follow in the report's
    // order, so a machine without volumes still has one section.
    QList<ReportSection> sections {
        section("mem_overview", QStringLiteral("统一内存与虚拟内存 (Unified Memory)"), "memorychip",
            {
                Row(QStringLiteral("m_total"), QStringLiteral("物理内存总容量"),
                    gigabytes("%.1f GB", r.totalMemoryBytes))
                    .mono(),
                Row(QStringLiteral("m_used"), QStringLiteral("当前使用中"),
                    gigabytes("%.2f GB", used))
                    .mono(),
                Row(QStringLiteral("m_free"), QStringLiteral("空闲与缓冲空间"),
                    gigabytes("%.2f GB", r.freeMemoryBytes))
                    .mono(),
                Row(QStringLiteral("m_wired"), QStringLiteral("联动内存 (Wired)"),
                    gigabytes("%.2f GB", r.wiredMemoryBytes))
                    .mono(),
                Row(QStringLiteral("m_compressed"), QStringLiteral("压缩内存 (Compressed)"),
                    gigabytes("%.2f GB", r.compressedMemoryBytes))
                    .mono(),
                Row(QStringLiteral("m_swap"), QStringLiteral("磁盘交换分区 (Swap)"),
                    QStringLiteral("已用 ")
                        + QString::asprintf("%.1f MB", double(r.swapUsedBytes) / kBytesPerMiB)
                        + QStringLiteral(" / 总量 ")
                        + QString::asprintf("%.1f MB", double(r.swapTotalBytes) / kBytesPerMiB))
                    .mono(),
            }),
    };
    for (qsizetype i = 0; i < r.storageVolumes.size(); ++i)
        sections.append(volumeSection(r.storageVolumes.at(i), i));
    return sections;
}

// The first five rows are always present. Colour space, vendor and production date are added only
// when known, in contrast to the pixels and the connection, which say "不可用".
ReportSection displaySection(const DisplayDeviceReportItem &d, qsizetype i)
{
    QList<ReportItem> rows {
        Row(indexed("d_pixels_", i), QStringLiteral("物理原生像素"), orUnavailable(d.pixels))
            .mono(),
        Row(indexed("d_res_", i), QStringLiteral("UI 缩放渲染分辨率"), d.resolution).mono(),
        d.isMain
            ? Row(indexed("d_main_", i), QStringLiteral("主显示屏"), QStringLiteral("是 (主屏幕)"))
                  .badge(QStringLiteral("主屏幕"), "1976D2")
            : Row(indexed("d_main_", i), QStringLiteral("主显示屏"), QStringLiteral("否 (副屏幕)"))
                  .tint("1976D2"),
        Row(indexed("d_online_", i), QStringLiteral("连接状态"),
            d.isOnline ? QStringLiteral("联机使用中") : QStringLiteral("脱机"))
            .badge(d.isOnline ? QStringLiteral("活跃") : QStringLiteral("休眠"), "2E7D32"),
        Row(indexed("d_conn_", i), QStringLiteral("接口协议"), orUnavailable(d.connectionType)),
    };
    if (!d.colorSpace.isEmpty())
        rows.append(Row(indexed("d_cs_", i), QStringLiteral("色彩空间"), d.colorSpace));
    // The vendor decides for both ids: a product ID without a vendor ID is not shown.
    if (!d.vendorID.isEmpty())
        rows.append(Row(indexed("d_vendor_", i), QStringLiteral("厂商代码与产品 ID"),
            QStringLiteral("Vendor: ") + d.vendorID + QStringLiteral(" · Product: ") + d.productID)
                        .mono());
    // The year decides for the whole row, with the week placed inside the text: year "2021" and
    // week "14" give "2021 年第 14 周".
    if (!d.manufactureYear.isEmpty())
        rows.append(Row(indexed("d_date_", i), QStringLiteral("生产批次"),
            d.manufactureYear + QStringLiteral(" 年第 ") + d.manufactureWeek
                + QStringLiteral(" 周")));

    // The fallback name counts from 1 while the ids count from 0, so the first nameless display is
    // "显示器 1" in section "disp_0".
    const QString name = orElse(d.name, QStringLiteral("显示器 ") + QString::number(i + 1));
    return { indexed("disp_", i),
        name + QLatin1Char(' ') + (d.isMain ? QStringLiteral("★") : QString()),
        QStringLiteral("display"), rows };
}

QList<ReportSection> graphicsSections(const DetailedSystemReport &r)
{
    // A copy, because remove changes the string in place and the report is const.
    QString driver = r.metalSupport;
    // Must come before toUpper in the driver row, as the search is case-sensitive and would miss
    // an upper-cased prefix. "spdisplays_supported" becomes "SUPPORTED"; a text that was only the
    // prefix becomes empty and reads "不可用".
    driver.remove(QStringLiteral("spdisplays_"));
    // The GPU section is built even without a graphics device, so the category is never empty. The
    // displays follow, each as a section of its own.
    QList<ReportSection> sections {
        section("gpu_core", QStringLiteral("GPU 芯片与图形引擎"), "cube.fill",
            {
                // Never the processor's name: without a graphics device the row says so.
                Row(QStringLiteral("g_model"), QStringLiteral("图形处理器 (GPU)"),
                    orUnavailable(r.gpuModel)),
                Row(QStringLiteral("g_cores"), QStringLiteral("GPU 核心数量"),
                    r.gpuCores.isEmpty() ? kUnavailable : r.gpuCores + QStringLiteral(" 核"))
                    .mono(),
                Row(QStringLiteral("g_metal"), QStringLiteral("图形驱动"),
                    orUnavailable(driver.toUpper())),
                Row(QStringLiteral("g_feature"), QStringLiteral("硬件图形特性"), kUnavailable),
            }),
    };
    for (qsizetype i = 0; i < r.displays.size(); ++i)
        sections.append(displaySection(r.displays.at(i), i));
    return sections;
}

// The unit is added only to a value that was read: "15" gives "15 分钟", while an empty text returns
// the fallback without a unit.
QString minutes(const QString &value, const QString &fallback)
{
    return value.isEmpty() ? fallback : value + QStringLiteral(" 分钟");
}

QList<ReportSection> powerSections(const DetailedSystemReport &r)
{
    // A machine that names no power supply and no battery says nothing of its power.
    const bool powerKnown = r.hasBattery || !r.powerSource.isEmpty();
    // The battery is tested before the charge is read. batteryPercentage starts at 100, so without
    // that test a machine with no battery would show a full one. When neither battery nor power
    // source is known, the level is "不可用"; with a known source and no battery it is "无电池".
    QList<ReportItem> status {
        Row(QStringLiteral("p_source"), QStringLiteral("当前供电来源"),
            orUnavailable(r.powerSource))
            .badge(r.hasBattery ? QStringLiteral("电池") : QStringLiteral("交流电源"), "F57C00"),
        !r.hasBattery      ? Row(QStringLiteral("p_level"), QStringLiteral("当前电量百分比"),
            powerKnown ? QStringLiteral("无电池") : kUnavailable)
            : r.isCharging ? Row(QStringLiteral("p_level"), QStringLiteral("当前电量百分比"),
                  QString::number(r.batteryPercentage) + QLatin1Char('%'))
                                 .badge(QStringLiteral("充电中"), "2E7D32")
                           : Row(QStringLiteral("p_level"), QStringLiteral("当前电量百分比"),
                               QString::number(r.batteryPercentage) + QLatin1Char('%'))
                                 .badge(QStringLiteral("正常"), "1976D2"),
    };
    // The battery rows exist only with a battery, because the defaults of their fields, such as
    // condition "正常" and capacity 100, would otherwise read like measurements.
    if (!r.hasBattery) {
        status.append(Row(QStringLiteral("p_nobat"), QStringLiteral("内置电池"),
            powerKnown ? QStringLiteral("未配备电池") : kUnavailable));
    } else {
        // An exact comparison, unlike that of the thermal state: any other text, even a longer one
        // holding "正常", gets the badge "需维护".
        const bool healthy = r.batteryCondition == QStringLiteral("正常");
        status.append(Row(QStringLiteral("p_cycle"), QStringLiteral("电池充放电循环次数"),
            QString::number(r.batteryCycleCount) + QStringLiteral(" 次"))
                          .mono());
        status.append(
            Row(QStringLiteral("p_cond"), QStringLiteral("电池健康状况"), r.batteryCondition)
                .badge(healthy ? QStringLiteral("正常") : QStringLiteral("需维护"),
                    healthy ? "2E7D32" : "D32F2F"));
        // Used twice, so that value and badge cannot differ: 92 gives "92%" and the badge "92%
        // 健康".
        const QString percent = QString::number(r.batteryMaxCapacityPercent) + QLatin1Char('%');
        status.append(
            Row(QStringLiteral("p_health_pct"), QStringLiteral("电池最大容量百分比"), percent)
                .badge(percent + QStringLiteral(" 健康"), "2E7D32"));
        // The row depends on the full-charge capacity alone. With 4500 known and no design
        // capacity it reads "4500 mAh / 标准"; without a full-charge capacity there is no row, even
        // if the design capacity is known.
        if (r.batteryFullChargeCapacityMah >= 1) {
            const QString design = r.batteryDesignCapacityMah >= 1
                ? QString::number(r.batteryDesignCapacityMah) + QStringLiteral(" mAh")
                : QStringLiteral("标准");
            status.append(Row(QStringLiteral("p_mah"), QStringLiteral("满电容量 / 设计容量"),
                QString::number(r.batteryFullChargeCapacityMah) + QStringLiteral(" mAh / ")
                    + design)
                              .mono());
        }
    }
    // "0W" stands for an unknown wattage just as the empty text does, and neither gets a row.
    if (!r.acChargerWattage.isEmpty() && r.acChargerWattage != QLatin1String("0W"))
        status.append(
            Row(QStringLiteral("p_watt"), QStringLiteral("适配器额定供电功率"), r.acChargerWattage)
                .mono());

    // Neither setting is read on Linux unless the profiler data names it: nothing read is
    // "不可用", never "off".
    const bool restarts = r.restartOnPowerLoss.contains(QLatin1String("Yes"))
        || r.restartOnPowerLoss == QLatin1String("1");
    const bool wakes = r.wakeOnLAN.contains(QLatin1String("Yes"));
    // Three outcomes: an empty setting is "不可用", a text holding "Yes" is "已启用", and any other text
    // is "未启用". Testing for empty first keeps an unread setting from being shown as off.
    Row wakeOnLan(QStringLiteral("pt_wol"), QStringLiteral("局域网唤醒支持 (Wake-on-LAN)"),
        r.wakeOnLAN.isEmpty() ? kUnavailable
            : wakes           ? QStringLiteral("已启用")
                              : QStringLiteral("未启用"));
    // Only an enabled setting gets a badge. The colour set in the other branch survives for "未启用"
    // and is cleared by the conversion for "不可用".
    if (wakes)
        wakeOnLan.badge(QStringLiteral("WoL 开启"), "2E7D32");
    else
        wakeOnLan.tint("2E7D32");

    return {
        section("p_stat", QStringLiteral("电源状态与电池健康度"), "bolt.batteryblock.fill", status),
        section("p_timers", QStringLiteral("电源管理与节能策略 (Energy Policy)"),
            "clock.arrow.circlepath",
            {
                Row(QStringLiteral("pt_sys"), QStringLiteral("系统休眠闲置倒计时"),
                    minutes(r.sleepTimerSystem, kUnavailable)),
                Row(QStringLiteral("pt_disp"), QStringLiteral("显示器休眠倒计时"),
                    minutes(r.sleepTimerDisplay, kUnavailable)),
                Row(QStringLiteral("pt_disk"), QStringLiteral("磁盘休眠倒计时"),
                    minutes(r.sleepTimerDisk, kUnavailable)),
                Row(QStringLiteral("pt_restart"), QStringLiteral("异常断电后自动开机"),
                    r.restartOnPowerLoss.isEmpty() ? kUnavailable
                        : restarts                 ? QStringLiteral("是 (自动开机)")
                                                   : QStringLiteral("否")),
                wakeOnLan,
            }),
    };
}

ReportSection interfaceSection(const NetworkInterfaceReportItem &n, qsizetype i)
{
    // Built ahead of the list because its copy text depends on a condition, which a chain of calls
    // inside the list could not express.
    Row ipv4(indexed("n_ipv4_", i), QStringLiteral("IPv4 本地地址"),
        n.ipv4Addresses.isEmpty() ? QStringLiteral("未分配")
                                  : n.ipv4Addresses.join(QStringLiteral(", ")));
    ipv4.mono();
    // first() must not be called on an empty list. With several addresses the row shows all of
    // them, joined by commas, but copies only the first.
    if (!n.ipv4Addresses.isEmpty())
        ipv4.copy(n.ipv4Addresses.first());
    // Joining an empty list gives an empty text, so the fallbacks also cover lists without
    // entries. They differ on purpose of meaning: a missing mask is "不可用", a missing router "未指定",
    // and missing DNS servers read "系统自动分配".
    QList<ReportItem> rows {
        Row(indexed("n_mac_", i), QStringLiteral("硬件物理 MAC 地址"), orUnavailable(n.macAddress))
            .mono()
            .copy(n.macAddress),
        ipv4,
        Row(indexed("n_mask_", i), QStringLiteral("子网掩码 (Subnet Mask)"),
            orUnavailable(n.subnetMasks.join(QStringLiteral(", "))))
            .mono(),
        Row(indexed("n_router_", i), QStringLiteral("默认路由器 / 网关"),
            orElse(n.routerAddress, QStringLiteral("未指定")))
            .mono()
            .copy(n.routerAddress),
        Row(indexed("n_dns_", i), QStringLiteral("DNS 域名服务器"),
            orElse(n.dnsServers.join(QStringLiteral(", ")), QStringLiteral("系统自动分配")))
            .mono()
            .copy(n.dnsServers.join(QStringLiteral(", "))),
    };
    // One address per line. The Markdown export turns these line breaks into "<br>", so the table
    // row holds together.
    if (!n.ipv6Addresses.isEmpty())
        rows.append(Row(indexed("n_ipv6_", i), QStringLiteral("IPv6 全局 / 本地地址"),
            n.ipv6Addresses.join(QLatin1Char('\n')))
                        .mono());
    // Each Wi-Fi row depends on its own field and not on the hardware type, so a partly read
    // connection shows just the parts that were found.
    if (!n.wifiSSID.isEmpty())
        rows.append(
            Row(indexed("n_wifi_ssid_", i), QStringLiteral("Wi-Fi 网络名称 (SSID)"), n.wifiSSID)
                .badge(QStringLiteral("无线网络"), "00897B"));
    if (!n.wifiBSSID.isEmpty())
        rows.append(
            Row(indexed("n_wifi_bssid_", i), QStringLiteral("接入点 BSSID"), n.wifiBSSID).mono());
    if (!n.wifiChannel.isEmpty())
        rows.append(
            Row(indexed("n_wifi_ch_", i), QStringLiteral("Wi-Fi 信道与频段"), n.wifiChannel));
    // The field holds the bare number, so the unit is added here: "-55" becomes "-55 dBm".
    if (!n.wifiRssi.isEmpty())
        rows.append(Row(indexed("n_wifi_rssi_", i), QStringLiteral("无线信号强度 (RSSI)"),
            n.wifiRssi + QStringLiteral(" dBm")));
    if (!n.proxySummary.isEmpty())
        rows.append(Row(indexed("n_proxy_", i), QStringLiteral("网络代理配置"), n.proxySummary));

    // The wireless icon needs the exact hardware type "AirPort"; having an SSID does not change
    // the icon.
    return { indexed("net_", i), n.name + QStringLiteral(" (") + n.bsdInterface + QLatin1Char(')'),
        n.hardwareType == QLatin1String("AirPort") ? QStringLiteral("wifi")
                                                   : QStringLiteral("network"),
        rows };
}

// Without interfaces the list is empty and there is no placeholder section; the Markdown export
// then writes the category's heading with no table under it.
QList<ReportSection> networkSections(const DetailedSystemReport &r)
{
    QList<ReportSection> sections;
    for (qsizetype i = 0; i < r.networkInterfaces.size(); ++i)
        sections.append(interfaceSection(r.networkInterfaces.at(i), i));
    return sections;
}

QList<ReportSection> audioPeripheralSections(const DetailedSystemReport &r)
{
    QList<ReportItem> audio;
    for (qsizetype i = 0; i < r.audioDevices.size(); ++i) {
        const AudioDeviceReportItem &a = r.audioDevices.at(i);
        // 44100 Hz reads "44.1 kHz". A rate of 0 means unknown and must not be printed as "0.0
        // kHz".
        const QString rate
            = a.sampleRate > 0 ? QString::asprintf("%.1f kHz", a.sampleRate / 1000) : kUnavailable;
        Row row(indexed("aud_", i), a.name,
            (a.isDefaultInput ? QStringLiteral("麦克风输入") : QStringLiteral("扬声器/耳机输出"))
                + QStringLiteral(" · 采样率 ") + rate);
        row.second(QStringLiteral("厂商: ") + orUnavailable(a.manufacturer)
            + QStringLiteral(" · 传输: ") + a.transportType);
        // A row has room for one badge, so a device that is the default for both directions is
        // marked as the output. Other devices get the colour without a badge.
        if (a.isDefaultOutput)
            row.badge(QStringLiteral("默认输出"), "7B1FA2");
        else if (a.isDefaultInput)
            row.badge(QStringLiteral("默认输入"), "7B1FA2");
        else
            row.tint("7B1FA2");
        audio.append(row);
    }
    // Keeps the section from being empty. The id "aud_none" cannot clash with the numbered ids of
    // real devices.
    if (audio.isEmpty())
        audio.append(Row(QStringLiteral("aud_none"), QStringLiteral("音频设备"),
            QStringLiteral("未检测到音频设备")));

    // Only the exact text "已开启" counts as on. For the default "不可用" the badge "已停用" is chosen
    // below, but the conversion removes it, so an unknown controller is not called disabled.
    const bool on = r.bluetoothState == QStringLiteral("已开启");
    QList<ReportItem> bluetooth {
        Row(QStringLiteral("bt_st"), QStringLiteral("蓝牙控制器状态"), r.bluetoothState)
            .badge(on ? QStringLiteral("就绪") : QStringLiteral("已停用"), "2E7D32"),
        Row(QStringLiteral("bt_mac"), QStringLiteral("蓝牙适配器 MAC 地址"),
            orElse(r.bluetoothControllerAddress, QStringLiteral("未提供")))
            .mono()
            .copy(r.bluetoothControllerAddress),
        Row(QStringLiteral("bt_chip"), QStringLiteral("蓝牙芯片组型号"),
            orUnavailable(r.bluetoothChipset))
            .mono(),
        Row(QStringLiteral("bt_fw"), QStringLiteral("蓝牙固件版本"),
            orUnavailable(r.bluetoothFirmware))
            .mono(),
    };
    // The devices are appended to the controller's own rows, so both share one section and the
    // controller rows are there without any device.
    for (qsizetype i = 0; i < r.bluetoothDevices.size(); ++i) {
        const BluetoothDeviceReportItem &b = r.bluetoothDevices.at(i);
        Row row(indexed("bt_dev_", i), b.name,
            orElse(b.deviceType, QStringLiteral("蓝牙外设")) + QStringLiteral(" · ") + b.address);
        if (!b.rssi.isEmpty())
            row.second(QStringLiteral("信号: ") + b.rssi + QStringLiteral(" dBm"));
        if (b.isConnected)
            row.badge(QStringLiteral("已连接"), "2E7D32");
        else
            row.badge(QStringLiteral("已配对"), "9E9E9E");
        // mono and copy change the row and return it; append then converts it to a ReportItem,
        // which is why these calls must come before the row is added.
        bluetooth.append(row.mono().copy(b.address));
    }
    return {
        section("aud_sec", QStringLiteral("声音输入与输出设备"), "speaker.wave.2", audio),
        section("bt_sec", QStringLiteral("蓝牙控制器与外设列表"), "dot.radiowaves.left.and.right",
            bluetooth),
    };
}

QList<ReportSection> softwareSections(const DetailedSystemReport &r)
{
    // A badge only beside what is known: none beside "不可用".
    Row secureBootRow(
        QStringLiteral("sw_sip"), QStringLiteral("安全启动 (Secure Boot)"), r.sipStatus);
    // Only a text holding "已启用" or "已停用" gets a badge; anything else, including "不可用", is shown
    // without one.
    if (r.sipStatus.contains(QStringLiteral("已启用")))
        secureBootRow.badge(QStringLiteral("已锁定保护"), "2E7D32");
    else if (r.sipStatus.contains(QStringLiteral("已停用")))
        secureBootRow.badge(QStringLiteral("已停用"), "D32F2F");
    Row encryptedSwap(
        QStringLiteral("sw_svm"), QStringLiteral("安全虚拟内存加密"), r.secureVMStatus);
    // There is no badge for the opposite case: swap that is not encrypted is told by the value
    // alone.
    if (r.secureVMStatus.contains(QStringLiteral("已启用")))
        encryptedSwap.badge(QStringLiteral("已加密"), "2E7D32");
    QList<ReportSection> sections {
        section("sw_overview", QStringLiteral("Linux 操作系统与内核环境"), "terminal",
            {
                Row(QStringLiteral("sw_ver"), QStringLiteral("系统发行版本"),
                    orUnavailable(r.osVersionFull))
                    .badge(QStringLiteral("正式版"), "455A64"),
                Row(QStringLiteral("sw_kernel"), QStringLiteral("内核版本"),
                    orUnavailable(r.darwinKernel))
                    .mono(),
                Row(QStringLiteral("sw_boot_vol"), QStringLiteral("系统启动宗卷"),
                    orUnavailable(r.bootVolume)),
                Row(QStringLiteral("sw_boot_mode"), QStringLiteral("启动引导模式"), r.bootMode),
                secureBootRow,
                encryptedSwap,
                Row(QStringLiteral("sw_host"), QStringLiteral("本地网络主机名"),
                    orUnavailable(r.localHostName))
                    .mono(),
                Row(QStringLiteral("sw_user"), QStringLiteral("当前系统登录用户"),
                    r.currentUserName)
                    .mono(),
                Row(QStringLiteral("sw_shell"), QStringLiteral("默认登录终端 Shell"),
                    orUnavailable(r.userLoginShell))
                    .mono(),
                Row(QStringLiteral("sw_home"), QStringLiteral("用户个人主目录"),
                    r.userHomeDirectory)
                    .mono(),
                Row(QStringLiteral("sw_uptime"), QStringLiteral("系统开机连续运行"), r.uptimeString)
                    .mono(),
                Row(QStringLiteral("sw_boot_time"), QStringLiteral("本次系统引导启动时间"),
                    r.bootTimeString)
                    .mono(),
                Row(QStringLiteral("sw_locale"), QStringLiteral("系统语言与地区"),
                    r.systemLocale + QStringLiteral(" · 时区: ") + r.systemTimezone),
            }),
    };
    // No tools means no section at all, unlike the audio devices, which get a placeholder row.
    if (!r.devTools.isEmpty()) {
        QList<ReportItem> tools;
        // The id comes from the tool's name and not from its position, so it stays the same when
        // the list is reordered. It relies on the names being distinct.
        for (const DevToolReportItem &t : r.devTools)
            tools.append(Row(QStringLiteral("dev_") + t.name, t.name, t.version)
                             .second(QStringLiteral("安装路径: ") + t.path)
                             .badge(QStringLiteral("已安装"), "1976D2")
                             .mono()
                             .copy(t.version));
        sections.append(
            section("dev_tools", QStringLiteral("开发者工具链与运行环境版本"), "hammer", tools));
    }
    return sections;
}

} // namespace

// Nothing is cached: a caller that needs the rows several times should keep the returned list. The
// rows hold values of their own and do not refer back to the report.
QList<ReportSection> DetailedSystemReport::sections(ReportCategory category) const
{
    // There is no default label, so a compiler that warns about unhandled enum values will point
    // here when a category is added. A value outside the enum falls through to the empty list.
    switch (category) {
    case ReportCategory::hardware:
        return hardwareSections(*this);
    case ReportCategory::cpu:
        return cpuSections(*this);
    case ReportCategory::memoryStorage:
        return memoryStorageSections(*this);
    case ReportCategory::graphicsDisplays:
        return graphicsSections(*this);
    case ReportCategory::powerBattery:
        return powerSections(*this);
    case ReportCategory::network:
        return networkSections(*this);
    case ReportCategory::audioPeripherals:
        return audioPeripheralSections(*this);
    case ReportCategory::softwareDev:
        return softwareSections(*this);
    }
    return {};
}

QList<ReportSearchMatch> DetailedSystemReport::searchItems(const QString &query) const
{
    // "  CPU " becomes "cpu"; the row texts are lower-cased in the same way below, which makes the
    // search ignore case.
    const QString needle = query.trimmed().toLower();
    // Every text contains the empty text, so without this return a blank query would match every
    // row of the report.
    if (needle.isEmpty())
        return {};
    QList<ReportSearchMatch> matches;
    for (ReportCategory category : EnumText::values<ReportCategory>()) {
        for (const ReportSection &section : sections(category)) {
            for (const ReportItem &item : section.items) {
                // Searches the finished rows, so fallbacks and units can be found too: "不可用" lists
                // the values that were not read. A badge removed in the conversion cannot match.
                // Section titles are not searched.
                const bool found = item.label.toLower().contains(needle)
                    || item.value.toLower().contains(needle)
                    || (item.secondaryValue && item.secondaryValue->toLower().contains(needle))
                    || (item.badge && item.badge->toLower().contains(needle));
                // The match is handed the whole section along with the row, so a result can be
                // placed under its heading. A section with three matching rows appears in three
                // matches, in the order of the report.
                if (found)
                    matches.append({ category, section, item });
            }
        }
    }
    return matches;
}

int categoryMatchCount(
    const DetailedSystemReport &report, ReportCategory category, const QString &searchText)
{
    // An empty search would count every row, since each text contains the empty one.
    if (searchText.isEmpty())
        return 0;
    // Blanks are kept, so the result can differ from that of searchItems: a single space counts
    // the rows that contain a space, while searchItems returns nothing for it.
    const QString needle = searchText.toLower();
    int count = 0;
    for (const ReportSection &section : report.sections(category)) {
        for (const ReportItem &item : section.items) {
            // Counts rows, not occurrences: a row with the text in both label and value adds 1.
            // Since badges are left out, "64-bit" finds the architecture row "x86_64" in
            // searchItems through its badge, but that row is not counted here.
            if (item.label.toLower().contains(needle) || item.value.toLower().contains(needle)
                || (item.secondaryValue && item.secondaryValue->toLower().contains(needle)))
                ++count;
        }
    }
    return count;
}
