// The report sheet: its category and search modes, the navigation, item and Markdown copies with
// their notice, re-sampling, the load it asks for when it comes on screen, and the page that
// opens it.
#include "features/systeminfo/views/SystemReportSheet.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "features/systeminfo/DetailedSystemReportService.h"
#include "features/systeminfo/SystemInfoFeature.h"
#include "features/systeminfo/SystemMonitorService.h"
#include "features/systeminfo/views/SystemInfoMainView.h"
#include "features/systeminfo/views/SystemReportHeaderBar.h"
#include "features/systeminfo/views/SystemReportNavigation.h"
#include "features/systeminfo/views/SystemReportOpening.h"
#include "features/systeminfo/views/SystemReportSearchResults.h"
#include "features/systeminfo/views/SystemReportSectionCard.h"
#include "state/KeloState.h"
#include "support/Screenshots.h"
#include "support/StoredRows.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::ordered_json;

// A service over no machine at all, whose slow stage brings a fixed inventory.
std::unique_ptr<DetailedSystemReportService> makeService()
{
    // The local sources start out empty and the root points at a path that doesn't exist, so what
    // a test sees comes from the inventory below and not from the computer running it.
    DetailedSystemReportService::Options options;
    options.localSources = SystemReportLocalInfo::Sources {};
    options.localSources.root = QStringLiteral("/nonexistent-kelo-root");
    options.localSources.thermalLevel = [] { return ThermalLevel::nominal; };
    // Stands in for the slow stage. It ignores the screens and the cancellation it is handed and
    // returns the same data on each load, so a re-sampled report equals the first one.
    options.inventory = [](const DetailedSystemReport &,
                            const QList<SystemReportLocalInfo::Screen> &,
                            const BoundedCommand::Cancellation &) {
        // Ids and counts in the tests hang on this data: one volume gives the single card vol_0,
        // one interface gives net_0. Another volume or interface here changes the card lists the
        // tests expect.
        const Json output {
            { "SPHardwareDataType",
                Json::array({ { { "machine_name", "ThinkPad X1" }, { "machine_model", "20QD" },
                    { "chip_type", "Intel(R) Core(TM) i7 CPU" } } }) },
            { "SPStorageDataType",
                Json::array({ { { "_name", "/" }, { "bsd_name", "nvme0n1p2" },
                    { "mount_point", "/" }, { "file_system", "ext4" },
                    { "size_in_bytes", 512ULL << 30 }, { "free_space_in_bytes", 100ULL << 30 },
                    { "physical_drive",
                        { { "device_name", "Samsung SSD 980" }, { "medium_type", "SSD" } } } } }) },
            { "SPNetworkDataType",
                Json::array({ { { "_name", "Ethernet" }, { "interface", "enp3s0" },
                    { "IPv4", { { "Addresses", { "192.168.1.20" } } } } } }) },
        };
        DetailedSystemReportService::SlowStage stage;
        // The data goes through the real parser, so the keys above have to keep the shape it
        // reads.
        stage.profilerData = parseSystemProfilerOutput(output);
        stage.devTools = { { QStringLiteral("Git"), QStringLiteral("/usr/bin/git"),
            QStringLiteral("git version 2.39.5"), QStringLiteral("arrow.triangle.branch") } };
        return stage;
    };
    auto service = std::make_unique<DetailedSystemReportService>(options);
    // Loads are asynchronous, so the wait makes sure that a test starts with a finished report.
    // That this load has only just ended also matters to ComingOnScreenAndResamplingLoad, which
    // expects no second one when the sheet appears.
    service->loadReport(true);
    EXPECT_TRUE(TestSupport::waitFor([&] { return service->loadsInFlight() == 0; }));
    return service;
}

// Shows a sheet over a loaded service inside a real window and drives it with mouse and key
// events. Member order counts: the sheet is a child of window and refers to the service, and
// members are destroyed in reverse, so the window takes the sheet with it while the service still
// exists.
struct Fixture
{
    std::unique_ptr<DetailedSystemReportService> service = makeService();
    QWidget window;
    SystemReportSheet *sheet = nullptr;

