// The shared repository steps over SqlStatement: a listing keeps the rows that have their key
// columns, in the statement's order, and a statement that cannot be prepared lists nothing and
// says what failed; saving an empty list over a column that could not be read keeps its text.
#include "core/SqlSteps.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

constexpr SqlSteps kSql("SqlStepsTest");

struct Row
{
    QString id;
    QString name;
};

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
        ASSERT_EQ(sqlite3_exec(m_db,
                      "CREATE TABLE t (id TEXT, name TEXT, n INTEGER);"
                      "INSERT INTO t VALUES ('a', 'first', 1), (NULL, 'no id', 2), "
                      "('b', NULL, 3), ('c', 'third', 4);",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(m_db); }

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
    EXPECT_EQ(listed({ 0 }),
        (QStringList {
            QStringLiteral("a=first"), QStringLiteral("b="), QStringLiteral("c=third") }));
    EXPECT_EQ(
        listed({ 0, 1 }), (QStringList { QStringLiteral("a=first"), QStringLiteral("c=third") }));
    EXPECT_EQ(listed({}).size(), 4);
}

TEST_F(SqlStepsTest, RowsOfAStatementThatCannotBePreparedAreNoneAndLogged)
{
    ::testing::internal::CaptureStdout();
    const QList<Row> rows = kSql.rows(m_db, "SELECT id FROM missing;", { 0 }, rowFrom, "读取失败");
    const std::string log = ::testing::internal::GetCapturedStdout();
    EXPECT_TRUE(rows.isEmpty());
    EXPECT_NE(log.find("读取失败"), std::string::npos) << log;
    EXPECT_NE(log.find("missing"), std::string::npos) << log;
}

TEST_F(SqlStepsTest, AnEmptyListSavedOverAnUnreadableColumnKeepsTheStoredText)
{
    ASSERT_EQ(
        sqlite3_exec(m_db,
            "CREATE TABLE lists (id TEXT, a TEXT, b TEXT);"
            "INSERT INTO lists VALUES ('row', 'not a list', '[\"x\"]'), ('nulls', NULL, NULL), "
            "('bytes', CAST(X'7B5BFF' AS TEXT), NULL);",
            nullptr, nullptr, nullptr),
        SQLITE_OK);
    const auto readable = [](std::string_view text) { return text.starts_with('['); };
    const auto kept = [&](const char *id, bool aEmpty, bool bEmpty) {
        return kSql.keptListColumns(m_db, "SELECT a, b FROM lists WHERE id = ?;",
            QString::fromLatin1(id),
            { { QStringLiteral("new a"), aEmpty, readable },
                { QStringLiteral("new b"), bEmpty, readable } },
            "读取失败");
    };
    const QList<QByteArray> fresh { "new a", "new b" };
    EXPECT_EQ(kept("row", true, true), (QList<QByteArray> { "not a list", "new b" }));
    // Bytes that are no UTF-8 are kept as they are, not read as replacement characters.
    EXPECT_EQ(kept("bytes", true, true), (QList<QByteArray> { "{[\xFF", "new b" }));
    EXPECT_EQ(kept("row", false, true), fresh);
    EXPECT_EQ(kept("nulls", true, true), fresh);
    EXPECT_EQ(kept("absent", true, true), fresh);
}
