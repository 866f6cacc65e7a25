/*
 * Drives the complete data table with real key and mouse events on its top bar, grid and footer,
 * and checks the model they share. Fixture shows a table over generated rows; a test acts through
 * the widgets, lets the events settle, then compares the model's state with label texts and
 * visibility. Many checks turn on two display modes: pages, with page controls, and all rows at
 * once, with a badge and restore buttons. The appearance is process-wide, so each Fixture sets it
 * to light.
 */
#include "core/ui/UniversalDataTableView.h"
#include "support/TextPrinting.h"

#include "core/Theme.h"
#include "core/ui/UniversalCellDetailSheet.h"
#include "core/ui/UniversalTableCapsule.h"
#include "core/ui/UniversalTableFooter.h"
#include "core/ui/UniversalTableGrid.h"
#include "core/ui/UniversalTablePaginationButton.h"
#include "core/ui/UniversalTableTopBar.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QTest>

namespace {

const QStringList kColumns
    = { "id", "name", "description", "status", "created_at", "amount", "notes" };

// Builds rows numbered from 1, so a row's id is its list index plus one. The tests lean on three
// details. Each row has a "hidden" value that is not one of the columns, for the search test.
// notes depends on i % 4: empty at 0, JSON at 1, absent otherwise, so row 5 holds JSON and row 3
// has no value. Row 2 has a line break in its description.
QList<UniversalTableRow> sampleRows(int count, const QStringList &columns = kColumns)
{
    const QStringList statuses = { "进行中", "已完成", "待办" };
    QList<UniversalTableRow> rows;
    for (int i = 1; i <= count; ++i) {
        // The day is i % 28 + 1, padded to two digits, which keeps it between 01 and 28: row 27
        // gives 28 and row 28 gives 01.
        QHash<QString, QString> row { { "id", QString::number(i) },
            { "name", QStringLiteral("项目 %1 Row").arg(i) },
            { "description",
                QStringLiteral("第 %1 行的说明文字，较长的内容会在单元格末尾截断显示").arg(i) },
            { "status", statuses.at(i % 3) },
            { "created_at",
                QStringLiteral("2024-03-%1 09:30").arg(i % 28 + 1, 2, 10, QLatin1Char('0')) },
            { "amount", QString::number(i * 12.5, 'f', 2) },
            { "hidden", QStringLiteral("secret-%1").arg(i) } };
        if (i % 4 == 0)
            row.insert("notes", QString()); // empty: "--"
        else if (i % 4 == 1)
            row.insert("notes", QStringLiteral("{\"tags\":[\"a\",\"b\"],\"level\":%1}").arg(i));
        // otherwise absent: "NULL"
        if (i == 2)
            row.insert("description", QStringLiteral("第一行\n第二行"));
        rows.append(UniversalTableRow::fromValues(columns, row));
    }
    return rows;
}

// Holds a shown table and the toasts it raised. As the callback captures this, a Fixture must not
// be moved, and toasts comes before view so that it is destroyed after it.
struct Fixture
{
    QStringList toasts;
    std::unique_ptr<UniversalDataTableView> view;

    explicit Fixture(int rows,
        const std::optional<QString> &title = QStringLiteral("订单明细.xlsx · Sheet1"),
        QStringList columns = kColumns, int defaultPageSize = 50)
    {
        TestSupport::followThemeLikeTheApplication();
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        // The same column list goes to the view and to the row builder, so a test that passes
        // other columns gets rows made for them.
        view = std::make_unique<UniversalDataTableView>(title, columns, sampleRows(rows, columns),
            true, true, defaultPageSize, [this](const QString &text) { toasts.append(text); });
        view->resize(1100, 620);
        view->show();
        // Layout has to be finished before a test asks the grid for handle or cell rectangles.
        TestSupport::settle();
    }
    UniversalTableTopBar *top() const { return view->topBar(); }
    UniversalTableFooter *footer() const { return view->footer(); }
    UniversalTableGrid *grid() const { return view->grid(); }
    UniversalTableModel &model() const { return view->model(); }

