// Opening the mind-map, flowchart and UI design pages with 10 and with 10,000 stored documents
// (StoredDiagrams.h, each flowchart's and design's stored lists made its own): the wall time from
// making the page until its list is read (on a worker), applied, the first document open and the
// page painted, and how far the process's memory peaks above what it held before; the figures are
// printed under the table. Each page with 10,000 documents is held to at most 30 MiB more than
// with 10. The time is shown against the time with 10 but not held to a ratio: the list reads the
// columns the documents' store lists (every document's stored JSON among them), keeping what its
// rows show, and the schema has no index that would spare those reads; a flowchart's and a design's
// stored lists are decoded to be counted, as opening decodes them (a mind map's count is stored
// beside its tree). Two ways of opening, each in processes of this program over a home of 10 and
// one of 10,000 documents, taken in turn (10, 10,000, 10, ...) so that the machine's drift on a
// shared host falls on both alike: warm, fifteen openings in one process after an untimed one
// (fonts, symbols and the page's code warm: what the list itself costs stands out), and as the
// first page a fresh process opens (what a person meets at the first click of a session). The ratio
// shown is the median of the pairs' ratios. ReadTheList times the list's read alone, read again in
// this process (its stored lists counted before), and ReadTheListFirst its first read in a process
// (every stored list decoded). Run: build/bench/DocumentPagesBench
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

#include "platform/EventWait.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace {

using StoredDiagrams::Kind;

struct Opening
{
    double ms = 0;
    double peakMiB = 0;
};

// Of one kind, warm or as a first page: the openings with 10 and with 10,000 documents, pair by
// pair.
struct Pairs
{
    std::vector<Opening> few;
    std::vector<Opening> many;
};
std::map<Kind, Pairs> g_warm;
std::map<Kind, Pairs> g_first;

constexpr int kFew = 10;
constexpr int kMany = 10000;
constexpr int kPairs = 5;
// In a warm process: an opening takes 10 to 40 ms, and with five a single slow one on a shared
// machine moved the median by half.
constexpr int kWarmOpenings = 15;

// The child processes' commands, each followed by the kind and the number of documents.
constexpr const char *kSeed = "--seed";
constexpr const char *kWarmOpening = "--warm-openings";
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

// Gives every stored flowchart and design lists of their own, as a person's documents have: the
// first node's or element's id, wherever the lists name it, becomes the start of the row's id (of
// the same length), so that no listed text repeats another and each is decoded to be counted.
bool makeListsDistinct(sqlite3 *db, Kind kind)
{
    if (kind == Kind::mindMaps)
        return true; // a map's count is stored beside its tree
    const bool flowchart = kind == Kind::flowcharts;
    const char *select = flowchart ? "SELECT id, nodes_json, edges_json FROM flowchart_documents;"
                                   : "SELECT id, elements_json, '' FROM ui_design_documents;";
    const char *update = flowchart
        ? "UPDATE flowchart_documents SET nodes_json = ?, edges_json = ? WHERE id = ?;"
        : "UPDATE ui_design_documents SET elements_json = ? WHERE id = ?;";
    struct Row
    {
        std::string id;
        std::string lists[2];
    };
    std::vector<Row> rows;
    SqlStatement read(db, select);
    while (read.step())
        rows.push_back({ std::string(read.utf8(0)),
            { std::string(read.utf8(1)), std::string(read.utf8(2)) } });
    if (sqlite3_exec(db, "BEGIN;", nullptr, nullptr, nullptr) != SQLITE_OK)
        return false;
    SqlStatement write(db, update);
    for (Row &row : rows) {
        // The first id's value: after "id", its colon and the opening quote.
        std::string &first = row.lists[0];
        const std::size_t key = first.find("\"id\"");
        const std::size_t open = key == std::string::npos ? key : first.find('"', key + 4);
        const std::size_t close = open == std::string::npos ? open : first.find('"', open + 1);
        if (close == std::string::npos || close - open - 1 > row.id.size())
            return false;
        const std::string token = first.substr(open + 1, close - open - 1);
        const std::string mine = row.id.substr(0, token.size());
        for (std::string &list : row.lists) {
            for (std::size_t at = list.find(token); at != std::string::npos;
                 at = list.find(token, at + mine.size()))
                list.replace(at, token.size(), mine);
        }
        write.bind(1, row.lists[0].c_str());
        if (flowchart)
            write.bind(2, row.lists[1].c_str());
        write.bind(flowchart ? 3 : 2, row.id.c_str());
        if (!write.execute()) {
            sqlite3_exec(db, "ROLLBACK;", nullptr, nullptr, nullptr);
            return false;
        }
        write.reset();
    }
    return sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr) == SQLITE_OK;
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
        return StoredDiagrams::seed(db, kind, count) && makeListsDistinct(db, kind);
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
        EventWait::until([&] { return isReady(kind, state, count); }, 120000);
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

