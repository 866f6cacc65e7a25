// Comma-separated text in any encoding: the reader decodes it in the first encoding of its list
// that takes it, detects the delimiter and gives one table whose rows are no wider than its
// columns, or an error with its message; some encoding of the list takes any bytes, and the text
// detection gives is the text of every byte but a character cut at the very end.
#include "features/previews/SpreadsheetReaderService.h"

#include "core/text/TextEncodingDetector.h"

#include "FuzzSupport.h"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray input = bytes(data, size);
    const QString path = writeFile(QStringLiteral("table.csv"), input);
    const SpreadsheetReadResult result = SpreadsheetReaderService::readSpreadsheet(path);
    if (result.error) {
        require(!result.error->message.isEmpty());
    } else {
        require(result.tables.size() == 1);
        const UniversalTableData &table = result.tables.first();
        for (const UniversalTableRow &row : table.rows)
            require(row.size() <= table.columns.size());
    }
    require(SpreadsheetReaderService::decodeDelimitedText(input).has_value());
    const TextEncodingDetector::DetectionResult detected
        = TextEncodingDetector::detect(input, QString(), false);
    if (!detected.hasBOM && detected.replacements == 0)
        require(
            TextEncodingDetector::decodeAllowingCutTail(input, detected.encoding) == detected.text);
    return 0;
}
