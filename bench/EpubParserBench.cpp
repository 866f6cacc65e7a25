// The EPUB parser against the least any reader must do in the same process, on a 300-chapter book
// of about 20 MB:
// - a first open (safe unpack into a new cache folder and parse) against a bare libzip extraction
//   of the same archive (zip_fopen/zip_fread into files, no checks); target: firstVsBare <= 1.5;
// - a second open of the unchanged book (the unpacked folder reused, nothing inflated) against
//   the first; target: secondVsFirst <= 0.15.
// The book is made in a temporary folder when the bench starts. Each iteration times the three
// one after the other, so all see the same load.
// Run: build/bench/EpubParserBench
#include "features/previews/epub/EpubParserService.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>
#include <zip.h>

#include <memory>
#include <vector>

namespace {

struct Book
{
    std::unique_ptr<QTemporaryDir> folder;
    QString path;
};

Book &book()
{
    static Book instance;
    if (instance.folder)
        return instance;
    instance.folder = std::make_unique<QTemporaryDir>();
    instance.path = instance.folder->filePath(QStringLiteral("long.epub"));
    static std::vector<QByteArray> kept;
    QByteArray manifest;
    QByteArray spine;
    QByteArray nav;
    for (int i = 1; i <= 300; ++i) {
        const QByteArray id = "c" + QByteArray::number(i);
        manifest += "<item id=\"" + id + "\" href=\"Text/" + id
            + ".xhtml\" media-type=\"application/xhtml+xml\"/>";
        spine += "<itemref idref=\"" + id + "\"/>";
        nav += "<li><a href=\"Text/" + id + ".xhtml\">第 " + QByteArray::number(i) + " 回</a></li>";
        QByteArray chapter = "<?xml version=\"1.0\"?><html><head><title>" + id
            + "</title></head><body><h1>第 " + QByteArray::number(i) + " 回</h1>";
        // Varied text, so that it compresses as prose does rather than as one repeated line.
        quint32 seed = quint32(i) * 2654435761u;
        while (chapter.size() < 66000) {
            chapter += "<p>";
            for (int word = 0; word < 40; ++word) {
                seed = seed * 1664525u + 1013904223u;
                chapter += QString(QChar(0x4E00 + int(seed % 3000))).toUtf8();
                if (seed % 7 == 0)
                    chapter += "，";
            }
            chapter += "。</p>\n";
        }
        chapter += "</body></html>";
        kept.push_back(chapter);
    }
    kept.push_back("<?xml version=\"1.0\"?><container><rootfiles><rootfile "
                   "full-path=\"OEBPS/content.opf\"/></rootfiles></container>");
    kept.push_back(
        "<?xml version=\"1.0\"?><package version=\"3.0\"><metadata><dc:title>长篇</dc:title>"
        "</metadata><manifest><item id=\"nav\" href=\"nav.xhtml\" properties=\"nav\"/>"
        + manifest + "</manifest><spine>" + spine + "</spine></package>");
    kept.push_back("<html><body><nav epub:type=\"toc\"><ol>" + nav + "</ol></nav></body></html>");
    int error = 0;
    zip_t *zip
        = zip_open(QFile::encodeName(instance.path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    const auto add = [zip](const QByteArray &name, const QByteArray &bytes) {
        zip_file_add(zip, name.constData(),
            zip_source_buffer(zip, bytes.constData(), zip_uint64_t(bytes.size()), 0), 0);
    };
    for (int i = 1; i <= 300; ++i)
        add("OEBPS/Text/c" + QByteArray::number(i) + ".xhtml", kept[size_t(i - 1)]);
    add("META-INF/container.xml", kept[300]);
    add("OEBPS/content.opf", kept[301]);
    add("OEBPS/nav.xhtml", kept[302]);
    if (zip_close(zip) != 0)
        qFatal("cannot write the book");
    return instance;
}

qint64 bareExtraction(const QString &archive, const QString &target)
{
    int error = 0;
    zip_t *zip = zip_open(QFile::encodeName(archive).constData(), ZIP_RDONLY, &error);
    qint64 written = 0;
    char buffer[256 * 1024];
    for (zip_int64_t i = 0; i < zip_get_num_entries(zip, 0); ++i) {
        const QString path
            = target + QLatin1Char('/') + QString::fromUtf8(zip_get_name(zip, zip_uint64_t(i), 0));
        QDir().mkpath(QFileInfo(path).absolutePath());
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly))
            continue;
        zip_file_t *member = zip_fopen_index(zip, zip_uint64_t(i), 0);
        zip_int64_t count;
        while ((count = zip_fread(member, buffer, sizeof buffer)) > 0)
            written += out.write(buffer, count);
        zip_fclose(member);
    }
    zip_discard(zip);
    return written;
}

void BM_OpenBook(benchmark::State &state)
{
    const QString path = book().path;
    double bareMs = 0;
    double firstMs = 0;
    double secondMs = 0;
    for (auto _ : state) {
        QTemporaryDir scratch;
        QElapsedTimer timer;
        timer.start();
        benchmark::DoNotOptimize(bareExtraction(path, scratch.filePath(QStringLiteral("bare"))));
        bareMs += double(timer.nsecsElapsed()) / 1e6;
        const QString cache = scratch.filePath(QStringLiteral("cache"));
        timer.restart();
        const auto first = EpubParserService::parseEpub(path, cache);
        firstMs += double(timer.nsecsElapsed()) / 1e6;
        timer.restart();
        const auto second = EpubParserService::parseEpub(path, cache);
        secondMs += double(timer.nsecsElapsed()) / 1e6;
        if (!std::holds_alternative<EpubBookModel>(first)
            || !std::holds_alternative<EpubBookModel>(second)
            || std::get<EpubBookModel>(second).chapters.size() != 300)
            state.SkipWithError("the book did not parse");
    }
    const double runs = double(state.iterations());
    state.counters["bareMs"] = bareMs / runs;
    state.counters["firstMs"] = firstMs / runs;
    state.counters["secondMs"] = secondMs / runs;
    state.counters["firstVsBare"] = firstMs / bareMs;
    state.counters["secondVsFirst"] = secondMs / firstMs;
}

} // namespace

BENCHMARK(BM_OpenBook)->Unit(benchmark::kMillisecond)->Iterations(3);

BENCHMARK_MAIN();