// The medians of count openings in this process after an untimed one.
Opening warmOpenings(Kind kind, int count, int openings)
{
    openPage(kind, count); // untimed: fonts, symbols and the file's pages in memory
    std::vector<double> ms;
    std::vector<double> peaks;
    for (int i = 0; i < openings; ++i) {
        const Opening opening = openPage(kind, count);
        ms.push_back(opening.ms);
        peaks.push_back(opening.peakMiB);
    }
    return { median(ms), median(peaks) };
}

// A home of the scratch home's, whose store a child process filled with count documents of the
// kind; the child's environment points into it.
class StoredHome final
{
public:
    StoredHome(Kind kind, int count)
    {
        m_environment.insert(QStringLiteral("HOME"), m_folder.path());
        m_environment.insert(
            QStringLiteral("XDG_CONFIG_HOME"), m_folder.path() + QStringLiteral("/.config"));
        m_environment.insert(
            QStringLiteral("XDG_DATA_HOME"), m_folder.path() + QStringLiteral("/.local/share"));
        if (!m_folder.isValid() || !run(kSeed, kind, count)) {
            std::fprintf(stderr, "storing %d %s failed\n", count, StoredDiagrams::name(kind));
            std::exit(1);
        }
    }

    // The figures a child printed, ms and peak MiB; nothing when it failed.
    std::optional<Opening> run(const char *command, Kind kind, int count) const
    {
        QProcess child;
        child.setProcessEnvironment(m_environment);
        child.start(QCoreApplication::applicationFilePath(),
            { QString::fromLatin1(command), QString::number(int(kind)), QString::number(count) });
        if (!child.waitForFinished(300000) || child.exitStatus() != QProcess::NormalExit
            || child.exitCode() != 0)
            return std::nullopt;
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        return Opening { figures.value(0).toDouble(), figures.value(1).toDouble() };
    }

private:
    QTemporaryDir m_folder { QDir::tempPath() + QStringLiteral("/kelo-bench-documents-XXXXXX") };
    QProcessEnvironment m_environment = QProcessEnvironment::systemEnvironment();
};

// One opening of each home in turn, a pair an iteration, by children running command.
void openInPairs(benchmark::State &run, const char *command, Pairs &pairs)
{
    const auto kind = Kind(run.range(0));
    const StoredHome few(kind, kFew);
    const StoredHome many(kind, kMany);
    pairs = {};
    for (auto _ : run) {
        const std::optional<Opening> a = few.run(command, kind, kFew);
        const std::optional<Opening> b = many.run(command, kind, kMany);
        if (!a || !b) {
            std::fprintf(stderr, "an opening of the %s page failed\n", StoredDiagrams::name(kind));
            std::exit(1);
        }
        pairs.few.push_back(*a);
        pairs.many.push_back(*b);
        run.SetIterationTime(b->ms / 1000);
    }
    run.SetLabel(StoredDiagrams::name(kind));
}

void OpenTheDocumentPage(benchmark::State &run)
{
    openInPairs(run, kWarmOpening, g_warm[Kind(run.range(0))]);
}

// A fresh process of this program opens the page once over the stored documents, as the first page
// of a session (see main).
void OpenTheDocumentPageFirst(benchmark::State &run)
{
    openInPairs(run, kFirstOpening, g_first[Kind(run.range(0))]);
}

