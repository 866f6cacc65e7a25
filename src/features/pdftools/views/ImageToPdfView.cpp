/*
 * Puts the wording, page-size menu, figures and run button of the images-to-PDF tool into the
 * shared list frame of PdfListToolView. The widgets hold no settings of their own: input goes to
 * PdfToolsViewModel through its setters, imageToPdfChanged asks for a refresh, and the overrides
 * read the values back from the view model. Rows are identified by position and id together, so a
 * row that no longer matches the list yields no look.
 */
#include "features/pdftools/views/ImageToPdfView.h"

#include "features/pdftools/views/PdfFiguresBox.h"

#include "features/pdftools/PdfToolsViewModel.h"

#include "core/ByteCountText.h"
#include "core/Theme.h"
#include "core/ui/FormPieces.h"
#include "core/ui/ImageFileDialog.h"
#include "core/ui/Painting.h"

#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace {

PdfListToolView::Texts imageTexts()
{
    PdfListToolView::Texts texts;
    texts.listTitle = QStringLiteral("待合成图片列表");
    texts.badgeUnit = QStringLiteral("张");
    texts.addSymbol = QStringLiteral("photo.badge.plus");
    texts.addText = QStringLiteral("添加图片...");
    texts.dropZone = { QStringLiteral("doc.badge.plus"),
        QStringLiteral("拖拽多张图片到这里合成 PDF"), QStringLiteral("松开鼠标立即导入"),
        QStringLiteral("支持 JPG / PNG / HEIC / WebP 等格式，将按次序合成标准 PDF 文档"),
        QStringLiteral("选取本地图片文件") };
    texts.optionsTitle = QStringLiteral("合成参数配置");
    texts.thumbnailBox = QSizeF(44, 44);
    return texts;
}

// Labels come in the order of EnumText::values. They must differ from one another, since the
// constructor finds the chosen option again by its label.
QStringList pageSizeLabels()
{
    QStringList labels;
    for (PdfPageSizeOption option : EnumText::values<PdfPageSizeOption>())
        labels << EnumText::label(option);
    return labels;
}

} // namespace

// Every option other than fitImage gets the A4 sentence, so a further page size needs its own
// branch here.
QString ImageToPdfView::pageSizeDescription(PdfPageSizeOption option)
{
    return option == PdfPageSizeOption::fitImage
        ? QStringLiteral("按照每张图片的原生宽高铺满，无白边")
        : QStringLiteral("将图片等比缩放并居中放置在标准 A4 页面中");
}

ImageToPdfView::ImageToPdfView(PdfToolsViewModel &viewModel, KeloState &, QWidget *parent)
    : PdfListToolView(imageTexts(), viewModel, parent)
{
    // This is only the default name; the current one is read and written through outputName and
    // setOutputName.
    addNameSection(PdfToolsViewModel::defaultImageToPdfOutputName);
    m_pageSize = new FormPieces::TextPicker(
        pageSizeLabels(), EnumText::label(m_viewModel.imageToPdfPageSize()), nullptr);
    m_pageSize->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    m_pageSizeDescription = new QLabel;
    m_pageSizeDescription->setFont(Painting::font(11));
    m_pageSizeDescription->setWordWrap(true);
    Painting::followThemeColor(m_pageSizeDescription, [] { return Theme::textSecondary(); });
    addSection(QStringLiteral("aspectratio"), QStringLiteral("页面尺寸标准"),
        { m_pageSize, m_pageSizeDescription });
    addFiguresAndFolderSections(QStringLiteral("合成统计"));
    connect(
        m_pageSize, &FormPieces::TextPicker::currentChanged, this, [this](const QString &label) {
            // The picker reports the label text, not the option, so the option is found by
            // comparing labels. A label that matches none changes nothing.
            for (PdfPageSizeOption option : EnumText::values<PdfPageSizeOption>()) {
                if (EnumText::label(option) == label)
                    m_viewModel.setImageToPdfPageSize(option);
            }
        });
    connect(runButton(), &QAbstractButton::clicked, this,
        [this] { m_viewModel.createPdfFromImages(); });
    connect(
        &m_viewModel, &PdfToolsViewModel::imageToPdfChanged, this, [this] { requestRefresh(); });
    // Thumbnails are decoded for the rows in view only (a placeholder until each arrives).
    connect(list(), &PdfItemList::rowsShown, this,
        [this](const QList<QUuid> &ids) { m_viewModel.requestImageThumbnails(ids); });
    // The view model may already hold images and settings when the view is built, and the signal
    // reports only later changes, so the first fill is made here, after the connections are in
    // place.
    refresh();
}

