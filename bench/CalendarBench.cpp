// The calendar at scale: 10,000 events over three years on 8 categories. Target: everything one
// build of the page reads (the filtered events, the events by day, the 12 month grids with every
// day's style and dots, the chip counts, the summary) within 3× of one bare pass that groups the
// same events by their day; a search keystroke likewise.
// Run: build/bench/CalendarBench
#include "ScratchHome.h"

#include "features/calendar/CalendarRepository.h"
#include "features/calendar/CalendarViewModel.h"
#include "features/calendar/MonthGrid.h"

#include <QApplication>
#include <QHash>

#include <benchmark/benchmark.h>

namespace {

constexpr int kEventCount = 10000;
constexpr int kCategoryCount = 8;
constexpr int kYear = 2026;

void seed()
{
    CalendarRepository &repository = CalendarRepository::shared();
    QStringList categoryIds { QString::fromLatin1(kReleaseCategoryId) };
    for (int i = 1; i < kCategoryCount; ++i)
        categoryIds << QStringLiteral("cat-%1").arg(i);
    for (int i = 0; i < kCategoryCount; ++i) {
        repository.upsertCategory({ categoryIds[i], QStringLiteral("分类 %1").arg(i),
            QStringLiteral("1976D2"), QStringLiteral("flag.fill"), i + 1, 1000, 1000 });
    }
    const QDate first(kYear - 1, 1, 1);
    for (int i = 0; i < kEventCount; ++i) {
        CalendarEvent event;
        event.id = QStringLiteral("evt-%1").arg(i);
        event.categoryId = categoryIds[i % kCategoryCount];
        event.title = QStringLiteral("第 %1 项排期：版本 v%2 联调与发布").arg(i).arg(i % 40);
        event.detail = QStringLiteral("检查 WAL 日志归档、接口回归与灰度放量 %1").arg(i % 13);
        event.eventDate = CalendarDateKey::key(first.addDays(i % (3 * 365)));
        event.isAllDay = i % 3 == 0;
        if (!event.isAllDay) {
            event.startTime = QStringLiteral("%1:00").arg(8 + i % 10, 2, 10, QLatin1Char('0'));
            event.endTime = QStringLiteral("%1:30").arg(9 + i % 10, 2, 10, QLatin1Char('0'));
        }
        event.createdAt = 1000 + i;
        event.updatedAt = event.createdAt;
        repository.upsertEvent(event);
    }
}

// What one build of the page reads.
void buildPage(const CalendarViewModel &viewModel)
{
    benchmark::DoNotOptimize(viewModel.filteredEvents().size());
    benchmark::DoNotOptimize(viewModel.releaseCount());
    benchmark::DoNotOptimize(viewModel.yearEventCount(QStringLiteral("all")));
    for (const CalendarEventCategory &category : viewModel.calendarCategories())
        benchmark::DoNotOptimize(viewModel.yearEventCount(category.id));
    const QDate today = viewModel.today();
    const auto selected = viewModel.selectedDateKey();
    const bool filtered = viewModel.selectedCalendarCategoryId().has_value();
    for (int month = 1; month <= 12; ++month) {
        benchmark::DoNotOptimize(viewModel.monthEventCount(month));
        for (const auto &day : MonthGrid::cells(viewModel.selectedCalendarYear(), month)) {
            if (!day)
                continue;
            const QString key = CalendarDateKey::key(*day);
            const QList<CalendarEvent> events = viewModel.eventsOn(key);
            benchmark::DoNotOptimize(
                MonthGrid::dayStyle(selected == key, *day == today, filtered, !events.isEmpty()));
            if (!filtered && !events.isEmpty())
                benchmark::DoNotOptimize(MonthGrid::dotCategoryIds(events));
        }
    }
}

CalendarViewModel &viewModel()
{
    static CalendarViewModel model(CalendarRepository::shared());
    static const bool loaded = [] {
        model.setToday([] { return QDate(kYear, 3, 5); });
        model.loadData();
        return true;
    }();
    (void)loaded;
    return model;
}

void BM_BareGroupingPass(benchmark::State &state)
{
    const QList<CalendarEvent> &events = viewModel().calendarEvents();
    for (auto _ : state) {
        QHash<QString, QList<CalendarEvent>> byDate;
        for (const CalendarEvent &event : events)
            byDate[event.eventDate].append(event);
        benchmark::DoNotOptimize(byDate.size());
    }
}
BENCHMARK(BM_BareGroupingPass)->Unit(benchmark::kMillisecond);

void BM_PageBuild(benchmark::State &state)
{
    CalendarViewModel &model = viewModel();
    for (auto _ : state) {
        model.setSelectedCalendarYear(kYear); // a change of state: everything derived again
        buildPage(model);
    }
}
BENCHMARK(BM_PageBuild)->Unit(benchmark::kMillisecond);

void BM_SearchKeystroke(benchmark::State &state)
{
    CalendarViewModel &model = viewModel();
    bool longer = false;
    for (auto _ : state) {
        model.setCalendarSearchText(longer ? QStringLiteral("v1") : QStringLiteral("v"));
        longer = !longer;
        buildPage(model);
    }
    model.setCalendarSearchText(QString());
}
BENCHMARK(BM_SearchKeystroke)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv, seed);
}
