/*
 * Holds the page lengths a preview can use, with their labels and the lookup from a byte count,
 * and the text table of the view modes. The enum's values are the byte lengths themselves, so
 * labels and lookups are computed from them.
 */
#include "features/binary/BinaryRecords.h"

namespace PageSizeOptions {

QList<PageSizeOption> all()
{
    return { PageSizeOption::kb1, PageSizeOption::kb2, PageSizeOption::kb4, PageSizeOption::kb8,
        PageSizeOption::kb16 };
}

QString label(PageSizeOption option)
{
    // The number of 16-byte hex rows of a full page.
    const qint64 length = bytes(option);
    // For kb16, 16384 / 1024 gives 16 and 16384 / 16 gives 1024: "16 KB (1024行)".
    return QStringLiteral("%1 KB (%2行)").arg(length / 1024).arg(length / 16);
}

std::optional<PageSizeOption> fromBytes(qint64 length)
{
    // Only an exact length matches: 2048 gives kb2, 3000 gives nothing.
    for (PageSizeOption option : all()) {
        if (bytes(option) == length)
            return option;
    }
    return std::nullopt;
}

} // namespace PageSizeOptions

namespace {

constexpr EnumTextRow<BinaryViewMode, 3> kViewModes[] = {
    { BinaryViewMode::hex, u"hex", u"16进制 (Hex)", u"number" },
    { BinaryViewMode::binary, u"binary", u"2进制 (Bit)", u"01.square" },
    { BinaryViewMode::strings, u"strings", u"提取文本 (Strings)", u"text.alignleft" },
};

} // namespace

EnumTextTable<BinaryViewMode, 3> enumTextTable(BinaryViewMode)
{
    return kViewModes;
}
