/*
 * Checks the table's value types, then drives UniversalTableModel without any widget. Most tests
 * build a Table, change its model through setters, page steps or pointer calls, and read back
 * positions, widths or texts. The search narrows the rows to a list of positions, paging cuts a
 * slice out of that list, and the count texts describe the slice. Positions are zero-based and
 * refer to the unfiltered rows, while pages and the row numbers shown to the user start at 1. The
 * last test swaps the held rows for a source whose whole values arrive later through a callback.
 */
#include "core/table/UniversalTableData.h"
#include "core/table/UniversalCellDetailInfo.h"
#include "core/table/UniversalTableModel.h"
#include "support/TextPrinting.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

namespace {

// Rows by value name, placed by the table's columns when it is made.
using RowValues = QList<QHash<QString, QString>>;

// The row at position p has id p + 1 and the name "row p+1", so a search for "row" keeps all of
// them and a count of 0 gives an empty table.
RowValues numberedRows(int count)
{
    RowValues rows;
    for (int i = 1; i <= count; ++i)
        rows.append({ { QStringLiteral("id"), QString::number(i) },
            { QStringLiteral("name"), QStringLiteral("row %1").arg(i) } });
    return rows;
}

// Lets a braced list stand inside EXPECT_EQ: the call's parentheses protect the commas, which
// would otherwise split the macro's arguments.
std::vector<qsizetype> positions(std::initializer_list<qsizetype> list)
{
    return list;
}

// A model filled with rows, together with the messages it has raised. The toast callback holds a
// pointer to this object, so a Table has to stay at the address where it was made.
struct Table
{
    UniversalTableModel model;
    QStringList toasts;

    explicit Table(const RowValues &values, int defaultPageSize = 50,
        QStringList columns = { QStringLiteral("id"), QStringLiteral("name") })
        : model(defaultPageSize)
    {
        QList<UniversalTableRow> rows;
        for (const QHash<QString, QString> &row : values)
            rows.append(UniversalTableRow::fromValues(columns, row));
        // Cells are placed by column position, so the model has to get the very list the rows were
        // made with.
        model.setColumns(columns);
        model.setRows(rows);
        // Set last, so toasts holds only what a test triggers after the table is complete.
        model.setOnShowToast([this](const QString &text) { toasts.append(text); });
    }
};

} // namespace

TEST(UniversalTableData, EqualityComparesColumnOrderButNotKeyOrder)
{
    const QStringList ab { "a", "b" };
    const auto row = [&](const QHash<QString, QString> &values) {
        return UniversalTableRow::fromValues(ab, values);
    };
    const UniversalTableData a { "t", ab, { row({ { "a", "1" }, { "b", "2" } }) }, {} };
    // Filled from the back: setting cell 1 first leaves a gap at 0, which the next call closes.
    // The result must equal a row made in one go.
    UniversalTableRow reordered;
    reordered.setCell(1, "2");
    reordered.setCell(0, "1");
    EXPECT_EQ(a, (UniversalTableData { "t", { "a", "b" }, { reordered }, {} }));
    // The cells are the same by position, but the names above them are swapped, so "1" now belongs
    // to "b".
    EXPECT_NE(a, (UniversalTableData { "t", { "b", "a" }, { reordered }, {} }));
    EXPECT_NE(a, (UniversalTableData { "t", { "a", "b" }, { row({ { "a", "1" } }) }, {} }));
    EXPECT_NE(
        a, (UniversalTableData { "t", { "a", "b" }, { row({ { "a", "1" }, { "b", "" } }) }, {} }));
    // An absent cell is not an empty one, however the row was made; extras compare too.
    UniversalTableRow gap;
    gap.setCell(1, "x");
    EXPECT_EQ(gap, row({ { "b", "x" } }));
    EXPECT_FALSE(gap.hasCell(0));
    // A null QString handed to the constructor is still a cell that is present, with empty text;
    // the gap has no cell at all.
    EXPECT_NE(gap, UniversalTableRow({ QString(), "x" }));
    UniversalTableRow cleared({ "1", "x" });
    cleared.removeCell(0);
    EXPECT_EQ(cleared, gap);
    EXPECT_EQ(cleared.cell(0), std::nullopt);
    // "c" is not among the columns, so its value is kept as an extra, and the extra alone makes
    // the rows differ.
    EXPECT_NE(row({ { "a", "1" }, { "c", "3" } }), row({ { "a", "1" } }));
    EXPECT_EQ(a.cell(0, "b"), QString("2"));
    EXPECT_EQ(a.cell(0, "c"), std::nullopt);
    EXPECT_EQ(a.id(), "t");
    EXPECT_EQ(UniversalTableData(), (UniversalTableData { "", {}, {}, {} }));
}

