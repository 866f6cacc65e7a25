// Start-up to the first painted frame, resident memory once idle, and exit after the window is
// closed: the application with an empty database, 10,000 and 100,000 realistic memos
// (RealisticMemos.h), one memo of a 2 MB line with a 2 MB tag, and 10,000 stored mind maps,
// flowcharts or UI designs (StoredDiagrams.h), against a bare Qt window of the
// same size (BareWindow) and the same window showing one line of Chinese and Latin text
// (TextWindow: what any window with text pays for its fonts), every one started as a process the
// same way (KELO_STARTUP_TRACE=1, see platform/StartupTrace.h). Beside the wall time, each run
// reports the processor time its main thread had used by its first frame (KELO_STARTUP_MARKS=1):
// on a busy machine the wall times wander with the load, the processor times much less.
// Run: build/bench/StartupBench, under `xvfb-run -a` where there is no display (without any, the
// offscreen platform is used). The ratios the application is held to are printed at the end.
// With KELO_BENCH_HOMES=<folder> the seeded homes are kept there and reused by later runs (and
// can be used to profile the application by hand); otherwise they live in a temporary folder.
#include "RealisticMemos.h"
#include "StoredDiagrams.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <optional>

namespace {

struct Run
{
    double firstPaintSeconds = 0;
    double firstPaintCpuMs = 0; // of the main thread, up to its first frame
    double residentMiB = 0; // once idle
    double exitSeconds = 0; // from the close request to the end of the process
};

std::map<std::string, std::vector<Run>> g_runs;
QString g_homesPath;

QString binary(const QString &name)
{
    const QString here = QCoreApplication::applicationDirPath();
    return QFileInfo::exists(here + QLatin1Char('/') + name) ? here + QLatin1Char('/') + name
                                                             : here + QStringLiteral("/../") + name;
}

QProcessEnvironment environmentFor(const QString &home)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("KELO_STARTUP_TRACE"), QStringLiteral("1"));
    environment.insert(QStringLiteral("KELO_STARTUP_MARKS"), QStringLiteral("1"));
    if (!environment.contains(QStringLiteral("DISPLAY"))
        && !environment.contains(QStringLiteral("WAYLAND_DISPLAY")))
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    return environment;
}

// A home whose database holds count memos (created by kelo-probe, as the application would).
QString homeWith(int count)
{
    const QString home = g_homesPath + QStringLiteral("/home-%1").arg(count);
    if (QFileInfo::exists(home))
        return home;
    QDir().mkpath(home);
    QProcess init;
    init.setProcessEnvironment(environmentFor(home));
    init.setStandardOutputFile(QProcess::nullDevice());
    init.start(binary(QStringLiteral("kelo-probe")), { QStringLiteral("init") });
    if (!init.waitForFinished(60000) || init.exitCode() != 0) {
        std::fprintf(stderr, "kelo-probe init failed\n");
        std::exit(1);
    }
    if (count > 0) {
        sqlite3 *db = nullptr;
        const QByteArray path = QFile::encodeName(home + QStringLiteral("/Kelo/kelo.sqlite"));
        const bool seeded = sqlite3_open(path.constData(), &db) == SQLITE_OK
            && RealisticMemos::seed(db, count, home + QStringLiteral("/Kelo/attachments"));
        sqlite3_close(db);
        if (!seeded) {
            std::fprintf(stderr, "seeding %d memos failed\n", count);
            std::exit(1);
        }
    }
    return home;
}

// A home whose database holds 10,000 stored diagrams of the kind (StoredDiagrams.h) besides the
// empty home's data: the first frame must not wait for reading them.
QString homeWithDiagrams(StoredDiagrams::Kind kind)
{
    const QString home = homeWith(0) + QStringLiteral("-%1").arg(int(kind));
    if (QFileInfo::exists(home))
        return home;
    QDir().mkpath(home + QStringLiteral("/Kelo"));
    QFile::copy(homeWith(0) + QStringLiteral("/Kelo/kelo.sqlite"),
        home + QStringLiteral("/Kelo/kelo.sqlite"));
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(home + QStringLiteral("/Kelo/kelo.sqlite"));
    const bool seeded
        = sqlite3_open(path.constData(), &db) == SQLITE_OK && StoredDiagrams::seed(db, kind, 10000);
    sqlite3_close(db);
    if (!seeded) {
        std::fprintf(stderr, "seeding 10,000 %s failed\n", StoredDiagrams::name(kind));
        std::exit(1);
    }
    return home;
}

