// The store of UI designs: listing and searching, upserts, and rows it cannot read.
#include "features/uidesign/UIDesignRepository.h"

#include "UIDesignTestHelpers.h"
#include "support/QueryPlans.h"

#include <gtest/gtest.h>

using namespace UIDesignTest;

namespace {

// Runs the repository against the ui_design_documents table. Designs go in through save, or
// through insertRaw when the text is one save would not write, and come back through fetchAll,
// fetchSummaries or the raw columns. The repository is a shared object and rows outlive a test, so
// the table is emptied before each test and row counts can be exact. Lists come newest updatedAt
// first, so tests that list several designs give them distinct small times.
class UIDesignRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override { reset(); }
    UIDesignRepository &repository = UIDesignRepository::shared();
};

// Keeps the order of the list, so one comparison checks both which rows came back and how they are
// sorted.
QStringList idsOf(const QList<UIDesignDocument> &documents)
{
    QStringList ids;
    for (const UIDesignDocument &d : documents)
        ids << d.id;
    return ids;
}

} // namespace

TEST_F(UIDesignRepositoryTest, ListsNewestFirstAndKeepsTheFirstCreationTime)
{
    EXPECT_TRUE(repository.fetchAll().isEmpty());
    UIDesignDocument a = document("A", "Alpha", { element(UIElementType::star, 1, 2, 3, 4) }, 100);
    a.canvasConfig.zoom = 2.5;
    a.canvasConfig.backgroundColorHex = QStringLiteral("#1E1E1E");
    ASSERT_TRUE(repository.save(a));
    ASSERT_TRUE(repository.save(document("B", "Beta", {}, 200)));
    EXPECT_EQ(idsOf(repository.fetchAll()), QStringList({ "B", "A" }));

    // Saving A again moves it to the front; its row keeps the creation time first written.
    a.createdAt = Date { 999 };
    // 300.125 is exact in binary (300 + 1/8), so the time can be compared without a tolerance.
    // Being above B's 200, it also moves A to the front.
    a.updatedAt = Date { 300.125 };
    a.title = QStringLiteral("Alpha 2");
    ASSERT_TRUE(repository.save(a));
    const QList<UIDesignDocument> listed = repository.fetchAll();
    EXPECT_EQ(idsOf(listed), QStringList({ "A", "B" }));
    const UIDesignDocument &stored = listed.first();
    EXPECT_EQ(stored.title, QStringLiteral("Alpha 2"));
    EXPECT_EQ(stored.createdAt.secondsSince1970, 100);
    EXPECT_EQ(stored.updatedAt.secondsSince1970, 300.125);
    EXPECT_EQ(stored.elements, a.elements);
    EXPECT_EQ(stored.canvasConfig, a.canvasConfig);
    EXPECT_FALSE(stored.isReadOnly);
}

TEST_F(UIDesignRepositoryTest, TheListCountsTheElementsTheDesignOpensWith)
{
    UIDesignDocument a = document("A", "Alpha",
        { element(UIElementType::frame, 0, 0, 300, 200), element(UIElementType::text, 1, 2, 3, 4) },
        100);
    ASSERT_TRUE(repository.save(a));
    EXPECT_EQ(repository.fetchSummaries(), QList { UIDesignSummary::of(a) });

    // The design as an editor had it before the text element was removed, kept as the base for the
    // three-way save below.
    const UIDesignDocument loaded = a;
    a.elements.removeLast();
    a.updatedAt = Date { 200 };
    ASSERT_TRUE(repository.save(a));
    EXPECT_EQ(repository.fetchSummaries(), QList { UIDesignSummary::of(a) });
    UIDesignDocument edited = a;
    edited.elements << element(UIElementType::star, 5, 5, 10, 10)
                    << element(UIElementType::rectangle, 9, 9, 10, 10);
    edited.updatedAt = Date { 300 };
    // Against the base, the edit drops the text and adds a star and a rectangle, while the row
    // holds the frame alone. The summary is compared with merged->stored, since the merge result
    // is what the row now holds.
    const auto merged = repository.save(edited, loaded);
    ASSERT_TRUE(merged);
    const QList<UIDesignSummary> listed = repository.fetchSummaries();
    ASSERT_EQ(listed.size(), 1);
    EXPECT_EQ(listed.first(), UIDesignSummary::of(merged->stored));
    EXPECT_EQ(listed.first().elementCount, merged->stored.elements.size());

    // A stored list counts what the design opens with: none for a list the reader refuses,
    // however many entries its text holds. The rows are those fetchAll lists.
    ASSERT_TRUE(insertRaw("G", "Garbled", "[{", "{}", 50));
    ASSERT_TRUE(insertRaw("O", "Object", R"({"id":"x"})", "{}", 40));
    ASSERT_TRUE(insertRaw("I", "Incomplete", R"([{"id":"x"},{"id":"y"}])", "{}", 30));
    QList<qsizetype> counts;
    const QList<UIDesignSummary> all = repository.fetchSummaries();
    const QList<UIDesignDocument> opened = repository.fetchAll();
    ASSERT_EQ(all.size(), opened.size());
    for (qsizetype i = 0; i < all.size(); ++i) {
        EXPECT_EQ(all[i], UIDesignSummary::of(opened[i])) << all[i].id.toStdString();
        counts.append(all[i].elementCount);
    }
    EXPECT_EQ(counts, (QList<qsizetype> { 3, 0, 0, 0 }));

    // The list reads the columns fetchAll reads, with the same statement.
    for (const std::optional<QString> &search :
        { std::optional<QString>(), std::optional(QStringLiteral("Al")) }) {
        // Running both functions with and without a search shows that they send the same SQL, so
        // their rows and order cannot drift apart.
        const QList<QByteArray> statements
            = StoredRows::statementsRun([&] { repository.fetchSummaries(search); });
        ASSERT_EQ(statements.size(), 1);
        EXPECT_EQ(statements, StoredRows::statementsRun([&] { repository.fetchAll(search); }));
        EXPECT_TRUE(statements.first().startsWith("SELECT id, title, elements_json, "
                                                  "canvas_config_json, created_at, updated_at\n"
                                                  "FROM ui_design_documents\n"))
            << statements.first().toStdString();
    }
}

