/*
 * Seeds and clears the laboratory's cards over the real stores and checks each step from three
 * sides: the toast on the state, the counts the view models report and the rows left in the
 * database. The fixture empties all stores before each of its tests, so their counts start from
 * zero. A clear may have to wait, for the service monitor's first look or for a service to stop,
 * and then reports through its callback. Failures are provoked by blocking one kind of write on
 * one table, and the block must be lifted again because the database outlives the test.
 */
#include "state/Laboratory.h"

#include "features/calendar/CalendarFeature.h"
#include "features/database/DatabaseFeature.h"
#include "features/flowchart/FlowchartFeature.h"
#include "features/launcher/LauncherFeature.h"
#include "features/memos/MemosFeature.h"
#include "features/memos/MemosViewModel.h"
#include "features/mindmap/MindMapFeature.h"
#include "features/quickview/QuickViewFeature.h"
#include "features/requirements/RequirementsFeature.h"
#include "features/servicemonitor/ProcessControlService.h"
#include "features/servicemonitor/ServiceMonitorFeature.h"
#include "features/servicemonitor/ServiceMonitorViewModel.h"
#include "features/timetracker/TimeTrackerFeature.h"
#include "features/todos/TodosFeature.h"
#include "features/uidesign/UIDesignFeature.h"
#include "features/whiteboard/WhiteboardFeature.h"
#include "features/whiteboard/WhiteboardStorageService.h"

#include "platform/ProcessSignals.h"
#include "state/KeloState.h"

#include "support/StoredRows.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

// Thirteen features make twelve cards, as the quick shortcuts and the file sources share one.
// Leaving a feature out here would also take away the card that needs its store.
QList<FeatureModel> features()
{
    return { MemosFeature::model(), TodosFeature::model(), CalendarFeature::model(),
        RequirementsFeature::model(), MindMapFeature::model(), FlowchartFeature::model(),
        TimeTrackerFeature::model(), WhiteboardFeature::model(), UIDesignFeature::model(),
        QuickViewFeature::model(), ServiceMonitorFeature::model(), DatabaseFeature::model(),
        LauncherFeature::shortcutsModel() };
}

// The stored tables the laboratory fills, with the whiteboard's boards as a count of their own.
const char *const kTables[] = { "memos", "todo_lists", "todo_items", "calendar_categories",
    "calendar_events", "projects", "issues", "mindmap_documents", "flowchart_documents",
    "time_projects", "time_entries", "ui_design_documents", "quick_shortcuts", "quick_view_files",
    "monitored_services", "database_sources" };

// Boards are listed in a manifest and not in a table, so StoredRows cannot count them. The
// manifest is loaded afresh on each call.
int boardCount()
{
    return int(WhiteboardStorageService::shared().loadManifest().projects.size());
}

// Each test gets a new state and laboratory, but the stores behind them are shared by the process;
// without the clear in SetUp, rows of one test would be counted in the next.
class LaboratoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The first clear waits for the service monitor's first look for running services.
        bool finished = false;
        laboratory.clearAll([&finished] { finished = true; });
        // A fatal failure in SetUp keeps the test body from running, so no test works on stores
        // that were not emptied.
        ASSERT_TRUE(TestSupport::waitFor([&] { return finished; }));
        ASSERT_EQ(state.toastMessage(), QStringLiteral("已清空所有模块本地数据"));
    }

    // Every count of the card's statistics line.
    QList<qsizetype> counts(const QString &key) const
    {
        // A card can have several parts, each counted by its own view model. Their numbers are
        // joined in the order of the parts: the to-do card gives its lists first, then its items.
        QList<qsizetype> numbers;
        for (const KeloState::LaboratoryPart &part : laboratory.card(key).parts)
            numbers += part.part.counts(*part.viewModel);
        return numbers;
    }

    // Must stay above the laboratory, which is built from it: members are created in this order
    // and destroyed in reverse.
    KeloState state { features() };
    Laboratory laboratory { state };
};