// A home whose one memo is a browser clip of 2 MB without a line break or a space, with a tag of
// 2 MB: the first frame must not wait for laying either out.
QString homeWithLongClip()
{
    const QString home = homeWith(0) + QStringLiteral("-long-clip");
    if (QFileInfo::exists(home))
        return home;
    QDir().mkpath(home + QStringLiteral("/Kelo"));
    QFile::copy(homeWith(0) + QStringLiteral("/Kelo/kelo.sqlite"),
        home + QStringLiteral("/Kelo/kelo.sqlite"));
    constexpr qsizetype kLength = 2 * 1024 * 1024;
    QString line(kLength, QLatin1Char('x'));
    for (qsizetype i = 0; i < kLength; i += 7)
        line[i] = QChar(char16_t(u'a' + i % 26));
    sqlite3 *db = nullptr;
    const QByteArray path = QFile::encodeName(home + QStringLiteral("/Kelo/kelo.sqlite"));
    bool stored = sqlite3_open(path.constData(), &db) == SQLITE_OK;
    if (stored) {
        SqlStatement insert(db,
            "INSERT INTO memos (id, content, images_json, tags_json, is_pinned, created_at, "
            "updated_at) VALUES ('LONG-CLIP', ?, '[]', ?, 0, ?, ?);");
        const double now = Date::now().secondsSince1970;
        stored = insert.bind(1, line)
                     .bind(2, JsonStringList::encode({ QString(kLength, QChar(u'标')) }))
                     .bind(3, now)
                     .bind(4, now)
                     .execute();
    }
    sqlite3_close(db);
    if (!stored) {
        std::fprintf(stderr, "storing the long clip failed\n");
        std::exit(1);
    }
    return home;
}

std::optional<qint64> procField(qint64 pid, const char *file, const QByteArray &key)
{
    QFile status(QStringLiteral("/proc/%1/%2").arg(pid).arg(QLatin1String(file)));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith(key))
            return line.mid(key.size()).trimmed().split(' ').value(0).toLongLong();
    }
    return std::nullopt;
}

// User and system CPU ticks of the process.
std::optional<qint64> cpuTicks(qint64 pid)
{
    QFile stat(QStringLiteral("/proc/%1/stat").arg(pid));
    if (!stat.open(QIODevice::ReadOnly))
        return std::nullopt;
    const QByteArray text = stat.readAll();
    const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
    if (fields.size() < 13)
        return std::nullopt;
    return fields.at(11).toLongLong() + fields.at(12).toLongLong();
}

// The main thread's processor time at the mark the first frame writes
// ("mark <ms> first-paint said (cpu <ms>)"), or 0 without it.
double firstPaintCpuMs(const QByteArray &errors)
{
    for (const QByteArray &line : errors.split('\n')) {
        if (!line.startsWith("mark ") || !line.contains(" first-paint said (cpu "))
            continue;
        const qsizetype from = line.indexOf("(cpu ") + 5;
        return line.mid(from, line.indexOf(')', from) - from).toDouble();
    }
    return 0;
}

bool waitForLine(QProcess &process, const QByteArray &line, int timeoutMs)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        while (process.canReadLine()) {
            if (process.readLine().trimmed() == line)
                return true;
        }
        if (!process.waitForReadyRead(int(std::max<qint64>(1, deadline.remainingTime()))))
            return false;
    }
    return false;
}

Run runOnce(const QString &program, const QString &home)
{
    QProcess process;
    process.setProcessEnvironment(environmentFor(home));
    process.setProcessChannelMode(QProcess::SeparateChannels);
    Run run;
    QElapsedTimer timer;
    timer.start();
    process.start(program, {});
    if (!waitForLine(process, "first-paint", 120000)) {
        std::fprintf(stderr, "%s never painted\n", qPrintable(program));
        process.kill();
        process.waitForFinished();
        std::exit(1);
    }
    run.firstPaintSeconds = double(timer.nsecsElapsed()) / 1e9;

    // Idle: no CPU time spent for half a second (loading, counting, thumbnails done).
    const qint64 pid = process.processId();
    QByteArray errors;
    std::optional<qint64> ticks = cpuTicks(pid);
    QDeadlineTimer patience(60000);
    int quiet = 0;
    while (quiet < 5 && !patience.hasExpired()) {
        QThread::msleep(100);
        // Polling reads the pipes, so the program's standard error never fills up.
        process.waitForReadyRead(0);
        errors += process.readAllStandardError();
        const std::optional<qint64> now = cpuTicks(pid);
        quiet = now == ticks ? quiet + 1 : 0;
        ticks = now;
    }
    run.residentMiB = double(procField(pid, "status", "VmRSS:").value_or(0)) / 1024;
    run.firstPaintCpuMs = firstPaintCpuMs(errors + process.readAllStandardError());

    timer.restart();
    process.write("close\n");
    if (!process.waitForFinished(30000)) {
        std::fprintf(stderr, "%s did not end after close\n", qPrintable(program));
        process.kill();
        process.waitForFinished();
    }
    run.exitSeconds = double(timer.nsecsElapsed()) / 1e9;
    return run;
}

void measure(
    benchmark::State &state, const std::string &name, const QString &program, const QString &home)
{
    for (auto _ : state) {
        const Run run = runOnce(program, home);
        state.SetIterationTime(run.firstPaintSeconds);
        g_runs[name].push_back(run);
    }
    const std::vector<Run> &runs = g_runs[name];
    double resident = 0, exit = 0;
    std::vector<double> cpu;
    for (const Run &run : runs) {
        cpu.push_back(run.firstPaintCpuMs);
        resident += run.residentMiB;
        exit += run.exitSeconds;
    }
    std::sort(cpu.begin(), cpu.end());
    state.counters["cpu_ms"] = cpu[cpu.size() / 2];
    state.counters["rss_MiB"] = resident / double(runs.size());
    state.counters["exit_ms"] = exit * 1000 / double(runs.size());
}

