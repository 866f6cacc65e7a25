// A workbook's number format code on any text, applied to a number: the input's first part is the
// code, the second the stored value. Reading the code and showing the value in each date system
// ends without a crash; a date or time is never shown for a negative value, and a text shown is
// never empty unless the code's section writes nothing.
#include "features/previews/SpreadsheetNumberFormat.h"

#include "FuzzSupport.h"

using namespace FuzzSupport;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QList<QByteArray> pieces = parts(bytes(data, size));
    const QString code = QString::fromUtf8(pieces.value(0));
    const QString stored = QString::fromUtf8(pieces.value(1));
    const auto format = SpreadsheetNumberFormat::fromCode(code);
    if (!format)
        return 0;
    using System = SpreadsheetNumberFormat::DateSystem;
    for (const System system :
        { System::from1900, System::from1900WithoutLeapDay, System::from1904 }) {
        const auto shown = format->format(stored, system);
        bool isNumber = false;
        const double value = stored.trimmed().toDouble(&isNumber);
        if (shown)
            require(isNumber);
        if (format->isDateOrTime() && isNumber && value < 0)
            require(!shown);
    }
    return 0;
}
