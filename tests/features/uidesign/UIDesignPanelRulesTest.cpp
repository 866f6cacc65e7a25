// The widget-free rules of the UI design panels: the inspector's number conversions and presets,
// the quick component recipes and the layer tree's listing.
#include "features/uidesign/UIDesignComponents.h"
#include "features/uidesign/UIDesignInspectorRules.h"
#include "features/uidesign/UIDesignLayerTree.h"

#include "UIDesignTestHelpers.h"

#include <gtest/gtest.h>

using namespace UIDesignTest;
namespace Rules = UIDesignInspectorRules;

namespace {

// The id doubles as the name, so a row can be recognised by its id alone. Nesting comes only from
// the parent id and from the order in the list; the box is the same for all, since the tree tests
// do not look at geometry. Leaving the parent out makes a root element.
UIDesignElement named(UIElementType type, const QString &id, std::optional<QString> parent = {})
{
    UIDesignElement e = element(type, 0, 0, 10, 10, id);
    e.name = id;
    e.parentId = parent;
    return e;
}

// Writes each row as one dash per nesting level followed by the element's id, so a whole tree
// compares as a list of strings: "x" at level 2 reads "--x". A row holds an index and not the
// element itself, so the list passed here must be the very one the rows were built from.
QStringList ids(const QList<UIDesignElement> &elements, const QList<UIDesignLayerTree::Row> &rows)
{
    QStringList list;
    for (const UIDesignLayerTree::Row &row : rows)
        list << QString(row.level, QLatin1Char('-')) + elements.at(row.index).id;
    return list;
}

} // namespace

TEST(UIDesignPanelRulesTest, AnglesComeIntoZeroToThreeHundredSixty)
{
    // Each pair is the typed angle and the stored one, which lies from 0 up to but not including
    // 360. Whole turns are added or taken away: 725 - 720 = 5, and -720.5 + 1080 = 359.5. The full
    // turn 360 itself becomes 0.
    const std::pair<double, double> cases[] = { { -30, 330 }, { 725, 5 }, { 360, 0 }, { 450, 90 },
        { 0, 0 }, { -0.0, 0 }, { -360, 0 }, { -720.5, 359.5 }, { 359.9, 359.9 } };
    for (const auto &[typed, stored] : cases) {
        const double result = Rules::normalizedAngle(typed);
        EXPECT_DOUBLE_EQ(result, stored) << typed;
        // A separate check because -0.0 compares equal to 0.0, so the line above would accept it.
        // Inputs such as -360 can leave a negative zero after a remainder, which would then print
        // with a minus sign.
        EXPECT_FALSE(std::signbit(result)) << typed;
    }
}

TEST(UIDesignPanelRulesTest, NumbersShowAtMostOneDecimalWithoutGrouping)
{
    // One decimal is kept by rounding, and a zero decimal is dropped: 12.26 gives "12.3", 100
    // stays "100". A value that rounds to zero loses its minus, so -0.04 reads "0". 12345.6 shows
    // that no thousands separator is put in.
    const std::pair<double, const char *> shown[]
        = { { 100, "100" }, { 12.24, "12.2" }, { 12.26, "12.3" }, { 0.04, "0" }, { -0.04, "0" },
              { -3.5, "-3.5" }, { 12345.6, "12345.6" } };
    for (const auto &[value, text] : shown)
        EXPECT_EQ(Rules::numberText(value), QString::fromLatin1(text)) << value;
    // Whole numbers round, so 1.5 becomes 2, unlike the percent readouts, which cut. Here too a
    // small negative value must not read "-0".
    EXPECT_EQ(Rules::wholeNumberText(1.5), QStringLiteral("2"));
    EXPECT_EQ(Rules::wholeNumberText(-0.2), QStringLiteral("0"));

    // Blanks around the number are ignored and a comma counts as the decimal point, so "2,5" is
    // two and a half and not twenty-five.
    EXPECT_EQ(Rules::parseNumber(QStringLiteral(" 42 ")), 42);
    EXPECT_EQ(Rules::parseNumber(QStringLiteral("-30")), -30);
    EXPECT_EQ(Rules::parseNumber(QStringLiteral("2,5")), 2.5);
    // No number may come out of empty text or a trailing unit, nor out of text that reads as a
    // double but is not finite: "inf", "nan", and "1e400", which is beyond a double's range.
    for (const char *bad : { "", "abc", "12px", "inf", "nan", "1e400" })
        EXPECT_FALSE(Rules::parseNumber(QString::fromLatin1(bad))) << bad;
}

