// Exports of the open design: the picture is rendered, encoded and written on a worker thread.
#include "features/uidesign/UIDesignViewModel.h"

#include "features/uidesign/UIDesignExportService.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>

// Hands the export to a worker and reports back with a toast. An outcome that is neither written
// nor carries an error shows nothing, but exportFinished follows in each case.
void UIDesignViewModel::exportDesign(UIDesignExportFormat format, const QString &path)
{
    if (!selectedDocument())
        return;
    // The design as it is now: later edits do not reach this export.
    const UIDesignDocument document = *selectedDocument();
    // Selection and scale are copied along with the design, because the worker must not read view
    // model members while the main thread may change them.
    const QSet<QString> ids = m_selectedElementIds;
    const double scale = m_exportScale;
    m_exports.run(
        this,
        [document, ids, format, scale, path] {
            return UIDesignExportService::exportToFile(document, ids, format, scale, path);
        },
        [this, path](const UIDesignExportService::Outcome &outcome) {
            if (outcome.written)
                showToast(QStringLiteral("已导出设计稿: ") + QFileInfo(path).fileName());
            else if (!outcome.error.isEmpty())
                showToast(outcome.error, ToastKind::warning);
            emit exportFinished();
        });
}

// Renders from the same kind of copies as exportDesign(), but the picture goes to the clipboard
// and no file is written. It shares m_exports and exportFinished with that method, so a listener
// hears the end of either.
void UIDesignViewModel::copyDesignImage()
{
    if (!selectedDocument())
        return;
    const UIDesignDocument document = *selectedDocument();
    const QSet<QString> ids = m_selectedElementIds;
    const double scale = m_exportScale;
    m_exports.run(
        this,
        [document, ids, scale] { return UIDesignExportService::renderImage(document, ids, scale); },
        [this](const UIDesignExportService::Rendered &rendered) {
            // The picture is optional: without one, a given error becomes a warning.
            if (rendered.picture) {
                // The clipboard belongs to the main thread.
                if (QClipboard *clipboard = QGuiApplication::clipboard()) {
                    clipboard->setImage(rendered.picture->bitmap);
                    showToast(QStringLiteral("已成功复制图像至剪贴板"));
                } else {
                    showToast(QStringLiteral("复制失败: 剪贴板不可用"), ToastKind::warning);
                }
            } else if (!rendered.error.isEmpty()) {
                showToast(rendered.error, ToastKind::warning);
            }
            emit exportFinished();
        });
}
