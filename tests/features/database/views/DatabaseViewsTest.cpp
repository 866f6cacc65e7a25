// The database page on files made by the sqlite3 tool: the row grid paged by the view model,
// its bars and detail sheet, the table list's filter and states, the schema, and the source
// sheets; with pictures of them.
#include "features/database/views/DatabaseDataTableView.h"
#include "features/database/views/DatabaseMainView.h"
#include "features/database/views/DatabaseSchemaView.h"
#include "features/database/views/DatabaseSelectionFade.h"
#include "features/database/views/DatabaseSourceSheets.h"
#include "features/database/views/DatabaseSourceTabBar.h"
#include "features/database/views/DatabaseTableListView.h"

#include "features/database/DatabaseFeature.h"
#include "features/database/DatabaseSourceRepository.h"
#include "features/database/DatabaseTestHelpers.h"
#include "features/database/DatabaseViewModel.h"

#include "core/DatabaseManager.h"
#include "core/Theme.h"
#include "core/table/UniversalTableModel.h"
#include "core/ui/ActivitySpinner.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/EmptyStateView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/UniversalCellDetailSheet.h"
#include "core/ui/UniversalDataTableView.h"
#include "core/ui/UniversalTableCapsule.h"
#include "core/ui/UniversalTableFooter.h"
#include "core/ui/UniversalTableGrid.h"
#include "core/ui/UniversalTablePaginationButton.h"
#include "core/ui/UniversalTableTopBar.h"
#include "state/KeloState.h"

#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <QAbstractScrollArea>
#include <QApplication>
#include <QClipboard>
#include <QHelpEvent>
#include <QLineEdit>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QToolTip>

#include <gtest/gtest.h>

using TestSupport::settle;
using TestSupport::waitFor;

namespace {

using StoredRows::sql;

// Runs a real database page over files that the sqlite3 tool builds once for the suite, while the
// stored sources, the state and the page are made anew for each test. A test acts through the view
// model or a widget, which starts a read in the background. It then calls idle() and compares what
// the bars, the grid, the list and the sheets show. A check placed before idle() sees the page
// while the read is still under way, and a few tests do that on purpose to catch loading looks and
// half-run fades.
class DatabaseViewsTest : public ::testing::Test
{
protected:
    // The folder must come first, because the path helpers below all build on it. The files are
    // shared by the tests, so a test that needs another database writes a new file beside them
    // instead of changing one of these.
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        // The row counts are picked against a page of 50: 120 rows make three pages, 30 fit on
        // one, and 0 tests the lower limit. The rows of "cells" hold JSON with blanks around it,
        // JSON with its keys out of order next to a NULL, and a text with a CR LF break.
        ASSERT_TRUE(DatabaseTest::sqlite3Tool(fileA(),
            DatabaseTest::tableOfRows(QStringLiteral("alpha"), 120)
                + DatabaseTest::tableOfRows(QStringLiteral("beta"), 30)
                + DatabaseTest::tableOfRows(QStringLiteral("empty"), 0)
                + QStringLiteral("CREATE TABLE cells (id INTEGER PRIMARY KEY, payload TEXT, note "
                                 "varchar(20));\n"
                                 "INSERT INTO cells VALUES (1, '  [1,2]  ', ''), (2, "
                                 "'{\"b\":1,\"a\":2}', NULL), (3, 'a' || char(13) || char(10) || "
                                 "'b', 'x');\n")));
        // The file object is closed and flushed when this function returns, so the text is on disk
        // before a test opens it.
        QFile text(notes());
        ASSERT_TRUE(text.open(QIODevice::WriteOnly));
        text.write("not a database at all\n");
        ASSERT_TRUE(DatabaseTest::damagedTable(damaged()));
        // Too many cells to load at once, and texts of 10,000 characters.
        ASSERT_TRUE(DatabaseTest::sqlite3Tool(large(),
            QStringLiteral(
                "CREATE TABLE huge (a, b);\nWITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
                "SELECT i + 1 FROM n WHERE i < 500001) INSERT INTO huge SELECT i, i FROM "
                "n;\nCREATE TABLE long (id INTEGER PRIMARY KEY, body TEXT);\nWITH "
                "RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 3) "
                "INSERT INTO long SELECT i, printf('%.*c', 10000, 'x') FROM n;\n")));
    }
    // Deleting the QTemporaryDir removes the folder with the files in it. The page and state of
    // the last test are already gone by then.
    static void TearDownTestSuite() { delete folder; }
    static QString fileA() { return folder->filePath(QStringLiteral("a.db")); }
    static QString notes() { return folder->filePath(QStringLiteral("notes.txt")); }
    static QString damaged() { return folder->filePath(QStringLiteral("damaged.db")); }
    static QString large() { return folder->filePath(QStringLiteral("large.db")); }

    // The order counts: the source rows go in before the state loads them, and the page is built
    // on the loaded state. The closing idle() lets the first read end, so a test starts with
    // source A chosen and its table "alpha" on screen.
    void SetUp() override
    {
        // The default locale and the light look are set here so that neither is taken from the
        // machine or left over from the test before.
        QLocale::setDefault(QLocale(QLocale::Chinese, QLocale::China));
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        // Rows left by an earlier run would shift the order of the sources and break the counts of
        // three that the tests rely on.
        StoredRows::clear("database_sources");
        add(QStringLiteral("A"), QStringLiteral("本地库"), fileA(), 1);
        add(QStringLiteral("T"), QStringLiteral("文本文件"), notes(), 2);
        // Nothing exists at this path, which makes the source count as missing. The page is
        // expected to show the path with its "~" as stored.
        add(QStringLiteral("M"), QStringLiteral("丢失"), QStringLiteral("~/nowhere/gone.db"), 3);
        state = std::make_unique<KeloState>(QList<FeatureModel> { DatabaseFeature::model() });
        state->reloadAllData();
        page = std::make_unique<DatabaseMainView>(*state);
        page->resize(1100, 700);
        page->show();
        idle();
    }
    // The page goes before the state because it was built on a reference to it. The file chooser
    // is global, so the function that a test put in must not reach the next one.
    void TearDown() override
    {
        page.reset();
        state.reset();
        StoredRows::clear("database_sources");
        databaseFileChooser() = {};
    }

