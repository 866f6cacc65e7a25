#pragma once

#include "core/table/UniversalCellDetailInfo.h"
#include "core/table/UniversalTableData.h"
#include "core/table/UniversalTableSearchIndex.h"

#include <QFuture>
#include <QHash>
#include <QList>
#include <QObject>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <vector>

// One entry of the page-size menu.
struct UniversalTablePageSizeOption
{
    QString title;
    int value = 0;
};

// Pages that come from the caller: the rows handed to the model are one page of a larger table
// that the caller reads (a database), row offset + 1 … of totalRowCount. Paging in the view
// becomes requests to the caller, which hands the next page in when it has it.
struct UniversalTableOutsidePages
{
    qint64 totalRowCount = 0;
    int pageSize = 50; // below 1: every row
    int currentPage = 1;
    std::function<void(int size)> setPageSize;
    std::function<void(qint64 page)> goToPage;
};

// How a place shows the table where it differs from the universal look: its width rule, texts,
// number format, stripes, page controls, key markers, column types and empty-table block.
struct UniversalTablePresentation
{
    std::function<double(const QString &columnName)>
        defaultColumnWidth; // empty: the universal rule
    QString countsFormat = QStringLiteral("共 %1 行 · 显示第 %2-%3 行");
    QString allRowsBadgeFormat = QStringLiteral("共 %1 行 (全量加载)");
    QString loadAllTitle = QStringLiteral("加载全部");
    QString loadAllTooltipFormat; // %1: the row count; empty: the universal tooltip
    QString restoreTitle = QStringLiteral("切回分页");
    QString handleTooltip = QStringLiteral("左右拖动可调整该列宽度；双击恢复默认列宽");
    QString nullTooltip = QStringLiteral("空值\n(双击可查看详情)");
    bool emptyTextShownEmpty = false; // else "--"
    bool stripesByPagePosition = false; // else by row number
    bool localizedNumbers = false; // counts and row numbers with the locale's grouping
    bool pageControlsWhilePaged = false; // else only with more than one page
    bool emptyTableBlock = false; // no rows: the empty-table block, else the no-match state
    bool headerPinned = true; // the header stays at the top while the rows scroll; else with them
    // Without a title the top bar shows this text alone (no counts, no buttons); empty: the
    // counts as with a title.
    QString untitledText;
    // The footer stays under the no-columns state while there is a title (a table that could
    // not be read still has its page controls).
    bool footerWithoutColumns = false;
    // The top bar: title size, vertical inset, background opacity and its buttons' symbol size
    // and vertical inset.
    qreal titleFontSize = 13;
    int titleCountsSpacing = 12; // between the title and the counts or badge
    int topBarPaddingV = 8;
    qreal topBarFillOpacity = 0.5;
    qreal topBarSymbolSize = 10;
    qreal topBarButtonPaddingV = 4;
    QSet<QString> primaryKeyColumns;
    QString keyMarkerTooltip = QStringLiteral("主键 (Primary Key)");
    QHash<QString, QString> columnTypes; // handed to the detail sheet
};

// The state and derived values of the universal data table view, without widgets: the search
// filter, paging, column widths (default widths from the column name, dragged widths with a
// lower limit), the resize-handle hover and drag states and the cell chosen for the detail
// sheet. Row numbers are 1-based positions among all rows; filtering and paging never renumber.
// Emits changed() after every change of state or input.
class UniversalTableModel final : public QObject
{
    Q_OBJECT

public:
    static constexpr double indexColumnWidth = 50;
    static constexpr double headerRowHeight = 32;
    static constexpr double dataRowHeight = 28;
    static constexpr double minimumColumnWidth = 55;
    static constexpr double minimumContentWidth = 500;
    static constexpr int restoredPageSize = 50;
    static constexpr int defaultPageSizeValue = 50;

    explicit UniversalTableModel(
        int defaultPageSize = defaultPageSizeValue, QObject *parent = nullptr);
    ~UniversalTableModel() override;