    // Clicks the middle of the widget and settles, so labels and visibility are current when it
    // returns. Qt drops the click if the widget is disabled, which the paging test uses.
    void click(QWidget *widget)
    {
        QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
        TestSupport::settle();
    }
    // Takes a point in content coordinates, as handleRect() and cellRect() return them, and maps
    // it to the viewport. buttons is the state after the event: a drag move passes the held
    // button, a release passes none. A move names no button as its cause, as Qt's own move events
    // do. sendEvent() delivers at once, so the model can be checked right after the call; only
    // widget updates need a settle.
    void sendMouse(QEvent::Type type, QPointF contentPoint, Qt::MouseButtons buttons)
    {
        QWidget *viewport = grid()->viewport();
        const QPointF local = grid()->viewportPoint(contentPoint);
        QMouseEvent event(type, local, viewport->mapToGlobal(local),
            type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons, {});
        QApplication::sendEvent(viewport, &event);
    }
    // Gives the one-based number, in the unfiltered table, of the first row on the page, or -1 for
    // an empty page. pagedRange() is half-open and counts positions in filteredRows(), whose
    // entries are zero-based row indexes. On page 2 of 50 unfiltered rows the range starts at
    // position 50, which holds index 50, so the result is 51.
    qint64 firstShownRowNumber() const
    {
        const auto [first, last] = model().pagedRange();
        return first == last ? -1 : qint64(model().filteredRows()[size_t(first)]) + 1;
    }
};

} // namespace

TEST(UniversalDataTableView, ShowsTheFirstPageWithCountsAndPageControls)
{
    Fixture f(120);
    EXPECT_EQ(f.top()->titleLabel()->text(), "订单明细.xlsx · Sheet1");
    EXPECT_TRUE(f.top()->countsLabel()->isVisible());
    EXPECT_EQ(f.top()->countsLabel()->text(), "共 120 行 · 显示第 1-50 行");
    EXPECT_FALSE(f.top()->allRowsBadge()->isVisible());
    EXPECT_TRUE(f.top()->loadAllButton()->isVisible());
    EXPECT_FALSE(f.top()->restoreButton()->isVisible());
    EXPECT_EQ(f.footer()->countsLabel()->text(), "第 1-50 条，共 120 条");
    // 120 rows at 50 to a page need three pages, the last with 20 rows, 101 to 120.
    EXPECT_EQ(f.footer()->pageIndicatorText(), "1 / 3");
    EXPECT_TRUE(f.footer()->pageControls()->isVisible());
    EXPECT_FALSE(f.footer()->firstPageButton()->isEnabled());
    EXPECT_FALSE(f.footer()->previousPageButton()->isEnabled());
    EXPECT_TRUE(f.footer()->nextPageButton()->isEnabled());
    // The width is 24 and 50 plus the seven column widths in kColumns order, 1154 in total. The
    // height counts the 50 rows of the page at 28 pixels each, not the 120 rows of the table: 24 +
    // 32 + 1400 = 1456.
    EXPECT_EQ(f.grid()->contentSize(),
        QSize(24 + 50 + 90 + 180 + 280 + 110 + 160 + 120 + 140, 24 + 32 + 50 * 28));
    TestSupport::saveScreenshot(f.view.get(), "universal_table_light");

    f.click(f.footer()->nextPageButton());
    EXPECT_EQ(f.model().currentPage(), 2);
    EXPECT_EQ(f.firstShownRowNumber(), 51);
    EXPECT_EQ(f.footer()->pageIndicatorText(), "2 / 3");
    f.click(f.footer()->lastPageButton());
    EXPECT_EQ(f.footer()->countsLabel()->text(), "第 101-120 条，共 120 条");
    EXPECT_FALSE(f.footer()->nextPageButton()->isEnabled());
    EXPECT_FALSE(f.footer()->lastPageButton()->isEnabled());
    f.click(f.footer()->nextPageButton()); // disabled: ignored
    EXPECT_EQ(f.model().currentPage(), 3);
    f.click(f.footer()->firstPageButton());
    EXPECT_EQ(f.model().currentPage(), 1);
}

