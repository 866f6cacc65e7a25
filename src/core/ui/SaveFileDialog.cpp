#include "core/ui/SaveFileDialog.h"

#include <QFileDialog>

QFileDialog *openSaveFileDialog(
    QWidget *parent, const SaveFileRequest &request, std::function<void(const QString &path)> chosen)
{
    auto *dialog = new QFileDialog(parent, request.title, request.folder, request.filter);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setDefaultSuffix(request.defaultSuffix);
    dialog->selectFile(request.suggestedName);
    QObject::connect(dialog, &QFileDialog::fileSelected, dialog,
        [chosen = std::move(chosen)](const QString &path) {
            if (!path.isEmpty() && chosen)
                chosen(path);
        });
    dialog->open();
    return dialog;
}
