#include "core/table/UniversalTableModel.h"

#include "platform/WorkerPool.h"

#include <QLocale>
#include <QPointer>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <numeric>
#include <utility>

namespace {

// Tables from this size on get their search index built on a worker thread as soon as the rows
// arrive, so the first keystroke does not pay for it; smaller ones build it on first use.
constexpr qsizetype kBackgroundIndexCells = 20000;
// Rows from this many on are let go on a worker thread.
constexpr qsizetype kWorkerReleaseRows = 10000;

struct WidthRule
{
    bool wholeName;
    std::initializer_list<const char16_t *> words;
    double width;
};

const WidthRule kWidthRules[] = {
    { true, { u"id", u"no", u"序号" }, 90 },
    { false, { u"title", u"name", u"名称", u"标题" }, 180 },
    { false, { u"desc", u"content", u"remark", u"描述", u"备注", u"detail" }, 280 },
    { false, { u"path", u"url", u"link", u"地址" }, 260 },
    { false, { u"created", u"updated", u"date", u"time", u"时间", u"日期" }, 160 },
    { false, { u"status", u"type", u"state", u"状态", u"类型" }, 110 },
    { false, { u"price", u"amount", u"fee", u"金额", u"价格", u"费用" }, 120 },
};
constexpr double kFallbackWidth = 140;

} // namespace

UniversalTableModel::UniversalTableModel(int defaultPageSize, QObject *parent)
    : QObject(parent)
    , m_defaultPageSize(defaultPageSize)
    , m_pageSize(defaultPageSize)
{ }

UniversalTableModel::~UniversalTableModel()
{
    releaseRows();
}

void UniversalTableModel::releaseRows()
{
    // Many rows take a while to free: a worker lets them go (when they are not shared still).
    if (m_rows.size() >= kWorkerReleaseRows) {
        WorkerPool::shared()->start(
            [rows = std::exchange(m_rows, {}), index = std::exchange(m_index, {})]() mutable {
                rows = {};
                index.reset();
            });
    }
    m_rows = {};
    m_index.reset();
}

void UniversalTableModel::setOutsidePages(const std::optional<UniversalTableOutsidePages> &pages)
{
    m_outside = pages;
    emit changed();
}

void UniversalTableModel::setPresentation(const UniversalTablePresentation &presentation)
{
    m_presentation = presentation;
    m_defaultWidthCache.clear();
    m_defaultWidths.clear();
    invalidateColumnEdges();
    emit changed();
}

QString UniversalTableModel::numberText(qint64 number) const
{
    return m_presentation.localizedNumbers ? QLocale().toString(number) : QString::number(number);
}

QString UniversalTableModel::cellTooltipText(const std::optional<QString> &value) const
{
    if (!value)
        return m_presentation.nullTooltip;
    return cellTooltip(value);
}

qint64 UniversalTableModel::rowNumber(qsizetype row) const
{
    if (m_outside && m_outside->pageSize >= 1)
        return (qint64(m_outside->currentPage) - 1) * m_outside->pageSize + row + 1;
    return qint64(row) + 1;
}

void UniversalTableModel::resetColumnState()
{
    m_columnWidths.clear();
    invalidateColumnEdges();
    m_draggingColName.reset();
    m_hoveredDividerCol.reset();
    emit changed();
}

double UniversalTableModel::defaultColumnWidth(const QString &columnName)
{
    const QStringView name(columnName);
    for (const WidthRule &rule : kWidthRules) {
        for (const char16_t *word : rule.words) {
            const QStringView view(word);
            if (rule.wholeName ? name.compare(view, Qt::CaseInsensitive) == 0
                               : name.contains(view, Qt::CaseInsensitive))
                return rule.width;
        }
    }
    return kFallbackWidth;
}

const QList<UniversalTablePageSizeOption> &UniversalTableModel::pageSizeMenu()
{
    static const QList<UniversalTablePageSizeOption> menu = {
        { QStringLiteral("20 条"), 20 },
        { QStringLiteral("50 条"), 50 },
        { QStringLiteral("100 条"), 100 },
        { QStringLiteral("200 条"), 200 },
        { QStringLiteral("500 条"), 500 },
        { QStringLiteral("全部加载"), -1 },
    };
    return menu;
}

