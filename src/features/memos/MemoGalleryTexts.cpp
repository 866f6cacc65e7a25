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
