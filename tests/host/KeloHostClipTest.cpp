// kelo_host turning clips into memo rows: the composed content and tags, the row's columns, the
// set-up of folders and database, and writing beside the application without losing a memo.
#include "host/HostHarness.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "features/memos/MemoRepository.h"
#include "platform/Uuid.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QTimer>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

using namespace HostHarness;
using nlohmann::json;

namespace {

// One case of the table below. The payload is what the browser side sends, and the fields after it
// are what the stored row and the reply must hold; the name only labels a failure.
struct Clip
{
    const char *name;
    json payload;
    std::string content;
    json tags;
    // No value means the row's column must be NULL, while the reply gives an empty string for the
    // same case.
    std::optional<std::string> sourceUrl;
};

// Opens the database by path, creating the file when it is absent, and runs the SQL on it. The
// result is true only when both steps succeeded. The close runs in either case, because SQLite can
// hand out a handle even when opening fails.
bool execute(const QString &path, const char *sql)
{
    sqlite3 *db = nullptr;
    const bool opened = sqlite3_open(path.toUtf8().constData(), &db) == SQLITE_OK;
    const bool done = opened && sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return done;
}

} // namespace

TEST(KeloHostClip, ComposesContentTagsAndSourceByKind)
{
    // An expected list without tags is written json::array(), because empty braces would make a
    // null value, which does not equal []. In the case with cleaned tags, the text gives "work";
    // "#work" repeats it, " other " is trimmed, "" and "#" leave nothing and "##deep#" becomes
    // "deep", so the result is work, other, deep in that order.
    const Clip clips[] = {
        { "selection trimmed, repeated tag once", { { "text", "  hello #a #b #a \n" } },
            "hello #a #b #a", { "a", "b" }, std::nullopt },
        { "chinese tag ends at full-width comma",
            { { "type", "selection" }, { "text", "读书 #中文标签，后面" } }, "读书 #中文标签，后面",
            { "中文标签" }, std::nullopt },
        { "link without text", { { "type", "link" }, { "linkUrl", "https://x.test/a" } },
            "🔗 链接文件: [https://x.test/a](https://x.test/a)", json::array(), std::nullopt },
        { "link text not repeated",
            { { "type", "link" }, { "linkUrl", "https://x.test/a" }, { "linkText", "Docs" },
                { "text", "Docs" } },
            "🔗 链接文件: [Docs](https://x.test/a)", json::array(), std::nullopt },
        { "link with other text",
            { { "type", "link" }, { "linkUrl", "u" }, { "linkText", "L" }, { "text", "see #t" } },
            "🔗 链接文件: [L](u)\n\nsee #t", { "t" }, std::nullopt },
        { "page without title uses the address",
            { { "type", "page" }, { "url", " https://p.test/ " } }, "🌐 网页收藏: https://p.test/",
            json::array(), "https://p.test/" },
        { "page with comment and text",
            { { "type", "page" }, { "pageTitle", "Title" }, { "url", "https://p.test/" },
                { "text", "body" }, { "customComment", " #note " } },
            "#note\n\n🌐 网页收藏: Title\n\nbody", json::array(), "https://p.test/" },
        { "comment before a selection", { { "text", "body" }, { "customComment", "note" } },
            "note\n\nbody", json::array(), std::nullopt },
        { "image keeps no text and no tags",
            { { "type", "image" }, { "text", "words #x" }, { "tags", { "a" } } }, "", json::array(),
            std::nullopt },
        { "payload tags cleaned and added once",
            { { "text", "x #work" }, { "tags", { "#work", " other ", "", "#", "##deep#" } } },
            "x #work", { "work", "other", "deep" }, std::nullopt },
        { "tags holding a number are ignored", { { "text", "x" }, { "tags", { "a", 1 } } }, "x",
            json::array(), std::nullopt },
        { "tags holding a list are ignored",
            { { "text", "x" }, { "tags", json { "a", json { "b" } } } }, "x", json::array(),
            std::nullopt },
        { "tags given as one text are ignored", { { "text", "x" }, { "tags", "a" } }, "x",
            json::array(), std::nullopt },
        { "fields nobody reads are dropped",
            { { "text", "x #t" }, { "extra", { { "k", json { 1, "two", { { "z", "#no" } } } } } },
                { "comment", "not a field" } },
            "x #t", { "t" }, std::nullopt },
        { "explicit source wins",
            { { "text", "x" }, { "url", "https://a.test/" }, { "sourceUrl", "https://b.test/" } },
            "x", json::array(), "https://b.test/" },
        { "wrong types count as missing", { { "type", 3 }, { "text", 7 }, { "url", false } }, "",
            json::array(), std::nullopt },
        { "unknown type is a selection", { { "type", "Page" }, { "text", "t" } }, "t",
            json::array(), std::nullopt },
        { "empty payload", json::object(), "", json::array(), std::nullopt },
    };
    const QString home = freshHome(QStringLiteral("compose"));
    QByteArray input;
    // The frames are joined into one input for a single host, so replies[i] answers clips[i].
    for (const Clip &clip : clips)
        input += frame(saveMemo(clip.payload));
    const HostRun run = runHost(home, input);
    // The loop below indexes the replies by clip number, so a wrong count has to end the test
    // here.
    ASSERT_EQ(run.replies.size(), std::size(clips));
    const auto rows = readMemos(databasePath(home));
    ASSERT_EQ(rows.size(), std::size(clips));

    for (size_t i = 0; i < std::size(clips); ++i) {
        const Clip &clip = clips[i];
        SCOPED_TRACE(clip.name);
        const json &reply = run.replies[i];
        // The row is looked up by the id in the reply and not by its position, which also proves
        // that the reply names a memo that was really stored.
        auto row = std::find_if(
            rows.begin(), rows.end(), [&](const MemoRow &r) { return r.id == reply["memoId"]; });
        ASSERT_NE(row, rows.end());
        EXPECT_EQ(row->content, clip.content);
        // Both sides are compared as parsed JSON, so spacing and escapes do not matter here; the
        // exact stored text is checked in RowHoldsTheStoredForm.
        EXPECT_EQ(json::parse(row->tagsJson), clip.tags);
        EXPECT_EQ(row->sourceUrl, clip.sourceUrl);
        EXPECT_EQ(row->imagesJson, "[]");
        EXPECT_EQ(reply["success"], true);
        EXPECT_EQ(reply["tags"], clip.tags);
        EXPECT_EQ(reply["sourceUrl"], clip.sourceUrl.value_or(""));
        // Zero holds for the image case too, because its payload carries no image data.
        EXPECT_EQ(reply["imagesCount"], 0);
        // The snippet equals the whole content, line breaks included, only because every content
        // in the table is shorter than 60 characters. A longer case would need its own
        // expectation. Empty content is answered with a placeholder text.
        EXPECT_EQ(reply["contentSnippet"], clip.content.empty() ? "空笔记" : clip.content);
        EXPECT_EQ(reply["message"], "笔记记录已成功保存至 Kelo");
    }
}