    explicit Fixture(ReportCategory initial = ReportCategory::hardware)
    {
        window.resize(1200, 800);
        window.show();
        // Owned by the window through the parent, which is why the member is a plain pointer and
        // is not deleted here.
        sheet = new SystemReportSheet(*service, initial, &window);
        sheet->show();
        TestSupport::settle();
    }

    // Ids of the cards in display order, so one comparison checks both which cards a category has
    // and how they are sorted.
    QStringList cardIds() const
    {
        QStringList ids;
        for (SystemReportSectionCard *card : sheet->sectionCards())
            ids.append(card->section().id);
        return ids;
    }

    // Clicks the centre of the row as a user would, so it also covers the navigation's hit
    // testing; SystemReportSheet::selectCategory changes the category without a click.
    void clickCategory(ReportCategory category)
    {
        SystemReportNavigation *navigation = sheet->navigation();
        QTest::mouseClick(navigation, Qt::LeftButton, {}, navigation->rowRect(category).center());
        TestSupport::settle();
    }

    // Replaces the search text. The field is cleared first because key clicks add to what is
    // there; a second call therefore passes through an empty field before the new search begins.
    void type(const QString &text)
    {
        QLineEdit *field = sheet->headerBar()->searchField();
        field->clear();
        QTest::keyClicks(field, text);
        TestSupport::settle();
    }
};

} // namespace

TEST(SystemReportSheet, OpensOnTheTriggersCategoryAndSwitchesWithTheNavigation)
{
    // A category other than the fixture's default, so the first check can't pass on a sheet that
    // ignores the one it is given.
    Fixture f(ReportCategory::network);
    EXPECT_EQ(f.sheet->selectedCategory(), ReportCategory::network);
    EXPECT_EQ(f.cardIds(), QStringList { QStringLiteral("net_0") });
    TestSupport::saveScreenshot(f.sheet, QStringLiteral("system-report-sheet-network"));

    f.clickCategory(ReportCategory::memoryStorage);
    EXPECT_EQ(f.sheet->selectedCategory(), ReportCategory::memoryStorage);
    EXPECT_EQ(
        f.cardIds(), (QStringList { QStringLiteral("mem_overview"), QStringLiteral("vol_0") }));

    // A card row's value is selectable text; its last row has no divider of its own.
    const SystemReportItemRow *mount = f.sheet->sectionCards().at(1)->rows().first();
    EXPECT_EQ(mount->valueLabel()->text(), QStringLiteral("/"));
    EXPECT_TRUE(mount->valueLabel()->textInteractionFlags() & Qt::TextSelectableByMouse);

    // Hover follows the pointer over the rows.
    SystemReportNavigation *navigation = f.sheet->navigation();
    const QPointF over = navigation->rowRect(ReportCategory::cpu).center();
    // Sent by hand with no button held, which makes it a plain hover. sendEvent delivers it before
    // returning, so hovered() can be read at once without settling.
    QMouseEvent move(QEvent::MouseMove, over, navigation->mapToGlobal(over), Qt::NoButton,
        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(navigation, &move);
    EXPECT_EQ(navigation->hovered(), ReportCategory::cpu);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(navigation, &leave);
    // With the pointer gone there is no hovered row at all; the last one must not linger.
    EXPECT_FALSE(navigation->hovered());
}

TEST(SystemReportSheet, SearchModeAndBackToTheCategory)
{
    Fixture f(ReportCategory::cpu);
    f.type(QStringLiteral("CPU"));
    EXPECT_TRUE(f.sheet->isSearching());
    // Searching hides the category's cards but doesn't remove them: the list still has a first
    // card to ask.
    EXPECT_FALSE(f.sheet->sectionCards().first()->isVisible());
    ASSERT_TRUE(f.sheet->searchResults()->isVisible());
    // Kept as a copy, because the searches that follow replace the matches of the view.
    const QList<ReportSearchMatch> upper = f.sheet->searchResults()->matches();
    ASSERT_FALSE(upper.isEmpty());
    EXPECT_EQ(upper.first().category, ReportCategory::hardware)
        << "category order, whatever is selected";
    EXPECT_EQ(f.sheet->categoryMatchCount(ReportCategory::hardware), 1);
    TestSupport::saveScreenshot(f.sheet, QStringLiteral("system-report-sheet-search"));
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::dark);
    TestSupport::saveScreenshot(f.sheet, QStringLiteral("system-report-sheet-search-dark"));
    // The click ends the search as well, so this picture shows the storage cards in dark colours.
    f.clickCategory(ReportCategory::memoryStorage);
    TestSupport::saveScreenshot(f.sheet, QStringLiteral("system-report-sheet-storage-dark"));
    // Back to light, so that the rest of the test doesn't run in the dark appearance.
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    // The click above moved the selection to memoryStorage. It has to be cpu again before the next
    // search, since the clear button is expected to lead back there.
    f.sheet->selectCategory(ReportCategory::cpu);
    f.type(QStringLiteral("CPU"));

    f.type(QStringLiteral("cpu"));
    // The same matches in the same order: letter case plays no part in the search.
    EXPECT_EQ(f.sheet->searchResults()->matches(), upper);

    // The clear button goes back to the category selected before.
    QTest::mouseClick(f.sheet->headerBar()->clearButton(), Qt::LeftButton);
    TestSupport::settle();
    EXPECT_FALSE(f.sheet->isSearching());
    EXPECT_EQ(f.sheet->selectedCategory(), ReportCategory::cpu);
    EXPECT_TRUE(f.sheet->sectionCards().first()->isVisible());

    // Spaces only: the results view with nothing found; a row click ends the search.
    f.type(QStringLiteral("  "));
    // Search mode depends on the raw text, so two spaces switch it on although they match nothing.
    EXPECT_TRUE(f.sheet->isSearching());
    EXPECT_TRUE(f.sheet->searchResults()->isVisible());
    EXPECT_TRUE(f.sheet->searchResults()->matches().isEmpty());
    // cpu is already the selected category, yet clicking it must still leave the search and empty
    // the field.
    f.clickCategory(ReportCategory::cpu);
    EXPECT_FALSE(f.sheet->isSearching());
    EXPECT_TRUE(f.sheet->headerBar()->searchField()->text().isEmpty());
    EXPECT_EQ(f.cardIds().first(), QStringLiteral("cpu_arch"));
}

