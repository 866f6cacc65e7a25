// The captured output of a service: lines cut by reads, UTF-8 cut by reads, the 300-line bound.
#include "features/servicemonitor/ServiceLogStore.h"

#include <gtest/gtest.h>

namespace {
const QString kId = QStringLiteral("S");
}

TEST(ServiceLogStore, JoinsWhatReadsCutAndKeepsCarriageReturns)
{
    const QByteArray text = QStringLiteral("启动 ✓\r\n\nGET / 200\n半行").toUtf8();
    struct Case
    {
        const char *name;
        QList<QByteArray> reads;
    };
    // The same bytes in one read, byte by byte, and cut inside a three-byte character.
    QList<QByteArray> byteByByte;
    for (char byte : text)
        byteByByte.append(QByteArray(1, byte));
    const Case cases[] = {
        { "whole", { text } },
        { "byte by byte", byteByByte },
        { "inside a character", { text.left(2), text.mid(2, 3), text.mid(5) } },
    };
    for (const Case &c : cases) {
        ServiceLogStore store;
        for (const QByteArray &read : c.reads)
            store.appendOutput(kId, read);
        EXPECT_EQ(store.lines(kId), (QStringList { QStringLiteral("启动 ✓\r"), "GET / 200" }))
            << c.name << ": the unfinished line waits";
        store.finishOutput(kId);
        EXPECT_EQ(store.lines(kId).value(2), QStringLiteral("半行")) << c.name;
    }
}

TEST(ServiceLogStore, ReplacesInvalidBytesAndKeepsOwnLines)
{
    ServiceLogStore store;
    store.appendOutput(kId, QByteArray("ok \xff\xfe end\n"));
    store.appendText(kId, QStringLiteral("🟢 [Kelo] 正在启动服务: web (PID: 7)\n"));
    EXPECT_EQ(store.lines(kId),
        (QStringList { QStringLiteral("ok \uFFFD\uFFFD end"),
            QStringLiteral("🟢 [Kelo] 正在启动服务: web (PID: 7)") }));
    EXPECT_TRUE(store.lines(QStringLiteral("other")).isEmpty());
}

TEST(ServiceLogStore, KeepsTheNewest300LinesUntilCleared)
{
    ServiceLogStore store;
    QByteArray output;
    for (int line = 1; line <= 301; ++line)
        output += "line " + QByteArray::number(line) + '\n';
    store.appendOutput(kId, output);
    const QStringList lines = store.lines(kId);
    ASSERT_EQ(lines.size(), 300);
    EXPECT_EQ(lines.first(), QStringLiteral("line 2"));
    EXPECT_EQ(lines.last(), QStringLiteral("line 301"));
    store.clear(kId);
    EXPECT_TRUE(store.lines(kId).isEmpty());
    store.appendText(kId, QStringLiteral("again"));
    EXPECT_EQ(store.lines(kId), QStringList { QStringLiteral("again") });
}

TEST(ServiceLogStore, SplitsLongLinesBetweenCharactersSoAFloodStaysBounded)
{
    // 12 MB without line feeds, 3-byte characters in reads that cut them, then a line feed.
    const QByteArray flood = QStringLiteral("中").toUtf8().repeated(4'000'000);
    ServiceLogStore store;
    for (qsizetype at = 0; at < flood.size(); at += 30'001)
        store.appendOutput(kId, flood.mid(at, 30'001));
    store.appendOutput(kId, "\n");
    const QStringList lines = store.lines(kId);
    ASSERT_EQ(lines.size(), ServiceLogStore::kMaxLines);
    for (const QString &line : lines) {
        EXPECT_LE(line.toUtf8().size(), ServiceLogStore::kMaxLineBytes);
        EXPECT_FALSE(line.contains(QChar(0xFFFD))) << "never cut inside a character";
    }
    EXPECT_EQ(lines.first().toUtf8().size(), ServiceLogStore::kMaxLineBytes - 1);
    EXPECT_TRUE(flood.endsWith(lines.join(QString()).toUtf8())) << "the newest text, whole";

    // A long line that arrives whole is split the same way; short lines stay as they are.
    ServiceLogStore whole;
    whole.appendOutput(kId, QByteArray(40'000, 'x') + "\nshort\n");
    EXPECT_EQ(whole.lines(kId),
        (QStringList { QString(16'384, 'x'), QString(16'384, 'x'), QString(7'232, 'x'),
            QStringLiteral("short") }));
}
