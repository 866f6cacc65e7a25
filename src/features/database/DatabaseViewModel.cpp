/*
 * Turns what the views ask for into read requests and publishes what comes back. Source changes
 * are written through the repository first, then the list is read again. Reads of tables, columns
 * and pages pass through start, which merges the request with the one in flight and runs
 * performRead on a worker; apply then moves the result into the members and publishes it. The
 * generation number and m_pending tie the two ends together: a result with an older generation is
 * dropped. Selected table, page size and page number normally change in apply, so the views keep
 * the old table until the new one is there.
 */
#include "features/database/DatabaseViewModel.h"

#include "features/database/DatabaseSourceRepository.h"
#include "features/database/SQLiteReaderService.h"

#include "core/EnumText.h"
#include "platform/BackgroundWork.h"
#include "platform/Date.h"
#include "platform/Uuid.h"

#include <QFileInfo>

#include <algorithm>

namespace {

constexpr EnumTextRow<DatabaseViewMode, 3> kViewModes[] = {
    { DatabaseViewMode::data, u"data", u"数据浏览", u"tablecells" },
    { DatabaseViewMode::schema, u"schema", u"字段定义 (Schema)", u"doc.text.below.ecg" },
};

} // namespace

// The argument just picks the overload by its type; its value is not read.
EnumTextTable<DatabaseViewMode, 3> enumTextTable(DatabaseViewMode)
{
    return kViewModes;
}

DatabaseViewModel::DatabaseViewModel(QObject *parent)
    : DatabaseViewModel(DatabaseSourceRepository::shared(), parent)
{ }

DatabaseViewModel::DatabaseViewModel(DatabaseSourceRepository &repository, QObject *parent)
    : QObject(parent)
    , m_repository(repository)
{ }

// The workers post their results to this object, so it waits for them before it goes. Cancelling
// shortens the current table read; the reads of readWholeValue carry no cancellation and are
// waited for until they end by themselves.
DatabaseViewModel::~DatabaseViewModel()
{
    if (m_cancellation)
        m_cancellation->cancel();
    for (QFuture<void> &read : m_reads)
        read.waitForFinished();
}

void DatabaseViewModel::showToast(const QString &message, ToastKind kind) const
{
    if (onShowToast)
        onShowToast(message, kind);
}

QString DatabaseViewModel::loadAllRefusedText(qint64 rowCount)
{
    return QStringLiteral("数据量过大 (共 %1 行)，请分页浏览").arg(rowCount);
}

void DatabaseViewModel::setDatabaseViewMode(DatabaseViewMode mode)
{
    m_changes.set(m_databaseViewMode, mode, Mode);
}

void DatabaseViewModel::setAddingDatabaseSourceSheetOpen(bool open)
{
    m_changes.set(m_isAddingDatabaseSourceSheetOpen, open, Sheets);
}

void DatabaseViewModel::setManagingDatabaseSourcesSheetOpen(bool open)
{
    m_changes.set(m_isManagingDatabaseSourcesSheetOpen, open, Sheets);
}

void DatabaseViewModel::setEditingDatabaseSource(const std::optional<DatabaseSource> &source)
{
    m_changes.set(m_editingDatabaseSource, source, Sheets);
}

// Looks the id up on each call and returns a copy, which stays valid when the list is replaced.
// Empty also when an id is set but the list no longer has it; loadDatabaseSources relies on that
// to notice a deleted selection.
std::optional<DatabaseSource> DatabaseViewModel::selectedSource() const
{
    if (!m_selectedSourceId)
        return std::nullopt;
    for (const DatabaseSource &source : m_databaseSources) {
        if (source.id == *m_selectedSourceId)
            return source;
    }
    return std::nullopt;
}

// Describes the page shown, not the one being read. m_selectedTableRows must therefore never be
// null; clearTable puts an empty page there instead.
DatabasePaging DatabaseViewModel::paging() const
{
    return { m_pageSize, m_currentPage, m_totalRowCount, m_selectedTableRows->rowCount() };
}

