/*
 * Builds the image picking dialog and returns it unopened. Its name filter is put together from
 * the application's list of image extensions, and a message, if there is one, goes into a new top
 * row of the dialog's own grid layout.
 */
#include "core/ui/ImageFileDialog.h"

#include "core/ui/FileDialogColumns.h"

#include "core/images/ImageExtensions.h"

#include <QFileDialog>
#include <QGridLayout>
#include <QLabel>

namespace {

// Puts label in a row of its own above everything the dialog's grid holds.
void placeOnTop(QFileDialog *dialog, QLabel *label)
{
    // A grid layout cannot insert a row, so every item is taken out and put back one row lower: an
    // item at row 2 returns at row 3, its column and spans unchanged.
    auto *grid = qobject_cast<QGridLayout *>(dialog->layout());
    // Without a grid the message is dropped; the label is deleted here because no layout will show
    // it.
    if (!grid) {
        delete label;
        return;
    }
    struct Cell
    {
        QLayoutItem *item;
        int row, column, rowSpan, columnSpan;
    };
    QList<Cell> cells;
    // Backwards, because takeAt() shifts the indexes after the one taken. The position has to be
    // read before the item leaves the grid.
    for (int i = grid->count() - 1; i >= 0; --i) {
        Cell cell {};
        grid->getItemPosition(i, &cell.row, &cell.column, &cell.rowSpan, &cell.columnSpan);
        cell.item = grid->takeAt(i);
        cells.append(cell);
    }
    for (const Cell &cell : std::as_const(cells))
        grid->addItem(cell.item, cell.row + 1, cell.column, cell.rowSpan, cell.columnSpan);
    grid->addWidget(label, 0, 0, 1, grid->columnCount());
}

} // namespace

QFileDialog *createImageFileDialog(QWidget *parent, ImageFileDialogFiles files,
    const QString &prompt, const QString &message, ImageFileDialogPdf pdf)
{
    auto *dialog = new QFileDialog(parent);
    dialog->setAttribute(Qt::WA_DeleteOnClose);
    // Qt's own dialog everywhere: it shows the message, and its texts are the application's
    // Chinese ones whatever the desktop.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Comes after the choice of Qt's own dialog, since only that one has the widgets and the grid
    // reworked here and in placeOnTop().
    showFileDialogColumnsInChinese(dialog);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(files == ImageFileDialogFiles::one ? QFileDialog::ExistingFile
                                                           : QFileDialog::ExistingFiles);
    QStringList patterns;
    const QStringList extensions = ImageExtensions::list(ImageExtensions::Reach::otherNames);
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension;
    // Each extension is listed in lower and upper case, as in *.png and *.PNG; mixed case gets no
    // pattern of its own.
    for (const QString &extension : extensions)
        patterns << QStringLiteral("*.") + extension.toUpper();
    const QString images = patterns.join(QLatin1Char(' '));
    if (pdf == ImageFileDialogPdf::accepted)
        dialog->setNameFilter(QStringLiteral("图片与 PDF 文档 (%1 *.pdf *.PDF)").arg(images));
    else
        dialog->setNameFilter(QStringLiteral("图片 (%1)").arg(images));
    if (!prompt.isEmpty()) {
        dialog->setWindowTitle(prompt);
        dialog->setLabelText(QFileDialog::Accept, prompt);
    }
    if (!message.isEmpty()) {
        auto *label = new QLabel(message, dialog);
        label->setObjectName(QStringLiteral("imageDialogMessage"));
        label->setWordWrap(true);
        placeOnTop(dialog, label);
    }
    return dialog;
}
