// The universal data table on a big sheet: 100,000 rows x 20 columns. What the user waits for
// after a keystroke is the filter plus laying out and painting one page; building the search
// index happens once, on a worker thread, when the rows arrive.
#include "core/table/UniversalTableModel.h"
#include "core/ui/UniversalDataTableView.h"
#include "core/ui/UniversalTableGrid.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>
#include <QPainter>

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
        const QStringList columns = columnNames();
        const QStringList words
            = { "Alpha", "beta", "Gamma", "订单", "已完成", "pending", "Delta", "客户" };
        QList<UniversalTableRow> result;
        result.reserve(kRows);
        for (int r = 0; r < kRows; ++r) {
            UniversalTableRow row;
            row.reserve(kColumns);
            for (int c = 0; c < kColumns; ++c) {
                row.insert(columns.at(c),
                    QStringLiteral("%1 %2-%3 %4")
                        .arg(words.at((r + c) % words.size()))
                        .arg(r)
                        .arg(c)
                        .arg(words.at((r * 7 + c) % words.size())));
            }
            result.append(row);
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

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
