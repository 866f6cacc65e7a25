// FlowchartViewModel: the picture, JSON and Markdown exports.
#include "features/flowchart/FlowchartViewModel.h"

#include "core/diagrams/DiagramPictureExport.h"
#include "features/flowchart/FlowchartPainter.h"

#include <QFileInfo>

#include <nlohmann/json.hpp>

namespace {

constexpr double kExportScale = 2.0;

} // namespace

// Where a picture export reports its outcome, good or bad, so that the toast is always paired with
// exportFinished.
void FlowchartViewModel::finishExport(const QString &message, ToastKind kind)
{
    showToast(message, kind);
    emit exportFinished();
}

void FlowchartViewModel::exportPNG()
{
    renderPicture(false);
}

void FlowchartViewModel::copyImageToPasteboard()
{
    renderPicture(true);
}

void FlowchartViewModel::renderPicture(bool toClipboard)
{
    if (!selectedDocument())
        return;
    // An empty diagram also goes through finishExport, so whoever waits for exportFinished gets
    // its signal although no picture is made.
    if (selectedDocument()->nodes.isEmpty()) {
        finishExport(toClipboard ? QStringLiteral("当前流程图为空，无法复制图片")
                                 : QStringLiteral("当前流程图为空，无法导出图片"),
            ToastKind::warning);
        return;
    }
    const FlowchartDocument &document = *selectedDocument();
    // The picture is painted from the current document and theme; run gets the title, the target
    // and the scale, and hands its outcome to finishExport through the callback.
    DiagramPictureExport::run(FlowchartPainter::exportPicture(document, currentTheme()),
        { QStringLiteral("流程图"), document.title, toClipboard, kExportScale }, this,
        { m_session.startWork(), &onChooseSavePath,
            [this](const QString &message, ToastKind kind) { finishExport(message, kind); } });
}

QString FlowchartViewModel::exportJSONString() const
{
    if (!selectedDocument())
        return QStringLiteral("{}");
    try {
        // Indented by two, with Chinese text left readable instead of escaped. The replace handler
        // puts a replacement character for invalid UTF-8, where the default one would throw. Other
        // failures end in the catch and give an empty object, as does having no document.
        return QString::fromStdString(selectedDocument()->toJson().dump(
            2, ' ', false, nlohmann::json::error_handler_t::replace));
    } catch (const std::exception &) {
        return QStringLiteral("{}");
    }
}

// Fixes text and suggested name together, so edits made before exportJSONFile is called don't
// reach the file.
std::optional<FlowchartViewModel::JsonExport> FlowchartViewModel::prepareJSONFileExport() const
{
    if (!selectedDocument())
        return std::nullopt;
    return JsonExport { exportJSONString(),
        DiagramExportService::suggestedFileName(
            selectedDocument()->title, QStringLiteral(".json")) };
}

// Writes the prepared text without looking at the document again. The outcome is told by the toast
// and the return value; exportFinished is not emitted here.
bool FlowchartViewModel::exportJSONFile(const JsonExport &exported, const QString &path)
{
    QString error;
    if (!DiagramExportService::writeFile(exported.text.toUtf8(), path, &error)) {
        showToast(QStringLiteral("导出 JSON 文件失败: ") + error, ToastKind::warning);
        return false;
    }
    showToast(QStringLiteral("已导出 JSON 文件至: ") + QFileInfo(path).fileName());
    return true;
}

QString FlowchartViewModel::markdownDescription() const
{
    if (!selectedDocument())
        return {};
    const FlowchartDocument &document = *selectedDocument();
    QString text = QStringLiteral("# 流程图架构说明: ") + document.title + QStringLiteral("\n\n");
    // arg runs on this literal alone, so a "%1" inside the title or a node's text is never taken
    // for a placeholder.
    text += QStringLiteral("## 图元节点清单 (%1 个)\n").arg(document.nodes.size());
    for (const FlowchartNode &node : document.nodes) {
        text += QStringLiteral("- [") + EnumText::label(node.shapeType) + QStringLiteral("] ")
            + (node.text.isEmpty() ? QStringLiteral("未命名步骤") : node.text) + u'\n';
    }
    text += QStringLiteral("\n## 业务流转拓扑 (%1 条连线)\n").arg(document.edges.size());
    // An edge may name a node that the document lacks; its end then reads as unknown and the line
    // is still written.
    const auto endText = [&](const QString &nodeId) {
        const FlowchartNode *node = document.node(nodeId);
        return node ? node->text : QStringLiteral("未知");
    };
    for (const FlowchartEdge &edge : document.edges) {
        // With label "ok" a line reads "- A --[ok]--> B", without one "- A ----> B".
        const QString arrow = edge.label
            ? QStringLiteral(" --[") + *edge.label + QStringLiteral("]--> ")
            : QStringLiteral(" ----> ");
        text += QStringLiteral("- ") + endText(edge.fromNodeId) + arrow + endText(edge.toNodeId)
            + u'\n';
    }
    return text;
}
