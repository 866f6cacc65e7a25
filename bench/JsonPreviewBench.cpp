// The JSON preview against the least its work needs in the same process:
// - loading a 25 MB document (the most the preview reads): prepare, parse with the tolerant
//   reader, build the tree, count and extract the tables (the load's parseDurationMs), against
//   nlohmann::ordered_json::parse of the same text alone; target: loadVsParse <= 3. The whole
//   worker task, with the source formatted, is reported as withFormattingMs;
// - refreshRows with a search over 200,000 listed rows against one pass that only lower-cases and
//   compares those rows' keys and values; target: searchVsPass <= 2.
// - handing the biggest table of that document (about 100,000 rows) to the table view on the main
//   thread and answering a first search in it, against a further search in the table once it is
//   shown; target: handOverVsKeystroke <= 2. The rows and their search index come built by the
//   load's worker, so the hand-over is one move.
// Each iteration times the baseline and the preview one after the other, so both see the same load.
// Run: QT_QPA_PLATFORM=offscreen build/bench/JsonPreviewBench
#include "features/previews/JsonDocument.h"

#include "ScratchHome.h"
#include "core/ui/UniversalDataTableView.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>

#include <benchmark/benchmark.h>
#include <nlohmann/json.hpp>

namespace {

// About 25 MB: an object with an array of records (strings, numbers, booleans, nulls, a nested
// object and a short array each), a settings object and a second array of objects.
const QString &document()
{
    static const QString text = [] {
        QString out;
        out.reserve(26 * 1000 * 1000);
        out += QStringLiteral("{\"exportedAt\": \"2026-12-18T09:30:00+08:00\", \"records\": [\n");
        int i = 0;
        while (out.size() < 24'600'000) {
            if (i > 0)
                out += QStringLiteral(",\n");
            out += QStringLiteral(
                "  {\"id\": %1, \"name\": \"记录 %1 名称\", \"email\": \"user%1@example.com\", "
                "\"score\": %2, \"active\": %3, \"note\": null, \"tags\": [\"a\", \"b\", %4], "
                "\"address\": {\"city\": \"上海\", \"zip\": \"2000%5\"}}")
                       .arg(i)
                       .arg(i * 0.37, 0, 'f', 2)
                       .arg(i % 3 == 0 ? QStringLiteral("true") : QStringLiteral("false"))
                       .arg(i % 7)
                       .arg(i % 10);
            ++i;
        }
        out += QStringLiteral(
            "\n], \"settings\": {\"rows\": [{\"k\": 1}, {\"k\": 2}], \"mode\": \"full\"}}\n");
        return out;
    }();
    return text;
}

void BM_LoadAgainstParse(benchmark::State &state)
{
    const QString &text = document();
    double parseMs = 0;
    double loadMs = 0;
    double fullMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        {
            const QByteArray bytes = text.toUtf8();
            benchmark::DoNotOptimize(
                nlohmann::ordered_json::parse(bytes.constData(), bytes.constData() + bytes.size())
                    .size());
        }
        parseMs += double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        {
            const JsonDocumentModel::LoadResult result = JsonDocumentModel::load(
                text, QStringLiteral("records.json"), QStringLiteral("25 MB"), 2);
            if (!result.document)
                state.SkipWithError("the document did not load");
            // The load's own figure: from its start to the end of the table extraction.
            loadMs += result.statistics.parseDurationMs;
            fullMs += double(timer.nsecsElapsed()) / 1e6; // with the source formatted
        }
    }
    const double runs = double(state.iterations());
    state.counters["parseMs"] = parseMs / runs;
    state.counters["loadMs"] = loadMs / runs;
    state.counters["withFormattingMs"] = fullMs / runs;
    state.counters["loadVsParse"] = loadMs / parseMs;
}