TEST(UniversalCellDetailInfo, IdentityIsTableColumnAndRowWhateverTheValue)
{
    // The fields are table name, column, value, row number and column type. The value and the type
    // differ between a and b and must leave the id alone, so a cell keeps its identity when its
    // content changes.
    const UniversalCellDetailInfo a { "表", "name", "x", 12, std::nullopt };
    const UniversalCellDetailInfo b { "表", "name", std::nullopt, 12, QStringLiteral("TEXT") };
    EXPECT_EQ(a.id(), "表_name_12");
    EXPECT_EQ(a.id(), b.id());
    EXPECT_EQ((UniversalCellDetailInfo { "t", "c", {}, -3, {} }).id(), "t_c_-3");
    EXPECT_EQ((UniversalCellDetailInfo { "t", "c", {}, 0, {} }).id(), "t_c_0");
}

// The query is trimmed and lowercased, then has to occur within a single value. Row 4 holds "al"
// and "pha", so "ph" finds it and "alpha" does not; row 2 has the word as a key, which is not
// searched. A blank query lets all rows through, even row 3, which has no values.
TEST(UniversalTableModel, SearchMatchesLowercasedValuesIncludingKeysThatAreNoColumns)
{
    const RowValues rows = {
        { { "id", "1" }, { "name", "Alpha" } }, // 0
        { { "id", "2" }, { "name", "beta" },
            { "note", "xAlPhAx" } }, // 1: a value outside the columns
        { { "alpha", "gamma" } }, // 2: the word only in a key
        {}, // 3: no values at all
        { { "id", "al" }, { "name", "pha" } }, // 4: split across two cells
        { { "name", "İstanbul ALPHA" } }, // 5: non-ASCII text
        { { "name", "" } }, // 6: only an empty value
        { { "name", QString(QChar(0xD800)) + "x😀" } }, // 7: an unpaired surrogate, an emoji
        { { "name", QString::fromUtf16(u"a\uFFFDb") } }, // 8: a real replacement character
    };
    const struct
    {
        // İ lowercases to i plus a combining dot (U+0307), and the query for row 5 is spelled that
        // way. The lone surrogate and U+FFFD must each find their own row: a detour through UTF-8
        // would turn the surrogate into U+FFFD and mix up rows 7 and 8.
        QString search;
        std::vector<qsizetype> expected;
    } cases[] = {
        { "", positions({ 0, 1, 2, 3, 4, 5, 6, 7, 8 }) },
        { "   \n ", positions({ 0, 1, 2, 3, 4, 5, 6, 7, 8 }) },
        { QString::fromUtf16(u"\uFFFD"), positions({ 8 }) },
        { QString(QChar(0xD800)), positions({ 7 }) },
        { "X😀", positions({ 7 }) },
        { "😀", positions({ 7 }) },
        { "  ALPHA \n", positions({ 0, 1, 5 }) },
        { "alpha", positions({ 0, 1, 5 }) },
        { "gamma", positions({ 2 }) },
        { "ph", positions({ 0, 1, 4, 5 }) },
        { "a", positions({ 0, 1, 2, 4, 5, 8 }) },
        { "i̇stanbul", positions({ 5 }) },
        { "ALP HA", positions({}) },
        { "zzz", positions({}) },
    };
    for (const auto &c : cases) {
        // A new table for each query, so no result can lean on the search before it.
        Table table(rows);
        table.model.setSearchText(c.search);
        EXPECT_EQ(table.model.filteredRows(), c.expected) << c.search.toStdString();
    }
}