// Checks the columns in their exact stored form, with two clips that differ only in the address.
// The first row is taken to be the first clip, so the test relies on readMemos returning rows in
// the order they were written.
TEST(KeloHostClip, RowHoldsTheStoredForm)
{
    const QString home = freshHome(QStringLiteral("row"));
    // The row keeps its times as seconds since the epoch with a fraction, so the milliseconds are
    // divided by 1000.0 and not by an integer.
    const double before = QDateTime::currentMSecsSinceEpoch() / 1000.0;
    const HostRun run = runHost(home,
        frame(saveMemo({ { "text", "标签 #甲 #乙" }, { "url", "https://a.test/" } }))
            + frame(saveMemo({ { "text", "标签 #甲 #乙" } })));
    ASSERT_EQ(run.replies.size(), 2u);
    const auto rows = readMemos(databasePath(home));
    ASSERT_EQ(rows.size(), 2u); // identical clips are two memos
    const MemoRow &row = rows[0];
    // The pattern is an upper-case UUID of version 4: the third group starts with 4 and the fourth
    // with 8, 9, A or B.
    EXPECT_TRUE(QRegularExpression(
        QStringLiteral("^[0-9A-F]{8}-[0-9A-F]{4}-4[0-9A-F]{3}-[89AB][0-9A-F]{3}-[0-9A-F]{12}$"))
                    .match(QString::fromStdString(row.id))
                    .hasMatch())
        << row.id;
    EXPECT_NE(rows[0].id, rows[1].id);
    EXPECT_EQ(row.tagsJson, "[\"甲\",\"乙\"]");
    EXPECT_EQ(row.imagesJson, "[]");
    EXPECT_EQ(row.isPinned, 0);
    EXPECT_EQ(row.createdAt, row.updatedAt);
    // The second of slack lets the two processes read the clock slightly differently.
    EXPECT_GE(row.createdAt, before - 1);
    EXPECT_NE(row.createdAt, std::floor(row.createdAt)); // the fraction is kept
    // The two doubles must be identical, so the time may not lose digits on its way through the
    // reply's JSON.
    EXPECT_EQ(run.replies[0]["createdAt"].get<double>(), row.createdAt);
    EXPECT_EQ(rows[1].sourceUrl, std::nullopt);

    // The database is in write-ahead-log mode, as the application expects.
    sqlite3 *db = nullptr;
    // The journal mode is kept in the database file itself, so a new connection opened after the
    // host has ended still sees what the host set.
    ASSERT_EQ(sqlite3_open(databasePath(home).toUtf8().constData(), &db), SQLITE_OK);
    sqlite3_stmt *statement = nullptr;
    sqlite3_prepare_v2(db, "PRAGMA journal_mode;", -1, &statement, nullptr);
    ASSERT_EQ(sqlite3_step(statement), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char *>(sqlite3_column_text(statement, 0)), "wal");
    // The text of the column belongs to the statement, so it is compared before this line. The
    // statement must be gone before the close, which SQLite refuses while one is open.
    sqlite3_finalize(statement);
    sqlite3_close(db);
}

