// The paging of the row grid as one pure type: page counts, the rows a page shows, clamping and
// row numbers.
#include "features/database/DatabasePaging.h"

#include <gtest/gtest.h>

// Builds paging values directly from page size, page, total count and rows in hand, and compares
// what is derived from them, with no database involved. The first test covers page counts and row
// ranges, the second clamping and the limit and offset used for reading. A page size of 0 or less
// stands for every row on one page.
TEST(DatabasePaging, DerivedValuesFollowPageSizeCountAndRowsInHand)
{
    struct Case
    {
        const char *what;
        DatabasePaging paging;
        int totalPages;
        qint64 start;
        qint64 end;
        bool showingAll;
        qint64 firstRowNumber;
    };
    // Page 3 of 120 by 50 starts at 2 * 50 + 1 = 101 and ends at 100 + 20 = 120, the 20 being the
    // rows in hand. With no rows the range is 0 to 0, yet there is still one page and numbering
    // still starts at 1.
    const Case cases[] = {
        { "120 by 50, page 1", { 50, 1, 120, 50 }, 3, 1, 50, false, 1 },
        { "120 by 50, page 3", { 50, 3, 120, 20 }, 3, 101, 120, false, 101 },
        { "120, every row", { -1, 1, 120, 120 }, 1, 1, 120, true, 1 },
        { "30 by 50", { 50, 1, 30, 30 }, 1, 1, 30, true, 1 },
        { "0 rows", { 50, 1, 0, 0 }, 1, 0, 0, false, 1 },
        { "0 rows, every row", { -1, 1, 0, 0 }, 1, 0, 0, true, 1 },
        { "exactly two pages", { 20, 2, 40, 20 }, 2, 21, 40, false, 21 },
        { "page size 0 is every row", { 0, 1, 5, 5 }, 1, 1, 5, true, 1 },
        { "beyond 32 bits", { 500, 2, 5'000'000'000, 500 }, 10'000'000, 501, 1000, false, 501 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(c.paging.totalPages(), c.totalPages);
        EXPECT_EQ(c.paging.pageStartRow(), c.start);
        EXPECT_EQ(c.paging.pageEndRow(), c.end);
        EXPECT_EQ(c.paging.isShowingAllRows(), c.showingAll);
        EXPECT_EQ(c.paging.rowNumber(0), c.firstRowNumber);
    }
}

TEST(DatabasePaging, PagesAreClampedAndReadWithLimitAndOffset)
{
    const DatabasePaging paging { 50, 3, 120, 20 };
    EXPECT_EQ(paging.clampedPage(7), 3);
    EXPECT_EQ(paging.clampedPage(0), 1);
    EXPECT_EQ(paging.clampedPage(-4), 1);
    EXPECT_EQ(paging.clampedPage(2), 2);
    EXPECT_EQ(paging.limit(), 50);
    EXPECT_EQ(paging.offset(), 100);
    // rowNumber takes a zero-based index within the page: 100 + 1 + 1 = 102.
    EXPECT_EQ(paging.rowNumber(1), 102) << "the second row of page 3";

    const DatabasePaging all { -1, 1, 120, 120 };
    // SQLite treats a negative LIMIT as no limit.
    EXPECT_EQ(all.limit(), -1);
    EXPECT_EQ(all.offset(), 0);
    EXPECT_EQ(all.clampedPage(7), 1);
}