    // Writes straight to the repository, past the view model. In SetUp the state loads afterwards;
    // a test that calls this later has to call loadDatabaseSources() itself. The order also serves
    // as both times, which keeps them fixed from run to run.
    void add(const QString &id, const QString &name, const QString &path, int order)
    {
        DatabaseSource source;
        source.id = id;
        source.name = name;
        source.filePath = path;
        source.sortOrder = order;
        source.createdAt = order;
        source.updatedAt = order;
        ASSERT_TRUE(DatabaseSourceRepository::shared().insert(source));
    }

    // Waits for the read to end, then lets the widgets catch up; the fades have reached their end
    // values after it. A failed ASSERT leaves only this helper, so the test goes on and its later
    // checks may fail as well.
    void idle()
    {
        ASSERT_TRUE(waitFor([this] { return !viewModel().isReading(); }));
        settle();
    }

    DatabaseViewModel &viewModel() { return state->viewModel<DatabaseViewModel>(); }
    // These helpers return references into the live page, so they are valid only between SetUp and
    // TearDown.
    UniversalDataTableView &table() { return *page->dataView()->table(); }
    UniversalTableModel &model() { return table().model(); }
    UniversalTableFooter &footer() { return *table().footer(); }
    UniversalTableTopBar &topBar() { return *table().topBar(); }

    // Declared before the page, so that even without TearDown the members are destroyed in the
    // right order, the page first.
    std::unique_ptr<KeloState> state;
    std::unique_ptr<DatabaseMainView> page;
    // A plain pointer, so that the folder is removed in TearDownTestSuite and not at some point of
    // the static destruction.
    static inline QTemporaryDir *folder = nullptr;
};

} // namespace

// Walks through "alpha" page by page, then through larger page sizes and other tables, and checks
// after each step that the view model, the model and both bars agree.
TEST_F(DatabaseViewsTest, TheGridShowsPagesTheViewModelReads)
{
    ASSERT_EQ(viewModel().selectedTableName(), QStringLiteral("alpha"));
    EXPECT_EQ(model().title(), QStringLiteral("alpha"));
    EXPECT_EQ(topBar().countsLabel()->text(), QStringLiteral("共 120 行记录 · 当前显示第 1-50 行"));
    EXPECT_TRUE(topBar().loadAllButton()->isVisible());
    EXPECT_FALSE(topBar().allRowsBadge()->isVisible());
    EXPECT_TRUE(footer().pageControls()->isVisible());
    // 120 rows by 50 is 2.4, rounded up to three pages.
    EXPECT_EQ(footer().pageIndicatorText(), QStringLiteral("1 / 3"));
    EXPECT_TRUE(model().presentation().primaryKeyColumns.contains(QStringLiteral("id")));

    footer().nextPageButton()->click();
    idle();
    EXPECT_EQ(viewModel().currentPage(), 2);
    footer().lastPageButton()->click();
    idle();
    EXPECT_EQ(viewModel().currentPage(), 3);
    // Page 3 starts after 2 x 50 rows, at row 101, and holds the remaining 20.
    EXPECT_EQ(footer().countsLabel()->text(), QStringLiteral("第 101-120 条，共 120 条"));
    EXPECT_EQ(model().rowCount(), 20);
    // Row numbers count through the whole table and not within the page, so index 0 on page 3 is
    // row 101 and index 1 below is row 102.
    EXPECT_EQ(model().rowNumber(0), 101);
    EXPECT_FALSE(footer().nextPageButton()->isEnabled());
    EXPECT_TRUE(footer().firstPageButton()->isEnabled());
    const UniversalCellDetailInfo second = model().cellDetailInfo(1, QStringLiteral("name"));
    EXPECT_EQ(second.rowIndex, 102);
    EXPECT_EQ(second.value, QStringLiteral("row 102"));
    EXPECT_EQ(second.columnType, QStringLiteral("TEXT"));

    // A dragged width stays across pages and page sizes and goes with another table.
    model().dragChanged(QStringLiteral("name"), 40);
    settle();
    TestSupport::saveScreenshot(page.get(), QStringLiteral("database_drag"));
    // Ending the drag without a value keeps the width reached so far: the default 180 plus the 40
    // dragged gives the 220 expected below.
    model().dragEnded(std::nullopt);
    viewModel().setPageSize(200);
    idle();
    EXPECT_EQ(model().effectiveColumnWidth(QStringLiteral("name")), 220);
    // 200 is more than the 120 rows, so one page holds them all and the bar says that everything
    // is loaded. Restoring goes back to pages of 50.
    EXPECT_TRUE(topBar().allRowsBadge()->isVisible()) << "120 by 200";
    EXPECT_EQ(topBar().allRowsBadge()->text(), QStringLiteral("共 120 行 (已全部加载)"));
    EXPECT_TRUE(topBar().restoreButton()->isVisible());
    topBar().restoreButton()->click();
    idle();
    EXPECT_EQ(viewModel().pageSize(), 50);
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已切换为每页 50 条"));

    viewModel().selectTable(QStringLiteral("beta"));
    idle();
    // The dragged width belonged to "alpha"; another table starts at the default of 180.
    EXPECT_EQ(model().effectiveColumnWidth(QStringLiteral("name")), 180);
    EXPECT_TRUE(topBar().allRowsBadge()->isVisible()) << "30 by 50";
    // All 30 rows are loaded here too, but the page size is already 50, so there is nothing to
    // restore and nothing more to load.
    EXPECT_FALSE(topBar().restoreButton()->isVisible());
    EXPECT_FALSE(topBar().loadAllButton()->isVisible());
    EXPECT_TRUE(footer().pageControls()->isVisible()) << "paged mode always shows them";
    EXPECT_EQ(footer().pageIndicatorText(), QStringLiteral("1 / 1"));

    viewModel().selectTable(QStringLiteral("empty"));
    idle();
    EXPECT_EQ(footer().countsLabel()->text(), QStringLiteral("第 0-0 条，共 0 条"));
    // With no rows the range reads 0-0, yet the page count does not fall below one. The four
    // buttons are disabled because page 1 is both the first and the last.
    EXPECT_EQ(footer().pageIndicatorText(), QStringLiteral("1 / 1"));
    for (auto *button : { footer().firstPageButton(), footer().previousPageButton(),
             footer().nextPageButton(), footer().lastPageButton() })
        EXPECT_FALSE(button->isEnabled());
    TestSupport::saveScreenshot(page.get(), QStringLiteral("database_empty_table"));

    // A page size of -1 stands for all rows at once. The footer then shows its notice and a total
    // in place of a range.
    viewModel().setPageSize(-1);
    idle();
    EXPECT_TRUE(footer().fullDisplayNotice()->isVisible());
    EXPECT_EQ(footer().countsLabel()->text(), QStringLiteral("已全部加载 (共 0 条)"));
}

