/*
 * Fills the shared page frame with the PDF-to-image tool: two cards for the loaded file, three
 * option menus and a progress block. A menu choice only writes to the view model. The widgets are
 * updated in refreshPage(), which the frame's refresh() calls after a change, so the view model
 * stays the one source for what is shown.
 */
#include "features/pdftools/views/PdfToImageView.h"

#include "features/pdftools/PdfToolsViewModel.h"
#include "features/pdftools/views/PdfFileCard.h"
#include "features/pdftools/views/PdfImageModeCard.h"
#include "features/pdftools/views/PdfProgressBlock.h"

#include "core/Theme.h"
#include "core/ui/FormPieces.h"
#include "core/ui/Painting.h"

#include <QLabel>
#include <QVBoxLayout>

namespace {

using namespace PdfPageToolTexts;

} // namespace

PdfToImageView::PdfToImageView(PdfToolsViewModel &viewModel, KeloState &, QWidget *parent)
    : PdfToolPageFrame(configFor(Page::pdfToImage), viewModel, parent)
{
    auto *loaded = new QWidget;
    auto *column = new QVBoxLayout(loaded);
    column->setContentsMargins(20, 20, 20, 20);
    column->setSpacing(20);
    m_fileCard = new PdfFileCard(PdfFileCard::Kind::pdfToImage, loaded);
    m_modeCard = new PdfImageModeCard(loaded);
    column->addWidget(m_fileCard);
    column->addWidget(m_modeCard);
    // The stretch takes the spare height, so both cards stay at the top at their own size.
    column->addStretch(1);
    setLoadedContent(loaded);

    // The initial value comes from the view model; later values arrive through refreshPage(), not
    // from the picker itself.
    m_mode = FormPieces::enumPicker(m_viewModel.pdfImageMode(),
        [this](PdfImageMode mode) { m_viewModel.setPdfImageMode(mode); });
    m_modeHint = new QLabel;
    m_modeHint->setFont(Painting::font(11));
    m_modeHint->setWordWrap(true);
    // The colour is passed as a function so that it can be read again when the theme changes.
    Painting::followThemeColor(m_modeHint, [] { return Theme::textSecondary(); });
    addSection(
        QStringLiteral("square.grid.2x2"), QStringLiteral("输出样式"), { m_mode, m_modeHint });
    m_format = FormPieces::enumPicker(m_viewModel.pdfImageFormat(),
        [this](PdfImageExportFormat format) { m_viewModel.setPdfImageFormat(format); });
    addSection(QStringLiteral("photo"), QStringLiteral("图片格式"), { m_format });
    m_scale = FormPieces::enumPicker(m_viewModel.pdfRenderScale(),
        [this](PdfRenderScale scale) { m_viewModel.setPdfRenderScale(scale); });
    addSection(QStringLiteral("gauge.medium"), QStringLiteral("渲染清晰度"), { m_scale });

    // Created without a parent; setRunAreaTop() gives it one before refresh() may show it, since a
    // parentless widget made visible would open as its own window.
    m_progress = new PdfProgressBlock(nullptr);
    setRunAreaTop(m_progress);
    // Must come last: it reaches refreshPage(), which uses each widget created above without a
    // null check.
    refresh();
}

// Runs on each refresh, also while no file is loaded and these widgets sit behind the drop zone.
void PdfToImageView::refreshPage()
{
    m_fileCard->setItem(m_viewModel.pdfToImageSourceItem());
    const PdfImageMode mode = m_viewModel.pdfImageMode();
    m_modeCard->setMode(mode);
    // The picker is set by label text, so the label must come from the same EnumText::label()
    // values that it offers.
    m_mode->setCurrent(EnumText::label(mode));
    m_modeHint->setText(imageModeHint(mode));
    m_format->setCurrent(EnumText::label(m_viewModel.pdfImageFormat()));
    m_scale->setCurrent(EnumText::label(m_viewModel.pdfRenderScale()));
    m_progress->setVisible(m_viewModel.isConvertingToImage());
    m_progress->setProgress(m_viewModel.imageConversionProgress());
}
