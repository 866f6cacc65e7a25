#pragma once

#include "features/database/DatabasePaging.h"
#include "features/database/DatabaseRowPage.h"
#include "features/database/DatabaseSource.h"
#include "features/database/DatabaseTable.h"

#include "core/PublishedChanges.h"
#include "core/ToastKind.h"

#include <QFuture>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class DatabaseSourceRepository;
class SQLiteReadCancellation;

// The right-hand side of the browser: the rows or the schema of the selected table.
enum class DatabaseViewMode { data, schema };
// Named "data", "schema"; the switch's label ("数据浏览", "字段定义 (Schema)") and icon.
EnumTextTable<DatabaseViewMode, 3> enumTextTable(DatabaseViewMode);

// The state of the database browser: the registered sources, the selected source's tables, the
// selected table's columns, creation statement, count and page of rows, the paging, the mode and
// the sheets' flags; and every change the browser's views ask for.
//
// Reading a user's file (the table list with its counts, a table's columns and count, every
// page, every row at once) runs on a worker thread. A read carries a request number: a newer
// request interrupts the one in flight (sqlite3_interrupt), takes over what it still had to do
// and its result alone is published. A table's page is published with its page number, rows
// and count together. isReading() holds while a read is in flight.
class DatabaseViewModel final : public QObject
{
    Q_OBJECT

public:
    // "全部加载" is refused above this many cells (rows × columns).
    static constexpr qint64 loadAllCellLimit = 1'000'000;

    explicit DatabaseViewModel(QObject *parent = nullptr);
    DatabaseViewModel(DatabaseSourceRepository &repository, QObject *parent = nullptr);
    ~DatabaseViewModel() override;

    ToastCallback onShowToast;

    // Published state.
    const QList<DatabaseSource> &databaseSources() const { return m_databaseSources; }
    const std::optional<QString> &selectedSourceId() const { return m_selectedSourceId; }
    const QList<DatabaseTable> &tables() const { return m_tables; }
    // Why the selected source's file gave no tables (missing, not a database, locked …).
    const std::optional<DatabaseReadError> &tablesError() const { return m_tablesError; }
    const std::optional<QString> &selectedTableName() const { return m_selectedTableName; }
    const QList<TableColumn> &selectedTableColumns() const { return m_selectedTableColumns; }
    const QStringList &selectedTableColumnsList() const { return m_selectedTableColumnsList; }
    // The page of rows shown (shared with the grid, which reads it in place).
    const DatabaseRowPage &selectedTableRows() const { return *m_selectedTableRows; }
    const std::shared_ptr<const DatabaseRowPage> &selectedTablePage() const
    {
        return m_selectedTableRows;
    }
    // Why the selected table's columns, count or rows could not be read (a damaged file …).
    const std::optional<DatabaseReadError> &selectedTableError() const
    {
        return m_selectedTableError;
    }
    // Reads the whole value of a cell of the page shown (row from 0 on the page, column by
    // position) again from the file, on a worker: the page keeps only the beginning of a long
    // text. done gets it on the main thread (what the page shows when the file cannot give it).
    void readWholeValue(
        qsizetype row, qsizetype column, std::function<void(const std::optional<QString> &)> done);
    const QString &selectedTableDDL() const { return m_selectedTableDDL; }
    DatabaseViewMode databaseViewMode() const { return m_databaseViewMode; }
    void setDatabaseViewMode(DatabaseViewMode mode);
    bool isAddingDatabaseSourceSheetOpen() const { return m_isAddingDatabaseSourceSheetOpen; }
    void setAddingDatabaseSourceSheetOpen(bool open);
    bool isManagingDatabaseSourcesSheetOpen() const { return m_isManagingDatabaseSourcesSheetOpen; }
    void setManagingDatabaseSourcesSheetOpen(bool open);
    const std::optional<DatabaseSource> &editingDatabaseSource() const
    {
        return m_editingDatabaseSource;
    }
    void setEditingDatabaseSource(const std::optional<DatabaseSource> &source);
    bool isDatabaseLoading() const { return m_isDatabaseLoading; }
    int pageSize() const { return m_pageSize; }
    int currentPage() const { return m_currentPage; }
    qint64 totalRowCount() const { return m_totalRowCount; }

    // Derived values.
    std::optional<DatabaseSource> selectedSource() const;
    DatabasePaging paging() const;
    int totalPages() const { return paging().totalPages(); }
    bool isShowingAllRows() const { return paging().isShowingAllRows(); }
    qint64 pageStartRow() const { return paging().pageStartRow(); }
    qint64 pageEndRow() const { return paging().pageEndRow(); }

    bool isReading() const { return m_pending.has_value(); }
    // While every row of the table shown is read: how many are in so far (for the progress
    // display).
    bool isLoadingAllRows() const;
    qint64 rowsReadSoFar() const;