TEST_F(DatabaseViewsTest, TheCellDetailShowsTheBrowsersTexts)
{
    viewModel().selectTable(QStringLiteral("cells"));
    idle();
    EXPECT_EQ(model().cellTooltipText(std::nullopt), QStringLiteral("NULL 空值\n(双击可查看详情)"));
    EXPECT_EQ(model().cellDetailInfo(0, QStringLiteral("note")).value, QString(QStringLiteral("")))
        << "an empty text is not NULL";
    // A stored NULL arrives as an optional without a value, which is what lets the grid and the
    // sheet tell it from a text.
    EXPECT_EQ(model().cellDetailInfo(1, QStringLiteral("note")).value, std::nullopt);

    // Row index 1 is the record with id 2, whose stored JSON has "b" before "a".
    model().openCellDetail(1, QStringLiteral("payload"));
    settle();
    UniversalCellDetailSheet *sheet = table().detailSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->title(), QStringLiteral("数据单元格详情"));
    EXPECT_TRUE(sheet->detail().isJSON());
    // The sheet opens on the formatted content, where the keys are sorted: "a" comes before "b"
    // although the stored text has them the other way round.
    EXPECT_TRUE(sheet->currentContent().indexOf(QStringLiteral("\"a\""))
        < sheet->currentContent().indexOf(QStringLiteral("\"b\"")));
    EXPECT_EQ(sheet->cellInfo().columnType, QStringLiteral("TEXT"));
    TestSupport::saveScreenshot(sheet, QStringLiteral("database_cell_json"));
    sheet->reject();
    settle();

    const CellDetail blanks(QStringLiteral("  [1,2]  "));
    // The blanks around the array do not keep it from being read as JSON. Formatted, it takes four
    // lines: the opening bracket, 1, 2 and the closing bracket.
    EXPECT_EQ(blanks.lineCount(CellDetailViewMode::formatted), 4);
    const CellDetail crlf(QStringLiteral("a\r\nb"));
    // CR LF counts as one character and one line break, so this text has three characters in two
    // lines, while the string itself holds four code units.
    EXPECT_EQ(crlf.characterCount(), 3);
    EXPECT_EQ(crlf.lineCount(CellDetailViewMode::raw), 2);
}

TEST_F(DatabaseViewsTest, TheTableListFiltersAndSaysWhyAFileHasNoTables)
{
    const QList<DatabaseTable> tables { { QStringLiteral("Users"), 1, {} },
        { QStringLiteral("user roles"), 2, {} }, { QStringLiteral("orders"), 3, {} } };
    // A search of blanks alone keeps every table, and case is ignored. Otherwise the search is
    // matched as typed, anywhere in the name: " roles" finds "user roles" by its inner space,
    // while " users" finds nothing, though trimmed it would find "Users".
    const std::pair<const char *, QStringList> cases[] = {
        { "   ",
            { QStringLiteral("Users"), QStringLiteral("user roles"), QStringLiteral("orders") } },
        { "USER", { QStringLiteral("Users"), QStringLiteral("user roles") } },
        { "der", { QStringLiteral("orders") } },
        { " roles", { QStringLiteral("user roles") } },
        { " users", {} },
    };
    for (const auto &[search, expected] : cases) {
        QStringList names;
        for (const DatabaseTable &table :
            DatabaseTableListView::filteredTables(tables, QString::fromLatin1(search)))
            names.append(table.name);
        EXPECT_EQ(names, expected) << search;
    }

    DatabaseTableListView *list = page->tableList();
    EXPECT_EQ(list->headerTitle()->text(), QStringLiteral("数据表 (4)"));
    EXPECT_EQ(list->statusText(), QStringLiteral("就绪"));
    EXPECT_EQ(list->statusColor(), Theme::success());
    list->searchField()->setText(QStringLiteral("zzz"));
    EXPECT_EQ(list->content(), DatabaseTableListView::Content::noMatch);
    EXPECT_EQ(list->headerTitle()->text(), QStringLiteral("数据表 (4)")) << "counts every table";
    // Blanks filter nothing, so the list comes back, but the field is not empty and the clear
    // button stays.
    list->searchField()->setText(QStringLiteral("  "));
    EXPECT_EQ(list->content(), DatabaseTableListView::Content::list);
    EXPECT_TRUE(list->clearButton()->isVisible());

    viewModel().selectSource(QStringLiteral("T"));
    // Must be checked before idle(): the list reports loading from the moment a source is chosen
    // until its tables are read.
    EXPECT_EQ(list->content(), DatabaseTableListView::Content::loading);
    idle();
    EXPECT_EQ(list->content(), DatabaseTableListView::Content::noTables);
    EXPECT_EQ(list->statusText(), QStringLiteral("无法读取"));
    EXPECT_EQ(list->statusColor(), Theme::warning());
    EXPECT_EQ(list->stateView()->look().title, QStringLiteral("当前数据库无可见表"));
    // The title is a general one for a source without tables. The subtitle carries the reason,
    // which differs between a file that is no database and one that does not exist.
    EXPECT_EQ(list->stateView()->look().subtitle, QStringLiteral("该文件不是 SQLite 数据库"));
    TestSupport::saveScreenshot(page.get(), QStringLiteral("database_unreadable_source"));

    viewModel().selectSource(QStringLiteral("M"));
    idle();
    EXPECT_EQ(list->statusText(), QStringLiteral("文件不存在"));
    EXPECT_EQ(list->stateView()->look().subtitle,
        QStringLiteral("指定文件路径不存在:\n~/nowhere/gone.db"));
    EXPECT_TRUE(page->missingLabel()->isVisible());
    EXPECT_EQ(page->pathLabel()->text(), QStringLiteral("~/nowhere/gone.db"));
}