    // The width a column has until the user drags it, chosen from words in its name.
    static double defaultColumnWidth(const QString &columnName);
    static const QList<UniversalTablePageSizeOption> &pageSizeMenu();
    // What a data cell shows on hover.
    static QString cellTooltip(const std::optional<QString> &value);
    QString cellTooltipText(const std::optional<QString> &value) const; // by the presentation

    // Inputs. Handing new rows or columns keeps the page, page size, search and widths.
    const std::optional<QString> &title() const { return m_title; }
    void setTitle(const std::optional<QString> &title);
    const QStringList &columns() const { return m_columns; }
    void setColumns(const QStringList &columns);
    const QList<UniversalTableRow> &rows() const { return m_rows; }
    // Rows hold their cells in the order of columns(). An index made from the same rows (on a
    // worker, with them) is taken as it is; else a big table's is built on a worker now.
    void setRows(const QList<UniversalTableRow> &rows);
    void setRows(const QList<UniversalTableRow> &rows,
        std::shared_ptr<const UniversalTableSearchIndex> index);
    // Rows kept by the caller in place of row maps (rows() is then empty). A search text filters
    // nothing in them: every row stays.
    const std::shared_ptr<const UniversalTableRowSource> &rowSource() const { return m_source; }
    void setRowSource(std::shared_ptr<const UniversalTableRowSource> source);
    qsizetype rowCount() const { return m_source ? m_source->rowCount() : m_rows.size(); }
    void setTable(const UniversalTableData &table); // name as title, columns, rows, index
    int defaultPageSize() const { return m_defaultPageSize; }
    // Receives the messages meant for the user; without one they are dropped.
    void setOnShowToast(std::function<void(const QString &)> onShowToast);
    // Pages from the caller (nothing: the model pages the rows it holds).
    const std::optional<UniversalTableOutsidePages> &outsidePages() const { return m_outside; }
    void setOutsidePages(const std::optional<UniversalTableOutsidePages> &pages);
    const UniversalTablePresentation &presentation() const { return m_presentation; }
    void setPresentation(const UniversalTablePresentation &presentation);
    // A number as the presentation writes it.
    QString numberText(qint64 number) const;

    // Search.
    const QString &searchText() const { return m_searchText; }
    void setSearchText(const QString &text); // a change returns to page 1

    // Paging.
    int pageSize() const { return m_outside ? m_outside->pageSize : m_pageSize; }
    int currentPage() const { return m_outside ? m_outside->currentPage : m_currentPage; }
    void setPageSize(int size); // page 1; below 1 (all rows) tells the user how many rows
    void restorePaging(); // 50 rows per page, page 1, whatever the default was
    void goToFirstPage();
    void goToPreviousPage();
    void goToNextPage();
    void goToLastPage();
    bool canGoBack() const { return currentPage() > 1; }
    bool canGoForward() const { return currentPage() < totalPages(); }

    // Derived values.
    const std::vector<qsizetype> &filteredRows() const; // row positions (0-based), in order
    qsizetype filteredCount() const { return qsizetype(filteredRows().size()); }
    // The filtered positions [first, last) of the current page (empty when past the end).
    std::pair<qsizetype, qsizetype> pagedRange() const;
    std::vector<qsizetype> pagedRows() const;
    qint64 totalPages() const;
    bool isShowingAllRows() const;
    qint64 displayStart() const;
    qint64 displayEnd() const;
    // The number a row shows: its 1-based position among all rows (of the caller's whole
    // table with outside pages).
    qint64 rowNumber(qsizetype row) const;

    // Columns.
    double effectiveColumnWidth(const QString &columnName) const;
    double tableContentWidth() const;
    // The columns by position, for the grid: a column's width, where it starts (the widths
    // before it added up; columns().size() gives the total) and the column under a point (-1
    // outside every column). Kept as running sums, so a sheet of a million columns is measured
    // once, not at each paint.
    double columnWidth(qsizetype column) const;
    double columnLeft(qsizetype column) const;
    qsizetype columnAt(double x) const;
    const QHash<QString, double> &columnWidths() const { return m_columnWidths; }

