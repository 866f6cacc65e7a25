#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// A file dialog for adding images to a memo: several existing files, images only, deleted when
// closed. The caller connects filesSelected and opens it.
QFileDialog *createMemoImageFileDialog(QWidget *parent, const QString &caption = QString());