bool DatabaseViewModel::isLoadingAllRows() const
{
    // Only the rows of the table shown: a table still to be counted has no total to show yet.
    return m_pending && m_pending->readRows && m_pending->pageSize < 1 && !m_pending->readTable
        && !m_pending->listTables;
}

qint64 DatabaseViewModel::rowsReadSoFar() const
{
    // m_cancellation outlives a finished read, so without the isReading check the count of the
    // last read would still be returned.
    return m_cancellation && isReading() ? m_cancellation->rowsRead() : 0;
}

void DatabaseViewModel::readWholeValue(
    qsizetype row, qsizetype column, std::function<void(const std::optional<QString> &)> done)
{
    // Holding the page keeps it alive for the callback even when another page has replaced it by
    // then.
    const auto page = m_selectedTableRows;
    const auto source = selectedSource();
    // A value that is not cut needs no read: done then runs at once, before this method returns.
    if (!page->isCut(row, column) || !source || !m_selectedTableName) {
        done(page->value(row, column));
        return;
    }
    const QString path = source->filePath;
    const QString table = *m_selectedTableName;
    // Position of the row in the whole table: with a page offset of 100, row 7 of the page is row
    // 107. It is worked out here because the paging may change while the worker runs.
    const qint64 offset = paging().offset() + row;
    m_reads.removeIf([](const QFuture<void> &read) { return read.isFinished(); });
    m_reads.append(QFuture<void>(runInBackground(
        this,
        [path, table, offset, column] {
            return SQLiteReaderService::fetchValue(path, table, offset, int(column));
        },
        [page, row, column, done = std::move(done)](
            const DatabaseRead<std::optional<QString>> &whole) {
            // A file changed or gone since keeps what the page shows.
            done(whole.error ? page->value(row, column) : whole.value);
        })));
}

// Sources ------------------------------------------------------------------------------------

void DatabaseViewModel::reloadSourceList()
{
    m_databaseSources = m_repository.fetchAll();
    m_changes.publish(Sources);
}

void DatabaseViewModel::loadDatabaseSources()
{
    m_databaseSources = m_repository.fetchAll();
    // Keeps the selection if it is still in the list, else takes the first source, or none when
    // the list is empty.
    if (!selectedSource())
        m_selectedSourceId = m_databaseSources.isEmpty()
            ? std::nullopt
            : std::optional<QString>(m_databaseSources.first().id);
    m_changes.publish(Sources);
    if (const auto source = selectedSource()) {
        loadTables(*source);
        return;
    }
    // Must come before the clearing: a result still on its way would otherwise fill the tables
    // again. It also ends the loading state before Tables is published.
    dropPendingRead();
    m_tables.clear();
    m_tablesError.reset();
    m_changes.publish(Tables);
    clearTable();
}

void DatabaseViewModel::selectSource(const QString &id)
{
    m_selectedSourceId = id;
    m_changes.publish(Sources);
    if (const auto source = selectedSource())
        loadTables(*source);
}

void DatabaseViewModel::loadTables(const DatabaseSource &source)
{
    // Cleared by apply when a table list arrives, or by dropPendingRead. A newer request that
    // interrupts this one inherits listTables, so the flag does not stay set.
    m_isDatabaseLoading = true;
    m_changes.publish(Tables);
    ReadRequest request;
    request.path = source.filePath;
    request.listTables = true;
    request.readRows = true;
    // The table now selected is kept if the file has one of that name, also after a switch to
    // another source; otherwise performRead takes the first.
    request.preferredTable = m_selectedTableName;
    request.pageSize = m_pageSize;
    request.page = 1;
    start(request);
}

void DatabaseViewModel::showUnregisteredFile(const QString &path)
{
    DatabaseSource source;
    // selectedSource finds a source by its id, so the unregistered file needs one too. It lives in
    // the list in memory and is gone with the next fetch from the repository.
    source.id = Uuid::upperCase();
    source.name = QFileInfo(path).fileName();
    source.filePath = path;
    m_databaseSources = { source };
    m_selectedSourceId = source.id;
    m_changes.publish(Sources);
    loadTables(source);
}