TEST(UIDesignPanelRulesTest, PercentReadoutsCutTowardsZero)
{
    // 0.555 is 55.5 percent and shows 55, where rounding would show 56; in the same way 0.9
    // percent shows 0. The 0.8 case matters because 0.8 has no exact binary form, and cutting a
    // product slightly under 80 would show 79.
    EXPECT_EQ(Rules::percentText(0.555), QStringLiteral("55%"));
    EXPECT_EQ(Rules::percentText(1), QStringLiteral("100%"));
    EXPECT_EQ(Rules::percentText(0.8), QStringLiteral("80%"));
    EXPECT_EQ(Rules::percentText(0.009), QStringLiteral("0%"));
}

TEST(UIDesignPanelRulesTest, BackgroundPresetIsCurrentInAnyLetterCase)
{
    // Only letter case is forgiven. The text is otherwise compared as it stands, so the same
    // colour without its "#" does not mark the preset as current.
    EXPECT_TRUE(Rules::isCurrentBackground(QStringLiteral("#f7f3eb"), QStringLiteral("#F7F3EB")));
    EXPECT_TRUE(Rules::isCurrentBackground(QStringLiteral("#1e1e1e"), QStringLiteral("#1E1E1E")));
    EXPECT_FALSE(Rules::isCurrentBackground(QStringLiteral("F7F3EB"), QStringLiteral("#F7F3EB")));
    EXPECT_FALSE(Rules::isCurrentBackground(QStringLiteral("#123456"), QStringLiteral("#FFFFFF")));
    EXPECT_EQ(Rules::backgroundPresets().size(), 4);
    EXPECT_EQ(Rules::presetColors().size(), 16);
}

TEST(UIDesignPanelRulesTest, GroupsCountTheirDirectMembersOnly)
{
    // G holds a, b and the group N, and N holds c, d and e. G therefore counts 3, with N as one
    // member; counting all descendants would give 6.
    UIDesignDocument d = document(QStringLiteral("D"), QStringLiteral("T"),
        { named(UIElementType::group, QStringLiteral("G")),
            named(UIElementType::rectangle, QStringLiteral("a"), QStringLiteral("G")),
            named(UIElementType::rectangle, QStringLiteral("b"), QStringLiteral("G")),
            named(UIElementType::group, QStringLiteral("N"), QStringLiteral("G")),
            named(UIElementType::rectangle, QStringLiteral("c"), QStringLiteral("N")),
            named(UIElementType::rectangle, QStringLiteral("d"), QStringLiteral("N")),
            named(UIElementType::rectangle, QStringLiteral("e"), QStringLiteral("N")) });
    EXPECT_EQ(Rules::directMemberCount(&d, QStringLiteral("G")), 3);
    EXPECT_EQ(Rules::directMemberCount(&d, QStringLiteral("N")), 3);
    // Without a document the count is 0, so callers may pass a null pointer.
    EXPECT_EQ(Rules::directMemberCount(nullptr, QStringLiteral("G")), 0);
}

