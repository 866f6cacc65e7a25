// What the floating toolbar and its popovers show for a selected annotation, and what each of
// their controls asks the view model for.
#include "features/imagetools/AnnotationToolbarModel.h"
#include "features/imagetools/AnnotationPopoverModels.h"

#include "core/Theme.h"

#include <gtest/gtest.h>

namespace {

using Kind = AnnotationToolbarItem::Kind;
using Op = CanvasAction::Op;

// Gives each test the same 90 by 70 element with a colour and a text, so a test changes just the
// field it is about; the rest keeps a new element's defaults.
AnnotationElement of(EditorToolType tool)
{
    AnnotationElement e;
    e.tool = tool;
    e.startPoint = QPointF(10, 10);
    e.endPoint = QPointF(100, 80);
    e.strokeColor = colorFromHex(QStringLiteral("D32F2F"));
    e.text = QStringLiteral("标注");
    return e;
}

// Reduces the items to their kinds, so that one comparison checks the presence, the number and the
// order of controls and dividers.
QList<Kind> kinds(const QList<AnnotationToolbarItem> &items)
{
    QList<Kind> result;
    for (const AnnotationToolbarItem &item : items)
        result.append(item.kind);
    return result;
}

// Gives the first item of a kind, or null when the toolbar has none; the test for ellipses uses
// that null as its answer.
const AnnotationToolbarItem *find(const QList<AnnotationToolbarItem> &items, Kind kind)
{
    for (const AnnotationToolbarItem &item : items) {
        if (item.kind == kind)
            return &item;
    }
    return nullptr;
}

TEST(AnnotationToolbar, KindsWithoutControlsShowTheirNameAndDeleteOnly)
{
    // These kinds get the same three items whatever their stroke, so a control added for one of
    // them has to be taken out of this list.
    for (EditorToolType tool :
        { EditorToolType::arrow, EditorToolType::pencil, EditorToolType::highlighter,
            EditorToolType::stepBadge, EditorToolType::mosaic, EditorToolType::blur }) {
        const auto items = AnnotationToolbarModel::items(of(tool), 1);
        EXPECT_EQ(kinds(items), (QList<Kind> { Kind::label, Kind::divider, Kind::deleteButton }));
        EXPECT_EQ(items.first().text, EnumText::label(tool));
        EXPECT_EQ(items.last().click.op, Op::deleteSelected);
        EXPECT_EQ(items.last().text, QStringLiteral("删除"));
    }
}

TEST(AnnotationToolbar, BoxesShowTheirBorderControlsAndOnlyRectanglesTheirCorners)
{
    AnnotationElement box = of(EditorToolType::rectangle);
    // With the border hidden, the width and line style controls disappear too, while fill and
    // corners remain because they still affect what is drawn.
    box.hasBorder = false;
    auto items = AnnotationToolbarModel::items(box, 1);
    EXPECT_EQ(kinds(items),
        (QList<Kind> { Kind::label, Kind::divider, Kind::borderToggle, Kind::divider,
            Kind::borderFill, Kind::cornerRadius, Kind::divider, Kind::deleteButton }));
    const AnnotationToolbarItem *toggle = find(items, Kind::borderToggle);
    EXPECT_EQ(toggle->text, QStringLiteral("无边框"));
    EXPECT_EQ(toggle->tint, AnnotationToolbarItem::Tint::accent);
    EXPECT_EQ(toggle->help, QStringLiteral("当前已隐藏边框，点击开启边框"));
    // The flag holds the state the click asks for, not the current one: the border is off, so the
    // click carries true.
    EXPECT_TRUE(toggle->click.flag);

    AnnotationElement ellipse = of(EditorToolType::circle);
    ellipse.hasBorder = false;
    EXPECT_FALSE(find(AnnotationToolbarModel::items(ellipse, 1), Kind::cornerRadius));
    ellipse.hasBorder = true;
    items = AnnotationToolbarModel::items(ellipse, 1);
    EXPECT_TRUE(find(items, Kind::widthValue));
    // The option carries the next line style as a plain int, so it depends on the enum's values: a
    // new element's button asks for dashed.
    EXPECT_EQ(find(items, Kind::lineStyle)->click.option, int(BorderLineStyle::dashed));
}

TEST(AnnotationToolbar, FillAndWidthReadouts)
{
    AnnotationElement box = of(EditorToolType::rectangle);
    struct Case
    {
        double opacity;
        QString text;
        bool slashed;
    };
    // At 0.01 the fill still counts as hollow, with a slashed swatch and no percentage. Above that
    // the toolbar rounds: 12.5 is shown as 13%. The border popover cuts off instead, so the two
    // readouts can differ by one for the same element.
    for (const Case &c :
        { Case { 0.01, QStringLiteral("空心"), true }, Case { 0.125, QStringLiteral("13%"), false },
            Case { 1, QStringLiteral("100%"), false } }) {
        box.fillOpacity = c.opacity;
        const AnnotationToolbarItem *fill
            = find(AnnotationToolbarModel::items(box, 1), Kind::borderFill);
        EXPECT_EQ(fill->text, c.text);
        EXPECT_EQ(fill->swatchSlashed, c.slashed);
    }
    struct Width
    {
        qreal width;
        QString shown;
        double less;
        double more;
    };
    // The clicks carry the new width itself, not a difference. Steps are 0.5 and stay within 1 to
    // 30, so at 1 the decrease button asks for 1 again and at 30 the increase button for 30.
    for (const Width &w : { Width { 1, QStringLiteral("1.0"), 1, 1.5 },
             Width { 30, QStringLiteral("30.0"), 29.5, 30 },
             Width { 3.5, QStringLiteral("3.5"), 3, 4 } }) {
        box.strokeWidth = w.width;
        const auto items = AnnotationToolbarModel::items(box, 1);
        EXPECT_EQ(find(items, Kind::widthValue)->text, w.shown);
        EXPECT_EQ(find(items, Kind::widthDecrease)->click.value, w.less);
        EXPECT_EQ(find(items, Kind::widthIncrease)->click.value, w.more);
    }
}

TEST(AnnotationToolbar, TheCornerToggleCyclesThroughItsOwnSteps)
{
    struct Case
    {
        qreal radius;
        BorderCornerStyle shown;
        qreal next;
    };
    // The label and the next step follow separate limits. 16 and 30 both read as large, but 16
    // goes on to 999 while 30 returns to 0; 8 and 9 have different labels, yet both lead to 16.
    // Changing one set of limits must not change the other.
    const Case cases[] = { { 0, BorderCornerStyle::sharp, 8 }, { 1, BorderCornerStyle::sharp, 8 },
        { 8, BorderCornerStyle::small, 16 }, { 9, BorderCornerStyle::medium, 16 },
        { 16, BorderCornerStyle::large, 999 }, { 30, BorderCornerStyle::large, 0 },
        { 200, BorderCornerStyle::capsule, 0 } };
    AnnotationElement box = of(EditorToolType::rectangle);
    for (const Case &c : cases) {
        box.borderCornerRadius = c.radius;
        const AnnotationToolbarItem *corner
            = find(AnnotationToolbarModel::items(box, 1), Kind::cornerRadius);
        EXPECT_EQ(corner->text, EnumText::label(c.shown)) << c.radius;
        EXPECT_EQ(corner->click.value, c.next) << c.radius;
    }
}

TEST(AnnotationToolbar, CensorBarsNameTheirColourAndToggleTheirCorners)
{
    struct Case
    {
        QColor colour;
        QString name;
    };
    // Two different darks share the name for pure black, and a colour outside the known ones gets
    // a general name instead of an empty text.
    const Case cases[] = { { QColor(Qt::black), QStringLiteral("纯黑") },
        { colorFromHex(QStringLiteral("1F2328")), QStringLiteral("纯黑") },
        { QColor(Qt::white), QStringLiteral("纯白") },
        { colorFromHex(QStringLiteral("262626")), QStringLiteral("深灰") },
        { colorFromHex(QStringLiteral("E0E0E0")), QStringLiteral("浅灰") },
        { colorFromHex(QStringLiteral("D97B29")), QStringLiteral("橙色") },
        { QColor(12, 200, 99), QStringLiteral("遮条颜色") } };
    for (const Case &c : cases)
        EXPECT_EQ(AnnotationToolbarModel::censorColorName(c.colour), c.name);
    AnnotationElement bar = of(EditorToolType::censorBar);
    // A radius of 1 still counts as square, so the button shows the square state and asks for 4.
    // Bars switch between two states and do not share the rectangle's cycle.
    bar.borderCornerRadius = 1;
    const AnnotationToolbarItem *corner
        = find(AnnotationToolbarModel::items(bar, 1), Kind::censorCorner);
    EXPECT_EQ(corner->text, QStringLiteral("直角"));
    EXPECT_EQ(corner->icon, QStringLiteral("square"));
    EXPECT_EQ(corner->click.value, 4);
}

TEST(AnnotationToolbar, TextSizesAreShownInScreenPoints)
{
    AnnotationElement text = of(EditorToolType::text);
    text.fontSize = 20;
    // 20 × 0.3 would be 6 on screen, but the readout does not go below 8; at 0.9 it is 20 × 0.9 =
    // 18.
    auto items = AnnotationToolbarModel::items(text, 0.3);
    EXPECT_EQ(find(items, Kind::fontSize)->text, QStringLiteral("8pt"));
    items = AnnotationToolbarModel::items(text, 0.9);
    EXPECT_EQ(find(items, Kind::fontSize)->text, QStringLiteral("18pt"));
    EXPECT_EQ(find(items, Kind::fontDecrease)->help, QStringLiteral("减小字号 (当前 18pt)"));
    // Unlike the width buttons, these send a change: two screen points turned into image points, 2
    // / 0.9 or about 2.22.
    EXPECT_DOUBLE_EQ(find(items, Kind::fontIncrease)->click.value, 2 / 0.9);
    // A scale of 0 is replaced by 0.001 to avoid dividing by zero, so the step becomes -2 / 0.001
    // = -2000.
    EXPECT_DOUBLE_EQ(
        find(AnnotationToolbarModel::items(text, 0), Kind::fontDecrease)->click.value, -2000);
    text.fontFamily = AnnotationFontFamily::songti;
    const AnnotationToolbarItem *family
        = find(items = AnnotationToolbarModel::items(text, 1), Kind::fontFamily);
    EXPECT_EQ(family->text, QStringLiteral("宋体"));
    // The button shows a short name while its help ends with the family's full label, so the two
    // texts come from different sources.
    EXPECT_TRUE(family->help.endsWith(
        EnumText::label(AnnotationFontFamily::songti) + QStringLiteral("，点击可切换")));
    EXPECT_EQ(family->click.op, Op::toggleFontPopover);
    text.textBackgroundOpacity = 0;
    EXPECT_EQ(find(AnnotationToolbarModel::items(text, 1), Kind::textBackground)->text,
        QStringLiteral("无底衬"));
}

TEST(BorderPopover, SectionsChipsAndSwatchesFollowTheElement)
{
    AnnotationElement box = of(EditorToolType::rectangle);
    box.hasBorder = false;
    BorderSettingsModel m = BorderSettingsModel::build(box);
    EXPECT_EQ(m.headerIcon, QStringLiteral("square.dashed"));
    EXPECT_EQ(m.borderValue, QStringLiteral("隐藏"));
    box.hasBorder = true;
    box.strokeWidth = 3.5;
    EXPECT_EQ(BorderSettingsModel::build(box).borderValue, QStringLiteral("3.5 pt"));
    EXPECT_TRUE(BorderSettingsModel::build(box).showsCorners);
    EXPECT_FALSE(BorderSettingsModel::build(of(EditorToolType::circle)).showsCorners);

    // Joins the labels of all selected chips. Two chips selected at once would give a joined text
    // and none an empty one, so comparing with a single label also checks that exactly one is
    // selected.
    auto selectedLabel = [](const QList<PopoverChip> &chips) {
        QString label;
        for (const PopoverChip &chip : chips) {
            if (chip.selected)
                label += chip.label;
        }
        return label;
    };
    // A chip also lights up for a width close to its own: 2.4 selects 2.5. The widths 1.8 and 20
    // are near no chip and select none.
    for (auto [width, label] :
        { std::pair { 2.4, "2.5" }, std::pair { 1.8, "" }, std::pair { 20.0, "" } }) {
        box.strokeWidth = width;
        EXPECT_EQ(
            selectedLabel(BorderSettingsModel::build(box).widthChips), QString::fromUtf8(label));
    }
    // Pairs on both sides of each limit: sharp holds at 1 and ends before 1.5, small includes 8,
    // medium includes 15, large includes 40, and anything from 41 on is a capsule. The toolbar's
    // corner labels agree with these wherever both are tested.
    for (auto [radius, style] :
        { std::pair { 1.0, BorderCornerStyle::sharp }, std::pair { 1.5, BorderCornerStyle::small },
            std::pair { 8.0, BorderCornerStyle::small },
            std::pair { 8.5, BorderCornerStyle::medium },
            std::pair { 15.0, BorderCornerStyle::medium },
            std::pair { 40.0, BorderCornerStyle::large },
            std::pair { 41.0, BorderCornerStyle::capsule },
            std::pair { 999.0, BorderCornerStyle::capsule } }) {
        box.borderCornerRadius = radius;
        EXPECT_EQ(
            selectedLabel(BorderSettingsModel::build(box).cornerChips), EnumText::label(style))
            << radius;
    }
    box.fillColor = QColor(Qt::white);
    struct Fill
    {
        double opacity;
        QString value;
        QString chip;
        bool whiteSelected;
    };
    // The percentage is cut off, not rounded: 0.999 gives 99%, and 0.29 gives 28% because 0.29 ×
    // 100 falls just below 29 in floating point. The chips match within a margin, so 0.17 still
    // selects the subtle one and 0.18 none. At 0.015 the hollow chip is still selected although
    // the fill already counts as present.
    for (const Fill &f : { Fill { 0.01, QStringLiteral("空心 (0%)"),
                               EnumText::label(BorderFillPreset::none), false },
             Fill { 0.015, QStringLiteral("1%"), EnumText::label(BorderFillPreset::none), true },
             Fill { 0.29, QStringLiteral("28%"), QString(), true },
             Fill { 0.999, QStringLiteral("99%"), EnumText::label(BorderFillPreset::solid), true },
             Fill { 0.17, QStringLiteral("17%"), EnumText::label(BorderFillPreset::subtle), true },
             Fill { 0.18, QStringLiteral("18%"), QString(), true } }) {
        box.fillOpacity = f.opacity;
        m = BorderSettingsModel::build(box);
        EXPECT_EQ(m.fillValue, f.value) << f.opacity;
        EXPECT_EQ(selectedLabel(m.opacityChips), f.chip) << f.opacity;
        // White is the element's fill colour throughout, but its swatch is marked only while there
        // is a fill; at 0.01 a marked colour would contradict the hollow state.
        EXPECT_EQ(m.fillSwatches.first().selected, f.whiteSelected) << f.opacity;
    }
    box.strokeColor = strokeColor(BorderPresetStyle::dashedFocus);
    m = BorderSettingsModel::build(box);
    // Checks that each swatch's mark agrees with the shared colour comparison, without fixing how
    // many match.
    for (const PopoverSwatch &s : m.borderSwatches)
        EXPECT_EQ(s.selected, sameAnnotationColor(s.color, box.strokeColor));
    box.strokeColor = colorFromHex(QStringLiteral("D97B29"));
    EXPECT_TRUE(BorderSettingsModel::build(box).borderSwatches.at(1).selected);
    EXPECT_EQ(BorderSettingsModel::build(box).presets.size(), 10);
}

TEST(FontPopover, SizesInScreenPointsAndWhatAChipSends)
{
    AnnotationElement text = of(EditorToolType::text);
    text.fontSize = 18;
    FontSettingsModel m = FontSettingsModel::build(text, 1);
    EXPECT_EQ(m.header, QStringLiteral("18 pt"));
    EXPECT_EQ(m.sliderValue, 18);
    EXPECT_TRUE(m.sizeChips.at(3).selected);
    m = FontSettingsModel::build(text, 0.5);
    // 18 × 0.5 = 9 on screen. Chips are compared with the screen size, so the one for 18 is no
    // longer selected although the stored size is the same.
    EXPECT_EQ(m.displaySize, 9);
    for (const PopoverChip &chip : m.sizeChips)
        EXPECT_FALSE(chip.selected);
    text.fontSize = 10;
    // 10 × 0.5 = 5 lies below the slider's range and is raised to 8. At the other end the slider
    // stops at 100 while the header still shows the real 300.
    EXPECT_EQ(FontSettingsModel::build(text, 0.5).sliderValue, 8);
    text.fontSize = 300;
    m = FontSettingsModel::build(text, 1);
    EXPECT_EQ(m.header, QStringLiteral("300 pt"));
    EXPECT_EQ(m.sliderValue, 100);
    // A chip stands for a screen size and sends the image size that gives it: 64 / 0.5 = 128 for
    // the last one and 12 / 2 = 6 for the first. For a scale of 0 the conversion divides by 0.001,
    // so 12 becomes 12000.
    EXPECT_DOUBLE_EQ(FontSettingsModel::build(text, 0.5).sizeChips.last().click.value, 128);
    EXPECT_DOUBLE_EQ(FontSettingsModel::build(text, 2).sizeChips.first().click.value, 6);
    EXPECT_DOUBLE_EQ(FontSettingsModel::imageSize(12, 0), 12000);
    text.fontWeight = AnnotationFontWeight::heavy;
    text.fontFamily = AnnotationFontFamily::mono;
    m = FontSettingsModel::build(text, 1);
    EXPECT_TRUE(m.weightChips.last().selected);
    // The position is part of what is checked: moving the families around in the popover breaks
    // this, as it does the index checks for sizes and swatches.
    EXPECT_TRUE(m.familyChips.at(3).selected);
    EXPECT_EQ(m.familyChips.at(3).label, QStringLiteral("等宽"));
    EXPECT_EQ(m.presets.size(), 8);
}

TEST(CensorPopover, RowsCheckTheBarsColourAndTheEdgeFlips)
{
    AnnotationElement bar = of(EditorToolType::censorBar);
    bar.strokeColor = QColor(Qt::black);
    CensorColorModel m = CensorColorModel::build(bar);
    EXPECT_TRUE(m.rows.first().selected);
    EXPECT_EQ(m.rows.first().name, QStringLiteral("纯黑遮罩 (经典机密遮蔽)"));
    // A colour that is not among the rows leaves them all unchecked rather than falling back to
    // the nearest.
    bar.strokeColor = QColor(1, 2, 3);
    for (const PopoverSwatch &row : CensorColorModel::build(bar).rows)
        EXPECT_FALSE(row.selected);
    // Two states, split above 1: radius 0 and 1 are square and lead to 4, while 4 and 12 are
    // rounded and lead to 0. The title says 4pt for 12 as well, since it names the state and not
    // the actual radius.
    for (auto [radius, title, next] :
        { std::tuple { 0.0, "直角", 4.0 }, std::tuple { 1.0, "直角", 4.0 },
            std::tuple { 4.0, "微圆角 (4pt)", 0.0 }, std::tuple { 12.0, "微圆角 (4pt)", 0.0 } }) {
        bar.borderCornerRadius = radius;
        m = CensorColorModel::build(bar);
        EXPECT_EQ(m.edgeTitle, QString::fromUtf8(title));
        EXPECT_EQ(m.edgeClick.value, next);
    }
}

TEST(TextBackgroundPopover, StateChipsAndSwatches)
{
    AnnotationElement text = of(EditorToolType::text);
    struct Case
    {
        double opacity;
        QString state;
        bool slashed;
        QString chip;
    };
    // An opacity of 0.005 already reads as fully transparent, with the slash and the 0% chip, so a
    // tiny remainder does not look like a background. At 0.6 the state shows its percentage but no
    // chip matches.
    for (const Case &c :
        { Case { 0, QStringLiteral("完全透明"), true, QStringLiteral("0% 无底衬") },
            Case { 0.005, QStringLiteral("完全透明"), true, QStringLiteral("0% 无底衬") },
            Case { 0.85, QStringLiteral("85% 不透明度"), false, QStringLiteral("85% 深色") },
            Case { 0.6, QStringLiteral("60% 不透明度"), false, QString() } }) {
        text.textBackgroundOpacity = c.opacity;
        const TextBackgroundModel m = TextBackgroundModel::build(text);
        EXPECT_EQ(m.state, c.state);
        EXPECT_EQ(m.slashed, c.slashed);
        // Collected by joining, so a second selected chip would make the comparison fail as well.
        QString selected;
        for (const PopoverChip &chip : m.opacityChips) {
            if (chip.selected)
                selected += chip.label;
        }
        EXPECT_EQ(selected, c.chip) << c.opacity;
    }
    text.textBackgroundColor = QColor(Qt::black);
    EXPECT_TRUE(TextBackgroundModel::build(text).swatches.first().selected);
    text.textBackgroundColor = colorFromHex(QStringLiteral("FBC02D"));
    EXPECT_TRUE(TextBackgroundModel::build(text).swatches.at(3).selected);
    // Checked with the new colour set, to make sure the mark moved from black instead of being
    // added to it.
    EXPECT_FALSE(TextBackgroundModel::build(text).swatches.first().selected);
}

} // namespace
