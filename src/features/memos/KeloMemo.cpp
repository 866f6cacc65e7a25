#include "features/memos/KeloMemo.h"

#include "core/JsonRecordList.h"

#include <QLocale>

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

QString formatted(const QDateTime &dateTime, const QString &pattern)
{
    return QLocale::c().toString(dateTime, pattern);
}

constexpr JsonField<KeloMemo> kMemoFields[] = {
    JsonFields::text<&KeloMemo::id>("id"),
    JsonFields::text<&KeloMemo::content>("content"),
    JsonFields::strings<&KeloMemo::images>("images"),
    JsonFields::strings<&KeloMemo::tags>("tags"),
    JsonFields::boolean<&KeloMemo::isPinned>("isPinned"),
    JsonFields::optionalText<&KeloMemo::sourceUrl>("sourceUrl"),
    JsonFields::number<&KeloMemo::createdAt>("createdAt"),
    JsonFields::number<&KeloMemo::updatedAt>("updatedAt"),
};

} // namespace

QString KeloMemo::relativeTimeText() const
{
    return relativeTimeText(createdAt, QDateTime::currentDateTime());
}

QString KeloMemo::relativeTimeText(Date createdAt, const QDateTime &now)
{
    const double interval = Date::fromDateTime(now).secondsSince(createdAt);
    if (interval < 60)
        return QStringLiteral("刚刚");
    if (interval < 3600) {
        const qint64 minutes = std::max<qint64>(1, qint64(std::floor(interval / 60)));
        return QString::number(minutes) + QStringLiteral(" 分钟前");
    }
    const QDateTime created = createdAt.toDateTime().toLocalTime();
    const QDate createdDay = created.date();
    const QDate today = now.toLocalTime().date();
    if (createdDay == today)
        return formatted(created, QStringLiteral("'今天' HH:mm"));
    if (createdDay == today.addDays(-1))
        return formatted(created, QStringLiteral("'昨天' HH:mm"));
    if (createdDay.year() == today.year())
        return formatted(created, QStringLiteral("MM-dd HH:mm"));
    return formatted(created, QStringLiteral("yyyy-MM-dd HH:mm"));
}

nlohmann::ordered_json KeloMemo::toJson() const
{
    return writeJsonRecord<KeloMemo>(*this, kMemoFields);
}

std::optional<KeloMemo> KeloMemo::fromJson(const nlohmann::json &json)
{
    return readJsonRecord<KeloMemo>(json, kMemoFields);
}