TEST(SystemReportSheet, CopiesAnItemOrTheMarkdownWithItsNotice)
{
    Fixture f(ReportCategory::hardware);
    // The serial row copies its empty field, not the 不可用 it shows.
    SystemReportItemRow *serial = nullptr;
    for (SystemReportSectionCard *card : f.sheet->sectionCards()) {
        for (SystemReportItemRow *row : card->rows()) {
            if (row->item().id == QLatin1String("h_serial"))
                serial = row;
        }
    }
    // Stops the test here if no card has the row, before the pointer is used.
    ASSERT_TRUE(serial);
    // A known text first: the empty clipboard afterwards then proves that the empty value was
    // really copied and that the click wasn't ignored.
    QApplication::clipboard()->setText(QStringLiteral("before"));
    QTest::mouseClick(serial->copyButton(), Qt::LeftButton);
    EXPECT_EQ(QApplication::clipboard()->text(), QString());
    // The notice is built from the label and the copied value, so an empty value leaves the text
    // ending in a colon and a space.
    EXPECT_EQ(f.sheet->noticeText(), QStringLiteral("已复制 硬件序列号 (Serial): "));

    QTest::mouseClick(f.sheet->headerBar()->copyButton(), Qt::LeftButton);
    EXPECT_TRUE(
        QApplication::clipboard()->text().startsWith(QStringLiteral("# Linux 完整系统详细报告\n")));
    // The second copy replaces the notice of the first while that may still be showing.
    EXPECT_EQ(f.sheet->noticeText(), QStringLiteral("已将完整系统报告 (Markdown) 复制到剪贴板！"));
    // The notice goes away by itself. Waiting for that means the one checked at the end can only
    // come from the search result's copy.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !f.sheet->noticeText(); }));

    // A search result's copy icon copies its item.
    f.type(QStringLiteral("192.168"));
    SystemReportSearchResults *results = f.sheet->searchResults();
    ASSERT_EQ(results->matches().size(), 1);
    // The click goes to the results view itself, at the place it reports for the icon of match 0;
    // the icon has no widget of its own to click.
    QTest::mouseClick(results, Qt::LeftButton, {}, results->copyRect(0).center());
    EXPECT_EQ(QApplication::clipboard()->text(), QStringLiteral("192.168.1.20"));
    EXPECT_EQ(f.sheet->noticeText(), QStringLiteral("已复制 IPv4 本地地址: 192.168.1.20"));
}

