// The statements of a table of titled documents, on a scratch table of the test's own database:
// listing newest first with a title filter, reading one row, writing, deleting, and the checks
// before a document is written or copied.
#include "core/DocumentTable.h"

#include "core/SqlTable.h"
#include "support/WriteFailures.h"

#include <gtest/gtest.h>

#include <QStringList>

namespace {

// Drafts go through kTable and kDrafts into a real table and come back through the same pair, so
// the statements and the column mapping are tested together. The fixture empties the table before
// each of its tests, because the database is the shared instance and rows would otherwise carry
// over. The write check and the copy test store no rows: one only asks for a yes or no, the other
// hands the saving to a lambda. The last test compares strings and needs no fixture.
constexpr DocumentTable kTable("DocumentTableTest", "草稿");

// The tests fill this by position (id, title, body, created, updated), so the order of the members
// matters: swapping the two dates would still compile.
struct Draft
{
    QString id;
    QString title;
    // Optional so that a test can store NULL, which the table's body column allows but required()
    // turns away on reading.
    std::optional<QString> body;
    Date createdAt;
    Date updatedAt;
};

// Rows without a body are left out, as a store leaves out rows it cannot use.
const SqlTable<&Draft::id> kDrafts("scratch_documents", nullptr, "id",
    {
        SqlColumns::text<&Draft::title>("title"),
        SqlColumns::text<&Draft::body>("body").required(),
        SqlColumns::real<&Draft::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&Draft::updatedAt>("updated_at"),
    });

class DocumentTableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no test runs without a
        // database or its table.
        ASSERT_NE(m_database.db(), nullptr);
        ASSERT_TRUE(m_database.dbQueue.sync([&] {
            return m_database.execute(QStringLiteral(
                "CREATE TABLE IF NOT EXISTS scratch_documents (id TEXT PRIMARY KEY, "
                "title TEXT NOT NULL, body TEXT, created_at REAL, updated_at REAL NOT NULL);"
                "DELETE FROM scratch_documents;"));
        }));
    }

    bool save(const Draft &draft) const { return kTable.save(m_database, kDrafts, draft); }

    // Keeps the order fetchAll returns, so one comparison checks both sorting and filtering.
    QStringList titles(const std::optional<QString> &search) const
    {
        QStringList result;
        for (const Draft &draft : kTable.fetchAll(m_database, kDrafts, search))
            result << draft.title;
        return result;
    }

    // Shared by the whole process: a state set on it, such as refused writes, outlasts the test
    // unless undone.
    DatabaseManager &m_database = DatabaseManager::shared();
};

} // namespace

TEST_F(DocumentTableTest, ListsNewestFirstKeepingTitlesThatMatchTheSearch)
{
    // The update dates 10, 30, 20, 40 differ from the order of insertion. Row d is the newest and
    // its title holds "plan", yet its null body must keep it out of every result.
    const QList<Draft> drafts = {
        { QStringLiteral("a"), QStringLiteral("年度计划"), QStringLiteral("x"), {}, Date { 10 } },
        { QStringLiteral("b"), QStringLiteral("Plan_B 50%"), QStringLiteral("x"), {}, Date { 30 } },
        { QStringLiteral("c"), QStringLiteral("plans"), QStringLiteral("x"), {}, Date { 20 } },
        { QStringLiteral("d"), QStringLiteral("plan hidden"), std::nullopt, {}, Date { 40 } },
    };
    for (const Draft &draft : drafts)
        ASSERT_TRUE(save(draft));

    const struct
    {
        // No search and a search of only blanks both list everything. As a wildcard "s%" would
        // find "plans"; taken literally it finds nothing.
        std::optional<QString> search;
        QStringList titles;
    } cases[] = {
        { std::nullopt, { "Plan_B 50%", "plans", "年度计划" } },
        { QStringLiteral("   "), { "Plan_B 50%", "plans", "年度计划" } },
        { QStringLiteral("PLAN"), { "Plan_B 50%", "plans" } },
        { QStringLiteral("计划"), { "年度计划" } },
        // The text as typed, taken literally: "_" and "%" match only themselves.
        { QStringLiteral("n_"), { "Plan_B 50%" } },
        { QStringLiteral("0%"), { "Plan_B 50%" } },
        { QStringLiteral("%"), { "Plan_B 50%" } },
        { QStringLiteral("_"), { "Plan_B 50%" } },
        { QStringLiteral("s%"), {} },
        { QStringLiteral("'); DROP TABLE scratch_documents; --"), {} },
    };
    for (const auto &testCase : cases)
        EXPECT_EQ(titles(testCase.search), testCase.titles)
            << testCase.search.value_or(QStringLiteral("(none)")).toStdString();
    // Had the quoted search ended its string and dropped the table, these three rows would be
    // gone.
    EXPECT_EQ(titles(std::nullopt).size(), 3);
}

