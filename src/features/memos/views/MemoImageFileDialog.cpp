/*
 * Forwards to the general image dialog, fixing the choice of several files.
 */
#include "features/memos/views/MemoImageFileDialog.h"

#include "core/ui/ImageFileDialog.h"

QFileDialog *createMemoImageFileDialog(
    QWidget *parent, const QString &prompt, const QString &message)
{
    return createImageFileDialog(parent, ImageFileDialogFiles::several, prompt, message);
}