    // Sources and their files.
    void loadDatabaseSources();
    void selectSource(const QString &id);
    void loadTables(const DatabaseSource &source);
    // Browses a file that is not registered, as the one source shown and selected; nothing is
    // stored (kelo-probe reads a file through the browser this way).
    void showUnregisteredFile(const QString &path);
    void selectTable(const QString &name);
    // Reads the table list and the selected table again (back to page 1), then toasts.
    void refreshCurrentTable();

    // Paging. Below 1 reads every row, unless that exceeds loadAllCellLimit.
    void setPageSize(int size);
    void goToPage(qint64 page);
    void nextPage();
    void previousPage();
    void loadTableRows();

    // The store. Each returns whether the write happened; a failure changes nothing and says so.
    bool addDatabaseSource(const QString &name, const QString &filePath, const QString &colorHex);
    bool updateDatabaseSource(
        const QString &id, const QString &name, const QString &filePath, const QString &colorHex);
    bool deleteDatabaseSource(const QString &id);
    bool moveDatabaseSourceUp(int index);
    bool moveDatabaseSourceDown(int index);

    void showToast(const QString &message, ToastKind kind = ToastKind::success) const;

signals:
    void changed();
    void sourcesChanged(); // databaseSources, selectedSourceId
    void tablesChanged(); // tables, tablesError, isDatabaseLoading
    void tableChanged(); // the selected table, its columns, DDL, count, rows and paging
    void modeChanged(); // databaseViewMode
    void sheetsChanged(); // the sheets' flags and record
    void readingChanged(); // isReading()

public:
    // One read of the worker, and what it found; public for the tests and the benchmarks.
    struct ReadRequest
    {
        QString path;
        bool listTables = false; // and pick preferredTable, else the first
        bool readTable = false; // columns and count of preferredTable
        bool readRows = false;
        std::optional<QString> preferredTable;
        int pageSize = DatabasePaging::defaultPageSize;
        qint64 page = 1;
        // Reading every row is refused above the limit: the first page of 50 is read instead.
        int knownColumnCount = 0;
        qint64 knownRowCount = -1; // -1: count it
        bool toastRefreshed = false;
        bool toastPageSize = false;
    };
    struct ReadResult
    {
        std::optional<DatabaseTableList> tableList;
        std::optional<QString> table; // the table read or kept; nothing clears it
        bool tableRead = false;
        QList<TableColumn> columns;
        qint64 rowCount = 0;
        bool rowsRead = false;
        std::shared_ptr<const DatabaseRowPage> rows = std::make_shared<const DatabaseRowPage>();
        std::optional<DatabaseReadError> tableError; // of the columns, the count or the rows
        int pageSize = DatabasePaging::defaultPageSize;
        int page = 1;
        std::optional<qint64> refusedRowCount; // every row asked for and refused
    };
    static ReadResult performRead(const ReadRequest &request, SQLiteReadCancellation *cancellation);
    // The toast of a refused "全部加载".
    static QString loadAllRefusedText(qint64 rowCount);

private:
    enum Aspect : unsigned {
        Sources = 1 << 0,
        Tables = 1 << 1,
        Table = 1 << 2,
        Mode = 1 << 3,
        Sheets = 1 << 4,
    };

    void reloadSourceList();
    void clearTable();
    void start(ReadRequest request);
    void apply(quint64 generation, const ReadResult &result);
    void dropPendingRead();
    ReadRequest rowsRequest(int pageSize, qint64 page) const;

    PublishedChanges m_changes { this,
        {
            { Sources, &DatabaseViewModel::sourcesChanged },
            { Tables, &DatabaseViewModel::tablesChanged },
            { Table, &DatabaseViewModel::tableChanged },
            { Mode, &DatabaseViewModel::modeChanged },
            { Sheets, &DatabaseViewModel::sheetsChanged },
        } };

    DatabaseSourceRepository &m_repository;
    QList<QFuture<void>> m_reads; // on the global pool, waited for when the view model goes
    quint64 m_generation = 0;
    std::shared_ptr<SQLiteReadCancellation> m_cancellation;
    std::optional<ReadRequest> m_pending;

    QList<DatabaseSource> m_databaseSources;
    std::optional<QString> m_selectedSourceId;
    QList<DatabaseTable> m_tables;
    std::optional<DatabaseReadError> m_tablesError;
    std::optional<QString> m_selectedTableName;
    QList<TableColumn> m_selectedTableColumns;
    QStringList m_selectedTableColumnsList;
    std::shared_ptr<const DatabaseRowPage> m_selectedTableRows
        = std::make_shared<const DatabaseRowPage>();
    std::optional<DatabaseReadError> m_selectedTableError;
    QString m_selectedTableDDL;
    DatabaseViewMode m_databaseViewMode = DatabaseViewMode::data;
    bool m_isAddingDatabaseSourceSheetOpen = false;
    bool m_isManagingDatabaseSourcesSheetOpen = false;
    std::optional<DatabaseSource> m_editingDatabaseSource;
    bool m_isDatabaseLoading = false;
    int m_pageSize = DatabasePaging::defaultPageSize;
    int m_currentPage = 1;
    qint64 m_totalRowCount = 0;
};