// Compares the model's search with rowMatches, which applies the rule to one row at a time. The
// expected positions are worked out from rows made in the same way as those in the model.
TEST(UniversalTableModel, SearchOverABigTableAgreesWithTheRuleRowByRow)
{
    // Big enough for the index to be built on a worker thread.
    RowValues values;
    for (int i = 0; i < 3000; ++i) {
        QHash<QString, QString> row;
        // Row 12 has "Value 12-21 数据" in c3. The part after the dash depends on the column alone,
        // so "-63" hits c9 in every row, while "value 12" picks rows by number.
        for (int c = 0; c < 10; ++c)
            row.insert(
                QStringLiteral("c%1").arg(c), QStringLiteral("Value %1-%2 数据").arg(i).arg(c * 7));
        // Row 0 and every 97th after it have no c3, which puts a gap between two filled columns.
        if (i % 97 == 0)
            row.remove(QStringLiteral("c3"));
        // Gives some rows a value under a key that is no column; "outside 1" can be found nowhere
        // else.
        if (i % 89 == 0)
            row.insert(QStringLiteral("extra"), QStringLiteral("outside %1").arg(i));
        values.append(row);
    }
    // The length is passed because the text has a NUL in the middle; without it the string would
    // end after "needle". The query "e\0i" then has to match across that NUL.
    values[10].insert("c0", QString::fromUtf16(u"needle\0inside", 13));
    QStringList columns;
    for (int c = 0; c < 10; ++c)
        columns.append(QStringLiteral("c%1").arg(c));
    QList<UniversalTableRow> rows;
    for (const QHash<QString, QString> &row : std::as_const(values))
        rows.append(UniversalTableRow::fromValues(columns, row));
    for (const QString &query : { QStringLiteral("value 12"), QStringLiteral("-63"),
             QStringLiteral("据"), QStringLiteral("9"), QString::fromUtf16(u"e\0i", 3),
             QStringLiteral("outside 1"), QStringLiteral("nomatch") }) {
        Table table(values, 50, columns);
        table.model.setSearchText(query);
        std::vector<qsizetype> expected;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            // rowMatches gets the query lowered but not trimmed. That equals what the model does
            // as long as no query in this test begins or ends with white space.
            if (UniversalTableSearchIndex::rowMatches(rows[i], query.toLower()))
                expected.push_back(i);
        }
        EXPECT_EQ(table.model.filteredRows(), expected) << query.toStdString();
    }

    // Typing on, deleting and retyping in one table: each result is the rule's.
    Table typing(values, 50, columns);
    for (const char *typed : { "v", "va", "value 1", "Value 12", "value 12-", "value 1", "alue 12",
             "", "2", "28", "28-7" }) {
        const QString query = QString::fromUtf8(typed);
        typing.model.setSearchText(query);
        std::vector<qsizetype> expected;
        for (qsizetype i = 0; i < rows.size(); ++i) {
            if (UniversalTableSearchIndex::rowMatches(rows[i], query.toLower()))
                expected.push_back(i);
        }
        EXPECT_EQ(typing.model.filteredRows(), expected) << query.toStdString();
    }
}

TEST(UniversalTableModel, NewRowsAreSearchedAgainAndKeepTheViewState)
{
    Table table(numberedRows(300));
    table.model.setSearchText("row");
    table.model.goToLastPage();
    table.model.dragChanged("name", 40);
    ASSERT_EQ(table.model.currentPage(), 6);
    // All 20 new names contain "row", so the kept search passes them all. They fill one page while
    // the model still stands on the sixth. The temporary Table lives until the end of the
    // statement, long enough for its rows to be taken over.
    table.model.setRows(Table(numberedRows(20)).model.rows());
    EXPECT_EQ(table.model.filteredCount(), 20);
    EXPECT_EQ(table.model.currentPage(), 6);
    EXPECT_EQ(table.model.searchText(), "row");
    // The default 180 of "name" plus the 40 dragged: new rows do not touch the widths.
    EXPECT_EQ(table.model.effectiveColumnWidth("name"), 220);
    EXPECT_TRUE(table.model.pagedRows().empty()); // stays past the end until the user pages back
    EXPECT_TRUE(table.model.canGoBack());
    EXPECT_FALSE(table.model.canGoForward());
    table.model.goToPreviousPage(); // straight back to the last page there is
    EXPECT_EQ(table.model.currentPage(), 1);
}

