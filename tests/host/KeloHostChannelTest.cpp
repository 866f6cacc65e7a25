// kelo_host over real pipes: framing, the actions and their replies, the heartbeat file and the
// command line.
#include "host/HostHarness.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/inotify.h>
#include <sys/ioctl.h>
#include <unistd.h>

using namespace HostHarness;
using nlohmann::json;

namespace {

const json kPing = { { "action", "ping" } };

// A missing file gives a JSON null, whose ["action"] is null again and equals no string, so a
// caller can poll before the file exists. Malformed text gives a discarded value instead of an
// exception.
json readHeartbeat(const QString &home)
{
    QFile file(home + QStringLiteral("/Kelo/.extension_active"));
    if (!file.open(QIODevice::ReadOnly))
        return nullptr;
    return json::parse(file.readAll().toStdString(), nullptr, false);
}

// Builds nested JSON as plain text, in loops rather than by recursion, so the depth costs the test
// no stack: "[", "1", "]" and depth 3 give "[[[1]]]".
std::string nested(const char *open, const char *inner, const char *close, int depth)
{
    std::string text;
    text.reserve((std::strlen(open) + std::strlen(close)) * depth + std::strlen(inner));
    for (int i = 0; i < depth; ++i)
        text += open;
    text += inner;
    for (int i = 0; i < depth; ++i)
        text += close;
    return text;
}

// Bytes written to the process's standard input that it has not read yet (-1: unknown), read
// from the pipe itself.
int unreadInput(const QProcess &process)
{
    // On Linux, opening this entry gives a further descriptor for the same pipe. FIONREAD counts
    // the waiting bytes without taking them from the host.
    const QByteArray path = "/proc/" + QByteArray::number(process.processId()) + "/fd/0";
    const int pipe = ::open(path.constData(), O_RDONLY | O_NONBLOCK);
    if (pipe < 0)
        return -1;
    int bytes = -1;
    if (::ioctl(pipe, FIONREAD, &bytes) != 0)
        bytes = -1;
    ::close(pipe);
    return bytes;
}

// Makes the Kelo folder in advance, for tests that look at the heartbeat: a ping or getStats alone
// is expected not to create the folder.
QString homeWithDataFolder(const QString &name)
{
    const QString home = freshHome(name);
    QDir().mkpath(home + QStringLiteral("/Kelo"));
    return home;
}

} // namespace

// The input closes before a length prefix has begun. That counts as a normal end of the
// connection, so the status is 0 and nothing is printed or created.
TEST(KeloHostChannel, InputThatEndsAtOnceEndsQuietly)
{
    const QString home = freshHome(QStringLiteral("empty-input"));
    const HostRun run = runHost(home, {});
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.out.isEmpty());
    EXPECT_FALSE(QDir(home + QStringLiteral("/Kelo")).exists());
}

TEST(KeloHostChannel, AnswersEveryActionInOrderFromOneWrite)
{
    const QString home = homeWithDataFolder(QStringLiteral("actions"));
    // The frames are joined, so the host may find several in one read and has to split them by
    // their lengths. The two getStats around the clip show the count going from 0 to 1, and "Ping"
    // shows that action names are case-sensitive.
    const QByteArray input = frame(kPing) + frame(json { { "action", "getStats" } })
        + frame(saveMemo({ { "text", "first #clip" } })) + frame(json { { "action", "getStats" } })
        + frame(json { { "action", "Ping" } });
    // The browser starts a native host with the calling extension's origin as its first argument;
    // this must not be taken for an option.
    const HostRun run = runHost(home, input, { { QStringLiteral("chrome-extension://abc/") } });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.framesComplete);
    ASSERT_EQ(run.replies.size(), 5u);

    const std::string kelo = (home + QStringLiteral("/Kelo")).toStdString();
    const json &ping = run.replies[0];
    EXPECT_EQ(ping["success"], true);
    EXPECT_EQ(ping["version"], "1.0.0");
    EXPECT_EQ(ping["databasePath"], kelo + "/kelo.sqlite");
    EXPECT_EQ(ping["attachmentsPath"], kelo + "/attachments");
    // The start and end are compared, which leaves the text between the brackets free to vary.
    const std::string message = ping["message"];
    EXPECT_TRUE(message.starts_with("Kelo Native Host (")) << message;
    EXPECT_TRUE(message.ends_with("原生版) 运行正常")) << message;

    // Compares the whole object, so an additional key in the reply fails the test as well.
    EXPECT_EQ(run.replies[1],
        (json {
            { "success", true }, { "memosCount", 0 }, { "databasePath", kelo + "/kelo.sqlite" } }));
    EXPECT_EQ(run.replies[2]["success"], true);
    EXPECT_EQ(run.replies[3]["memosCount"], 1);
    EXPECT_EQ(run.replies[4], (json { { "success", false }, { "error", "未知指令: Ping" } }));
}

