/*
 * Drives the laboratory section by button clicks and key presses and compares its cards with the
 * rows in storage. Seeding a card writes straight away, while the clear buttons open a
 * confirmation sheet that has to be confirmed before rows go. Storage outlives a single test, so
 * the fixture empties the modules and hides the toast before a test body runs. The last test
 * stands apart from the fixture: it fills the repositories first and then builds its own state and
 * window, to see the counts before and after the remaining data is loaded.
 */
#include "features/settings/views/LaboratorySection.h"

#include "features/settings/views/LaboratoryModuleCard.h"

#include "features/calendar/CalendarFeature.h"
#include "features/database/DatabaseFeature.h"
#include "features/flowchart/FlowchartFeature.h"
#include "features/launcher/LauncherFeature.h"
#include "features/memos/MemosFeature.h"
#include "features/mindmap/MindMapFeature.h"
#include "features/quickview/QuickViewFeature.h"
#include "features/requirements/RequirementsFeature.h"
#include "features/servicemonitor/ServiceMonitorFeature.h"
#include "features/timetracker/TimeTrackerFeature.h"
#include "features/todos/TodosFeature.h"
#include "features/uidesign/UIDesignFeature.h"
#include "features/whiteboard/WhiteboardFeature.h"

#include "features/flowchart/FlowchartRepository.h"
#include "features/flowchart/FlowchartViewModel.h"
#include "features/mindmap/MindMapRepository.h"
#include "features/mindmap/MindMapViewModel.h"
#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "features/whiteboard/WhiteboardStorageService.h"

#include "support/Screenshots.h"
#include "support/StoredRows.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "state/KeloState.h"

#include <QAbstractButton>
#include <QBoxLayout>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using TestSupport::settle;

namespace {

// The models given to KeloState, so that the state knows the modules whose cards the tests look
// up.
QList<FeatureModel> features()
{
    return { MemosFeature::model(), TodosFeature::model(), CalendarFeature::model(),
        RequirementsFeature::model(), MindMapFeature::model(), FlowchartFeature::model(),
        TimeTrackerFeature::model(), WhiteboardFeature::model(), UIDesignFeature::model(),
        QuickViewFeature::model(), ServiceMonitorFeature::model(), DatabaseFeature::model(),
        LauncherFeature::shortcutsModel() };
}

// Finds a card by its module's key, which is the Chinese title. Gives nullptr when no card has
// that key, so callers check before they use it.
LaboratoryModuleCard *moduleCard(const LaboratorySection &section, const QString &key)
{
    for (LaboratoryModuleCard *card : section.moduleCards()) {
        if (card->card().module.key == key)
            return card;
    }
    return nullptr;
}

// The order of the members matters: state comes before window, so the window and the section it
// owns are destroyed while the state they refer to still exists.
class LaboratorySectionTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
        window.resize(900, 1400);
        auto *layout = new QVBoxLayout(&window);
        // The callback counts the requests to close; the section is a child of window, which
        // deletes it.
        section = new LaboratorySection(
            state, [this] { ++closes; }, &window);
        layout->addWidget(section);
        layout->addStretch(1);
        window.show();
        settle();
        // Rows left by an earlier test would make the expected counts wrong. Clearing runs
        // directly here, without the sheet that the button opens.
        section->clearAllModules();
        // Clearing may leave a toast behind, and the tests below check toasts, so it has to go
        // before they start.
        state.hideToast();
    }

    LaboratoryModuleCard *card(const QString &key) const { return moduleCard(*section, key); }

    // Lets pending events run first, so that a sheet that was just opened or closed is seen in its
    // final state. Gives nullptr when no sheet is open.
    ConfirmationSheet *openedSheet()
    {
        settle();
        return section->confirmation();
    }

    KeloState state { features() };
    QWidget window;
    // Not owned here: the parent window deletes it.
    LaboratorySection *section = nullptr;
    int closes = 0;
};

TEST_F(LaboratorySectionTest, SeedingACardShowsItsNewCountsAtOnce)
{
    LaboratoryModuleCard *memos = card(QStringLiteral("灵感手记"));
    ASSERT_NE(memos, nullptr);
    EXPECT_EQ(memos->statistics(), QStringLiteral("当前：0 条手记"));
    memos->seedButton()->click();
    // Read without settle() in between, so the card has to update its count within the click
    // itself.
    EXPECT_EQ(memos->statistics(), QStringLiteral("当前：3 条手记"));
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已成功为「灵感手记」生成测试数据"));
    EXPECT_EQ(openedSheet(), nullptr); // seeding never asks
}

