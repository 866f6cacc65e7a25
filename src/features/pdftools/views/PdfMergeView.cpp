/*
 * Connects the shared list frame to the merge part of the view model. It keeps no list of its own:
 * the overrides read items, name and busy state from m_viewModel and write the user's changes back
 * to it. mergeChanged asks for a refresh, which rebuilds the rows, the totals and the run button
 * from there.
 */
#include "features/pdftools/views/PdfMergeView.h"

#include "features/pdftools/views/PdfFiguresBox.h"

#include "features/pdftools/PdfToolsViewModel.h"

#include "core/ByteCountText.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/PdfFileDialog.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

PdfListToolView::Texts mergeTexts()
{
    PdfListToolView::Texts texts;
    texts.listTitle = QStringLiteral("待合并文件列表");
    texts.badgeUnit = QStringLiteral("个");
    texts.addSymbol = QStringLiteral("plus.circle.fill");
    texts.addText = QStringLiteral("添加 PDF...");
    // Filled by position, so the order has to follow the fields of PdfDropZone::Texts. The hint
    // quotes the label of the add button set above; change the two together.
    texts.dropZone = { QStringLiteral("doc.on.doc.fill"), QStringLiteral("拖拽多个 PDF 文件到这里"),
        QStringLiteral("松开鼠标立即导入 PDF"),
        QStringLiteral("或者点击上方「添加 PDF...」按钮选择文件，将按顺序合并为一个文档"),
        QStringLiteral("选取本地 PDF 文件") };
    texts.optionsTitle = QStringLiteral("合并参数配置");
    texts.thumbnailBox = QSizeF(36, 46);
    return texts;
}

} // namespace

// The order matters: the name section goes on top, the figures and folder close the column, and
// refresh() comes last because refreshOptions() uses figures(), which is null until its section is
// added.
PdfMergeView::PdfMergeView(PdfToolsViewModel &viewModel, KeloState &, QWidget *parent)
    : PdfListToolView(mergeTexts(), viewModel, parent)
{
    addNameSection(PdfToolsViewModel::defaultMergeOutputName);
    addFiguresAndFolderSections(QStringLiteral("合并统计"));
    connect(runButton(), &QAbstractButton::clicked, this, [this] { m_viewModel.mergePdfs(); });
    connect(&m_viewModel, &PdfToolsViewModel::mergeChanged, this, [this] { requestRefresh(); });
    refresh();
}

QList<QUuid> PdfMergeView::itemIds() const
{
    QList<QUuid> ids;
    for (const PdfFileItem &item : m_viewModel.mergeItems())
        ids << item.id;
    return ids;
}

std::optional<PdfListRowLook> PdfMergeView::rowLook(qsizetype index, const QUuid &id) const
{
    const QList<PdfFileItem> &items = m_viewModel.mergeItems();
    // The list may have changed since the ids were read. The row is given only if the same item
    // still stands at this index, and the bounds are tested before at() is called.
    if (index >= items.size() || items.at(index).id != id)
        return std::nullopt;
    const PdfFileItem &item = items.at(index);
    PdfListRowLook look;
    look.number = index + 1;
    look.thumbnail = item.thumbnail;
    look.placeholderSymbol = QStringLiteral("doc.text.fill");
    // The same box as in mergeTexts(), from which the row height is worked out.
    look.thumbnailBox = QSizeF(36, 46);
    look.fileName = item.fileName;
    using Tint = PdfToolPieces::Tint;
    look.info = {
        { QString::number(item.pageCount) + QStringLiteral(" 页"), Tint::accent, QFont::Medium },
        { QStringLiteral("•"), Tint::tertiary }, { byteCountText(item.fileSize), Tint::secondary }
    };
    // The first row cannot go up and the last cannot go down; a single item can do neither.
    look.canMoveUp = index > 0;
    look.canMoveDown = index < items.size() - 1;
    return look;
}

void PdfMergeView::addFiles(const QList<QUrl> &urls)
{
    m_viewModel.addMergeFiles(urls);
}

QFileDialog *PdfMergeView::createFilePanel()
{
    return createPdfFileDialog(this, PdfFileDialogFiles::several);
}

void PdfMergeView::clearItems()
{
    m_viewModel.setMergeItems({});
}

// moveListItem() works on its own copy of the list, so the first write does not disturb the
// second. Moving 0 to 2 in A, B, C writes B, C and then B, C, A: the target is the index after the
// removal. An index out of range writes nothing.
void PdfMergeView::moveItem(qsizetype from, qsizetype to)
{
    moveListItem(m_viewModel.mergeItems(), from, to,
        [this](const QList<PdfFileItem> &items) { m_viewModel.setMergeItems(items); });
}

void PdfMergeView::removeItem(const QUuid &id)
{
    m_viewModel.removeMergeItem(id);
}

QString PdfMergeView::outputName() const
{
    return m_viewModel.mergeOutputName();
}

void PdfMergeView::setOutputName(const QString &name)
{
    m_viewModel.setMergeOutputName(name);
}

// The totals are summed afresh from the items, so there is no running count to keep in step.
void PdfMergeView::refreshOptions()
{
    const QList<PdfFileItem> &items = m_viewModel.mergeItems();
    qint64 pages = 0;
    for (const PdfFileItem &item : items)
        pages += item.pageCount;
    using Tint = PdfToolPieces::Tint;
    figures()->setRows({ { QStringLiteral("文件总数"),
                             QString::number(items.size()) + QStringLiteral(" 个"), Tint::primary },
        { QStringLiteral("总计页数"), QString::number(pages) + QStringLiteral(" 页"),
            Tint::accent } });
    const bool busy = m_viewModel.isMerging();
    runButton()->setLook(busy
            ? PdfRunButton::Look { QString(), QStringLiteral("正在合并中..."), true }
            : PdfRunButton::Look { QStringLiteral("arrow.triangle.merge"),
                QStringLiteral("一键合并导出 PDF (") + QString::number(items.size())
                    + QStringLiteral(" 份)"),
                false, true });
    // A merge needs at least two files. With one, the label already counts it but the button stays
    // disabled.
    runButton()->setEnabled(items.size() >= 2 && !busy);
}
