/*
 * Pins the plain value rules of the image tools: canvas sizes, dimension texts, which fields
 * equality looks at, and the tables behind enum texts, labels, icons, presets and fonts. The tests
 * build records by hand and need no view model. EnumText is the hub: value() turns a raw text into
 * a case, text() turns it back, and label() and icon() give what is displayed. The font test also
 * depends on the machine, as it asks Qt which installed face is really used.
 */
#include "features/imagetools/ImageToolRecords.h"
#include "features/imagetools/AnnotationVocabulary.h"

#include "core/Theme.h"

#include <QFontInfo>

#include <gtest/gtest.h>

namespace {

TEST(ImageToolRecords, CustomCanvasSidesAreAtLeast200AndPresetsIgnoreThem)
{
    StitchOptions options;
    options.smartPreset = SmartCollagePreset::custom;
    options.customWidth = 150;
    options.customHeight = 0;
    // Each side is raised on its own: 150 and 0 both become 200, so a zero side can't give an
    // empty canvas.
    EXPECT_EQ(options.targetCanvasSize(), QSizeF(200, 200));
    options.customWidth = 3000;
    options.customHeight = 1000;
    EXPECT_EQ(options.targetCanvasSize(), QSizeF(3000, 1000));
    // 3000 × 1000 is still stored here, so the 2560 × 1440 result shows that a preset does not
    // read the custom sides.
    options.smartPreset = SmartCollagePreset::wide16x9;
    EXPECT_EQ(options.targetCanvasSize(), QSizeF(2560, 1440));
    options.smartPreset = SmartCollagePreset::phone9x16;
    EXPECT_EQ(options.targetCanvasSize(), QSizeF(1440, 2560));
}

TEST(ImageToolRecords, DimensionTextTakesTheIntegerPart)
{
    ImageBatchItem item;
    // 1919.7 would read 1920 if rounded; cutting the fraction gives 1919.
    item.originalDimensions = QSizeF(1919.7, 1080);
    EXPECT_EQ(item.dimensionText(), u"1919 × 1080"_qs);
    StitchImageItem stitch;
    stitch.originalDimensions = QSizeF(1920, 1080.9);
    EXPECT_EQ(stitch.dimensionText(), u"1920 × 1080"_qs);
}

TEST(ImageToolRecords, RawValuesBuildCasesBackExactly)
{
    // The raw text need not be the case's name: jpeg is spelled "jpg" and keep is "original". The
    // lookup is exact, so "jpeg" and "JPG" give no value rather than a near match.
    EXPECT_EQ(EnumText::value<TargetImageFormat>(u"jpg"_qs), TargetImageFormat::jpeg);
    EXPECT_EQ(EnumText::value<TargetImageFormat>(u"jpeg"_qs), std::nullopt);
    EXPECT_EQ(EnumText::value<TargetImageFormat>(u"JPG"_qs), std::nullopt);
    EXPECT_EQ(EnumText::value<TargetImageFormat>(u"original"_qs), TargetImageFormat::keep);
    EXPECT_EQ(EnumText::value<CropAspectRatio>(u"16:9"_qs), CropAspectRatio::ratio16x9);
    EXPECT_EQ(ratio(CropAspectRatio::free), std::nullopt);
    EXPECT_DOUBLE_EQ(*ratio(CropAspectRatio::ratio4x3), 4.0 / 3.0);
    EXPECT_EQ(EnumText::label(TargetImageFormat::webp), u"WebP (高压缩网页)"_qs);
    EXPECT_EQ(ImageToolTexts::fitHint(StitchFitMode::fit),
        u"保持原图比例并完整显示全部画面，不裁剪任何区域"_qs);
    EXPECT_EQ(EnumText::icon(StitchLayoutDirection::smartCollage), u"wand.and.stars"_qs);
    EXPECT_EQ(EnumText::values<TargetImageFormat>().size(), 7);
    // The round trip fails for one of the cases if two of them ever share a text, because value()
    // can return only one.
    for (const TargetImageFormat format : EnumText::values<TargetImageFormat>())
        EXPECT_EQ(EnumText::value<TargetImageFormat>(EnumText::text(format)), format);
    for (const EditorToolType tool : EnumText::values<EditorToolType>())
        EXPECT_EQ(EnumText::value<EditorToolType>(EnumText::text(tool)), tool);
}

TEST(ImageToolRecords, EqualityFollowsTheChosenFields)
{
    ImageBatchItem a;
    a.thumbnail = QImage(4, 4, QImage::Format_ARGB32);
    // The copy is taken first, so the two items differ just in thumbnail and name, and neither may
    // count for equality.
    ImageBatchItem b = a;
    b.thumbnail = QImage();
    b.originalName = u"other.png"_qs;
    EXPECT_EQ(a, b);
    b.status = BatchItemStatus::processing(0.5);
    EXPECT_NE(a, b);
    EXPECT_EQ(BatchItemStatus::failed(u"x"_qs), BatchItemStatus::failed(u"x"_qs));
    EXPECT_NE(BatchItemStatus::failed(u"x"_qs), BatchItemStatus::pending());
    // The last number alone differs, so the data inside a status counts as well as its kind.
    EXPECT_NE(BatchItemStatus::success(QUrl(u"file:///a"_qs), 1, 2),
        BatchItemStatus::success(QUrl(u"file:///a"_qs), 1, 3));

    StitchImageItem s;
    StitchImageItem t = s;
    t.image = QImage(2, 2, QImage::Format_RGB32);
    EXPECT_EQ(s, t);

    StitchLayoutInfo one { QSizeF(100, 100), { { s.id, QRectF(0, 0, 50, 50) } } };
    StitchLayoutInfo two = one;
    EXPECT_EQ(one, two);
    // A quarter of a pixel must already make the layouts unequal; comparing rects rounded to whole
    // pixels would miss it.
    two.itemRects[s.id] = QRectF(0.25, 0, 50, 50);
    EXPECT_NE(one, two);
}

TEST(AnnotationVocabulary, ToolKindsAndFillPresets)
{
    EXPECT_FALSE(isShapeTool(EditorToolType::censorBar));
    EXPECT_FALSE(isShapeTool(EditorToolType::mosaic));
    EXPECT_FALSE(isShapeTool(EditorToolType::blur));
    EXPECT_TRUE(isShapeTool(EditorToolType::circle));
    EXPECT_FALSE(isTextTool(EditorToolType::stepBadge));
    EXPECT_TRUE(isTextTool(EditorToolType::textBox));
    // No nearest preset is picked: 0.5 lies between medium's 0.35 and prominent's 0.65 and matches
    // neither.
    EXPECT_EQ(fillPresetForOpacity(0.5), std::nullopt);
    EXPECT_EQ(fillPresetForOpacity(0.35), BorderFillPreset::medium);
    EXPECT_EQ(fillPresetOpacity(BorderFillPreset::prominent), 0.65);
    EXPECT_EQ(EnumText::value<BorderFillPreset>(u"subtle"), BorderFillPreset::subtle);
    EXPECT_EQ(EnumText::label(BorderFillPreset::solid), u"实心 (100%)"_qs);
    EXPECT_EQ(radius(BorderCornerStyle::capsule), 999);
    const BorderStyleValues block = styleValues(BorderPresetStyle::solidBlock);
    EXPECT_FALSE(block.hasBorder);
    EXPECT_EQ(block.fillOpacity, 1.0);
    // rgba64() compares the channel values alone, while QColor's == also compares the colour spec.
    EXPECT_EQ(
        strokeColor(BorderPresetStyle::dashedFocus).rgba64(), colorFromHex(u"0288D1"_qs).rgba64());
    const TextStyleValues yellow = styleValues(TextPresetStyle::warningYellow);
    EXPECT_EQ(yellow.plateColor.rgba64(), colorFromHex(u"FBC02D"_qs).rgba64());
    EXPECT_EQ(yellow.weight, AnnotationFontWeight::heavy);
}

// The labels, symbols and short names the chips, toolbar and launchers show.
TEST(AnnotationVocabulary, CasesHaveTheirLabelsSymbolsAndShortNames)
{
    EXPECT_EQ(EnumText::label(EditorToolType::censorBar), u"隐私遮条"_qs);
    EXPECT_EQ(EnumText::icon(EditorToolType::stepBadge), u"1.circle.fill"_qs);
    EXPECT_EQ(EnumText::icon(BorderLineStyle::dotted), u"ellipsis"_qs);
    EXPECT_EQ(EnumText::label(AnnotationFontFamily::kaiti), u"经典楷体 (Kaiti)"_qs);
    QStringList shortNames;
    // The expected list follows the order of values(), so reordering the families fails here even
    // when each short name is right.
    for (const AnnotationFontFamily family : EnumText::values<AnnotationFontFamily>())
        shortNames << AnnotationTexts::shortName(family);
    EXPECT_EQ(shortNames,
        QStringList({ u"系统"_qs, u"苹方"_qs, u"圆体"_qs, u"等宽"_qs, u"楷体"_qs, u"宋体"_qs }));
    EXPECT_EQ(EnumText::value<TextPresetStyle>(u"purpleBadge"), TextPresetStyle::purpleBadge);
    EXPECT_EQ(EnumText::value<BorderPresetStyle>(u"ClassicRed"), std::nullopt);
    // Every tool of the toolbar has its tooltip and symbol.
    EXPECT_EQ(EnumText::values<EditorToolType>().size(), 13);
    for (const EditorToolType tool : EnumText::values<EditorToolType>()) {
        EXPECT_FALSE(EnumText::label(tool).isEmpty()) << EnumText::text(tool).toStdString();
        EXPECT_FALSE(EnumText::icon(tool).isEmpty()) << EnumText::text(tool).toStdString();
    }
    EXPECT_EQ(EnumText::values<BorderPresetStyle>().size(), 10);
    EXPECT_EQ(EnumText::label(BorderPresetStyle::translucentCard), u"半透卡片"_qs);
    EXPECT_EQ(EnumText::label(TextPresetStyle::darkCapsule), u"黑底气泡"_qs);
}

TEST(AnnotationVocabulary, FontsFallBackToInstalledFacesAndNeverShrinkBelowSix)
{
    // These are the face names asked for, before any fallback. The name need not repeat the
    // weight: medium mono gives Menlo-Regular and bold pingFang gives Semibold.
    EXPECT_EQ(annotationFaceName(AnnotationFontFamily::mono, AnnotationFontWeight::medium),
        u"Menlo-Regular"_qs);
    EXPECT_EQ(annotationFaceName(AnnotationFontFamily::songti, AnnotationFontWeight::heavy),
        u"SongtiSC-Bold"_qs);
    EXPECT_EQ(annotationFaceName(AnnotationFontFamily::pingFang, AnnotationFontWeight::bold),
        u"PingFangSC-Semibold"_qs);

    // QFont::setPixelSize refuses zero and negative sizes with a warning, so the floor of 6 has to
    // be applied before the size reaches it.
    for (const qreal size : { 2.0, 0.0, -3.0 }) {
        const QFont font
            = annotationFont(AnnotationFontFamily::system, AnnotationFontWeight::regular, size);
        EXPECT_EQ(font.pixelSize(), 6) << size;
    }
    const QFont fractional
        = annotationFont(AnnotationFontFamily::kaiti, AnnotationFontWeight::bold, 17.5);
    // QFontInfo reports whole pixels, so 17.5 comes back as 17 or 18, each 0.5 away and inside the
    // 0.6 tolerance.
    EXPECT_NEAR(QFontInfo(fractional).pixelSize(), 17.5, 0.6);

    // No PingFang, Menlo, STKaiti or Songti here: every family draws from an installed face.
    const struct
    {
        AnnotationFontFamily family;
        AnnotationFontWeight weight;
        const char *installed;
    } cases[] = {
        { AnnotationFontFamily::pingFang, AnnotationFontWeight::regular, "Noto Sans CJK SC" },
        { AnnotationFontFamily::mono, AnnotationFontWeight::bold, "Noto Sans Mono CJK SC" },
        { AnnotationFontFamily::kaiti, AnnotationFontWeight::regular, "AR PL UKai CN" },
        { AnnotationFontFamily::system, AnnotationFontWeight::heavy, "Noto Sans CJK SC" },
    };
    for (const auto &c : cases) {
        // QFontInfo names the face Qt matched, not the one requested, so this loop needs the
        // listed fonts installed and fails on a machine without them.
        const QFont font = annotationFont(c.family, c.weight, 20);
        EXPECT_EQ(QFontInfo(font).family(), QString::fromUtf8(c.installed)) << c.installed;
        EXPECT_EQ(font.pixelSize(), 20);
    }
    // Heavy draws with the heaviest face the interface font has.
    EXPECT_GE(
        annotationFont(AnnotationFontFamily::rounded, AnnotationFontWeight::heavy, 20).weight(),
        QFont::Bold);
}

} // namespace
