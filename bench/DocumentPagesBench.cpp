// Opening the mind-map, flowchart and UI design pages with 10 and with 10,000 stored documents
// (StoredDiagrams.h): the wall time from making the page until its list is read (on a worker),
// applied, the first document open and the page painted, and how far the process's memory peaks
// above what it held before. Each page with 10,000 documents is held to 1.5x the time with 10 and
// at most 30 MiB more; the figures are printed under the table. The list reads only what its rows
// show, so the documents are not decoded to be listed.
// Two ways of opening: in this process, five times after one untimed opening (fonts, symbols and
// the page's code warm: what the list itself costs stands out), and as the first page a fresh
// process opens, five processes each (what a person meets at the first click of a session).
// ReadTheList times the list's read alone.
// Run: build/bench/DocumentPagesBench
#include "PeakMemory.h"
#include "ScratchHome.h"
#include "StoredDiagrams.h"

#include "features/flowchart/FlowchartFeature.h"
#include "features/flowchart/FlowchartViewModel.h"
#include "features/flowchart/views/FlowchartMainView.h"
#include "features/mindmap/MindMapFeature.h"
#include "features/mindmap/MindMapViewModel.h"
#include "features/mindmap/views/MindMapMainView.h"
#include "features/uidesign/UIDesignFeature.h"
#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "features/uidesign/views/UIDesignMainView.h"
#include "state/KeloState.h"

#include "core/DatabaseManager.h"

#include <QApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QProcess>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <vector>

