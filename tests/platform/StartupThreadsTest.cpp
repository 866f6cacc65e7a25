// Qt's main thread, the one whose event loop gets the window's input, is the thread that runs
// main(), whatever the threads started before the application object do and in whatever order.
#include "platform/StartupThreads.h"

#include "support/Paths.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>

#include <gtest/gtest.h>

TEST(StartupThreads, QtsMainThreadIsTheThreadThatRunsMainEvenWhenAWorkerTouchesQtFirst)
{
    QProcess start;
    start.start(TestSupport::buildPath(QStringLiteral("tests/startup_threads_program")), {});
    ASSERT_TRUE(start.waitForFinished(120000)) << start.errorString().toStdString();
    const QString errors = QString::fromLocal8Bit(start.readAllStandardError());
    EXPECT_EQ(start.readAllStandardOutput().trimmed(), QByteArray("main")) << errors.toStdString();
    EXPECT_EQ(start.exitCode(), 0);
    EXPECT_FALSE(errors.contains(QStringLiteral("not created in the main() thread")))
        << errors.toStdString();
}

TEST(StartupThreads, TheApplicationsThreadsStartOnlyOnceQtIsClaimed)
{
    // The window's main() claims Qt first and starts its threads through that claim alone.
    QFile file(TestSupport::sourcePath(QStringLiteral("src/app/main.cpp")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QString source = QString::fromUtf8(file.readAll());
    const qsizetype body = source.indexOf(QStringLiteral("int main("));
    ASSERT_GE(body, 0);
    const QRegularExpression firstStatement(
        QStringLiteral(R"(\{\s*(?://[^\n]*\n\s*)*const StartupThreads threads;)"));
    EXPECT_TRUE(firstStatement.match(source, body).hasMatch())
        << "main() does not begin by making its StartupThreads";
    const QRegularExpression threadMade(QStringLiteral(
        R"(std::j?thread\s*\(|std::j?thread\s+\w+\s*[\({]|std::async|QThread::create)"));
    EXPECT_FALSE(threadMade.match(source).hasMatch())
        << "main() starts a thread other than through StartupThreads::start";
}
