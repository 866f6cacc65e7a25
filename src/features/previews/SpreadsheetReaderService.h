#pragma once

#include "core/table/UniversalTableData.h"

#include <QByteArrayView>
#include <QChar>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

// A failed reading: the reader's own errors carry the domain "SpreadsheetReaderError" and codes
// -1 to -5; a failed read of the file passes the system's reason under "FileReadError".
struct SpreadsheetReadError
{
    QString domain;
    int code = 0;
    QString message; // shown to the user unchanged

    bool operator==(const SpreadsheetReadError &) const = default;
};

struct SpreadsheetReadResult
{
    QList<UniversalTableData> tables; // one per sheet, in workbook order
    // What read it: "csv", "tsv", "xlsx", "spreadsheetml", "html" or "notice"; empty on error.
    QString strategy;
    std::optional<SpreadsheetReadError> error;
};

// Reads one spreadsheet file into named tables: comma- and tab-separated text, Office Open XML
// workbooks, SpreadsheetML 2003, an HTML table, and a notice for old binary workbooks. Stateless
// plain functions, safe on any thread; the callers run them on a worker. Files from outside are
// read with bounds: a file over maxFileBytes, or a workbook member inflating past
// maxMemberBytes, fails with code -5.
namespace SpreadsheetReaderService {

inline const QString errorDomain = QStringLiteral("SpreadsheetReaderError");
inline constexpr qint64 maxFileBytes = 100LL * 1000 * 1000;
inline constexpr qint64 maxMemberBytes = 256LL * 1024 * 1024;
inline constexpr qint64 maxMembers = 100000;

// Dispatches on the lower-cased extension: csv (delimiter detected), tsv (tab), any other as a
// workbook.
SpreadsheetReadResult readSpreadsheet(const QString &path);

SpreadsheetReadResult readDelimitedText(const QString &path, std::optional<QChar> delimiter);
// The text of a comma- or tab-separated file: the first of UTF-8 (a long text with a stray byte
// too, as the text previews read it), GB18030, UTF-16 (told by its byte order mark or its zero
// bytes) and ISO Latin 1 that decodes every byte.
std::optional<QString> decodeDelimitedText(QByteArrayView bytes);
SpreadsheetReadResult readWorkbook(const QString &path);

// Tab when it outnumbers commas and semicolons in the first five lines, else semicolon when it
// outnumbers both others, else comma.
QChar detectDelimiter(const QString &text);
QList<QStringList> parseDelimitedRecords(const QString &text, QChar delimiter);

// Names from header cells: trimmed, an empty one "列" + its position, a repeated one suffixed
// "_2", "_3" (only names as they came are counted).
QStringList uniqueColumnNames(const QStringList &headerCells);

} // namespace SpreadsheetReaderService