// Page 3 of 120 rows at 50 a page starts at position (3 - 1) * 50 = 100 and has 20 rows left,
// shown as 101 to 120. A size below 1 means one page with everything. Without rows there is still
// one page, and the shown range is 0 to 0.
TEST(UniversalTableModel, PagingArithmetic)
{
    const struct
    {
        int rows;
        int pageSize;
        int page;
        qsizetype firstShown; // row position of the first paged row, -1 for none
        qsizetype pagedCount;
        qint64 totalPages;
        qint64 displayStart;
        qint64 displayEnd;
        // True for a size below 1, even without rows, and for a page that holds all of at least
        // one row. An empty table at size 50 is therefore not showing all.
        bool showingAll;
        // loadAll goes with rows not all shown. Once they are, restore is offered for more than 50
        // rows, since 50 or fewer would fit the restored page anyway: compare 50 with 51.
        UniversalTableModel::PagingButton button;
        // A size below 1 gives the notice, more than one page gives the controls, and anything
        // else leaves the place empty. So 51 rows at size 500 show neither, although all are
        // visible.
        UniversalTableModel::FooterTrailing trailing;
    } cases[] = {
        { 120, 50, 1, 0, 50, 3, 1, 50, false, UniversalTableModel::PagingButton::loadAll,
            UniversalTableModel::FooterTrailing::pageControls },
        { 120, 50, 3, 100, 20, 3, 101, 120, false, UniversalTableModel::PagingButton::loadAll,
            UniversalTableModel::FooterTrailing::pageControls },
        { 120, -1, 1, 0, 120, 1, 1, 120, true, UniversalTableModel::PagingButton::restore,
            UniversalTableModel::FooterTrailing::fullDisplayNotice },
        { 120, 0, 1, 0, 120, 1, 1, 120, true, UniversalTableModel::PagingButton::restore,
            UniversalTableModel::FooterTrailing::fullDisplayNotice },
        { 30, 50, 1, 0, 30, 1, 1, 30, true, UniversalTableModel::PagingButton::none,
            UniversalTableModel::FooterTrailing::nothing },
        { 50, -1, 1, 0, 50, 1, 1, 50, true, UniversalTableModel::PagingButton::none,
            UniversalTableModel::FooterTrailing::fullDisplayNotice },
        { 51, 500, 1, 0, 51, 1, 1, 51, true, UniversalTableModel::PagingButton::restore,
            UniversalTableModel::FooterTrailing::nothing },
        { 0, 50, 1, -1, 0, 1, 0, 0, false, UniversalTableModel::PagingButton::loadAll,
            UniversalTableModel::FooterTrailing::nothing },
        { 0, -1, 1, -1, 0, 1, 0, 0, true, UniversalTableModel::PagingButton::none,
            UniversalTableModel::FooterTrailing::fullDisplayNotice },
        { 100, 50, 2, 50, 50, 2, 51, 100, false, UniversalTableModel::PagingButton::loadAll,
            UniversalTableModel::FooterTrailing::pageControls },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(
            testing::Message() << c.rows << " rows, size " << c.pageSize << ", page " << c.page);
        Table table(numberedRows(c.rows), c.pageSize);
        // Pages are reached by stepping on from page 1; the assertion below stops the test if a
        // step was refused.
        for (int i = 1; i < c.page; ++i)
            table.model.goToNextPage();
        const UniversalTableModel &m = table.model;
        ASSERT_EQ(m.currentPage(), c.page);
        const std::vector<qsizetype> paged = m.pagedRows();
        EXPECT_EQ(qsizetype(paged.size()), c.pagedCount);
        EXPECT_EQ(paged.empty() ? -1 : paged.front(), c.firstShown);
        EXPECT_EQ(m.totalPages(), c.totalPages);
        EXPECT_EQ(m.displayStart(), c.displayStart);
        EXPECT_EQ(m.displayEnd(), c.displayEnd);
        EXPECT_EQ(m.isShowingAllRows(), c.showingAll);
        EXPECT_EQ(m.pagingButton(), c.button);
        EXPECT_EQ(m.footerTrailing(), c.trailing);
    }
}