TEST_F(LaboratorySectionTest, EscapeCancelsAndReturnOrAClickClears)
{
    section->seedAllModules();
    // The counts after seeding are the baseline for both cancelled clears. The assertion that
    // follows matters, because with no rows to begin with "unchanged" would prove nothing.
    const int memos = StoredRows::count("memos");
    const int todos = StoredRows::count("todo_items");
    ASSERT_GT(memos, 0);
    // Takes away what seeding showed, so that the check after both cancels can tell that
    // cancelling sends no toast.
    state.hideToast();

    // Escape cancels, for one card as for all of them; the clear is the default button.
    card(QStringLiteral("灵感手记"))->clearButton()->click();
    ConfirmationSheet *sheet = openedSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->confirmButton()->text(), QStringLiteral("确认清空"));
    EXPECT_TRUE(sheet->confirmButton()->isDefault());
    QTest::keyClick(sheet, Qt::Key_Escape);
    settle();
    // The first sheet must be gone before the second is asked for, hence the settle() above; the
    // differing button texts show which of the two is open.
    section->clearAllButton()->click();
    sheet = openedSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->confirmButton()->text(), QStringLiteral("清空全部数据"));
    EXPECT_TRUE(sheet->confirmButton()->isDefault());
    QTest::keyClick(sheet, Qt::Key_Escape);
    settle();
    EXPECT_EQ(StoredRows::count("memos"), memos);
    EXPECT_EQ(StoredRows::count("todo_items"), todos);
    EXPECT_FALSE(state.isToastVisible());

    // Return confirms one module's clear.
    card(QStringLiteral("灵感手记"))->clearButton()->click();
    sheet = openedSheet();
    ASSERT_NE(sheet, nullptr);
    // Compares the first six characters alone, so the rest of the message may change freely.
    EXPECT_EQ(sheet->message().left(6), QStringLiteral("清空后该模块"));
    QTest::keyClick(sheet, Qt::Key_Return);
    settle();
    EXPECT_EQ(openedSheet(), nullptr);
    EXPECT_EQ(StoredRows::count("memos"), 0);
    // Clearing one module must leave the rows of the others; the to-do items still have their
    // count from the start.
    EXPECT_EQ(StoredRows::count("todo_items"), todos);
    EXPECT_EQ(card(QStringLiteral("灵感手记"))->statistics(), QStringLiteral("当前：0 条手记"));
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已清空「灵感手记」数据"));

    // A click confirms clearing all of them.
    section->clearAllButton()->click();
    sheet = openedSheet();
    ASSERT_NE(sheet, nullptr);
    sheet->confirmButton()->click();
    settle();
    EXPECT_EQ(StoredRows::count("todo_items"), 0);
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已清空所有模块本地数据"));
}

TEST_F(LaboratorySectionTest, TheCloseButtonReportsTheWishAndLooksRightLightAndDark)
{
    section->seedAllModules();
    settle();
    section->closeButton()->click();
    // The button does no more than run the callback here; what closing means is left to the owner
    // of the section.
    EXPECT_EQ(closes, 1);
    TestSupport::saveScreenshot(&window, QStringLiteral("laboratory-section-light"));
    // Switches the same window to dark instead of building a new one, so the picture also depends
    // on the widgets following the change.
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::dark);
    settle();
    TestSupport::saveScreenshot(&window, QStringLiteral("laboratory-section-dark"));
    // The appearance is shared by the whole test program, so it goes back to light for whatever
    // runs next.
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
}

