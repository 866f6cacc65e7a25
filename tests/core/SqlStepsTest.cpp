// The shared repository steps over SqlStatement: a listing keeps the rows that have their key
// columns, in the statement's order, and a statement that cannot be prepared lists nothing and
// says what failed; saving an empty list over a column that could not be read keeps its text.
#include "core/SqlSteps.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Holds no connection: the calls that run SQL are given m_db, so one constant serves every test.
constexpr SqlSteps kSql("SqlStepsTest");

struct Row
{
    QString id;
    QString name;
};

// Turns the statement's current row into a Row. A NULL name becomes an empty text, while the id is
// read as it is, so leaving out rows without an id is up to the key columns.
Row rowFrom(const SqlStatement &statement)
{
    return { statement.text(0), SqlSteps::textOrEmpty(statement, 1) };
}

class SqlStepsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        // The second row lacks its id and the third its name, so the choice of key columns decides
        // which of them is listed. n fixes the order.
        ASSERT_EQ(sqlite3_exec(m_db,
                      "CREATE TABLE t (id TEXT, name TEXT, n INTEGER);"
                      "INSERT INTO t VALUES ('a', 'first', 1), (NULL, 'no id', 2), "
                      "('b', NULL, 3), ('c', 'third', 4);",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(m_db); }

    // Lists the rows as "id=name", dropping those where one of keyColumns is NULL.
    QStringList listed(std::initializer_list<int> keyColumns)
    {
        QStringList rows;
        for (const Row &row :
            kSql.rows(m_db, "SELECT id, name FROM t ORDER BY n;", keyColumns, rowFrom, "读取失败"))
            rows.append(row.id + QLatin1Char('=') + row.name);
        return rows;
    }

    sqlite3 *m_db = nullptr;
};

} // namespace

TEST_F(SqlStepsTest, RowsKeepThoseWithTheirKeyColumnsInOrder)
{
    // With id as the key, the row without an id goes and b stays with an empty name; with both
    // columns as keys, b goes too.
    EXPECT_EQ(listed({ 0 }),
        (QStringList {
            QStringLiteral("a=first"), QStringLiteral("b="), QStringLiteral("c=third") }));
    EXPECT_EQ(
        listed({ 0, 1 }), (QStringList { QStringLiteral("a=first"), QStringLiteral("c=third") }));
    // No key columns means no filter: even the row with a NULL id counts.
    EXPECT_EQ(listed({}).size(), 4);
}

TEST_F(SqlStepsTest, RowsOfAStatementThatCannotBePreparedAreNoneAndLogged)
{
    ::testing::internal::CaptureStdout();
    // rowFrom reads a column 1 that this query does not select, which does not matter because no
    // row is reached. The log must hold both the caller's words and SQLite's own error, which
    // names the table.
    const QList<Row> rows = kSql.rows(m_db, "SELECT id FROM missing;", { 0 }, rowFrom, "读取失败");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_NE(log.find("读取失败"), std::string::npos) << log;
    EXPECT_NE(log.find("missing"), std::string::npos) << log;
}

