// MindMapViewModel: the exports. The picture is laid out from the open document at the click,
// then painted and encoded on a worker; its result is applied only while it is the latest
// request and its document is still the open one. The outline and JSON files are written whole.
#include "features/mindmap/MindMapViewModel.h"

#include "core/diagrams/DiagramPictureExport.h"
#include "features/mindmap/MindMapPainter.h"

#include <QFileInfo>

void MindMapViewModel::finishExport(const QString &message, ToastKind kind)
{
    showToast(message, kind);
    emit exportFinished();
}

void MindMapViewModel::exportPNG()
{
    renderPicture(PictureUse::file);
}

void MindMapViewModel::copyImageToClipboard()
{
    renderPicture(PictureUse::clipboard);
}

void MindMapViewModel::renderPicture(PictureUse use)
{
    if (!selectedDocument())
        return;
    const MindMapDocument &document = *selectedDocument();
    DiagramPictureExport::run(MindMapPainter::exportPicture(document, currentTheme()),
        { QStringLiteral("思维导图"), document.title, use == PictureUse::clipboard, exportScale },
        this,
        { m_session.startWork(), &onChooseSavePath,
            [this](const QString &message, ToastKind kind) { finishExport(message, kind); } });
}

std::optional<MindMapViewModel::TextExport> MindMapViewModel::prepareTextFileExport(
    TextExportKind kind) const
{
    if (!selectedDocument())
        return std::nullopt;
    const bool json = kind == TextExportKind::json;
    return TextExport { kind, (json ? documentJSON() : markdownOutline()).toUtf8(),
        DiagramExportService::suggestedFileName(
            selectedDocument()->title, json ? QStringLiteral(".json") : QStringLiteral(".md")) };
}

bool MindMapViewModel::exportTextFile(const TextExport &exported, const QString &path)
{
    QString error;
    if (!DiagramExportService::writeFile(exported.bytes, path, &error)) {
        showToast(QStringLiteral("导出文件失败: ") + error, ToastKind::warning);
        return false;
    }
    showToast((exported.kind == TextExportKind::json ? QStringLiteral("已导出 JSON 文件至: ")
                                                     : QStringLiteral("已导出 Markdown 大纲至: "))
        + QFileInfo(path).fileName());
    return true;
}
