// The 设备参数 page over the window's system monitor: the live controls acting on the monitor,
// the cards and their detail actions, hover, the sort switch, the ports card's search and
// actions with the confirmation before a process is ended, and the rows keyed by PID and port.
#include "features/systeminfo/views/SystemInfoMainView.h"

#include "features/systeminfo/PortRowTexts.h"
#include "features/systeminfo/SystemInfoFeature.h"
#include "features/systeminfo/SystemMonitorService.h"
#include "features/systeminfo/views/SystemInfoHeader.h"
#include "features/systeminfo/views/SystemMetricCardView.h"
#include "features/systeminfo/views/TopProcessesCardView.h"

#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/PaintedButton.h"
#include "state/KeloState.h"

#include <QApplication>
#include <QClipboard>
#include <QEnterEvent>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using TestSupport::settle;
using TestSupport::waitFor;

namespace {

// Drives the system info page through real clicks, sent hover events and hand-made snapshots, and
// checks both the page and the monitor behind it. Tests of the controls go from a click to the
// monitor and back to the page once events have run, while tests of rows, empty texts and pictures
// hand a snapshot straight to showSnapshot. The fixture pauses the monitor and waits until it is
// quiet, because a late cycle would refresh the page and replace what a test put there. Tests that
// change the appearance set it back to light at their end.
constexpr quint64 kGiB = 1024ull * 1024 * 1024;

// The page on a state of its own, on screen, its monitor paused with nothing in flight, so
// what a test shows stays shown.
struct PageFixture
{
    // The order of these members matters: the monitor reference is taken from the state and the
    // page is built on it. Destruction runs in reverse, so the page goes before the state it uses.
    KeloState state { QList<FeatureModel> { SystemInfoFeature::model() } };
    SystemMonitorService &monitor = state.viewModel<SystemMonitorService>();
    SystemInfoMainView page { state };

    PageFixture()
    {
        // Pausing comes before the wait. With the timer still running, a new cycle could start
        // just after the wait had found none in flight.
        monitor.setPaused(true);
        quiet();
        page.resize(1180, 780);
        page.show();
        settle();
    }

