/*
 * Builds a save dialog on the heap from the request and opens it without blocking, so the answer
 * arrives later through fileSelected.
 */
#include "core/ui/SaveFileDialog.h"

#include "core/ui/FileDialogColumns.h"

#include <QFileDialog>

QFileDialog *openSaveFileDialog(QWidget *parent, const SaveFileRequest &request,
    std::function<void(const QString &path)> chosen)
{
    auto *dialog = new QFileDialog(parent, request.title, request.folder, request.filter);
    // Closing deletes the dialog, so a caller must not keep the returned pointer past that.
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own dialog everywhere, its columns in Chinese like the rest of its texts.
    showFileDialogColumnsInChinese(dialog);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(request.defaultSuffix);
    dialog->selectFile(request.suggestedName);
    // An empty chosen is allowed: the confirmed path is then dropped.
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
        [chosen = std::move(chosen)](const QString &path) {
            if (!path.isEmpty() && chosen)
                chosen(path);
        });
    dialog->open();
    return dialog;
}
