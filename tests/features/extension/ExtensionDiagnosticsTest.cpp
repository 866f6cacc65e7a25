// The test clip written from the settings page, and the command that opens a browser's
// extensions page.
#include "features/extension/ExtensionDiagnostics.h"
#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "features/extension/BrowserExtensionService.h"
#include "features/extension/ExtensionStatusCheck.h"

#include <QEventLoop>
#include <QRegularExpression>
#include <QSet>
#include <QTimer>

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

// Covers the diagnostics at three levels: a test clip sent through the shared service into the
// application's database, the insert alone on an in-memory database, and the choice of browser
// command with a made-up set of installed programs. The first test adds two rows to the shared
// database and expects exactly two with the test address, so nothing else in the run may write
// that address before it. The other two tests leave no state behind.
struct ClipOutcome
{
    bool finished = false;
    bool success = false;
    QString message;
};

// Turns the service's callback into a plain return value. When nothing arrives within 20 seconds,
// finished stays false, which lets the caller tell a timeout from a reported failure.
ClipOutcome sendTestClip(BrowserExtensionService &service)
{
    ClipOutcome outcome;
    QEventLoop loop;
    QTimer::singleShot(20000, &loop, &QEventLoop::quit);
    service.sendTestClip([&](bool success, const QString &message) {
        outcome = { true, success, message };
        loop.quit();
    });
    // The callback may have run during the call; its quit() would then be lost and exec() would
    // wait for the timer.
    if (!outcome.finished)
        loop.exec();
    return outcome;
}

} // namespace

TEST(ExtensionDiagnostics, TestClipsWriteClippedMemos)
{
    BrowserExtensionService &service = BrowserExtensionService::shared();
    DatabaseManager &manager = DatabaseManager::shared();
    ASSERT_NE(manager.db(), nullptr);
    // Memos clipped earlier may already be counted, so the test compares the growth and not the
    // total.
    const int before = ExtensionStatusCheck::countClippedMemosOfApplication();
    int notifications = 0;
    QObject::connect(
        &service, &BrowserExtensionService::memosDidChange, &service, [&] { ++notifications; });

    const ClipOutcome first = sendTestClip(service);
    const ClipOutcome second = sendTestClip(service);
    ASSERT_TRUE(first.finished && second.finished);
    EXPECT_TRUE(first.success && second.success);
    // The message shows the first eight hex digits of the memo's ID followed by three literal
    // dots, hence the escapes.
    const QRegularExpression message(
        QStringLiteral("^测试记录已写入 SQLite \\(ID: [0-9A-F]{8}\\.\\.\\.\\)$"));
    EXPECT_TRUE(message.match(first.message).hasMatch()) << first.message.toStdString();
    EXPECT_NE(first.message, second.message);
    EXPECT_EQ(notifications, 2);
    EXPECT_EQ(service.status().memosCount, before + 2);

    // The rows are copied into plain strings inside the call, so the statement is finished before
    // the queue is left. Bind positions count from 1, column positions from 0.
    const auto rows = manager.dbQueue.sync([&] {
        SqlStatement select(manager.db(),
            "SELECT id, content, images_json, tags_json, is_pinned, source_url, created_at, "
            "updated_at FROM memos WHERE source_url = ?");
        select.bind(1, QString::fromLatin1(ExtensionDiagnostics::kTestClipSourceUrl));
        QList<QStringList> found;
        while (select.step()) {
            EXPECT_EQ(select.real(6), select.real(7));
            found.append({ select.text(0), select.text(1), select.text(2), select.text(3),
                QString::number(select.integer(4)) });
        }
        return found;
    });
    ASSERT_EQ(rows.size(), 2);
    for (const QStringList &row : rows) {
        // A UUID without braces: 32 hex digits and four hyphens. Uppercase is part of the stored
        // form.
        EXPECT_EQ(row[0].size(), 36);
        EXPECT_EQ(row[0], row[0].toUpper());
        EXPECT_EQ(row[1],
            QStringLiteral(
                "这是一条来自【Kelo 浏览器助手】设置页面的联调测试记录！#测试 #浏览器剪藏"));
        EXPECT_EQ(row[2], QStringLiteral("[]"));
        EXPECT_EQ(row[3], QStringLiteral("[\"测试\",\"浏览器剪藏\"]"));
        EXPECT_EQ(row[4], QStringLiteral("0"));
    }
    // The query has no ORDER BY, so the first clip may be either row.
    EXPECT_TRUE(
        first.message.contains(rows[0][0].left(8)) || first.message.contains(rows[1][0].left(8)));
}