    // Nothing of the monitor's still to come: no cycle or listing on its way, and the short
    // "refreshing" mark of the last cycle gone, whose end refreshes the page once more.
    void quiet()
    {
        // The three conditions must hold at the same moment, since a finished cycle can leave the
        // refreshing mark on for a while. The settle after it lets the page take in the last
        // change before the test goes on.
        EXPECT_TRUE(waitFor([this] {
            return monitor.cyclesInFlight() == 0 && monitor.listingsInFlight() == 0
                && !monitor.isRefreshing();
        }));
        settle();
    }
};

ProcessItem process(int pid, const char *name, double cpu, quint64 memory, bool own = false)
{
    ProcessItem item;
    item.pid = pid;
    item.name = QString::fromUtf8(name);
    item.cpuPercent = cpu;
    item.memoryBytes = memory;
    item.isCurrentApp = own;
    return item;
}

ListeningPortItem port(qint64 number, const char *name, int pid, const char *address)
{
    ListeningPortItem item;
    item.port = number;
    item.processName = QString::fromUtf8(name);
    item.pid = pid;
    item.address = QString::fromUtf8(address);
    return item;
}

// A busy machine with a fixed picture: what the screenshots show.
SystemInfoMainView::Snapshot sampleSnapshot()
{
    SystemInfoMainView::Snapshot s;
    SystemCardsInput &c = s.cards;
    c.hardware.modelName = QStringLiteral("ThinkPad X1 Carbon Gen 11");
    c.hardware.chipName = QStringLiteral("13th Gen Intel(R) Core(TM) i7-1365U");
    c.hardware.physicalCoreCount = 10;
    c.hardware.logicalCoreCount = 12;
    c.hardware.osVersion = QStringLiteral("Debian GNU/Linux 12");
    c.hardware.architecture = QStringLiteral("x86_64");
    c.uptimeText = QStringLiteral("2天 5小时");
    c.hardware.gpuName = QStringLiteral("Intel Iris Xe Graphics");
    // The total is the sum of the user and system shares, 25.1 + 12.5 = 37.6. The CPU card shows
    // it rounded, as "38".
    c.cpu.totalUsage = 37.6;
    c.cpu.userUsage = 25.1;
    c.cpu.systemUsage = 12.5;
    c.cpu.thermalLevel = ThermalLevel::nominal;
    c.memory.totalBytes = 32 * kGiB;
    c.memory.usedBytes = 27 * kGiB;
    c.memory.appBytes = 18 * kGiB;
    c.memory.wiredBytes = 4 * kGiB;
    c.memory.compressedBytes = 2 * kGiB;
    // Used and free add up to the total: 762 + 1100 = 1862.
    c.disk.totalBytes = 1862 * kGiB;
    c.disk.freeBytes = 1100 * kGiB;
    c.disk.usedBytes = 762 * kGiB;
    c.network.downloadSpeedBytes = 2.4 * 1024 * 1024;
    c.network.uploadSpeedBytes = 86 * 1024;
    c.network.totalReceivedBytes = 38 * kGiB;
    c.network.totalSentBytes = 4 * kGiB;
    c.power.hasBattery = true;
    c.power.batteryPercent = 87;
    c.power.isCharging = true;
    c.power.loadAverage1m = 1.42;
    c.power.loadAverage5m = 1.18;
    c.power.loadAverage15m = 0.96;
    // The wave runs between 10 and 90, so the CPU history stays within 8 and 72. The network
    // history is flat at 12 with a peak of 70 at each fifth step, starting with the first.
    for (int i = 0; i < kHistoryLength; ++i) {
        const double wave = 50 + 40 * std::sin(i / 3.0);
        c.cpu.history.append(wave * 0.8);
        c.memory.history.append(84 + i % 3);
        c.disk.history.append(41);
        c.network.history.append(i % 5 == 0 ? 70 : 12);
        c.power.history.append(35 + i);
    }
    // Keeps the newest kHistoryLength entries of each history; anything a history held before the
    // loop would fall off the front.
    for (QList<double> *history : { &c.cpu.history, &c.memory.history, &c.disk.history,
             &c.network.history, &c.power.history })
        *history = history->mid(history->size() - kHistoryLength);
    // Tests edit these rows by index, so their order is part of the fixture: 1 is "code", 2 and 3
    // are the pair that gets swapped, and 5 is the row that gets removed. The long command line
    // gives the pictures a name that needs much room.
    s.processes = { process(2301, "firefox-esr", 62.4, 1800 * 1024 * 1024ull),
        process(1888, "code", 24.7, 950 * 1024 * 1024ull),
        process(4242, "kelo", 8.2, 310 * 1024 * 1024ull, true),
        process(977, "Xorg", 4.1, 120 * 1024 * 1024ull),
        process(3120, "python3 manage.py runserver 0.0.0.0:8000 --settings=dev", 2.0,
            88 * 1024 * 1024ull),
        process(612, "systemd-journald", 0, 24 * 1024 * 1024ull) };
    // The ports too are addressed by index: 2 is 5432, 3 is 8000 and 4 is port 0. Port 8000
    // belongs to PID 3120, the python3 process listed above.
    s.ports = { port(22, "sshd", 701, "*"), port(631, "cupsd", 720, "127.0.0.1"),
        port(5432, "postgres", 1020, "127.0.0.1"), port(8000, "python3", 3120, "*"),
        port(0, "odd-listener", 4000, "[::1]") };
    // With no search the filtered list equals the full one. The card takes its rows from the
    // filtered list and its badge from the full one, so a test that changes the ports has to set
    // both as it needs them.
    s.filteredPorts = s.ports;
    return s;
}

void enter(QWidget *widget)
{
    // The event is sent straight to the widget, so hover does not depend on where the real pointer
    // is. Local and global positions name the same point, 20,20 inside the widget.
    QEnterEvent event(QPointF(20, 20), widget->mapToGlobal(QPointF(20, 20)),
        widget->mapToGlobal(QPointF(20, 20)));
    QApplication::sendEvent(widget, &event);
}

void leave(QWidget *widget)
{
    QEvent event(QEvent::Leave);
    QApplication::sendEvent(widget, &event);
}

} // namespace