// Checks the text helpers on their own first, then the schema of "cells" on the page.
TEST_F(DatabaseViewsTest, TheSchemaShowsTypesConstraintsAndCopiesTheDDL)
{
    // A column declared without a type is shown as ANY. A declared type is put in upper case and
    // keeps its length in brackets.
    const std::pair<QString, QString> types[] = { { QString(), QStringLiteral("ANY") },
        { QStringLiteral("varchar(20)"), QStringLiteral("VARCHAR(20)") },
        { QStringLiteral("INTEGER"), QStringLiteral("INTEGER") } };
    for (const auto &[type, shown] : types)
        EXPECT_EQ(DatabaseSchemaView::typeText(type), shown);
    EXPECT_EQ(DatabaseSchemaView::constraintBadges(true, true),
        (QStringList { QStringLiteral("PRIMARY KEY"), QStringLiteral("NOT NULL") }));
    EXPECT_EQ(DatabaseSchemaView::constraintBadges(true, false),
        QStringList { QStringLiteral("PRIMARY KEY") });
    EXPECT_TRUE(DatabaseSchemaView::constraintBadges(false, false).isEmpty());

    viewModel().selectTable(QStringLiteral("cells"));
    idle();
    page->schemaModeButton()->click();
    settle();
    DatabaseSchemaView *schema = page->schemaView();
    ASSERT_TRUE(schema->isVisible());
    EXPECT_FALSE(page->dataView()->isVisible());
    EXPECT_EQ(schema->headerCount()->text(), QStringLiteral("共 3 个字段定义"));
    EXPECT_EQ(schema->ddlText()->text(), viewModel().selectedTableDDL());
    // click() also works on a hidden button, so the visibility has to be checked on its own.
    ASSERT_TRUE(schema->copyButton()->isVisible());
    schema->copyButton()->click();
    EXPECT_EQ(QApplication::clipboard()->text(), viewModel().selectedTableDDL());
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已复制建表 DDL 到剪贴板"));
    TestSupport::saveScreenshot(page.get(), QStringLiteral("database_schema"));

    viewModel().selectTable(QStringLiteral("alpha"));
    idle();
    EXPECT_EQ(viewModel().databaseViewMode(), DatabaseViewMode::schema) << "a table keeps the mode";
}

// Takes one source through its life in the sheets: added with padded texts, edited, removed, and
// the remaining three reordered.
TEST_F(DatabaseViewsTest, SourceSheetsTrimFillAndConfirm)
{
    AddDatabaseSourceSheet add(*state);
    DatabaseSourceForm *form = add.form();
    EXPECT_TRUE(add.buttons()->isConfirmDisabled());
    EXPECT_FALSE(form->statusLine()->isVisible());
    EXPECT_EQ(form->selectedColor(), QStringLiteral("1976D2"));
    // Blanks are text to browse(), so it leaves the name alone, but they do not count as a name
    // for the confirm button, which stays disabled.
    form->nameField()->setText(QStringLiteral(" \t "));
    // Answers in place of the file dialog, which would otherwise stop the test to wait for a user.
    databaseFileChooser()
        = [](QWidget *) { return std::optional<QString>(QStringLiteral("/tmp/x/cache.db")); };
    form->browse();
    EXPECT_EQ(form->nameField()->text(), QStringLiteral(" \t ")) << "only an empty name is filled";
    EXPECT_TRUE(add.buttons()->isConfirmDisabled());
    form->nameField()->clear();
    form->browse();
    // The suggested name is the file name without its folder and extension: "/tmp/x/cache.db"
    // gives "cache".
    EXPECT_EQ(form->nameField()->text(), QStringLiteral("cache"));
    form->pathField()->setText(QStringLiteral(" ") + fileA() + QStringLiteral("\t"));
    EXPECT_FALSE(form->fileExists()) << "tested as typed";
    form->pathField()->setText(folder->path());
    EXPECT_TRUE(form->fileExists()) << "a folder counts";
    form->pathField()->setText(QStringLiteral("  ") + fileA() + QStringLiteral(" "));
    form->nameField()->setText(QStringLiteral("\t缓存库 "));
    form->swatches()[3]->click();
    // The padded path above just failed the existence test, yet the sheet can be confirmed: a file
    // that is not found is no bar to saving. save() trims the name and the path, as the stored
    // values below show.
    EXPECT_FALSE(add.buttons()->isConfirmDisabled());
    add.show();
    settle();
    TestSupport::saveScreenshot(&add, QStringLiteral("database_add_sheet"));
    add.save();
    // A new source goes to the end of the list, after the three from SetUp.
    const DatabaseSource added = viewModel().databaseSources().last();
    EXPECT_EQ(added.name, QStringLiteral("缓存库"));
    EXPECT_EQ(added.filePath, fileA());
    EXPECT_EQ(added.colorHex, QStringLiteral("8E24AA"));
    idle();

    // Made with new because the sheet deletes itself when it closes; an object on the stack would
    // be destroyed twice. Nothing below uses the pointer once the removal is confirmed.
    auto *edit = new EditDatabaseSourceSheet(*state, added);
    edit->setAttribute(Qt::WA_DeleteOnClose);
    edit->show();
    settle();
    EXPECT_TRUE(edit->form()->statusLine()->isVisible());
    TestSupport::saveScreenshot(edit, QStringLiteral("database_edit_sheet"));
    edit->askToRemove();
    settle();
    // The confirmation is a child of the edit sheet and asks first; the source is removed only by
    // its confirm button.
    auto *confirm = edit->findChild<ConfirmationSheet *>();
    ASSERT_NE(confirm, nullptr);
    EXPECT_TRUE(confirm->message().contains(QStringLiteral("「缓存库」")));
    confirm->confirmButton()->click();
    settle();
    EXPECT_EQ(viewModel().databaseSources().size(), 3);
    // Removing a source deletes its entry and leaves the database file on disk. The other tests
    // still need this one.
    EXPECT_TRUE(QFile::exists(fileA()));

    ManageDatabaseSourcesSheet manage(*state);
    manage.show();
    settle();
    EXPECT_EQ(manage.title(), QStringLiteral("数据库来源管理 (3)"));
    ASSERT_EQ(manage.rows().size(), 3);
    // The third row is the source whose path does not exist, so it carries the marker.
    EXPECT_NE(manage.rows()[2]->findChild<QWidget *>(QStringLiteral("missingMarker")), nullptr);
    TestSupport::saveScreenshot(&manage, QStringLiteral("database_manage_sheet"));
    // Moves the first source one place down, from A, T, M to T, A, M. The sheet must then rebuild
    // its rows without doubling them, hence the second count of three.
    manage.moveDown(0);
    settle();
    EXPECT_EQ(viewModel().databaseSources().first().id, QStringLiteral("T"));
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已调整数据库排序"));
    EXPECT_EQ(manage.rows().size(), 3);
}