    // Resize handles: hover, drag (translation since the drag began, in points) and reset.
    const std::optional<QString> &hoveredDividerCol() const { return m_hoveredDividerCol; }
    const std::optional<QString> &draggingColName() const { return m_draggingColName; }
    double dragInitialWidth() const { return m_dragInitialWidth; }
    void pointerEnteredHandle(const QString &columnName);
    void pointerLeftHandle(const QString &columnName);
    void dragChanged(const QString &columnName, double translation);
    // Ends the drag; the hover follows the handle the pointer is over now, if any.
    void dragEnded(const std::optional<QString> &handleUnderPointer);
    void resetColumnWidth(const QString &columnName);
    // Every column back to its default width, hover and drag ended (another table).
    void resetColumnState();

    // Cells. row is a 0-based position among all rows.
    std::optional<QString> cellValue(qsizetype row, const QString &columnName) const;
    // The same by the column's position among columns(): what the grid paints.
    std::optional<QString> cellValue(qsizetype row, qsizetype column) const;
    QString detailTableName() const; // the title, or "表格数据" without one
    UniversalCellDetailInfo cellDetailInfo(qsizetype row, const QString &columnName) const;
    const std::optional<UniversalCellDetailInfo> &activeDetailCell() const
    {
        return m_activeDetailCell;
    }
    // A cell that shows only the beginning of its value (a row source's) opens once the whole
    // value is read; a newer request or page drops the late one.
    void openCellDetail(qsizetype row, const QString &columnName);
    bool isReadingCellDetail() const { return m_readingDetail; }
    void closeCellDetail();
    void showToast(const QString &message) const;

    // The rows the counts speak of: the caller's total with outside pages, else the matches.
    qint64 totalCount() const;
    // Texts of the bars.
    QString topBarCountsText() const; // 共 N 行 · 显示第 a-b 行
    QString allRowsBadgeText() const; // 共 N 行 (全量加载)
    QString footerCountsText() const; // 第 a-b 条，共 N 条 / 已全部加载 (共 N 条)
    QString noMatchHint() const; // empty without a search text
    enum class PagingButton { none, loadAll, restore };
    PagingButton pagingButton() const;
    enum class FooterTrailing { nothing, pageControls, fullDisplayNotice };
    FooterTrailing footerTrailing() const;

signals:
    void changed();
    void activeDetailCellChanged();

private:
    void invalidateFilter();
    void invalidateColumnEdges() { m_columnEdges.clear(); }
    const std::vector<double> &columnEdges() const;
    void releaseRows(); // drops the rows and their index, big ones on a worker
    const UniversalTableSearchIndex &searchIndex() const;
    void startIndexBuild();

    std::optional<QString> m_title;
    QStringList m_columns;
    QList<UniversalTableRow> m_rows;
    std::shared_ptr<const UniversalTableRowSource> m_source;
    int m_defaultPageSize = defaultPageSizeValue;
    std::function<void(const QString &)> m_onShowToast;
    std::optional<UniversalTableOutsidePages> m_outside;
    UniversalTablePresentation m_presentation;

    QString m_searchText;
    int m_pageSize = defaultPageSizeValue;
    int m_currentPage = 1;
    QHash<QString, double> m_columnWidths;
    std::optional<QString> m_draggingColName;
    double m_dragInitialWidth = 0;
    std::optional<QString> m_hoveredDividerCol;
    std::optional<UniversalCellDetailInfo> m_activeDetailCell;
    quint64 m_detailRequest = 0;
    bool m_readingDetail = false;

    // Caches of pure functions of the inputs above, dropped when those change.
    mutable QHash<QString, double> m_defaultWidthCache;
    mutable std::vector<double> m_defaultWidths; // by column position
    mutable std::vector<double> m_columnEdges; // columns + 1 running sums of the widths
    mutable std::shared_ptr<const UniversalTableSearchIndex> m_index;
    mutable QFuture<std::shared_ptr<const UniversalTableSearchIndex>> m_indexBuild;
    mutable std::optional<QString> m_filterQuery;
    mutable std::vector<qsizetype> m_filtered;
};