TEST(SystemInfoPage, ReadsNothingBeforeItIsFirstShown)
{
    KeloState state { QList<FeatureModel> { SystemInfoFeature::model() } };
    SystemMonitorService &monitor = state.viewModel<SystemMonitorService>();
    SystemInfoMainView page(state);
    // The monitor samples from its construction; the hidden page lets it.
    ASSERT_TRUE(
        waitFor([&] { return monitor.cyclesInFlight() == 0 && monitor.listingsInFlight() == 0; }));
    // Paused only after a cycle and a listing have had time to finish, so the hidden page has had
    // news to ignore. Pausing at once could leave nothing to refresh for, and a count of 0 would
    // then prove little.
    monitor.setPaused(true);
    settle();
    EXPECT_EQ(page.refreshCount(), 0);
    page.resize(1100, 760);
    page.show();
    settle();
    // Resizing and showing together lead to exactly one refresh, not one each.
    EXPECT_EQ(page.refreshCount(), 1);
    EXPECT_EQ(page.metricCards().at(0)->card().title, QStringLiteral("CPU"));
    EXPECT_EQ(page.header()->content().modelName, monitor.hardwareSummary().modelName);
}

TEST(SystemInfoPage, IntervalPauseAndRefreshActOnTheMonitor)
{
    PageFixture f;
    SystemInfoHeader &header = *f.page.header();
    // Paused: no option selected, the play symbol and "恢复实时刷新".
    EXPECT_EQ(header.selectedInterval(), std::nullopt);
    EXPECT_EQ(header.pauseButton()->toolTip(), QStringLiteral("恢复实时刷新"));
    EXPECT_FALSE(f.monitor.isTimerRunning());

    // The refresh button samples once and leaves the monitor paused.
    QSignalSpy sampled(&f.monitor, &SystemMonitorService::sampled);
    // The spy is connected before the click, so the sample this click causes cannot be missed.
    QTest::mouseClick(header.refreshButton(), Qt::LeftButton);
    // Checked before any events run: the click itself has to set the mark, not the sample that
    // arrives later.
    EXPECT_TRUE(f.monitor.isRefreshing());
    settle();
    EXPECT_TRUE(header.isTurning() || header.refreshTurn() == 0);
    ASSERT_TRUE(waitFor([&] { return sampled.count() == 1; }));
    EXPECT_TRUE(f.monitor.isPaused());
    EXPECT_FALSE(f.monitor.isTimerRunning());

    // Choosing 3s resumes sampling every 3 s.
    QTest::mouseClick(header.intervalButton(SystemMonitorInterval::normal), Qt::LeftButton);
    EXPECT_FALSE(f.monitor.isPaused());
    EXPECT_EQ(f.monitor.refreshInterval(), SystemMonitorInterval::normal);
    // Choosing an interval on a paused monitor both stores it and ends the pause. There is no
    // separate click on the play button.
    EXPECT_EQ(f.monitor.timerIntervalMs(), 3000);
    settle();
    EXPECT_EQ(header.selectedInterval(), SystemMonitorInterval::normal);
    EXPECT_EQ(header.pauseButton()->toolTip(), QStringLiteral("暂停刷新"));

    QTest::mouseClick(header.intervalButton(SystemMonitorInterval::fast), Qt::LeftButton);
    // The monitor is already running here, so the new option has to change the interval of a live
    // timer from 3000 to 1000 ms.
    EXPECT_EQ(f.monitor.timerIntervalMs(), 1000);
    QTest::mouseClick(header.pauseButton(), Qt::LeftButton);
    EXPECT_TRUE(f.monitor.isPaused());
    EXPECT_FALSE(f.monitor.isTimerRunning());
    // Pausing stops the timer but not a cycle already on its way. The header is read only once
    // that cycle has ended and the page has followed.
    f.quiet();
    EXPECT_EQ(header.selectedInterval(), std::nullopt);
}

