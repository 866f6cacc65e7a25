/*
 * Turns byte counts, moments and file names into short display texts. The two size functions share
 * the unit constants and one number formatter, but choose their units by different rules.
 */
#include "core/FileEntryText.h"

namespace FileEntryText {

namespace {

constexpr qint64 kKiB = 1024;
constexpr qint64 kMiB = 1024 * kKiB;
constexpr qint64 kGiB = 1024 * kMiB;

QString fixed(double value, int decimals, const char *unit)
{
    return QString::number(value, 'f', decimals) + QLatin1Char(' ') + QLatin1String(unit);
}

} // namespace

QString sizeText(qint64 bytes, bool isFolder)
{
    if (isFolder)
        return QStringLiteral("--");
    if (bytes < kKiB)
        return QString::number(bytes) + QStringLiteral(" B");
    // The unit is chosen before rounding, so 1048575 bytes, one short of kMiB, reads "1024.0 KB".
    if (bytes < kMiB)
        return fixed(double(bytes) / double(kKiB), 1, "KB");
    if (bytes < kGiB)
        return fixed(double(bytes) / double(kMiB), 1, "MB");
    return fixed(double(bytes) / double(kGiB), 2, "GB");
}

QString dateText(const QDateTime &date, const QDateTime &now)
{
    const QDateTime local = date.toLocalTime();
    const QDate today = now.toLocalTime().date();
    const QString time = local.toString(QStringLiteral("HH:mm"));
    if (local.date() == today)
        return QStringLiteral("今天 ") + time;
    // Compares calendar days, not elapsed hours: at 00:01, a moment two minutes earlier already
    // reads "昨天 23:59".
    if (local.date() == today.addDays(-1))
        return QStringLiteral("昨天 ") + time;
    return local.toString(QStringLiteral("yyyy-MM-dd HH:mm"));
}

QString totalSizeText(qint64 bytes)
{
    // Has no byte unit: 512 gives "0.5 KB" here but "512 B" in sizeText.
    if (bytes < kMiB)
        return fixed(double(bytes) / double(kKiB), 1, "KB");
    if (bytes >= kGiB)
        return fixed(double(bytes) / double(kGiB), 2, "GB");
    return fixed(double(bytes) / double(kMiB), 1, "MB");
}

QString oneLineName(const QString &name)
{
    QString shown = name;
    for (QChar &unit : shown) {
        const char16_t code = unit.unicode();
        // Replaces one unit by one, so the length stays the same and "\r\n" shows as two arrows.
        if (code == u'\n' || code == u'\r' || code == 0x0B || code == 0x0C || code == 0x85
            || code == 0x2028 || code == 0x2029)
            unit = QChar(0x21B5);
    }
    return shown;
}

} // namespace FileEntryText
