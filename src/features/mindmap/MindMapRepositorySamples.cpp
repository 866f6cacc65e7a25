// The two sample mind maps of the demonstration data.
#include "features/mindmap/MindMapRepository.h"

#include <vector>

namespace {

// A literal tree node, built by aggregate initialisation in the order title, notes, children. The
// defaults let a leaf be written as its title alone, while a branch without notes has to pass
// nullptr to reach its children.
struct Sample
{
    const char *title;
    const char *notes = nullptr;
    std::vector<Sample> children = {};
};

// Copies the literal tree depth first: each child is built whole, with its own descendants, before
// it is appended, so the children keep the order in which they are written.
MindMapNode build(const Sample &sample)
{
    MindMapNode node = MindMapNode::make(QString::fromUtf8(sample.title));
    // fromUtf8 would turn a null pointer into an empty string; the check leaves the notes as
    // make() set them instead.
    if (sample.notes)
        node.notes = QString::fromUtf8(sample.notes);
    for (const Sample &child : sample.children)
        node.children.push_back(build(child));
    return node;
}

// Wraps a built tree in a document with a fresh id, so two calls with the same sample give
// separate documents.
MindMapDocument document(const char *title, MindMapThemeType theme, const Sample &root, Date now)
{
    MindMapDocument document;
    document.id = MindMapDocument::newId();
    document.title = QString::fromUtf8(title);
    document.rootNode = build(root);
    document.themeId = EnumText::text(theme);
    // Counted from the built tree, so this has to follow the assignment of rootNode.
    document.nodeCount = document.rootNode.nodeCount();
    document.createdAt = now;
    document.updatedAt = now;
    return document;
}

} // namespace

// The tree has 21 nodes: the root, 4 branches and 3 + 3 + 4 + 6 leaves. The document title is
// passed separately and differs from the root's.
MindMapDocument MindMapRepository::efficiencySample(Date now)
{
    const Sample root { "个人工作管理全景图", "一站式本地桌面工作管理与效能工作台",
        {
            { "知识与卡片管理", nullptr,
                {
                    { "灵感手记 (Memos)", "支持图片沉淀、标签检索与网页来源归档" },
                    { "待办清单 (Todos)", "多清单分类与清晰层级的任务清单" },
                    { "思维导图 (MindMap)", "多层级逻辑大纲与发散思考体系" },
                } },
            { "时间与目标跟踪", nullptr,
                {
                    { "工时记录 (TimeTracker)", "专注计时秒表与今日时长统揽" },
                    { "任务看板 (Requirements)", "敏捷状态看板与燃尽统计" },
                    { "年度日历 (Calendar)", "全年日程热力与多维分类事件" },
                } },
            { "本地效能工具箱", nullptr,
                {
                    { "数据查看 (SQLite)", "本地多库浏览与表字段速查" },
                    { "通用工具 (DevTools)", "时间戳、JSON 格式化、Base64 与哈希工具" },
                    { "快捷查看 (QuickView)", "常用系统路径与文件快速预览" },
                    { "服务监控 (Services)", "本地服务状态与端口探活" },
                } },
            { "快捷操作指南", "高效键盘交互流",
                {
                    { "Tab: 添加子节点" },
                    { "Enter: 添加同级节点" },
                    { "Delete: 删除选中节点" },
                    { "Space / 双击: 就地重命名编辑" },
                    { "方向键: 节点间平滑移动" },
                    { "Ctrl+Z / Ctrl+Shift+Z: 撤销 / 重做" },
                } },
        } };
    return document("个人效能与工作管理全景图", MindMapThemeType::warmOrange, root, now);
}

// Three branches of three leaves under the root, 13 nodes in total; the leaves carry no notes.
MindMapDocument MindMapRepository::growthSample(Date now)
{
    const Sample root { "个人成长与能力跃迁体系", "职业发展、工程素养与生活健康平衡",
        {
            { "核心硬技能进阶", nullptr,
                {
                    { "深入状态驱动响应式架构" },
                    { "掌握本地离线持久化与索引调优" },
                    { "渲染链路性能优化与无障碍适配" },
                } },
            { "工程素养与交付", nullptr,
                {
                    { "结构化任务拆解与估算" },
                    { "代码审查标准与规范化提审" },
                    { "持续集成与自动化发布流水线" },
                } },
            { "生活与健康平衡", nullptr,
                {
                    { "深度专注与规律作息管理" },
                    { "每周规律体能与有氧锻炼" },
                    { "阅读专栏梳理与周期性复盘" },
                } },
        } };
    return document("个人成长与技能进阶规划", MindMapThemeType::classicBlue, root, now);
}