TEST(SystemInfoPage, TheReportOpensOnTheTriggersCategory)
{
    PageFixture f;
    QSignalSpy opened(&f.page, &SystemInfoMainView::reportRequested);
    // Reads the category from the newest signal. It may be called only after at least one signal,
    // since last() needs a list that is not empty.
    const auto last = [&] { return opened.last().at(0).value<ReportCategory>(); };
    QTest::mouseClick(f.page.header()->reportButton(), Qt::LeftButton);
    EXPECT_EQ(last(), ReportCategory::hardware);
    const QList<SystemMetricCardView *> &cards = f.page.metricCards();
    // The index is the card's place on the page: 0 CPU, 1 Memory, 2 GPU, 3 Disk, 4 Network, 5
    // Battery. Disk and Memory share one category and are tapped one after the other, so a tap has
    // to send its signal even when the category stays the same.
    const std::pair<int, ReportCategory> taps[]
        = { { 4, ReportCategory::network }, { 3, ReportCategory::memoryStorage },
              { 1, ReportCategory::memoryStorage }, { 0, ReportCategory::cpu },
              { 2, ReportCategory::graphicsDisplays }, { 5, ReportCategory::powerBattery } };
    for (const auto &[index, category] : taps) {
        QTest::mouseClick(cards.at(index), Qt::LeftButton, {}, QPoint(60, 60));
        EXPECT_EQ(last(), category) << index;
        EXPECT_EQ(f.page.reportInitialCategory(), category);
    }
    // The last card left the battery category behind; the header's button has to go back to
    // hardware and not reopen that one.
    QTest::mouseClick(f.page.header()->reportButton(), Qt::LeftButton);
    EXPECT_EQ(last(), ReportCategory::hardware);
    // One click on the header's button, six cards, and the button again: 1 + 6 + 1 = 8.
    EXPECT_EQ(opened.count(), 8);
}

TEST(SystemInfoPage, HoverLightsACardWithADetailAction)
{
    SystemMetricCardView card;
    // An empty input still yields a full set of cards, so the first one can be used here without a
    // monitor or a page.
    card.setCard(systemCards({}).at(0));
    card.resize(300, card.height());
    card.show();
    settle();
    const QColor resting = card.outlineColor();
    // Without a detail action the pointer changes nothing.
    enter(&card);
    EXPECT_FALSE(card.isHovered());
    leave(&card);

    bool tapped = false;
    card.setDetailAction([&] { tapped = true; });
    enter(&card);
    EXPECT_TRUE(card.isHovered());
    // The hovered flag changes at once, but the outline and shadow follow an animation. Their end
    // values can be compared only when the progress has reached 1, and on the way back 0.
    ASSERT_TRUE(waitFor([&] { return card.hoverProgress() == 1; }));
    QColor lit = colorFromHex(QStringLiteral("1976D2"));
    lit.setAlphaF(0.4f);
    // Comparing rgba() puts both colours in 8 bits per channel, so tiny differences in how the
    // alpha is stored do not matter.
    EXPECT_EQ(card.outlineColor().rgba(), lit.rgba());
    EXPECT_DOUBLE_EQ(card.shadow().blurRadius, 6);
    EXPECT_EQ(card.shadow().offset, QPointF(0, 2));
    leave(&card);
    ASSERT_TRUE(waitFor([&] { return card.hoverProgress() == 0; }));
    EXPECT_EQ(card.outlineColor().rgba(), resting.rgba());
    EXPECT_DOUBLE_EQ(card.shadow().blurRadius, 3);
    // The pointer has left by now: the tap works without the card being hovered.
    QTest::mouseClick(&card, Qt::LeftButton, {}, QPoint(50, 50));
    EXPECT_TRUE(tapped);
}