// Goes through the three states of the data area: a table that fails to read, no table at all, and
// a readable table again.
TEST_F(DatabaseViewsTest, APlaceholderStandsInTheGridsPlaceUnderTheBars)
{
    DatabaseDataTableView *data = page->dataView();
    // A table that could not be read: why in the grid's place; name, counts and refresh above,
    // the page controls below.
    viewModel().selectTable(QStringLiteral("no_such_table"));
    idle();
    // The failed read leaves no columns. The placeholder then takes over the grid's place alone,
    // with SQLite's own message in the subtitle, while the bars stay because a table is still
    // selected.
    ASSERT_TRUE(viewModel().selectedTableColumnsList().isEmpty());
    EXPECT_TRUE(data->placeholder()->isVisible());
    EXPECT_EQ(data->placeholder()->look().title, QStringLiteral("无法读取该表数据"));
    EXPECT_EQ(data->placeholder()->look().subtitle,
        QStringLiteral("读取失败: no such table: no_such_table"));
    EXPECT_FALSE(table().grid()->isVisible());
    EXPECT_TRUE(topBar().titleLabel()->isVisible());
    EXPECT_FALSE(topBar().untitledLabel()->isVisible());
    EXPECT_TRUE(data->refreshButton()->isVisible());
    EXPECT_TRUE(footer().isVisible());
    EXPECT_EQ(footer().pageIndicatorText(), QStringLiteral("1 / 1"));
    TestSupport::saveScreenshot(page.get(), QStringLiteral("database_unreadable_table"));

    // No table: "未选择数据表", no buttons, no footer.
    viewModel().selectSource(QStringLiteral("T"));
    idle();
    // A source without tables leaves no selection, so the parts of the bars that speak about a
    // table are hidden too.
    ASSERT_FALSE(viewModel().selectedTableName());
    EXPECT_EQ(data->placeholder()->look().title, QStringLiteral("请选择左侧的数据表"));
    EXPECT_TRUE(topBar().untitledLabel()->isVisible());
    EXPECT_EQ(topBar().untitledLabel()->text(), QStringLiteral("未选择数据表"));
    EXPECT_FALSE(topBar().titleLabel()->isVisible());
    EXPECT_FALSE(topBar().countsLabel()->isVisible());
    EXPECT_FALSE(topBar().loadAllButton()->isVisible());
    EXPECT_FALSE(data->refreshButton()->isVisible());
    EXPECT_FALSE(footer().isVisible());

    viewModel().selectSource(QStringLiteral("A"));
    idle();
    EXPECT_TRUE(table().grid()->isVisible());
    EXPECT_FALSE(data->placeholder()->isVisible());
    EXPECT_TRUE(data->refreshButton()->isVisible());
}

TEST_F(DatabaseViewsTest, ASpinnerTurnsWhileTheTablesAreRead)
{
    DatabaseTableListView *list = page->tableList();
    EXPECT_FALSE(list->loadingView()->isVisible());
    // Choosing the source that is already selected reads its tables again, which gives a loading
    // state with a previous list on screen.
    viewModel().selectSource(QStringLiteral("A"));
    ASSERT_EQ(list->content(), DatabaseTableListView::Content::loading);
    // Applies the new state to the widgets at once. Waiting through the event loop instead could
    // let the read finish before the spinner is seen.
    list->refresh();
    EXPECT_TRUE(list->loadingView()->isVisible());
    EXPECT_TRUE(list->spinner()->isSpinning());
    EXPECT_FALSE(list->rowsView()->isVisible()) << "the previous list gives way";
    TestSupport::saveScreenshot(list, QStringLiteral("database_table_list_loading"));
    idle();
    EXPECT_FALSE(list->loadingView()->isVisible());
    EXPECT_FALSE(list->spinner()->isSpinning()) << "a hidden spinner stops";
    EXPECT_TRUE(list->rowsView()->isVisible());
}