TEST(UIDesignPanelRulesTest, ComponentRecipesStartAtOneHundredLessThePan)
{
    struct Case
    {
        QPointF pan;
        QPointF origin;
    };
    // The origin is (100, 100) minus the pan: a pan of (250, -40) gives (-150, 140). Adding the
    // pan back lands on (100, 100) in both cases, so a component appears at the same place however
    // far the canvas was moved.
    for (const Case &c :
        { Case { { 0, 0 }, { 100, 100 } }, Case { { 250, -40 }, { -150, 140 } } }) {
        const auto button = UIDesignComponents::recipe(UIDesignComponents::Kind::button, c.pan);
        ASSERT_EQ(button.size(), 2);
        EXPECT_EQ(button.at(0).box(), QRectF(c.origin, QSizeF(180, 44)));
        // The label is placed relative to the same origin and sits centred in the body: 40 + 100 +
        // 40 = 180 across and 12 + 20 + 12 = 44 down. A change to either box has to keep these
        // sums.
        EXPECT_EQ(button.at(1).box(), QRectF(c.origin + QPointF(40, 12), QSizeF(100, 20)));
        const auto input = UIDesignComponents::recipe(UIDesignComponents::Kind::input, c.pan);
        ASSERT_EQ(input.size(), 2);
        EXPECT_EQ(input.at(0).box(), QRectF(c.origin, QSizeF(240, 42)));
        EXPECT_EQ(input.at(1).box(), QRectF(c.origin + QPointF(12, 12), QSizeF(200, 18)));
        const auto card = UIDesignComponents::recipe(UIDesignComponents::Kind::card, c.pan);
        ASSERT_EQ(card.size(), 1);
        EXPECT_EQ(card.at(0).box(), QRectF(c.origin, QSizeF(300, 180)));
        const auto avatar = UIDesignComponents::recipe(UIDesignComponents::Kind::avatar, c.pan);
        ASSERT_EQ(avatar.size(), 1);
        EXPECT_EQ(avatar.at(0).box(), QRectF(c.origin, QSizeF(56, 56)));
    }
}

// The sidebar's tabs and the quick component cards show the title and symbol of their tables.
TEST(UIDesignPanelRulesTest, SidebarTabsAndComponentsHaveTheirTitlesAndSymbols)
{
    const QList<UIDesignSidebarTab> tabs = EnumText::values<UIDesignSidebarTab>();
    // Must stop the test on failure, as the loop below indexes the two arrays of three by the
    // number of tabs.
    ASSERT_EQ(tabs.size(), 3);
    const char *titles[] = { "图层", "资产与画框", "设计稿" };
    const char *symbols[] = { "square.2.layers.3d", "square.grid.2x2", "folder" };
    for (qsizetype i = 0; i < tabs.size(); ++i) {
        EXPECT_EQ(EnumText::label(tabs.at(i)), QString::fromUtf8(titles[i]));
        EXPECT_EQ(EnumText::icon(tabs.at(i)), QString::fromUtf8(symbols[i]));
        // The text form has to lead back to the same tab, so no two tabs may share one.
        EXPECT_EQ(EnumText::value<UIDesignSidebarTab>(EnumText::text(tabs.at(i))), tabs.at(i));
    }
    using Kind = UIDesignComponents::Kind;
    // The order is part of the check, not only the set of kinds.
    EXPECT_EQ(EnumText::values<Kind>(),
        QList<Kind>({ Kind::button, Kind::input, Kind::card, Kind::avatar }));
    for (const Kind kind : EnumText::values<Kind>()) {
        EXPECT_EQ(EnumText::value<Kind>(EnumText::text(kind)), kind);
        EXPECT_FALSE(EnumText::label(kind).isEmpty());
        EXPECT_FALSE(EnumText::icon(kind).isEmpty());
    }
    EXPECT_EQ(UIDesignComponents::toast(Kind::avatar), QStringLiteral("已插入圆形头像组件"));
    // The lookup needs the exact text; a near miss yields no value instead of a default kind.
    EXPECT_FALSE(EnumText::value<Kind>(QStringLiteral("Button")));
}

