// A workbook's worksheet and shared strings on any XML: the input's first part is the shared
// strings, the second the first sheet, the third the workbook, the fourth the styles (cell
// formats and number formats) and the rest further sheets, put into an archive read as an .xlsx.
// Every table read has its columns, rows as wide as them, and never more cells than the sheet
// could hold; a failure carries its message.
#include "features/previews/SpreadsheetReaderService.h"

#include "FuzzSupport.h"
#include "features/extension/ZipBuilder.h"

#include <algorithm>

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> pieces = parts(bytes(data, size));
    std::vector<ZipEntry> entries;
    entries.push_back({ "xl/sharedStrings.xml", pieces.value(0) });
    entries.push_back({ "xl/worksheets/sheet1.xml", pieces.value(1) });
    if (pieces.size() > 2)
        entries.push_back({ "xl/workbook.xml", pieces.value(2) });
    if (pieces.size() > 3)
        entries.push_back({ "xl/styles.xml", pieces.value(3) });
    for (qsizetype i = 4; i < std::min<qsizetype>(pieces.size(), 9); ++i)
        entries.push_back(
            { "xl/worksheets/sheet" + QByteArray::number(i - 2) + ".xml", pieces.value(i) });
    const QString path = scratch().filePath(QStringLiteral("book.xlsx"));
    if (!writeZip(path, entries))
        return 0;
    const SpreadsheetReadResult result = SpreadsheetReaderService::readSpreadsheet(path);
    if (result.error) {
        require(!result.error->message.isEmpty());
        return 0;
    }
    for (const UniversalTableData &table : result.tables) {
        require(!table.columns.isEmpty());
        for (const UniversalTableRow &row : table.rows)
            require(row.size() <= table.columns.size());
    }
    return 0;
}
