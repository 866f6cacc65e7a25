/*
 * Divides by 1000 unit by unit until the number, rounded as it will be shown, stays below 1000 or
 * the largest allowed unit is reached.
 */
#include "core/ByteCountText.h"

#include <QLocale>

#include <cmath>
#include <iterator>

namespace {

struct Unit
{
    const char *name;
    int decimals;
};

constexpr Unit kUnits[] = { { "KB", 0 }, { "MB", 1 }, { "GB", 2 }, { "TB", 2 }, { "PB", 2 } };

} // namespace

QString byteCountText(qint64 bytes, ByteUnit largest)
{
    return byteCountText(bytes, ByteCountStyle { largest, true });
}

QString byteCountText(qint64 bytes, const ByteCountStyle &style)
{
    const ByteUnit largest = style.largest;
    if (bytes < 1000)
        return QString::number(qMax<qint64>(bytes, 0)) + QStringLiteral(" 字节");
    // Index 2 is GB, so this limit depends on the order of kUnits.
    const qsizetype last = largest == ByteUnit::gigabyte ? 2 : qsizetype(std::size(kUnits)) - 1;
    double value = double(bytes);
    for (qsizetype i = 0; i <= last; ++i) {
        const Unit &unit = kUnits[i];
        value /= 1000.0;
        const double factor = std::pow(10.0, unit.decimals);
        // 999,960,000 bytes are 999.96 MB, which one decimal would show as 1000.0, so the loop
        // goes on and gives 1 GB.
        if (std::round(value * factor) / factor >= 1000.0 && i < last)
            continue;
        QLocale locale(QLocale::English);
        if (!style.groupsThousands)
            locale.setNumberOptions(QLocale::OmitGroupSeparator);
        QString text = locale.toString(value, 'f', unit.decimals);
        // Without decimals the zeros belong to the number: 120 KB would become 12 KB.
        if (unit.decimals > 0) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
        return text + QLatin1Char(' ') + QLatin1String(unit.name);
    }
    return {};
}
