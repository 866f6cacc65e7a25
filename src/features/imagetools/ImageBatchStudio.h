#pragma once

#include "features/imagetools/ImageToolRecords.h"

#include "core/EnumText.h"

#include <QList>
#include <QString>

#include <optional>

// What the batch studio shows, derived from the view model's queue, options and run without any
// widget: the header's badge and buttons, a row's status and size change, the options panel's
// readouts, sections, number fields and export folder line, and the run area's button and
// progress. The studio's widgets and the probe both read them from here.
namespace ImageBatchStudio {

// The theme role a part is drawn in (core/Theme.h names the colours).
enum class ColorRole { accent, textPrimary, textSecondary, textTertiary, success, warning, danger };
// Its case name ("accent", "success", ...).
EnumTextTable<ColorRole> enumTextTable(ColorRole);

// Header bar.
enum class HeaderAction { addFiles, sendToStitch, clear };
struct HeaderButton
{
    HeaderAction action = HeaderAction::addFiles;
    QString title;
    QString symbol;
    ColorRole foreground = ColorRole::accent;
    bool enabled = true;
    QString tooltip; // empty: none
};
struct Header
{
    QString badge; // "3 张"; empty while the queue is empty
    QList<HeaderButton> buttons; // the shown ones, in order
};
Header header(qsizetype itemCount, bool isProcessing);

// A row's status as the list shows it: "等待中", "processing" (the spinner), "完成" or "失败".
QString statusText(const BatchItemStatus &status);

// The saving of a converted image: "-36%" in the success colour, "+25%" in the warning colour
// (percentages truncated toward zero); nothing unless both sizes are above zero.
struct SizeChange
{
    QString text;
    ColorRole color = ColorRole::success;
    bool operator==(const SizeChange &) const = default;
};
std::optional<SizeChange> sizeChange(qint64 originalSize, qint64 outputSize);

// The panel's sections, in order, as they are shown for these options.
enum class OptionSection { format, resize, quality, rename, privacy, exportFolder };
// Its case name, title and symbol.
EnumTextTable<OptionSection, 3> enumTextTable(OptionSection);
bool showsQualitySection(TargetImageFormat format);
QList<OptionSection> sections(const BatchProcessOptions &options);

// A percentage truncated toward zero, followed by "%".
QString percentText(double percent);
QString scaleReadout(const BatchProcessOptions &options);
QString qualityReadout(const BatchProcessOptions &options);

// The sliders work on whole steps: the scale in steps of 5 % from 10 to 200, the quality in
// steps of 0.05 from 0.10 to 1.00.
constexpr int kScaleStep = 5;
constexpr int kScaleSteps[2] = { 2, 40 };
constexpr int kQualitySteps[2] = { 2, 20 };
int scaleSliderStep(double percentage);
double scaleFromSliderStep(int step);
int qualitySliderStep(double quality);
double qualityFromSliderStep(int step);

// The longest-edge presets, in pixels.
QList<int> boundPresets();

// The three number fields. A field shows its value truncated toward zero; a text is stored when
// the whole of it (no blanks around) reads as a finite decimal number ("12", "-5", "1e3",
// "0.5") that a 64-bit integer can hold; anything else ("abc", " 12", "inf", "nan", "1e19") is
// refused and the value stays. A fixed width or height below one whole pixel ("0", "-5", "0.5")
// is refused too; the longest edge takes any value (the conversion raises it to 32).
enum class NumberField { maxBoundLength, fixedWidth, fixedHeight };
// Its case name (as the probe takes it).
EnumTextTable<NumberField> enumTextTable(NumberField);
QString numberFieldText(double value);
std::optional<double> numberFieldValue(const QString &text);
double fieldValue(const BatchProcessOptions &options, NumberField field);
// Writes the text's number into the field; false (and nothing written) when it is refused.
bool writeNumberField(BatchProcessOptions &options, NumberField field, const QString &text);

// The export folder line: the folder a run writes into, the home folder written "~": the
// Downloads folder itself for fewer than two items, a batch folder of its own inside it for more.
QString exportFolderLine(qsizetype itemCount, const QString &downloadsFolder, const QString &home);
QString exportFolderLine(qsizetype itemCount); // the user's Downloads and home folders

// The run button.
struct RunButton
{
    QString text;
    bool enabled = false;
    bool busy = false; // the spinner in front of the text
    ColorRole background = ColorRole::textTertiary;
};
RunButton runButton(qsizetype itemCount, bool isProcessing);
// The progress block's percentage of a run's overall progress (0...1).
QString progressText(double progress);

} // namespace ImageBatchStudio