// The limit is 60 characters as a reader counts them. One family is seven code points (four people
// and three joiners) and one accented letter is two, so a cut at 60 code points would end inside
// the ninth family and after only 30 letters.
TEST(KeloHostClip, SnippetCutsBetweenWholeCharacters)
{
    const std::string ascii(100, 'x');
    std::string family;
    std::string accents;
    // Seventy repeats are ten more than the limit, so all three clips have to be cut. The expected
    // strings are exactly 60 repeats, with no ellipsis added.
    for (int i = 0; i < 70; ++i) {
        family += "👨‍👩‍👧‍👦";
        accents += "e\u0301";
    }
    std::string family60;
    std::string accents60;
    for (int i = 0; i < 60; ++i) {
        family60 += "👨‍👩‍👧‍👦";
        accents60 += "e\u0301";
    }
    const QString home = freshHome(QStringLiteral("snippet"));
    const HostRun run = runHost(home,
        frame(saveMemo({ { "text", ascii } })) + frame(saveMemo({ { "text", family } }))
            + frame(saveMemo({ { "text", accents } })));
    ASSERT_EQ(run.replies.size(), 3u);
    EXPECT_EQ(run.replies[0]["contentSnippet"], std::string(60, 'x'));
    EXPECT_EQ(run.replies[1]["contentSnippet"], family60);
    EXPECT_EQ(run.replies[2]["contentSnippet"], accents60);
}

