/*
 * Carries one export from an optional picture to a toast: it starts the render, then in the
 * completion callback either copies the PNG or asks for a path and writes the file. The request
 * and handlers are captured by value, since run() returns long before the render is done. A second
 * callback, given to the save dialog, does the writing and guards the context again.
 */
#include "core/diagrams/DiagramPictureExport.h"

#include "platform/Log.h"

#include <QFileInfo>
#include <QMetaObject>
#include <QObject>
#include <QPointer>

namespace DiagramPictureExport {

namespace {

const QString kExportFailed = QStringLiteral("导出图片失败: ");
const QString kCopyFailed = QStringLiteral("生成图片失败");

} // namespace

void run(std::optional<DiagramPicture> picture, const Request &request, QObject *context,
    Handlers handlers)
{
    const QString emptyOrFailed = request.subject + QStringLiteral("为空或渲染失败");
    if (!picture) {
        // Without a picture, finish is called before run() returns, and isCurrent is not asked.
        handlers.finish(
            request.toClipboard ? kCopyFailed : kExportFailed + emptyOrFailed, ToastKind::warning);
        return;
    }
    DiagramExportService::renderPNGAsync(std::move(*picture), request.scale, context,
        [request, emptyOrFailed, context, handlers = std::move(handlers)](
            const DiagramRender &render) {
            // Asked before success or failure is looked at, so an outdated request shows no error
            // toast either.
            if (!handlers.isCurrent())
                return;
            if (!render.ok()) {
                // The error text is the only mark of a too-large picture. That case keeps its own
                // message even for a copy.
                const bool tooLarge = render.error == DiagramExportService::tooLargeMessage();
                handlers.finish(request.toClipboard && !tooLarge
                        ? kCopyFailed
                        : kExportFailed + (tooLarge ? render.error : emptyOrFailed),
                    ToastKind::warning);
                return;
            }
            if (request.toClipboard) {
                if (DiagramExportService::copyPNGToClipboard(render.png))
                    handlers.finish(QStringLiteral("已复制") + request.subject
                            + QStringLiteral("高清图片至剪贴板"),
                        ToastKind::success);
                else
                    handlers.finish(kCopyFailed, ToastKind::warning);
                return;
            }
            // savePath is a pointer read only now, so what it points to must still exist when the
            // render completes.
            if (!handlers.savePath || !*handlers.savePath) {
                Log::warning(QString::fromLatin1(context->metaObject()->className()),
                    QStringLiteral("没有保存面板，导出已取消"));
                return;
            }
            // The dialog may answer after the context is destroyed, so its callback checks a
            // QPointer. It holds its own copies of finish and the PNG, because the render result
            // and this callback's captures may be gone by then.
            const QPointer<QObject> guard(context);
            (*handlers.savePath)(DiagramExportService::suggestedFileName(request.title),
                [guard, finish = handlers.finish, png = render.png](const QString &path) {
                    if (!guard)
                        return;
                    QString error;
                    if (DiagramExportService::writeFile(png, path, &error))
                        finish(QStringLiteral("已成功导出图片至: ") + QFileInfo(path).fileName(),
                            ToastKind::success);
                    else
                        finish(kExportFailed + error, ToastKind::warning);
                });
        });
}

} // namespace DiagramPictureExport
