#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>
#include <utility>
#include <vector>

// What the reader of a user's SQLite file delivers: its tables, a table's columns, a page of
// rows as text, and why a file could not be read.

// One table of a browsed file.
struct DatabaseTable
{
    QString name;
    qint64 rowCount = 0; // COUNT(*) when the list was read; 0 when counting failed
    QString ddlSQL; // the creation statement as the catalogue stores it; empty when none

    bool operator==(const DatabaseTable &) const = default;
};

// One column of a table, one row of PRAGMA table_info.
struct TableColumn
{
    int cid = 0;
    QString name;
    QString type; // declared type upper-cased; "TEXT" when the pragma reports NULL
    bool notNull = false;
    std::optional<QString> defaultValue;
    bool isPrimaryKey = false;

    bool operator==(const TableColumn &) const = default;
};

// Why a read failed: the file, a table or its rows.
struct DatabaseReadError
{
    enum class Kind { fileNotFound, notRegularFile, notADatabase, cannotOpen, busy, needsRecovery,
        corrupt, interrupted, readFailed };

    Kind kind = Kind::cannotOpen;
    QString message; // the text the browser shows

    bool operator==(const DatabaseReadError &) const = default;

    static QString kindName(Kind kind); // "fileNotFound", "notADatabase", …
};

// One row of a page: the value text of each result column in query order, nothing for NULL.
using DatabaseRow = QList<std::optional<QString>>;

// A page of rows: the result column names in query order and every value as text, held in one
// UTF-8 buffer with the ends of the cells beside it, so a page costs about its text. A text longer
// than previewCharacters keeps only its beginning and is marked cut; the whole value is read again
// when it is asked for (SQLiteReaderService::fetchValue). A read that failed has its error and no
// rows.
class DatabaseRowPage
{
public:
    static constexpr qsizetype previewCharacters = 4000;

    QStringList columns;
    std::optional<DatabaseReadError> error;

    qsizetype rowCount() const { return qsizetype(m_rowStarts.size()) - 1; }
    bool isEmpty() const { return rowCount() == 0; }
    // The text of a cell (its beginning when cut); nothing for NULL or outside the page.
    std::optional<QString> value(qsizetype row, qsizetype column) const;
    bool isCut(qsizetype row, qsizetype column) const;
    DatabaseRow row(qsizetype row) const;
    // What the page holds on the heap, in bytes.
    qsizetype heldBytes() const;

    // Building, a row at a time: one value per column, then endRow. Texts past the preview are
    // cut here.
    void appendNull();
    void appendText(const char *utf8, qsizetype bytes);
    void endRow();
    void clearRows();
    void squeeze(); // gives back what the buffers grew beyond their rows

    bool operator==(const DatabaseRowPage &other) const;

private:
    std::pair<quint64, quint64> span(qsizetype row, qsizetype column) const;
    void startCell();
    void setFlag(int bit);

    QByteArray m_text;
    std::vector<quint64> m_rowStarts { 0 }; // where row i's text begins; one more for the end
    std::vector<quint32> m_innerEnds; // per row, where each cell but the last ends (from the row's start)
    std::vector<quint8> m_flags; // two bits a cell: NULL, cut
    qsizetype m_cellsInRow = 0;
    qsizetype m_cells = 0;
};

// A read's value, or why it failed (the value then empty, 0 or nothing).
template<typename T>
struct DatabaseRead
{
    T value {};
    std::optional<DatabaseReadError> error;
};

// The table list of a file, or why there is none.
struct DatabaseTableList
{
    QList<DatabaseTable> tables; // by name
    std::optional<DatabaseReadError> error;
};