QString UniversalTableModel::cellTooltip(const std::optional<QString> &value)
{
    if (!value)
        return QStringLiteral("空值\n(双击可查看详情)");
    return *value + QStringLiteral("\n(双击可展开查看详情 / JSON 自动美化)");
}

void UniversalTableModel::setTitle(const std::optional<QString> &title)
{
    m_title = title;
    emit changed();
}

void UniversalTableModel::setColumns(const QStringList &columns)
{
    m_columns = columns;
    m_defaultWidths.clear();
    invalidateColumnEdges();
    emit changed();
}

void UniversalTableModel::setRowSource(std::shared_ptr<const UniversalTableRowSource> source)
{
    ++m_detailRequest; // a whole value on its way belongs to the rows before
    m_readingDetail = false;
    releaseRows();
    m_source = std::move(source);
    invalidateFilter();
    m_indexBuild = {};
    emit changed();
}

void UniversalTableModel::setRows(const QList<UniversalTableRow> &rows)
{
    setRows(rows, nullptr);
}

void UniversalTableModel::setRows(
    const QList<UniversalTableRow> &rows, std::shared_ptr<const UniversalTableSearchIndex> index)
{
    QList<UniversalTableRow> incoming = rows; // shared; rows may be the model's own
    m_source.reset();
    releaseRows();
    m_rows = std::move(incoming);
    invalidateFilter();
    m_indexBuild = {};
    if (index && index->rowCount() == m_rows.size()) {
        m_index = std::move(index); // built with the rows, off the main thread
        emit changed();
        return;
    }
    // Outside pages are searched by their caller, if at all: no index is built ahead for them
    // (one is still made on demand should a search text arrive).
    qsizetype cells = 0;
    for (const UniversalTableRow &row : std::as_const(m_rows)) {
        if (m_outside)
            break;
        cells += row.size() + row.extras().size();
        if (cells >= kBackgroundIndexCells) {
            startIndexBuild();
            break;
        }
    }
    emit changed();
}

void UniversalTableModel::setTable(const UniversalTableData &table)
{
    QSignalBlocker blocker(this);
    setTitle(table.name);
    setColumns(table.columns);
    setRows(table.rows, table.searchIndex);
    blocker.unblock();
    emit changed();
}

void UniversalTableModel::setOnShowToast(std::function<void(const QString &)> onShowToast)
{
    m_onShowToast = std::move(onShowToast);
}

void UniversalTableModel::setSearchText(const QString &text)
{
    if (text == m_searchText)
        return;
    m_searchText = text;
    m_currentPage = 1;
    emit changed();
}

void UniversalTableModel::setPageSize(int size)
{
    if (m_outside) {
        if (m_outside->setPageSize)
            m_outside->setPageSize(size);
        return;
    }
    m_pageSize = size;
    m_currentPage = 1;
    emit changed();
    if (size < 1)
        showToast(QStringLiteral("已加载全部 %1 条记录").arg(filteredCount()));
}

void UniversalTableModel::restorePaging()
{
    if (m_outside) {
        if (m_outside->setPageSize)
            m_outside->setPageSize(restoredPageSize);
        return;
    }
    m_pageSize = restoredPageSize;
    m_currentPage = 1;
    emit changed();
}

void UniversalTableModel::goToFirstPage()
{
    if (m_outside) {
        if (canGoBack() && m_outside->goToPage)
            m_outside->goToPage(1);
        return;
    }
    if (!canGoBack())
        return;
    m_currentPage = 1;
    emit changed();
}

void UniversalTableModel::goToPreviousPage()
{
    if (m_outside) {
        if (canGoBack() && m_outside->goToPage)
            m_outside->goToPage(qint64(currentPage()) - 1);
        return;
    }
    if (!canGoBack())
        return;
    m_currentPage = int(std::clamp<qint64>(qint64(m_currentPage) - 1, 1, totalPages()));
    emit changed();
}

