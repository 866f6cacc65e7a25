#pragma once

#include <QString>

class QFileDialog;
class QWidget;

enum class ImageFileDialogFiles { one, several };

// The one file dialog for picking images (memos, whiteboard cards): existing image files only,
// one or several, Qt's own dialog so its texts are the application's Chinese ones, deleted when
// closed. Optional: the text of its accept button (prompt) and a message shown above the folder
// view. The caller connects fileSelected or filesSelected and opens it.
QFileDialog *createImageFileDialog(QWidget *parent, ImageFileDialogFiles files,
    const QString &prompt = QString(), const QString &message = QString());
