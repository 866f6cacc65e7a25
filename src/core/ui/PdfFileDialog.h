#pragma once

#include <QString>

class QFileDialog;
class QWidget;

enum class PdfFileDialogFiles { one, several };

// The one file dialog for picking PDF documents (the PDF tools): existing files whose name ends
// in ".pdf" in any letter case, one or several, Qt's own dialog so its texts are the
// application's Chinese ones, its accept button "选择", deleted when closed. The caller connects
// fileSelected or filesSelected and opens it.
QFileDialog *createPdfFileDialog(QWidget *parent, PdfFileDialogFiles files);

// The name filter it shows.
QString pdfFileDialogNameFilter();
