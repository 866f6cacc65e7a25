#pragma once

class QFileDialog;
class QWidget;
class UIDesignViewModel;

// The export of the toolbar and the inspector: the shared save dialog, window-modal over the
// page that asks and going with it, proposing "<title>.<ext>" in the downloads folder; on
// confirm, the export of the selection (or the whole design) at the format and scale set when
// asking. Nothing (null) without an open design or anything visible to export.
namespace UIDesignExportDialog {

QFileDialog *chooseAndExport(QWidget *page, UIDesignViewModel &viewModel);

} // namespace UIDesignExportDialog