TEST(SystemReportSheet, ComingOnScreenAndResamplingLoad)
{
    Fixture f;
    // The service loaded just before: coming on screen within 5 s loads nothing.
    EXPECT_EQ(f.service->loadsInFlight(), 0);
    EXPECT_FALSE(f.sheet->headerBar()->isTurning());

    // Asking by hand loads at once, even within the 5 s in which coming on screen doesn't.
    QTest::mouseClick(f.sheet->headerBar()->resampleButton(), Qt::LeftButton);
    EXPECT_EQ(f.sheet->noticeText(), QStringLiteral("已触发重新采样深度系统报告"));
    // Read straight after the click: the loading state and the turning icon have to be set before
    // the click returns, while the load itself goes on in the background.
    EXPECT_TRUE(f.service->isLoading());
    EXPECT_TRUE(f.sheet->headerBar()->isTurning());
    ASSERT_TRUE(TestSupport::waitFor([&] { return !f.service->isLoading(); }));
    EXPECT_FALSE(f.sheet->headerBar()->isTurning());

    // Done closes the sheet; the service and its report stay.
    QTest::mouseClick(f.sheet->headerBar()->doneButton(), Qt::LeftButton);
    EXPECT_FALSE(f.sheet->isVisible());
    EXPECT_EQ(f.service->report().machineName, QStringLiteral("ThinkPad X1"));
}

TEST(SystemReportSheet, ThePageOfTheWindowOpensItOnTheTriggersCategoryOverOneService)
{
    KeloState state { QList<FeatureModel> { SystemInfoFeature::model() } };
    // Keeps the monitor from sampling while the test runs.
    state.viewModel<SystemMonitorService>().setPaused(true);
    // Declared after state, so the page is destroyed before the state it was made from.
    std::unique_ptr<QWidget> page(SystemReportOpening::makePage(state, nullptr));
    page->resize(1180, 780);
    page->show();
    auto *systemInfo = qobject_cast<SystemInfoMainView *>(page.get());
    ASSERT_TRUE(systemInfo);

    systemInfo->openReport(ReportCategory::network);
    auto *sheet = page->findChild<SystemReportSheet *>();
    ASSERT_TRUE(sheet);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_EQ(sheet->selectedCategory(), ReportCategory::network);
    // The service is kept by the monitor and not by the sheet, so this reference stays valid when
    // the sheet goes.
    DetailedSystemReportService &service
        = DetailedSystemReportService::keptBy(state.viewModel<SystemMonitorService>());
    EXPECT_TRUE(service.isLoading()) << "coming on screen loads";
    sheet->close();
    // Closing removes the sheet from the page, but not at once. After this wait the sheet pointer
    // must not be used again.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !page->findChild<SystemReportSheet *>(); }));
    // The load outlives the sheet that asked for it. It has to end first, or isLoading() below
    // could still be reporting it and not a new one.
    ASSERT_TRUE(TestSupport::waitFor([&] { return service.loadsInFlight() == 0; }));

    // Reopened within 5 s: the same service and report, no new load.
    systemInfo->openReport(ReportCategory::cpu);
    // The earlier sheet is gone by now, so the one found is the newly opened sheet.
    EXPECT_EQ(page->findChild<SystemReportSheet *>()->selectedCategory(), ReportCategory::cpu);
    EXPECT_FALSE(service.isLoading());
    // Compares addresses: reopening must reach the very same service object, not an equal one.
    EXPECT_EQ(
        &DetailedSystemReportService::keptBy(state.viewModel<SystemMonitorService>()), &service);
}
