/*
 * Checks a sidebar badge at three levels: the text its factories make, the badge that
 * SidebarBadges::badge derives for a section from a KeloState, and the drawn row. The state tests
 * write rows through the shared repositories and then compare the badge with one built by hand.
 * The repositories and the theme manager are shared across tests, so the first state test counts
 * on an empty store and the document test deletes its rows at its end. The last test leaves
 * colours to the eye and asserts only the width of the timer chip.
 */
#include "core/ui/SidebarBadge.h"
#include "app/FeatureList.h"
#include "app/SidebarBadges.h"
#include "app/SidebarRow.h"
#include "app/TimerChip.h"
#include "state/KeloState.h"

#include "features/flowchart/FlowchartRepository.h"
#include "features/flowchart/FlowchartViewModel.h"
#include "features/mindmap/MindMapRepository.h"
#include "features/mindmap/MindMapViewModel.h"
#include "features/systeminfo/SystemMonitorService.h"
#include "features/todos/TodoRepository.h"
#include "features/todos/TodosViewModel.h"
#include "features/uidesign/UIDesignDocument.h"
#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"

#include "core/Theme.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <QCoreApplication>
#include <QHBoxLayout>
#include <QVBoxLayout>

#include <gtest/gtest.h>

TEST(SidebarBadgeTest, Texts)
{
    EXPECT_EQ(SidebarBadge::count(0).text, QStringLiteral("0"));
    EXPECT_EQ(SidebarBadge::count(12345).text, QStringLiteral("12345")); // no grouping
    // Zero has a wording of its own and is inactive, while 2 puts the number before the running
    // label and turns the badge active.
    EXPECT_EQ(SidebarBadge::services(0).text, QStringLiteral("已停止"));
    EXPECT_FALSE(SidebarBadge::services(0).active);
    EXPECT_EQ(SidebarBadge::services(2).text, QStringLiteral("2 运行"));
    EXPECT_TRUE(SidebarBadge::services(2).active);
    EXPECT_EQ(SidebarBadge::cpu(0).text, QStringLiteral("0%"));
    // The fraction is cut, not rounded: 37.9 shows as 37%, where rounding would give 38%.
    EXPECT_EQ(SidebarBadge::cpu(37.9).text, QStringLiteral("37%"));
    EXPECT_EQ(SidebarBadge::cpu(100).text, QStringLiteral("100%"));
}

TEST(SidebarBadgeTest, FiguresComeFromTheStateAndAbsentFeaturesShowNone)
{
    KeloState state(FeatureList::models());
    // An empty store: every section's badge, or none.
    const std::pair<NavSection, std::optional<SidebarBadge>> withoutData[] = {
        { NavSection::memos, SidebarBadge::count(0) },
        { NavSection::todos, std::nullopt },
        { NavSection::mindMap, std::nullopt },
        { NavSection::flowchart, std::nullopt },
        { NavSection::uiDesign, std::nullopt },
        { NavSection::whiteboard, std::nullopt },
        { NavSection::timeTracker, std::nullopt },
        { NavSection::requirements, SidebarBadge::count(0) },
        { NavSection::calendar, SidebarBadge::count(0) },
        { NavSection::database, SidebarBadge::unit(QStringLiteral("0 库")) },
        { NavSection::quickView, SidebarBadge::unit(QStringLiteral("0 文件")) },
        { NavSection::devTools, SidebarBadge::unit(QStringLiteral("6 款")) },
        { NavSection::imageTools, std::nullopt },
        { NavSection::pdfTools, SidebarBadge::unit(QStringLiteral("5 项")) },
        { NavSection::downloads, SidebarBadge::count(0) },
        { NavSection::services, SidebarBadge::services(0) },
        // The CPU figure of the window's one system monitor.
        { NavSection::systemInfo,
            SidebarBadge::cpu(state.viewModel<SystemMonitorService>().cpuMetrics().totalUsage) },
        { NavSection::allApps, SidebarBadge::count(0) },
    };
    // The section's text is added to a failure because every row goes through this one
    // expectation, and the line alone would not tell which section differed.
    for (const auto &[section, badge] : withoutData)
        EXPECT_EQ(SidebarBadges::badge(section, state), badge)
            << EnumText::text(section).toStdString();
    // Sections without a feature of their own show none.
    EXPECT_EQ(SidebarBadges::badge(NavSection::apis, state), std::nullopt);

    // Two open to-dos, one of them overdue: the count in the warning colours.
    const Date now = Date::now();
    // The first to-do is due 86400 seconds, one day, before now and so is overdue. The second has
    // no due date, so it adds to the count but cannot cause the warning.
    for (const auto &[title, due] :
        { std::pair { "交房租", std::optional(now.addingSeconds(-86400)) },
            std::pair { "读书", std::optional<Date>() } }) {
        TodoItem todo;
        todo.id = TodoItem::newId();
        // The titles are narrow literals holding UTF-8 bytes, so they are decoded explicitly.
        todo.title = QString::fromUtf8(title);
        todo.dueDate = due;
        todo.createdAt = todo.updatedAt = now;
        ASSERT_TRUE(TodoRepository::shared().saveTodo(todo));
    }
    // The rows went straight to the repository, past the view model, so it has to load again
    // before the badge can count them.
    state.viewModel<TodosViewModel>().loadData();
    // The factory is given only the number, so the warning flag is set by hand: two open to-dos
    // with one overdue make "2" with the warning on.
    SidebarBadge expected = SidebarBadge::count(2);
    expected.warning = true;
    EXPECT_EQ(SidebarBadges::badge(NavSection::todos, state), expected);
}