void UniversalTableModel::goToNextPage()
{
    if (m_outside) {
        if (canGoForward() && m_outside->goToPage)
            m_outside->goToPage(qint64(currentPage()) + 1);
        return;
    }
    if (!canGoForward())
        return;
    m_currentPage = int(std::clamp<qint64>(qint64(m_currentPage) + 1, 1, totalPages()));
    emit changed();
}

void UniversalTableModel::goToLastPage()
{
    if (m_outside) {
        if (canGoForward() && m_outside->goToPage)
            m_outside->goToPage(totalPages());
        return;
    }
    if (!canGoForward())
        return;
    m_currentPage = int(std::max<qint64>(1, totalPages()));
    emit changed();
}

const std::vector<qsizetype> &UniversalTableModel::filteredRows() const
{
    const QString query = UniversalTableSearchIndex::normalizedQuery(m_searchText);
    if (m_filterQuery && *m_filterQuery == query)
        return m_filtered;
    if (query.isEmpty() || m_source) {
        m_filtered.resize(size_t(rowCount()));
        std::iota(m_filtered.begin(), m_filtered.end(), qsizetype(0));
    } else if (m_filterQuery && !m_filterQuery->isEmpty() && query.contains(*m_filterQuery)) {
        // Typing on: only the rows that matched the shorter query can match the longer one.
        m_filtered = searchIndex().matchingRows(query, m_filtered);
    } else {
        m_filtered = searchIndex().matchingRows(query);
    }
    m_filterQuery = query;
    return m_filtered;
}

std::pair<qsizetype, qsizetype> UniversalTableModel::pagedRange() const
{
    const qint64 n = filteredCount();
    if (m_outside)
        return { 0, n };
    if (m_pageSize < 1)
        return { 0, n };
    const qint64 start = (qint64(m_currentPage) - 1) * m_pageSize;
    if (start >= n || start < 0)
        return { 0, 0 };
    return { start, std::min(n, start + m_pageSize) };
}

std::vector<qsizetype> UniversalTableModel::pagedRows() const
{
    const auto [first, last] = pagedRange();
    const std::vector<qsizetype> &filtered = filteredRows();
    return { filtered.begin() + first, filtered.begin() + last };
}

qint64 UniversalTableModel::totalPages() const
{
    if (m_outside) {
        if (m_outside->pageSize < 1 || m_outside->totalRowCount < 1)
            return 1;
        return std::max<qint64>(
            1, (m_outside->totalRowCount + m_outside->pageSize - 1) / m_outside->pageSize);
    }
    const qint64 n = filteredCount();
    if (m_pageSize < 1 || n == 0)
        return 1;
    return std::max<qint64>(1, (n + m_pageSize - 1) / m_pageSize);
}

bool UniversalTableModel::isShowingAllRows() const
{
    if (m_outside) {
        if (m_outside->pageSize < 1)
            return true;
        if (m_outside->totalRowCount < 1)
            return false;
        return rowCount() >= m_outside->totalRowCount;
    }
    if (m_pageSize < 1)
        return true;
    const qint64 n = filteredCount();
    if (n == 0)
        return false;
    const auto [first, last] = pagedRange();
    return last - first >= n;
}

qint64 UniversalTableModel::displayStart() const
{
    if (m_outside) {
        if (m_outside->totalRowCount == 0)
            return 0;
        if (m_outside->pageSize < 1)
            return 1;
        return (qint64(m_outside->currentPage) - 1) * m_outside->pageSize + 1;
    }
    if (filteredCount() == 0)
        return 0;
    if (m_pageSize < 1)
        return 1;
    return (qint64(m_currentPage) - 1) * m_pageSize + 1;
}

qint64 UniversalTableModel::displayEnd() const
{
    if (m_outside) {
        const qint64 total = m_outside->totalRowCount;
        if (total == 0)
            return 0;
        if (m_outside->pageSize < 1)
            return total;
        return std::min(total, qint64(m_outside->currentPage) * m_outside->pageSize);
    }
    const qint64 n = filteredCount();
    if (n == 0)
        return 0;
    if (m_pageSize < 1)
        return n;
    return std::min(n, qint64(m_currentPage) * m_pageSize);
}

