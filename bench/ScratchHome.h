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
#include <functional>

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

// A benchmark's main(): the scratch home, the application object (QCoreApplication,
// QGuiApplication or QApplication), prepare() (the data the benchmarks read), every benchmark
// the command line asks for, then after() (figures printed under the table).
template<typename Application>
int runBenchmarksInScratchHome(int argc, char **argv, const std::function<void()> &prepare = {},
    const std::function<void()> &after = {})
{
    const ScratchHome home;
    Application application(argc, argv);
    if (prepare)
        prepare();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    if (after)
        after();
    return 0;
}