// The list's read alone, as the page's worker makes it; exits when it lists another number.
void readTheList(Kind kind, int count)
{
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

// The list read again in the process, as a search or a reload reads it: the stored lists were
// counted before.
void ReadTheList(benchmark::State &run)
{
    const auto kind = Kind(run.range(0));
    const int count = int(run.range(1));
    if (!store(kind, count))
        std::exit(1);
    for (auto _ : run)
        readTheList(kind, count);
    run.SetLabel(StoredDiagrams::name(kind));
}

// The list's first read in the process: every stored list new to it, decoded to be counted (each
// run stores the documents again under new ids, untimed).
void ReadTheListFirst(benchmark::State &run)
{
    const auto kind = Kind(run.range(0));
    const int count = int(run.range(1));
    for (auto _ : run) {
        run.PauseTiming();
        if (!store(kind, count))
            std::exit(1);
        run.ResumeTiming();
        readTheList(kind, count);
    }
    run.SetLabel(StoredDiagrams::name(kind));
}

BENCHMARK(ReadTheList)
    ->ArgsProduct(
        { { int(Kind::mindMaps), int(Kind::flowcharts), int(Kind::designs) }, { kFew, kMany } })
    ->Unit(benchmark::kMillisecond);

BENCHMARK(ReadTheListFirst)
    ->ArgsProduct({ { int(Kind::mindMaps), int(Kind::flowcharts), int(Kind::designs) }, { kMany } })
    ->Iterations(kPairs)
    ->Unit(benchmark::kMillisecond);

BENCHMARK(OpenTheDocumentPage)
    ->DenseRange(int(Kind::mindMaps), int(Kind::designs))
    ->Iterations(kPairs)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

BENCHMARK(OpenTheDocumentPageFirst)
    ->DenseRange(int(Kind::mindMaps), int(Kind::designs))
    ->Iterations(kPairs)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

std::vector<double> field(const std::vector<Opening> &openings, double Opening::*figure)
{
    std::vector<double> values;
    for (const Opening &opening : openings)
        values.push_back(opening.*figure);
    return values;
}

void printTable(const char *title, const std::map<Kind, Pairs> &measured)
{
    std::printf("%s\n", title);
    for (const auto &[kind, pairs] : measured) {
        if (pairs.few.empty() || pairs.few.size() != pairs.many.size())
            continue;
        std::vector<double> ratios;
        for (size_t i = 0; i < pairs.few.size(); ++i)
            ratios.push_back(pairs.many[i].ms / std::max(pairs.few[i].ms, 1e-9));
        const auto [least, most] = std::minmax_element(ratios.begin(), ratios.end());
        const double fewPeak = median(field(pairs.few, &Opening::peakMiB));
        const double manyPeak = median(field(pairs.many, &Opening::peakMiB));
        std::printf("  %-10s %7.1f ms / %6.1f ms: %.2fx (pairs %.2f to %.2f);  peak %6.1f MiB - "
                    "%6.1f MiB = %+.1f MiB\n",
            StoredDiagrams::name(kind), median(field(pairs.many, &Opening::ms)),
            median(field(pairs.few, &Opening::ms)), median(ratios), *least, *most, manyPeak,
            fewPeak, manyPeak - fewPeak);
    }
}

void printFigures()
{
    std::printf("\nOpening a page, 10,000 documents against 10, the median of %d pairs (held to "
                "at most 30 MiB more):\n",
        kPairs);
    printTable("warm, the median of fifteen openings in a process:", g_warm);
    printTable("as a fresh process's first page:", g_first);
}

} // namespace

int main(int argc, char **argv)
{
    // A child of openInPairs, in the home its parent made: fills the store, or opens the page
    // and prints its milliseconds and peak MiB on standard output.
    if (argc == 4
        && (qstrcmp(argv[1], kSeed) == 0 || qstrcmp(argv[1], kWarmOpening) == 0
            || qstrcmp(argv[1], kFirstOpening) == 0)) {
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
        QApplication application(argc, argv);
        const auto kind = Kind(std::atoi(argv[2]));
        const int count = std::atoi(argv[3]);
        if (qstrcmp(argv[1], kSeed) == 0)
            return store(kind, count) ? 0 : 1;
        const Opening opening = qstrcmp(argv[1], kWarmOpening) == 0
            ? warmOpenings(kind, count, kWarmOpenings)
            : openPage(kind, count);
        std::printf("%f %f\n", opening.ms, opening.peakMiB);
        return 0;
    }
    return runBenchmarksInScratchHome<QApplication>(argc, argv, NothingToDo {}, printFigures);
}
