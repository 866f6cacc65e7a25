#pragma once

class QWidget;
class UIDesignViewModel;

// The export of the toolbar and the inspector: the save dialog proposing "<title>.<ext>" in the
// downloads folder, then the export of the selection (or the whole design) at the view model's
// format and scale. Nothing without an open design or anything visible to export.
namespace UIDesignExportDialog {

void chooseAndExport(QWidget *parent, UIDesignViewModel &viewModel);

} // namespace UIDesignExportDialog
