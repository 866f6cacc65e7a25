#include "features/database/DatabasePaging.h"

#include <algorithm>
#include <limits>

int DatabasePaging::totalPages() const
{
    if (!isPaged() || totalRowCount < 1)
        return 1;
    const qint64 pages = (totalRowCount + pageSize - 1) / pageSize;
    return int(std::clamp<qint64>(pages, 1, std::numeric_limits<int>::max()));
}

bool DatabasePaging::isShowingAllRows() const
{
    if (!isPaged())
        return true;
    if (totalRowCount < 1)
        return false;
    return loadedRowCount >= totalRowCount;
}

qint64 DatabasePaging::pageStartRow() const
{
    if (totalRowCount == 0)
        return 0;
    if (!isPaged())
        return 1;
    return qint64(currentPage - 1) * pageSize + 1;
}

qint64 DatabasePaging::pageEndRow() const
{
    if (totalRowCount == 0)
        return 0;
    if (!isPaged())
        return totalRowCount;
    return std::min<qint64>(totalRowCount, qint64(currentPage) * pageSize);
}

int DatabasePaging::clampedPage(qint64 page) const
{
    return int(std::clamp<qint64>(page, 1, totalPages()));
}

qint64 DatabasePaging::offset() const
{
    if (!isPaged())
        return 0;
    return std::max<qint64>(0, qint64(currentPage - 1) * pageSize);
}
