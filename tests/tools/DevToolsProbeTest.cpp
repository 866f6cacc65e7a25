// kelo-probe's developer tools run as a person would from a shell: hashing what is not a regular
// file (a FIFO nobody writes to, a device without end) answers at once with the reason; a local
// time the clocks skipped says why it names no moment.
#include "support/ProbeProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(DevToolsProbe, HashFileRefusesWhatIsNotARegularFile)
{
    QTemporaryDir home;
    const QString fifo = home.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    for (const QString &path : { fifo, QStringLiteral("/dev/zero") }) {
        const TestSupport::ProbeOutput probe = TestSupport::runProbe(
            home.path(), { QStringLiteral("devtools"), QStringLiteral("hash-file"), path });
        ASSERT_EQ(probe.exitCode, 0) << path.toStdString() << probe.err.toStdString();
        const nlohmann::json answer = probe.json();
        EXPECT_EQ(answer["error"], std::string("只能计算普通文件的哈希")) << path.toStdString();
    }
}

TEST(DevToolsProbe, ADateInADaylightSavingGapSaysWhy)
{
    QTemporaryDir home;
    const QByteArray testZone = qgetenv("TZ");
    qputenv("TZ", "Europe/Berlin");
    for (const char *verb : { "date", "date-to-timestamp" }) {
        const TestSupport::ProbeOutput probe = TestSupport::runProbe(home.path(),
            { QStringLiteral("devtools"), QString::fromLatin1(verb),
                QStringLiteral("2024-03-31 02:30:00") });
        ASSERT_EQ(probe.exitCode, 0) << verb << probe.err.toStdString();
        const nlohmann::json answer = probe.json();
        EXPECT_EQ(answer["error"],
            std::string(
                "本地时区 (Europe/Berlin) 中不存在这一时刻：夏令时开始时时钟跳过了这段时间"))
            << verb;
    }
    const TestSupport::ProbeOutput later = TestSupport::runProbe(home.path(),
        { QStringLiteral("devtools"), QStringLiteral("date"),
            QStringLiteral("2024-03-31 03:30:00") });
    EXPECT_EQ(later.json()["seconds"], 1711848600);
    qputenv("TZ", testZone);
}