TEST(KeloHostChannel, GetStatsBeforeTheDataFolderExistsCreatesNothing)
{
    const QString home = freshHome(QStringLiteral("stats-no-folder"));
    // The ping follows getStats so that the check on the folder covers both actions and the
    // heartbeat each of them would leave.
    const HostRun run = runHost(home, frame(json { { "action", "getStats" } }) + frame(kPing));
    ASSERT_EQ(run.replies.size(), 2u);
    EXPECT_EQ(run.replies[0]["success"], true);
    EXPECT_EQ(run.replies[0]["memosCount"], 0);
    EXPECT_EQ(run.replies[1]["success"], true);
    // Neither the database nor the heartbeat made the folder appear.
    EXPECT_FALSE(QDir(home + QStringLiteral("/Kelo")).exists());
}

TEST(KeloHostChannel, UnreadableMessageEndsTheConnectionWithoutReply)
{
    struct Case
    {
        const char *name;
        QByteArray bad;
    };
    // The ping sent after the bad bytes is read as part of them, which the numbers allow for. A
    // ping body is 17 bytes, its frame 21. The cut body declares 40 bytes but finds 17 + 21 = 38,
    // so it stays short; 38 or less would be filled by the next frame. The cut prefix 05 00 takes
    // 11 00 from the next one, which is 1114117 in little-endian order, with 19 bytes left.
    const Case cases[] = {
        { "zero length", lengthPrefix(0) },
        { "length cut short", QByteArray("\x05\x00", 2) },
        { "body cut short", lengthPrefix(40) + QByteArray("{\"action\":\"ping\"}") },
        { "array body", frame(QByteArray("[1,2,3]")) },
        { "string body", frame(QByteArray("\"ping\"")) },
        { "invalid json", frame(QByteArray("{\"action\": ping}")) },
        { "invalid utf-8", frame(QByteArray("{\"action\":\"p\xff\xfe\"}")) },
        { "over the 64 MiB limit", lengthPrefix(64u * 1024 * 1024 + 1) + QByteArray(100, ' ') },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // The folder is emptied for each case, so no heartbeat from an earlier case remains.
        const QString home = homeWithDataFolder(QStringLiteral("bad-frame"));
        // A good message before, another after: only the first is answered.
        const HostRun run = runHost(home, frame(kPing) + c.bad + frame(kPing));
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_TRUE(run.framesComplete);
        // One reply means that the ping before the bad bytes was answered and that the host did
        // not try to find the next frame after them.
        ASSERT_EQ(run.replies.size(), 1u);
        EXPECT_EQ(run.replies[0]["success"], true);
    }
}

TEST(KeloHostChannel, HugeDeclaredLengthEndsAtOnceWhileTheInputStaysOpen)
{
    // The first value is one byte over the limit. The second is the largest the prefix can hold,
    // and would be -1 if it were read as a signed number.
    for (const uint32_t length : { 64u * 1024 * 1024 + 1, 0xFFFFFFFFu }) {
        SCOPED_TRACE(length);
        const QString home = homeWithDataFolder(QStringLiteral("huge-length"));
        RunOptions options;
        options.closeInput = false; // the host must not sit waiting for gigabytes
        // With the input open, a host that waits for the declared bytes would never end. The
        // shorter limit reports that in 15 seconds instead of two minutes.
        options.timeoutMs = 15000;
        const HostRun run = runHost(home, frame(kPing) + lengthPrefix(length) + "{", options);
        EXPECT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        EXPECT_EQ(run.replies.size(), 1u);
    }
}