TEST_F(DocumentTableTest, ReadsWritesAndDeletesOneRowByItsId)
{
    Draft draft { QStringLiteral("id-1"), QStringLiteral("草稿"), QStringLiteral("one"),
        Date { 100 }, Date { 100 } };
    ASSERT_TRUE(save(draft));
    // Saving again updates every column but the id and the creation date.
    draft.title = QStringLiteral("改名");
    draft.body = QStringLiteral("two");
    // The new 150 must be ignored: the stored creation date stays 100, while the update date moves
    // from 100 to 200.
    draft.createdAt = Date { 150 };
    draft.updatedAt = Date { 200 };
    ASSERT_TRUE(save(draft));

    const std::optional<Draft> stored = kTable.fetch(m_database, kDrafts, draft.id);
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->title, QStringLiteral("改名"));
    EXPECT_EQ(stored->body, QStringLiteral("two"));
    EXPECT_EQ(stored->createdAt.secondsSince1970, 100);
    EXPECT_EQ(stored->updatedAt.secondsSince1970, 200);
    EXPECT_FALSE(kTable.fetch(m_database, kDrafts, QStringLiteral("missing")));
    EXPECT_FALSE(kTable.fetch(m_database, kDrafts, QString()));

    // A row the database refuses is reported, not stored.
    TestSupport::failWrites("scratch_documents", "insert");
    // The id is new and the values are valid, so only the failure set up above can make this save
    // return false.
    EXPECT_FALSE(save({ QStringLiteral("id-2"), QStringLiteral("x"), QStringLiteral("x"),
        Date { 1 }, Date { 1 } }));
    // Inserts must work again before the later save of the deleted draft, and for the tests that
    // follow.
    TestSupport::allowWrites("scratch_documents");

    // True means the statement ran, not that a row was removed: a missing id is no failure.
    EXPECT_TRUE(kTable.deleteDocument(m_database, kDrafts, QStringLiteral("missing")));
    EXPECT_TRUE(kTable.deleteDocument(m_database, kDrafts, draft.id));
    EXPECT_FALSE(kTable.fetch(m_database, kDrafts, draft.id));

    // The row was just deleted, so deleteAll needs one to remove.
    ASSERT_TRUE(save(draft));
    EXPECT_TRUE(kTable.deleteAll(m_database, kDrafts));
    EXPECT_TRUE(titles(std::nullopt).isEmpty());
}

TEST_F(DocumentTableTest, RefusesToWriteWhatCouldNotBeReadOrHoldsNumbersJsonCannotWrite)
{
    // Either flag alone refuses: true as the second argument or false as the third. Leaving the
    // third out acts like true.
    EXPECT_TRUE(kTable.mayWrite(QStringLiteral("a"), false));
    EXPECT_TRUE(kTable.mayWrite(QStringLiteral("a"), false, true));
    EXPECT_FALSE(kTable.mayWrite(QStringLiteral("a"), true));
    EXPECT_FALSE(kTable.mayWrite(QStringLiteral("a"), false, false));
}

TEST_F(DocumentTableTest, ACopyHasANewIdTheCopyTitleAndTodaysDatesOnceSaved)
{
    // Dates 5 and 6 lie far in the past, so a copy that kept them would fail the checks against
    // the current time.
    const Draft original { QStringLiteral("o"), QStringLiteral("原稿"), QStringLiteral("body"),
        Date { 5 }, Date { 6 } };
    const double before = Date::now().secondsSince1970;

    QList<Draft> saved;
    // The callback does the saving, and its result decides whether the copy is returned.
    const std::optional<Draft> copy
        = DocumentTable::saveCopy(original, original, QStringLiteral("n"), [&](const Draft &draft) {
              saved << draft;
              return true;
          });
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->id, QStringLiteral("n"));
    EXPECT_EQ(copy->title, QStringLiteral("原稿 (副本)"));
    EXPECT_EQ(copy->body, original.body);
    EXPECT_GE(copy->createdAt.secondsSince1970, before);
    EXPECT_EQ(copy->updatedAt.secondsSince1970, copy->createdAt.secondsSince1970);
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved.first().id, copy->id);

    // A failed save gives no copy, so a caller cannot go on with a document that was not stored.
    EXPECT_FALSE(DocumentTable::saveCopy(
        original, original, QStringLiteral("m"), [](const Draft &) { return false; }));
}

TEST(DocumentTableSharedText, AKnownTextIsSharedAndAnyOtherReadAsStored)
{
    const QStringList known { QStringLiteral("warmOrange"), QStringLiteral("freshMint") };
    const QString shared = DocumentTable::sharedText("freshMint", known);
    EXPECT_EQ(shared, known.at(1));
    // Equal data pointers show that both strings use one buffer, which comparing the texts could
    // not.
    EXPECT_EQ(shared.constData(), known.at(1).constData()); // no copy of its own
    // Only a whole, case-exact match may be shared. The last text ends in the two UTF-8 bytes of
    // "é", so reading it as Latin-1 would give two characters.
    for (const char *other : { "freshMint2", "fresh", "", "FreshMint", "主题", "fresh\xc3\xa9" }) {
        const QString read = DocumentTable::sharedText(other, known);
        EXPECT_EQ(read, QString::fromUtf8(other)) << other;
    }
}
