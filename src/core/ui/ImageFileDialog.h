#pragma once

#include <QString>

class QFileDialog;
class QWidget;

enum class ImageFileDialogFiles { one, several };
// Whether PDF documents may be picked besides the images.
enum class ImageFileDialogPdf { refused, accepted };

// The one file dialog for picking images (memos, whiteboard cards): existing image files only,
// one or several, Qt's own dialog so its texts are the application's Chinese ones, deleted when
// closed. Optional: the text of its accept button (prompt) and a message shown above the folder
// view; PDF documents too when asked. The caller connects fileSelected or filesSelected and opens
// it.
QFileDialog *createImageFileDialog(QWidget *parent, ImageFileDialogFiles files,
    const QString &prompt = QString(), const QString &message = QString(),
    ImageFileDialogPdf pdf = ImageFileDialogPdf::refused);