TEST(KeloHostChannel, MessageOfExactlyTheLimitIsAnswered)
{
    const QString home = homeWithDataFolder(QStringLiteral("limit"));
    // Padded with white space after the object, which JSON allows.
    std::string body = R"({"action":"ping"})";
    // The object is 17 bytes, so 67108864 - 17 = 67108847 spaces are added. The ping sent after
    // this frame shows that the host consumed exactly the declared length.
    body.append(64u * 1024 * 1024 - body.size(), ' ');
    ASSERT_EQ(body.size(), 64u * 1024 * 1024);
    const HostRun run = runHost(home, frame(QByteArray::fromStdString(body)) + frame(kPing));
    ASSERT_EQ(run.replies.size(), 2u);
    EXPECT_EQ(run.replies[0]["success"], true);
}

TEST(KeloHostChannel, FrameArrivingInPiecesIsReadWhole)
{
    const QString home = homeWithDataFolder(QStringLiteral("pieces"));
    // Uses QProcess directly because runHost() hands over the input in one write.
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    process.setProcessEnvironment(environment);
    process.start(hostPath(), {});
    ASSERT_TRUE(process.waitForStarted(kHostPatienceMs)) << process.errorString().toStdString();
    const QByteArray message = frame(kPing);
    // The frame has 21 bytes: 4 of length and 17 of body. The pieces are 2, 5 and 14 bytes long,
    // so the first cut falls inside the length and the second inside the body, 3 bytes in.
    for (const QByteArray &piece : { message.left(2), message.mid(2, 5), message.mid(7) }) {
        process.write(piece);
        // Moves the bytes from Qt's buffer into the pipe. Without this the pipe could look empty
        // because nothing had reached it yet, and the pieces could arrive together.
        process.waitForBytesWritten();
        // The host takes each piece before the next is written, so it reads the frame in parts.
        ASSERT_TRUE(QTest::qWaitFor([&] { return unreadInput(process) == 0; }, kHostPatienceMs));
    }
    process.closeWriteChannel();
    ASSERT_TRUE(waitWithEvents(process, kHostPatienceMs));
    bool complete = false;
    const auto replies = parseReplies(process.readAllStandardOutput(), complete);
    ASSERT_EQ(replies.size(), 1u);
    EXPECT_EQ(replies[0]["success"], true);
}

TEST(KeloHostChannel, MessageWithoutAStringActionIsAClip)
{
    const QString home = homeWithDataFolder(QStringLiteral("no-action"));
    // An action that is absent, an action that is a number, and a payload that is no object. Each
    // is still expected to be stored as a memo, and the shared home adds them up to three rows.
    for (const json &message :
        { json { { "payload", { { "text", "x" } } } }, json { { "action", 5 } },
            json { { "action", "saveMemo" }, { "payload", "not an object" } } }) {
        SCOPED_TRACE(message.dump());
        const HostRun run = runHost(home, frame(message));
        ASSERT_EQ(run.replies.size(), 1u);
        EXPECT_EQ(run.replies[0]["success"], true);
        EXPECT_TRUE(run.replies[0].contains("memoId"));
        EXPECT_EQ(readHeartbeat(home)["action"], "saveMemo");
    }
    EXPECT_EQ(readMemos(databasePath(home)).size(), 3u);
}

