#include "features/uidesign/views/UIDesignExportDialog.h"

#include "features/uidesign/UIDesignExportService.h"
#include "features/uidesign/UIDesignViewModel.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace UIDesignExportDialog {

void chooseAndExport(QWidget *parent, UIDesignViewModel &viewModel)
{
    if (!viewModel.selectedDocument())
        return;
    const UIDesignDocument &document = *viewModel.selectedDocument();
    if (!UIDesignExportService::exportArea(document, viewModel.selectedElementIds()))
        return; // nothing visible to export
    const UIDesignExportFormat format = viewModel.exportFormat();
    QString folder = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    if (folder.isEmpty())
        folder = QDir::homePath();
    const QString proposed
        = QDir(folder).filePath(UIDesignExportService::suggestedFileName(document.title, format));
    const QString extension = fileExtension(format);
    const QString path = QFileDialog::getSaveFileName(parent, QStringLiteral("导出设计稿"),
        proposed, rawValue(format) + QStringLiteral(" (*.") + extension + QLatin1Char(')'));
    if (path.isEmpty())
        return;
    viewModel.exportDesign(format, path);
}

} // namespace UIDesignExportDialog