double UniversalTableModel::effectiveColumnWidth(const QString &columnName) const
{
    if (const auto it = m_columnWidths.constFind(columnName); it != m_columnWidths.cend())
        return it.value();
    auto cached = m_defaultWidthCache.constFind(columnName);
    if (cached == m_defaultWidthCache.cend())
        cached = m_defaultWidthCache.insert(columnName,
            m_presentation.defaultColumnWidth ? m_presentation.defaultColumnWidth(columnName)
                                              : defaultColumnWidth(columnName));
    return cached.value();
}

double UniversalTableModel::tableContentWidth() const
{
    return std::max(indexColumnWidth + columnLeft(m_columns.size()), minimumContentWidth);
}

const std::vector<double> &UniversalTableModel::columnEdges() const
{
    if (!m_columnEdges.empty())
        return m_columnEdges;
    const qsizetype count = m_columns.size();
    if (qsizetype(m_defaultWidths.size()) != count) {
        m_defaultWidths.resize(size_t(count));
        for (qsizetype i = 0; i < count; ++i) {
            const QString &name = m_columns.at(i);
            m_defaultWidths[size_t(i)] = m_presentation.defaultColumnWidth
                ? m_presentation.defaultColumnWidth(name)
                : defaultColumnWidth(name);
        }
    }
    m_columnEdges.resize(size_t(count) + 1);
    m_columnEdges[0] = 0;
    for (qsizetype i = 0; i < count; ++i) {
        double width = m_defaultWidths[size_t(i)];
        if (!m_columnWidths.isEmpty()) {
            if (const auto it = m_columnWidths.constFind(m_columns.at(i));
                it != m_columnWidths.cend())
                width = it.value();
        }
        m_columnEdges[size_t(i) + 1] = m_columnEdges[size_t(i)] + width;
    }
    return m_columnEdges;
}

double UniversalTableModel::columnWidth(qsizetype column) const
{
    if (column < 0 || column >= m_columns.size())
        return 0;
    const std::vector<double> &edges = columnEdges();
    return edges[size_t(column) + 1] - edges[size_t(column)];
}

double UniversalTableModel::columnLeft(qsizetype column) const
{
    const std::vector<double> &edges = columnEdges();
    return edges[size_t(std::clamp<qsizetype>(column, 0, m_columns.size()))];
}

qsizetype UniversalTableModel::columnAt(double x) const
{
    const std::vector<double> &edges = columnEdges();
    if (m_columns.isEmpty() || x < 0 || x >= edges.back())
        return -1;
    return qsizetype(std::upper_bound(edges.begin(), edges.end(), x) - edges.begin()) - 1;
}

void UniversalTableModel::pointerEnteredHandle(const QString &columnName)
{
    if (m_draggingColName)
        return;
    m_hoveredDividerCol = columnName;
    emit changed();
}

void UniversalTableModel::pointerLeftHandle(const QString &columnName)
{
    if (m_draggingColName)
        return;
    if (m_hoveredDividerCol == columnName) {
        m_hoveredDividerCol.reset();
        emit changed();
    }
}

void UniversalTableModel::dragChanged(const QString &columnName, double translation)
{
    if (m_draggingColName != columnName) {
        m_draggingColName = columnName;
        m_dragInitialWidth = effectiveColumnWidth(columnName);
    }
    m_columnWidths.insert(
        columnName, std::max(minimumColumnWidth, m_dragInitialWidth + translation));
    invalidateColumnEdges();
    emit changed();
}

void UniversalTableModel::dragEnded(const std::optional<QString> &handleUnderPointer)
{
    if (!m_draggingColName)
        return;
    m_draggingColName.reset();
    m_hoveredDividerCol = handleUnderPointer;
    emit changed();
}

void UniversalTableModel::resetColumnWidth(const QString &columnName)
{
    if (m_columnWidths.remove(columnName)) {
        invalidateColumnEdges();
        emit changed();
    }
}

std::optional<QString> UniversalTableModel::cellValue(
    qsizetype row, const QString &columnName) const
{
    return cellValue(row, m_columns.indexOf(columnName));
}

std::optional<QString> UniversalTableModel::cellValue(qsizetype row, qsizetype column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= m_columns.size())
        return std::nullopt;
    if (m_source)
        return m_source->cellText(row, column);
    return m_rows.at(row).cell(column);
}

