/*
 * Derives the page tools' button states and display texts from plain values. runState() is the one
 * place that reads the view model: it copies what a page needs into a RunState, from which
 * runButton() works out title, enabled flag, symbol and spinner. For the split page it relies on
 * splitRunTitle() and canRunSplit(), whose conditions have to agree so that a disabled button's
 * title says why. The remaining functions turn single values into text, colours or menu entries.
 */
#include "features/pdftools/PdfPageToolTexts.h"

#include "features/pdftools/PdfToolsViewModel.h"

#include <cmath>

namespace PdfPageToolTexts {

namespace {
QString number(qint64 value)
{
    return QString::number(value);
}
} // namespace

// Fills only the fields the given page uses; the others keep their defaults, so the selection
// counts stay 0 outside the split page and the mode keeps its default outside PDF to images.
RunState runState(Page page, const PdfToolsViewModel &viewModel)
{
    RunState state;
    switch (page) {
    case Page::split:
        state.hasSource = viewModel.splitSourceItem().has_value();
        state.busy = viewModel.isSplitting();
        state.action = viewModel.splitAction();
        state.selected = viewModel.selectedPageCount();
        state.pages = viewModel.splitPages().size();
        break;
    case Page::pdfToImage:
        state.hasSource = viewModel.pdfToImageSourceItem().has_value();
        state.busy = viewModel.isConvertingToImage();
        state.mode = viewModel.pdfImageMode();
        break;
    case Page::watermark:
        state.hasSource = viewModel.watermarkSourceItem().has_value();
        state.busy = viewModel.isApplyingWatermark();
        break;
    }
    return state;
}

bool canRunSplit(const RunState &state)
{
    if (!state.hasSource || state.busy)
        return false;
    // Deleting must leave at least one page: with 10 pages, 1 to 9 selected can run and 10 cannot.
    // The other actions accept a full selection.
    if (state.action == SplitAction::deleteSelected)
        return state.selected > 0 && state.selected < state.pages;
    return state.selected > 0;
}

// The first condition that holds decides the title: running, then no source, then nothing
// selected, and only then the action. The action texts can therefore count on n being at least 1.
QString splitRunTitle(const RunState &state)
{
    if (state.busy)
        return QStringLiteral("正在处理中...");
    if (!state.hasSource)
        return QStringLiteral("请先选择 PDF 文件");
    const qint64 n = state.selected;
    if (n == 0)
        return QStringLiteral("请先在网格中勾选页面");
    switch (state.action) {
    case SplitAction::extractSelected:
        return QStringLiteral("提取选中的 ") + number(n) + QStringLiteral(" 个页面");
    case SplitAction::splitSelectedEach:
        return QStringLiteral("拆分为 ") + number(n) + QStringLiteral(" 个单页 PDF");
    case SplitAction::deleteSelected:
        // The same case canRunSplit() refuses, so the disabled button explains itself.
        if (n == state.pages)
            return QStringLiteral("不能排除所有页面");
        // With 3 of 10 pages selected this reads as excluding 3 and keeping 7.
        return QStringLiteral("排除 ") + number(n) + QStringLiteral(" 页，保留 ")
            + number(state.pages - n) + QStringLiteral(" 页");
    case SplitAction::exportSelectedImages:
        return QStringLiteral("导出选中的 ") + number(n) + QStringLiteral(" 张图片");
    }
    // Reached only by a value outside the cases above. Leaving out a default label lets compilers
    // warn when a new action has no title.
    return QString();
}

// The title and the enabled flag come from the same snapshot, so they cannot describe different
// moments. While busy, each page shows the spinner, a progress title and a disabled button.
RunButton runButton(Page page, const RunState &state)
{
    RunButton button;
    button.spinner = state.busy;
    switch (page) {
    case Page::split:
        button.title = splitRunTitle(state);
        button.enabled = canRunSplit(state);
        button.symbol = EnumText::icon(state.action);
        break;
    case Page::pdfToImage:
        button.title = state.busy ? QStringLiteral("正在生成...") : imageModeRunTitle(state.mode);
        button.enabled = state.hasSource && !state.busy;
        button.symbol = QStringLiteral("square.and.arrow.down.fill");
        break;
    case Page::watermark:
        button.title
            = state.busy ? QStringLiteral("正在生成中...") : QStringLiteral("保存安全处理后的 PDF");
        button.enabled = state.hasSource && !state.busy;
        button.symbol = QStringLiteral("checkmark.circle.fill");
        break;
    }
    return button;
}

// In the three mode texts, anything other than separateImages gets the long-image wording, so a
// new mode would silently take it too.
QString imageModeHint(PdfImageMode mode)
{
    return mode == PdfImageMode::separateImages ? QStringLiteral("每页分别生成一张独立图片")
                                                : QStringLiteral("所有页面自动对齐并无缝拼为长图");
}

QString imageModeDescription(PdfImageMode mode)
{
    return mode == PdfImageMode::separateImages
        ? QStringLiteral("按顺序生成包含每页独立原图的图片序列")
        : QStringLiteral(
            "所有页面将自上而下对齐拼接为单张超长高清图，非常适合微信、朋友圈或微博发布");
}

QString imageModeRunTitle(PdfImageMode mode)
{
    return mode == PdfImageMode::separateImages ? QStringLiteral("导出所有页面图片")
                                                : QStringLiteral("导出无缝长图");
}

QColor watermarkColorValue(WatermarkColor color)
{
    switch (color) {
    case WatermarkColor::gray:
        return QColor(0x80, 0x80, 0x80);
    case WatermarkColor::red:
        return QColor(0xD3, 0x2F, 0x2F);
    case WatermarkColor::blue:
        return QColor(0x19, 0x76, 0xD2);
    case WatermarkColor::orange:
        return QColor(0xD9, 0x7B, 0x29);
    }
    // A value outside the cases above falls back to the same grey as the grey choice.
    return QColor(0x80, 0x80, 0x80);
}

// The list is built on the first call and lives until the program ends, so the returned reference
// stays valid. Degrees count clockwise, which is why a quarter turn counterclockwise is stored as
// 270.
const QList<std::pair<QString, int>> &pageRotationEntries()
{
    static const QList<std::pair<QString, int>> entries {
        { QStringLiteral("保持原样 (不旋转)"), 0 },
        { QStringLiteral("顺时针旋转 90°"), 90 },
        { QStringLiteral("逆时针旋转 90°"), 270 },
        { QStringLiteral("倒转 180°"), 180 },
    };
    return entries;
}

// The tolerance only mends floating-point error and does not round up: 0.2899 still gives 28%.
QString percentText(double fraction)
{
    // A hair of tolerance, so that 0.29 (0.28999…) shows 29% as its decimal reads.
    return number(qint64(std::trunc(fraction * 100 + 1e-9))) + QLatin1Char('%');
}

QString selectionBadgeText(qint64 selected, qint64 pages)
{
    return QStringLiteral("已选中 ") + number(selected) + QStringLiteral(" / ") + number(pages)
        + QStringLiteral(" 页");
}

QString previewTitle(qint64 pageNumber, qint64 pages)
{
    return QStringLiteral("第 ") + number(pageNumber) + QStringLiteral(" 页 / 共 ") + number(pages)
        + QStringLiteral(" 页");
}

// The conversion to an integer drops the fraction, so an A4 page of 595.28 by 841.89 points shows
// as 595 × 841.
QString pageSizeText(const QSizeF &size)
{
    return QStringLiteral("尺寸: ") + number(qint64(size.width())) + QStringLiteral(" × ")
        + number(qint64(size.height())) + QStringLiteral(" pt");
}

} // namespace PdfPageToolTexts
