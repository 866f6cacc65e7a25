#pragma once

// A scratch home for a benchmark, so the user's own data is never touched: HOME and the XDG
// configuration and data folders point into a temporary folder, removed again at the end, and
// Qt paints offscreen unless told otherwise. Processes the benchmark starts inherit all of it.
// Make it first in main(), before the application object, or let runBenchmarksInScratchHome
// make both.

#include <QDir>
#include <QFile>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <type_traits>

class ScratchHome final
{
public:
    ScratchHome()
    {
        setVariable("HOME", m_folder.path());
        setVariable("XDG_CONFIG_HOME", m_folder.path() + QStringLiteral("/.config"));
        setVariable("XDG_DATA_HOME", m_folder.path() + QStringLiteral("/.local/share"));
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    ScratchHome(const ScratchHome &) = delete;
    ScratchHome &operator=(const ScratchHome &) = delete;

private:
    static void setVariable(const char *name, const QString &path)
    {
        setenv(name, QFile::encodeName(path).constData(), 1);
    }

    QTemporaryDir m_folder { QDir::tempPath() + QStringLiteral("/kelo-bench-home-XXXXXX") };
};

// The application of a benchmark that needs none: it starts processes or reads files only.
struct NoApplication
{
    NoApplication(int &, char **) { }
};

// What a benchmark's main() does before or after its benchmarks where it has nothing to do.
struct NothingToDo
{
    void operator()() const { }
};

// A benchmark's main(): the scratch home, the application object (QCoreApplication,
// QGuiApplication, QApplication or NoApplication), google benchmark's flags, prepare() (the data
// the benchmarks read; a prepare that returns false has said why and ends main with 1 before any
// benchmark runs), every benchmark the command line asks for, then after() (figures printed under
// the table, fixtures that go before the application).
template<typename Application, typename Prepare = NothingToDo, typename After = NothingToDo>
int runBenchmarksInScratchHome(int argc, char **argv, Prepare &&prepare = {}, After &&after = {})
{
    const ScratchHome home;
    Application application(argc, argv);
    benchmark::Initialize(&argc, argv);
    if constexpr (std::is_same_v<std::invoke_result_t<Prepare &>, bool>) {
        if (!prepare())
            return 1;
    } else {
        prepare();
    }
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    after();
    return 0;
}