TEST_F(UIDesignRepositoryTest, SearchesTitlesUnlessTheTextIsBlank)
{
    ASSERT_TRUE(repository.save(document("A", "Login page", {}, 1)));
    ASSERT_TRUE(repository.save(document("B", "Settings", {}, 2)));
    EXPECT_EQ(idsOf(repository.fetchAll(QStringLiteral("LOGIN"))), QStringList({ "A" }));
    // A search of nothing but whitespace counts as no search and lists both rows, newest first.
    EXPECT_EQ(idsOf(repository.fetchAll(QStringLiteral(" \n\t"))), QStringList({ "B", "A" }));
    // A leading blank stays inside the pattern.
    EXPECT_TRUE(repository.fetchAll(QStringLiteral(" Login")).isEmpty());
    // "%" and "_" match only themselves.
    EXPECT_TRUE(repository.fetchAll(QStringLiteral("S_tt")).isEmpty());
    // No title holds a percent sign yet, so a wildcard reading would return both rows here. Once C
    // is stored, the same search finds C alone.
    EXPECT_TRUE(repository.fetchAll(QStringLiteral("%")).isEmpty());
    ASSERT_TRUE(repository.save(document("C", "Form_v2 100%", {}, 3)));
    EXPECT_EQ(idsOf(repository.fetchAll(QStringLiteral("%"))), QStringList({ "C" }));
    EXPECT_EQ(idsOf(repository.fetchAll(QStringLiteral("m_V"))), QStringList({ "C" }));
}

TEST_F(UIDesignRepositoryTest, UnreadableElementsAreKeptAndNeverWrittenOver)
{
    const QString damaged = QStringLiteral(R"([{"id":"x","type":"circle"}])");
    ASSERT_TRUE(insertRaw("D", "Damaged", damaged, "{}", 50));
    ASSERT_TRUE(insertRaw("E", "Defaults", "[]", "{}", 40));
    // Raw column text is compared, so even a rewrite to JSON of the same meaning would show up.
    const QStringList before = rawRow("D");

    const QList<UIDesignDocument> listed = repository.fetchAll();
    ASSERT_EQ(listed.size(), 2);
    EXPECT_TRUE(listed[0].isReadOnly);
    EXPECT_TRUE(listed[0].elements.isEmpty());
    EXPECT_EQ(listed[0].canvasConfig, CanvasConfig());
    // The column defaults: no elements, default canvas settings, nothing damaged.
    EXPECT_FALSE(listed[1].isReadOnly);
    EXPECT_EQ(listed[1].canvasConfig, CanvasConfig());

    // The copy keeps isReadOnly from the listing. It has a whole element and a time after the
    // row's 50, so neither an empty list nor an old time explains the refusal.
    UIDesignDocument attempt = listed[0];
    attempt.elements << element(UIElementType::rectangle, 0, 0, 10, 10);
    attempt.updatedAt = Date { 60 };
    EXPECT_FALSE(repository.save(attempt));
    EXPECT_EQ(rawRow("D"), before);
}

TEST_F(UIDesignRepositoryTest, RefusesNumbersJsonCannotHold)
{
    UIDesignElement e = element(UIElementType::rectangle, 0, 0, 10, 10);
    // JSON has no NaN, so save has to fail as a whole. The empty raw row shows that no partial
    // design was left behind.
    e.x = std::numeric_limits<double>::quiet_NaN();
    EXPECT_FALSE(repository.save(document("N", "NaN", { e })));
    EXPECT_TRUE(rawRow("N").isEmpty());
}

TEST_F(UIDesignRepositoryTest, DeletesOneRowOrAll)
{
    ASSERT_TRUE(repository.save(document("A", "A", {}, 1)));
    ASSERT_TRUE(repository.save(document("B", "B", {}, 2)));
    // Deleting by id leaves the other row in place, which gives deleteAll something to remove.
    EXPECT_TRUE(repository.deleteDocument("A"));
    EXPECT_EQ(idsOf(repository.fetchAll()), QStringList({ "B" }));
    EXPECT_TRUE(repository.deleteAll());
    EXPECT_TRUE(repository.fetchAll().isEmpty());
}
