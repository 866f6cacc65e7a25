#include "features/memos/views/MemoImageFileDialog.h"

#include <QFileDialog>

QFileDialog *createMemoImageFileDialog(QWidget *parent, const QString &caption)
{
    auto *dialog = new QFileDialog(parent, caption);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    dialog->setFileMode(QFileDialog::ExistingFiles);
    dialog->setNameFilter(QStringLiteral(
        "图片 (*.png *.jpg *.jpeg *.gif *.webp *.heic *.heif *.tiff *.tif *.bmp *.svg "
        "*.PNG *.JPG *.JPEG *.GIF *.WEBP *.HEIC *.HEIF *.TIFF *.TIF *.BMP *.SVG)"));
    return dialog;
}
