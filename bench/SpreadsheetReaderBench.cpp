// The spreadsheet reader against the least any reader must do in the same process:
// - a 69 MB quoted CSV (500,000 rows of 10 fields), and a CSV of as many rows of plain numbers,
//   against reading its bytes, decoding them with ICU and splitting the text at line feeds
//   (target for the quoted file: csvVsBaseline <= 3; the numbers' baseline is so small that a
//   string per cell puts them near 5), and against Python's csv module reading it into a list of
//   rows, timed inside the interpreter (its start-up not counted), when python3 is installed;
//   target: csvVsPython <= 2;
// - a workbook of 200,000 cells (shared strings and numbers) against reading its members through
//   libzip and one bare xmlTextReader pass over each; target: xlsxVsBaseline <= 2;
// - a workbook whose one row holds 1,000,000 cells (about 100 KB zipped), read whole: its columns
//   are set up once each, so it reads in a few seconds (readerMs), in line with the other cells.
// The files are made in a temporary folder when the bench starts. Each iteration times the
// baseline and the reader one after the other, so both see the same load.
// Run: build/bench/SpreadsheetReaderBench
#include "features/previews/SpreadsheetReaderService.h"

#include "core/text/TextEncoding.h"
#include "core/text/TextEncodingDetector.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <libxml/xmlreader.h>
#include <zip.h>

#include <memory>
#include <vector>

