// The 功能入口 tab over the window's state: drags between rows, the frozen order while
// searching, the move buttons, the switches and the header buttons.
#include "features/settings/views/NavConfigSection.h"

#include "features/settings/SettingsFeature.h"

#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include "core/Theme.h"
#include "state/KeloState.h"

#include <QAbstractButton>
#include <QLabel>
#include <QTest>

#include <gtest/gtest.h>

using TestSupport::settle;

namespace {

// Gives every test a section over a state whose navigation order was just reset, so the expected
// orders can be written from the default one.
class NavConfigSectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
        state = std::make_unique<KeloState>(QList<FeatureModel> { SettingsFeature::model() });
        // Comes before the section is built, so its first rows already show the default order.
        state->resetNavSections();
        section = std::make_unique<NavConfigSection>(*state);
        section->resize(860, 1200);
        section->show();
        settle();
    }

    // The drags and moves below stay within the first five entries, so comparing these is enough
    // to see the result.
    QList<NavSection> firstFive() const { return state->navSectionsOrder().mid(0, 5); }

    // Declared before section, which refers to it: members are destroyed in reverse, so the
    // section goes first.
    std::unique_ptr<KeloState> state;
    std::unique_ptr<NavConfigSection> section;
};

// Short names for the first five sections in their default order, so that an expected order reads
// like a word.
constexpr NavSection A = NavSection::memos;
constexpr NavSection B = NavSection::todos;
constexpr NavSection C = NavSection::mindMap;
constexpr NavSection D = NavSection::flowchart;
constexpr NavSection E = NavSection::uiDesign;

} // namespace

// A drop above or below the target depends on y within the target row: up to 24 it lands above,
// beyond that below. Dragging B onto D at 30 takes B out, leaving A C D E, and puts it after D: A
// C D B E. At exactly 24 it goes before D: A C B D E.
TEST_F(NavConfigSectionTest, DraggedRowsLandAboveOrBelowTheTargetByItsTop24Points)
{
    const struct
    {
        NavSection dragged, target;
        qreal y;
        QList<NavSection> order;
    } cases[] = {
        { B, D, 30, { A, C, D, B, E } },
        { B, D, 24, { A, C, B, D, E } },
        { D, B, 10, { A, D, B, C, E } },
        // Onto itself, onto the row above low in it, onto the row below high in it: no change.
        { B, B, 30, { A, B, C, D, E } },
        { B, A, 30, { A, B, C, D, E } },
        { B, C, 12, { A, B, C, D, E } },
    };
    for (const auto &each : cases) {
        // Every case starts from the default order again, or the drags would build on each other.
        state->resetNavSections();
        section->beginDrag(each.dragged);
        EXPECT_EQ(section->draggingSection(), each.dragged);
        // The drop below is given no y, so it is this last move that settles whether the row lands
        // above or below.
        const bool accepted = section->dragMoved(each.target, each.y);
        // Just a row dragged onto itself is refused. B onto A at 30 is accepted and handled as
        // well, although B is put back where it was.
        EXPECT_EQ(accepted, each.dragged != each.target);
        const bool handled = section->dropped(each.target);
        EXPECT_EQ(handled, each.dragged != each.target);
        EXPECT_EQ(firstFive(), each.order)
            << int(each.dragged) << "→" << int(each.target) << " at " << each.y;
        // The drag must be over after any drop, also a refused one, so that no row stays marked.
        EXPECT_FALSE(section->draggingSection().has_value());
        EXPECT_FALSE(section->dropTargetSection().has_value());
    }
}