TEST(UniversalDataTableView, TypingFiltersReturnsToPageOneAndShowsTheNoMatchState)
{
    Fixture f(120);
    // Starting on the last page makes the return to page one visible.
    f.click(f.footer()->lastPageButton());
    QLineEdit *search = f.top()->searchField();
    // The stored values read "secret-11" in lower case and without leading spaces, so finding them
    // shows that the search trims its text and ignores case.
    QTest::keyClicks(search, "  SECRET-11");
    TestSupport::settle();
    EXPECT_EQ(f.model().currentPage(), 1);
    // Matches the value of a key that is not a column: rows 11 and 110-119.
    EXPECT_EQ(f.model().filteredCount(), 11);
    EXPECT_EQ(f.firstShownRowNumber(), 11);
    EXPECT_TRUE(f.top()->clearButton()->isVisible());
    // Eleven matches fit on one page, so the top bar shows the badge in place of the load button,
    // although nobody asked for all rows.
    EXPECT_TRUE(f.top()->allRowsBadge()->isVisible());
    EXPECT_EQ(f.top()->allRowsBadge()->text(), "共 11 行 (全量加载)");
    EXPECT_FALSE(f.top()->loadAllButton()->isVisible());
    EXPECT_FALSE(f.footer()->pageControls()->isVisible());
    EXPECT_EQ(f.footer()->countsLabel()->text(), "第 1-11 条，共 11 条");

    search->clear();
    search->insert(QStringLiteral("不存在的内容")); // keyClicks types ASCII only
    TestSupport::settle();
    // With no matches the ranges read 0-0 and the load button is back, while the page controls
    // stay hidden as they were for a single page.
    EXPECT_EQ(f.model().filteredCount(), 0);
    EXPECT_EQ(f.top()->countsLabel()->text(), "共 0 行 · 显示第 0-0 行");
    EXPECT_TRUE(f.top()->loadAllButton()->isVisible());
    EXPECT_EQ(f.footer()->countsLabel()->text(), "第 0-0 条，共 0 条");
    EXPECT_FALSE(f.footer()->pageControls()->isVisible());
    EXPECT_EQ(f.model().noMatchHint(), "请尝试更换或清除搜索关键词「不存在的内容」");
    // The grid keeps the full width of its columns even with no row to show.
    EXPECT_EQ(f.grid()->contentSize().width(), 24 + int(f.model().tableContentWidth()));
    TestSupport::saveScreenshot(f.view.get(), "universal_table_no_match");

    f.click(f.top()->clearButton());
    EXPECT_EQ(search->text(), "");
    EXPECT_EQ(f.model().filteredCount(), 120);
    EXPECT_FALSE(f.top()->clearButton()->isVisible());
}

TEST(UniversalDataTableView, LoadAllAndRestoreFromBothBars)
{
    // A default of 20 gives 120 / 20 = 6 pages. It differs on purpose from the 50 that restoring
    // sets, so the two cannot be confused below.
    Fixture f(120, QStringLiteral("Sheet1"), kColumns, 20);
    EXPECT_EQ(f.footer()->pageIndicatorText(), "1 / 6");
    f.click(f.top()->loadAllButton());
    EXPECT_EQ(f.toasts, QStringList { "已加载全部 120 条记录" });
    EXPECT_TRUE(f.top()->allRowsBadge()->isVisible());
    EXPECT_EQ(f.top()->allRowsBadge()->text(), "共 120 行 (全量加载)");
    EXPECT_TRUE(f.top()->restoreButton()->isVisible());
    EXPECT_FALSE(f.footer()->pageControls()->isVisible());
    EXPECT_TRUE(f.footer()->fullDisplayNotice()->isVisible());
    EXPECT_EQ(f.footer()->countsLabel()->text(), "已全部加载 (共 120 条)");
    // The height now counts all 120 rows: 24 + 32 + 3360 = 3416.
    EXPECT_EQ(f.grid()->contentSize().height(), 24 + 32 + 120 * 28);
    TestSupport::saveScreenshot(f.view.get(), "universal_table_all_rows");

    f.click(f.top()->restoreButton());
    EXPECT_EQ(f.model().pageSize(), 50); // not the default of 20
    EXPECT_EQ(f.footer()->pageIndicatorText(), "1 / 3");

    // The page-size menu: "全部加载", then the footer's own restore button.
    QAction *all = f.footer()->pageSizeMenu()->actions().last();
    ASSERT_EQ(all->text(), "全部加载");
    all->trigger();
    TestSupport::settle();
    // Loading all rows from the menu raises the toast again, just as the top bar's button did.
    EXPECT_EQ(f.toasts.size(), 2);
    f.click(f.footer()->restoreButton());
    EXPECT_EQ(f.model().pageSize(), 50);
    // The first entry is 20 rows, hence six pages again.
    f.footer()->pageSizeMenu()->actions().at(0)->trigger();
    TestSupport::settle();
    EXPECT_EQ(f.footer()->pageIndicatorText(), "1 / 6");
    EXPECT_EQ(UniversalTableFooter::pageSizeTitle(20), "20 条");
    // Any negative size checked here reads as "all rows"; a positive one is simply put in front of
    // the unit.
    EXPECT_EQ(UniversalTableFooter::pageSizeTitle(-5), "全部加载");
    EXPECT_EQ(UniversalTableFooter::pageSizeTitle(30), "30 条");
}