TEST_F(SqlStepsTest, AnEmptyListSavedOverAnUnreadableColumnKeepsTheStoredText)
{
    // X'7B5BFF' is the bytes { and [ followed by 0xFF, and the cast stores them unchanged as text.
    ASSERT_EQ(
        sqlite3_exec(m_db,
            "CREATE TABLE lists (id TEXT, a TEXT, b TEXT);"
            "INSERT INTO lists VALUES ('row', 'not a list', '[\"x\"]'), ('nulls', NULL, NULL), "
            "('bytes', CAST(X'7B5BFF' AS TEXT), NULL);",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    // A simple test for a readable list: the stored text starts with [. By this rule "not a list"
    // and the raw bytes are unreadable, while ["x"] is readable.
    const auto readable = [](std::string_view text) { return text.starts_with('['); };
    // Returns the texts to save for a and b. The flags say whether the new list is empty, as only
    // an empty one may give way to the stored text.
    const auto kept = [&](const char *id, bool aEmpty, bool bEmpty) {
        return kSql.keptListColumns(m_db, "SELECT a, b FROM lists WHERE id = ?;",
            QString::fromLatin1(id),
            { { QStringLiteral("new a"), aEmpty, readable },
                { QStringLiteral("new b"), bEmpty, readable } },
            "读取失败");
    };
    const QList<QByteArray> fresh { "new a", "new b" };
    // Both new lists are empty. Column a holds no list, so its text stays; b holds a readable one,
    // so the new text replaces it.
    EXPECT_EQ(kept("row", true, true), (QList<QByteArray> { "not a list", "new b" }));
    // Bytes that are no UTF-8 are kept as they are, not read as replacement characters.
    EXPECT_EQ(kept("bytes", true, true), (QList<QByteArray> { "{[\xFF", "new b" }));
    // Three cases with nothing to keep: a new list that is not empty wins even over unreadable
    // text, a NULL column has no text, and an absent row has no columns.
    EXPECT_EQ(kept("row", false, true), fresh);
    EXPECT_EQ(kept("nulls", true, true), fresh);
    EXPECT_EQ(kept("absent", true, true), fresh);
}

TEST_F(SqlStepsTest, AStoredListOfTextsIsReadLenientlyAndSavedKeepingWhatCouldNotBeRead)
{
    ASSERT_EQ(sqlite3_exec(m_db,
                  "CREATE TABLE tagged (id TEXT, tags TEXT);"
                  "INSERT INTO tagged VALUES ('list', '[\"a\",\"b\"]'), ('none', NULL), "
                  "('broken', '[\"a\",'), ('object', '{\"a\":1}');",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    // The capture starts after the step, so the returned log holds just what storedStringList
    // prints. It has to be ended by GetCapturedStdout before the next read() starts another.
    const auto read = [&](const char *id) {
        SqlStatement statement(m_db, "SELECT tags FROM tagged WHERE id = ?;");
        statement.bind(1, QString::fromLatin1(id));
        EXPECT_TRUE(statement.step());
        ::testing::internal::CaptureStdout();
        const QStringList list = kSql.storedStringList(
            statement, 0, QStringLiteral("条目 ") + QLatin1String(id), "tags");
        return std::pair(list, ::testing::internal::GetCapturedStdout());
    };
    // An empty log is part of the check: neither a good list nor a NULL column is reported.
    EXPECT_EQ(read("list"),
        std::pair(QStringList { QStringLiteral("a"), QStringLiteral("b") }, std::string()));
    EXPECT_EQ(read("none"), std::pair(QStringList(), std::string()));
    // The broken text gives an empty list, not the "a" before the break. The object is valid JSON
    // but no array, and is treated the same.
    for (const char *id : { "broken", "object" }) {
        const auto [list, log] = read(id);
        EXPECT_TRUE(list.isEmpty()) << id;
        EXPECT_NE(log.find(QStringLiteral("条目 %1 的 tags 无法解析，按空列表读取")
                               .arg(QLatin1String(id))
                               .toStdString()),
            std::string::npos)
            << log;
    }

    // Saving: the list's text; an empty list keeps a stored text that is no list, not one that is.
    const auto saved = [&](const char *id, const QStringList &tags) {
        // stringListColumn builds from the list the kind of entry that the test above spells out
        // by hand.
        return kSql.keptListColumns(m_db, "SELECT tags FROM tagged WHERE id = ?;",
            QString::fromLatin1(id), { SqlSteps::stringListColumn(tags) }, "读取失败");
    };
    EXPECT_EQ(saved("list", { QStringLiteral("c") }), (QList<QByteArray> { "[\"c\"]" }));
    EXPECT_EQ(saved("list", {}), (QList<QByteArray> { "[]" }));
    // What could not be read survives an empty save, so opening and saving such an entry does not
    // erase it. A new list that has texts, as in the next check, replaces it.
    EXPECT_EQ(saved("broken", {}), (QList<QByteArray> { "[\"a\"," }));
    EXPECT_EQ(saved("broken", { QStringLiteral("c") }), (QList<QByteArray> { "[\"c\"]" }));
}
