// The universal data table on a big sheet: 100,000 rows x 20 columns. What the user waits for
// after a keystroke is the filter plus laying out and painting one page; building the search
// index happens once, on a worker thread, when the rows arrive.
//
// And the database browser's grid: a page of 500 rows of a 1,000,000-row table handed to the grid
// as the reader delivers it and the visible part painted, against painting that page once from an
// in-memory model (target: within 2x, the "ratio" counter); and every row of a 50,000 x 20 table
// on one page, scrolled: only the rows in view are painted, so a scroll step costs what one
// screen costs (target: within 2x of painting the 500-row page).
// Run: build/bench/UniversalTableBench --benchmark_filter='Database|InMemory'
#include "ScratchHome.h"

#include "features/database/views/DatabaseDataTableView.h"

#include "core/table/UniversalTableModel.h"
#include "core/ui/UniversalDataTableView.h"
#include "core/ui/UniversalTableGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QScrollBar>

#include <ctime>

namespace {

constexpr int kRows = 100000;
constexpr int kColumns = 20;

QStringList columnNames()
{
    QStringList names;
    const QStringList base
        = { "id", "name", "status", "created_at", "amount", "description", "url", "notes" };
    for (int c = 0; c < kColumns; ++c)
        names.append(c < base.size() ? base.at(c) : QStringLiteral("field_%1").arg(c));
    return names;
}

const QList<UniversalTableRow> &bigRows()
{
    static const QList<UniversalTableRow> rows = [] {
        const QStringList words
            = { "Alpha", "beta", "Gamma", "订单", "已完成", "pending", "Delta", "客户" };
        QList<UniversalTableRow> result;
        result.reserve(kRows);
        for (int r = 0; r < kRows; ++r) {
            QStringList row;
            row.reserve(kColumns);
            for (int c = 0; c < kColumns; ++c) {
                row.append(QStringLiteral("%1 %2-%3 %4")
                               .arg(words.at((r + c) % words.size()))
                               .arg(r)
                               .arg(c)
                               .arg(words.at((r * 7 + c) % words.size())));
            }
            result.append(UniversalTableRow(std::move(row)));
        }
        return result;
    }();
    return rows;
}

// Building the lower-cased search text of the whole table.
void BM_BuildSearchIndex(benchmark::State &state)
{
    const QList<UniversalTableRow> &rows = bigRows();
    for (auto _ : state) {
        UniversalTableSearchIndex index(rows);
        benchmark::DoNotOptimize(index.rowCount());
    }
}
BENCHMARK(BM_BuildSearchIndex)->Unit(benchmark::kMillisecond);

// One keystroke: a new query over every row, then the rows of page 1. Two queries take turns,
// so every iteration filters afresh (the result of an unchanged query is kept).
void BM_FilterAndPage(benchmark::State &state, const char *query, const char *other)
{
    UniversalTableModel model;
    model.setColumns(columnNames());
    model.setRows(bigRows());
    model.setSearchText(QStringLiteral("warm-up"));
    (void)model.filteredCount(); // the index is ready before timing starts
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        model.setSearchText(QString::fromUtf8(flip ? query : other));
        benchmark::DoNotOptimize(model.pagedRows());
    }
    state.counters["matches"] = double(model.filteredCount());
}
BENCHMARK_CAPTURE(BM_FilterAndPage, rare, "-99999-", "-99998-")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterAndPage, every_row, "ALPHA", "gamma")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterAndPage, single_letter, "a", "e")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterAndPage, chinese, "订单", "客户")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_FilterAndPage, no_match, "zzzz", "yyyy")->Unit(benchmark::kMillisecond);