TEST(SystemInfoPage, TheSortSwitchAsksTheMonitorAgainEvenForTheSameOrder)
{
    PageFixture f;
    TopProcessesCardView &card = *f.page.processesCard();
    QSignalSpy listed(&f.monitor, &SystemMonitorService::listed);
    QTest::mouseClick(card.sortButton(ProcessSortOrder::memory), Qt::LeftButton);
    EXPECT_EQ(f.monitor.processSortOrder(), ProcessSortOrder::memory);
    EXPECT_EQ(card.sortOrder(), ProcessSortOrder::memory);
    // A paused monitor still lists when asked. The count is read before events run, so the listing
    // just started is still counted as in flight.
    EXPECT_EQ(f.monitor.listingsInFlight(), 1);
    QTest::mouseClick(card.sortButton(ProcessSortOrder::memory), Qt::LeftButton);
    // The order is already memory, yet the second click starts another listing beside the first,
    // hence 2 and not 1.
    EXPECT_EQ(f.monitor.listingsInFlight(), 2);
    // Both listings have to report before the rows are read, or the later one could replace the
    // list between two checks.
    ASSERT_TRUE(waitFor([&] { return listed.count() == 2; }));
    f.quiet();
    // The monitor's list, largest resident size first.
    const QList<ProcessItem> &shown = card.model().items();
    ASSERT_FALSE(shown.isEmpty());
    EXPECT_EQ(shown, f.monitor.topProcesses());
    // The strict comparison lets processes of equal size stand in either order.
    EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end(),
        [](const ProcessItem &a, const ProcessItem &b) { return a.memoryBytes > b.memoryBytes; }));
}

TEST(SystemInfoPage, RowsKeepTheirIdentityAcrossSamples)
{
    PageFixture f;
    SystemInfoMainView::Snapshot snapshot = sampleSnapshot();
    f.page.showSnapshot(snapshot);
    // A reference to the card's live model, so the later checks see each new snapshot without
    // fetching it again.
    const TopProcessesCardView::Model &processes = f.page.processesCard()->model();
    EXPECT_EQ(processes.rowCount(), 6);
    EXPECT_EQ(f.page.processesCard()->countShown(), 6);

    // A new sample: one process busier, one gone, one new, two swapped.
    snapshot.processes[1].cpuPercent = 40;
    // By PID the rows go from 2301, 1888, 4242, 977, 3120, 612 to 2301, 1888, 977, 4242, 3120,
    // 5555. So 612 is removed, 5555 inserted, one row of the swapped pair moved, and 1888 updated
    // with its new CPU value. The removal comes first so that index 5 still means 612.
    snapshot.processes.removeAt(5);
    snapshot.processes.swapItemsAt(2, 3);
    snapshot.processes.append(process(5555, "node", 1, 50 * 1024 * 1024ull));
    f.page.showSnapshot(snapshot);
    EXPECT_EQ(processes.items(), snapshot.processes);
    EXPECT_EQ(processes.lastChanges().removed, 1);
    EXPECT_EQ(processes.lastChanges().inserted, 1);
    EXPECT_EQ(processes.lastChanges().moved, 1);
    EXPECT_EQ(processes.lastChanges().updated, 1);

    // The same sample again changes no row.
    f.page.showSnapshot(snapshot);
    const auto &unchanged = processes.lastChanges();
    EXPECT_EQ(unchanged.removed + unchanged.inserted + unchanged.moved + unchanged.updated, 0);

    const ListeningPortsCardView::Model &ports = f.page.portsCard()->model();
    // Rows are keyed by PID and port, and the address is not part of the key. Changing it on port
    // 8000 therefore updates the row in place instead of removing one and inserting another.
    snapshot.filteredPorts[3].address = QStringLiteral("127.0.0.1");
    f.page.showSnapshot(snapshot);
    EXPECT_EQ(ports.lastChanges().updated, 1);
    EXPECT_EQ(ports.lastChanges().inserted, 0);
}

