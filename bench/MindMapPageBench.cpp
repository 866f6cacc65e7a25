// Opening the mind-map page with 10 and with 10,000 stored mind maps (StoredDiagrams.h): the
// main thread's processor time from making the page to its list read (on a worker), applied,
// laid out and painted with the first map open. The list paints only the rows in view and the
// open map is the same in both, so 10,000 maps may cost the main thread at most 1.5x what 10 do;
// the ratio is printed under the table. The page is opened with each size once first, untimed,
// so both find fonts and symbols loaded, and then with the two sizes in turn. The allocator keeps
// what is freed (no returning of memory to the system, no buffers of their own mapping): else
// whether the canvas's large buffers of one opening come from freed memory or from pages the
// system must first clear depends on what the opening before freed, not on the number of maps,
// and decides the figures of either size by a factor of up to six.
// Run: build/bench/MindMapPageBench
#include "ScratchHome.h"
#include "StoredDiagrams.h"

#include "features/mindmap/MindMapFeature.h"
#include "features/mindmap/MindMapViewModel.h"
#include "features/mindmap/views/MindMapDocumentsSidebar.h"
#include "features/mindmap/views/MindMapMainView.h"
#include "state/KeloState.h"

#include "core/DatabaseManager.h"

#include "platform/EventWait.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <malloc.h>
#include <map>
#include <vector>

namespace {

std::map<int, double> g_mainThreadMs; // by the number of maps: the median of the openings

double mainThreadMs()
{
    timespec now {};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
}

// The store holds exactly count mind maps.
bool storeMaps(int count)
{
    return DatabaseManager::shared().withDatabase([count](sqlite3 *db) {
        return db
            && sqlite3_exec(db, "DELETE FROM mindmap_documents;", nullptr, nullptr, nullptr)
            == SQLITE_OK
            && StoredDiagrams::seed(db, StoredDiagrams::Kind::mindMaps, count);
    });
}

// Makes the page as the window does when 思维导图 is clicked, shows it and waits until its list
// is read, applied and painted; the main thread's processor time that took, in milliseconds.
double openPage(int count)
{
    KeloState state({ MindMapFeature::model() });
    const double before = mainThreadMs();
    MindMapMainView page(state);
    page.resize(1200, 780);
    page.show();
    const MindMapViewModel &viewModel = state.viewModel<MindMapViewModel>();
    EventWait::until(
        [&viewModel] { return viewModel.hasLoadedDocuments() && viewModel.selectedDocument(); },
        120000);
    // The coalesced refreshes, then the frame they asked for.
    QApplication::processEvents();
    page.repaint();
    const double spent = mainThreadMs() - before;
    if (page.sidebar()->countText() != QString::number(count)) {
        std::fprintf(stderr, "the page listed %s maps, not %d\n",
            qPrintable(page.sidebar()->countText()), count);
        std::exit(1);
    }
    return spent;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

// Each iteration opens the page with 10 maps stored and then with 10,000, so both sizes meet the
// same load of the machine; the iteration's time is the two openings' main-thread time.
void OpenTheMindMapPage(benchmark::State &run)
{
    std::map<int, std::vector<double>> spent;
    const auto open = [&spent](int count, bool timed) {
        if (!storeMaps(count)) {
            std::fprintf(stderr, "storing %d maps failed\n", count);
            std::exit(1);
        }
        const double ms = openPage(count);
        if (timed)
            spent[count].push_back(ms);
        return ms;
    };
    open(10, false);
    open(10000, false);
    for (auto _ : run)
        run.SetIterationTime((open(10, true) + open(10000, true)) / 1000);
    for (const int count : { 10, 10000 })
        g_mainThreadMs[count] = median(spent[count]);
    run.counters["ms_10"] = g_mainThreadMs[10];
    run.counters["ms_10000"] = g_mainThreadMs[10000];
}

BENCHMARK(OpenTheMindMapPage)->Iterations(9)->Unit(benchmark::kMillisecond)->UseManualTime();

void printRatio()
{
    const double few = g_mainThreadMs[10];
    const double many = g_mainThreadMs[10000];
    if (few > 0 && many > 0)
        std::printf("\nMain thread, opening the mind-map page, 10,000 maps / 10 (held to 1.5x): "
                    "%.1f ms / %.1f ms = %.2fx\n",
            many, few, many / few);
}

} // namespace

int main(int argc, char **argv)
{
    mallopt(M_MMAP_THRESHOLD, 256 << 20);
    mallopt(M_TRIM_THRESHOLD, 512 << 20);
    return runBenchmarksInScratchHome<QApplication>(argc, argv, NothingToDo {}, printRatio);
}
