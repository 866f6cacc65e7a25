/*
 * Opens a window-modal picture chooser and passes the chosen path to the view model.
 */
#include "features/uidesign/views/UIDesignImageDialog.h"

#include "features/uidesign/UIDesignViewModel.h"

#include "core/ui/ImageFileDialog.h"

#include <QFileDialog>
#include <QPointer>

namespace UIDesignImageDialog {

QFileDialog *chooseAndInsert(QWidget *parent, UIDesignViewModel &viewModel)
{
    QFileDialog *dialog
        = createImageFileDialog(parent, ImageFileDialogFiles::one, QStringLiteral("选择插入图片"));
    dialog->setWindowModality(Qt::WindowModal);
    // The dialog may still be open when the view model is destroyed; the QPointer is then null and
    // the choice is dropped.
    QPointer<UIDesignViewModel> target(&viewModel);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog, [target](const QString &path) {
        if (target && !path.isEmpty())
            target->insertImage(path);
    });
    dialog->open();
    return dialog;
}

} // namespace UIDesignImageDialog
