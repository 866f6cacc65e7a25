// The cell detail on any stored value: the JSON test, the pretty-printed form and the counts,
// without a crash. A value that is JSON prints again to JSON that reads the same way.
#include "core/table/CellDetail.h"

#include <QString>

#include <cstddef>
#include <cstdint>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString value = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const CellDetail detail(value);
    const QString formatted = detail.currentContent(CellDetailViewMode::formatted);
    const QString raw = detail.currentContent(CellDetailViewMode::raw);
    if (raw != value)
        __builtin_trap();
    if (detail.isJSON()) {
        // Printing is stable: the printed form, read again, prints the same.
        const CellDetail again(formatted);
        if (!again.isJSON() || again.formattedText() != formatted)
            __builtin_trap();
    } else if (formatted != value) {
        __builtin_trap();
    }
    if (detail.characterCount() > value.size() || detail.lineCount(CellDetailViewMode::raw) < 1)
        __builtin_trap();
    (void)detail.countsText(CellDetailViewMode::formatted);
    return 0;
}
