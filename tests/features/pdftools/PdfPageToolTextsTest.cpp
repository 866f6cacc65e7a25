// The page tools' run buttons and number texts, from the view model's state alone.
#include "features/pdftools/PdfPageToolTexts.h"

#include <gtest/gtest.h>

using namespace PdfPageToolTexts;

namespace {

// Takes the values the split page's table varies, so a case there reads as one row. It leaves mode
// alone, which the PDF-to-image test sets for itself.
RunState split(bool source, bool busy, SplitAction action, qint64 selected, qint64 pages)
{
    RunState state;
    state.hasSource = source;
    state.busy = busy;
    state.action = action;
    state.selected = selected;
    state.pages = pages;
    return state;
}

} // namespace

// The rows pin which state wins when several hold. Busy beats a missing source (second row), and a
// missing source beats an empty selection, since the first row has nothing selected either.
TEST(PdfPageToolTextsTest, SplitRunButtonFollowsTheStatesInOrder)
{
    using A = SplitAction;
    // For deleteSelected the title counts what is kept: 5 pages less 2 leaves 3, less 4 leaves 1,
    // and less 5 leaves none, which disables the button.
    const struct
    {
        RunState state;
        const char *title;
        bool enabled;
    } cases[] = {
        { split(false, false, A::extractSelected, 0, 0), "请先选择 PDF 文件", false },
        { split(false, true, A::extractSelected, 0, 0), "正在处理中...", false },
        { split(true, false, A::extractSelected, 0, 5), "请先在网格中勾选页面", false },
        { split(true, false, A::deleteSelected, 0, 5), "请先在网格中勾选页面", false },
        { split(true, false, A::extractSelected, 3, 5), "提取选中的 3 个页面", true },
        { split(true, false, A::splitSelectedEach, 2, 5), "拆分为 2 个单页 PDF", true },
        { split(true, false, A::deleteSelected, 2, 5), "排除 2 页，保留 3 页", true },
        { split(true, false, A::deleteSelected, 4, 5), "排除 4 页，保留 1 页", true },
        { split(true, false, A::deleteSelected, 5, 5), "不能排除所有页面", false },
        { split(true, false, A::exportSelectedImages, 1, 1), "导出选中的 1 张图片", true },
        { split(true, true, A::exportSelectedImages, 1, 1), "正在处理中...", false },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.title);
        const RunButton button = runButton(Page::split, c.state);
        EXPECT_EQ(button.title, QString::fromUtf8(c.title));
        EXPECT_EQ(button.enabled, c.enabled);
        // The button and canRunSplit must give the same answer, or a run could start from a state
        // whose button is off.
        EXPECT_EQ(canRunSplit(c.state), c.enabled);
        EXPECT_EQ(button.spinner, c.state.busy);
        // The action's symbol whatever the rest of the state.
        EXPECT_EQ(button.symbol, EnumText::icon(c.state.action));
    }
}

TEST(PdfPageToolTextsTest, PdfToImageAndWatermarkRunWithASourceWhileIdle)
{
    RunState state;
    EXPECT_FALSE(runButton(Page::pdfToImage, state).enabled);
    EXPECT_EQ(runButton(Page::pdfToImage, state).title, QStringLiteral("导出所有页面图片"));
    state.hasSource = true;
    state.mode = PdfImageMode::stitchedLongImage;
    EXPECT_TRUE(runButton(Page::pdfToImage, state).enabled);
    EXPECT_EQ(runButton(Page::pdfToImage, state).title, QStringLiteral("导出无缝长图"));
    EXPECT_EQ(
        runButton(Page::pdfToImage, state).symbol, QStringLiteral("square.and.arrow.down.fill"));
    EXPECT_EQ(runButton(Page::watermark, state).title, QStringLiteral("保存安全处理后的 PDF"));
    EXPECT_EQ(runButton(Page::watermark, state).symbol, QStringLiteral("checkmark.circle.fill"));
    // The source stays set from above, so the watermark button is off here because of busy alone.
    state.busy = true;
    EXPECT_EQ(runButton(Page::pdfToImage, state).title, QStringLiteral("正在生成..."));
    EXPECT_EQ(runButton(Page::watermark, state).title, QStringLiteral("正在生成中..."));
    EXPECT_FALSE(runButton(Page::watermark, state).enabled);
    EXPECT_TRUE(runButton(Page::watermark, state).spinner);
}

// Fractions are cut off rather than rounded: 0.427 gives 42%, and 841.89 points give 841, not 842.
TEST(PdfPageToolTextsTest, NumbersAreTruncatedIntoTheirTexts)
{
    EXPECT_EQ(percentText(0), QStringLiteral("0%"));
    EXPECT_EQ(percentText(0.427), QStringLiteral("42%"));
    EXPECT_EQ(percentText(1), QStringLiteral("100%"));
    // In doubles 0.29 * 100 is 28.999999999999996, which a bare cut to an integer would turn into
    // 28. The text must still say 29%.
    EXPECT_EQ(percentText(0.29), QStringLiteral("29%"));
    EXPECT_EQ(percentText(0.1), QStringLiteral("10%"));
    EXPECT_EQ(percentText(0.7), QStringLiteral("70%"));
    EXPECT_EQ(selectionBadgeText(0, 12), QStringLiteral("已选中 0 / 12 页"));
    EXPECT_EQ(previewTitle(1, 1), QStringLiteral("第 1 页 / 共 1 页"));
    EXPECT_EQ(pageSizeText(QSizeF(595.28, 841.89)), QStringLiteral("尺寸: 595 × 841 pt"));
}

TEST(PdfPageToolTextsTest, TheRotationMenuStoresQuarterTurnsInItsOrder)
{
    QList<int> degrees;
    for (const auto &entry : pageRotationEntries())
        degrees << entry.second;
    // The degrees are clockwise and the order is the menu's, not ascending: 270 stands third, and
    // its label calls it 90° anticlockwise.
    EXPECT_EQ(degrees, (QList<int> { 0, 90, 270, 180 }));
    EXPECT_EQ(pageRotationEntries().at(2).first, QStringLiteral("逆时针旋转 90°"));
}