// A folder under the earlier name must be taken over whole: the database with its log under the
// new name, and other files beside it.
TEST(KeloHostClip, TakesOverTheEarlierDataFolderWithItsLog)
{
    const QString home = freshHome(QStringLiteral("legacy"));
    const QString lumtra = home + QStringLiteral("/Lumtra");
    QDir().mkpath(lumtra);
    // An earlier database whose last memo is still only in its write-ahead log.
    const QString scratch = home + QStringLiteral("/scratch.sqlite");
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(scratch.toUtf8().constData(), &db), SQLITE_OK);
    // With automatic checkpoints off, the table and the memo stay in the -wal file, so a takeover
    // that moved the main file alone would lose both. The table also has no column for a source
    // address, which the host must add before it can store the new clip.
    ASSERT_EQ(sqlite3_exec(db,
                  "PRAGMA journal_mode = WAL; PRAGMA wal_autocheckpoint = 0;"
                  "CREATE TABLE memos (id TEXT PRIMARY KEY, content TEXT NOT NULL,"
                  " images_json TEXT DEFAULT '[]', tags_json TEXT DEFAULT '[]',"
                  " is_pinned INTEGER DEFAULT 0, created_at REAL NOT NULL,"
                  " updated_at REAL NOT NULL);"
                  "INSERT INTO memos (id, content, created_at, updated_at)"
                  " VALUES ('OLD', 'from before', 1, 1);",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    // Both files are copied while the connection is still open, because closing the last
    // connection would write the log into the database and delete it.
    ASSERT_TRUE(QFile::copy(scratch, lumtra + QStringLiteral("/lumtra.sqlite")));
    ASSERT_TRUE(QFile::copy(
        scratch + QStringLiteral("-wal"), lumtra + QStringLiteral("/lumtra.sqlite-wal")));
    sqlite3_close(db);
    // A file that has nothing to do with the database, to show that the folder's other contents
    // come along.
    QFile note(lumtra + QStringLiteral("/notes.txt"));
    ASSERT_TRUE(note.open(QIODevice::WriteOnly));
    note.write("kept");
    note.close();

    const HostRun run
        = runHost(home, frame(saveMemo({ { "text", "new" }, { "url", "https://n.test/" } })));
    ASSERT_EQ(run.replies.size(), 1u);
    EXPECT_EQ(run.replies[0]["success"], true);

    EXPECT_FALSE(QDir(lumtra).exists());
    EXPECT_TRUE(QFile::exists(home + QStringLiteral("/Kelo/notes.txt")));
    // The database must not stay behind under its old name inside the new folder.
    EXPECT_FALSE(QFile::exists(home + QStringLiteral("/Kelo/lumtra.sqlite")));
    const auto rows = readMemos(databasePath(home));
    ASSERT_EQ(rows.size(), 2u);
    // This row existed only in the log, so finding it proves that the log was taken over together
    // with the file. Its time of 1 makes it the oldest.
    EXPECT_EQ(rows[0].id, "OLD");
    EXPECT_EQ(rows[0].sourceUrl, std::nullopt); // the column was added
    EXPECT_EQ(rows[1].sourceUrl, "https://n.test/");
}

TEST(KeloHostClip, ReportsFailureWhenNoRowWasWritten)
{
    const QString home = freshHome(QStringLiteral("no-row"));
    // SQLite creates a missing file but not a missing folder, so the folder has to exist before
    // the table is made.
    QDir().mkpath(home + QStringLiteral("/Kelo"));
    // A table of the same name that cannot take a memo.
    ASSERT_TRUE(execute(databasePath(home),
        "CREATE TABLE memos (id TEXT PRIMARY KEY, content TEXT NOT NULL CHECK (0));"));
    // The ping follows the failing clip in the same input, to see whether the host still answers
    // after a failed save.
    const HostRun run = runHost(
        home, frame(saveMemo({ { "text", "lost? #no" } })) + frame(json { { "action", "ping" } }));
    ASSERT_EQ(run.replies.size(), 2u);
    const json &reply = run.replies[0];
    EXPECT_EQ(reply["success"], false);
    const std::string error = reply["error"];
    EXPECT_TRUE(error.starts_with("笔记保存失败: ")) << error;
    EXPECT_FALSE(reply.contains("memoId"));
    EXPECT_FALSE(reply.contains("message"));
    // The tags are reported even though nothing was stored. The braces make a list with one entry,
    // ["no"].
    EXPECT_EQ(reply["tags"], json { "no" });
    EXPECT_EQ(run.replies[1]["success"], true); // the channel goes on
}

TEST(KeloHostClip, WaitsForTheApplicationsWriteLock)
{
    const QString home = freshHome(QStringLiteral("busy"));
    // This clip creates the database and its table, so the locks below are taken on a file that is
    // already set up. It is also the first of the two rows counted at the end.
    ASSERT_EQ(runHost(home, frame(saveMemo({ { "text", "first" } }))).replies.size(), 1u);

    // The application's write lock: released a second into the host's wait, or held until the
    // host has answered, which is past its timeout however slowly a busy machine runs it.
    for (const bool releasedWhileWaiting : { true, false }) {
        SCOPED_TRACE(releasedWhileWaiting ? "a short lock" : "a lock held past the timeout");
        sqlite3 *db = nullptr;
        ASSERT_EQ(sqlite3_open(databasePath(home).toUtf8().constData(), &db), SQLITE_OK);
        // BEGIN IMMEDIATE takes the write lock at once, without writing anything, so the host
        // meets it as soon as it tries to save.
        ASSERT_EQ(sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr), SQLITE_OK);
        // Lives no longer than the connection it ends the transaction of.
        QTimer release;
        // A QTimer fires only while its thread runs an event loop, so the short lock ends on time
        // only if runHost keeps one turning while it waits for the host.
        release.setSingleShot(true);
        QObject::connect(&release, &QTimer::timeout,
            [db] { sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr); });
        if (releasedWhileWaiting)
            release.start(1000);
        const HostRun run = runHost(home, frame(saveMemo({ { "text", "while busy" } })));
        release.stop();
        // After a short lock the transaction has already ended, and this COMMIT fails harmlessly,
        // with its result ignored. After the long one it is what finally releases the lock.
        sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
        sqlite3_close(db);
        ASSERT_EQ(run.replies.size(), 1u);
        // A short lock is waited out; a lock held past the timeout is a reported failure.
        EXPECT_EQ(run.replies[0]["success"], releasedWhileWaiting) << run.replies[0].dump();
    }
    // The two rows are the first clip and the one that waited out the short lock. The clip
    // reported as failed must not have left a row.
    EXPECT_EQ(readMemos(databasePath(home)).size(), 2u);
}