TEST(UIDesignPanelRulesTest, ComponentRecipesCarryTheirStyleAndFreshIds)
{
    const auto button = UIDesignComponents::recipe(UIDesignComponents::Kind::button, {});
    // The body comes first and the label second. Later elements paint over earlier ones, so
    // swapping them would hide the words behind the filled rectangle.
    const UIDesignElement &body = button.at(0);
    const UIDesignElement &label = button.at(1);
    EXPECT_EQ(body.name, QStringLiteral("主要操作按钮"));
    EXPECT_EQ(body.type, UIElementType::rectangle);
    EXPECT_EQ(body.cornerRadius, 10);
    EXPECT_EQ(body.fillColor, QStringLiteral("#0D99FF"));
    EXPECT_TRUE(body.hasShadow);
    EXPECT_EQ(body.shadowBlur, 10);
    EXPECT_EQ(body.shadowY, 4);
    EXPECT_EQ(label.type, UIElementType::text);
    EXPECT_EQ(label.text, QStringLiteral("立即提交"));
    EXPECT_EQ(label.fontSize, 15);
    EXPECT_EQ(label.fontWeight, QStringLiteral("Semibold"));
    EXPECT_EQ(label.textAlign, TextAlignmentType::center);
    EXPECT_FALSE(label.hasShadow);
    // The parts are left ungrouped at the root, and each has its own id in upper case.
    EXPECT_FALSE(body.parentId);
    EXPECT_NE(body.id, label.id);
    EXPECT_EQ(body.id, body.id.toUpper());

    const auto card = UIDesignComponents::recipe(UIDesignComponents::Kind::card, {}).at(0);
    EXPECT_TRUE(card.hasStroke);
    EXPECT_EQ(card.strokeColor, QStringLiteral("#F1F5F9"));
    EXPECT_EQ(card.shadowOpacity, 0.08);
    EXPECT_EQ(card.shadowY, 8);
    EXPECT_EQ(card.shadowBlur, 20);
    const auto avatar = UIDesignComponents::recipe(UIDesignComponents::Kind::avatar, {}).at(0);
    EXPECT_EQ(avatar.type, UIElementType::ellipse);
    EXPECT_EQ(avatar.strokeWidth, 2);
    EXPECT_EQ(avatar.strokeColor, QStringLiteral("#6366F1"));
    const auto input = UIDesignComponents::recipe(UIDesignComponents::Kind::input, {});
    EXPECT_EQ(input.at(0).strokeWidth, 1.5);
    EXPECT_EQ(input.at(1).text, QStringLiteral("请输入用户名或邮箱..."));
    // A second click makes an independent copy.
    EXPECT_NE(UIDesignComponents::recipe(UIDesignComponents::Kind::card, {}).at(0).id, card.id);
}

TEST(UIDesignPanelRulesTest, RootLayersListTopMostFirstAndTakeOrphans)
{
    // B is left out because its parent G is in the list, while O counts as a root because its
    // parent is not; otherwise it could not be reached in the panel. The roots A, G, O, C are then
    // listed backwards, the last painted first.
    const QList<UIDesignElement> elements { named(UIElementType::rectangle, QStringLiteral("A")),
        named(UIElementType::group, QStringLiteral("G")),
        named(UIElementType::rectangle, QStringLiteral("B"), QStringLiteral("G")),
        named(UIElementType::rectangle, QStringLiteral("O"), QStringLiteral("missing")),
        named(UIElementType::rectangle, QStringLiteral("C")) };
    QStringList roots;
    for (const qsizetype index : UIDesignLayerTree::rootLayers(elements))
        roots << elements.at(index).id;
    EXPECT_EQ(roots, (QStringList { "C", "O", "G", "A" }));
}