TEST_F(LaboratoryTest, ListsTheCardsWhoseStoresAreAllOfferedWithZeroCountsWhenEmpty)
{
    QStringList keys;
    QStringList lines;
    for (const Laboratory::Card &card : laboratory.cards()) {
        keys << card.module.key;
        lines << laboratory.statistics(card);
    }
    // The order counts as well as the names, since the lines below are picked by position.
    EXPECT_EQ(keys,
        (QStringList { "灵感手记", "待办清单", "年度日历", "需求看板", "思维导图", "流程图绘制",
            "工时追踪", "思维模型白板", "UI 原型设计", "快捷工具与文件源", "服务监控",
            "本地数据库" }));
    EXPECT_EQ(lines.at(0), QStringLiteral("当前：0 条手记"));
    EXPECT_EQ(lines.at(1), QStringLiteral("当前：0 个清单 · 0 项待办"));
    EXPECT_EQ(lines.at(7), QStringLiteral("当前：0 个白板工程"));
    EXPECT_EQ(lines.at(9), QStringLiteral("当前：0 个快捷方式 · 0 个文件源"));
    EXPECT_EQ(lines.at(10), QStringLiteral("当前：0 个监控服务"));
    EXPECT_EQ(laboratoryModules().size(), 12);
    // Without any counts the line is still complete and shows a zero for each figure.
    EXPECT_EQ(laboratoryStatistics(*laboratoryModule(QStringLiteral("快捷工具与文件源")), {}),
        QStringLiteral("当前：0 个快捷方式 · 0 个文件源"));
}

// How a count behaves when the card is seeded a second time.
enum class Second { grows, stays };

// What one card is expected to do. second has one entry for each count of the card, in the order
// the statistics line gives them.
struct ModuleCase
{
    const char *key;
    QList<Second> second;
    const char *seeded;
    const char *cleared;
};