// 120 rows make three pages of 50. Steps past either end must leave the page where it is rather
// than fail, so callers need not ask canGoBack or canGoForward first.
TEST(UniversalTableModel, PageButtonsClampAndRespectTheirDisabledStates)
{
    Table table(numberedRows(120));
    UniversalTableModel &m = table.model;
    EXPECT_FALSE(m.canGoBack());
    m.goToPreviousPage();
    m.goToFirstPage();
    EXPECT_EQ(m.currentPage(), 1);
    m.goToLastPage();
    EXPECT_EQ(m.currentPage(), 3);
    EXPECT_EQ(m.footerCountsText(), "第 101-120 条，共 120 条");
    EXPECT_FALSE(m.canGoForward());
    m.goToNextPage();
    EXPECT_EQ(m.currentPage(), 3);
    m.goToPreviousPage();
    EXPECT_EQ(m.currentPage(), 2);
    m.goToFirstPage();
    EXPECT_EQ(m.currentPage(), 1);
    EXPECT_EQ(m.footerCountsText(), "第 1-50 条，共 120 条");
    EXPECT_EQ(m.topBarCountsText(), "共 120 行 · 显示第 1-50 行");
}

TEST(UniversalTableModel, PageResetsOnSearchChangesAndPageSizeButNotOtherwise)
{
    Table table(numberedRows(300));
    UniversalTableModel &m = table.model;
    m.goToNextPage();
    m.goToNextPage();
    ASSERT_EQ(m.currentPage(), 3);
    // The search text is empty from the start, so this sets the same text again.
    m.setSearchText(""); // no change of the text: no reset
    m.dragChanged("id", 10);
    m.setColumns({ "name" });
    EXPECT_EQ(m.currentPage(), 3);
    m.setSearchText("row"); // typing
    EXPECT_EQ(m.currentPage(), 1);
    m.goToNextPage();
    // "ro" matches the same 300 rows as "row"; the page goes back to 1 because the text changed,
    // not because the result did.
    m.setSearchText("ro"); // deleting
    EXPECT_EQ(m.currentPage(), 1);
    m.goToNextPage();
    m.setSearchText(""); // clear button
    EXPECT_EQ(m.currentPage(), 1);
    m.goToNextPage();
    m.setPageSize(20);
    EXPECT_EQ(m.currentPage(), 1);
    EXPECT_EQ(m.pageSize(), 20);
}

TEST(UniversalTableModel, LoadAllTellsTheFilteredCountAndRestoreGoesBackToFifty)
{
    Table table(numberedRows(120), 20);
    UniversalTableModel &m = table.model;
    m.setSearchText("row 1"); // 1, 10-19, 100-120
    const qsizetype matching = m.filteredCount();
    // One row, then ten, then twenty-one. The message and texts below have to name these 32, not
    // the 120 rows of the table.
    ASSERT_EQ(matching, 32);
    m.setPageSize(-1);
    EXPECT_EQ(table.toasts, QStringList { QStringLiteral("已加载全部 32 条记录") });
    EXPECT_EQ(m.footerCountsText(), "已全部加载 (共 32 条)");
    EXPECT_EQ(m.allRowsBadgeText(), "共 32 行 (全量加载)");
    m.restorePaging();
    // Restoring means 50, not the size of 20 this table was made with.
    EXPECT_EQ(m.pageSize(), 50);
    EXPECT_EQ(m.currentPage(), 1);
    m.setPageSize(100);
    EXPECT_EQ(table.toasts.size(), 1); // only sizes below 1 tell the user
    m.setOnShowToast(nullptr);
    m.setPageSize(0); // without a callback the message is dropped
    EXPECT_EQ(table.toasts.size(), 1);
}

// The width of 90 belongs to names that are id, no or 序号 as a whole: "user_id" and "noid" get 140,
// as does a name no rule knows, such as "notes". "type_name" shows that order counts, since it
// takes the 180 of a name and not the 110 given to "类型".
TEST(UniversalTableModel, DefaultColumnWidthsFollowTheNameRules)
{
    const struct
    {
        QString name;
        double width;
    } cases[] = {
        { "ID", 90 },
        { "序号", 90 },
        { "No", 90 },
        { "user_id", 140 },
        { "name", 180 },
        { "type_name", 180 },
        { "Title", 180 },
        { "description", 280 },
        { "备注", 280 },
        { "file_path", 260 },
        { "URL", 260 },
        { "created_at", 160 },
        { "日期", 160 },
        { "status", 110 },
        { "类型", 110 },
        { "unit_price", 120 },
        { "金额", 120 },
        { "notes", 140 },
        { "", 140 },
        { "noid", 140 },
    };
    for (const auto &c : cases)
        EXPECT_EQ(UniversalTableModel::defaultColumnWidth(c.name), c.width) << c.name.toStdString();
}