TEST_F(DatabaseViewsTest, SelectionsMoveInTheirEaseAndWidthsStartAfreshAfterTheSchema)
{
    DatabaseTableListView *list = page->tableList();
    // The list is sorted by name: "cells" stands before "empty" although it was created after it.
    ASSERT_EQ(list->shownNames(),
        (QStringList { QStringLiteral("alpha"), QStringLiteral("beta"), QStringLiteral("cells"),
            QStringLiteral("empty") }));
    // An amount of 1 is the full selection mark and 0 is none; values between them occur only
    // while the mark fades over.
    EXPECT_EQ(list->selectionAmount(QStringLiteral("alpha")), 1);
    // A click on the second row selects it; when its table is read the mark moves from the
    // first row in 0.12 s.
    std::optional<std::pair<qreal, qreal>> atArrival;
    // The amounts must be taken inside the signal, because after idle() the fade is over and only
    // its end values are left. The refresh() makes the list take up the new selection and start
    // the fade before it is measured.
    const auto connection
        = QObject::connect(&viewModel(), &DatabaseViewModel::tableChanged, list, [&] {
              list->refresh();
              atArrival = { list->selectionAmount(QStringLiteral("beta")),
                  list->selectionAmount(QStringLiteral("alpha")) };
          });
    QTest::mouseClick(list->rowsView()->viewport(), Qt::LeftButton, {}, list->rowRect(1).center());
    idle();
    // The lambda holds references to locals of this test, so it must not stay connected beyond it.
    QObject::disconnect(connection);
    EXPECT_EQ(viewModel().selectedTableName(), QStringLiteral("beta"));
    ASSERT_TRUE(atArrival);
    // Just after the start the new row is not yet fully marked and the old one still shows some of
    // its mark, which proves a gradual change and not a jump.
    EXPECT_LT(atArrival->first, 1);
    EXPECT_GT(atArrival->second, 0);
    EXPECT_EQ(list->selectionAmount(QStringLiteral("beta")), 1);
    EXPECT_EQ(list->selectionAmount(QStringLiteral("alpha")), 0);

    // The mode switch: 0.12 s.
    model().dragChanged(QStringLiteral("name"), 40);
    model().dragEnded(std::nullopt);
    page->schemaModeButton()->click();
    // Makes the page take up the new mode now, while the fade has hardly begun; after settle() it
    // would already be over.
    page->refresh();
    EXPECT_TRUE(page->modeFade()->isRunning());
    EXPECT_GT(page->modeFade()->amount(QStringLiteral("data")), 0);
    settle();
    EXPECT_EQ(page->modeFade()->amount(QStringLiteral("schema")), 1);
    page->dataModeButton()->click();
    settle();
    EXPECT_EQ(model().effectiveColumnWidth(QStringLiteral("name")), 180)
        << "back from the schema, the grid starts with no dragged widths";

    // The tabs: 0.16 s.
    DatabaseSourceTabBar *tabs = page->tabBar();
    // The tabs follow the sort order, so index 1 is source T.
    tabs->tabs()[1]->click();
    tabs->refresh();
    EXPECT_TRUE(tabs->selectionFade()->isRunning());
    EXPECT_GT(tabs->selectionFade()->amount(QStringLiteral("A")), 0);
    idle();
    EXPECT_EQ(tabs->selectionFade()->amount(QStringLiteral("T")), 1);
    EXPECT_EQ(tabs->selectionFade()->amount(QStringLiteral("A")), 0);
}

// Guards the speed of long lists: 3,000 tables are all listed, but the work of a paint depends on
// the height of the view.
TEST_F(DatabaseViewsTest, AFileOfThousandsOfTablesPaintsOnlyTheRowsInView)
{
    const QString many = folder->filePath(QStringLiteral("many.db"));
    // One transaction around the statements spares the tool a separate commit for each table.
    QString script = QStringLiteral("BEGIN;\n");
    // The number is padded to four digits, from t0000 to t2999, so that the order by name is also
    // the order by number and t2999 comes last.
    for (int i = 0; i < 3000; ++i)
        script
            += QStringLiteral("CREATE TABLE t%1 (id INTEGER);\n").arg(i, 4, 10, QLatin1Char('0'));
    script += QStringLiteral("COMMIT;\n");
    ASSERT_TRUE(DatabaseTest::sqlite3Tool(many, script));
    add(QStringLiteral("N"), QStringLiteral("多表"), many, 4);
    // The source was added behind the view model's back and cannot be selected until the list is
    // loaded again.
    viewModel().loadDatabaseSources();
    viewModel().selectSource(QStringLiteral("N"));
    // Reading this many tables may take long, so the wait gets its own, generous limit in place of
    // the one in idle().
    ASSERT_TRUE(waitFor([this] { return !viewModel().isReading(); }, 60000));
    settle();
    DatabaseTableListView *list = page->tableList();
    ASSERT_EQ(list->shownNames().size(), 3000);
    EXPECT_EQ(list->headerTitle()->text(), QStringLiteral("数据表 (3,000)"));
    // repaint() paints before it returns, so the row count read next belongs to this paint. The
    // upper bound of 40 leaves room for different row heights and is still far from 3,000.
    list->rowsView()->viewport()->repaint();
    EXPECT_GT(list->paintedRows(), 0);
    EXPECT_LT(list->paintedRows(), 40);
    // The last row is reached by scrolling, and a click on it selects its table.
    list->rowsView()->verticalScrollBar()->setValue(
        list->rowsView()->verticalScrollBar()->maximum());
    // The rectangle is in viewport coordinates and moves with the scrolling, so it has to be asked
    // for after the bar is set. The check below makes sure that the click lands inside the view.
    const QRect last = list->rowRect(2999);
    ASSERT_TRUE(list->rowsView()->viewport()->rect().contains(last.center()));
    QTest::mouseClick(list->rowsView()->viewport(), Qt::LeftButton, {}, last.center());
    idle();
    EXPECT_EQ(viewModel().selectedTableName(), QStringLiteral("t2999"));
    list->searchField()->setText(QStringLiteral("T29"));
    // Case is ignored and "t" stands only at the start of a name, so exactly t2900 to t2999 match.
    EXPECT_EQ(list->shownNames().size(), 100);

    // The page at the window's smallest size, dark.
    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    page->resize(840, 632);
    settle();
    TestSupport::saveScreenshot(page.get(), QStringLiteral("database_many_tables_dark_smallest"));
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
}

