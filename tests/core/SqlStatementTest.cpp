// The prepared-statement helper: values go in and come back with their kind (null stays null,
// empty stays empty), and a statement that cannot be prepared does nothing harmful.
#include "core/SqlStatement.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Gives each test its own in-memory database with one table.
class SqlStatementTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        // v has no declared type, so SQLite converts nothing on insert and typeof reports the kind
        // that was bound. The key on id gives the duplicate that a later test needs.
        ASSERT_TRUE(SqlStatement(m_db, "CREATE TABLE t (id TEXT PRIMARY KEY, v);").execute());
    }
    // sqlite3_close refuses while a statement is still open. The statements are locals of the test
    // body, so they are destroyed before this runs.
    void TearDown() override { sqlite3_close(m_db); }

    sqlite3 *m_db = nullptr;
};

} // namespace

TEST_F(SqlStatementTest, ValuesComeBackWithTheirKind)
{
    SqlStatement insert(m_db, QStringLiteral("INSERT INTO t (id, v) VALUES (?, ?);"));
    ASSERT_TRUE(insert.isValid());
    const auto add = [&](const char *id, auto value) {
        // A statement that has run must be reset before SQLite accepts new bindings.
        insert.reset();
        insert.bind(1, id).bind(2, value);
        EXPECT_TRUE(insert.execute()) << id << insert.errorMessage().toStdString();
    };
    add("nullText", QString());
    add("emptyText", QString(QLatin1String("")));
    add("text", QStringLiteral("中文 text"));
    add("nullChars", static_cast<const char *>(nullptr));
    add("real", 0.1);
    // 2^40 does not fit 32 bits, so a value cut to int on the way in or out would show.
    add("int64", qint64(1) << 40);
    add("int", -7);
    add("true", true);
    // The length is given because the first byte is zero and would end a C string at once.
    add("blob", QByteArray("\0\1\2", 3));
    add("emptyBlob", QByteArray(""));
    add("noOptional", std::optional<QString>());
    add("optional", std::optional<QString>(QStringLiteral("x")));

    SqlStatement select(m_db, "SELECT v, typeof(v) FROM t WHERE id = ?;");
    // Leaves select on the row it found, so the checks after a read() look at that row until the
    // next read() resets it. The returned text is column 1, the type name; the value itself is
    // column 0.
    const auto read = [&](const char *id) {
        select.reset();
        select.bind(1, id);
        EXPECT_TRUE(select.step()) << id;
        return select.text(1).toStdString();
    };
    EXPECT_EQ(read("nullText"), "null");
    EXPECT_TRUE(select.isNull(0));
    EXPECT_TRUE(select.text(0).isNull());
    // The null pointer tells NULL from an empty text, whose pointer is not null although its
    // length is also 0.
    EXPECT_EQ(select.utf8(0).data(), nullptr);
    EXPECT_FALSE(select.optionalText(0));
    EXPECT_EQ(read("emptyText"), "text");
    EXPECT_FALSE(select.text(0).isNull());
    // Equality alone would also accept a null QString, as null and empty compare equal; the isNull
    // check above tells them apart.
    EXPECT_EQ(select.optionalText(0), QString(QLatin1String("")));
    EXPECT_NE(select.utf8(0).data(), nullptr);
    EXPECT_TRUE(select.utf8(0).empty());
    EXPECT_EQ(read("text"), "text");
    EXPECT_EQ(select.text(0), QStringLiteral("中文 text"));
    EXPECT_EQ(select.utf8(0), "中文 text"); // the stored bytes
    EXPECT_EQ(read("nullChars"), "null");
    EXPECT_EQ(read("real"), "real");
    // Exact comparison is right here: SQLite stores a REAL as the same 8-byte double.
    EXPECT_EQ(select.real(0), 0.1);
    EXPECT_EQ(read("int64"), "integer");
    EXPECT_EQ(select.integer(0), qint64(1) << 40);
    EXPECT_EQ(read("int"), "integer");
    EXPECT_EQ(select.integer(0), -7);
    EXPECT_EQ(read("true"), "integer");
    // SQLite has no boolean type, so true is stored as the integer 1.
    EXPECT_EQ(select.integer(0), 1);
    EXPECT_TRUE(select.boolean(0));
    EXPECT_EQ(read("blob"), "blob");
    EXPECT_EQ(select.blob(0), QByteArray("\0\1\2", 3));
    EXPECT_EQ(read("emptyBlob"), "blob");
    EXPECT_FALSE(select.blob(0).isNull());
    EXPECT_EQ(read("noOptional"), "null");
    EXPECT_EQ(read("optional"), "text");
    EXPECT_EQ(select.columnCount(), 2);
}

TEST_F(SqlStatementTest, ResetClearsBindingsAndFailuresAreReported)
{
    SqlStatement insert(m_db, "INSERT INTO t (id, v) VALUES (?, ?);");
    EXPECT_TRUE(insert.bind(1, "a").bind(2, 1).execute());
    insert.reset();
    EXPECT_TRUE(insert.bind(1, "b").execute()); // v left unbound: NULL, not the earlier 1
    insert.reset();
    // Row a exists since the first insert, so the key refuses it and execute() returns false.
    EXPECT_FALSE(insert.bind(1, "a").execute()); // duplicate key
    EXPECT_NE(insert.errorMessage().toStdString().find("UNIQUE"), std::string::npos);

    SqlStatement check(m_db, "SELECT v FROM t WHERE id = 'b';");
    ASSERT_TRUE(check.step());
    EXPECT_TRUE(check.isNull(0));
    // The key matches one row, so the second step finds no more and returns false.
    EXPECT_FALSE(check.step());
}

TEST_F(SqlStatementTest, UnpreparedStatementsDoNothing)
{
    SqlStatement broken(m_db, "SELEC nonsense;");
    EXPECT_FALSE(broken.isValid());
    EXPECT_NE(broken.errorMessage().toStdString().find("syntax error"), std::string::npos);
    // bind() can still be chained on a statement that was not prepared; the failure shows in the
    // result of step().
    EXPECT_FALSE(broken.bind(1, "x").step());
    EXPECT_FALSE(broken.execute());
    EXPECT_TRUE(broken.text(0).isNull());
    EXPECT_EQ(broken.columnCount(), 0);

    // With no connection there is no database to ask for an error, yet the message must not be
    // empty.
    SqlStatement noConnection(nullptr, "SELECT 1;");
    EXPECT_FALSE(noConnection.isValid());
    EXPECT_FALSE(noConnection.step());
    EXPECT_FALSE(noConnection.errorMessage().isEmpty());
}