TEST(UniversalTableModel, DraggingKeepsTheMinimumHasNoMaximumAndDoubleClickRestores)
{
    Table table(numberedRows(3), 50, { "id", "name", "description" });
    UniversalTableModel &m = table.model;
    // The first 50 is a fixed part that belongs to no column; the rest are the default widths of
    // id, name and description.
    EXPECT_EQ(m.tableContentWidth(), 50 + 90 + 180 + 280);

    const struct
    {
        double translation;
        double width;
    } drags[]
        = { { 10, 190 }, { -100, 80 }, { -124, 56 }, { -125, 55 }, { -500, 55 }, { 2000, 2180 } };
    // Each translation is measured from the start of the drag, not from the last call. After 190,
    // a translation of -100 gives 180 - 100 = 80. At -125 the width reaches its minimum of 55, and
    // -500 stays there. This is why dragInitialWidth must hold still at 180 until the drag ends.
    for (const auto &d : drags) {
        m.dragChanged("name", d.translation);
        EXPECT_EQ(m.effectiveColumnWidth("name"), d.width) << d.translation;
        EXPECT_EQ(m.dragInitialWidth(), 180);
    }
    m.dragEnded(std::nullopt);
    EXPECT_FALSE(m.draggingColName());
    EXPECT_EQ(m.tableContentWidth(), 50 + 90 + 2180 + 280);

    // A second drag starts from the width the first one left.
    m.dragChanged("name", -80);
    EXPECT_EQ(m.dragInitialWidth(), 2180);
    EXPECT_EQ(m.effectiveColumnWidth("name"), 2100);
    m.dragEnded(std::nullopt);

    m.resetColumnWidth("name");
    EXPECT_EQ(m.effectiveColumnWidth("name"), 180);
    // Resetting removes the stored width instead of storing 180, so the column follows its default
    // again.
    EXPECT_TRUE(m.columnWidths().isEmpty());

    // Narrow tables still span 500 points.
    Table narrow(numberedRows(1), 50, { "id", "name", "notes" }); // 460
    EXPECT_EQ(narrow.model.tableContentWidth(), 500);
    Table none(numberedRows(1), 50, {});
    // With no columns only the fixed 50 would be left, which the minimum raises to 500.
    EXPECT_EQ(none.model.tableContentWidth(), 500);
}

TEST(UniversalTableModel, HandleHoverIsFrozenWhileDragging)
{
    Table table(numberedRows(3), 50, { "id", "name", "notes" });
    UniversalTableModel &m = table.model;
    m.pointerEnteredHandle("id");
    EXPECT_EQ(m.hoveredDividerCol(), "id");
    m.pointerLeftHandle("name"); // leaving another handle keeps the hover
    EXPECT_EQ(m.hoveredDividerCol(), "id");
    m.dragChanged("id", 5);
    EXPECT_EQ(m.draggingColName(), "id");
    // During a drag the pointer may cross other handles, so entering and leaving are both ignored
    // and the hover stays on the dragged one.
    m.pointerLeftHandle("id");
    m.pointerEnteredHandle("notes");
    EXPECT_EQ(m.hoveredDividerCol(), "id");
    EXPECT_EQ(m.draggingColName(), "id");
    // The pointer events of the drag were dropped, so the caller has to say which handle lies
    // under the pointer at the end; that one becomes the hovered handle.
    m.dragEnded(QStringLiteral("notes")); // released over another handle
    EXPECT_FALSE(m.draggingColName());
    EXPECT_EQ(m.hoveredDividerCol(), "notes");
    m.pointerLeftHandle("notes");
    EXPECT_FALSE(m.hoveredDividerCol());
}

