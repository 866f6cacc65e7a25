// An issue with a description of 200 KB of Markdown (headings, lists, tables) in the requirements
// page's detail drawer. Targets, against laying the description out alone (a MarkdownContentView
// at the drawer's column width): opening the drawer on a new page within 3× of it plus 0.5 s,
// switching the description to the editor and back (with the repaints) within a third of it or
// 60 ms. Each figure is the main thread's processor time, the fastest of a few runs: what the
// main thread does, not how long a loaded machine keeps it waiting.
// Run: build/bench/RequirementsDrawerBench
#include "ScratchHome.h"

#include "features/requirements/CategoryRepository.h"
#include "features/requirements/IssueRepository.h"
#include "features/requirements/ProjectRepository.h"
#include "features/requirements/RequirementsFeature.h"
#include "features/requirements/RequirementsViewModel.h"
#include "features/requirements/views/IssueDetailDrawer.h"
#include "features/requirements/views/RequirementsMainView.h"

#include "core/DatabaseManager.h"
#include "core/ui/MarkdownContentView.h"
#include "core/ui/ThemePalette.h"
#include "state/KeloState.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <limits>
#include <memory>

namespace {

constexpr int kDrawerWidth = 580;

double mainThreadCpuMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

QString longMarkdown()
{
    QString markdown;
    while (markdown.size() < 200 * 1024)
        markdown += QStringLiteral("## 小节\n\n- 列表项：本地存储与检索\n- **加粗** 与 `代码`\n\n"
                                   "| 列 | 值 |\n|---|---|\n| a | b |\n\n");
    return markdown;
}

struct Fixture
{
    std::unique_ptr<KeloState> state;
    Issue issue;
    QString markdown = longMarkdown();
};

Fixture &fixture()
{
    static Fixture made;
    return made;
}

// The fastest main-thread processor time of the runs, reported as the iteration's time.
void timeFastest(benchmark::State &state, const std::function<void()> &before,
    const std::function<void()> &work, double *fastest)
{
    double best = std::numeric_limits<double>::max();
    for (auto _ : state) {
        before();
        const double start = mainThreadCpuMs();
        work();
        const double spent = mainThreadCpuMs() - start;
        best = std::min(best, spent);
        state.SetIterationTime(spent / 1e3);
    }
    state.counters["fastest_ms"] = best;
    *fastest = best;
}

double g_layoutMs = 0;
double g_openMs = 0;
double g_switchMs = 0;

void BM_LayOutTheDescription(benchmark::State &state)
{
    timeFastest(
        state, [] {},
        [] {
            MarkdownContentView view(fixture().markdown);
            benchmark::DoNotOptimize(
                view.heightForWidth(IssueDetailDrawer::columnWidth(kDrawerWidth) - 36));
        },
        &g_layoutMs);
}
BENCHMARK(BM_LayOutTheDescription)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

std::unique_ptr<RequirementsMainView> g_page;

void openOnANewPage()
{
    Fixture &f = fixture();
    auto &viewModel = f.state->viewModel<RequirementsViewModel>();
    g_page = std::make_unique<RequirementsMainView>(*f.state);
    g_page->resize(1000, 700);
    g_page->show();
    viewModel.openIssueDetail(f.issue);
    g_page->finishDrawerAnimation();
    QApplication::processEvents();
}

void closeThePage()
{
    g_page.reset();
    auto &viewModel = fixture().state->viewModel<RequirementsViewModel>();
    viewModel.setDetailDrawerOpen(false);
    viewModel.setSelectedIssue(std::nullopt);
    QApplication::processEvents();
}

void BM_OpenTheDrawer(benchmark::State &state)
{
    timeFastest(state, closeThePage, openOnANewPage, &g_openMs);
}
BENCHMARK(BM_OpenTheDrawer)->Iterations(3)->Unit(benchmark::kMillisecond)->UseManualTime();

void BM_SwitchToTheEditorAndBack(benchmark::State &state)
{
    if (!g_page)
        openOnANewPage();
    auto *drawer = g_page->findChild<IssueDetailDrawer *>();
    if (!drawer) {
        state.SkipWithError("no drawer");
        return;
    }
    timeFastest(
        state, [] {},
        [drawer] {
            drawer->setPreviewMode(false);
            QApplication::processEvents();
            drawer->setPreviewMode(true);
            QApplication::processEvents();
        },
        &g_switchMs);
}
BENCHMARK(BM_SwitchToTheEditorAndBack)
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

bool prepare()
{
    applyThemePalette();
    if (!DatabaseManager::shared().seedRequirementsDemoData()) {
        std::fprintf(stderr, "seeding the requirements board failed\n");
        return false;
    }
    Fixture &f = fixture();
    f.state = std::make_unique<KeloState>(QList<FeatureModel> { RequirementsFeature::model() });
    // The issue as the board lists it (without its description), as a click on its row opens it.
    const auto listed = [] {
        for (const Issue &item : IssueRepository::shared().searchIssues(
                 std::nullopt, std::nullopt, std::nullopt, std::nullopt, std::nullopt, QString())) {
            if (item.identifier == QLatin1String("DEV-1"))
                return item;
        }
        return Issue {};
    };
    Issue stored = listed();
    if (stored.id.isEmpty()) {
        std::fprintf(stderr, "no issue DEV-1 in the demonstration board\n");
        return false;
    }
    stored.descriptionMarkdown = f.markdown;
    if (!f.state->viewModel<RequirementsViewModel>().updateIssue(stored)) {
        std::fprintf(stderr, "storing the long description failed\n");
        return false;
    }
    f.issue = listed();
    return true;
}

void printRatios()
{
    g_page.reset();
    fixture().state.reset();
    if (g_layoutMs <= 0)
        return;
    std::printf("\nFastest main-thread processor times:\n");
    std::printf("  open the drawer / lay out the description %8.1f ms / %8.1f ms = %5.2fx "
                "(held to 3x + 500 ms: %s)\n",
        g_openMs, g_layoutMs, g_openMs / g_layoutMs,
        g_openMs < 3 * g_layoutMs + 500 ? "met" : "MISSED");
    std::printf("  switch there and back / lay out           %8.1f ms / %8.1f ms = %5.2fx "
                "(held to 1/3 or 60 ms: %s)\n",
        g_switchMs, g_layoutMs, g_switchMs / g_layoutMs,
        g_switchMs < std::max(g_layoutMs / 3, 60.0) ? "met" : "MISSED");
}

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv, prepare, printRatios);
}