QString UniversalTableModel::detailTableName() const
{
    return m_title.value_or(QStringLiteral("表格数据"));
}

UniversalCellDetailInfo UniversalTableModel::cellDetailInfo(
    qsizetype row, const QString &columnName) const
{
    std::optional<QString> type;
    if (const auto it = m_presentation.columnTypes.constFind(columnName);
        it != m_presentation.columnTypes.cend())
        type = it.value();
    return UniversalCellDetailInfo { detailTableName(), columnName, cellValue(row, columnName),
        rowNumber(row), type };
}

void UniversalTableModel::openCellDetail(qsizetype row, const QString &columnName)
{
    const quint64 request = ++m_detailRequest;
    const qsizetype column = m_columns.indexOf(columnName);
    if (m_source && column >= 0 && m_source->isCut(row, column)) {
        m_readingDetail = true;
        m_source->readWholeValue(row, column,
            [model = QPointer<UniversalTableModel>(this), request,
                info = cellDetailInfo(row, columnName)](
                const std::optional<QString> &value) mutable {
                if (!model || model->m_detailRequest != request)
                    return;
                model->m_readingDetail = false;
                info.value = value;
                model->m_activeDetailCell = info;
                emit model->activeDetailCellChanged();
                emit model->changed();
            });
        return;
    }
    m_readingDetail = false;
    m_activeDetailCell = cellDetailInfo(row, columnName);
    emit activeDetailCellChanged();
    emit changed();
}

void UniversalTableModel::closeCellDetail()
{
    if (!m_activeDetailCell)
        return;
    m_activeDetailCell.reset();
    emit activeDetailCellChanged();
    emit changed();
}

void UniversalTableModel::showToast(const QString &message) const
{
    if (m_onShowToast)
        m_onShowToast(message);
}

qint64 UniversalTableModel::totalCount() const
{
    return m_outside ? m_outside->totalRowCount : filteredCount();
}

QString UniversalTableModel::topBarCountsText() const
{
    return m_presentation.countsFormat.arg(
        numberText(totalCount()), numberText(displayStart()), numberText(displayEnd()));
}

QString UniversalTableModel::allRowsBadgeText() const
{
    return m_presentation.allRowsBadgeFormat.arg(numberText(totalCount()));
}

QString UniversalTableModel::footerCountsText() const
{
    if (pageSize() < 1)
        return QStringLiteral("已全部加载 (共 %1 条)").arg(numberText(totalCount()));
    return QStringLiteral("第 %1-%2 条，共 %3 条")
        .arg(numberText(displayStart()), numberText(displayEnd()), numberText(totalCount()));
}

QString UniversalTableModel::noMatchHint() const
{
    if (m_searchText.isEmpty())
        return {};
    return QStringLiteral("请尝试更换或清除搜索关键词「") + m_searchText + QStringLiteral("」");
}

UniversalTableModel::PagingButton UniversalTableModel::pagingButton() const
{
    if (!isShowingAllRows())
        return PagingButton::loadAll;
    if (totalCount() > restoredPageSize)
        return PagingButton::restore;
    return PagingButton::none;
}

UniversalTableModel::FooterTrailing UniversalTableModel::footerTrailing() const
{
    if (pageSize() < 1)
        return FooterTrailing::fullDisplayNotice;
    return totalPages() > 1 || m_presentation.pageControlsWhilePaged ? FooterTrailing::pageControls
                                                                     : FooterTrailing::nothing;
}

void UniversalTableModel::invalidateFilter()
{
    m_filterQuery.reset();
    m_filtered.clear();
}

const UniversalTableSearchIndex &UniversalTableModel::searchIndex() const
{
    if (!m_index) {
        if (m_indexBuild.isValid())
            m_index = m_indexBuild.result();
        else
            m_index = std::make_shared<const UniversalTableSearchIndex>(m_rows);
        m_indexBuild = {};
    }
    return *m_index;
}

void UniversalTableModel::startIndexBuild()
{
    m_indexBuild = QtConcurrent::run(WorkerPool::shared(),
        [rows = m_rows] { return std::make_shared<const UniversalTableSearchIndex>(rows); });
}
