#include "state/NavSection.h"

#include "core/EnumText.h"

namespace {

// One row per case, in declaration order.
constexpr EnumTextRow<NavSection, 4> kSections[] = {
    { NavSection::memos, u"memos", u"卡片笔记", u"text.book.closed.fill",
        u"极简卡片，随手沉淀灵感想法与工作备忘" },
    { NavSection::todos, u"todos", u"待办清单", u"checklist", u"高效个人待办与多清单层级检查清单" },
    { NavSection::mindMap, u"mindMap", u"思维导图", u"point.3.connected.trianglepath.dotted",
        u"结构化思维导图梳理、层级大纲与知识架构" },
    { NavSection::flowchart, u"flowchart", u"流程图", u"arrow.triangle.branch",
        u"专业矢量流程图、业务逻辑流转与决策图" },
    { NavSection::uiDesign, u"uiDesign", u"UI 设计", u"swatchpalette.fill",
        u"轻量矢量画板、组件图层排版与交互原型设计" },
    { NavSection::whiteboard, u"whiteboard", u"卡片白板", u"rectangle.3.group",
        u"概念卡片拓扑、锚点贝塞尔连线与空间思考" },
    { NavSection::timeTracker, u"timeTracker", u"工时记录", u"stopwatch.fill",
        u"专注秒表计时追踪、工时统揽与时间投入分析" },
    { NavSection::requirements, u"requirements", u"需求管理",
        u"list.bullet.rectangle.portrait.fill", u"敏捷任务状态看板与交付进度跟踪" },
    { NavSection::calendar, u"calendar", u"年度日历", u"calendar",
        u"全年全景日历热力与多维日程管理" },
    { NavSection::database, u"database", u"数据查看", u"cylinder.split.1x2.fill",
        u"本地 SQLite 多库浏览与表字段速查" },
    { NavSection::quickView, u"quickView", u"快捷查看", u"doc.text.fill",
        u"本地日志、配置与文本文件秒级速览" },
    { NavSection::devTools, u"devTools", u"开发工具", u"wrench.and.screwdriver.fill",
        u"时间戳转换、Base64编解码、Hash散列等常用工具" },
    { NavSection::imageTools, u"imageTools", u"图片工具", u"photo.on.rectangle.angled",
        u"批量格式转换与尺寸压缩、单图裁切、隐私打码与步骤标注" },
    { NavSection::pdfTools, u"pdfTools", u"PDF 工具", u"doc.richtext.fill",
        u"合并拆分、转图片/长图、图片转PDF、页面旋转与水印保护" },
    { NavSection::downloads, u"downloads", u"下载管理", u"arrow.down.circle.fill",
        u"快速浏览、分类检索与集中预览下载内容" },
    { NavSection::services, u"services", u"服务监控", u"server.rack", u"后台与微服务运行状态管控" },
    { NavSection::systemInfo, u"systemInfo", u"设备参数",
        u"gauge.with.dots.needle.bottom.50percent", u"硬件资源关键参数、活跃进程与监听端口" },
    { NavSection::allApps, u"allApps", u"全部应用", u"square.grid.3x3.fill",
        u"应用启动器与常用分组" },
    { NavSection::apis, u"apis", u"接口文档", u"bolt.horizontal.circle.fill",
        u"API 联调与调试 (规划中)" },
    { NavSection::deploy, u"deploy", u"构建发布", u"paperplane.fill",
        u"环境与版本流水线 (规划中)" },
    { NavSection::settings, u"settings", u"系统设置", u"gearshape.fill", u"偏好设置与本地存储" },
};

} // namespace

EnumTextTable<NavSection, 4> enumTextTable(NavSection)
{
    return kSections;
}

const QList<NavSection> &defaultNavSections()
{
    static const QList<NavSection> sections = EnumText::values<NavSection>().mid(0, 18);
    return sections;
}