// Typing "gamma 12" one key at a time, each key filtering the rows the previous one kept.
void BM_TypingAQuery(benchmark::State &state)
{
    UniversalTableModel model;
    model.setColumns(columnNames());
    model.setRows(bigRows());
    model.setSearchText(QStringLiteral("warm-up"));
    (void)model.filteredCount();
    const QString typed = QStringLiteral("gamma 12");
    double matches = 0;
    for (auto _ : state) {
        for (qsizetype length = 1; length <= typed.size(); ++length) {
            model.setSearchText(typed.left(length));
            benchmark::DoNotOptimize(model.pagedRows());
        }
        state.PauseTiming();
        matches = double(model.filteredCount());
        model.setSearchText(QString());
        (void)model.filteredCount();
        state.ResumeTiming();
    }
    state.counters["keystrokes"] = double(typed.size());
    state.counters["matches"] = matches;
}
BENCHMARK(BM_TypingAQuery)->Unit(benchmark::kMillisecond);

// What the screen shows after a keystroke: filter, refresh the widgets and paint the view.
void BM_FilterAndPaintView(benchmark::State &state)
{
    UniversalDataTableView view(QStringLiteral("big"), columnNames(), bigRows());
    view.resize(1280, 800);
    view.show();
    view.model().setSearchText(QStringLiteral("warm-up"));
    view.refresh();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    bool flip = false;
    for (auto _ : state) {
        flip = !flip;
        view.model().setSearchText(flip ? QStringLiteral("gamma 1") : QStringLiteral("GAMMA 2"));
        view.refresh();
        QPainter painter(&image);
        view.render(&painter);
    }
}
BENCHMARK(BM_FilterAndPaintView)->Unit(benchmark::kMillisecond);

// Showing every row on one page ("全部加载") paints only the rows in view.
void BM_PaintAllRowsPage(benchmark::State &state)
{
    UniversalDataTableView view(QStringLiteral("big"), columnNames(), bigRows());
    view.resize(1280, 800);
    view.show();
    view.model().setPageSize(-1);
    view.refresh();
    QImage image(view.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        view.render(&painter);
    }
}
BENCHMARK(BM_PaintAllRowsPage)->Unit(benchmark::kMillisecond);

// The database browser's grid ----------------------------------------------------------------

constexpr qint64 kMillionRows = 1000000;
constexpr int kPageRows = 500;

// A page of rows as the reader hands it: texts in column order, NULL as nothing.
std::shared_ptr<const DatabaseRowPage> readerPage(int rows, int columns, qint64 offset)
{
    auto page = std::make_shared<DatabaseRowPage>();
    for (int c = 0; c < columns; ++c)
        page->columns.append(QStringLiteral("c%1").arg(c));
    for (int r = 0; r < rows; ++r) {
        const qint64 id = offset + r + 1;
        for (int c = 0; c < columns; ++c) {
            QByteArray text;
            if (c == 0)
                text = QByteArray::number(id);
            else if ((id + c) % 11 == 0) {
                page->appendNull();
                continue;
            } else
                text = QStringLiteral("value %1 of row %2").arg(c).arg(id).toUtf8();
            page->appendText(text.constData(), text.size());
        }
        page->endRow();
    }
    page->squeeze();
    return page;
}

QStringList browserColumns(int count)
{
    QStringList names
        = { "id", "name", "status", "created_at", "amount", "description", "url", "note" };
    for (int c = names.size(); c < count; ++c)
        names.append(QStringLiteral("field_%1").arg(c));
    return names.mid(0, count);
}

double cpuMs()
{
    timespec ts {};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
    return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
}

// The browser's grid, shown at the page size of the window's minimum.
std::unique_ptr<UniversalDataTableView> browserGrid()
{
    auto view = std::make_unique<UniversalDataTableView>(
        std::nullopt, QStringList(), QList<UniversalTableRow>(), false, true, 50);
    view->model().setPresentation(DatabaseDataTableView::presentation());
    view->resize(840, 620);
    view->show();
    return view;
}

// Baseline: painting a 500-row page once from a model that holds it in memory.
double paintInMemoryPageMs(int iterations)
{
    const QStringList columns = browserColumns(8);
    auto view = browserGrid();
    UniversalTableModel &model = view->model();
    model.setTitle(QStringLiteral("big"));
    model.setColumns(columns);
    model.setRowSource(DatabaseDataTableView::gridRows(readerPage(kPageRows, 8, 0)));
    model.setPageSize(kPageRows);
    view->refresh();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    const double start = cpuMs();
    for (int i = 0; i < iterations; ++i) {
        QPainter painter(&image);
        view->render(&painter);
    }
    return (cpuMs() - start) / iterations;
}