TEST(UniversalDataTableView, DraggingAHeaderHandleResizesTheColumn)
{
    Fixture f(10);
    // The handle's index is the column's index in kColumns, so 1 is the right edge of "name".
    const QRectF handle = f.grid()->handleRect(1); // "name", 180 wide
    const QPointF start = handle.center();
    f.sendMouse(QEvent::MouseMove, start, Qt::NoButton);
    EXPECT_EQ(f.model().hoveredDividerCol(), "name");
    EXPECT_EQ(f.grid()->viewport()->cursor().shape(), Qt::SizeHorCursor);

    f.sendMouse(QEvent::MouseButtonPress, start, Qt::LeftButton);
    // The width is the one at the press plus the distance from the press point, not from the
    // previous move. From 180, +40 gives 220; -400 would be negative and is held at 55; +60 then
    // gives 240, so overshooting the lower limit leaves no drift.
    f.sendMouse(QEvent::MouseMove, start + QPointF(40, 0), Qt::LeftButton);
    EXPECT_EQ(f.model().draggingColName(), "name");
    EXPECT_EQ(f.model().effectiveColumnWidth("name"), 220);
    // Passing over another handle during the drag changes neither the highlight nor the cursor.
    f.sendMouse(QEvent::MouseMove, f.grid()->handleRect(2).center(), Qt::LeftButton);
    EXPECT_EQ(f.model().hoveredDividerCol(), "name");
    f.sendMouse(QEvent::MouseMove, start - QPointF(400, 0), Qt::LeftButton);
    EXPECT_EQ(f.model().effectiveColumnWidth("name"), 55);
    f.sendMouse(QEvent::MouseMove, start + QPointF(60, 0), Qt::LeftButton);
    TestSupport::settle();
    TestSupport::saveScreenshot(f.view.get(), "universal_table_dragging");
    f.sendMouse(QEvent::MouseButtonRelease, start + QPointF(60, 0), Qt::NoButton);
    // The release ends the drag and empties the column name, while the last width stays.
    EXPECT_FALSE(f.model().draggingColName());
    EXPECT_EQ(f.model().effectiveColumnWidth("name"), 240);
    TestSupport::settle();
    // Only the "name" term differs from the default layout, 240 for 180, which makes the total
    // 1214.
    EXPECT_EQ(f.grid()->contentSize().width(), 24 + 50 + 90 + 240 + 280 + 110 + 160 + 120 + 140);

    // The handle moved 60 pixels along with the column's edge, so its place must be asked for
    // again. The double click then puts the default width of 180 back.
    const QPointF moved = f.grid()->handleRect(1).center();
    f.sendMouse(QEvent::MouseButtonDblClick, moved, Qt::LeftButton);
    EXPECT_EQ(f.model().effectiveColumnWidth("name"), 180);
}

