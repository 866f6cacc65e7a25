#pragma once

class QFileDialog;
class QWidget;
class UIDesignViewModel;

// The picture file chooser of the toolbar's image button and the canvas's image tool: the
// program's one image file dialog for one file; the chosen path goes to insertImage.
namespace UIDesignImageDialog {

// Opens the chooser (window-modal, not blocking) and inserts the chosen file; the dialog is
// returned for tests and deletes itself when closed.
QFileDialog *chooseAndInsert(QWidget *parent, UIDesignViewModel &viewModel);

} // namespace UIDesignImageDialog