void DatabaseViewModel::selectTable(const QString &name)
{
    const auto source = selectedSource();
    if (!source) {
        m_selectedTableName = name;
        m_currentPage = 1;
        m_changes.publish(Table);
        return;
    }
    ReadRequest request;
    request.path = source->filePath;
    request.readTable = true;
    request.readRows = true;
    // m_selectedTableName is left alone here; apply sets it together with the columns, the count
    // and the rows.
    request.preferredTable = name;
    request.pageSize = m_pageSize;
    request.page = 1;
    start(request);
}

void DatabaseViewModel::refreshCurrentTable()
{
    const auto source = selectedSource();
    if (!source || !m_selectedTableName)
        return;
    loadTables(*source);
    // Set after start has already copied the request to the worker. That is enough, because apply
    // takes the toast flags from m_pending, and start carries them over to a newer request.
    if (m_pending)
        m_pending->toastRefreshed = true;
}

void DatabaseViewModel::clearTable()
{
    m_selectedTableName.reset();
    m_selectedTableColumns.clear();
    m_selectedTableColumnsList.clear();
    // A fresh empty page rather than a null pointer. A view that still holds the old page can go
    // on reading it.
    m_selectedTableRows = std::make_shared<const DatabaseRowPage>();
    m_selectedTableError.reset();
    m_selectedTableDDL.clear();
    m_totalRowCount = 0;
    m_currentPage = 1;
    m_changes.publish(Table);
}

// Paging -------------------------------------------------------------------------------------

DatabaseViewModel::ReadRequest DatabaseViewModel::rowsRequest(int pageSize, qint64 page) const
{
    ReadRequest request;
    if (const auto source = selectedSource())
        request.path = source->filePath;
    request.readRows = true;
    request.preferredTable = m_selectedTableName;
    request.pageSize = pageSize;
    request.page = page;
    request.knownColumnCount
        = int(std::max(m_selectedTableColumns.size(), m_selectedTableColumnsList.size()));
    request.knownRowCount = m_totalRowCount;
    return request;
}

void DatabaseViewModel::setPageSize(int size)
{
    if (!selectedSource() || !m_selectedTableName) {
        m_pageSize = size;
        m_currentPage = 1;
        m_changes.publish(Table);
        showToast(size >= 1 ? QStringLiteral("已切换为每页 %1 条").arg(size)
                            : QStringLiteral("已加载全部 %1 条数据").arg(m_totalRowCount));
        return;
    }
    ReadRequest request = rowsRequest(size, 1);
    // m_pageSize keeps its old value until apply, as the new size may be refused. The toast waits
    // for the same reason.
    request.toastPageSize = true;
    start(request);
}

void DatabaseViewModel::goToPage(qint64 page)
{
    // Turning pages while a page is on its way counts from the page asked for.
    DatabasePaging target = paging();
    if (m_pending && m_pending->readRows) {
        // With page 3 shown and page 4 being read, a request for page 5 is compared with 4, and in
        // the page size of the pending read. The pending page is clamped too, as it was stored as
        // asked for.
        target.pageSize = m_pending->pageSize;
        target.currentPage = target.clampedPage(m_pending->page);
    }
    const int clamped = target.clampedPage(page);
    // A request beyond either end clamps to the page already there and starts no read, which is
    // why nextPage needs no upper bound of its own.
    if (clamped == target.currentPage || !selectedSource() || !m_selectedTableName)
        return;
    start(rowsRequest(target.pageSize, clamped));
}

void DatabaseViewModel::nextPage()
{
    qint64 page = m_currentPage;
    // Two quick calls from page 3 ask for 4 and then 5; counting from m_currentPage would ask for
    // 4 twice.
    if (m_pending && m_pending->readRows)
        page = m_pending->page;
    goToPage(page + 1);
}

void DatabaseViewModel::previousPage()
{
    qint64 page = m_currentPage;
    if (m_pending && m_pending->readRows)
        page = m_pending->page;
    if (page >= 2)
        goToPage(page - 1);
}