TEST(SystemInfoPage, EmptyListsSayWhy)
{
    PageFixture f;
    SystemInfoMainView::Snapshot snapshot = sampleSnapshot();
    snapshot.processes.clear();
    snapshot.ports.clear();
    snapshot.filteredPorts.clear();
    f.page.showSnapshot(snapshot);
    settle();
    // An empty process list is shown as sampling still under way, not as a machine without
    // processes.
    EXPECT_TRUE(f.page.processesCard()->isSamplingShown());
    EXPECT_EQ(f.page.processesCard()->countShown(), 0);
    ListeningPortsCardView &ports = *f.page.portsCard();
    EXPECT_TRUE(ports.isEmptyShown());
    EXPECT_EQ(ports.countShown(), 0);
    // portsListed is still unset in the sample, so an empty list means that no listing has
    // completed yet.
    EXPECT_EQ(ports.emptyText(), QStringLiteral("正在检测端口监听..."));
    // A listing that completed and found none says so.
    snapshot.portsListed = true;
    f.page.showSnapshot(snapshot);
    settle();
    EXPECT_EQ(ports.emptyText(), QStringLiteral("没有端口在监听"));

    // Ports listed but none matches: the badge counts them all.
    snapshot = sampleSnapshot();
    // Only the filtered list is emptied; the full one keeps its 5 ports, which is the number the
    // badge shows.
    snapshot.filteredPorts.clear();
    snapshot.portSearchText = QStringLiteral("nothing");
    f.page.showSnapshot(snapshot);
    EXPECT_TRUE(ports.isEmptyShown());
    EXPECT_EQ(ports.countShown(), 5);
    EXPECT_EQ(ports.emptyText(), QStringLiteral("无匹配端口"));
}

TEST(SystemInfoPage, ThePortsSearchWritesTheMonitorsSearchText)
{
    PageFixture f;
    ListeningPortsCardView &ports = *f.page.portsCard();
    QLineEdit &field = *ports.searchField();
    QTest::keyClicks(&field, QStringLiteral("  "));
    // Each key reaches the monitor as it is typed, without trimming and without waiting for
    // events.
    EXPECT_EQ(f.monitor.portSearchText(), QStringLiteral("  "));
    // Spaces only: the clear button shows and every port is listed.
    settle();
    EXPECT_TRUE(ports.clearButton()->isVisible());
    EXPECT_EQ(f.monitor.filteredListeningPorts(), f.monitor.listeningPorts());
    QTest::mouseClick(ports.clearButton(), Qt::LeftButton);
    // The clear button empties the monitor's text as well as the field, in the click itself. Only
    // its own disappearance needs the settle below.
    EXPECT_EQ(f.monitor.portSearchText(), QString());
    settle();
    EXPECT_FALSE(ports.clearButton()->isVisible());

    // Typed text stays dark on the white field in the dark appearance too.
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::dark);
    EXPECT_LT(field.palette().color(QPalette::Text).lightnessF(), 0.35);
    EXPECT_LT(field.palette().color(QPalette::PlaceholderText).lightnessF(), 0.75);
    // The appearance belongs to the whole application, so it would stay dark for the tests that
    // run after this one.
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
}