TEST(UniversalDataTableView, DoubleClickingACellOpensItsDetailSheet)
{
    Fixture f(12, std::nullopt);
    // The names read "项目 5 Row", so the lower-case search text matches regardless of case.
    f.model().setSearchText("项目 5 row"); // row 5 only
    TestSupport::settle();
    ASSERT_EQ(f.model().filteredCount(), 1);
    // Cell rectangles go by position on the page, not by row number: row 5 is at position 0 after
    // filtering, and column 6 is notes.
    f.sendMouse(QEvent::MouseButtonDblClick, f.grid()->cellRect(0, 6).center(), Qt::LeftButton);
    TestSupport::settle();
    UniversalCellDetailSheet *sheet = f.view->detailSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->cellInfo().tableName, "表格数据");
    EXPECT_EQ(sheet->cellInfo().columnName, "notes");
    // The sheet is given the number from the unfiltered table, 5, and not the position on the
    // page.
    EXPECT_EQ(sheet->cellInfo().rowIndex, 5);
    EXPECT_TRUE(sheet->detail().isJSON());
    sheet->copyCurrentContent();
    EXPECT_EQ(
        f.toasts, QStringList { "已复制单元格数据至剪贴板" }); // passed on to the table's callback
    sheet->reject();
    TestSupport::settle();
    // Closing the sheet also clears the model's active cell.
    EXPECT_FALSE(f.model().activeDetailCell());

    // Index cells do nothing; an absent value opens with no value.
    f.sendMouse(QEvent::MouseButtonDblClick, f.grid()->cellRect(0, -1).center(), Qt::LeftButton);
    EXPECT_FALSE(f.model().activeDetailCell());
    // Clearing the search brings the other rows back; without that, position 2 would not exist.
    f.model().setSearchText("");
    TestSupport::settle();
    f.sendMouse(
        QEvent::MouseButtonDblClick, f.grid()->cellRect(2, 6).center(), Qt::LeftButton); // row 3
    ASSERT_TRUE(f.model().activeDetailCell());
    // Row 3 has no notes entry, since 3 % 4 is 3. The cell is active with a value of nullopt,
    // which is not the same as no active cell.
    EXPECT_EQ(f.model().activeDetailCell()->value, std::nullopt);
    f.view->detailSheet()->reject();
    TestSupport::settle();
}

TEST(UniversalDataTableView, CellTextsAndStates)
{
    // An absent value and an empty one are shown differently, so a user can tell them apart.
    EXPECT_EQ(UniversalTableGrid::cellText(std::nullopt), "NULL");
    EXPECT_EQ(UniversalTableGrid::cellText(QString("")), "--");
    EXPECT_EQ(UniversalTableGrid::cellText(QString("x")), "x");

    // Columns without rows: the no-match state without a hint; no columns: the empty state.
    Fixture empty(0);
    EXPECT_EQ(empty.footer()->countsLabel()->text(), "第 0-0 条，共 0 条");
    // Columns without rows still keep the grid on screen; it gives way to the empty state only
    // when there are no columns.
    EXPECT_TRUE(empty.grid()->isVisible());

    Fixture none(5, QStringLiteral("空表"), {});
    EXPECT_TRUE(none.view->emptyColumnsState()->isVisible());
    EXPECT_FALSE(none.grid()->isVisible());
    EXPECT_FALSE(none.footer()->isVisible());
    EXPECT_EQ(
        none.top()->allRowsBadge()->text(), "共 5 行 (全量加载)"); // the top bar still counts rows
    TestSupport::saveScreenshot(none.view.get(), "universal_table_no_columns");

    // New rows keep the page; a shorter table leaves the page empty until the user pages back.
    Fixture f(300);
    // 300 rows make six pages, so this goes to page 6.
    f.click(f.footer()->lastPageButton());
    f.view->setRows(sampleRows(120));
    TestSupport::settle();
    EXPECT_EQ(f.model().currentPage(), 6);
    // 120 rows fill just three pages. Page 6 remains current with an empty range, which gives -1.
    EXPECT_EQ(f.firstShownRowNumber(), -1);
    EXPECT_TRUE(f.footer()->previousPageButton()->isEnabled());
    EXPECT_FALSE(f.footer()->nextPageButton()->isEnabled());
    f.click(f.footer()->previousPageButton());
    // Going back from page 6 lands on 3, the last page that has rows, and not on 5.
    EXPECT_EQ(f.model().currentPage(), 3);
}

TEST(UniversalDataTableView, DarkAppearance)
{
    Fixture f(120);
    // The appearance changes under a table that is already shown, so its widgets have to follow
    // the change themselves.
    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    TestSupport::settle();
    ASSERT_TRUE(Theme::isDark());
    // Hovering a handle puts the divider's highlight into the screenshot.
    f.sendMouse(QEvent::MouseMove, f.grid()->handleRect(2).center(), Qt::NoButton);
    TestSupport::settle();
    TestSupport::saveScreenshot(f.view.get(), "universal_table_dark");
    f.click(f.top()->loadAllButton());
    TestSupport::saveScreenshot(f.view.get(), "universal_table_dark_all_rows");
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
    TestSupport::settle();
}