void BM_SearchAgainstPass(benchmark::State &state)
{
    // 40,000 records of five members, all open: 200,001 rows... and more.
    QString text = QStringLiteral("[");
    for (int i = 0; i < 40000; ++i) {
        if (i > 0)
            text += QLatin1Char(',');
        text += QStringLiteral(
            "{\"Name\": \"Item %1\", \"kind\": \"Widget\", \"size\": %1, \"ok\": true}")
                    .arg(i);
    }
    text += QLatin1Char(']');
    JsonDocumentModel::LoadResult loaded
        = JsonDocumentModel::load(text, QStringLiteral("s.json"), QString(), 2);
    JsonDocument &document = *loaded.document;
    JsonDocumentModel::setExpandedRecursively(document, true);
    std::vector<JsonFlattenedRow> all;
    JsonDocumentModel::flattenTree(document.root(), QString(), all);
    const QString query = JsonDocumentModel::searchQuery(QStringLiteral("  WIDGET "));
    double passMs = 0;
    double refreshMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        qsizetype matches = 0;
        for (const JsonFlattenedRow &row : all) {
            const JsonNode node = document.node(row.node);
            const std::optional<QString> key = node.key();
            if ((key && key->toLower().contains(query))
                || (!node.isContainer() && node.displayValue().toLower().contains(query)))
                ++matches;
        }
        benchmark::DoNotOptimize(matches);
        passMs += double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        std::vector<JsonFlattenedRow> rows;
        JsonDocumentModel::flattenTree(document.root(), query, rows);
        benchmark::DoNotOptimize(rows.size());
        refreshMs += double(timer.nsecsElapsed()) / 1e6;
    }
    const double runs = double(state.iterations());
    state.counters["rows"] = double(all.size());
    state.counters["passMs"] = passMs / runs;
    state.counters["refreshMs"] = refreshMs / runs;
    state.counters["searchVsPass"] = refreshMs / passMs;
}

// prebuilt false: the same rows without the load's index, built when the table is shown instead
// (for comparison).
void BM_TableHandOver(benchmark::State &state, bool prebuilt)
{
    const JsonDocumentModel::LoadResult loaded = JsonDocumentModel::load(
        document(), QStringLiteral("records.json"), QStringLiteral("25 MB"), 2);
    if (loaded.tables.isEmpty()) {
        state.SkipWithError("no table");
        return;
    }
    UniversalTableData table = loaded.tables.first();
    if (!prebuilt)
        table.searchIndex.reset();
    QImage image(QSize(1280, 800), QImage::Format_ARGB32_Premultiplied);
    double handOverMs = 0;
    double keystrokeMs = 0;
    for (auto _ : state) {
        UniversalDataTableView view(std::nullopt, {}, {});
        view.resize(image.size());
        view.show();
        view.refresh();
        QElapsedTimer timer;
        timer.start();
        {
            view.setTable(table); // what the preview does when its table is shown
            view.model().setSearchText(QStringLiteral("记录 12"));
            view.refresh();
            QPainter painter(&image);
            view.render(&painter);
        }
        handOverMs += double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        {
            view.model().setSearchText(QStringLiteral("记录 34"));
            view.refresh();
            QPainter painter(&image);
            view.render(&painter);
        }
        keystrokeMs += double(timer.nsecsElapsed()) / 1e6;
    }
    const double runs = double(state.iterations());
    state.counters["rows"] = double(table.rows.size());
    state.counters["handOverMs"] = handOverMs / runs;
    state.counters["keystrokeMs"] = keystrokeMs / runs;
    state.counters["handOverVsKeystroke"] = handOverMs / keystrokeMs;
}

} // namespace

BENCHMARK(BM_LoadAgainstParse)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SearchAgainstPass)->Unit(benchmark::kMillisecond)->Iterations(10);
BENCHMARK_CAPTURE(BM_TableHandOver, index_from_load, true)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);
BENCHMARK_CAPTURE(BM_TableHandOver, index_built_on_show, false)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(5);

int main(int argc, char **argv)
{
    return runBenchmarksInScratchHome<QApplication>(argc, argv);
}
