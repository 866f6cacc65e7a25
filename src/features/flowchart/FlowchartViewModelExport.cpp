// FlowchartViewModel: the picture, JSON and Markdown exports.
#include "features/flowchart/FlowchartViewModel.h"

#include "core/diagrams/DiagramExportService.h"
#include "features/flowchart/FlowchartPainter.h"
#include "platform/Log.h"

#include <QFileInfo>
#include <QPointer>

#include <nlohmann/json.hpp>

namespace {

const QString kExportFailed = QStringLiteral("导出图片失败: ");
constexpr double kExportScale = 2.0;

} // namespace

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
    if (!m_selectedDocument)
        return;
    if (m_selectedDocument->nodes.isEmpty()) {
        finishExport(toClipboard ? QStringLiteral("当前流程图为空，无法复制图片")
                                 : QStringLiteral("当前流程图为空，无法导出图片"),
            ToastKind::warning);
        return;
    }
    const quint64 request = ++m_pictureRequest;
    const FlowchartDocument document = *m_selectedDocument;
    std::optional<DiagramPicture> picture
        = FlowchartPainter::exportPicture(document, currentTheme());
    if (!picture) {
        finishExport(toClipboard ? QStringLiteral("生成图片失败")
                                 : kExportFailed + QStringLiteral("流程图为空或渲染失败"),
            ToastKind::warning);
        return;
    }
    DiagramExportService::renderPNGAsync(std::move(*picture), kExportScale, this,
        [this, request, toClipboard, id = document.id, title = document.title](
            const DiagramRender &render) {
            if (request != m_pictureRequest || !m_selectedDocument || m_selectedDocument->id != id)
                return;
            if (!render.ok()) {
                const bool tooLarge = render.error == DiagramExportService::tooLargeMessage();
                if (toClipboard && !tooLarge)
                    finishExport(QStringLiteral("生成图片失败"), ToastKind::warning);
                else
                    finishExport(kExportFailed
                            + (tooLarge ? render.error : QStringLiteral("流程图为空或渲染失败")),
                        ToastKind::warning);
                return;
            }
            if (toClipboard) {
                if (DiagramExportService::copyPNGToClipboard(render.png))
                    finishExport(QStringLiteral("已复制流程图高清图片至剪贴板"));
                else
                    finishExport(QStringLiteral("生成图片失败"), ToastKind::warning);
                return;
            }
            if (!onChooseSavePath) {
                Log::warning(QStringLiteral("FlowchartViewModel"),
                    QStringLiteral("没有保存面板，导出已取消"));
                return;
            }
            const QPointer<FlowchartViewModel> self(this);
            onChooseSavePath(DiagramExportService::suggestedFileName(title),
                [self, png = render.png](const QString &path) {
                    if (!self)
                        return;
                    QString error;
                    if (DiagramExportService::writeFile(png, path, &error))
                        self->finishExport(
                            QStringLiteral("已成功导出图片至: ") + QFileInfo(path).fileName());
                    else
                        self->finishExport(kExportFailed + error, ToastKind::warning);
                });
        });
}

QString FlowchartViewModel::exportJSONString() const
{
    if (!m_selectedDocument)
        return QStringLiteral("{}");
    try {
        return QString::fromStdString(m_selectedDocument->toJson().dump(
            2, ' ', false, nlohmann::json::error_handler_t::replace));
    } catch (const std::exception &) {
        return QStringLiteral("{}");
    }
}

QString FlowchartViewModel::markdownDescription() const
{
    if (!m_selectedDocument)
        return {};
    const FlowchartDocument &document = *m_selectedDocument;
    QString text = QStringLiteral("# 流程图架构说明: ") + document.title + QStringLiteral("\n\n");
    text += QStringLiteral("## 图元节点清单 (%1 个)\n").arg(document.nodes.size());
    for (const FlowchartNode &node : document.nodes) {
        text += QStringLiteral("- [") + displayName(node.shapeType) + QStringLiteral("] ")
            + (node.text.isEmpty() ? QStringLiteral("未命名步骤") : node.text) + u'\n';
    }
    text += QStringLiteral("\n## 业务流转拓扑 (%1 条连线)\n").arg(document.edges.size());
    const auto endText = [&](const QString &nodeId) {
        const FlowchartNode *node = document.node(nodeId);
        return node ? node->text : QStringLiteral("未知");
    };
    for (const FlowchartEdge &edge : document.edges) {
        const QString arrow = edge.label ? QStringLiteral(" --[") + *edge.label + QStringLiteral("]--> ")
                                         : QStringLiteral(" ----> ");
        text += QStringLiteral("- ") + endText(edge.fromNodeId) + arrow + endText(edge.toNodeId)
            + u'\n';
    }
    return text;
}
