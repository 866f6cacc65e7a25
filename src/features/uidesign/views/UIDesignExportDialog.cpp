/*
 * Checks that an open design has something to export, then opens a save dialog whose confirmation
 * starts the export through the view model.
 */
#include "features/uidesign/views/UIDesignExportDialog.h"

#include "core/ui/SaveFileDialog.h"
#include "features/uidesign/UIDesignExportService.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QFileInfo>

namespace UIDesignExportDialog {

QFileDialog *chooseAndExport(QWidget *page, UIDesignViewModel &viewModel)
{
    if (!viewModel.selectedDocument())
        return nullptr;
    const UIDesignDocument &document = *viewModel.selectedDocument();
    if (!UIDesignExportService::exportArea(document, viewModel.selectedElementIds()))
        return nullptr; // nothing visible to export
    // Read once and captured by value, so the filter, the suffix and the later export agree even
    // when the setting changes while the dialog is open.
    const UIDesignExportFormat format = viewModel.exportFormat();
    QString folder = UserFolders::downloadsFolder();
    // A downloads path that does not exist, or that is not a folder, is replaced by the home
    // folder.
    if (!QFileInfo(folder).isDir())
        folder = QDir::homePath();
    const QString extension = fileExtension(format);
    // The view model outlives the page, and the dialog goes with the page.
    return openSaveFileDialog(page,
        { .title = QStringLiteral("导出设计稿"),
            .folder = folder,
            .filter
            = EnumText::text(format) + QStringLiteral(" (*.") + extension + QLatin1Char(')'),
            .suggestedName = UIDesignExportService::suggestedFileName(document.title, format),
            .defaultSuffix = extension },
        [&viewModel, format](const QString &path) { viewModel.exportDesign(format, path); });
}

} // namespace UIDesignExportDialog