QList<QUuid> ImageToPdfView::itemIds() const
{
    QList<QUuid> ids;
    for (const ImageToPdfItem &item : m_viewModel.imageToPdfItems())
        ids << item.id;
    return ids;
}

// Builds the look of one row from the view model's current list. The index must not be negative,
// as only its upper end is checked.
std::optional<PdfListRowLook> ImageToPdfView::rowLook(qsizetype index, const QUuid &id) const
{
    const QList<ImageToPdfItem> &items = m_viewModel.imageToPdfItems();
    // After a removal or a move, the index may be past the end or belong to another image;
    // comparing the id keeps one image's data out of another's row.
    if (index >= items.size() || items.at(index).id != id)
        return std::nullopt;
    const ImageToPdfItem &item = items.at(index);
    PdfListRowLook look;
    look.number = index + 1;
    look.thumbnail = item.thumbnail;
    look.placeholderSymbol = QStringLiteral("photo.fill");
    look.thumbnailBox = QSizeF(44, 44);
    look.fileName = item.fileName;
    using Tint = PdfToolPieces::Tint;
    // A width of 0 leaves out both the size and its bullet, so the line starts with the byte
    // count. An image of 1920 by 1080 gives "1920 × 1080", "•", then the byte count.
    if (item.dimensions.width() > 0) {
        look.info << PdfListRowLook::InfoPart { QString::number(qint64(item.dimensions.width()))
                + QStringLiteral(" × ") + QString::number(qint64(item.dimensions.height())),
            Tint::accent, QFont::Medium, true };
        look.info << PdfListRowLook::InfoPart { QStringLiteral("•"), Tint::tertiary };
    }
    look.info << PdfListRowLook::InfoPart { byteCountText(item.fileSize), Tint::secondary };
    // The reason goes after the byte count, and the warning symbol replaces only the placeholder;
    // a thumbnail already set stays in the look.
    if (!item.problem.isEmpty()) {
        look.placeholderSymbol = QStringLiteral("exclamationmark.triangle.fill");
        look.info << PdfListRowLook::InfoPart { QStringLiteral("•"), Tint::tertiary };
        look.info << PdfListRowLook::InfoPart { item.problem, Tint::danger, QFont::Medium };
    }
    // With three images, index 0 can only move down, 1 both ways and 2 only up; a single image
    // cannot move.
    look.canMoveUp = index > 0;
    look.canMoveDown = index < items.size() - 1;
    return look;
}

void ImageToPdfView::addFiles(const QList<QUrl> &urls)
{
    m_viewModel.addImageToPdfItems(urls);
}

QFileDialog *ImageToPdfView::createFilePanel()
{
    return createImageFileDialog(this, ImageFileDialogFiles::several, QStringLiteral("选择"));
}

void ImageToPdfView::clearItems()
{
    m_viewModel.setImageToPdfItems({});
}

void ImageToPdfView::moveItem(qsizetype from, qsizetype to)
{
    // The list is handed out as const, so the reordered one goes back through the setter.
    moveListItem(m_viewModel.imageToPdfItems(), from, to,
        [this](const QList<ImageToPdfItem> &items) { m_viewModel.setImageToPdfItems(items); });
}

void ImageToPdfView::removeItem(const QUuid &id)
{
    m_viewModel.removeImageToPdfItem(id);
}

QString ImageToPdfView::outputName() const
{
    return m_viewModel.imageToPdfOutputName();
}

void ImageToPdfView::setOutputName(const QString &name)
{
    m_viewModel.setImageToPdfOutputName(name);
}

void ImageToPdfView::refreshOptions()
{
    const PdfPageSizeOption size = m_viewModel.imageToPdfPageSize();
    m_pageSize->setCurrent(EnumText::label(size));
    m_pageSizeDescription->setText(pageSizeDescription(size));
    // One count serves as images and pages, since each image becomes one page.
    const qsizetype count = m_viewModel.imageToPdfItems().size();
    figures()->setRows({ { QStringLiteral("包含图片 / 页数"),
        QString::number(count) + QStringLiteral(" 页"), PdfToolPieces::Tint::accent } });
    const bool busy = m_viewModel.isCreatingPdfFromImages();
    runButton()->setLook(busy
            ? PdfRunButton::Look { QString(), QStringLiteral("正在合成中..."), true }
            : PdfRunButton::Look { QStringLiteral("doc.badge.plus"),
                QStringLiteral("生成多页 PDF (") + QString::number(count) + QStringLiteral(" 张)"),
                false });
    // Disabled for an empty list and during a build; the imageToPdfChanged connection brings the
    // refresh that updates it.
    runButton()->setEnabled(count > 0 && !busy);
}
