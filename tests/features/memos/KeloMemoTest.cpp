#include "features/memos/KeloMemo.h"

#include <QDate>
#include <QDateTime>
#include <QTime>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

QDateTime local(int year, int month, int day, int hour, int minute, int second = 0)
{
    return QDateTime(QDate(year, month, day), QTime(hour, minute, second));
}

Date dateOf(const QDateTime &dateTime)
{
    return Date::fromDateTime(dateTime);
}

struct RelativeCase
{
    const char *name;
    Date created;
    QDateTime now;
    const char *expected;
};

} // namespace

TEST(KeloMemoTest, RelativeTimeTextFollowsTheRulesInOrder)
{
    const QDateTime morning = local(2025, 3, 7, 10, 0);
    const Date nowDate = dateOf(morning);
    const RelativeCase cases[] = {
        { "59.9 s ago", nowDate.addingSeconds(-59.9), morning, "刚刚" },
        { "in the future", nowDate.addingSeconds(300), morning, "刚刚" },
        { "exactly 60 s", nowDate.addingSeconds(-60), morning, "1 分钟前" },
        { "119 s", nowDate.addingSeconds(-119), morning, "1 分钟前" },
        { "3599 s", nowDate.addingSeconds(-3599), morning, "59 分钟前" },
        { "3600 s same day", nowDate.addingSeconds(-3600), morning, "今天 09:00" },
        { "40 min across midnight", dateOf(local(2025, 3, 6, 23, 50)), local(2025, 3, 7, 0, 30),
            "40 分钟前" },
        { "70 min across midnight", dateOf(local(2025, 3, 6, 23, 20)), local(2025, 3, 7, 0, 30),
            "昨天 23:20" },
        { "new year's eve seen next morning", dateOf(local(2024, 12, 31, 23, 30)),
            local(2025, 1, 1, 0, 45), "昨天 23:30" },
        { "new year's eve seen two days on", dateOf(local(2024, 12, 31, 23, 30)),
            local(2025, 1, 2, 9, 0), "2024-12-31 23:30" },
        { "earlier this year", dateOf(local(2025, 1, 5, 8, 7)), morning, "01-05 08:07" },
        { "two days ago", dateOf(local(2025, 3, 5, 18, 20)), morning, "03-05 18:20" },
    };
    for (const RelativeCase &c : cases) {
        EXPECT_EQ(KeloMemo::relativeTimeText(c.created, c.now), QString::fromUtf8(c.expected))
            << c.name;
    }
}

TEST(KeloMemoTest, EqualityComparesEveryFieldExactly)
{
    KeloMemo a;
    a.id = QStringLiteral("A");
    a.content = QStringLiteral("文字");
    a.createdAt = Date { 1700000000.25 };
    a.updatedAt = Date { 1700000000.25 };
    KeloMemo b = a;
    EXPECT_EQ(a, b);
    b.updatedAt = Date { 1700000000.2500005 };
    EXPECT_NE(a, b);
    b = a;
    b.sourceUrl = QStringLiteral("");
    EXPECT_NE(a, b) << "an empty source address differs from none";
}

TEST(KeloMemoTest, KeyedFormRoundTripsAndOmitsAbsentSource)
{
    KeloMemo memo;
    memo.id = QStringLiteral("ID-1");
    memo.content = QStringLiteral("- [ ] 买票\n出发");
    memo.images = { QStringLiteral("memo_1.png") };
    memo.tags = { QStringLiteral("旅行"), QStringLiteral("计划") };
    memo.isPinned = true;
    memo.createdAt = Date { 1741330000.123456 };
    memo.updatedAt = Date { 1741330001.5 };

    const auto json = memo.toJson();
    EXPECT_FALSE(json.contains("sourceUrl"));
    const std::vector<std::string> keys { "id", "content", "images", "tags", "isPinned",
        "createdAt", "updatedAt" };
    std::vector<std::string> written;
    for (const auto &item : json.items())
        written.push_back(item.key());
    EXPECT_EQ(written, keys);
    EXPECT_EQ(KeloMemo::fromJson(nlohmann::json::parse(json.dump())), memo);

    memo.sourceUrl = QStringLiteral("https://example.com");
    EXPECT_EQ(KeloMemo::fromJson(nlohmann::json::parse(memo.toJson().dump())), memo);

    auto broken = nlohmann::json::parse(memo.toJson().dump());
    broken["tags"] = "旅行";
    EXPECT_FALSE(KeloMemo::fromJson(broken).has_value());
    broken.erase("tags");
    EXPECT_FALSE(KeloMemo::fromJson(broken).has_value());
}