TEST(UniversalTableModel, CellDetailRecordsUseUnfilteredRowNumbersAndTheTitle)
{
    Table table({ { { "id", "1" } }, { { "id", "2" }, { "name", "" } }, { { "id", "3" } },
        { { "id", "4" }, { "name", "match" } }, { { "id", "5" } },
        { { "id", "6" }, { "name", "MATCH" } } });
    UniversalTableModel &m = table.model;
    m.setSearchText("match");
    EXPECT_EQ(m.filteredRows(), positions({ 3, 5 }));
    // The spy has to be in place before the cell is opened, or the one signal expected below would
    // go unseen.
    QSignalSpy opened(&m, &UniversalTableModel::activeDetailCellChanged);
    m.openCellDetail(m.pagedRows().front(), "name");
    ASSERT_TRUE(m.activeDetailCell());
    // The first match is at position 3 of the unfiltered rows, so its number is 4, though it is
    // the first row on the page.
    EXPECT_EQ(m.activeDetailCell()->rowIndex, 4);
    // The name used as long as no title has been set.
    EXPECT_EQ(m.activeDetailCell()->tableName, "表格数据");
    EXPECT_EQ(m.activeDetailCell()->value, QStringLiteral("match"));
    EXPECT_FALSE(m.activeDetailCell()->columnType);
    EXPECT_EQ(opened.count(), 1);

    EXPECT_EQ(m.cellDetailInfo(0, "name").value, std::nullopt); // absent, not empty
    EXPECT_EQ(m.cellDetailInfo(1, "name").value, QString(""));
    // Even a null QString counts as a title that was set, so the default name does not come back.
    m.setTitle(QString());
    EXPECT_EQ(m.cellDetailInfo(0, "id").tableName, ""); // an empty title still counts
    m.setTitle(QStringLiteral("Sheet1"));
    EXPECT_EQ(m.cellDetailInfo(0, "id").tableName, "Sheet1");
    m.closeCellDetail();
    EXPECT_FALSE(m.activeDetailCell());
}

TEST(UniversalTableModel, CellTooltipsAndNoMatchHint)
{
    // An absent value gets a word of its own, while an empty one leaves the first line blank; the
    // hint below it differs as well.
    EXPECT_EQ(UniversalTableModel::cellTooltip(std::nullopt), "空值\n(双击可查看详情)");
    EXPECT_EQ(
        UniversalTableModel::cellTooltip(QString("")), "\n(双击可展开查看详情 / JSON 自动美化)");
    EXPECT_EQ(UniversalTableModel::cellTooltip(QString("a\nb")),
        "a\nb\n(双击可展开查看详情 / JSON 自动美化)");

    Table table(numberedRows(3));
    EXPECT_EQ(table.model.noMatchHint(), "");
    table.model.setSearchText(" 不存在 ");
    EXPECT_EQ(table.model.filteredCount(), 0);
    // The search itself ignores the outer spaces, but the hint quotes the text as typed.
    EXPECT_EQ(table.model.noMatchHint(), "请尝试更换或清除搜索关键词「 不存在 」");
    // Without a match the range reads 0-0, as if nothing started, instead of 1-0.
    EXPECT_EQ(table.model.topBarCountsText(), "共 0 行 · 显示第 0-0 行");
    EXPECT_EQ(table.model.footerCountsText(), "第 0-0 条，共 0 条");
}

TEST(UniversalTableModel, PageSizeMenuHasTheSixEntries)
{
    QStringList titles;
    QList<int> values;
    for (const auto &option : UniversalTableModel::pageSizeMenu()) {
        titles.append(option.title);
        values.append(option.value);
    }
    EXPECT_EQ(titles, (QStringList { "20 条", "50 条", "100 条", "200 条", "500 条", "全部加载" }));
    // Comparing whole lists fixes the order too. The -1 of the last entry is the size that
    // setPageSize takes as a request for all rows.
    EXPECT_EQ(values, (QList<int> { 20, 50, 100, 200, 500, -1 }));
}

