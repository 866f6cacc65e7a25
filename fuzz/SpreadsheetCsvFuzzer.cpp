// Comma-separated text in any encoding: the reader detects the encoding and the delimiter and
// gives one table whose rows are no wider than its columns, or an error with its message; the
// detector's choice by confidence gives text only for bytes it decodes.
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
    if (const auto found = TextEncodingDetector::detectByConfidence(input))
        require(TextEncodingDetector::decodeAllowingCutTail(input, found->encoding).has_value());
    return 0;
}