TEST(SystemInfoPage, PortActionsCopyOpenAndAskBeforeEndingAProcess)
{
    PageFixture f;
    f.page.showSnapshot(sampleSnapshot());
    settle();
    ListeningPortsCardView &ports = *f.page.portsCard();
    // The row buttons are areas within the list, not widgets, so clicks go to the viewport at the
    // centre of an action's rectangle.
    QWidget *viewport = ports.list()->viewport();
    using Action = ListeningPortsCardView::Action;

    // Port 0 has no open-in-browser button; copy and terminate stay.
    EXPECT_TRUE(ports.actionRect(4, Action::open).isNull());
    EXPECT_FALSE(ports.actionRect(4, Action::copy).isNull());
    // The terminate button keeps its column although row 4 lacks the open button, so the missing
    // one leaves a gap rather than shifting the others.
    EXPECT_EQ(ports.actionRect(4, Action::terminate).left(),
        ports.actionRect(3, Action::terminate).left());

    QTest::mouseClick(viewport, Qt::LeftButton, {}, ports.actionRect(2, Action::copy).center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("5432"));
    EXPECT_EQ(f.state.toastMessage(), QStringLiteral("已复制端口 :5432"));

    QTest::mouseClick(
        viewport, Qt::LeftButton, {}, ports.actionRect(3, Action::terminate).center());
    ConfirmationSheet *sheet = f.page.terminationSheet();
    // The sheet exists as soon as the click returns. The test stops here without one, because the
    // next lines would go through a null pointer.
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->message(),
        QStringLiteral("进程「python3」(PID: 3120) 正在监听端口 :8000。终止后它将收到 SIGTERM，0.8 "
                       "秒后仍未退出则被强制结束。"));
    EXPECT_EQ(sheet->title(), QStringLiteral("确定终止该进程吗？"));
    EXPECT_EQ(sheet->confirmButton()->text(), QStringLiteral("终止进程"));
    // Cancel ends nothing.
    QTest::mouseClick(sheet->cancelButton(), Qt::LeftButton);
    settle();
    // Once events have run the page holds no sheet any more, so a later question starts with a new
    // one.
    EXPECT_EQ(f.page.terminationSheet(), nullptr);
    EXPECT_EQ(f.monitor.listingsInFlight(), 0);
}

TEST(SystemInfoPage, EndingAProcessAfterTheQuestionReportsTheOutcome)
{
    PageFixture f;
    // Ending the system's first process is refused: the reason shows as a warning.
    ListeningPortItem init = port(1, "systemd", 1, "*");
    // The question is asked directly, without a row in the ports card, since confirmTermination
    // takes the item itself.
    f.page.confirmTermination(init);
    ConfirmationSheet *sheet = f.page.terminationSheet();
    ASSERT_NE(sheet, nullptr);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    // The outcome arrives some time after the confirming click, so the toast is waited for.
    ASSERT_TRUE(waitFor([&] { return f.state.isToastVisible(); }));
    EXPECT_EQ(f.state.toastKind(), ToastKind::warning);
    // Only the start of the message is fixed; the reason that follows it may vary.
    EXPECT_TRUE(f.state.toastMessage().startsWith(QStringLiteral("无法终止进程")))
        << f.state.toastMessage().toStdString();
    // Lets anything the attempt set going in the monitor finish while the page and the state still
    // exist.
    f.quiet();
}

