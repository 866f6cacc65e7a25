#pragma once

#include "platform/Date.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <nlohmann/json_fwd.hpp>

#include <optional>

// One memo: a short text with optional images (file names inside the attachments folder), tags,
// a pin flag and the web address it was clipped from.
struct KeloMemo
{
    QString id;
    QString content;
    QStringList images;
    QStringList tags;
    bool isPinned = false;
    std::optional<QString> sourceUrl;
    Date createdAt;
    Date updatedAt;

    bool operator==(const KeloMemo &) const = default;

    // The creation time relative to now, in the user's time zone: "刚刚", "5 分钟前",
    // "今天 09:05", "昨天 23:30", "03-07 18:20" or "2024-03-07 18:20".
    QString relativeTimeText() const;
    static QString relativeTimeText(Date createdAt, const QDateTime &now);

    // The keyed form ("id", "content", "images", "tags", "isPinned", "sourceUrl", "createdAt",
    // "updatedAt"; dates as seconds since 1970). "sourceUrl" is written only when present.
    nlohmann::ordered_json toJson() const;
    static std::optional<KeloMemo> fromJson(const nlohmann::json &json);
};

// Its members move as plain bytes, so long lists of memos grow without copying each one.
Q_DECLARE_TYPEINFO(KeloMemo, Q_RELOCATABLE_TYPE);

// One image file of the attachments folder, with the memo that names it.
struct MemoImageItem
{
    QString id; // the file name
    QString fileName; // the same text
    QUrl url; // the file's location
    std::optional<QString> memoId;
    std::optional<QString> memoContent;
    Date createdAt; // the file's modification time (or a fallback)
    qint64 fileSize = 0;
    QString fileExtension; // lower case, without the dot

    bool operator==(const MemoImageItem &) const = default;
};