// The document counts are not read before the first frame; after it they are counted without
// reading the lists, which their pages read later, and then follow the lists.
TEST(SidebarBadgeTest, DocumentCountsAreCountedAfterTheFirstFrameAndFollowTheLists)
{
    const Date now = Date::now();
    // Each kind gets a different number of documents, 2 mind maps, 1 flowchart and 3 designs, so a
    // badge that took another section's count would fail.
    ASSERT_TRUE(MindMapRepository::shared().seedDemoDocuments());
    ASSERT_TRUE(FlowchartRepository::shared().save(FlowchartRepository::personalSample(now)));
    for (int i = 0; i < 3; ++i)
        ASSERT_TRUE(UIDesignRepository::shared().save(makeDemoUIDesignDocument()));

    // With memosFirst the document features wait for loadRemainingData(), which stands here for
    // the moment after the first frame. The rows are stored beforehand, so a missing badge means
    // not yet counted, not an empty store.
    KeloState state(FeatureList::models(), KeloState::InitialLoad::memosFirst);
    for (NavSection section : { NavSection::mindMap, NavSection::flowchart, NavSection::uiDesign })
        EXPECT_EQ(SidebarBadges::badge(section, state), std::nullopt) << "read before the frame";
    state.loadRemainingData();
    // The counts need not be there when the call returns, so they are polled until all three hold
    // in the same pass.
    EXPECT_TRUE(TestSupport::waitFor([&] {
        return SidebarBadges::badge(NavSection::mindMap, state) == SidebarBadge::count(2)
            && SidebarBadges::badge(NavSection::flowchart, state) == SidebarBadge::count(1)
            && SidebarBadges::badge(NavSection::uiDesign, state) == SidebarBadge::count(3);
    }));
    auto &maps = state.viewModel<MindMapViewModel>();
    // With the badges already right, an unloaded list shows that the numbers came from a count and
    // not from reading the documents.
    EXPECT_FALSE(maps.hasLoadedDocuments());
    EXPECT_FALSE(state.viewModel<FlowchartViewModel>().hasLoadedDocuments());
    EXPECT_FALSE(state.viewModel<UIDesignViewModel>().hasLoadedDocuments());

    // The mind map list is still unloaded here, so the new document has to raise the counted 2 to
    // 3. There is no wait before the check: the badge must be right as soon as the call returns.
    maps.createDocument(QStringLiteral("新导图"));
    EXPECT_EQ(SidebarBadges::badge(NavSection::mindMap, state), SidebarBadge::count(3));
    auto &designs = state.viewModel<UIDesignViewModel>();
    // The designs are loaded first because first() needs a list that is not empty. Deleting one of
    // the 3 leaves 2.
    designs.loadDocuments();
    designs.deleteDocument(designs.documents().first().id);
    EXPECT_EQ(SidebarBadges::badge(NavSection::uiDesign, state), SidebarBadge::count(2));

    ASSERT_TRUE(MindMapRepository::shared().deleteAll());
    ASSERT_TRUE(FlowchartRepository::shared().deleteAll());
    ASSERT_TRUE(UIDesignRepository::shared().deleteAll());
}

