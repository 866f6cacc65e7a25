// Under a file-size limit (ulimit -f) a write past it fails and is said; none of the programs dies
// of SIGXFSZ: the window, the probe and kelo_host each run with a real RLIMIT_FSIZE set in the
// child before it starts.
#include "support/Paths.h"
#include "support/ProbeProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <sys/resource.h>

namespace {

// A program of this build with its own home and the limit, started.
void startLimited(QProcess &process, const QString &program, const QStringList &arguments,
    const QString &home, rlim_t limitBytes)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("XDG_DATA_HOME"), home + QStringLiteral("/.local/share"));
    environment.insert(QStringLiteral("XDG_CACHE_HOME"), home + QStringLiteral("/.cache"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("KELO_STARTUP_TRACE"), QStringLiteral("1"));
    process.setProcessEnvironment(environment);
    process.setChildProcessModifier([limitBytes] {
        const rlimit limit { limitBytes, limitBytes };
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    process.start(TestSupport::buildPath(program), arguments);
    ASSERT_TRUE(process.waitForStarted()) << process.errorString().toStdString();
}

TEST(FileSizeLimit, AWritePastTheLimitFailsAndIsSaidByEveryProgram)
{
    QTemporaryDir scratch;
    ASSERT_TRUE(scratch.isValid());

    // The probe: a file written whole, or not at all.
    const QString folder = scratch.filePath(QStringLiteral("out"));
    ASSERT_TRUE(QDir().mkpath(folder));
    QFile input(scratch.filePath(QStringLiteral("input.bin")));
    ASSERT_TRUE(input.open(QIODevice::WriteOnly));
    input.write(QByteArray(1024 * 1024, 'k'));
    input.close();
    {
        QProcess probe;
        startLimited(probe, QStringLiteral("kelo-probe"),
            { QStringLiteral("devtools"), QStringLiteral("base64-encode"), QStringLiteral("--file"),
                input.fileName(), QStringLiteral("--out"), folder + QStringLiteral("/out.txt") },
            scratch.filePath(QStringLiteral("probe-home")), 256 * 1024);
        ASSERT_TRUE(probe.waitForFinished(120000));
        EXPECT_EQ(probe.exitStatus(), QProcess::NormalExit) << "not ended by SIGXFSZ";
        const nlohmann::json answer
            = nlohmann::json::parse(probe.readAllStandardOutput(), nullptr, false);
        EXPECT_EQ(answer.value("error", std::string()), "文件超出大小限制") << answer.dump();
        EXPECT_TRUE(QDir(folder).entryList(QDir::Files | QDir::Hidden).isEmpty())
            << "no part of the file, no temporary file";
    }

    // kelo_host: its database cannot grow past a few kilobytes; the clip is answered as failed.
    {
        QProcess host;
        startLimited(host, QStringLiteral("kelo_host"), { QStringLiteral("--test") },
            scratch.filePath(QStringLiteral("host-home")), 4096);
        ASSERT_TRUE(host.waitForFinished(120000));
        EXPECT_EQ(host.exitStatus(), QProcess::NormalExit) << "not ended by SIGXFSZ";
        EXPECT_EQ(host.exitCode(), 0);
        EXPECT_TRUE(host.readAllStandardOutput().contains("\"success\": false"));
    }

    // The window: its database cannot be set up; it says so and runs on until it is closed.
    {
        QProcess window;
        startLimited(window, QStringLiteral("kelo"), {},
            scratch.filePath(QStringLiteral("window-home")), 16 * 1024);
        ASSERT_TRUE(TestSupport::waitForLine(window, "first-paint"))
            << window.readAllStandardError().toStdString();
        window.write("close\n");
        ASSERT_TRUE(window.waitForFinished(120000));
        EXPECT_EQ(window.exitStatus(), QProcess::NormalExit) << "not ended by SIGXFSZ";
        EXPECT_EQ(window.exitCode(), 0);
    }
}

} // namespace
