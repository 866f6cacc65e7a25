// kelo-probe's developer tools run as a person would from a shell: hashing, encoding or formatting
// what is not a regular file (a FIFO nobody writes to, a device without end) answers at once with
// the reason; a local time the clocks skipped says why it names no moment.
#include "support/ProbeProcess.h"

#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <sys/stat.h>

TEST(DevToolsProbe, ReadersOfAFileRefuseWhatIsNotARegularFile)
{
    QTemporaryDir home;
    const QString fifo = home.filePath(QStringLiteral("pipe"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString out = home.filePath(QStringLiteral("out.txt"));
    const QString file = QStringLiteral("--file");
    const struct
    {
        QStringList before; // the words before the path, and after it
        QStringList after;
        std::string error;
    } verbs[] = {
        { { QStringLiteral("hash-file") }, {}, "只能计算普通文件的哈希" },
        { { QStringLiteral("base64-encode"), file }, {}, "不是普通文件" },
        { { QStringLiteral("base64-encode"), file }, { QStringLiteral("--out"), out },
            "不是普通文件" },
        { { QStringLiteral("base64-decode"), file }, {}, "不是普通文件" },
        { { QStringLiteral("json-format"), file }, {}, "不是普通文件" },
    };
    for (const QString &path : { fifo, QStringLiteral("/dev/zero") }) {
        for (const auto &[before, after, error] : verbs) {
            const QStringList args = QStringList { QStringLiteral("devtools") } + before
                + QStringList { path } + after;
            const TestSupport::ProbeOutput probe = TestSupport::runProbe(home.path(), args);
            EXPECT_EQ(probe.json()["error"], error)
                << args.join(u' ').toStdString() << probe.err.toStdString();
        }
    }
    EXPECT_FALSE(QFile::exists(out));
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
