// MindMapViewModel: the picture exports. The picture is laid out from the open document at the
// click, then painted and encoded on a worker; its result is applied only while it is the latest
// request and its document is still the open one.
#include "features/mindmap/MindMapViewModel.h"

#include "core/diagrams/DiagramExportService.h"
#include "features/mindmap/MindMapPainter.h"
#include "platform/Log.h"

#include <QFileInfo>
#include <QPointer>

namespace {

const QString kExportFailed = QStringLiteral("导出图片失败: ");

} // namespace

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
    if (!m_selectedDocument)
        return;
    const quint64 request = ++m_pictureRequest;
    const MindMapDocument document = *m_selectedDocument;
    std::optional<DiagramPicture> picture = MindMapPainter::exportPicture(document, currentTheme());
    if (!picture) {
        finishExport(use == PictureUse::file
                ? kExportFailed + QStringLiteral("思维导图为空或渲染失败")
                : QStringLiteral("生成图片失败"),
            ToastKind::warning);
        return;
    }
    DiagramExportService::renderPNGAsync(std::move(*picture), exportScale, this,
        [this, request, use, id = document.id, title = document.title](
            const DiagramRender &render) {
            if (request != m_pictureRequest || !m_selectedDocument || m_selectedDocument->id != id)
                return;
            if (!render.ok()) {
                const bool tooLarge = render.error == DiagramExportService::tooLargeMessage();
                finishExport(use == PictureUse::file || tooLarge
                        ? kExportFailed
                            + (tooLarge ? render.error : QStringLiteral("思维导图为空或渲染失败"))
                        : QStringLiteral("生成图片失败"),
                    ToastKind::warning);
                return;
            }
            if (use == PictureUse::clipboard) {
                if (DiagramExportService::copyPNGToClipboard(render.png))
                    finishExport(QStringLiteral("已复制思维导图高清图片至剪贴板"), ToastKind::success);
                else
                    finishExport(QStringLiteral("生成图片失败"), ToastKind::warning);
                return;
            }
            if (!onChooseSavePath) {
                Log::warning(QStringLiteral("MindMapViewModel"), QStringLiteral("没有保存面板，导出已取消"));
                return;
            }
            const QPointer<MindMapViewModel> self(this);
            onChooseSavePath(DiagramExportService::suggestedFileName(title),
                [self, png = render.png](const QString &path) {
                    if (!self)
                        return;
                    QString error;
                    if (DiagramExportService::writeFile(png, path, &error))
                        self->finishExport(QStringLiteral("已成功导出图片至: ")
                                + QFileInfo(path).fileName(),
                            ToastKind::success);
                    else
                        self->finishExport(kExportFailed + error, ToastKind::warning);
                });
        });
}
