// The browser's state on files made by the sqlite3 tool: selection across sources, paging,
// reads off the main thread with stale ones dropped, the load-all cap and the store's toasts.
#include "features/database/DatabaseViewModel.h"

#include "features/database/DatabaseSourceRepository.h"
#include "features/database/DatabaseTestHelpers.h"

#include "core/DatabaseManager.h"

#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// One call of onShowToast, copied by value so that a test can look at the text and kind once the
// call has returned.
struct Toast
{
    QString message;
    ToastKind kind;
};

using StoredRows::sql;

// The order is the view model's own, so a comparison with a list checks the sorting as well as the
// names.
QStringList tableNames(const DatabaseViewModel &viewModel)
{
    QStringList names;
    for (const DatabaseTable &table : viewModel.tables())
        names.append(table.name);
    return names;
}

// The database files are made once for the suite, because the one with 500001 rows takes time to
// build, and the tests only read them. What changes between tests is the stored source rows, which
// SetUp and TearDown clear, and the view model, which is new with each fixture object.
class DatabaseViewModelTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        // Comes first: fileA(), fileB() and damaged() all go through this pointer.
        folder = new QTemporaryDir;
        // The sizes pick the cases: 120 rows make three pages of 50 with 20 on the last, 30 fit on
        // one page, 0 is the empty table and 500001 is refused when every row is asked for. The
        // recursive query starts at 1 and adds one while i < 500001, so its last row is 500001.
        ASSERT_TRUE(DatabaseTest::sqlite3Tool(fileA(),
            DatabaseTest::tableOfRows(QStringLiteral("alpha"), 120)
                + DatabaseTest::tableOfRows(QStringLiteral("beta"), 30)
                + DatabaseTest::tableOfRows(QStringLiteral("empty"), 0)
                + QStringLiteral("CREATE TABLE huge (a, b);\nWITH RECURSIVE n(i) AS (SELECT 1 "
                                 "UNION ALL SELECT i + 1 FROM n WHERE i < 500001) INSERT INTO "
                                 "huge SELECT i, i FROM n;\n")));
        // beta is in both files with different counts, 30 and 5, so a test can tell whether a kept
        // table name was read again from the new file. gamma is only here.
        ASSERT_TRUE(DatabaseTest::sqlite3Tool(fileB(),
            DatabaseTest::tableOfRows(QStringLiteral("beta"), 5)
                + DatabaseTest::tableOfRows(QStringLiteral("gamma"), 2)));
        ASSERT_TRUE(DatabaseTest::damagedTable(damaged()));
    }
    // Deleting the QTemporaryDir also removes the files in it.
    static void TearDownTestSuite() { delete folder; }
    static QString fileA() { return folder->filePath(QStringLiteral("a.db")); }
    static QString fileB() { return folder->filePath(QStringLiteral("b.db")); }
    static QString damaged() { return folder->filePath(QStringLiteral("damaged.db")); }

    // Writes are allowed again before the rows are cleared, since StoreChangesReportTheirOutcome
    // ends with inserts, updates and deletes still set to fail. TearDown keeps the same order for
    // the same reason.
    void SetUp() override
    {
        TestSupport::allowWrites("database_sources");
        StoredRows::clear("database_sources");
        viewModel.onShowToast = [this](const QString &message, ToastKind kind) {
            toasts.append({ message, kind });
        };
    }
    void TearDown() override
    {
        TestSupport::allowWrites("database_sources");
        StoredRows::clear("database_sources");
    }

    // Writes straight to the repository, so the view model shows no toast and knows nothing of the
    // row until loadDatabaseSources() is called. The order also serves as both timestamps. A
    // failed ASSERT_TRUE here leaves only this helper, not the test that called it.
    void addStored(const QString &id, const QString &path, int order)
    {
        DatabaseSource source;
        source.id = id;
        source.name = id;
        source.filePath = path;
        source.sortOrder = order;
        source.createdAt = order;
        source.updatedAt = order;
        ASSERT_TRUE(repository.insert(source));
    }

    // Waits for the view model to finish its reads and returns whether it did. Callers wrap it in
    // ASSERT_TRUE, so a read that never ends stops the test instead of letting later checks look
    // at old state.
    bool idle()
    {
        return TestSupport::waitFor([this] { return !viewModel.isReading(); });
    }

    // Gives a null string when there was no toast, because last() must not be called on an empty
    // list. A check for a certain text then simply fails.
    QString lastToast() const { return toasts.isEmpty() ? QString() : toasts.last().message; }

    // Shared beyond one test, unlike the view model below it, so rows left in it would show up in
    // the next test.
    DatabaseSourceRepository &repository = DatabaseSourceRepository::shared();
    DatabaseViewModel viewModel;
    QList<Toast> toasts;
    // Static because the suite functions run without a fixture object, and the folder has to
    // outlive each of them.
    static inline QTemporaryDir *folder = nullptr;
};

} // namespace

