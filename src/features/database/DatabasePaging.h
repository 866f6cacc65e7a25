#pragma once

#include <QtGlobal>

// The paging of the row grid, from the page size, the page shown, the table's row count and the
// rows of the page in hand. A page size below 1 means every row at once. Row numbers count from
// 1 at the table's first row.
struct DatabasePaging
{
    static constexpr int defaultPageSize = 50;

    int pageSize = defaultPageSize;
    int currentPage = 1;
    qint64 totalRowCount = 0;
    qint64 loadedRowCount = 0; // rows of the page in hand

    bool isPaged() const { return pageSize >= 1; }
    // 1 when showing all rows or the table is empty, else ceil(total / pageSize).
    int totalPages() const;
    // Every row at once, or the page in hand holds at least the table's count.
    bool isShowingAllRows() const;
    qint64 pageStartRow() const; // 0 for an empty table
    qint64 pageEndRow() const; // 0 for an empty table
    // The page a request for page lands on: within 1 … totalPages().
    int clampedPage(qint64 page) const;
    // The rows read for a page: LIMIT (below 1: all) and OFFSET.
    qint64 limit() const { return isPaged() ? pageSize : -1; }
    qint64 offset() const;
    // The grid's number of the page's row at index (from 0).
    qint64 rowNumber(qint64 index) const { return offset() + index + 1; }

    bool operator==(const DatabasePaging &) const = default;
};