void DatabaseViewModel::loadTableRows()
{
    if (!selectedSource() || !m_selectedTableName)
        return;
    // Reads the page shown once more, with the total already known.
    start(rowsRequest(m_pageSize, m_currentPage));
}

// Reads --------------------------------------------------------------------------------------

void DatabaseViewModel::start(ReadRequest request)
{
    if (m_pending) {
        // The read in flight is interrupted: what it still had to publish is read again here.
        const ReadRequest &pending = *m_pending;
        if ((pending.listTables || pending.readTable) && !request.listTables
            && !request.readTable) {
            // A page was asked for while a table was still being opened. The page is meant for
            // that table, and the total in the request belongs to the table shown before, so it is
            // marked as unknown.
            request.preferredTable = pending.preferredTable;
            request.knownRowCount = -1;
        }
        request.listTables = request.listTables || pending.listTables;
        request.readTable = request.readTable || pending.readTable;
        request.readRows = request.readRows || pending.readRows;
        request.toastRefreshed = request.toastRefreshed || pending.toastRefreshed;
        request.toastPageSize = request.toastPageSize || pending.toastPageSize;
    }
    // The old token is cancelled before it is replaced. Each read has its own, so cancelling one
    // cannot stop its successor.
    if (m_cancellation)
        m_cancellation->cancel();
    m_cancellation = std::make_shared<SQLiteReadCancellation>();
    const quint64 generation = ++m_generation;
    // Taken before m_pending is set: readingChanged is emitted on the change from idle to reading,
    // not when one read replaces another.
    const bool wasReading = isReading();
    m_pending = request;
    auto cancellation = m_cancellation;
    // A newer read interrupts the older one, which then ends at once.
    m_reads.removeIf([](const QFuture<void> &read) { return read.isFinished(); });
    // A read cancelled by a newer one is dropped by its generation.
    m_reads.append(QFuture<void>(runInBackground(
        this, [request, cancellation] { return performRead(request, cancellation.get()); },
        [this, generation](const ReadResult &result) { apply(generation, result); })));
    if (!wasReading)
        emit readingChanged();
}

void DatabaseViewModel::dropPendingRead()
{
    if (m_cancellation)
        m_cancellation->cancel();
    m_cancellation.reset();
    // Makes a result that is already on its way outdated, so apply ignores it.
    ++m_generation;
    const bool wasReading = isReading();
    m_pending.reset();
    m_isDatabaseLoading = false;
    if (wasReading)
        emit readingChanged();
}

