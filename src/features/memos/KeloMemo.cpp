#include "features/memos/KeloMemo.h"

#include <QLocale>

#include <nlohmann/json.hpp>

#include <cmath>

namespace {

QString formatted(const QDateTime &dateTime, const QString &pattern)
{
    return QLocale::c().toString(dateTime, pattern);
}

QStringList stringList(const nlohmann::json &value)
{
    if (!value.is_array())
        throw nlohmann::json::type_error::create(302, "not an array", nullptr);
    QStringList list;
    for (const auto &element : value)
        list.append(QString::fromStdString(element.get<std::string>()));
    return list;
}

nlohmann::json jsonArray(const QStringList &list)
{
    auto array = nlohmann::json::array();
    for (const QString &text : list)
        array.push_back(text.toStdString());
    return array;
}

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
    nlohmann::ordered_json json;
    json["id"] = id.toStdString();
    json["content"] = content.toStdString();
    json["images"] = jsonArray(images);
    json["tags"] = jsonArray(tags);
    json["isPinned"] = isPinned;
    if (sourceUrl)
        json["sourceUrl"] = sourceUrl->toStdString();
    json["createdAt"] = createdAt.secondsSince1970;
    json["updatedAt"] = updatedAt.secondsSince1970;
    return json;
}

std::optional<KeloMemo> KeloMemo::fromJson(const nlohmann::json &json)
{
    try {
        KeloMemo memo;
        memo.id = QString::fromStdString(json.at("id").get<std::string>());
        memo.content = QString::fromStdString(json.at("content").get<std::string>());
        memo.images = stringList(json.at("images"));
        memo.tags = stringList(json.at("tags"));
        memo.isPinned = json.at("isPinned").get<bool>();
        if (const auto source = json.find("sourceUrl"); source != json.end() && !source->is_null())
            memo.sourceUrl = QString::fromStdString(source->get<std::string>());
        memo.createdAt = Date { json.at("createdAt").get<double>() };
        memo.updatedAt = Date { json.at("updatedAt").get<double>() };
        return memo;
    } catch (const nlohmann::json::exception &) {
        return std::nullopt;
    }
}