TEST_F(LaboratoryTest, EachModuleSeedsTwiceAndClearsWithItsToasts)
{
    // The toasts are written out because they cannot be derived from the key: the card 思维模型白板
    // speaks of 「思维白板」, and UI 原型设计 loses its space. The shared card for shortcuts and file
    // sources has wordings of its own.
    const QList<ModuleCase> cases = {
        { "灵感手记", { Second::grows }, "已成功为「灵感手记」生成测试数据",
            "已清空「灵感手记」数据" },
        { "待办清单", { Second::stays, Second::grows }, "已成功为「待办清单」生成测试数据",
            "已清空「待办清单」数据" },
        { "年度日历", { Second::stays, Second::grows }, "已成功为「年度日历」生成测试数据",
            "已清空「年度日历」数据" },
        { "需求看板", { Second::stays, Second::stays }, "已成功为「需求看板」生成测试数据",
            "已清空「需求看板」数据" },
        { "思维导图", { Second::grows }, "已成功为「思维导图」生成测试数据",
            "已清空「思维导图」数据" },
        { "流程图绘制", { Second::grows }, "已成功为「流程图绘制」生成测试数据",
            "已清空「流程图绘制」数据" },
        { "工时追踪", { Second::grows, Second::grows }, "已成功为「工时追踪」生成测试数据",
            "已清空「工时追踪」数据" },
        { "思维模型白板", { Second::grows }, "已成功为「思维白板」生成测试数据",
            "已清空「思维白板」工程" },
        { "UI 原型设计", { Second::grows }, "已成功为「UI原型设计」生成测试数据",
            "已清空「UI原型设计」文档" },
        { "快捷工具与文件源", { Second::grows, Second::grows }, "已成功注入常用快捷方式与文件源",
            "已清空快捷方式与文件源" },
        { "服务监控", { Second::grows }, "已成功为「服务监控」生成测试数据",
            "已清空「服务监控」数据" },
        { "本地数据库", { Second::stays }, "已成功为「本地数据库」生成测试数据",
            "已清空「本地数据库」数据源" },
    };
    for (const ModuleCase &test : cases) {
        SCOPED_TRACE(test.key);
        const QString key = QString::fromUtf8(test.key);
        const Laboratory::Card card = laboratory.card(key);
        ASSERT_FALSE(card.parts.isEmpty());

        laboratory.seed(card);
        EXPECT_EQ(state.toastMessage(), QString::fromUtf8(test.seeded));
        EXPECT_EQ(state.toastKind(), ToastKind::success);
        const QList<qsizetype> first = counts(key);
        // Guards the lookups by position further down; a card with a new figure fails here first.
        ASSERT_EQ(first.size(), test.second.size());
        for (qsizetype count : first)
            EXPECT_GT(count, 0);

        laboratory.seed(card);
        EXPECT_EQ(state.toastMessage(), QString::fromUtf8(test.seeded));
        // For the to-do card the first seeding gives 3 lists and 6 items. The second leaves the
        // lists at 3, as they are written under fixed ids, and brings the items to 12.
        const QList<qsizetype> second = counts(key);
        for (qsizetype i = 0; i < first.size(); ++i)
            EXPECT_EQ(
                second.at(i), test.second.at(i) == Second::grows ? 2 * first.at(i) : first.at(i));

        state.hideToast();
        // No service was started here, so the clear has finished when the call returns and no
        // callback is needed.
        laboratory.clear(card);
        EXPECT_EQ(state.toastMessage(), QString::fromUtf8(test.cleared));
        EXPECT_EQ(state.toastKind(), ToastKind::success);
        EXPECT_EQ(counts(key), QList<qsizetype>(first.size(), 0));
        // Clearing what is empty already still reports it.
        state.hideToast();
        laboratory.clear(card);
        // The text is the same as after the clear before, so only the toast being visible again
        // shows that a new one was given.
        EXPECT_TRUE(state.isToastVisible());
        EXPECT_EQ(state.toastMessage(), QString::fromUtf8(test.cleared));
    }
    // The figures of the first two cards as a person reads them.
    laboratory.seed(laboratory.card(QStringLiteral("灵感手记")));
    laboratory.seed(laboratory.card(QStringLiteral("待办清单")));
    EXPECT_EQ(laboratory.statistics(laboratory.card(QStringLiteral("灵感手记"))),
        QStringLiteral("当前：3 条手记"));
    EXPECT_EQ(laboratory.statistics(laboratory.card(QStringLiteral("待办清单"))),
        QStringLiteral("当前：3 个清单 · 6 项待办"));
    // The board shows one project's issues; the card counts those of every project.
    laboratory.seed(laboratory.card(QStringLiteral("需求看板")));
    EXPECT_EQ(counts(QStringLiteral("需求看板")).at(1), StoredRows::count("issues"));
}

TEST_F(LaboratoryTest, SeedAllTwiceThenClearAllOverTheStoredDatabase)
{
    laboratory.seedAll();
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已成功为所有模块生成完整测试数据"));
    EXPECT_EQ(state.toastKind(), ToastKind::success);
    // The rows of each table after one seeding, the measure for the second.
    QMap<QString, int> first;
    for (const char *table : kTables) {
        first[QString::fromLatin1(table)] = StoredRows::count(table);
        EXPECT_GT(StoredRows::count(table), 0) << table;
    }
    EXPECT_EQ(boardCount(), 1);

    laboratory.seedAll();
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已成功为所有模块生成完整测试数据"));
    // Rows under fixed ids are written once; the others come again.
    const QSet<QString> fixed
        = { "todo_lists", "calendar_categories", "projects", "issues", "database_sources" };
    for (const char *table : kTables) {
        const QString name = QString::fromLatin1(table);
        // One memo seeding writes 3 rows, so the second makes 6; a table with fixed ids such as
        // issues keeps its first number.
        EXPECT_EQ(StoredRows::count(table), fixed.contains(name) ? first[name] : 2 * first[name])
            << table;
    }
    EXPECT_EQ(boardCount(), 2);
    // The full reload reads the memos off the main thread.
    auto &memos = state.viewModel<MemosViewModel>();
    EXPECT_TRUE(
        TestSupport::waitFor([&] { return memos.allMemos().size() == first["memos"] * 2; }));

    // The tables are empty as soon as this returns, while the memo list is reloaded in the
    // background and has to be waited for.
    laboratory.clearAll();
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已清空所有模块本地数据"));
    EXPECT_EQ(state.toastKind(), ToastKind::success);
    for (const char *table : kTables)
        EXPECT_EQ(StoredRows::count(table), 0) << table;
    EXPECT_EQ(boardCount(), 0);
    EXPECT_TRUE(TestSupport::waitFor([&] { return memos.allMemos().isEmpty(); }));
    // Any digit from 1 to 9 gives away a count that is not zero: 10 would be caught by its 1,
    // while a plain 0 passes.
    for (const Laboratory::Card &card : laboratory.cards())
        EXPECT_FALSE(laboratory.statistics(card).contains(QRegularExpression("[1-9]")))
            << laboratory.statistics(card).toStdString();
}