TEST_F(NavConfigSectionTest, SearchingFreezesTheOrderAndNumbersTheShownRows)
{
    // The spaces around the word are ignored for the search.
    section->setSearchText(QStringLiteral(" sqlite "));
    settle();
    const QList<NavConfigRow *> rows = section->shownRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows[0]->section(), NavSection::database);
    // The position counts the rows shown, so the one match is 0 wherever it stands in the full
    // order.
    EXPECT_EQ(rows[0]->position(), 0);
    // A match has no visible neighbours to change places with, so both move buttons are off while
    // searching.
    EXPECT_FALSE(rows[0]->upButton()->isEnabled());
    EXPECT_FALSE(rows[0]->downButton()->isEnabled());
    EXPECT_EQ(section->findChild<QLabel *>(QStringLiteral("navConfigCount"))->text(), "共 1 项");
    // A drag cannot start, and a drop delivered all the same changes nothing.
    section->beginDrag(NavSection::database);
    EXPECT_FALSE(section->draggingSection().has_value());
    const QList<NavSection> before = state->navSectionsOrder();
    EXPECT_FALSE(section->dragMoved(NavSection::database, 30));
    EXPECT_FALSE(section->dropped(NavSection::database));
    EXPECT_EQ(state->navSectionsOrder(), before);
    TestSupport::saveScreenshot(section.get(), QStringLiteral("navconfig-search-light"));

    // Spaces only: the full list, and the clear button shows.
    section->setSearchText(QStringLiteral("   "));
    settle();
    EXPECT_EQ(section->shownRows().size(), 18);
    // The clear button goes by the typed text, which still holds three spaces, while the list
    // treats it as no search.
    EXPECT_TRUE(section->findChild<QWidget *>(QStringLiteral("navConfigClearSearch"))->isVisible());
    // The second row is the one to ask: the first cannot move up in any case, so its button would
    // not show that the freeze has ended.
    EXPECT_TRUE(section->shownRows()[1]->upButton()->isEnabled());
}

TEST_F(NavConfigSectionTest, ButtonsSwitchesAndHeaderActions)
{
    QList<NavConfigRow *> rows = section->shownRows();
    ASSERT_EQ(rows.size(), 18);
    EXPECT_FALSE(rows.first()->upButton()->isEnabled());
    EXPECT_FALSE(rows.last()->downButton()->isEnabled());
    QTest::mouseClick(rows[0]->downButton(), Qt::LeftButton);
    settle();
    // The extra parentheses keep the commas inside the braces from being taken as separate
    // arguments of the macro.
    EXPECT_EQ(firstFive(), (QList<NavSection> { B, A, C, D, E }));
    // Looked up by section, since the rows list was taken before the move and its indexes describe
    // the old order.
    EXPECT_EQ(section->row(A)->position(), 1);

    // Hiding: the switch follows the saved set; the last visible one cannot be hidden.
    QTest::mouseClick(section->row(C)->visibilitySwitch(), Qt::LeftButton);
    settle();
    EXPECT_FALSE(state->visibleNavSectionIds().contains(EnumText::text(C)));
    EXPECT_FALSE(section->row(C)->visibilitySwitch()->isChecked());
    TestSupport::saveScreenshot(section.get(), QStringLiteral("navconfig-light"));
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::dark);
    settle();
    TestSupport::saveScreenshot(section.get(), QStringLiteral("navconfig-dark"));
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);

    // Hides the rest through the state, not by clicks. The explicit false matters for C, which is
    // hidden already and must stay so instead of flipping back. E is then the last one visible.
    for (NavSection each : defaultNavSections()) {
        if (each != E)
            state->toggleNavSectionVisibility(each, false);
    }
    settle();
    QTest::mouseClick(section->row(E)->visibilitySwitch(), Qt::LeftButton);
    settle();
    EXPECT_TRUE(state->visibleNavSectionIds().contains(EnumText::text(E)));
    // The click is refused, so the switch has to return to checked; otherwise it would disagree
    // with the saved set.
    EXPECT_TRUE(section->row(E)->visibilitySwitch()->isChecked());
    EXPECT_EQ(state->toastMessage(), "至少需保留一个可见功能入口");

    QTest::mouseClick(
        section->findChild<QAbstractButton *>(QStringLiteral("navConfigShowAll")), Qt::LeftButton);
    settle();
    // Showing all brings back the 17 hidden entries but leaves the order alone; the reset below is
    // what restores that.
    EXPECT_EQ(state->visibleNavSectionIds().size(), 18);
    EXPECT_EQ(firstFive(), (QList<NavSection> { B, A, C, D, E })) << "show all keeps the order";
    QTest::mouseClick(
        section->findChild<QAbstractButton *>(QStringLiteral("navConfigReset")), Qt::LeftButton);
    settle();
    EXPECT_EQ(state->navSectionsOrder(), defaultNavSections());
}