TEST_F(DatabaseViewModelTest, WithoutSourcesEverythingIsCleared)
{
    viewModel.loadDatabaseSources();
    // Checked without waiting first: with no source there is nothing to read, so the state must be
    // settled when the load call returns.
    EXPECT_FALSE(viewModel.isReading());
    EXPECT_FALSE(viewModel.selectedSourceId());
    EXPECT_FALSE(viewModel.selectedTableName());
    EXPECT_EQ(viewModel.totalRowCount(), 0);
    EXPECT_EQ(viewModel.currentPage(), 1);
    EXPECT_FALSE(viewModel.isDatabaseLoading());
}

TEST_F(DatabaseViewModelTest, SelectionKeepsATableNameAcrossSourcesAndFollowsDeletion)
{
    addStored(QStringLiteral("A"), fileA(), 1);
    addStored(QStringLiteral("B"), fileB(), 2);
    // No such file is made. The source is stored and listed like the others, and its error appears
    // only when it is selected.
    addStored(QStringLiteral("M"), folder->filePath(QStringLiteral("missing.db")), 3);

    viewModel.loadDatabaseSources();
    EXPECT_TRUE(viewModel.isDatabaseLoading()) << "the table list is read off the main thread";
    ASSERT_TRUE(idle());
    EXPECT_FALSE(viewModel.isDatabaseLoading());
    EXPECT_EQ(viewModel.selectedSourceId(), QStringLiteral("A"));
    EXPECT_EQ(tableNames(viewModel),
        (QStringList { QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("empty"),
            QStringLiteral("huge") }));
    EXPECT_EQ(viewModel.selectedTableName(), QStringLiteral("alpha")) << "the first by name";
    EXPECT_EQ(viewModel.totalRowCount(), 120);
    // The default page size is 50, so only the first 50 of the 120 rows are held.
    EXPECT_EQ(viewModel.selectedTableRows().rowCount(), 50);
    EXPECT_EQ(viewModel.selectedTableColumnsList(),
        (QStringList { QStringLiteral("id"), QStringLiteral("name") }));
    EXPECT_EQ(viewModel.selectedTableColumns().size(), 2);
    EXPECT_TRUE(viewModel.selectedTableDDL().startsWith(QStringLiteral("CREATE TABLE \"alpha\"")));

    // beta is chosen because b.db has it too, which sets up the change of source below.
    viewModel.selectTable(QStringLiteral("beta"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(viewModel.totalRowCount(), 30);
    viewModel.selectSource(QStringLiteral("B"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(viewModel.selectedTableName(), QStringLiteral("beta")) << "kept across sources";
    // 5 is the count in b.db. A result of 30 would mean that the name was kept but the old file's
    // numbers were still shown.
    EXPECT_EQ(viewModel.totalRowCount(), 5);

    viewModel.selectTable(QStringLiteral("gamma"));
    ASSERT_TRUE(idle());
    viewModel.selectSource(QStringLiteral("A"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(viewModel.selectedTableName(), QStringLiteral("alpha")) << "no gamma here";

    // A source that can't be read still becomes the selected one. The tables, rows and count of A
    // have to go, or they would appear to belong to M.
    viewModel.selectSource(QStringLiteral("M"));
    ASSERT_TRUE(idle());
    EXPECT_TRUE(viewModel.tables().isEmpty());
    ASSERT_TRUE(viewModel.tablesError());
    EXPECT_EQ(viewModel.tablesError()->kind, DatabaseReadError::Kind::fileNotFound);
    EXPECT_FALSE(viewModel.selectedTableName());
    EXPECT_TRUE(viewModel.selectedTableRows().isEmpty());
    EXPECT_EQ(viewModel.totalRowCount(), 0);

    // The deleted source is the selected one, so the selection moves on and a new read begins. The
    // toast is there before that read ends, hence the wait after it.
    ASSERT_TRUE(viewModel.deleteDatabaseSource(QStringLiteral("M")));
    EXPECT_EQ(lastToast(), QStringLiteral("数据库来源已删除"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(viewModel.selectedSourceId(), QStringLiteral("A")) << "the first remaining";
    EXPECT_EQ(viewModel.totalRowCount(), 120);
    EXPECT_FALSE(viewModel.tablesError());
    EXPECT_TRUE(QFile::exists(fileA()));

    // There is no wait between the two deletions, so B goes away while the view model may still be
    // reading for it. Nothing from such a read may appear once no source is left.
    viewModel.deleteDatabaseSource(QStringLiteral("A"));
    viewModel.deleteDatabaseSource(QStringLiteral("B"));
    ASSERT_TRUE(idle());
    EXPECT_FALSE(viewModel.selectedSourceId());
    EXPECT_TRUE(viewModel.tables().isEmpty());
    EXPECT_FALSE(viewModel.selectedTableName());
    EXPECT_TRUE(QFile::exists(fileA())) << "removing a source never touches its file";
}

TEST_F(DatabaseViewModelTest, PagingClampsLoadsAllAndRefreshReturnsToPageOne)
{
    addStored(QStringLiteral("A"), fileA(), 1);
    viewModel.loadDatabaseSources();
    ASSERT_TRUE(idle());

    viewModel.goToPage(3);
    EXPECT_EQ(viewModel.currentPage(), 1) << "a page is published with its rows";
    ASSERT_TRUE(idle());
    EXPECT_EQ(viewModel.currentPage(), 3);
    EXPECT_EQ(viewModel.totalPages(), 3);
    // Page 3 starts at (3 - 1) * 50 + 1 = 101 and ends at the last row, 120, not at 150.
    EXPECT_EQ(viewModel.pageStartRow(), 101);
    EXPECT_EQ(viewModel.pageEndRow(), 120);
    ASSERT_EQ(viewModel.selectedTableRows().rowCount(), 20);
    EXPECT_EQ(viewModel.selectedTableRows().value(0, 0), QStringLiteral("101"));

    viewModel.goToPage(7);
    EXPECT_FALSE(viewModel.isReading()) << "page 7 is page 3, already shown";
    // Below the range the page becomes 1, which differs from the page shown, so this call does
    // start a read.
    viewModel.goToPage(0);
    ASSERT_TRUE(idle());
    EXPECT_EQ(viewModel.currentPage(), 1);
    // Each call counts from the page last asked for, not from the one shown: 1 to 2, 2 to 3, and
    // the third stays at 3 because that is the last. Counting from the shown page would end on
    // page 2.
    viewModel.nextPage();
    viewModel.nextPage();
    viewModel.nextPage();
    ASSERT_TRUE(idle());
    EXPECT_EQ(viewModel.currentPage(), 3) << "pages turned while one is on its way count on";
    viewModel.previousPage();
    ASSERT_TRUE(idle());
    EXPECT_EQ(viewModel.currentPage(), 2);

    // A page size of -1 means all rows on one page. It is a setting of the view model, not of the
    // table, and stays in force when another table is selected.
    viewModel.setPageSize(-1);
    EXPECT_TRUE(viewModel.isLoadingAllRows()) << "every row is read off the main thread";
    ASSERT_TRUE(idle());
    EXPECT_FALSE(viewModel.isLoadingAllRows());
    // The progress count is reset when the read ends, so 0 here does not mean that no rows were
    // loaded.
    EXPECT_EQ(viewModel.rowsReadSoFar(), 0);
    EXPECT_EQ(viewModel.pageSize(), -1);
    // The count has to be known before every row may be read, since a table that is too large gets
    // pages instead. So right after the selection the load-all state is still off.
    viewModel.selectTable(QStringLiteral("beta"));
    EXPECT_FALSE(viewModel.isLoadingAllRows()) << "another table is counted first";
    ASSERT_TRUE(idle());
    viewModel.selectTable(QStringLiteral("alpha"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(viewModel.totalPages(), 1);
    EXPECT_EQ(viewModel.selectedTableRows().rowCount(), 120);
    EXPECT_TRUE(viewModel.isShowingAllRows());
    EXPECT_EQ(viewModel.pageStartRow(), 1);
    EXPECT_EQ(viewModel.pageEndRow(), 120);
    EXPECT_EQ(lastToast(), QStringLiteral("已加载全部 120 条数据"));

    viewModel.setPageSize(50);
    ASSERT_TRUE(idle());
    EXPECT_EQ(lastToast(), QStringLiteral("已切换为每页 50 条"));
    viewModel.goToPage(3);
    ASSERT_TRUE(idle());
    // Called from page 3, so that the return to page 1 can be seen.
    viewModel.refreshCurrentTable();
    ASSERT_TRUE(idle());
    EXPECT_EQ(viewModel.currentPage(), 1);
    EXPECT_EQ(lastToast(), QStringLiteral("已刷新表「alpha」数据"));

    viewModel.selectTable(QStringLiteral("beta"));
    ASSERT_TRUE(idle());
    // True through the count alone: the page size is 50 again, and one page holds all 30 rows.
    EXPECT_TRUE(viewModel.isShowingAllRows()) << "30 rows by 50";
    EXPECT_EQ(viewModel.totalPages(), 1);
    viewModel.selectTable(QStringLiteral("empty"));
    ASSERT_TRUE(idle());
    // The usual formula would give a first row of 1. An empty table reports 0 to 0, does not count
    // as showing all rows, and still names its two columns.
    EXPECT_EQ(viewModel.pageStartRow(), 0);
    EXPECT_EQ(viewModel.pageEndRow(), 0);
    EXPECT_FALSE(viewModel.isShowingAllRows());
    EXPECT_EQ(viewModel.selectedTableColumnsList().size(), 2);
}

TEST_F(DatabaseViewModelTest, LoadingEveryRowOfAHugeTableIsRefused)
{
    addStored(QStringLiteral("A"), fileA(), 1);
    viewModel.loadDatabaseSources();
    ASSERT_TRUE(idle());
    viewModel.selectTable(QStringLiteral("huge"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(viewModel.totalRowCount(), 500001);
    // The refusal leaves everything as it was: page size 50, the same 50 rows, and a warning that
    // gives the count.
    viewModel.setPageSize(-1);
    ASSERT_TRUE(idle());
    ASSERT_FALSE(toasts.isEmpty());
    EXPECT_EQ(toasts.last().message, QStringLiteral("数据量过大 (共 500001 行)，请分页浏览"));
    EXPECT_EQ(toasts.last().kind, ToastKind::warning);
    EXPECT_EQ(viewModel.pageSize(), 50);
    EXPECT_EQ(viewModel.selectedTableRows().rowCount(), 50);

    // Showing every row of a small table, then choosing the huge one: pages of 50 instead.
    viewModel.selectTable(QStringLiteral("beta"));
    ASSERT_TRUE(idle());
    viewModel.setPageSize(-1);
    ASSERT_TRUE(idle());
    // Here the -1 comes from the small table and not from a direct request. It must be dropped
    // once huge has been counted, or a mere selection would read all 500001 rows.
    viewModel.selectTable(QStringLiteral("huge"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(viewModel.pageSize(), 50);
    EXPECT_EQ(viewModel.selectedTableRows().rowCount(), 50);
    EXPECT_EQ(toasts.last().kind, ToastKind::warning);
}

TEST_F(DatabaseViewModelTest, ANewerSelectionDropsTheReadInFlight)
{
    addStored(QStringLiteral("A"), fileA(), 1);
    addStored(QStringLiteral("B"), fileB(), 2);
    viewModel.loadDatabaseSources();
    ASSERT_TRUE(idle());
    // Counting starts after the first load has settled, so that load adds nothing to the number.
    int published = 0;
    QObject::connect(&viewModel, &DatabaseViewModel::tableChanged, [&] { ++published; });

    // Three requests with no wait between them. The page turn belongs to huge, so choosing beta
    // makes both earlier reads stale. Had either been published, the counter would exceed 1.
    viewModel.selectTable(QStringLiteral("huge"));
    viewModel.goToPage(2);
    viewModel.selectTable(QStringLiteral("beta"));
    ASSERT_TRUE(idle());
    EXPECT_EQ(viewModel.selectedTableName(), QStringLiteral("beta"));
    EXPECT_EQ(viewModel.totalRowCount(), 30);
    EXPECT_EQ(viewModel.selectedTableRows().rowCount(), 30);
    EXPECT_EQ(published, 1) << "only the last read is published";

    // A source chosen while the first one's tables are on their way.
    viewModel.selectSource(QStringLiteral("A"));
    viewModel.selectSource(QStringLiteral("B"));
    ASSERT_TRUE(idle());
    EXPECT_FALSE(viewModel.isDatabaseLoading());
    EXPECT_EQ(
        tableNames(viewModel), (QStringList { QStringLiteral("beta"), QStringLiteral("gamma") }));
    // beta is still the selected name, now with the 5 rows of b.db.
    EXPECT_EQ(viewModel.totalRowCount(), 5);
}

TEST_F(DatabaseViewModelTest, StoreChangesReportTheirOutcome)
{
    addStored(QStringLiteral("A"), fileA(), 1);
    viewModel.loadDatabaseSources();
    ASSERT_TRUE(idle());

    ASSERT_TRUE(
        viewModel.addDatabaseSource(QStringLiteral("第二个"), fileB(), QStringLiteral("43A047")));
    // The new source is stored and selected before its tables are read, so these checks need no
    // wait. Only the table name further down does.
    EXPECT_EQ(lastToast(), QStringLiteral("已添加数据库来源: 第二个"));
    ASSERT_EQ(viewModel.databaseSources().size(), 2);
    const DatabaseSource added = viewModel.databaseSources().last();
    EXPECT_EQ(added.sortOrder, 2);
    // 36 characters is a UUID without braces: 32 hex digits and 4 hyphens. The next check asks for
    // upper case.
    EXPECT_EQ(added.id.size(), 36);
    EXPECT_EQ(added.id, added.id.toUpper());
    EXPECT_EQ(viewModel.selectedSourceId(), added.id);
    ASSERT_TRUE(idle());
    // alpha was selected before, but b.db has no such table, so the first by name is taken.
    EXPECT_EQ(viewModel.selectedTableName(), QStringLiteral("beta"));

    ASSERT_TRUE(viewModel.updateDatabaseSource(
        added.id, QStringLiteral("改名"), fileB(), QStringLiteral("E53935")));
    EXPECT_FALSE(viewModel.isReading()) << "the same path is not read again";
    EXPECT_EQ(lastToast(), QStringLiteral("已更新数据库: 改名"));
    ASSERT_TRUE(viewModel.updateDatabaseSource(
        added.id, QStringLiteral("改名"), fileA(), QStringLiteral("E53935")));
    EXPECT_TRUE(viewModel.isReading()) << "a new path is";
    ASSERT_TRUE(idle());
    // The source now points to a.db. The table name survives the change of path, and the count of
    // 30 shows that the new file was read.
    EXPECT_EQ(viewModel.selectedTableName(), QStringLiteral("beta"));
    EXPECT_EQ(viewModel.totalRowCount(), 30);

    toasts.clear();
    // With two sources, index 0 can't go up and index 1 can't go down.
    EXPECT_FALSE(viewModel.moveDatabaseSourceUp(0));
    EXPECT_FALSE(viewModel.moveDatabaseSourceDown(1));
    EXPECT_TRUE(toasts.isEmpty()) << "out of range moves do nothing";
    // Moving the first of two down swaps them, so the added source is now first and A is at index
    // 1. The failing move below relies on that.
    ASSERT_TRUE(viewModel.moveDatabaseSourceDown(0));
    EXPECT_EQ(lastToast(), QStringLiteral("已调整数据库排序"));
    EXPECT_EQ(viewModel.databaseSources().first().id, added.id);
    EXPECT_EQ(viewModel.selectedSourceId(), added.id) << "a move keeps the selection";

    toasts.clear();
    // From here on each change to the store fails. The view model must return false, give one
    // warning per call and keep its list as it was.
    TestSupport::failWrites("database_sources", "insert");
    TestSupport::failWrites("database_sources", "update");
    TestSupport::failWrites("database_sources", "delete");
    EXPECT_FALSE(
        viewModel.addDatabaseSource(QStringLiteral("x"), fileA(), QStringLiteral("1976D2")));
    EXPECT_FALSE(viewModel.updateDatabaseSource(
        added.id, QStringLiteral("y"), fileA(), QStringLiteral("1976D2")));
    EXPECT_FALSE(viewModel.deleteDatabaseSource(added.id));
    EXPECT_FALSE(viewModel.moveDatabaseSourceUp(1));
    // In the order of the four calls above, since the loop compares by position.
    const QStringList expected { QStringLiteral("添加数据库来源失败"),
        QStringLiteral("更新数据库来源失败"), QStringLiteral("删除数据库来源失败"),
        QStringLiteral("调整数据库排序失败") };
    ASSERT_EQ(toasts.size(), expected.size());
    for (int i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(toasts[i].message, expected[i]);
        EXPECT_EQ(toasts[i].kind, ToastKind::warning);
    }
    EXPECT_EQ(viewModel.databaseSources().size(), 2);
    // Still the name from the last update that worked, not the "y" of the failed one.
    EXPECT_EQ(viewModel.databaseSources().first().name, QStringLiteral("改名"));
    EXPECT_EQ(viewModel.databaseSources().first().id, added.id) << "the failed move wrote nothing";
}

TEST_F(DatabaseViewModelTest, ADamagedTableShowsItsErrorAndNoRows)
{
    addStored(QStringLiteral("D"), damaged(), 1);
    viewModel.loadDatabaseSources();
    ASSERT_TRUE(idle());
    // The damage is in the rows and not in the schema, so the table can still be listed and
    // selected.
    EXPECT_EQ(tableNames(viewModel), QStringList { QStringLiteral("t") });
    EXPECT_EQ(viewModel.selectedTableName(), QStringLiteral("t"));
    ASSERT_TRUE(viewModel.selectedTableError());
    EXPECT_EQ(viewModel.selectedTableError()->kind, DatabaseReadError::Kind::corrupt);
    EXPECT_EQ(viewModel.selectedTableError()->message,
        QStringLiteral("数据库文件已损坏: database disk image is malformed"));
    EXPECT_TRUE(viewModel.selectedTableRows().isEmpty());
    ASSERT_TRUE(viewModel.tablesError()) << "the list's count failed too";

    // Every row asked for: the same error, still no rows, and no word of rows loaded.
    viewModel.setPageSize(-1);
    ASSERT_TRUE(idle());
    ASSERT_TRUE(viewModel.selectedTableError());
    EXPECT_EQ(viewModel.selectedTableError()->kind, DatabaseReadError::Kind::corrupt);
    EXPECT_TRUE(viewModel.selectedTableRows().isEmpty());
    EXPECT_TRUE(toasts.isEmpty()) << lastToast().toStdString();

    // A readable table clears it.
    addStored(QStringLiteral("A"), fileA(), 2);
    // addStored went past the view model, so it has to load the sources again before A can be
    // selected.
    viewModel.loadDatabaseSources();
    viewModel.selectSource(QStringLiteral("A"));
    ASSERT_TRUE(idle());
    EXPECT_FALSE(viewModel.selectedTableError());
    EXPECT_FALSE(viewModel.selectedTableRows().isEmpty());
}