TEST_F(LaboratoryTest, AFailedStepGivesTheWarningToastAndTheOtherStepsStillRun)
{
    // From here each INSERT into memos fails until allowWrites lifts the block.
    TestSupport::failWrites("memos", "INSERT");
    laboratory.seed(laboratory.card(QStringLiteral("灵感手记")));
    EXPECT_EQ(state.toastMessage(), QStringLiteral("「灵感手记」测试数据生成失败"));
    EXPECT_EQ(state.toastKind(), ToastKind::warning);
    // One failed card is enough for the warning. The to-do items checked below come from a later
    // card, which shows that the run did not end at the memos.
    laboratory.seedAll();
    EXPECT_EQ(state.toastMessage(), QStringLiteral("部分模块测试数据生成失败"));
    EXPECT_EQ(state.toastKind(), ToastKind::warning);
    EXPECT_EQ(StoredRows::count("memos"), 0);
    EXPECT_GT(StoredRows::count("todo_items"), 0);
    // Left in place, the block would make the memo seeding of later tests fail too.
    TestSupport::allowWrites("memos");

    // The to-do items written by seedAll above are still there, so the refused DELETE has rows to
    // leave behind.
    TestSupport::failWrites("todo_items", "DELETE");
    laboratory.clear(laboratory.card(QStringLiteral("待办清单")));
    EXPECT_EQ(state.toastMessage(), QStringLiteral("清空「待办清单」数据失败"));
    EXPECT_EQ(state.toastKind(), ToastKind::warning);
    laboratory.clearAll();
    EXPECT_EQ(state.toastMessage(), QStringLiteral("部分模块数据清空失败"));
    EXPECT_EQ(state.toastKind(), ToastKind::warning);
    EXPECT_GT(StoredRows::count("todo_items"), 0);
    // The calendar's card comes after the to-do card, so its empty table shows that clearing went
    // on past the failure.
    EXPECT_EQ(StoredRows::count("calendar_events"), 0);
    TestSupport::allowWrites("todo_items");
}