void BM_InMemoryPagePaint(benchmark::State &state)
{
    const QStringList columns = browserColumns(8);
    auto view = browserGrid();
    view->model().setTitle(QStringLiteral("big"));
    view->model().setColumns(columns);
    view->model().setRowSource(DatabaseDataTableView::gridRows(readerPage(kPageRows, 8, 0)));
    view->model().setPageSize(kPageRows);
    view->refresh();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        QPainter painter(&image);
        view->render(&painter);
    }
}
BENCHMARK(BM_InMemoryPagePaint)->Unit(benchmark::kMillisecond);

// A new page of a 1,000,000-row table arrives from the reader: converted, handed to the model as
// outside pages, the bars and grid refreshed, the visible part painted. Pages take turns so each
// iteration hands over rows the grid has not seen.
void BM_DatabasePageHandOffAndPaint(benchmark::State &state)
{
    const QStringList columns = browserColumns(8);
    const std::shared_ptr<const DatabaseRowPage> pages[2]
        = { readerPage(kPageRows, 8, 500000), readerPage(kPageRows, 8, 500500) };
    auto view = browserGrid();
    UniversalTableModel &model = view->model();
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    int turn = 0;
    double cpu = 0;
    for (auto _ : state) {
        const double start = cpuMs();
        const int page = 1001 + turn;
        QSignalBlocker blocker(&model);
        model.setTitle(QStringLiteral("big"));
        model.setColumns(columns);
        UniversalTableOutsidePages outside;
        outside.totalRowCount = kMillionRows;
        outside.pageSize = kPageRows;
        outside.currentPage = page;
        model.setOutsidePages(outside);
        model.setRowSource(DatabaseDataTableView::gridRows(pages[turn]));
        blocker.unblock();
        emit model.changed();
        view->refresh();
        QPainter painter(&image);
        view->render(&painter);
        cpu += cpuMs() - start;
        turn = 1 - turn;
    }
    const double handOff = cpu / double(state.iterations());
    const double baseline = paintInMemoryPageMs(20);
    state.counters["cpu_ms"] = handOff;
    state.counters["baseline_cpu_ms"] = baseline;
    state.counters["ratio"] = handOff / baseline; // target <= 2
}
BENCHMARK(BM_DatabasePageHandOffAndPaint)->Unit(benchmark::kMillisecond);

// "全部加载" of 50,000 rows by 20 columns: one scroll step (three rows, a wheel notch) and the
// repaint. Only the rows in view are painted, so a step costs about one screen.
void BM_DatabaseAllRowsScroll(benchmark::State &state)
{
    constexpr int kAllRows = 50000;
    constexpr int kWide = 20;
    const QStringList columns = browserColumns(kWide);
    auto view = browserGrid();
    UniversalTableModel &model = view->model();
    model.setTitle(QStringLiteral("wide"));
    model.setColumns(columns);
    UniversalTableOutsidePages outside;
    outside.totalRowCount = kAllRows;
    outside.pageSize = -1;
    model.setOutsidePages(outside);
    model.setRowSource(DatabaseDataTableView::gridRows(readerPage(kAllRows, kWide, 0)));
    view->refresh();
    QScrollBar *bar = view->grid()->verticalScrollBar();
    const int step = int(3 * UniversalTableModel::dataRowHeight);
    QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
    double cpu = 0;
    for (auto _ : state) {
        const double start = cpuMs();
        bar->setValue(bar->value() + step >= bar->maximum() ? 0 : bar->value() + step);
        QPainter painter(&image);
        view->render(&painter);
        cpu += cpuMs() - start;
    }
    const double scroll = cpu / double(state.iterations());
    const double baseline = paintInMemoryPageMs(20);
    state.counters["rows"] = double(model.rowCount());
    state.counters["cpu_ms"] = scroll;
    state.counters["ratio_to_500_row_page"] = scroll / baseline; // target <= 2
}
BENCHMARK(BM_DatabaseAllRowsScroll)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv);
}