TEST_F(DatabaseViewsTest, TheCopyButtonSpringsToItsCopiedLook)
{
    viewModel().selectTable(QStringLiteral("cells"));
    idle();
    model().openCellDetail(0, QStringLiteral("payload"));
    settle();
    UniversalCellDetailSheet *sheet = table().detailSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->copiedAmount(), 0);
    sheet->copyButton()->click();
    EXPECT_TRUE(sheet->isCopied());
    // Read right after the click, before the event loop has run the animation to its end. The
    // state switches at once; only the look follows gradually.
    EXPECT_LT(sheet->copiedAmount(), 1);
    settle();
    EXPECT_EQ(sheet->copiedAmount(), 1);
    // The spring rises fast and settles without overshoot.
    EXPECT_GT(UniversalCellDetailSheet::copySpring(0.3), 0.5);
    // The small tolerance allows for rounding in the curve. Steps of 0.05 need not add up to
    // exactly 1, so the end value has its own check below.
    for (qreal p = 0; p <= 1.0; p += 0.05)
        EXPECT_LE(UniversalCellDetailSheet::copySpring(p), 1.0 + 1e-9);
    EXPECT_NEAR(UniversalCellDetailSheet::copySpring(1), 1, 1e-9);
    sheet->reject();
    settle();
}

// Makes a read slow in a controlled way: a second process locks the file, so the page's read stays
// open until the test lets go.
TEST_F(DatabaseViewsTest, ASpinnerTurnsBesideRefreshWhileAPageWaitsForTheFile)
{
    DatabaseDataTableView *data = page->dataView();
    EXPECT_FALSE(data->readSpinner()->isVisible());
    // Another program holds the file: the next page waits for it (the reader's busy timeout).
    QProcess holder;
    holder.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), fileA() });
    ASSERT_TRUE(holder.waitForStarted());
    // The tool works through its input in order, so the printed word tells that the lock statement
    // has been carried out. Clicking earlier could let the page read the file before it is locked.
    holder.write("BEGIN EXCLUSIVE;\n.print locked\n");
    ASSERT_TRUE(waitFor([&] { return holder.readAllStandardOutput().contains("locked"); }));
    footer().nextPageButton()->click();
    ASSERT_TRUE(viewModel().isReading());
    // The read counts as running from the click on, but the spinner may come a little later, so it
    // is waited for and not checked at once.
    EXPECT_TRUE(waitFor([&] { return data->readSpinner()->isVisible(); }));
    EXPECT_TRUE(data->readSpinner()->isSpinning());
    EXPECT_TRUE(table().isVisible()) << "the page stays on screen while the next one is read";
    TestSupport::saveScreenshot(page.get(), QStringLiteral("database_reading_page"));
    // Ends the lock so that the waiting read can go through; this has to happen within the
    // reader's busy timeout, or the read would fail. Closing the input then makes the tool exit,
    // without which waitForFinished() would wait in vain.
    holder.write("COMMIT;\n");
    holder.closeWriteChannel();
    ASSERT_TRUE(holder.waitForFinished());
    idle();
    EXPECT_EQ(viewModel().currentPage(), 2);
    EXPECT_FALSE(data->readSpinner()->isVisible());
}

TEST_F(DatabaseViewsTest, ADamagedTableShowsWhyInTheGridsPlace)
{
    // Adding a source through the view model also selects it and starts its read, so no
    // selectSource() is needed.
    ASSERT_TRUE(
        viewModel().addDatabaseSource(QStringLiteral("损坏"), damaged(), QStringLiteral("E53935")));
    idle();
    // The table's name can still be read from the damaged file; only reading its rows fails. The
    // error therefore belongs in the grid's place and not in the table list.
    ASSERT_EQ(viewModel().selectedTableName(), QStringLiteral("t"));
    DatabaseDataTableView *data = page->dataView();
    EXPECT_TRUE(data->placeholder()->isVisible());
    EXPECT_FALSE(table().grid()->isVisible());
    EXPECT_EQ(data->placeholder()->look().title, QStringLiteral("无法读取该表数据"));
    EXPECT_EQ(data->placeholder()->look().subtitle,
        QStringLiteral("数据库文件已损坏: database disk image is malformed"));
    EXPECT_EQ(model().rowCount(), 0) << "no rows shown as its data";
    TestSupport::saveScreenshot(page.get(), QStringLiteral("database_damaged_table"));
}

TEST_F(DatabaseViewsTest, ARefusedLoadAllGoesBackToTheFirstPage)
{
    ASSERT_TRUE(
        viewModel().addDatabaseSource(QStringLiteral("大表"), large(), QStringLiteral("1976D2")));
    idle();
    ASSERT_EQ(viewModel().selectedTableName(), QStringLiteral("huge"));
    // Starts from the last page, so that a return to page 1 can be told from simply staying where
    // the page was.
    footer().lastPageButton()->click();
    idle();
    ASSERT_EQ(viewModel().currentPage(), 10001);

    // From the top bar and from the footer's menu alike.
    for (const auto &loadAll : std::initializer_list<std::function<void()>> {
             [this] { topBar().loadAllButton()->click(); },
             [this] { footer().pageSizeMenu()->actions().last()->trigger(); } }) {
        // The request is refused with a message that gives the row count. The page size must then
        // be 50 in the view model and in the model alike, or the footer and the grid would
        // disagree.
        loadAll();
        idle();
        EXPECT_EQ(state->toastMessage(), QStringLiteral("数据量过大 (共 500001 行)，请分页浏览"));
        EXPECT_EQ(viewModel().pageSize(), 50);
        EXPECT_EQ(viewModel().currentPage(), 1);
        EXPECT_EQ(model().pageSize(), 50);
        EXPECT_EQ(model().rowCount(), 50);
        // Column "a" counts the rows, so the value 1 proves that the rows of page 1 were really
        // read and not just the page number changed.
        EXPECT_EQ(model().cellValue(0, QStringLiteral("a")), QStringLiteral("1"));
        EXPECT_TRUE(table().grid()->isVisible());
        EXPECT_EQ(footer().pageIndicatorText(), QStringLiteral("1 / 10,001"));
        EXPECT_EQ(UniversalTableFooter::pageSizeTitle(model().pageSize()), QStringLiteral("50 条"));
        // Moves to page 2, so that the second round also starts away from the first page.
        footer().nextPageButton()->click();
        idle();
    }
}

