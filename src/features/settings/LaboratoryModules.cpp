/*
 * Describes the laboratory's cards as one constant table, built the first time laboratoryModules()
 * is called. Entries with an empty seeding toast get one made from their key, so the table spells
 * out just the exception. laboratoryModule() searches that table, and laboratoryStatistics() joins
 * a module's suffixes with counts the caller supplies.
 */
#include "features/settings/LaboratoryModules.h"

namespace {

// The return is an aggregate initialisation in the field order of LaboratoryModule, so a field
// added to or moved in the struct must be matched here. The texts go through fromUtf8 because they
// hold Chinese characters, which a Latin-1 conversion would garble.
LaboratoryModule module(const char *key, const char *title, const char *icon,
    const char *description, QStringList suffixes, const char *seeded, const char *cleared,
    int partCount = 1)
{
    return { QString::fromUtf8(key), QString::fromUtf8(title), QString::fromUtf8(icon),
        QString::fromUtf8(description), std::move(suffixes), QString::fromUtf8(seeded),
        QString::fromUtf8(cleared), partCount };
}

QString seeded(const QString &name)
{
    // The name 灵感手记 gives 已成功为「灵感手记」生成测试数据.
    return QStringLiteral("已成功为「%1」生成测试数据").arg(name);
}

} // namespace

const QList<LaboratoryModule> &laboratoryModules()
{
    // A function-local static is initialised once, even when threads race to the first call, and
    // lives until the program ends, so references and pointers into the list stay valid.
    static const QList<LaboratoryModule> modules = [] {
        QList<LaboratoryModule> list = {
            module("灵感手记", "灵感手记 (Memos)", "note.text",
                "注入包含想法、计划、技巧标签与置顶状态的研发示例笔记",
                { QStringLiteral(" 条手记") }, "", "已清空「灵感手记」数据"),
            module("待办清单", "待办清单 (Todos)", "checkmark.circle.fill",
                "注入工作协同、日常备忘、技术沉淀等多清单体系及带子任务、优先级的待办事项",
                { QStringLiteral(" 个清单 · "), QStringLiteral(" 项待办") }, "",
                "已清空「待办清单」数据"),
            module("年度日历", "年度日历 (Calendar)", "calendar",
                "注入四大基础分类（发版/会议/值班/生活）及近期会议协同、目标复盘与重要日程",
                { QStringLiteral(" 个分类 · "), QStringLiteral(" 项日程") }, "",
                "已清空「年度日历」数据"),
            module("需求看板", "需求看板 (Requirements)", "tray.full.fill",
                "注入效率工作台与个人成长目标两大项目、多级分类及代表性敏捷任务卡片",
                { QStringLiteral(" 个项目 · "), QStringLiteral(" 项需求") }, "",
                "已清空「需求看板」数据"),
            module("思维导图", "思维导图 (MindMap)", "point.3.connected.trianglepath.dotted",
                "注入工作管理全景全功能图与个人成长技能进阶规划思维导图",
                { QStringLiteral(" 份导图") }, "", "已清空「思维导图」数据"),
            module("流程图绘制", "流程图绘制 (Flowchart)", "arrow.triangle.branch",
                "注入个人时间管理闭环流程图与团队敏捷任务研发交付流转图",
                { QStringLiteral(" 份流程图") }, "", "已清空「流程图绘制」数据"),
            module("工时追踪", "工时追踪 (TimeTracker)", "stopwatch.fill",
                "注入工具研发、个人阅读、架构优化等多维度项目与多日历史计时条目",
                { QStringLiteral(" 个项目 · "), QStringLiteral(" 条打卡") }, "",
                "已清空「工时追踪」数据"),
            module("思维模型白板", "思维模型白板 (Whiteboard)", "square.and.pencil",
                "注入包含原子卡片、拓扑衍生连线与 Section 区域的演示白板工程",
                { QStringLiteral(" 个白板工程") }, "", "已清空「思维白板」工程"),
            module("UI 原型设计", "UI 原型设计 (UIDesign)", "square.split.2x2.fill",
                "注入包含移动端多层级组件、按钮、输入框的原型交互演示画布",
                { QStringLiteral(" 份设计文档") }, "", "已清空「UI原型设计」文档"),
            module("快捷工具与文件源", "快捷工具与文件源 (Shortcuts & Files)", "command",
                "注入终端、文件管理器常用路径与 Kelo 核心数据库、Hosts 映射等快速查看文件源",
                { QStringLiteral(" 个快捷方式 · "), QStringLiteral(" 个文件源") },
                "已成功注入常用快捷方式与文件源", "已清空快捷方式与文件源", 2),
            module("服务监控", "服务监控 (Services)", "server.rack",
                "注入本地简易 HTTP 服务 (8080) 与 WebDAV 探活服务配置",
                { QStringLiteral(" 个监控服务") }, "", "已清空「服务监控」数据"),
            module("本地数据库", "本地数据库 (Database)", "cylinder.split.1x2.fill",
                "注入本地 Kelo 核心 SQLite 数据库源与快速查看配置", { QStringLiteral(" 个数据源") },
                "", "已清空「本地数据库」数据源"),
        };
        // The seeding toasts that only name the card (the whiteboard's and the UI design's
        // name it their own way).
        for (LaboratoryModule &entry : list) {
            // The shortcuts card brings its own wording and is skipped here; an empty text in the
            // table above means "use the standard sentence".
            if (!entry.seededToast.isEmpty())
                continue;
            // Works on a copy, so the shorter spellings reach the toast but not the key, which
            // laboratoryModule() compares with.
            QString name = entry.key;
            if (name == QStringLiteral("思维模型白板"))
                name = QStringLiteral("思维白板");
            else if (name == QStringLiteral("UI 原型设计"))
                name = QStringLiteral("UI原型设计");
            entry.seededToast = seeded(name);
        }
        return list;
    }();
    return modules;
}

const LaboratoryModule *laboratoryModule(const QString &key)
{
    // Linear search by exact comparison. The loop binds by reference because the address of the
    // match is returned; with a copy that address would dangle.
    for (const LaboratoryModule &module : laboratoryModules()) {
        if (module.key == key)
            return &module;
    }
    return nullptr;
}

QString laboratoryStatistics(const LaboratoryModule &module, const QList<qsizetype> &counts)
{
    QString line = QStringLiteral("当前：");
    // The suffixes decide how many counts appear. For 待办清单, counts {3, 12} give 当前：3 个清单 · 12 项待办;
    // with {3} the second number is 0, and surplus counts are ignored.
    for (qsizetype i = 0; i < module.countSuffixes.size(); ++i)
        line += QString::number(counts.value(i)) + module.countSuffixes.at(i);
    return line;
}
