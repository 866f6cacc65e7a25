#pragma once

class QFileDialog;
class QString;
class QWidget;
class UIDesignViewModel;

// The picture file chooser of the toolbar's image button and the canvas's image tool: one file
// of the formats the image readers know, plus HEIC; the chosen path goes to insertImage.
namespace UIDesignImageDialog {

// The name filter: every readable image suffix and HEIC/HEIF.
QString nameFilter();
// Opens the chooser (window-modal, not blocking) and inserts the chosen file; the dialog is
// returned for tests and deletes itself when closed.
QFileDialog *chooseAndInsert(QWidget *parent, UIDesignViewModel &viewModel);

} // namespace UIDesignImageDialog
