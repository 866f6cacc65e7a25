#pragma once

#include "features/pdftools/PdfToolRecords.h"

#include <QColor>
#include <QList>
#include <QSizeF>
#include <QString>

#include <utility>

class PdfToolsViewModel;

// What the three page tools (split, PDF to images, watermark) show that follows from the view
// model's state alone: each page's run button (condition, title, symbol), the menu entries and
// the texts of numbers. Pure functions, so every rule is checked without widgets.
namespace PdfPageToolTexts {

enum class Page { split, pdfToImage, watermark };

// The state a run button reads.
struct RunState
{
    bool hasSource = false;
    bool busy = false;
    SplitAction action = SplitAction::extractSelected;
    qint64 selected = 0; // N: selected pages
    qint64 pages = 0; // M: pages in all
    PdfImageMode mode = PdfImageMode::separateImages;
};
RunState runState(Page page, const PdfToolsViewModel &viewModel);

struct RunButton
{
    QString title;
    bool enabled = false;
    QString symbol; // shown while not busy
    bool spinner = false; // shown in place of the symbol while busy
};
RunButton runButton(Page page, const RunState &state);

// The split page's run condition and title.
bool canRunSplit(const RunState &state);
QString splitRunTitle(const RunState &state);

// The texts that follow the PDF-to-image mode (its menu name and symbol are its table's).
QString imageModeHint(PdfImageMode mode);
QString imageModeDescription(PdfImageMode mode);
QString imageModeRunTitle(PdfImageMode mode);

// The watermark's colour at full strength, as the sketch shows it (the run's colours are the
// processing service's, in the PDF module the sketch does not load).
QColor watermarkColorValue(WatermarkColor color);
// The page rotation menu: (text, degrees stored).
const QList<std::pair<QString, int>> &pageRotationEntries();

// A fraction 0…1 as a percentage truncated toward zero: 0.427 gives "42%".
QString percentText(double fraction);
// "已选中 N / M 页".
QString selectionBadgeText(qint64 selected, qint64 pages);
// "第 n 页 / 共 M 页".
QString previewTitle(qint64 pageNumber, qint64 pages);
// "尺寸: W × H pt", each side truncated toward zero.
QString pageSizeText(const QSizeF &size);

} // namespace PdfPageToolTexts
