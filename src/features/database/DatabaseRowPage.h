#pragma once

#include "features/database/DatabaseTable.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

#include <optional>
#include <utility>

// A page of rows: the result column names in query order and every value as text, held in one
// UTF-8 buffer with the ends of the cells beside it, so a page costs about its text. A text longer
// than previewCharacters keeps only its beginning and is marked cut; the whole value is read again
// when it is asked for (SQLiteReaderService::fetchValue). A read that failed has its error and no
// rows.
class DatabaseRowPage final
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
    // Room for rows more like those read so far, so the buffers need not grow on the way.
    void reserveLike(qsizetype rows);
    void squeeze(); // gives back what the buffers grew beyond their rows

    bool operator==(const DatabaseRowPage &other) const;

private:
    std::pair<quint64, quint64> span(qsizetype row, qsizetype column) const;
    void startCell();
    void setFlag(int bit);

    QByteArray m_text;
    // QList rather than std::vector: it grows by realloc, which moves big blocks without copying.
    QList<quint64> m_rowStarts { 0 }; // where row i's text begins; one more for the end
    // Per row, where each cell but the last ends, counted from the row's start.
    QList<quint32> m_innerEnds;
    QList<quint8> m_flags; // two bits a cell: NULL, cut
    qsizetype m_cellsInRow = 0;
    qsizetype m_cells = 0;
};
