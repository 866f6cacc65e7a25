/*
 * Pins down the value types and page-range text that the PDF tools share. The enum tests go from
 * enumerator to stored text and back, and also fix the order in which values are listed and the
 * labels shown for them. The record tests cover equality, which a thumbnail enters by its object
 * and not its pixels. The range tests run format and parse separately on tables of cases, then
 * feed the output of one into the other.
 */
#include "features/pdftools/PdfToolRecords.h"
#include "features/pdftools/PdfPageRanges.h"

#include <gtest/gtest.h>

using namespace PdfToolEnums;

// Stored text must match exactly, case included, so "Merge" yields nothing although "merge" is a
// value. The text may also differ from the enumerator: jpeg is stored as "jpg", and "jpeg" is
// refused.
TEST(PdfToolRecords, RawValuesRoundTripAndRefuseAnythingElse)
{
    EXPECT_EQ(EnumText::values<PdfToolTab>(),
        QList<PdfToolTab>({ PdfToolTab::merge, PdfToolTab::split, PdfToolTab::pdfToImage,
            PdfToolTab::imageToPdf, PdfToolTab::watermark }));
    for (const PdfToolTab tab : EnumText::values<PdfToolTab>())
        EXPECT_EQ(EnumText::value<PdfToolTab>(EnumText::text(tab)), tab);
    EXPECT_EQ(EnumText::value<PdfToolTab>(u"Merge"), std::nullopt);

    EXPECT_EQ(EnumText::text(PdfImageExportFormat::jpeg), QStringLiteral("jpg"));
    EXPECT_EQ(EnumText::value<PdfImageExportFormat>(u"jpg"), PdfImageExportFormat::jpeg);
    EXPECT_EQ(EnumText::value<PdfImageExportFormat>(u"jpeg"), std::nullopt);
    EXPECT_EQ(
        EnumText::text(SplitAction::exportSelectedImages), QStringLiteral("exportSelectedImages"));
    EXPECT_EQ(EnumText::values<WatermarkColor>().size(), 4);
    EXPECT_EQ(EnumText::value<PdfPageSizeOption>(u"a4Landscape"), PdfPageSizeOption::a4Landscape);

    EXPECT_EQ(rawValue(PdfRenderScale::ultra), 3.0);
    EXPECT_EQ(renderScaleFromRawValue(2.0), PdfRenderScale::retina);
    // The lookup does not round to a neighbour: 1.5 is below retina's 2.0 and gives nothing.
    EXPECT_EQ(renderScaleFromRawValue(1.5), std::nullopt);
    EXPECT_EQ(EnumText::values<PdfRenderScale>().first(), PdfRenderScale::standard);
    EXPECT_EQ(EnumText::value<PdfRenderScale>(u"retina"), PdfRenderScale::retina);
}

// The labels and symbols the tabs, cards and menus show.
TEST(PdfToolRecords, EveryCaseHasItsLabelAndTheTabsAndActionsTheirSymbols)
{
    // The order matters as well as the wording, because this list is compared with the labels
    // gathered in the order of values().
    const QStringList tabs { QStringLiteral("PDF 合并"), QStringLiteral("页面拆分与提取"),
        QStringLiteral("PDF 转图片/长图"), QStringLiteral("图片转 PDF"),
        QStringLiteral("水印与安全保护") };
    QStringList shown;
    for (const PdfToolTab tab : EnumText::values<PdfToolTab>()) {
        shown << EnumText::label(tab);
        EXPECT_FALSE(EnumText::icon(tab).isEmpty());
    }
    EXPECT_EQ(shown, tabs);
    EXPECT_EQ(EnumText::icon(PdfToolTab::watermark), QStringLiteral("lock.shield.fill"));
    EXPECT_EQ(EnumText::label(SplitAction::deleteSelected), QStringLiteral("排除所选保留其余"));
    EXPECT_EQ(EnumText::icon(SplitAction::exportSelectedImages),
        QStringLiteral("photo.on.rectangle.fill"));
    EXPECT_EQ(EnumText::label(PdfRenderScale::retina), QStringLiteral("清晰 (144 DPI - 推荐)"));
    EXPECT_EQ(EnumText::label(PdfPageSizeOption::fitImage), QStringLiteral("原图自适应 (无白边)"));
    EXPECT_EQ(EnumText::label(WatermarkColor::orange), QStringLiteral("品牌橙"));
    // Generic so that one lambda serves lists of different enums; it checks only that a label
    // exists, while the exact wording is pinned for a few values above.
    const auto everyLabel = [](auto cases) {
        for (const auto value : cases)
            EXPECT_FALSE(EnumText::label(value).isEmpty());
    };
    for (const SplitAction action : EnumText::values<SplitAction>())
        EXPECT_FALSE(PdfToolEnums::description(action).isEmpty());
    EXPECT_EQ(PdfToolEnums::description(SplitAction::exportSelectedImages),
        QStringLiteral("将所选页面逐页渲染并导出为高清 PNG 图片"));
    everyLabel(EnumText::values<SplitAction>());
    everyLabel(EnumText::values<PdfImageMode>());
    everyLabel(EnumText::values<PdfImageExportFormat>());
    everyLabel(EnumText::values<PdfRenderScale>());
    everyLabel(EnumText::values<PdfPageSizeOption>());
    everyLabel(EnumText::values<WatermarkLayout>());
    everyLabel(EnumText::values<WatermarkColor>());
}

