#include "features/memos/MemoGalleryTexts.h"

#include <QLocale>

#include <algorithm>
#include <cmath>

namespace MemoGalleryTexts {

QString formatChipLabel(const QString &format)
{
    return format == QLatin1String("ALL") ? QStringLiteral("全部格式") : format;
}

QString imageCount(int count)
{
    return QStringLiteral("共 ") + QString::number(count) + QStringLiteral(" 张图片");
}

QString selectAllLabel(bool allSelected, int shownCount)
{
    if (allSelected)
        return QStringLiteral("取消全选");
    return QStringLiteral("全选 (") + QString::number(shownCount) + QLatin1Char(')');
}

QString selectedCount(int count)
{
    return QStringLiteral("已选 ") + QString::number(count) + QStringLiteral(" 张");
}

int thumbnailEdge(qreal cardSize, qreal devicePixelRatio)
{
    return int(std::ceil(cardSize * devicePixelRatio * 2));
}

Title cardTitle(const MemoImageItem &item)
{
    if (item.memoContent && !item.memoContent->isEmpty()) {
        QString line = *item.memoContent;
        line.replace(QLatin1String("\r\n"), QLatin1String(" "));
        line.replace(QLatin1Char('\n'), QLatin1Char(' '));
        line.replace(QLatin1Char('\r'), QLatin1Char(' '));
        return { line, *item.memoContent, false };
    }
    return { item.fileName, item.fileName, true };
}

QString fileSizeText(qint64 bytes)
{
    if (bytes <= 0)
        return QStringLiteral("零 KB");
    if (bytes < 1000)
        return QString::number(bytes) + QStringLiteral(" 字节");
    const struct
    {
        const char *unit;
        int decimals;
    } units[] = { { "KB", 0 }, { "MB", 1 }, { "GB", 2 }, { "TB", 2 }, { "PB", 2 } };
    double value = double(bytes);
    for (const auto &unit : units) {
        value /= 1000.0;
        // A value that would round up to 1000 moves on to the next unit.
        const double factor = std::pow(10.0, unit.decimals);
        if (std::round(value * factor) / factor < 1000.0 || &unit == &units[4]) {
            QString text = QString::number(value, 'f', unit.decimals);
            if (unit.decimals > 0 && text.contains(QLatin1Char('.'))) {
                while (text.endsWith(QLatin1Char('0')))
                    text.chop(1);
                if (text.endsWith(QLatin1Char('.')))
                    text.chop(1);
            }
            return text + QLatin1Char(' ') + QLatin1String(unit.unit);
        }
    }
    return {};
}

QString dateText(Date date)
{
    return QLocale::c().toString(
        date.toDateTime().toLocalTime(), QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString sendEntryText(const QString &base, bool cardSelected, int selectedCount)
{
    if (cardSelected && selectedCount >= 2)
        return base + QStringLiteral(" (") + QString::number(selectedCount)
            + QStringLiteral(" 张)");
    return base;
}

QString positionText(int index, int count)
{
    return QString::number(index) + QStringLiteral(" / ") + QString::number(count);
}

} // namespace MemoGalleryTexts