TEST(KeloHostClip, ApplicationAndHostWritingTogetherLoseNoMemo)
{
    // The application saving memos through its repository, in the test's HOME, while kelo_host
    // clips into the same file.
    DatabaseManager &manager = DatabaseManager::shared();
    MemoRepository &repository = MemoRepository::shared();
    ASSERT_NE(manager.db(), nullptr);
    // The host gets the same HOME as this process, so both write to one database file.
    const QString home = QDir::homePath();
    constexpr int kHostMemos = 100;
    // The count runs on the manager's queue, where it takes its turn with other work queued on
    // that connection. A failed query gives -1.
    const auto countMemos = [&] {
        return manager.dbQueue.sync([&] {
            SqlStatement select(manager.db(), "SELECT COUNT(*) FROM memos");
            return select.step() ? static_cast<int>(select.integer(0)) : -1;
        });
    };
    // The database is shared with other tests in this process, so the final count is compared with
    // this one and not with a fixed number.
    const int before = countMemos();

    // The application keeps saving for as long as the host is at work, a memo every few
    // milliseconds: far more often than a person does, with the write lock taken constantly.
    std::atomic<bool> hostDone = false;
    std::atomic<int> appTried = 0;
    std::atomic<int> appWritten = 0;
    std::thread app([&] {
        // The application writes until the host is done, and at least 50 memos even if the host
        // finishes sooner.
        for (int i = 0; !hostDone || i < 50; ++i) {
            // Attempts and successes are counted apart, so an insert that failed shows up as a
            // difference between the two.
            ++appTried;
            KeloMemo memo;
            memo.id = Uuid::upperCase();
            memo.content = QStringLiteral("app %1").arg(i);
            memo.createdAt = memo.updatedAt = Date::now();
            if (repository.insertMemo(memo))
                ++appWritten;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
    });
    QByteArray input;
    for (int i = 0; i < kHostMemos; ++i)
        input += frame(saveMemo({ { "text", "host " + std::to_string(i) } }));
    RunOptions options;
    options.timeoutMs = 120000;
    const HostRun run = runHost(home, input, options);
    hostDone = true;
    // The thread is joined before the first ASSERT, because a failing ASSERT returns from the
    // test, and destroying a thread that is still joinable ends the whole program.
    app.join();

    ASSERT_EQ(run.replies.size(), static_cast<size_t>(kHostMemos));
    for (const json &reply : run.replies)
        EXPECT_EQ(reply["success"], true) << reply.dump();
    EXPECT_EQ(appWritten.load(), appTried.load());
    // If the application wrote 300 memos, the count must have grown by exactly 400; a lost memo or
    // one stored twice changes the sum.
    EXPECT_EQ(countMemos(), before + appWritten + kHostMemos);
}

TEST(KeloHostClip, AWriterTakingTheLockBackAtOnceKeepsNeitherSideOut)
{
    // A third connection holds the write lock 30 ms at a time and takes it back a moment after
    // letting it go, as a burst of saves does. Tries far apart keep meeting the lock until the
    // timeout; the application's memo and the host's clip each find a moment between.
    MemoRepository &repository = MemoRepository::shared();
    ASSERT_NE(DatabaseManager::shared().db(), nullptr);
    const QString home = QDir::homePath();
    std::atomic<bool> done = false;
    std::atomic<int> holds = 0;
    std::thread holder([&] {
        sqlite3 *db = nullptr;
        // The flags leave out creation, so the holder can only open the database the application
        // has already made.
        sqlite3_open_v2(
            databasePath(home).toUtf8().constData(), &db, SQLITE_OPEN_READWRITE, nullptr);
        // The holder waits up to a minute for its turn, so it keeps competing after the other two
        // have written instead of giving up.
        sqlite3_busy_timeout(db, 60000);
        while (!done) {
            if (sqlite3_exec(db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK) {
                ++holds;
                holds.notify_all();
                std::this_thread::sleep_for(std::chrono::milliseconds(30));
                sqlite3_exec(db, "COMMIT;", nullptr, nullptr, nullptr);
            }
            // The lock is free for about half a millisecond after 30 held, roughly one part in
            // sixty of the time. The other two writers have to get in during these gaps.
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        sqlite3_close(db);
    });
    // Blocks while the count is still 0, so neither save starts before the lock has been held
    // once.
    holds.wait(0);

    KeloMemo memo;
    memo.id = Uuid::upperCase();
    memo.content = QStringLiteral("between the holds");
    memo.createdAt = memo.updatedAt = Date::now();
    // On a worker, as the window stores its memos: the window's own thread waits only a moment.
    std::atomic<bool> saved = false;
    // The thread uses the memo and the flag by reference, so it must be joined before they go out
    // of scope. Meanwhile the clip below runs on this thread, and both compete with the holder at
    // the same time.
    std::thread application([&] { saved = repository.insertMemo(memo); });
    const HostRun run = runHost(home, frame(saveMemo({ { "text", "clip between the holds" } })));
    application.join();
    // The holder is stopped only after both saves have ended, so neither of them gets a quiet
    // database.
    done = true;
    holder.join();

    EXPECT_TRUE(saved);
    ASSERT_EQ(run.replies.size(), 1u);
    EXPECT_EQ(run.replies[0]["success"], true) << run.replies[0].dump();
    int found = 0;
    // The comparison adds 1 for each row with either text, so a memo missing or stored twice makes
    // the sum differ from 2.
    for (const MemoRow &row : readMemos(databasePath(home)))
        found += row.content == "between the holds" || row.content == "clip between the holds";
    EXPECT_EQ(found, 2);
}

TEST(KeloHostClip, TheApplicationReadsWhatTheHostWrote)
{
    // kelo_host --test and an image clip, in the HOME of the application's own repository.
    MemoRepository &repository = MemoRepository::shared();
    const QString home = QDir::homePath();
    // This run is given no input; it stores a memo of its own, which is found by its tags at the
    // end of the test.
    ASSERT_TRUE(runHost(home, {}, { { QStringLiteral("--test") } }).finished);
    // The bytes are kept in decoded form, so the stored attachment can be compared with exactly
    // what the clip carried.
    const QByteArray png
        = QByteArray::fromBase64("iVBORw0KGgoAAAANSUhEUgAAAAEAAAABCAYAAAAfFcSJAAAADUlEQVR4nGNgYPj/"
                                 "HwADAgH/eL9GtQAAAABJRU5ErkJggg==");
    const HostRun clip = runHost(home,
        frame(saveMemo({ { "type", "image" },
            { "imageData", "data:image/png;base64," + png.toBase64().toStdString() },
            { "url", "https://page.test/" }, { "customComment", "看图 #图片" } })));
    ASSERT_EQ(clip.replies.size(), 1u);

    const QList<KeloMemo> memos = repository.fetchMemos();
    // Finds the application's memo for a reply. The iterator points into the list fetched above,
    // which has to outlive it.
    const auto byId = [&](const json &reply) {
        const QString id = QString::fromStdString(reply["memoId"]);
        return std::find_if(
            memos.begin(), memos.end(), [&](const KeloMemo &m) { return m.id == id; });
    };
    const auto image = byId(clip.replies[0]);
    ASSERT_NE(image, memos.end());
    EXPECT_EQ(image->content, QStringLiteral("看图 #图片"));
    // The comment contains a tag, but an image clip takes none from it; the text stays as content
    // only.
    EXPECT_EQ(image->tags, QStringList());
    EXPECT_EQ(image->sourceUrl, QStringLiteral("https://page.test/"));
    ASSERT_EQ(image->images.size(), 1);
    const auto path = repository.attachmentPath(image->images[0]);
    ASSERT_TRUE(path.has_value());
    QFile stored(*path);
    ASSERT_TRUE(stored.open(QIODevice::ReadOnly));
    EXPECT_EQ(stored.readAll(), png);

    // The lists must agree in length and order, so a memo that merely includes these tags does not
    // match.
    const auto test = std::find_if(memos.begin(), memos.end(), [](const KeloMemo &m) {
        return m.tags
            == QStringList { QStringLiteral("测试"), QStringLiteral("CPP原生"),
                   QStringLiteral("插件") };
    });
    EXPECT_NE(test, memos.end());
}

TEST(KeloHostClip, RepeatedKeysCountOnceTheLastAsInAnObject)
{
    const QString home = freshHome(QStringLiteral("repeated-keys"));
    // The message is written as raw text because a json object cannot hold a key twice. The last
    // value wins at both levels: saveMemo over ping, the second payload over the first, "third #c"
    // over "second #a", the list with the 5 over ["b"], and the address over 7.
    const QByteArray body = R"({"action":"ping","action":"saveMemo",)"
                            R"("payload":{"text":"first"},)"
                            R"("payload":{"text":"second #a","tags":["b"],"text":"third #c",)"
                            R"("tags":["d","d",5],"url":7,"url":"https://u.test/"}})";
    const HostRun run = runHost(home, frame(body));
    ASSERT_EQ(run.replies.size(), 1u);
    EXPECT_EQ(run.replies[0]["success"], true);
    EXPECT_EQ(run.replies[0]["tags"], json { "c" }); // the last tags held a number: none
    const auto rows = readMemos(databasePath(home));
    // A repeated payload is still one clip, so it must not give two rows.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].content, "third #c");
    EXPECT_EQ(rows[0].sourceUrl, "https://u.test/");
}

TEST(KeloHostClip, OneConnectionKeepsTheLogAcrossClips)
{
    const QString home = freshHome(QStringLiteral("session"));
    const QString wal = databasePath(home) + QStringLiteral("-wal");
    // Unlike the tests that pass all their input at once, the session keeps one host running and
    // waits for each reply, so the files can be looked at between clips. SQLite deletes the log
    // when the last connection closes, so a host that reopened the database for each clip would
    // leave none here.
    HostSession session(home);
    for (int i = 0; i < 3; ++i) {
        const auto reply = session.request(saveMemo({ { "text", "clip " + std::to_string(i) } }));
        ASSERT_TRUE(reply.has_value());
        EXPECT_EQ((*reply)["success"], true);
        // The connection stays open between clips, and with it the write-ahead log.
        EXPECT_TRUE(QFile::exists(wal)) << i;
    }
    ASSERT_TRUE(session.finish());
    // Closed when the browser went away: the log is checkpointed into the file and removed.
    EXPECT_FALSE(QFile::exists(wal));
    // The rows are read after the check for the log, because a connection opened for reading can
    // create a log file itself.
    EXPECT_EQ(readMemos(databasePath(home)).size(), 3u);
}

// On Unix a deleted file lives on for a process that has it open, so a save through the old
// connection could succeed and still be lost. The reply therefore proves too little, and the row
// is looked for in the file at the usual path.
TEST(KeloHostClip, ClipAfterTheDataFolderWasRemovedLandsInANewDatabase)
{
    const QString home = freshHome(QStringLiteral("removed"));
    HostSession session(home);
    const auto first = session.request(saveMemo({ { "text", "first" } }));
    ASSERT_TRUE(first.has_value());
    ASSERT_EQ((*first)["success"], true);

    // The data folder removed while the host holds its connection to the file in it.
    ASSERT_TRUE(QDir(home + QStringLiteral("/Kelo")).removeRecursively());
    const auto reply
        = session.request(saveMemo({ { "text", "second" }, { "url", "https://s.test/" } }));
    ASSERT_TRUE(reply.has_value());
    EXPECT_EQ((*reply)["success"], true);
    // The host is ended before the database is read, so its connection is closed and the rows are
    // complete.
    ASSERT_TRUE(session.finish());
    const auto rows = readMemos(databasePath(home));
    // The first memo went away with the folder, so the new database holds the second one alone,
    // with its address column in place.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].content, "second");
    EXPECT_EQ(rows[0].sourceUrl, "https://s.test/");
}