void BM_BareWindow(benchmark::State &state)
{
    measure(state, "bare window", binary(QStringLiteral("BareWindow")), homeWith(0));
}

void BM_TextWindow(benchmark::State &state)
{
    measure(state, "text window", binary(QStringLiteral("TextWindow")), homeWith(0));
}

void BM_Kelo(benchmark::State &state)
{
    const int memos = int(state.range(0));
    measure(
        state, "kelo " + std::to_string(memos), binary(QStringLiteral("kelo")), homeWith(memos));
}

void BM_KeloDiagrams(benchmark::State &state)
{
    const auto kind = StoredDiagrams::Kind(state.range(0));
    measure(state, std::string("kelo 10000 ") + StoredDiagrams::name(kind),
        binary(QStringLiteral("kelo")), homeWithDiagrams(kind));
}

void BM_KeloLongClip(benchmark::State &state)
{
    measure(state, "kelo long clip", binary(QStringLiteral("kelo")), homeWithLongClip());
}

BENCHMARK(BM_BareWindow)->Iterations(7)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_TextWindow)->Iterations(7)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_Kelo)
    ->Arg(0)
    ->Arg(10000)
    ->Arg(100000)
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();
BENCHMARK(BM_KeloLongClip)->Iterations(7)->Unit(benchmark::kMillisecond)->UseManualTime();
BENCHMARK(BM_KeloDiagrams)
    ->Arg(int(StoredDiagrams::Kind::mindMaps))
    ->Arg(int(StoredDiagrams::Kind::flowcharts))
    ->Arg(int(StoredDiagrams::Kind::designs))
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime();

double median(const std::vector<Run> &runs, double Run::*field)
{
    std::vector<double> values;
    for (const Run &run : runs)
        values.push_back(run.*field);
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    return values[values.size() / 2];
}

void printRatios()
{
    const auto value
        = [](const char *name, double Run::*field) { return median(g_runs[name], field); };
    const auto line = [](const char *what, double a, double b, const char *unit) {
        if (a > 0 && b > 0)
            std::printf("  %-52s %8.3f %s / %8.3f %s = %5.2fx\n", what, a, unit, b, unit, a / b);
    };
    const auto first = &Run::firstPaintSeconds;
    std::printf("\nMedians of one run:\n");
    line("first paint, 100,000 memos / empty (held to 1.5x)", value("kelo 100000", first),
        value("kelo 0", first), "s");
    line("first paint, 10,000 memos / empty", value("kelo 10000", first), value("kelo 0", first),
        "s");
    line("first paint, a 2 MB line and a 2 MB tag / empty (held to 1.5x)",
        value("kelo long clip", first), value("kelo 0", first), "s");
    line("first paint, 10,000 mind maps / empty (held to 1.2x)",
        value("kelo 10000 mind maps", first), value("kelo 0", first), "s");
    line("first paint, 10,000 flowcharts / empty (held to 1.2x)",
        value("kelo 10000 flowcharts", first), value("kelo 0", first), "s");
    line("first paint, 10,000 designs / empty (held to 1.2x)", value("kelo 10000 designs", first),
        value("kelo 0", first), "s");
    line("first paint, empty / bare window (held to 1.5x)", value("kelo 0", first),
        value("bare window", first), "s");
    line("first paint, empty / window with one line of text", value("kelo 0", first),
        value("text window", first), "s");
    line("first paint, window with one line of text / bare window", value("text window", first),
        value("bare window", first), "s");
    const auto cpu = &Run::firstPaintCpuMs;
    line("main-thread CPU to first paint, empty / bare window", value("kelo 0", cpu),
        value("bare window", cpu), "ms");
    line("main-thread CPU to first paint, empty / text window", value("kelo 0", cpu),
        value("text window", cpu), "ms");
    line("resident, 10,000 memos / empty (held to 2x)", value("kelo 10000", &Run::residentMiB),
        value("kelo 0", &Run::residentMiB), "MiB");
    line("resident, empty / bare window", value("kelo 0", &Run::residentMiB),
        value("bare window", &Run::residentMiB), "MiB");
    line("exit after close, empty / bare window", value("kelo 0", &Run::exitSeconds),
        value("bare window", &Run::exitSeconds), "s");
    std::printf(
        "  exit after close (held to 0.25 s): empty %.3f s, 10,000 %.3f s, 100,000 %.3f s\n",
        value("kelo 0", &Run::exitSeconds), value("kelo 10000", &Run::exitSeconds),
        value("kelo 100000", &Run::exitSeconds));
}

} // namespace

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir homes(QDir::tempPath() + QStringLiteral("/kelo-startup-bench-XXXXXX"));
    const QString kept = qEnvironmentVariable("KELO_BENCH_HOMES");
    if (!kept.isEmpty()) {
        QDir().mkpath(kept);
        g_homesPath = QDir(kept).absolutePath();
    } else {
        g_homesPath = homes.path();
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    printRatios();
    return 0;
}
