// A table's columns stated once: the insert a stored row refuses, the update that leaves the kept
// columns (and those a record was read without) as stored, references and optional integers
// stored as NULL, and listings that skip rows without a required value, saying so where the
// table warns of them.
#include "core/SqlTable.h"

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

// Shared by the fixture's read and write helpers, so the listings and saves below run through the
// same object.
constexpr SqlSteps kNoteSql("SqlTableTest");

// The member order is part of the contract: the tests fill this by position, as id, title, body,
// parentId, rank, createdAt. The optional members can hold "no value" apart from an empty string
// or zero.
struct NoteRow
{
    QString id;
    QString title;
    QString body;
    std::optional<QString> parentId;
    std::optional<qint64> rank;
    double createdAt = 0;
};

// The order of the columns is the order of the SELECT list, with the key in front, as the text
// expected at the end of the second test shows. The names must match the CREATE TABLE in the
// fixture.
const SqlTable<&NoteRow::id> kNotes = SqlTable<&NoteRow::id>("notes", nullptr, "id",
    {
        SqlColumns::text<&NoteRow::title>("title").required(),
        SqlColumns::text<&NoteRow::body>("body"),
        SqlColumns::reference<&NoteRow::parentId>("parent_id"),
        SqlColumns::integer<&NoteRow::rank>("rank"),
        SqlColumns::real<&NoteRow::createdAt>("created_at").keptOnUpdate(),
    })
                                          .warningOfSkippedRows();

// Each test gets its own in-memory database, which vanishes on close, so rows never pass from one
// test to the next.
class SqlTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ASSERT_EQ(sqlite3_open(":memory:", &m_db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(m_db,
                      "CREATE TABLE notes (id TEXT PRIMARY KEY, title TEXT, body TEXT, "
                      "parent_id TEXT, rank INTEGER, created_at REAL);",
                      nullptr, nullptr, nullptr),
            SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(m_db); }

    QList<NoteRow> listed() const
    {
        return kNoteSql.rows(m_db, kNotes.select("ORDER BY id"), kNotes, "读取失败");
    }
    bool save(const QByteArray &sql, const NoteRow &note) const
    {
        return kNoteSql.save(m_db, sql, kNotes, note, "保存失败");
    }
    // The column's stored value as SQLite's quote() writes it (NULL for NULL).
    QString stored(const char *column, const char *id) const
    {
        // A column name cannot be bound as a parameter, so it is pasted into the SQL, while the id
        // is bound. quote() tells NULL from an empty string: the first comes back as NULL, the
        // second as two quote marks.
        SqlStatement statement(
            m_db, QStringLiteral("SELECT quote(%1) FROM notes WHERE id = ?;").arg(column));
        statement.bind(1, QString::fromLatin1(id));
        return statement.step() ? statement.text(0) : QString();
    }

    sqlite3 *m_db = nullptr;
};

} // namespace

TEST_F(SqlTableTest, InsertRefusesAStoredKeyAndUpdateKeepsWhatItIsToldToKeep)
{
    const NoteRow first { QStringLiteral("a"), QStringLiteral("标题"), QStringLiteral("正文"),
        QStringLiteral("p"), 7, 100 };
    ASSERT_TRUE(save(kNotes.insert(), first));
    EXPECT_FALSE(save(kNotes.insert(), first)) << "a stored key";

    // QString() makes parentId an optional that holds an empty string, not an absent one, so the
    // NULL found below comes from the reference column itself. createdAt becomes 200 to show that
    // the stored 100 survives.
    NoteRow changed { QStringLiteral("a"), QStringLiteral("新标题"), QStringLiteral("新正文"),
        QString(), std::nullopt, 200 };
    ASSERT_TRUE(save(kNotes.updateKeeping({ "body" }), changed));
    EXPECT_EQ(stored("title", "a"), QStringLiteral("'新标题'"));
    EXPECT_EQ(stored("body", "a"), QStringLiteral("'正文'")) << "kept on this update";
    EXPECT_EQ(stored("parent_id", "a"), QStringLiteral("NULL")) << "an empty reference";
    EXPECT_EQ(stored("rank", "a"), QStringLiteral("NULL"));
    EXPECT_EQ(stored("created_at", "a"), QStringLiteral("100.0")) << "kept on every update";

    // A plain update writes body again but still not created_at, which the listing below finds at
    // 100.
    ASSERT_TRUE(save(kNotes.update(), changed));
    EXPECT_EQ(stored("body", "a"), QStringLiteral("'新正文'"));
    changed.id = QStringLiteral("missing");
    EXPECT_TRUE(save(kNotes.update(), changed)) << "no row: no change, no failure";

    const QList<NoteRow> notes = listed();
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].parentId, std::nullopt);
    EXPECT_EQ(notes[0].rank, std::nullopt);
    EXPECT_EQ(notes[0].createdAt, 100);
}

TEST_F(SqlTableTest, ListingsSkipRowsWithoutARequiredValueAndSayWhich)
{
    // SQLite accepts NULL in a TEXT primary key that is not declared NOT NULL, which is how the
    // third row gets in. Row b lacks the required title.
    ASSERT_EQ(sqlite3_exec(m_db,
                  "INSERT INTO notes VALUES ('a', 'one', NULL, '', 3, 1), "
                  "('b', NULL, 'x', NULL, NULL, 2), (NULL, 'no key', NULL, NULL, NULL, 3);",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    testing::internal::CaptureStdout();
    const QList<NoteRow> notes = listed();
    // Fetching the text also ends the capture, so it comes before the assertions that could leave
    // the test early.
    const QString log = QString::fromStdString(testing::internal::GetCapturedStdout());
    ASSERT_EQ(notes.size(), 1);
    EXPECT_EQ(notes[0].body, QStringLiteral("")) << "NULL text reads as empty";
    EXPECT_EQ(notes[0].parentId, QStringLiteral("")) << "a stored empty reference stays";
    EXPECT_EQ(notes[0].rank, 3);
    EXPECT_TRUE(log.contains(QStringLiteral("跳过 notes 表中的一行：必填列为空 (id: b)")))
        << log.toStdString();
    // Two warnings: one for row b and one for the row whose key is NULL.
    EXPECT_EQ(log.count(QStringLiteral("跳过 notes 表")), 2);

    EXPECT_EQ(kNotes.selectWithout({ "body", "rank" }, "WHERE id = ?"),
        QByteArray("SELECT id, title, parent_id, created_at\nFROM notes\nWHERE id = ?;"));
}