TEST(UIDesignPanelRulesTest, VisibleRowsNestReversedAndFollowCollapse)
{
    const QList<UIDesignElement> elements { named(UIElementType::frame, QStringLiteral("F")),
        named(UIElementType::rectangle, QStringLiteral("A"), QStringLiteral("F")),
        named(UIElementType::group, QStringLiteral("G"), QStringLiteral("F")),
        named(UIElementType::rectangle, QStringLiteral("x"), QStringLiteral("G")),
        named(UIElementType::rectangle, QStringLiteral("C"), QStringLiteral("F")),
        named(UIElementType::group, QStringLiteral("E")),
        // A child of a rectangle is not listed: only frames and groups open.
        named(UIElementType::rectangle, QStringLiteral("R")),
        named(UIElementType::rectangle, QStringLiteral("r"), QStringLiteral("R")) };
    // Roots F, E, R come out reversed, and each opened parent is followed at once by its own
    // children, reversed too: A, G, C under F give C, G, A, with x directly after G. The element r
    // appears nowhere, since its parent exists but cannot open.
    EXPECT_EQ(ids(elements, UIDesignLayerTree::visibleRows(elements, {})),
        (QStringList { "R", "E", "F", "-C", "-G", "--x", "-A" }));
    const auto rows = UIDesignLayerTree::visibleRows(elements, {});
    EXPECT_FALSE(rows.at(0).hasChildren); // a rectangle named as parent
    EXPECT_FALSE(rows.at(1).hasChildren); // an empty group
    EXPECT_TRUE(rows.at(2).hasChildren);

    // Collapsing the frame hides everything below it; the collapsed group inside stays collapsed.
    const QSet<QString> collapsed { QStringLiteral("F"), QStringLiteral("G") };
    EXPECT_EQ(ids(elements, UIDesignLayerTree::visibleRows(elements, collapsed)),
        (QStringList { "R", "E", "F" }));
    // A collapsed group keeps its own row and loses only what is below it; its siblings C and A
    // stay.
    EXPECT_EQ(ids(elements, UIDesignLayerTree::visibleRows(elements, { QStringLiteral("G") })),
        (QStringList { "R", "E", "F", "-C", "-G", "-A" }));
}

TEST(UIDesignPanelRulesTest, DamagedParentsNeitherLoopNorRepeatRows)
{
    // A cycle of parents lists nothing; a repeated id that names itself as parent lists once.
    const QList<UIDesignElement> cycle { named(UIElementType::group, QStringLiteral("P"),
                                             QStringLiteral("Q")),
        named(UIElementType::group, QStringLiteral("Q"), QStringLiteral("P")) };
    // P and Q each name a parent that exists, so neither is a root. The walk starts at roots only
    // and so never enters the cycle.
    EXPECT_TRUE(UIDesignLayerTree::rootLayers(cycle).isEmpty());
    EXPECT_TRUE(UIDesignLayerTree::visibleRows(cycle, {}).isEmpty());
    const QList<UIDesignElement> repeated { named(UIElementType::frame, QStringLiteral("X")),
        named(UIElementType::frame, QStringLiteral("X"), QStringLiteral("X")) };
    // The first X is a root and the second is its child. Looking up the children of "X" again from
    // the second row would find that same row, so the walk has to stop there or it would never
    // end.
    EXPECT_EQ(
        ids(repeated, UIDesignLayerTree::visibleRows(repeated, {})), (QStringList { "X", "-X" }));
}

TEST(UIDesignPanelRulesTest, PresetSizesDropTheirFractions)
{
    FramePreset preset;
    preset.width = 393;
    preset.height = 852;
    EXPECT_EQ(UIDesignLayerTree::presetSizeText(preset), QStringLiteral("393 × 852"));
    // Both fractions are cut, not rounded: 1440.9 would round to 1441.
    preset.width = 1440.9;
    preset.height = 1024.5;
    EXPECT_EQ(UIDesignLayerTree::presetSizeText(preset), QString::fromUtf8("1440 \u00D7 1024"));
}