// The pictures' states in each appearance: a busy machine sampled live with the pointer on the
// network card, sampling paused before anything was listed, and a narrow window searching the
// ports.
TEST(SystemInfoPage, ThePicturedStatesShowTheirSnapshot)
{
    PageFixture f;
    TestSupport::followThemeLikeTheApplication();
    SystemInfoMainView::Snapshot snapshot = sampleSnapshot();
    SystemInfoHeader &header = *f.page.header();
    for (AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        TestSupport::useAppearanceLikeTheApplication(mode);
        const QString suffix
            = mode == AppearanceMode::light ? QStringLiteral("-light") : QStringLiteral("-dark");
        // The snapshot is shared by both passes, and the light pass leaves it paused, so the dark
        // pass has to switch it back.
        snapshot.isPaused = false;
        f.page.showSnapshot(snapshot);
        settle();
        enter(f.page.metricCards().at(4));
        settle();
        EXPECT_EQ(header.content().modelName, QStringLiteral("ThinkPad X1 Carbon Gen 11"));
        // The sample never sets an interval, so this is the snapshot's default. It shows as
        // selected only while the snapshot is not paused.
        EXPECT_EQ(header.selectedInterval(), SystemMonitorInterval::normal);
        EXPECT_EQ(header.pauseButton()->toolTip(), QStringLiteral("暂停刷新"));
        QStringList titles;
        QStringList values;
        for (const SystemMetricCardView *card : f.page.metricCards()) {
            titles << card->card().title;
            values << card->card().mainValue;
        }
        EXPECT_EQ(titles,
            (QStringList { "CPU", "Memory", "GPU & 芯片架构", "Disk", "Network", "Battery" }));
        EXPECT_EQ(values.at(0), QStringLiteral("38"));
        EXPECT_EQ(values.at(5), QStringLiteral("87"));
        EXPECT_TRUE(f.page.metricCards().at(4)->isHovered());
        EXPECT_EQ(f.page.processesCard()->countShown(), 6);
        EXPECT_EQ(f.page.portsCard()->model().items(), snapshot.filteredPorts);
        TestSupport::saveScreenshot(&f.page, QStringLiteral("systeminfo-page") + suffix);
        // The hover is ended by hand, since a new snapshot alone is not what takes it away. The
        // paused picture below expects the network card at rest.
        leave(f.page.metricCards().at(4));

        snapshot.isPaused = true;
        // A copy is emptied, not the shared snapshot, whose ports are needed again for the search
        // below.
        SystemInfoMainView::Snapshot empty = snapshot;
        empty.processes.clear();
        empty.ports.clear();
        empty.filteredPorts.clear();
        f.page.showSnapshot(empty);
        settle();
        EXPECT_EQ(header.selectedInterval(), std::nullopt);
        EXPECT_EQ(header.pauseButton()->toolTip(), QStringLiteral("恢复实时刷新"));
        EXPECT_FALSE(f.page.metricCards().at(4)->isHovered());
        EXPECT_TRUE(f.page.processesCard()->isSamplingShown());
        EXPECT_TRUE(f.page.portsCard()->isEmptyShown());
        EXPECT_EQ(f.page.portsCard()->emptyText(), QStringLiteral("正在检测端口监听..."));
        TestSupport::saveScreenshot(
            &f.page, QStringLiteral("systeminfo-page-paused-empty") + suffix);

        // The field and the snapshot are given the same text, so that the picture shows a search
        // and its result together.
        f.page.portsCard()->searchField()->setText(QStringLiteral("post"));
        SystemInfoMainView::Snapshot searching = snapshot;
        searching.portSearchText = QStringLiteral("post");
        // Index 2 is postgres on 5432, the one sample port whose process name contains "post". The
        // match is written in by hand because showSnapshot displays the filtered list it is given.
        searching.filteredPorts = { snapshot.ports.at(2) };
        // This makes the page 840 x 640, down from 1180 x 780.
        f.page.resize(1060 - 220, 680 - 40);
        f.page.showSnapshot(searching);
        settle();
        // The one match listed, the badge counting every port, and all six cards across the
        // narrow page.
        EXPECT_EQ(f.page.portsCard()->model().items(), searching.filteredPorts);
        EXPECT_FALSE(f.page.portsCard()->isEmptyShown());
        EXPECT_EQ(f.page.portsCard()->countShown(), 5);
        EXPECT_TRUE(f.page.portsCard()->clearButton()->isVisible());
        for (const SystemMetricCardView *card : f.page.metricCards()) {
            // A card's own position is relative to its parent, so its corner is mapped to the page
            // before asking whether the whole card lies inside it.
            const QRect placed(card->mapTo(&f.page, QPoint(0, 0)), card->size());
            EXPECT_TRUE(f.page.rect().contains(placed)) << card->card().title.toStdString();
        }
        TestSupport::saveScreenshot(
            &f.page, QStringLiteral("systeminfo-page-narrow-search") + suffix);
        // Back to the fixture's size, so the dark pass begins at the same width as the light one.
        f.page.resize(1180, 780);
    }
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
}
