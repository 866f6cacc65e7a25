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

QList<BinaryViewMode> all()
{
    return { BinaryViewMode::hex, BinaryViewMode::binary, BinaryViewMode::strings };
}

QString rawValue(BinaryViewMode mode)
{
    switch (mode) {
    case BinaryViewMode::hex:
        return QStringLiteral("hex");
    case BinaryViewMode::binary:
        return QStringLiteral("binary");
    case BinaryViewMode::strings:
        return QStringLiteral("strings");
    }
    return QStringLiteral("hex");
}

std::optional<BinaryViewMode> fromRaw(const QString &raw)
{
    for (BinaryViewMode mode : all()) {
        if (rawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

} // namespace BinaryViewModes