TEST(KeloHostChannel, HeartbeatRecordsEachMessageAsDispatched)
{
    const QString home = homeWithDataFolder(QStringLiteral("heartbeat"));
    const double before = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    // The second message follows within the same second, so its heartbeat may be held back. The
    // file read after the host has ended must still name it.
    const HostRun run = runHost(home, frame(kPing) + frame(json { { "action", "Ping" } }));
    ASSERT_EQ(run.replies.size(), 2u);

    QFile file(home + QStringLiteral("/Kelo/.extension_active"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    // No spaces or line breaks: the JSON is expected in its compact form.
    EXPECT_FALSE(bytes.contains(' '));
    EXPECT_FALSE(bytes.contains('\n'));
    const json heartbeat = json::parse(bytes.toStdString());
    ASSERT_EQ(heartbeat.size(), 3u);
    EXPECT_EQ(heartbeat["action"], "Ping"); // an unknown action under its own name
    ASSERT_TRUE(heartbeat["lastActive"].is_number_float());
    const double lastActive = heartbeat["lastActive"];
    // The host's time has to fall between the two clock readings of the test, with a second of
    // slack at either end.
    EXPECT_GE(lastActive, before - 1);
    EXPECT_LE(lastActive, QDateTime::currentMSecsSinceEpoch() / 1000.0 + 1);
    const QString timestamp = QString::fromStdString(heartbeat["timestamp"]);
    // Whole seconds in UTC, such as 2024-01-02T03:04:05Z, with no fraction and no offset.
    EXPECT_TRUE(QRegularExpression(QStringLiteral("^\\d{4}-\\d\\d-\\d\\dT\\d\\d:\\d\\d:\\d\\dZ$"))
                    .match(timestamp)
                    .hasMatch())
        << timestamp.toStdString();
    const QDateTime parsed = QDateTime::fromString(timestamp, Qt::ISODate);
    // The timestamp drops the fraction that lastActive keeps, so the two may differ by up to a
    // second even when taken at the same moment.
    EXPECT_NEAR(parsed.toSecsSinceEpoch(), lastActive, 2);
    // Written through a temporary file that was renamed: nothing else is left in the folder.
    EXPECT_EQ(QDir(home + QStringLiteral("/Kelo"))
                  .entryList(QDir::Files | QDir::Hidden | QDir::NoDotAndDotDot),
        QStringList { QStringLiteral(".extension_active") });
}

TEST(KeloHostChannel, RepliesStayUnderTheBrowsersLimit)
{
    const QString home = homeWithDataFolder(QStringLiteral("big-replies"));
    // The browser accepts at most 1 MiB in one message from a host. Echoing either this 2 MiB
    // action or the 3 MiB address below in full would exceed that.
    const std::string longAction(2 * 1024 * 1024, 'a');
    const std::string longSource = "https://example.com/" + std::string(3 * 1024 * 1024, 'p');
    const HostRun run = runHost(home,
        frame(json { { "action", longAction } })
            + frame(saveMemo({ { "text", "kept" }, { "url", longSource } })));
    ASSERT_TRUE(run.framesComplete);
    ASSERT_EQ(run.replies.size(), 2u);
    // Two bodies of at most 1048576 bytes with 4 bytes of length each make 2097160. This measures
    // the raw output; the loop below measures each parsed reply written out again.
    EXPECT_LE(run.out.size(), 2 * (1024 * 1024 + 4));
    for (const json &reply : run.replies)
        EXPECT_LE(reply.dump().size(), 1024u * 1024);

    const std::string error = run.replies[0]["error"];
    EXPECT_TRUE(error.starts_with("未知指令: aaaa"));
    EXPECT_LT(error.size(), 1024u);

    EXPECT_EQ(run.replies[1]["success"], true);
    // The flag tells the extension that the reply does not carry the full values of the stored
    // row.
    EXPECT_EQ(run.replies[1]["truncated"], true);
    // The row itself keeps the whole address.
    const auto rows = readMemos(databasePath(home));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].sourceUrl, longSource);
}

TEST(KeloHostChannel, HelpPrintsFourLines)
{
    const QString home = freshHome(QStringLiteral("help"));
    for (const QString &option : { QStringLiteral("--help"), QStringLiteral("-h") }) {
        const HostRun run = runHost(home, {}, { { option } });
        ASSERT_TRUE(run.finished);
        EXPECT_EQ(run.exitCode, 0);
        const QStringList lines = QString::fromUtf8(run.out).split('\n');
        // Splitting after the last line break leaves an empty fifth element, which is checked at
        // the end.
        ASSERT_EQ(lines.size(), 5); // four lines, each ending in a line break
        EXPECT_TRUE(lines[0].startsWith(QStringLiteral("Kelo Native Messaging Host (")));
        EXPECT_TRUE(lines[0].endsWith(QStringLiteral("原生无依赖版)")));
        EXPECT_EQ(lines[1], QStringLiteral("用法:"));
        EXPECT_EQ(lines[2],
            QStringLiteral(
                "  kelo_host             # 标准 Chrome Native Messaging 通信模式 (stdio)"));
        EXPECT_EQ(lines[3],
            QStringLiteral("  kelo_host --test      # 快速测试写入一条笔记至本地 SQLite"));
        EXPECT_EQ(lines[4], QString());
    }
    // Any other first argument, capitals included, serves the channel.
    const HostRun channel = runHost(home, frame(kPing), { { QStringLiteral("--HELP") } });
    ASSERT_EQ(channel.replies.size(), 1u);
    EXPECT_EQ(channel.replies[0]["success"], true);
}

