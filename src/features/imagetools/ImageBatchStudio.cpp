/*
 * Turns the batch queue's count, options and progress into the texts, buttons and slider steps of
 * the batch page, and reads typed numbers back into the options. The functions keep no state
 * between calls; apart from the one that asks for the user's folders, they work from their
 * arguments. Doubles are checked for range before they become integers, and shown numbers are cut
 * toward zero, not rounded.
 */
#include "features/imagetools/ImageBatchStudio.h"

#include "core/EnumText.h"
#include "platform/UserFolders.h"

#include <QDir>
#include <QRegularExpression>

#include <cmath>

namespace ImageBatchStudio {

namespace {

// The bounds of a 64-bit integer as doubles: 2^63 is not held, -2^63 is.
constexpr double kIntegerLimit = 9223372036854775808.0;

// Converting a double outside the range of qint64 is undefined, so the conversions to text ask
// here first. The upper bound is exclusive because 2^63 itself no longer fits.
bool fitsInteger(double value)
{
    return std::isfinite(value) && value >= -kIntegerLimit && value < kIntegerLimit;
}

QString tildeFolder(const QString &folder, const QString &home)
{
    const QString clean = QDir::cleanPath(folder);
    const QString cleanHome = QDir::cleanPath(home);
    // An empty home or "/" is left out, as nearly every absolute path would otherwise count as
    // lying in the home folder.
    if (!cleanHome.isEmpty() && cleanHome != QLatin1String("/")) {
        if (clean == cleanHome)
            return QStringLiteral("~");
        // The slash in the comparison keeps siblings apart: with the home /home/a,
        // /home/a/Downloads becomes ~/Downloads, while /home/ab stays as it is.
        if (clean.startsWith(cleanHome + QLatin1Char('/')))
            return QLatin1Char('~') + clean.mid(cleanHome.size());
    }
    return clean;
}

} // namespace

namespace {

constexpr EnumTextRow<ColorRole> kColorRoleNames[] = {
    { ColorRole::accent, u"accent" },
    { ColorRole::textPrimary, u"textPrimary" },
    { ColorRole::textSecondary, u"textSecondary" },
    { ColorRole::textTertiary, u"textTertiary" },
    { ColorRole::success, u"success" },
    { ColorRole::warning, u"warning" },
    { ColorRole::danger, u"danger" },
};

// Each row holds the case name, the title and the symbol, in that order.
constexpr EnumTextRow<OptionSection, 3> kOptionSections[] = {
    { OptionSection::format, u"format", u"输出格式", u"arrow.triangle.2.circlepath" },
    { OptionSection::resize, u"resize", u"尺寸调整", u"aspectratio" },
    { OptionSection::quality, u"quality", u"图像画质与压缩", u"chart.bar.doc.horizontal" },
    { OptionSection::rename, u"rename", u"批量重命名", u"character.cursor.ibeam" },
    { OptionSection::privacy, u"privacy", u"隐私保护", u"lock.shield" },
    { OptionSection::exportFolder, u"exportFolder", u"导出目录", u"folder" },
};

} // namespace

// The parameter has no name because its value is not used; its type picks the overload, and so the
// table.
EnumTextTable<ColorRole> enumTextTable(ColorRole)
{
    return kColorRoleNames;
}

EnumTextTable<OptionSection, 3> enumTextTable(OptionSection)
{
    return kOptionSections;
}

Header header(qsizetype itemCount, bool isProcessing)
{
    Header header;
    header.buttons.append({ HeaderAction::addFiles, QStringLiteral("添加图片..."),
        QStringLiteral("plus.circle.fill"), ColorRole::accent, true, QString() });
    // An empty queue has nothing to send or clear, so the header ends with the add button and no
    // badge.
    if (itemCount <= 0)
        return header;
    header.badge = QString::number(itemCount) + QStringLiteral(" 张");
    header.buttons.append({ HeaderAction::sendToStitch, QStringLiteral("发往拼图"),
        QStringLiteral("rectangle.split.2x2"), ColorRole::textPrimary, true,
        QStringLiteral("将当前批量列表的所有图片导入多图拼接工坊") });
    // Clearing is disabled during a run; adding and sending stay enabled.
    header.buttons.append({ HeaderAction::clear, QStringLiteral("清空"), QStringLiteral("trash"),
        ColorRole::textSecondary, !isProcessing, QString() });
    return header;
}

QString statusText(const BatchItemStatus &status)
{
    switch (status.kind) {
    case BatchItemStatus::Kind::pending:
        return QStringLiteral("等待中");
    case BatchItemStatus::Kind::processing:
        return QStringLiteral("processing");
    case BatchItemStatus::Kind::success:
        return QStringLiteral("完成");
    case BatchItemStatus::Kind::failed:
        return QStringLiteral("失败");
    }
    // Reached by a kind outside the four cases; the switch has no default, so compilers can warn
    // about a newly added case.
    return QString();
}

std::optional<SizeChange> sizeChange(qint64 originalSize, qint64 outputSize)
{
    // A size of zero or less would make the percentage meaningless or divide by zero.
    if (originalSize <= 0 || outputSize <= 0)
        return std::nullopt;
    // The share of the original that was saved, negative when the file grew: 1000 to 640 bytes
    // gives 36 and "-36%", 1000 to 1250 gives -25 and "+25%". Equal sizes count as a saving and
    // read "-0%".
    const double saved = (double(originalSize) - double(outputSize)) / double(originalSize) * 100.0;
    if (saved < 0)
        return SizeChange { QLatin1Char('+') + QString::number(qint64(std::trunc(-saved)))
                + QLatin1Char('%'),
            ColorRole::warning };
    return SizeChange { QLatin1Char('-') + QString::number(qint64(std::trunc(saved)))
            + QLatin1Char('%'),
        ColorRole::success };
}

bool showsQualitySection(TargetImageFormat format)
{
    // The section depends on the target format alone; other formats hide it, and sections() then
    // lists five entries instead of six.
    return format == TargetImageFormat::jpeg || format == TargetImageFormat::webp
        || format == TargetImageFormat::heic;
}

QList<OptionSection> sections(const BatchProcessOptions &options)
{
    QList<OptionSection> shown { OptionSection::format, OptionSection::resize };
    if (showsQualitySection(options.targetFormat))
        shown.append(OptionSection::quality);
    shown.append({ OptionSection::rename, OptionSection::privacy, OptionSection::exportFolder });
    return shown;
}

QString percentText(double percent)
{
    // NaN, infinity and numbers too large for 64 bits leave the bare sign without digits.
    if (!fitsInteger(percent))
        return QStringLiteral("%");
    return QString::number(qint64(std::trunc(percent))) + QLatin1Char('%');
}

QString scaleReadout(const BatchProcessOptions &options)
{
    return percentText(options.scalePercentage);
}

QString qualityReadout(const BatchProcessOptions &options)
{
    // The quality is stored as a fraction and shown as a percentage: 0.8 reads "80%".
    return percentText(options.compressionQuality * 100.0);
}

int scaleSliderStep(double percentage)
{
    // A value that is not finite can't be rounded to a step, so the slider goes to its lowest one.
    if (!std::isfinite(percentage))
        return kScaleSteps[0];
    // Rounds to the nearest step, then clamps: 52.5 is 10.5 steps and becomes 11, which reads back
    // as 55; 3 gives 1 and is raised to 2, which is 10 %. The bounds are cast to long because
    // lround returns long and clamp needs one type.
    return int(std::clamp(
        std::lround(percentage / kScaleStep), long(kScaleSteps[0]), long(kScaleSteps[1])));
}

double scaleFromSliderStep(int step)
{
    return double(step * kScaleStep);
}

int qualitySliderStep(double quality)
{
    if (!std::isfinite(quality))
        return kQualitySteps[0];
    // Twenty steps make up 1.0: a quality of 0.8 is step 16, and qualityFromSliderStep turns 16
    // back into 0.8.
    return int(
        std::clamp(std::lround(quality * 20.0), long(kQualitySteps[0]), long(kQualitySteps[1])));
}

double qualityFromSliderStep(int step)
{
    return double(step) / 20.0;
}

QList<int> boundPresets()
{
    return { 800, 1200, 1920, 2560 };
}

namespace {

constexpr EnumTextRow<NumberField> kNumberFields[] = {
    { NumberField::maxBoundLength, u"maxBoundLength" },
    { NumberField::fixedWidth, u"fixedWidth" },
    { NumberField::fixedHeight, u"fixedHeight" },
};

} // namespace

EnumTextTable<NumberField> enumTextTable(NumberField)
{
    return kNumberFields;
}

QString numberFieldText(double value)
{
    // A value that can't be shown as an integer leaves the field empty; 1920.7 shows as "1920".
    if (!fitsInteger(value))
        return QString();
    return QString::number(qint64(std::trunc(value)));
}

std::optional<double> numberFieldValue(const QString &text)
{
    static const QRegularExpression number(
        QStringLiteral("^[+-]?(?:[0-9]+\\.?[0-9]*|\\.[0-9]+)(?:[eE][+-]?[0-9]+)?$"));
    if (!number.match(text).hasMatch())
        return std::nullopt;
    bool ok = false;
    const double value = text.toDouble(&ok);
    // Catches what the pattern lets through: "1e400" overflows a double, and "1e19" is finite but
    // above the 64-bit limit.
    if (!ok || !fitsInteger(value))
        return std::nullopt;
    return value;
}

double fieldValue(const BatchProcessOptions &options, NumberField field)
{
    switch (field) {
    case NumberField::maxBoundLength:
        return options.maxBoundLength;
    case NumberField::fixedWidth:
        return options.fixedWidth;
    case NumberField::fixedHeight:
        return options.fixedHeight;
    }
    return 0;
}

bool writeNumberField(BatchProcessOptions &options, NumberField field, const QString &text)
{
    // Both checks come before the first write, so a refused text leaves the options untouched. The
    // number is stored with its fraction: "1.9" passes as a fixed width, because it truncates to
    // 1, and stays 1.9.
    const std::optional<double> value = numberFieldValue(text);
    if (!value)
        return false;
    // A fixed side must come to a whole pixel at least.
    if (field != NumberField::maxBoundLength && std::trunc(*value) < 1)
        return false;
    switch (field) {
    case NumberField::maxBoundLength:
        options.maxBoundLength = *value;
        break;
    case NumberField::fixedWidth:
        options.fixedWidth = *value;
        break;
    case NumberField::fixedHeight:
        options.fixedHeight = *value;
        break;
    }
    return true;
}

QString exportFolderLine(qsizetype itemCount, const QString &downloadsFolder, const QString &home)
{
    QString folder = tildeFolder(downloadsFolder, home);
    // Adds the closing slash unless the path already ends in one, as the root folder does.
    if (!folder.endsWith(QLatin1Char('/')))
        folder += QLatin1Char('/');
    return folder
        + (itemCount < 2 ? QStringLiteral(" (系统下载文件夹)")
                         : QStringLiteral(" (独立批次文件夹)"));
}

QString exportFolderLine(qsizetype itemCount)
{
    return exportFolderLine(itemCount, UserFolders::downloadsFolder(), QDir::homePath());
}

RunButton runButton(qsizetype itemCount, bool isProcessing)
{
    RunButton button;
    button.busy = isProcessing;
    button.text = isProcessing
        ? QStringLiteral("正在执行中...")
        : QStringLiteral("开始批量处理 (") + QString::number(itemCount) + QStringLiteral(" 张)");
    // A run needs at least one item and no other run in progress; the background follows this
    // flag, so a disabled button is drawn in the tertiary colour.
    button.enabled = itemCount > 0 && !isProcessing;
    button.background = button.enabled ? ColorRole::accent : ColorRole::textTertiary;
    return button;
}

QString progressText(double progress)
{
    // Truncation keeps the readout from running ahead: 0.999 shows "99%", and "100%" appears when
    // the progress reaches 1.
    return percentText(progress * 100.0);
}

} // namespace ImageBatchStudio
