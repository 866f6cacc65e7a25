#include "features/binary/BinaryRecords.h"

#include "core/EnumText.h"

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
    return QStringLiteral("%1 KB (%2行)").arg(length / 1024).arg(length / 16);
}

std::optional<PageSizeOption> fromBytes(qint64 length)
{
    for (PageSizeOption option : all()) {
        if (bytes(option) == length)
            return option;
    }
    return std::nullopt;
}

} // namespace PageSizeOptions

namespace BinaryViewModes {

namespace {

constexpr EnumTextRow<BinaryViewMode> kViewModes[] = {
    { BinaryViewMode::hex, u"hex" },
    { BinaryViewMode::binary, u"binary" },
    { BinaryViewMode::strings, u"strings" },
};

} // namespace

QList<BinaryViewMode> all()
{
    return EnumText::values(kViewModes);
}

QString rawValue(BinaryViewMode mode)
{
    return EnumText::text(kViewModes, mode);
}

std::optional<BinaryViewMode> fromRaw(const QString &raw)
{
    return EnumText::value(kViewModes, raw);
}

} // namespace BinaryViewModes