TEST(ExtensionDiagnostics, InsertReportsEachFailure)
{
    const QString id = QStringLiteral("1B4E28BA-2FA1-11D2-883F-0016D3CCA427");
    sqlite3 *db = nullptr;
    ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
    // Uses the same ID on each call, so a second successful write is impossible while the first
    // row exists.
    const auto insert = [&] {
        return ExtensionDiagnostics::insertTestMemo(db, id, QStringLiteral("c"),
            QStringLiteral("[]"), QStringLiteral("https://x.test/"), Date { 1.5 });
    };
    // An older table without the source address column.
    ASSERT_EQ(
        sqlite3_exec(db,
            "CREATE TABLE memos (id TEXT PRIMARY KEY, content TEXT NOT NULL, images_json TEXT,"
            " tags_json TEXT, is_pinned INTEGER, created_at REAL, updated_at REAL);",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    // The missing source_url column makes preparing the statement fail. Nothing is written, which
    // is why the same ID can still be inserted once the column is added.
    EXPECT_EQ(insert().message, QStringLiteral("SQLite 预编译失败"));
    ASSERT_EQ(sqlite3_exec(
                  db, "ALTER TABLE memos ADD COLUMN source_url TEXT;", nullptr, nullptr, nullptr),
        SQLITE_OK);

    const auto written = insert();
    EXPECT_TRUE(written.success);
    EXPECT_EQ(written.message, QStringLiteral("测试记录已写入 SQLite (ID: 1B4E28BA...)"));
    // This time the statement prepares and fails on running it, because the ID is the primary key.
    // The separate message tells the two stages apart.
    const auto duplicate = insert();
    EXPECT_FALSE(duplicate.success);
    EXPECT_EQ(duplicate.message, QStringLiteral("写入失败，SQLite step 错误"));
    sqlite3_close(db);

    const auto noDatabase = ExtensionDiagnostics::insertTestMemo(nullptr, id, {}, {}, {}, Date {});
    EXPECT_FALSE(noDatabase.success);
    // A null database is reported as a failure without text, unlike the SQL errors above.
    EXPECT_TRUE(noDatabase.message.isEmpty());
}

TEST(ExtensionDiagnostics, OpensTheFirstInstalledBrowsersExtensionsPage)
{
    using Command = ExtensionDiagnostics::Command;
    struct Case
    {
        QSet<QString> installed;
        Command expected;
    };
    const QString chrome = QStringLiteral("/opt/google/chrome/chrome");
    const QString edge = QStringLiteral("/opt/microsoft/msedge/msedge");
    const QString brave = QStringLiteral("/opt/brave.com/brave/brave");
    // With Chrome and Edge both installed, Chrome wins. Chromium's path is not among those chosen,
    // so it ends in the same xdg-open fallback as an empty set.
    const Case cases[] = {
        { { chrome, edge }, { chrome, { QStringLiteral("chrome://extensions/") } } },
        { { edge }, { edge, { QStringLiteral("edge://extensions/") } } },
        { { brave }, { brave, { QStringLiteral("brave://extensions/") } } },
        { { QStringLiteral("/usr/lib/chromium/chromium") },
            { QStringLiteral("xdg-open"), { QStringLiteral("chrome://extensions/") } } },
        { {}, { QStringLiteral("xdg-open"), { QStringLiteral("chrome://extensions/") } } },
    };
    for (const Case &c : cases) {
        // The lookup is passed in as a function, so the result does not depend on the programs of
        // the machine running the test.
        const Command command = ExtensionDiagnostics::browserLaunchCommand(
            [&](const QString &path) { return c.installed.contains(path); });
        EXPECT_EQ(command, c.expected) << command.program.toStdString();
    }
}
