#include "features/systeminfo/ReportCategory.h"

#include "core/Theme.h"

namespace {

// The stored text, title, icon, subtitle and colour of each category.
constexpr EnumTextRow<ReportCategory, 5> kCategories[] = {
    { ReportCategory::hardware, u"hardware", u"硬件概览", u"desktopcomputer",
        u"机型标识、序列号、固件与主板 UUID", u"5C6BC0" },
    { ReportCategory::cpu, u"cpu", u"处理器与缓存", u"cpu",
        u"微架构、性能核/能效核、L1/L2 缓存与热状态", u"1976D2" },
    { ReportCategory::memoryStorage, u"memoryStorage", u"内存与存储宗卷", u"internaldrive",
        u"物理内存、虚拟内存统计、物理驱动器与文件系统宗卷", u"2E7D32" },
    { ReportCategory::graphicsDisplays, u"graphicsDisplays", u"图形与显示系统", u"display",
        u"GPU 型号、图形驱动与外接显示器规格", u"E64A19" },
    { ReportCategory::powerBattery, u"powerBattery", u"电源与电池健康", u"battery.100.bolt",
        u"供电模式、电池循环、设计容量与休眠策略", u"F57C00" },
    { ReportCategory::network, u"network", u"网络与接口配置", u"network",
        u"全部适配器、MAC 地址、IP/DNS、代理与 Wi-Fi 信号", u"00897B" },
    { ReportCategory::audioPeripherals, u"audioPeripherals", u"音频与外设设备", u"headphones",
        u"输入输出声卡采样率、蓝牙控制器与已连接设备", u"7B1FA2" },
    { ReportCategory::softwareDev, u"softwareDev", u"系统与开发环境", u"gearshape.2",
        u"发行版版本、Linux 内核、安全启动与工具链版本", u"455A64" },
};

} // namespace

EnumTextTable<ReportCategory, 5> enumTextTable(ReportCategory)
{
    return kCategories;
}

QColor color(ReportCategory category)
{
    return colorFromHex(ReportCategories::colorHex(category));
}