namespace {

using StoredDiagrams::Kind;

struct Opening
{
    double ms = 0;
    double peakMiB = 0;
};

// By kind and number of documents: the medians of the timed openings, in this process and as a
// fresh process's first page.
std::map<std::pair<Kind, int>, Opening> g_medians;
std::map<std::pair<Kind, int>, Opening> g_firstMedians;

constexpr const char *kFirstOpening = "--first-opening";

const char *table(Kind kind)
{
    switch (kind) {
    case Kind::mindMaps:
        return "mindmap_documents";
    case Kind::flowcharts:
        return "flowchart_documents";
    case Kind::designs:
        return "ui_design_documents";
    }
    return "";
}

// The store holds exactly count documents of the kind (and none of the others).
bool store(Kind kind, int count)
{
    return DatabaseManager::shared().withDatabase([kind, count](sqlite3 *db) {
        for (Kind each : { Kind::mindMaps, Kind::flowcharts, Kind::designs }) {
            const QByteArray clear = QByteArray("DELETE FROM ") + table(each) + ";";
            if (!db || sqlite3_exec(db, clear.constData(), nullptr, nullptr, nullptr) != SQLITE_OK)
                return false;
        }
        return StoredDiagrams::seed(db, kind, count);
    });
}

// The page of the kind made for the state, as the window makes it when its entry is clicked.
std::unique_ptr<QWidget> makePage(Kind kind, KeloState &state)
{
    switch (kind) {
    case Kind::mindMaps:
        return std::make_unique<MindMapMainView>(state);
    case Kind::flowcharts:
        return std::make_unique<FlowchartMainView>(state);
    case Kind::designs:
        return std::make_unique<UIDesignMainView>(state);
    }
    return nullptr;
}

template<typename ViewModel> bool ready(const KeloState &state, qsizetype count)
{
    const ViewModel &viewModel = state.viewModel<ViewModel>();
    return viewModel.hasLoadedDocuments() && viewModel.selectedDocument()
        && viewModel.documents().size() == count;
}

bool isReady(Kind kind, const KeloState &state, int count)
{
    switch (kind) {
    case Kind::mindMaps:
        return ready<MindMapViewModel>(state, count);
    case Kind::flowcharts:
        return ready<FlowchartViewModel>(state, count);
    case Kind::designs:
        return ready<UIDesignViewModel>(state, count);
    }
    return false;
}

FeatureModel featureModel(Kind kind)
{
    switch (kind) {
    case Kind::mindMaps:
        return MindMapFeature::model();
    case Kind::flowcharts:
        return FlowchartFeature::model();
    case Kind::designs:
        return UIDesignFeature::model();
    }
    return {};
}

// Makes the state and the page, shows it and waits until the list is applied with the first
// document open and the page painted.
Opening openPage(Kind kind, int count)
{
    const qint64 before = PeakMemory::startPeak();
    QElapsedTimer clock;
    clock.start();
    Opening opening;
    {
        KeloState state({ featureModel(kind) }, KeloState::InitialLoad::memosFirst);
        const std::unique_ptr<QWidget> page = makePage(kind, state);
        page->resize(1200, 780);
        page->show();
        const QDeadlineTimer deadline(120000);
        while (!isReady(kind, state, count) && !deadline.hasExpired())
            QApplication::processEvents(QEventLoop::WaitForMoreEvents, 20);
        // The coalesced refreshes, then the frame they asked for.
        QApplication::processEvents();
        page->repaint();
        opening.ms = double(clock.nsecsElapsed()) / 1e6;
        opening.peakMiB = double(PeakMemory::peakAboveKb(before)) / 1024;
        if (!isReady(kind, state, count)) {
            std::fprintf(stderr, "the %s page did not list %d documents\n",
                StoredDiagrams::name(kind), count);
            std::exit(1);
        }
    }
    // What the page left for later (deleteLater) goes before the next opening.
    QApplication::processEvents();
    return opening;
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void OpenTheDocumentPage(benchmark::State &run)
{
    const auto kind = Kind(run.range(0));
    const int count = int(run.range(1));
    if (!store(kind, count)) {
        std::fprintf(stderr, "storing %d %s failed\n", count, StoredDiagrams::name(kind));
        std::exit(1);
    }
    openPage(kind, count); // untimed: fonts, symbols and the file's pages in memory
    std::vector<double> ms;
    std::vector<double> peaks;
    for (auto _ : run) {
        const Opening opening = openPage(kind, count);
        ms.push_back(opening.ms);
        peaks.push_back(opening.peakMiB);
        run.SetIterationTime(opening.ms / 1000);
    }
    const Opening medians { median(ms), median(peaks) };
    g_medians[{ kind, count }] = medians;
    run.counters["peak_MiB"] = medians.peakMiB;
    run.SetLabel(StoredDiagrams::name(kind));
}

// The list's read alone, as the page's worker makes it.
void ReadTheList(benchmark::State &run)
{
    const auto kind = Kind(run.range(0));
    const int count = int(run.range(1));
    if (!store(kind, count))
        std::exit(1);
    for (auto _ : run) {
        qsizetype listed = 0;
        switch (kind) {
        case Kind::mindMaps:
            listed = MindMapRepository::shared().fetchSummaries().size();
            break;
        case Kind::flowcharts:
            listed = FlowchartRepository::shared().fetchSummaries().size();
            break;
        case Kind::designs:
            listed = UIDesignRepository::shared().fetchSummaries().size();
            break;
        }
        if (listed != count)
            std::exit(1);
    }
    run.SetLabel(StoredDiagrams::name(kind));
}

// A fresh process of this program opens the page once over the stored documents, as the first page
// of a session (see main).
void OpenTheDocumentPageFirst(benchmark::State &run)
{
    const auto kind = Kind(run.range(0));
    const int count = int(run.range(1));
    if (!store(kind, count))
        std::exit(1);
    std::vector<double> ms;
    std::vector<double> peaks;
    for (auto _ : run) {
        QProcess child;
        child.start(QCoreApplication::applicationFilePath(),
            { QString::fromLatin1(kFirstOpening), QString::number(int(kind)),
                QString::number(count) });
        if (!child.waitForFinished(120000) || child.exitCode() != 0) {
            std::fprintf(stderr, "the first opening failed\n");
            std::exit(1);
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        ms.push_back(figures.value(0).toDouble());
        peaks.push_back(figures.value(1).toDouble());
        run.SetIterationTime(ms.back() / 1000);
    }
    const Opening medians { median(ms), median(peaks) };
    g_firstMedians[{ kind, count }] = medians;
    run.counters["peak_MiB"] = medians.peakMiB;
    run.SetLabel(StoredDiagrams::name(kind));
}

BENCHMARK(OpenTheDocumentPageFirst)
    ->ArgsProduct(
        { { int(Kind::mindMaps), int(Kind::flowcharts), int(Kind::designs) }, { 10, 10000 } })
    ->Iterations(5)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

BENCHMARK(ReadTheList)
    ->ArgsProduct(
        { { int(Kind::mindMaps), int(Kind::flowcharts), int(Kind::designs) }, { 10, 10000 } })
    ->Unit(benchmark::kMillisecond);

// Fifteen openings each: an opening takes 10 to 40 ms, and with five a single slow one on a shared
// machine moved the median of ten documents by half.
BENCHMARK(OpenTheDocumentPage)
    ->ArgsProduct(
        { { int(Kind::mindMaps), int(Kind::flowcharts), int(Kind::designs) }, { 10, 10000 } })
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

void printTable(const char *title, const std::map<std::pair<Kind, int>, Opening> &medians)
{
    std::printf("%s\n", title);
    for (Kind kind : { Kind::mindMaps, Kind::flowcharts, Kind::designs }) {
        const auto few = medians.find({ kind, 10 });
        const auto many = medians.find({ kind, 10000 });
        if (few == medians.end() || many == medians.end() || few->second.ms <= 0)
            continue;
        std::printf(
            "  %-10s %7.1f ms / %6.1f ms = %.2fx;  peak %6.1f MiB - %6.1f MiB = %+.1f MiB\n",
            StoredDiagrams::name(kind), many->second.ms, few->second.ms,
            many->second.ms / few->second.ms, many->second.peakMiB, few->second.peakMiB,
            many->second.peakMiB - few->second.peakMiB);
    }
}

void printFigures()
{
    std::printf("\nOpening a page, 10,000 documents against 10 (held to 1.5x the time, at most "
                "30 MiB more):\n");
    printTable("in this process, warm:", g_medians);
    printTable("as a fresh process's first page:", g_firstMedians);
}

} // namespace

int main(int argc, char **argv)
{
    // A child of OpenTheDocumentPageFirst: in the home its parent made and filled, one opening,
    // its milliseconds and peak MiB on standard output.
    if (argc == 4 && qstrcmp(argv[1], kFirstOpening) == 0) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        QApplication application(argc, argv);
        const Opening opening = openPage(Kind(std::atoi(argv[2])), std::atoi(argv[3]));
        std::printf("%f %f\n", opening.ms, opening.peakMiB);
        return 0;
    }
    return runBenchmarksInScratchHome<QApplication>(argc, argv, NothingToDo {}, printFigures);
}
