#pragma once

#include "core/table/UniversalTableData.h"

#include <QString>
#include <QStringView>

#include <vector>

// The lower-cased cell texts of every row, laid out in one buffer so that a search is a single
// pass over it. Each value is followed by U+0000, so a match never runs from one cell into the
// next. Values whose keys are not columns take part; keys never do.
class UniversalTableSearchIndex final
{
public:
    UniversalTableSearchIndex() = default;
    explicit UniversalTableSearchIndex(const QList<UniversalTableRow> &rows);

    qsizetype rowCount() const { return qsizetype(m_rowStart.size()) - 1; }

    // Positions (in the indexed rows, ascending) of the rows with a lower-cased value that
    // contains query. query must already be trimmed and lower-cased; an empty query keeps all.
    std::vector<qsizetype> matchingRows(QStringView query) const;

    // The rule itself, on one row: used where no index is built and for queries holding the
    // separator character.
    static bool rowMatches(const UniversalTableRow &row, QStringView query);

    // The query of a search text: trimmed of white space and line breaks, then lower-cased.
    static QString normalizedQuery(const QString &searchText);

private:
    QList<UniversalTableRow> m_rows; // shared copy, for the rare separator fallback
    QString m_text;
    std::vector<qsizetype> m_rowStart { 0 };
};