namespace {

struct Files
{
    std::unique_ptr<QTemporaryDir> folder;
    QString csv;
    QString plainCsv;
    QString xlsx;
    QString wideRow;
};

// A member of a workbook being written: libzip reads its bytes when the archive is closed.
void addMember(zip_t *zip, const char *name, const QByteArray &bytes)
{
    static std::vector<std::unique_ptr<QByteArray>> kept;
    kept.push_back(std::make_unique<QByteArray>(bytes));
    zip_file_add(zip, name,
        zip_source_buffer(zip, kept.back()->constData(), zip_uint64_t(kept.back()->size()), 0), 0);
}

Files &files()
{
    static Files instance;
    if (instance.folder)
        return instance;
    instance.folder = std::make_unique<QTemporaryDir>();
    instance.csv = instance.folder->filePath(QStringLiteral("orders.csv"));
    QFile csv(instance.csv);
    if (!csv.open(QIODevice::WriteOnly))
        qFatal("cannot write the CSV");
    QByteArray chunk;
    for (int row = 0; row <= 500000; ++row) {
        for (int column = 0; column < 10; ++column) {
            if (column > 0)
                chunk += ',';
            chunk += row == 0 ? QStringLiteral("\"列%1\"").arg(column).toUtf8()
                              : QStringLiteral("\"r%1, c%2\"").arg(row).arg(column).toUtf8();
        }
        chunk += '\n';
        if (chunk.size() > (1 << 20)) {
            csv.write(chunk);
            chunk.clear();
        }
    }
    csv.write(chunk);
    csv.close();

    // Numbers without quotes, as most exports write them.
    instance.plainCsv = instance.folder->filePath(QStringLiteral("numbers.csv"));
    QFile plain(instance.plainCsv);
    if (!plain.open(QIODevice::WriteOnly))
        qFatal("cannot write the plain CSV");
    chunk.clear();
    for (int row = 0; row <= 500000; ++row) {
        for (int column = 0; column < 10; ++column) {
            if (column > 0)
                chunk += ',';
            chunk += row == 0 ? "c" + QByteArray::number(column)
                              : QByteArray::number((row * 7 + column * 13) % 100000);
        }
        chunk += '\n';
        if (chunk.size() > (1 << 20)) {
            plain.write(chunk);
            chunk.clear();
        }
    }
    plain.write(chunk);
    plain.close();

    instance.xlsx = instance.folder->filePath(QStringLiteral("cells.xlsx"));
    QByteArray sheet
        = "<?xml version=\"1.0\"?><worksheet "
          "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\"><sheetData>";
    QByteArray shared = "<?xml version=\"1.0\"?><sst "
                        "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
    for (int i = 0; i < 1000; ++i)
        shared += "<si><t>名称 " + QByteArray::number(i) + "</t></si>";
    shared += "</sst>";
    const char *letters[] = { "A", "B", "C", "D", "E", "F", "G", "H", "I", "J" };
    for (int row = 1; row <= 20000; ++row) {
        sheet += "<row r=\"" + QByteArray::number(row) + "\">";
        for (int column = 0; column < 10; ++column) {
            const QByteArray reference = letters[column] + QByteArray::number(row);
            if (column % 2 == 0)
                sheet += "<c r=\"" + reference + "\" t=\"s\"><v>"
                    + QByteArray::number((row + column) % 1000) + "</v></c>";
            else
                sheet += "<c r=\"" + reference + "\"><v>" + QByteArray::number(row * 10 + column)
                    + "</v></c>";
        }
        sheet += "</row>";
    }
    sheet += "</sheetData></worksheet>";
    int error = 0;
    zip_t *zip
        = zip_open(instance.xlsx.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    addMember(zip, "xl/worksheets/sheet1.xml", sheet);
    addMember(zip, "xl/sharedStrings.xml", shared);
    if (zip_close(zip) != 0)
        qFatal("cannot write the workbook");

    instance.wideRow = instance.folder->filePath(QStringLiteral("row.xlsx"));
    QByteArray row = "<?xml version=\"1.0\"?><worksheet "
                     "xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">"
                     "<sheetData><row>";
    for (int column = 0; column < 1000000; ++column)
        row += "<c><v>" + QByteArray::number(column % 10) + "</v></c>";
    row += "</row></sheetData></worksheet>";
    zip = zip_open(instance.wideRow.toLocal8Bit().constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    addMember(zip, "xl/worksheets/sheet1.xml", row);
    if (zip_close(zip) != 0)
        qFatal("cannot write the wide workbook");
    return instance;
}

qint64 csvBaseline(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return 0;
    const QByteArray bytes = file.readAll();
    const std::optional<QString> text = TextEncodingDetector::decode(bytes, TextEncoding::utf8());
    qint64 lines = 0;
    for (const QStringView line : QStringView(*text).tokenize(u'\n'))
        lines += line.isEmpty() ? 0 : 1;
    return lines;
}

qint64 xlsxBaseline(const QString &path)
{
    int error = 0;
    zip_t *zip = zip_open(path.toLocal8Bit().constData(), ZIP_RDONLY, &error);
    qint64 nodes = 0;
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        zip_file_t *member = zip_fopen_index(zip, zip_uint64_t(i), 0);
        QByteArray bytes;
        char buffer[1 << 16];
        zip_int64_t count;
        while ((count = zip_fread(member, buffer, sizeof buffer)) > 0)
            bytes.append(buffer, qsizetype(count));
        zip_fclose(member);
        xmlTextReaderPtr reader = xmlReaderForMemory(
            bytes.constData(), int(bytes.size()), nullptr, nullptr, XML_PARSE_NONET);
        while (xmlTextReaderRead(reader) == 1)
            ++nodes;
        xmlFreeTextReader(reader);
    }
    zip_discard(zip);
    return nodes;
}

// Python's csv module reading every row of the file into a list, in milliseconds as the
// interpreter times it; 0 without python3.
double pythonCsvMs(const QString &path)
{
    const QString python = QStandardPaths::findExecutable(QStringLiteral("python3"));
    if (python.isEmpty())
        return 0;
    QProcess process;
    process.start(python,
        { QStringLiteral("-c"),
            QStringLiteral("import csv, sys, time\n"
                           "start = time.perf_counter()\n"
                           "with open(sys.argv[1], newline='', encoding='utf-8') as f:\n"
                           "    rows = list(csv.reader(f))\n"
                           "print((time.perf_counter() - start) * 1000)\n"),
            path });
    process.waitForFinished(-1);
    return process.readAllStandardOutput().trimmed().toDouble();
}

template<typename Baseline>
void compare(benchmark::State &state, const QString &path, Baseline baseline, const char *ratioName)
{
    double baselineMs = 0;
    double readerMs = 0;
    for (auto _ : state) {
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(baseline(path));
        baselineMs += double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        const SpreadsheetReadResult result = SpreadsheetReaderService::readSpreadsheet(path);
        readerMs += double(timer.nsecsElapsed()) / 1e6;
        if (result.error)
            state.SkipWithError(result.error->message.toStdString().c_str());
        benchmark::DoNotOptimize(result.tables.size());
    }
    const double runs = double(state.iterations());
    state.counters["baselineMs"] = baselineMs / runs;
    state.counters["readerMs"] = readerMs / runs;
    state.counters[ratioName] = readerMs / baselineMs;
}

// The CSV file against the baseline and, when python3 is there, against Python's csv module.
void compareCsv(benchmark::State &state, const QString &path)
{
    compare(state, path, csvBaseline, "csvVsBaseline");
    double python = 0;
    for (int run = 0; run < 3; ++run)
        python += pythonCsvMs(path);
    if (python > 0) {
        state.counters["pythonMs"] = python / 3;
        state.counters["csvVsPython"] = state.counters["readerMs"] / (python / 3);
    }
}

void BM_QuotedCsv(benchmark::State &state)
{
    compareCsv(state, files().csv);
}

void BM_PlainCsv(benchmark::State &state)
{
    compareCsv(state, files().plainCsv);
}

void BM_Workbook(benchmark::State &state)
{
    compare(state, files().xlsx, xlsxBaseline, "xlsxVsBaseline");
}

void BM_WideRow(benchmark::State &state)
{
    compare(state, files().wideRow, xlsxBaseline, "xlsxVsBaseline");
}

} // namespace

BENCHMARK(BM_QuotedCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_PlainCsv)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Workbook)->Unit(benchmark::kMillisecond)->Iterations(5);
BENCHMARK(BM_WideRow)->Unit(benchmark::kMillisecond)->Iterations(2);

BENCHMARK_MAIN();
