#pragma once

#include <QString>

class QFileDialog;
class QWidget;

// A file dialog for adding images to a memo: several existing files, images only, deleted when
// closed. Optional: the text of its accept button (prompt) and a message shown above the
// folder view. The caller connects filesSelected and opens it.
QFileDialog *createMemoImageFileDialog(
    QWidget *parent, const QString &prompt = QString(), const QString &message = QString());