// Runs on the worker and, being static, touches no member: it works from its copy of the request
// and puts everything into the result. The order is list, choice of table, columns and count,
// rows, as each step needs the one before.
DatabaseViewModel::ReadResult DatabaseViewModel::performRead(
    const ReadRequest &request, SQLiteReadCancellation *cancellation)
{
    namespace Reader = SQLiteReaderService;
    ReadResult result;
    std::optional<QString> table = request.preferredTable;
    bool readTable = request.readTable;
    if (request.listTables) {
        result.tableList = Reader::fetchTables(request.path, cancellation);
        const QList<DatabaseTable> &tables = result.tableList->tables;
        const bool kept = table
            && std::any_of(tables.begin(), tables.end(),
                [&](const DatabaseTable &candidate) { return candidate.name == *table; });
        if (!kept)
            table = tables.isEmpty() ? std::nullopt : std::optional<QString>(tables.first().name);
        // A fresh list means the table is described again as well, whatever the request said.
        readTable = table.has_value();
    }
    result.table = table;
    // No table in the file, or no list at all; apply then clears the table shown.
    if (!table)
        return result;
    int columnCount = request.knownColumnCount;
    qint64 rowCount = request.knownRowCount;
    std::optional<DatabaseReadError> error;
    if (readTable) {
        const DatabaseRead<QList<TableColumn>> columns
            = Reader::fetchColumns(request.path, *table, cancellation);
        const DatabaseRead<qint64> count
            = Reader::fetchRowCount(request.path, *table, cancellation);
        result.columns = columns.value;
        result.rowCount = count.value;
        result.tableRead = true;
        columnCount = int(result.columns.size());
        rowCount = result.rowCount;
        // Both reads are made even if the first fails; the error of the columns goes before that
        // of the count.
        error = columns.error ? columns.error : count.error;
    }
    if (!request.readRows) {
        result.tableError = error;
        return result;
    }
    // For a page request without a known total. After the branch above the count is already there
    // and is not taken again.
    if (rowCount < 0 && !error) {
        const DatabaseRead<qint64> count
            = Reader::fetchRowCount(request.path, *table, cancellation);
        rowCount = count.value;
        error = count.error;
    }
    DatabasePaging paging { request.pageSize, 1, std::max<qint64>(0, rowCount), 0 };
    // 20 columns and 60,000 rows make 1,200,000 cells and are refused; 50,000 rows make exactly
    // 1,000,000 and still pass. With no known columns each row counts as one cell.
    if (!error && !paging.isPaged() && rowCount * std::max(1, columnCount) > loadAllCellLimit) {
        result.refusedRowCount = rowCount;
        paging.pageSize = DatabasePaging::defaultPageSize;
    }
    // Follows the refusal check, because the number of pages depends on the page size finally
    // used.
    paging.currentPage = paging.clampedPage(request.page);
    if (error) {
        // Nothing of a table that cannot be counted or described is shown as its rows.
        auto page = std::make_shared<DatabaseRowPage>();
        page->error = error;
        result.rows = page;
    } else {
        auto page = std::make_shared<DatabaseRowPage>(Reader::fetchRows(
            request.path, *table, paging.limit(), paging.offset(), cancellation, rowCount));
        error = page->error;
        result.rows = std::move(page);
    }
    result.tableError = error;
    result.rowsRead = true;
    result.pageSize = paging.pageSize;
    result.page = paging.currentPage;
    return result;
}

void DatabaseViewModel::apply(quint64 generation, const ReadResult &result)
{
    // Superseded and dropped reads end here. The generation was raised when they were replaced, so
    // their results cannot overwrite newer state.
    if (generation != m_generation || !m_pending)
        return;
    // Copied before the reset, since the toasts below still need its flags.
    const ReadRequest request = *m_pending;
    m_pending.reset();
    emit readingChanged();
    if (result.tableList) {
        m_tables = result.tableList->tables;
        m_tablesError = result.tableList->error;
        m_isDatabaseLoading = false;
        m_changes.publish(Tables);
        // The list names no table to show. Its error, if there is one, has already been published
        // with Tables, and the toasts are skipped.
        if (!result.table) {
            clearTable();
            return;
        }
    }
    if (result.tableRead) {
        m_selectedTableName = result.table;
        m_selectedTableColumns = result.columns;
        m_selectedTableDDL.clear();
        // The creation statement comes with the table list, not with the columns. This works for a
        // list in the same result because m_tables has been replaced above.
        for (const DatabaseTable &table : std::as_const(m_tables)) {
            if (table.name == *result.table)
                m_selectedTableDDL = table.ddlSQL;
        }
        m_totalRowCount = result.rowCount;
        // Stands when no rows were read; otherwise the page actually read replaces it below.
        m_currentPage = 1;
    }
    if (result.tableRead || result.rowsRead)
        m_selectedTableError = result.tableError;
    if (result.rowsRead) {
        m_selectedTableColumnsList = result.rows->columns;
        m_selectedTableRows = result.rows;
        // The size really used: after a refusal this is the default size, not the one asked for.
        m_pageSize = result.pageSize;
        m_currentPage = result.page;
    }
    m_changes.publish(Table);

    // A refusal takes the place of the page size toast, which would announce a size that is not in
    // effect. A failed read shows neither.
    if (result.refusedRowCount)
        showToast(loadAllRefusedText(*result.refusedRowCount), ToastKind::warning);
    else if (request.toastPageSize && result.rowsRead && !result.tableError)
        showToast(m_pageSize >= 1 ? QStringLiteral("已切换为每页 %1 条").arg(m_pageSize)
                                  : QStringLiteral("已加载全部 %1 条数据").arg(m_totalRowCount));
    if (request.toastRefreshed && request.preferredTable)
        showToast(
            QStringLiteral("已刷新表「") + *request.preferredTable + QStringLiteral("」数据"));
}

