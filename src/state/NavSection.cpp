#include "state/NavSection.h"

#include <array>

namespace {

struct SectionInfo
{
    NavSection section;
    const char *raw;
    const char *title;
    const char *icon;
    const char *description;
};

// One row per case, in declaration order.
constexpr std::array<SectionInfo, 21> kSections { {
    { NavSection::memos, "memos", "卡片笔记", "text.book.closed.fill",
        "极简卡片，随手沉淀灵感想法与工作备忘" },
    { NavSection::todos, "todos", "待办清单", "checklist", "高效个人待办与多清单层级检查清单" },
    { NavSection::mindMap, "mindMap", "思维导图", "point.3.connected.trianglepath.dotted",
        "结构化思维导图梳理、层级大纲与知识架构" },
    { NavSection::flowchart, "flowchart", "流程图", "arrow.triangle.branch",
        "专业矢量流程图、业务逻辑流转与决策图" },
    { NavSection::uiDesign, "uiDesign", "UI 设计", "swatchpalette.fill",
        "轻量矢量画板、组件图层排版与交互原型设计" },
    { NavSection::whiteboard, "whiteboard", "卡片白板", "rectangle.3.group",
        "概念卡片拓扑、锚点贝塞尔连线与空间思考" },
    { NavSection::timeTracker, "timeTracker", "工时记录", "stopwatch.fill",
        "专注秒表计时追踪、工时统揽与时间投入分析" },
    { NavSection::requirements, "requirements", "需求管理", "list.bullet.rectangle.portrait.fill",
        "敏捷任务状态看板与交付进度跟踪" },
    { NavSection::calendar, "calendar", "年度日历", "calendar", "全年全景日历热力与多维日程管理" },
    { NavSection::database, "database", "数据查看", "cylinder.split.1x2.fill",
        "本地 SQLite 多库浏览与表字段速查" },
    { NavSection::quickView, "quickView", "快捷查看", "doc.text.fill",
        "本地日志、配置与文本文件秒级速览" },
    { NavSection::devTools, "devTools", "开发工具", "wrench.and.screwdriver.fill",
        "时间戳转换、Base64编解码、Hash散列等常用工具" },
    { NavSection::imageTools, "imageTools", "图片工具", "photo.on.rectangle.angled",
        "批量格式转换与尺寸压缩、单图裁切、隐私打码与步骤标注" },
    { NavSection::pdfTools, "pdfTools", "PDF 工具", "doc.richtext.fill",
        "合并拆分、转图片/长图、图片转PDF、页面旋转与水印保护" },
    { NavSection::downloads, "downloads", "下载管理", "arrow.down.circle.fill",
        "快速浏览、分类检索与集中预览下载内容" },
    { NavSection::services, "services", "服务监控", "server.rack", "后台与微服务运行状态管控" },
    { NavSection::systemInfo, "systemInfo", "设备参数", "gauge.with.dots.needle.bottom.50percent",
        "硬件资源关键参数、活跃进程与监听端口" },
    { NavSection::allApps, "allApps", "全部应用", "square.grid.3x3.fill", "应用启动器与常用分组" },
    { NavSection::apis, "apis", "接口文档", "bolt.horizontal.circle.fill",
        "API 联调与调试 (规划中)" },
    { NavSection::deploy, "deploy", "构建发布", "paperplane.fill", "环境与版本流水线 (规划中)" },
    { NavSection::settings, "settings", "系统设置", "gearshape.fill", "偏好设置与本地存储" },
} };

const SectionInfo &info(NavSection section)
{
    return kSections[static_cast<std::size_t>(section)];
}

} // namespace

QString rawValue(NavSection section)
{
    return QString::fromUtf8(info(section).raw);
}

std::optional<NavSection> navSectionFromRaw(const QString &raw)
{
    for (const SectionInfo &row : kSections) {
        if (raw == QLatin1String(row.raw))
            return row.section;
    }
    return std::nullopt;
}

QString title(NavSection section)
{
    return QString::fromUtf8(info(section).title);
}

QString iconName(NavSection section)
{
    return QString::fromUtf8(info(section).icon);
}

QString description(NavSection section)
{
    return QString::fromUtf8(info(section).description);
}

const QList<NavSection> &allNavSections()
{
    static const QList<NavSection> sections = [] {
        QList<NavSection> list;
        for (const SectionInfo &row : kSections)
            list.append(row.section);
        return list;
    }();
    return sections;
}

const QList<NavSection> &defaultNavSections()
{
    static const QList<NavSection> sections = allNavSections().mid(0, 18);
    return sections;
}