// Goes through the same steps twice, once clearing the one card and once clearing everything, as
// both ways must stop a running service before its row is deleted.
TEST_F(LaboratoryTest, ClearingTheServicesStopsWhatKeloStartedBeforeTheRowsGo)
{
    auto &services = state.viewModel<ServiceMonitorViewModel>();
    // Answers the question about user scopes with no, so these launches do not depend on a user
    // manager.
    services.processControl().setUserScopeDecision([] { return false; });
    QSignalSpy operations(&services, &ServiceMonitorViewModel::operationFinished);
    for (const bool all : { false, true }) {
        SCOPED_TRACE(all ? "all" : "one card");
        MonitoredService service;
        service.name = QStringLiteral("测试服务");
        service.workingDirectory = QDir::homePath();
        // exec puts sleep in the place of the shell, so the pid is that of the sleep itself. 300
        // seconds outlast the test, hence the process ends only by being stopped.
        service.launchCommand = QStringLiteral("exec sleep 300");
        service.category = QStringLiteral("开发环境");
        service.colorHex = QStringLiteral("D97B29");
        ASSERT_TRUE(services.addService(service));
        // Counted just before the start, since the first round has already left signals in the
        // spy; the wait below then ends on this start and not on an older one.
        const int before = int(operations.count());
        services.startService(services.monitoredServices().last());
        ASSERT_TRUE(TestSupport::waitFor([&] { return operations.count() > before; }));
        // Read from the model's list, because the local service is a copy that never learns its
        // pid.
        const std::optional<int> pid = services.monitoredServices().last().pid;
        ASSERT_TRUE(pid && ProcessSignals::isAlive(*pid));

        bool finished = false;
        // Starts as true, so the check below can pass only if the callback ran and found the
        // process gone. Asking inside the callback fixes the moment: the process must have ended
        // by the time the clear reports, not some time later.
        bool ranWhenCleared = true;
        const auto done = [&] {
            finished = true;
            ranWhenCleared = ProcessSignals::isAlive(*pid);
        };
        all ? laboratory.clearAll(done)
            : laboratory.clear(laboratory.card(QStringLiteral("服务监控")), done);
        EXPECT_FALSE(finished) << "the service is stopped first";
        // The row is still stored while the process is being stopped; deleted first, it would
        // leave a running process that no listed service accounts for.
        EXPECT_EQ(StoredRows::count("monitored_services"), 1);
        ASSERT_TRUE(TestSupport::waitFor([&] { return finished; }));
        EXPECT_FALSE(ranWhenCleared);
        EXPECT_EQ(StoredRows::count("monitored_services"), 0);
        EXPECT_TRUE(services.monitoredServices().isEmpty());
        EXPECT_EQ(state.toastMessage(),
            all ? QStringLiteral("已清空所有模块本地数据")
                : QStringLiteral("已清空「服务监控」数据"));
        EXPECT_EQ(state.toastKind(), ToastKind::success);
    }
}

TEST_F(LaboratoryTest, AFeatureThatCannotGetReadyKeepsItsDataAndWarns)
{
    // A copy of the memos feature whose preparation for clearing answers no. It answers before
    // returning, so the clears below are over when their calls return and need no waiting.
    FeatureModel memos = MemosFeature::model();
    memos.beforeLaboratoryClear = [](QObject &, std::function<void(bool)> done) { done(false); };
    // This state knows the memos alone, but works on the same database as the fixture, whose SetUp
    // has emptied the table. That is why exactly 3 rows are expected after one seeding.
    KeloState refusing({ memos });
    Laboratory refusingLaboratory(refusing);
    refusingLaboratory.seed(refusingLaboratory.card(QStringLiteral("灵感手记")));
    ASSERT_EQ(StoredRows::count("memos"), 3);
    refusingLaboratory.clear(refusingLaboratory.card(QStringLiteral("灵感手记")));
    EXPECT_EQ(refusing.toastMessage(), QStringLiteral("清空「灵感手记」数据失败"));
    EXPECT_EQ(refusing.toastKind(), ToastKind::warning);
    // With a single card that refuses, the toast is still the one for a partial failure.
    refusingLaboratory.clearAll();
    EXPECT_EQ(refusing.toastMessage(), QStringLiteral("部分模块数据清空失败"));
    EXPECT_EQ(StoredRows::count("memos"), 3);
}

// Needs no fixture, as both confirmations come from static functions and no store is touched. The
// title takes the card's title whole, with the part in brackets.
TEST(LaboratoryConfirmationTest, TitlesKeepTheWholeCardTitle)
{
    const Laboratory::Confirmation one
        = Laboratory::moduleClearConfirmation(QStringLiteral("灵感手记 (Memos)"));
    EXPECT_EQ(one.title, QStringLiteral("确认清空「灵感手记 (Memos)」数据？"));
    EXPECT_EQ(one.confirmTitle, QStringLiteral("确认清空"));
    EXPECT_EQ(one.cancelTitle, QStringLiteral("取消"));
    // The warning stands in a paragraph of its own, set off by a blank line.
    EXPECT_TRUE(one.message.contains(QStringLiteral("\n\n⚠️ 此操作不可撤销")));
    const Laboratory::Confirmation all = Laboratory::clearAllConfirmation();
    EXPECT_EQ(all.title, QStringLiteral("确认清空所有模块数据？"));
    EXPECT_EQ(all.confirmTitle, QStringLiteral("清空全部数据"));
}

} // namespace