TEST(KeloHostChannel, TestModeWritesOneMemoAndPrintsTheReply)
{
    // No data folder is made here, so the test mode has to create it to store its memo.
    const QString home = freshHome(QStringLiteral("test-mode"));
    const HostRun run = runHost(home, {}, { { QStringLiteral("--test") } });
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    const QString out = QString::fromUtf8(run.out);
    EXPECT_TRUE(out.startsWith(QStringLiteral("🧪 正在测试 Kelo 笔记记录写入 (")))
        << out.toStdString();
    const qsizetype marker = out.indexOf(QStringLiteral("写入测试结果:\n{\n"));
    ASSERT_GE(marker, 0);
    // The marker is six characters, a colon and a line break, which makes 8, so the text from
    // there starts at the opening brace. The parser throws on anything but white space after the
    // object, so the reply has to be the last thing printed.
    const json reply = json::parse(out.mid(marker + 8).toStdString());
    EXPECT_EQ(reply["success"], true);
    EXPECT_EQ(reply["tags"], (json { "测试", "CPP原生", "插件" }));

    const auto rows = readMemos(databasePath(home));
    ASSERT_EQ(rows.size(), 1u);
    // The printed reply and the stored row must speak of the same memo.
    EXPECT_EQ(rows[0].id, reply["memoId"]);
    EXPECT_TRUE(rows[0].content.ends_with("！#测试 #CPP原生"));
    EXPECT_TRUE(rows[0].sourceUrl.has_value());
    // The test mode is no browser contact.
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/Kelo/.extension_active")));
}

TEST(KeloHostChannel, DeeplyNestedMessageIsRefusedAndTheChannelGoesOn)
{
    // Deep enough to exhaust the stack of a reader that recurses: at 100 bytes a level, 100000
    // levels take about 10 MB.
    constexpr int kDepth = 100000;
    struct Case
    {
        const char *name;
        std::string body;
        const char *action; // as the heartbeat records it
    };
    // The depth sits in a field that is read, in the tags, and in a key that is not used. The last
    // pattern opens an object and a list each time, so half the repeats, 50000, reach the same
    // 100000 levels. Its action comes after the nesting, so the host has to get past that to find
    // it.
    const Case cases[] = {
        { "objects in a clip field",
            R"({"action":"saveMemo","payload":{"text":)" + nested(R"({"a":)", "1", "}", kDepth)
                + "}}",
            "saveMemo" },
        { "lists in the tags",
            R"({"action":"saveMemo","payload":{"tags":)" + nested("[", "", "]", kDepth)
                + R"(,"text":"x"}})",
            "saveMemo" },
        { "objects in a key nobody reads, the action after them",
            R"({"extra":)" + nested(R"({"a":[)", "", "]}", kDepth / 2) + R"(,"action":"ping"})",
            "ping" },
    };
    const QString home = homeWithDataFolder(QStringLiteral("nested"));
    QByteArray input;
    // A ping after each nested message shows that the refusal used up exactly that frame and left
    // the channel open.
    for (const Case &c : cases)
        input += frame(QByteArray::fromStdString(c.body)) + frame(kPing);
    const HostRun run = runHost(home, input);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.framesComplete);
    ASSERT_EQ(run.replies.size(), 2 * std::size(cases));
    // Replies come in pairs: case i is answered at 2 * i and the ping after it at 2 * i + 1, so
    // three cases give six replies.
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const json &refusal = run.replies[2 * i];
        EXPECT_EQ(refusal["success"], false);
        EXPECT_TRUE(refusal["error"].get<std::string>().starts_with("消息嵌套超过")) << refusal;
        EXPECT_EQ(run.replies[2 * i + 1]["success"], true);
    }
    // Nothing of a refused clip was stored.
    EXPECT_TRUE(readMemos(databasePath(home)).empty());

    // A message of the extension's own depth, with unused data beside it, is a clip as usual.
    const HostRun shallow = runHost(home,
        frame(json { { "action", "saveMemo" },
            { "payload",
                { { "text", "kept #t" }, { "tags", { "a" } },
                    { "extra", json::parse(nested("[", "1", "]", 40)) } } },
            { "meta", json::parse(nested(R"({"a":)", "2", "}", 40)) } }));
    ASSERT_EQ(shallow.replies.size(), 1u);
    EXPECT_EQ(shallow.replies[0]["success"], true) << shallow.replies[0];
    // The hashtag found in the text comes first, then the tag sent in the payload.
    EXPECT_EQ(shallow.replies[0]["tags"], (json { "t", "a" }));
}