TEST_F(DatabaseViewsTest, APageSizeFromTheMenuSaysSo)
{
    // The actions are fetched once and used twice, so the menu has to keep them when the page size
    // changes.
    const QList<QAction *> actions = footer().pageSizeMenu()->actions();
    actions.at(2)->trigger(); // 100 条
    idle();
    EXPECT_EQ(viewModel().pageSize(), 100);
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已切换为每页 100 条"));
    actions.at(0)->trigger(); // 20 条
    idle();
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已切换为每页 20 条"));
    EXPECT_EQ(model().rowCount(), 20);
}

// Scrolls a grid of 120 rows to its end and checks that the header leaves the view with the rows,
// in its place, its picture and its response to the mouse.
TEST_F(DatabaseViewsTest, TheHeaderScrollsWithTheRows)
{
    viewModel().setPageSize(-1);
    idle();
    UniversalTableGrid *grid = table().grid();
    QScrollBar *bar = grid->verticalScrollBar();
    // Without a scroll range the checks below would compare a position with itself and prove
    // nothing.
    ASSERT_GT(bar->maximum(), 0);
    // headerCellRect() is in content coordinates; viewportPoint() turns it into the place on
    // screen, which depends on the scroll position. At the end of the range it lies higher by
    // exactly the bar's maximum.
    const QPoint atTop = grid->viewportPoint(grid->headerCellRect(1).topLeft());
    bar->setValue(bar->maximum());
    settle();
    // The header went up with the rows; a row is drawn and hit where it stood.
    EXPECT_EQ(
        grid->viewportPoint(grid->headerCellRect(1).topLeft()), atTop - QPoint(0, bar->maximum()));
    // A few pixels in from the corner, to keep clear of the cell's edge.
    const QPoint whereItStood = atTop + QPoint(6, 6);
    const QImage picture = grid->viewport()->grab().toImage();
    EXPECT_NE(QColor(picture.pixel(whereItStood)), Theme::contentBackground());
    TestSupport::saveScreenshot(page.get(), QStringLiteral("database_scrolled_header"));
    // A double click on a row opens the detail of its cell, so an active detail cell shows that
    // the hit test has moved along with the picture.
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, whereItStood);
    EXPECT_TRUE(TestSupport::waitFor([&] { return model().activeDetailCell().has_value(); }))
        << "a row, no header, stands there now";
    model().closeCellDetail();

    // Back at the top, its handle answers: a double click gives the column its width back.
    bar->setValue(0);
    settle();
    model().dragChanged(QStringLiteral("name"), 60);
    model().dragEnded(std::nullopt);
    const QPoint handle = grid->viewportPoint(grid->handleRect(1).center());
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, Qt::NoModifier, handle);
    EXPECT_EQ(model().effectiveColumnWidth(QStringLiteral("name")), 180);
}

TEST_F(DatabaseViewsTest, TheHeadersKeyMarkerNamesThePrimaryKey)
{
    UniversalTableGrid *grid = table().grid();
    ASSERT_EQ(model().columns().indexOf(QStringLiteral("id")), 0);
    ASSERT_FALSE(grid->keyMarkerRect(1)) << "no marker on a column that is no key";
    // The result is an optional rectangle, present only for a column of the primary key: "id" at
    // index 0 has one, the next column has none.
    const std::optional<QRectF> marker = grid->keyMarkerRect(0);
    ASSERT_TRUE(marker);
    // Sends the tooltip event straight to the viewport, with the local and the global position it
    // needs, so the test does not depend on hovering or on a delay. The text is then read back
    // from QToolTip.
    const auto tooltipAt = [grid](QPointF contentPoint) {
        const QPoint at = grid->viewportPoint(contentPoint);
        QHelpEvent help(QEvent::ToolTip, at, grid->viewport()->mapToGlobal(at));
        QApplication::sendEvent(grid->viewport(), &help);
        return QToolTip::text();
    };
    EXPECT_EQ(tooltipAt(marker->center()), QStringLiteral("主键 (Primary Key)"));
    EXPECT_EQ(tooltipAt(grid->handleRect(0).center()),
        QStringLiteral("按住左右拖动可调整该列宽度；双击恢复默认列宽"));
}

TEST_F(DatabaseViewsTest, ALongCellShowsItsBeginningAndItsDetailTheWholeValue)
{
    ASSERT_TRUE(
        viewModel().addDatabaseSource(QStringLiteral("大表"), large(), QStringLiteral("1976D2")));
    idle();
    viewModel().selectTable(QStringLiteral("long"));
    idle();
    ASSERT_EQ(model().rowCount(), 3);
    // The rows of a page carry only the beginning of a long text, which keeps a page of large
    // values small. The limit is taken from the class, so the test follows if it changes.
    EXPECT_EQ(
        model().cellValue(1, QStringLiteral("body"))->size(), DatabaseRowPage::previewCharacters);
    model().openCellDetail(1, QStringLiteral("body"));
    EXPECT_TRUE(model().isReadingCellDetail()) << "the whole value is read off the main thread";
    // The full value needs a read of its own, and the sheet is made only when that is done. The
    // test therefore waits for the sheet itself and not just for the page to settle.
    ASSERT_TRUE(waitFor([this] { return table().detailSheet() != nullptr; }));
    EXPECT_FALSE(model().isReadingCellDetail());
    EXPECT_EQ(table().detailSheet()->cellInfo().value, QString(10000, QLatin1Char('x')));
    // Index 1 in the model is row 2 for the reader, because shown row numbers start at 1.
    EXPECT_EQ(table().detailSheet()->cellInfo().rowIndex, 2);
}