namespace {

// Rows kept by their owner: "b" of every row is cut; whole values are handed out when asked.
class HeldRows final : public UniversalTableRowSource
{
public:
    qsizetype rowCount() const override { return 3; }
    std::optional<QString> cellText(qsizetype row, qsizetype column) const override
    {
        // The one absent cell. It lies in the column that is not cut, so a request for a whole
        // value in column 1 always finds text to extend.
        if (row == 2 && column == 0)
            return std::nullopt;
        return QStringLiteral("%1%2")
            .arg(column == 0 ? QLatin1Char('a') : QLatin1Char('b'))
            .arg(row);
    }
    bool isCut(qsizetype, qsizetype column) const override { return column == 1; }
    void readWholeValue(qsizetype row, qsizetype column,
        std::function<void(const std::optional<QString> &)> done) const override
    {
        // The text is worked out when asked for and copied into the stored call together with
        // done, so running it later needs nothing more from this object.
        const QString whole = cellText(row, column).value() + QStringLiteral(" whole");
        pending.append([done, whole] { done(whole); });
    }
    // Requests not yet answered, oldest first. The test runs them by hand and so decides when a
    // value arrives. It is mutable because readWholeValue is const.
    mutable QList<std::function<void()>> pending;
};

} // namespace

TEST(UniversalTableModel, RowsFromASourceAreReadInPlaceAndCutCellsOpenWhole)
{
    UniversalTableModel model;
    model.setColumns({ QStringLiteral("a"), QStringLiteral("b") });
    UniversalTableOutsidePages outside;
    outside.totalRowCount = 3;
    outside.pageSize = -1;
    model.setOutsidePages(outside);
    // The test keeps its own pointer beside the one it gives the model, both to reach pending and
    // to keep the old rows alive after the source is replaced.
    auto rows = std::make_shared<HeldRows>();
    model.setRowSource(rows);
    // The rows stay with the source, so the model's own list is empty while rowCount and cellValue
    // ask the source.
    EXPECT_TRUE(model.rows().isEmpty());
    EXPECT_EQ(model.rowCount(), 3);
    EXPECT_TRUE(model.isShowingAllRows());
    EXPECT_EQ(model.cellValue(1, QStringLiteral("b")), QStringLiteral("b1"));
    EXPECT_EQ(model.cellValue(1, qsizetype(1)), QStringLiteral("b1"));
    EXPECT_EQ(model.cellValue(2, QStringLiteral("a")), std::nullopt);
    EXPECT_EQ(model.cellValue(0, QStringLiteral("nope")), std::nullopt);
    model.setSearchText(QStringLiteral("zzz"));
    EXPECT_EQ(model.filteredCount(), 3) << "a source is not searched";

    // A cell shown whole opens at once; a cut one once its whole value is in.
    model.openCellDetail(0, QStringLiteral("a"));
    ASSERT_TRUE(model.activeDetailCell());
    EXPECT_EQ(model.activeDetailCell()->value, QStringLiteral("a0"));
    model.closeCellDetail();
    model.openCellDetail(1, QStringLiteral("b"));
    // Between request and answer the model reports that it is reading and shows no detail, not
    // even the cut text.
    EXPECT_TRUE(model.isReadingCellDetail());
    EXPECT_FALSE(model.activeDetailCell());
    ASSERT_EQ(rows->pending.size(), 1);
    // Plays the source's late answer: takes the oldest request off the list and runs it.
    rows->pending.takeFirst()();
    EXPECT_FALSE(model.isReadingCellDetail());
    ASSERT_TRUE(model.activeDetailCell());
    EXPECT_EQ(model.activeDetailCell()->value, QStringLiteral("b1 whole"));
    EXPECT_EQ(model.activeDetailCell()->rowIndex, 2);
    model.closeCellDetail();

    // A late value is dropped when another cell or other rows came since.
    model.openCellDetail(0, QStringLiteral("b"));
    model.openCellDetail(2, QStringLiteral("b"));
    // Answers the request for row 0 while the one for row 2 is still open; the model must not show
    // row 0 after the user has moved on.
    rows->pending.takeFirst()();
    EXPECT_FALSE(model.activeDetailCell()) << "the first request was overtaken";
    auto newer = std::make_shared<HeldRows>();
    model.setRowSource(newer);
    // Now the request for row 2 is answered, by the source that was just replaced. It was the
    // latest request, so it is the change of rows that must make the model drop it and stop
    // waiting.
    rows->pending.takeFirst()();
    EXPECT_FALSE(model.activeDetailCell()) << "the rows it belonged to are gone";
    EXPECT_FALSE(model.isReadingCellDetail());
}
