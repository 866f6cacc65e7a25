// A second start of the program for the same account opens no second window over the same data:
// it hands its request to the running window and ends with 0.
#include "support/Paths.h"
#include "support/ProbeProcess.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

using TestSupport::waitForLine;

TEST(SecondStart, HandsItsPreviewToTheRunningWindowAndEnds)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    QFile note(folder.filePath(QStringLiteral("note.txt")));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("hello\n");
    note.close();

    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("KELO_STARTUP_TRACE"), QStringLiteral("1"));
    QProcess window;
    window.setProcessEnvironment(environment);
    window.start(TestSupport::buildPath(QStringLiteral("kelo")), {});
    ASSERT_TRUE(window.waitForStarted()) << window.errorString().toStdString();
    ASSERT_TRUE(waitForLine(window, "first-paint")) << window.readAllStandardError().toStdString();

    QProcess second;
    second.setProcessEnvironment(environment);
    // A relative file, as typed in another folder: the running window is told its whole path.
    second.setWorkingDirectory(folder.path());
    second.start(TestSupport::buildPath(QStringLiteral("kelo")),
        { QStringLiteral("--preview"), QStringLiteral("text"), QStringLiteral("note.txt") });
    ASSERT_TRUE(second.waitForFinished(120000));
    EXPECT_EQ(second.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(second.exitCode(), 0) << second.readAllStandardError().toStdString();
    EXPECT_FALSE(second.readAllStandardOutput().contains("first-paint")) << "no second window";
    EXPECT_TRUE(waitForLine(window, "request: preview text " + QFile::encodeName(note.fileName())));

    window.write("close\n");
    EXPECT_TRUE(window.waitForFinished(120000));
}

} // namespace