TEST(KeloHostChannel, HeartbeatIsWrittenAtMostOnceASecondAndNamesTheLatestAction)
{
    const QString home = homeWithDataFolder(QStringLiteral("heartbeat-burst"));
    const QString folder = home + QStringLiteral("/Kelo");
    // Each heartbeat is written to a new temporary file beside it, then renamed over it: one
    // file created per write (counted by name, as equal events in a row would be merged).
    const int watch = inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
    ASSERT_GE(watch, 0);
    // The watch needs an existing folder and is set before the host starts, so the first write is
    // counted too. Renaming raises a different event from IN_CREATE, so the final name does not
    // add to the count.
    ASSERT_GE(inotify_add_watch(watch, folder.toUtf8().constData(), IN_CREATE), 0);

    constexpr int kMessages = 300;
    QByteArray input;
    for (int i = 0; i < kMessages - 1; ++i)
        input += frame(kPing);
    // The last action differs from the 299 pings before it, so the heartbeat shows whether the
    // latest message was the one recorded.
    input += frame(json { { "action", "getStats" } });
    // The time includes the start and end of the process, which can only raise the number of
    // writes allowed below.
    QElapsedTimer timer;
    timer.start();
    const HostRun run = runHost(home, input);
    const qint64 elapsedMs = timer.elapsed();
    ASSERT_EQ(run.replies.size(), static_cast<size_t>(kMessages));

    int writes = 0;
    // Aligned because the records are read in place through an inotify_event pointer.
    alignas(inotify_event) char events[64 * 1024];
    // The descriptor does not block, so read() fails once the queue is empty and the loop ends.
    for (ssize_t got; (got = ::read(watch, events, sizeof events)) > 0;) {
        for (char *at = events; at < events + got;) {
            const auto *event = reinterpret_cast<const inotify_event *>(at);
            // The dot at the end of the prefix picks out the temporary names and leaves out
            // .extension_active itself.
            if (event->len > 0 && std::string(event->name).starts_with(".extension_active."))
                ++writes;
            // Records vary in length: len is the size of the name including its padding, so the
            // next record starts right after it.
            at += sizeof(inotify_event) + event->len;
        }
    }
    ::close(watch);
    // The first message at once, then at most one write per second, and the last one at the end.
    EXPECT_GE(writes, 1);
    // A run of 2500 ms may write 2 + 2 = 4 times: at the first message, once for each full second,
    // and at the end.
    EXPECT_LE(writes, 2 + elapsedMs / 1000) << "in " << elapsedMs << " ms";
    EXPECT_EQ(readHeartbeat(home)["action"], "getStats");
}

TEST(KeloHostChannel, HeldBackHeartbeatIsWrittenWhileTheBrowserIsQuiet)
{
    const QString home = homeWithDataFolder(QStringLiteral("heartbeat-quiet"));
    HostSession session(home);
    ASSERT_TRUE(session.request(kPing).has_value());
    // Read without waiting, so the host has to write the first heartbeat before it sends the reply
    // that request() waits for.
    EXPECT_EQ(readHeartbeat(home)["action"], "ping");
    // Sent right after the ping, normally within the same second, so this action is held back at
    // first.
    ASSERT_TRUE(session.request(json { { "action", "getStats" } }).has_value());
    // The input stays open: the held-back action is written once its second is over.
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return readHeartbeat(home)["action"] == "getStats"; }, kHostPatienceMs));
    // Closing the input comes last, as the end of the connection would write the held-back
    // heartbeat as well and hide a missing timer.
    EXPECT_TRUE(session.finish());
}