TEST(SidebarBadgeTest, RowsWithEveryBadgeStyle)
{
    // A picture of the badge styles, selected and not, so a person can check their colours.
    for (AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        // The mode is set and its events are handled before any widget is made, since the Theme
        // colours below are read once and copied into palettes.
        ThemeManager::shared().setAppearanceMode(mode);
        QCoreApplication::processEvents();
        QWidget sheet;
        sheet.setAutoFillBackground(true);
        QPalette palette = sheet.palette();
        palette.setColor(QPalette::Window, Theme::contentBackground());
        sheet.setPalette(palette);
        auto *column = new QVBoxLayout(&sheet);
        column->setSpacing(4);
        SidebarBadge overdue = SidebarBadge::count(3);
        overdue.warning = true;
        const std::vector<std::pair<bool, SidebarBadge>> rows = {
            { false, SidebarBadge::count(0) },
            { true, SidebarBadge::count(12) },
            { false, overdue },
            { true, overdue },
            { false, SidebarBadge::unit("3 库") },
            { false, SidebarBadge::duration("1.5h") },
            { false, SidebarBadge::timer("00:12:05") },
            { false, SidebarBadge::services(0) },
            { true, SidebarBadge::services(2) },
            { false, SidebarBadge::cpu(37.9) },
        };
        for (const auto &[selected, badge] : rows) {
            // The sheet owns the rows and chips and lives on the stack, so each pass destroys its
            // widgets and the next mode starts with new ones.
            auto *row
                = new SidebarRow(QStringLiteral("checklist"), QStringLiteral("待办清单"), &sheet);
            row->setSelected(selected);
            row->setBadge(badge);
            column->addWidget(row);
        }
        auto *chipHost = new QWidget(&sheet);
        // A child widget does not fill its own background by default; without this the chrome
        // colour set below would not be painted behind the chips.
        chipHost->setAutoFillBackground(true);
        QPalette chrome = chipHost->palette();
        chrome.setColor(QPalette::Window, Theme::chromeBackground());
        chipHost->setPalette(chrome);
        auto *chips = new QHBoxLayout(chipHost);
        auto *chip = new TimerChip(chipHost);
        // The chip without a description gives the width of the dot and clock alone. Both clocks
        // have eight characters, so what the long chip adds is down to its description.
        chip->setContent(QStringLiteral("00:00:07"), QString());
        auto *longChip = new TimerChip(chipHost);
        longChip->setContent(QStringLiteral("01:02:03"),
            QStringLiteral("整理季度报告与需求评审的会议纪要并发送给所有相关同事"));
        chips->addWidget(chip);
        chips->addWidget(longChip);
        chips->addStretch();
        column->addWidget(chipHost);
        // The width is fixed and the height follows the layout, so this comes after the last row
        // is added.
        sheet.resize(420, sheet.sizeHint().height());

        // The description is cut to 160 points; the dot and the clock keep their room.
        EXPECT_LE(longChip->sizeHint().width() - chip->sizeHint().width(),
            TimerChip::maxDescriptionWidth + 6 + 1);
        TestSupport::saveScreenshot(&sheet,
            mode == AppearanceMode::light ? QStringLiteral("sidebar-badges-light")
                                          : QStringLiteral("sidebar-badges-dark"));
    }
}
