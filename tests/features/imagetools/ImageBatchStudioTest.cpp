// What the batch studio shows, from the queue, the options and the run: the rules its widgets
// and the probe share.
#include "features/imagetools/ImageBatchStudio.h"

#include <gtest/gtest.h>

#include <limits>

using namespace ImageBatchStudio;

// The percentage is cut toward zero, but the sign and colour come from comparing the two sizes, so
// a growth of less than one percent still shows a plus and the warning colour. Equal sizes count
// as a saving of nothing. An original of zero or less has no percentage to give, and an output of
// zero shows none either.
TEST(ImageBatchSizeChange, TruncatesTheSavingAndColoursAGrowth)
{
    const struct
    {
        qint64 original;
        qint64 output;
        std::optional<SizeChange> shown;
    } cases[] = {
        { 1000, 640, SizeChange { u"-36%"_qs, ColorRole::success } },
        { 1000, 1250, SizeChange { u"+25%"_qs, ColorRole::warning } },
        { 1000, 1000, SizeChange { u"-0%"_qs, ColorRole::success } },
        { 1000, 641, SizeChange { u"-35%"_qs, ColorRole::success } }, // 35.9 %
        { 1000, 1004, SizeChange { u"+0%"_qs, ColorRole::warning } }, // 0.4 % larger
        { 1000, 1, SizeChange { u"-99%"_qs, ColorRole::success } },
        { 0, 640, std::nullopt },
        { 1000, 0, std::nullopt },
        { -5, 10, std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(sizeChange(c.original, c.output), c.shown) << c.original << " " << c.output;
}

// The whole text must be a plain number: surrounding spaces, a group separator, a unit or a hex
// prefix refuse it. The size is limited too: 9.2e18 is stored and 1e19 is not, with the end of the
// signed 64-bit range, about 9.22e18, lying between them.
TEST(ImageBatchNumberField, StoresFiniteNumbersAndRefusesTheRest)
{
    const struct
    {
        const char *text;
        std::optional<double> value;
    } cases[] = {
        { "2560", 2560 },
        { "1e3", 1000 },
        { "-5", -5 },
        { "0", 0 },
        { "+12.75", 12.75 },
        { ".5", 0.5 },
        { "9.2e18", 9.2e18 },
        { "abc", std::nullopt },
        { "12px", std::nullopt },
        { "", std::nullopt },
        { " ", std::nullopt },
        { " 12", std::nullopt },
        { "12 ", std::nullopt },
        { "1,200", std::nullopt },
        { "0x10", std::nullopt },
        { "inf", std::nullopt },
        { "-infinity", std::nullopt },
        { "nan", std::nullopt },
        { "1e400", std::nullopt },
        { "1e19", std::nullopt },
        { "-1e19", std::nullopt },
    };
    for (const auto &c : cases) {
        const QString text = QString::fromUtf8(c.text);
        EXPECT_EQ(numberFieldValue(text), c.value) << c.text;
        // New options for each row, so that the value read before the write is the default and not
        // what an earlier row stored.
        BatchProcessOptions options;
        const double before = fieldValue(options, NumberField::maxBoundLength);
        EXPECT_EQ(writeNumberField(options, NumberField::maxBoundLength, text), c.value.has_value())
            << c.text;
        // A refused text leaves the old value in place. Zero and -5 are stored here as typed,
        // because this field has no lower limit on input; targetPixelSize raises a small bound
        // when it computes the size.
        EXPECT_EQ(fieldValue(options, NumberField::maxBoundLength), c.value.value_or(before))
            << c.text;
    }
}

// Unlike the bound length, a fixed side has a lower limit when it is typed: 0.9 is refused, not
// rounded up to 1, while 800.7 is kept.
TEST(ImageBatchNumberField, AFixedSizeBelowOnePixelIsRefused)
{
    const struct
    {
        const char *text;
        bool stored;
    } cases[] = {
        { "1", true },
        { "800.7", true },
        { "0", false },
        { "0.9", false },
        { "-5", false },
        { "-0", false },
        { "abc", false },
    };
    for (const NumberField field : { NumberField::fixedWidth, NumberField::fixedHeight }) {
        for (const auto &c : cases) {
            BatchProcessOptions options;
            const double before = fieldValue(options, field);
            EXPECT_EQ(writeNumberField(options, field, QString::fromUtf8(c.text)), c.stored)
                << c.text;
            // A changed value stands for a stored one, which works as long as no accepted row
            // equals the field's default. A new row with the default value would fail here
            // although it was stored.
            EXPECT_EQ(fieldValue(options, field) != before, c.stored) << c.text;
        }
    }
}

// Truncation can leave nothing but a zero, and then the minus sign goes too: -0.5 reads 0. The
// eleven-digit row does not fit in 32 bits, so the conversion needs a wider integer. Infinity and
// NaN have no digits to show and give an empty text.
TEST(ImageBatchNumberField, ShowsTheValueTruncatedTowardZero)
{
    const struct
    {
        double value;
        const char *text;
    } cases[] = {
        { 1920, "1920" },
        { 1999.9, "1999" },
        { -5.7, "-5" },
        { -0.5, "0" },
        { 12345678901.0, "12345678901" },
        { std::numeric_limits<double>::infinity(), "" },
        { std::numeric_limits<double>::quiet_NaN(), "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(numberFieldText(c.value), QString::fromUtf8(c.text)) << c.value;
}

TEST(ImageBatchOptionsRules, QualitySectionOnlyForTheLossyFormats)
{
    for (TargetImageFormat format : EnumText::values<TargetImageFormat>()) {
        // The loop runs over the values EnumText lists, so a format added there is expected to
        // have no quality section until it is named here. Keeping the source format counts as not
        // lossy.
        const bool lossy = format == TargetImageFormat::jpeg || format == TargetImageFormat::webp
            || format == TargetImageFormat::heic;
        BatchProcessOptions options;
        options.targetFormat = format;
        EXPECT_EQ(showsQualitySection(format), lossy) << EnumText::text(format).toStdString();
        EXPECT_EQ(sections(options).contains(OptionSection::quality), lossy);
        // Five sections do not depend on the format, and quality is the sixth.
        EXPECT_EQ(sections(options).size(), lossy ? 6 : 5);
        EXPECT_EQ(sections(options).first(), OptionSection::format);
    }
}

// The titles and symbols the panel's section headers show, and the names the probe uses.
TEST(ImageBatchOptionsRules, SectionsHaveTheirTitlesAndSymbols)
{
    BatchProcessOptions options;
    // JPEG is lossy, so the quality section is present and the list below covers all six titles in
    // their order on the panel.
    options.targetFormat = TargetImageFormat::jpeg;
    QStringList titles;
    for (const OptionSection section : sections(options)) {
        titles << EnumText::label(section);
        EXPECT_FALSE(EnumText::icon(section).isEmpty());
    }
    EXPECT_EQ(titles,
        QStringList({ QStringLiteral("输出格式"), QStringLiteral("尺寸调整"),
            QStringLiteral("图像画质与压缩"), QStringLiteral("批量重命名"),
            QStringLiteral("隐私保护"), QStringLiteral("导出目录") }));
    EXPECT_EQ(EnumText::icon(OptionSection::exportFolder), QStringLiteral("folder"));
    EXPECT_EQ(EnumText::text(ColorRole::textTertiary), QStringLiteral("textTertiary"));
    // Names are matched with their exact case, so a capital first letter finds nothing.
    EXPECT_EQ(EnumText::value<NumberField>(u"fixedHeight"), NumberField::fixedHeight);
    EXPECT_EQ(EnumText::value<NumberField>(u"FixedHeight"), std::nullopt);
}

TEST(ImageBatchOptionsRules, ReadoutsAndSlidersTruncateTheirPercentages)
{
    BatchProcessOptions options;
    EXPECT_EQ(scaleReadout(options), u"80%"_qs);
    EXPECT_EQ(qualityReadout(options), u"85%"_qs);
    // The two options use different units: the scale is already a percentage, while the quality is
    // a fraction that is multiplied by 100 first. So 99.99 reads 99%, and 0.299 becomes 29.9 and
    // reads 29%.
    options.scalePercentage = 99.99;
    options.compressionQuality = 0.299;
    EXPECT_EQ(scaleReadout(options), u"99%"_qs);
    EXPECT_EQ(qualityReadout(options), u"29%"_qs);
    // Every slider step reads as its own percentage, without a step lost to rounding.
    for (int step = kQualitySteps[0]; step <= kQualitySteps[1]; ++step) {
        // A step is five percent. Truncation makes this delicate, because a product can fall just
        // below the whole number: 0.29 times 100 is slightly less than 29 in double arithmetic.
        // The way back from value to step must also give the step it began with.
        options.compressionQuality = qualityFromSliderStep(step);
        EXPECT_EQ(qualityReadout(options), QString::number(step * 5) + u'%');
        EXPECT_EQ(qualitySliderStep(options.compressionQuality), step);
    }
    for (int step = kScaleSteps[0]; step <= kScaleSteps[1]; ++step) {
        options.scalePercentage = scaleFromSliderStep(step);
        EXPECT_EQ(scaleReadout(options), QString::number(step * 5) + u'%');
        EXPECT_EQ(scaleSliderStep(options.scalePercentage), step);
    }
}

// Up to one picture goes straight into the download folder; from two on the line names a separate
// batch folder. The home folder is shortened to ~ where it is a whole path component, so /home/lin
// is not taken for something under /home/li. A trailing slash in the setting is not doubled.
TEST(ImageBatchOptionsRules, ExportLineNamesTheFolderARunUses)
{
    const struct
    {
        qsizetype count;
        const char *downloads;
        const char *line;
    } cases[] = {
        { 0, "/home/li/Downloads", "~/Downloads/ (系统下载文件夹)" },
        { 1, "/home/li/Downloads", "~/Downloads/ (系统下载文件夹)" },
        { 2, "/home/li/Downloads", "~/Downloads/ (独立批次文件夹)" },
        { 40, "/home/li/下载/", "~/下载/ (独立批次文件夹)" },
        { 1, "/data/downloads", "/data/downloads/ (系统下载文件夹)" },
        { 1, "/home/lin/Downloads", "/home/lin/Downloads/ (系统下载文件夹)" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(exportFolderLine(c.count, QString::fromUtf8(c.downloads), u"/home/li"_qs),
            QString::fromUtf8(c.line))
            << c.line;
}

// A run in progress outranks the count: with 0 or 3 pictures the button shows the running text and
// is disabled. Otherwise one picture is enough to enable it. The accent background goes with the
// enabled state and the tertiary colour with the disabled one.
TEST(ImageBatchRunRules, RunButtonInEachState)
{
    const struct
    {
        qsizetype count;
        bool processing;
        const char *text;
        bool enabled;
        ColorRole background;
    } cases[] = {
        { 0, false, "开始批量处理 (0 张)", false, ColorRole::textTertiary },
        { 1, false, "开始批量处理 (1 张)", true, ColorRole::accent },
        { 12, false, "开始批量处理 (12 张)", true, ColorRole::accent },
        { 3, true, "正在执行中...", false, ColorRole::textTertiary },
        { 0, true, "正在执行中...", false, ColorRole::textTertiary },
    };
    for (const auto &c : cases) {
        const RunButton button = runButton(c.count, c.processing);
        EXPECT_EQ(button.text, QString::fromUtf8(c.text));
        EXPECT_EQ(button.enabled, c.enabled) << c.text;
        EXPECT_EQ(button.busy, c.processing) << c.text;
        EXPECT_EQ(button.background, c.background) << c.text;
    }
}

TEST(ImageBatchRunRules, ProgressOfThreeItemsReadsTruncated)
{
    EXPECT_EQ(progressText(0), u"0%"_qs);
    // One third is 33.3 % and two thirds 66.7 %; the second would read 67% if it were rounded.
    EXPECT_EQ(progressText(1.0 / 3.0), u"33%"_qs);
    EXPECT_EQ(progressText(2.0 / 3.0), u"66%"_qs);
    EXPECT_EQ(progressText(1), u"100%"_qs);
}

TEST(ImageBatchHeaderRules, ButtonsFollowTheQueueAndTheRun)
{
    // Turns each button into its title, marked when disabled, so that one list comparison checks
    // which buttons exist, their order and their state.
    const auto titles = [](const Header &header) {
        QStringList shown;
        for (const HeaderButton &button : header.buttons)
            shown.append(button.title + (button.enabled ? QString() : u" (disabled)"_qs));
        return shown;
    };
    EXPECT_EQ(header(0, false).badge, QString());
    EXPECT_EQ(titles(header(0, false)), QStringList { u"添加图片..."_qs });
    // With an empty queue, a run does not bring the other two buttons back.
    EXPECT_EQ(titles(header(0, true)), QStringList { u"添加图片..."_qs });
    EXPECT_EQ(header(3, false).badge, u"3 张"_qs);
    EXPECT_EQ(
        titles(header(3, false)), (QStringList { u"添加图片..."_qs, u"发往拼图"_qs, u"清空"_qs }));
    // During a run the clear button stays in its place but is disabled, while adding pictures and
    // sending them to the collage remain possible.
    EXPECT_EQ(titles(header(3, true)),
        (QStringList { u"添加图片..."_qs, u"发往拼图"_qs, u"清空 (disabled)"_qs }));
    // Index 1 is the collage button, by the order checked above.
    EXPECT_EQ(
        header(3, false).buttons.at(1).tooltip, u"将当前批量列表的所有图片导入多图拼接工坊"_qs);
}

TEST(ImageBatchRowRules, StatusTexts)
{
    EXPECT_EQ(statusText(BatchItemStatus::pending()), u"等待中"_qs);
    // The text depends on the state alone: neither the progress of 0.9 nor the message of a
    // failure appears in it.
    EXPECT_EQ(statusText(BatchItemStatus::processing(0.9)), u"processing"_qs);
    EXPECT_EQ(statusText(BatchItemStatus::success(QUrl(), 1, 1)), u"完成"_qs);
    EXPECT_EQ(statusText(BatchItemStatus::failed(u"x"_qs)), u"失败"_qs);
}