TEST(PdfToolRecords, EqualityComparesEveryFieldAndTheThumbnailObject)
{
    // Two separate images with the same pixels: swapping one for the other must make the records
    // unequal, so equality compares the shared pointers. Two null thumbnails do count as equal.
    const QImage pixels(4, 4, QImage::Format_RGB32);
    const PdfThumbnail first = std::make_shared<const QImage>(pixels);
    const PdfThumbnail twin = std::make_shared<const QImage>(pixels);
    const PdfFileItem item { QUuid::createUuid(), QUrl::fromLocalFile(QStringLiteral("/a.pdf")),
        QStringLiteral("a.pdf"), 2, 10, first };
    PdfFileItem other = item;
    EXPECT_EQ(item, other);
    other.id = QUuid::createUuid();
    EXPECT_NE(item, other);
    other = item;
    other.thumbnail = twin;
    EXPECT_NE(item, other);
    other.thumbnail = nullptr;
    EXPECT_NE(item, other);
    PdfFileItem bare = item;
    bare.thumbnail = nullptr;
    other = bare;
    EXPECT_EQ(bare, other);

    const PdfPageItem page { QUuid::createUuid(), 0, 1, nullptr, QSizeF(595, 842), 0, true };
    PdfPageItem turned = page;
    turned.rotation = 90;
    EXPECT_NE(page, turned);
}

TEST(PdfPageRanges, FormatsRuns)
{
    // Three or more consecutive pages become a range, while two stay a list: 1, 2 gives "1, 2" and
    // 1, 2, 3 gives "1-3". Input may be unsorted and repeat a page: 8, 1, 2, 3, 5, 6, 3 is sorted,
    // loses its second 3 and gives "1-3, 5, 6, 8".
    const std::vector<std::pair<QList<qint64>, QString>> cases {
        { {}, QString() },
        { { 1 }, QStringLiteral("1") },
        { { 1, 2 }, QStringLiteral("1, 2") },
        { { 1, 2, 3, 4, 5, 6, 7, 8, 9, 10 }, QStringLiteral("1-10") },
        { { 8, 1, 2, 3, 5, 6, 3 }, QStringLiteral("1-3, 5, 6, 8") },
        { { 4, 5 }, QStringLiteral("4, 5") },
    };
    for (const auto &[numbers, text] : cases)
        EXPECT_EQ(PdfPageRanges::format(numbers), text) << text.toStdString();
}

TEST(PdfPageRanges, ParsesTheNamedPagesOfAFourPageDocument)
{
    using Pages = QSet<qint64>;
    // Each comma-separated part stands alone, so a bad one is dropped without spoiling the rest:
    // "1 2, 3" keeps only 3. Ranges may run backwards and are clipped to the document, so "0-2"
    // gives 1 and 2. Empty pieces between dashes are ignored, which makes "1--3" a range, but
    // three numbers as in "1-3-5" are refused. The full-width comma does not separate.
    const std::vector<std::pair<QString, Pages>> cases {
        { QStringLiteral("1-3, 5"), Pages { 1, 2, 3 } },
        { QStringLiteral("3-1"), Pages { 1, 2, 3 } },
        { QStringLiteral("2 - 4"), Pages { 2, 3, 4 } },
        { QStringLiteral("1--3"), Pages { 1, 2, 3 } },
        { QStringLiteral("1-3-5"), Pages {} },
        { QStringLiteral("+2"), Pages { 2 } },
        { QStringLiteral("0"), Pages {} },
        { QStringLiteral("5-8"), Pages {} },
        { QString(), Pages {} },
        { QStringLiteral("\u30001,\u00A04\t"), Pages { 1, 4 } },
        { QStringLiteral("1，2"), Pages {} },
        { QStringLiteral("1 2, 3"), Pages { 3 } },
        { QStringLiteral("0-2"), Pages { 1, 2 } },
        { QStringLiteral("99999999999999999999, 2"), Pages { 2 } },
        { QStringLiteral("a, 4\n"), Pages {} },
        { QStringLiteral("-2"), Pages {} },
    };
    for (const auto &[text, pages] : cases)
        EXPECT_EQ(PdfPageRanges::parse(text, 4), pages) << text.toStdString();
}

TEST(PdfPageRanges, ReadingWhatWasWrittenGivesTheSameSelection)
{
    // These lists are sorted and free of repeats, and their largest page, 11, is below the count
    // of 12 given to parse, so nothing is clipped and the sets must match exactly.
    const QList<QList<qint64>> selections { { 1 }, { 2, 3 }, { 1, 2, 3, 5, 6, 8 }, { 7, 9, 10, 11 },
        { 1, 3, 5, 7, 9 } };
    for (const QList<qint64> &selection : selections) {
        const QSet<qint64> expected(selection.cbegin(), selection.cend());
        EXPECT_EQ(PdfPageRanges::parse(PdfPageRanges::format(selection), 12), expected);
    }
}
