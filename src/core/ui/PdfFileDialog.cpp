#include "core/ui/PdfFileDialog.h"

#include "core/ui/FileDialogColumns.h"

#include <QFileDialog>

QString pdfFileDialogNameFilter()
{
    // The wildcard's character classes take every letter case of the extension.
    return QStringLiteral("PDF 文档 (*.[pP][dD][fF])");
}

QFileDialog *createPdfFileDialog(QWidget *parent, PdfFileDialogFiles files)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    showFileDialogColumnsInChinese(dialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(
        files == PdfFileDialogFiles::one ? QFileDialog::ExistingFile : QFileDialog::ExistingFiles);
    dialog->setNameFilter(pdfFileDialogNameFilter());
    const QString prompt = QStringLiteral("选择");
    dialog->setWindowTitle(prompt);
    dialog->setLabelText(QFileDialog::Accept, prompt);
    return dialog;
}