// A window reads the diagram lists only when their pages first need them. The laboratory, shown
// before any of those pages was made, still shows what is stored once the first frame is drawn,
// without reading the lists, and follows its own fills and clears.
TEST(LaboratorySectionStartTest, ShowsTheStoredDiagramCountsBeforeTheirPagesWereMade)
{
    // What the tests before left stored goes first.
    ASSERT_TRUE(MindMapRepository::shared().deleteAll());
    ASSERT_TRUE(FlowchartRepository::shared().deleteAll());
    ASSERT_TRUE(UIDesignRepository::shared().deleteAll());
    ASSERT_TRUE(WhiteboardStorageService::shared().resetAll());
    // The documents are written straight to the repositories before the state exists. Any count a
    // card shows later must therefore come from storage, not from something a view model was told.
    ASSERT_TRUE(MindMapRepository::shared().seedDemoDocuments());
    ASSERT_TRUE(FlowchartRepository::shared().seedDemoDocuments());
    ASSERT_TRUE(UIDesignRepository::shared().save(makeDemoUIDesignDocument()));
    ASSERT_TRUE(WhiteboardStorageService::shared().createDemoProject().has_value());

    // With memosFirst the state leaves the rest of its data until loadRemainingData() is called,
    // which gives the test a moment to look at the cards in between.
    KeloState state(features(), KeloState::InitialLoad::memosFirst);
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *section = new LaboratorySection(
        state, [] {}, &window);
    layout->addWidget(section);
    window.show();
    settle();
    // A missing card gives an empty text, so the comparison fails with a readable message instead
    // of a crash.
    const auto statistics = [section](const QString &key) {
        const LaboratoryModuleCard *card = moduleCard(*section, key);
        return card ? card->statistics() : QString();
    };
    // Two maps are already stored at this point, so a count of 0 proves that nothing was read
    // early.
    EXPECT_EQ(statistics(QStringLiteral("思维导图")), QStringLiteral("当前：0 份导图"))
        << "read before the first frame";

    state.loadRemainingData(); // the first frame is drawn
    // The counts arrive after the call returns, so they are waited for together; the streamed
    // texts show which of them was wrong.
    EXPECT_TRUE(TestSupport::waitFor([&] {
        return statistics(QStringLiteral("思维导图")) == QStringLiteral("当前：2 份导图")
            && statistics(QStringLiteral("流程图绘制")) == QStringLiteral("当前：2 份流程图")
            && statistics(QStringLiteral("UI 原型设计")) == QStringLiteral("当前：1 份设计文档");
    })) << statistics(QStringLiteral("思维导图")).toStdString()
        << " " << statistics(QStringLiteral("流程图绘制")).toStdString() << " "
        << statistics(QStringLiteral("UI 原型设计")).toStdString();
    EXPECT_EQ(statistics(QStringLiteral("思维模型白板")), QStringLiteral("当前：1 个白板工程"));
    // The counts are right although the view models still have no documents loaded: showing a
    // number must not pull in the whole lists.
    EXPECT_FALSE(state.viewModel<MindMapViewModel>().hasLoadedDocuments());
    EXPECT_FALSE(state.viewModel<FlowchartViewModel>().hasLoadedDocuments());
    EXPECT_FALSE(state.viewModel<UIDesignViewModel>().hasLoadedDocuments());

    // Clearing and filling a card from the laboratory show its new count at once.
    LaboratoryModuleCard *maps = moduleCard(*section, QStringLiteral("思维导图"));
    ASSERT_NE(maps, nullptr);
    maps->clearButton()->click();
    settle();
    // Stops the test before the next line would use a sheet that did not open.
    ASSERT_NE(section->confirmation(), nullptr);
    section->confirmation()->confirmButton()->click();
    settle();
    EXPECT_EQ(maps->statistics(), QStringLiteral("当前：0 份导图"));
    EXPECT_EQ(StoredRows::count("mindmap_documents"), 0);
    maps->seedButton()->click();
    // The list was emptied above, so the two demo maps are the whole count and not an addition to
    // older ones.
    EXPECT_EQ(maps->statistics(), QStringLiteral("当前：2 份导图"));
    // The flow charts keep their number while the maps are cleared and filled, so a change in one
    // module leaves the other card alone.
    EXPECT_EQ(statistics(QStringLiteral("流程图绘制")), QStringLiteral("当前：2 份流程图"));

    // Clearing every module may wait for the service monitor first.
    section->clearAllModules();
    // Unlike the single card above, these counts are waited for, because the clear may finish
    // after the call has returned.
    EXPECT_TRUE(TestSupport::waitFor([&] {
        return statistics(QStringLiteral("流程图绘制")) == QStringLiteral("当前：0 份流程图")
            && statistics(QStringLiteral("UI 原型设计")) == QStringLiteral("当前：0 份设计文档");
    }));
}

} // namespace