// The store ----------------------------------------------------------------------------------

bool DatabaseViewModel::addDatabaseSource(
    const QString &name, const QString &filePath, const QString &colorHex)
{
    DatabaseSource source;
    source.id = Uuid::upperCase();
    source.name = name;
    source.filePath = filePath;
    source.colorHex = colorHex;
    // Counts from 1 like updateSortOrders: with three sources in the list the new one gets 4.
    source.sortOrder = int(m_databaseSources.size()) + 1;
    source.createdAt = Date::now().secondsSince1970;
    source.updatedAt = source.createdAt;
    if (!m_repository.insert(source)) {
        showToast(QStringLiteral("添加数据库来源失败"), ToastKind::warning);
        return false;
    }
    // The list must hold the new source before selectSource looks up its id. selectSource
    // publishes Sources, so the list is fetched here without publishing it twice.
    m_databaseSources = m_repository.fetchAll();
    selectSource(source.id);
    showToast(QStringLiteral("已添加数据库来源: ") + name);
    return true;
}

bool DatabaseViewModel::updateDatabaseSource(
    const QString &id, const QString &name, const QString &filePath, const QString &colorHex)
{
    const auto found = std::find_if(m_databaseSources.cbegin(), m_databaseSources.cend(),
        [&](const DatabaseSource &source) { return source.id == id; });
    if (found == m_databaseSources.cend())
        return false;
    // Compared now, because reloadSourceList replaces the list that found points into.
    const bool pathChanged = found->filePath != filePath;
    DatabaseSource updated = *found;
    updated.name = name;
    updated.filePath = filePath;
    updated.colorHex = colorHex;
    // The repository stamps its own time over this one when it writes.
    updated.updatedAt = Date::now().secondsSince1970;
    if (!m_repository.update(updated)) {
        showToast(QStringLiteral("更新数据库来源失败"), ToastKind::warning);
        return false;
    }
    reloadSourceList();
    // A new name or colour leaves the file the same, so the tables are read again just for a new
    // path of the selected source.
    if (m_selectedSourceId == id && pathChanged) {
        if (const auto source = selectedSource())
            loadTables(*source);
    }
    showToast(QStringLiteral("已更新数据库: ") + name);
    return true;
}

bool DatabaseViewModel::deleteDatabaseSource(const QString &id)
{
    if (!m_repository.remove(id)) {
        showToast(QStringLiteral("删除数据库来源失败"), ToastKind::warning);
        return false;
    }
    // Also picks another source if the deleted one was selected, and reads the tables of whichever
    // is selected then.
    loadDatabaseSources();
    showToast(QStringLiteral("数据库来源已删除"));
    return true;
}

bool DatabaseViewModel::moveDatabaseSourceUp(int index)
{
    if (index < 1 || index >= m_databaseSources.size())
        return false;
    QList<DatabaseSource> reordered = m_databaseSources;
    // Works on a copy, so a failed write leaves no false order in memory. Index 2 in A, B, C gives
    // A, C, B, and the whole list is numbered anew.
    reordered.swapItemsAt(index, index - 1);
    const bool ok = m_repository.updateSortOrders(reordered);
    // Done after a failure too: the list then shows the order that is stored.
    reloadSourceList();
    if (ok)
        showToast(QStringLiteral("已调整数据库排序"));
    else
        showToast(QStringLiteral("调整数据库排序失败"), ToastKind::warning);
    return ok;
}

bool DatabaseViewModel::moveDatabaseSourceDown(int index)
{
    if (index < 0 || index >= m_databaseSources.size() - 1)
        return false;
    // Moving an entry down is moving the next one up: index 0 becomes a move up of index 1. The
    // last entry has no next one and is refused above.
    return moveDatabaseSourceUp(index + 1);
}
