/*
 * Checks the record types and the duration texts by value, without reading or writing a database.
 * Entries come from the TimeTest helpers, are changed field by field, and then go through
 * formatting, the JSON form or comparison. Day titles and clock times depend on the local time
 * zone, so the fixture sets Berlin time before a test body runs.
 */
#include "features/timetracker/TimeTrackerRecords.h"
#include "features/timetracker/TimeTrackerFormat.h"
#include "features/timetracker/TimeTrackerTestHelpers.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace TimeTrackerFormat;
using TimeTest::local;

namespace {

class TimeTrackerRecordsTest : public ::testing::Test
{
protected:
    void SetUp() override { TimeTest::useBerlinTime(); }
};

} // namespace

TEST_F(TimeTrackerRecordsTest, DurationTexts)
{
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const struct
    {
        double seconds;
        // Fractions are cut, not rounded (59.9 gives 00:00:59), and hours run on past a day:
        // 360000 / 3600 = 100.
        const char *clock;
        // From one minute on the seconds are dropped, and zero minutes are left out after hours:
        // 3659 reads as one hour, 3660 as one hour and one minute.
        const char *text;
        // Hours with one decimal start at 3600. Below that whole minutes are cut toward zero
        // without a clamp: -90 s is -1.5 minutes and gives -1m, while the other two forms show
        // zero.
        const char *shortText;
    } cases[] = {
        { 0, "00:00:00", "0秒", "0m" },
        { 59.9, "00:00:59", "59秒", "0m" },
        { 60, "00:01:00", "1分钟", "1m" },
        { 61, "00:01:01", "1分钟", "1m" },
        { 2700, "00:45:00", "45分钟", "45m" },
        { 3599, "00:59:59", "59分钟", "59m" },
        { 3599.9, "00:59:59", "59分钟", "59m" },
        { 3600, "01:00:00", "1小时", "1.0h" },
        { 3659, "01:00:59", "1小时", "1.0h" },
        { 3660, "01:01:00", "1小时 1分", "1.0h" },
        { 3661.7, "01:01:01", "1小时 1分", "1.0h" },
        { 5400, "01:30:00", "1小时 30分", "1.5h" },
        { 360000, "100:00:00", "100小时", "100.0h" },
        { -30, "00:00:00", "0秒", "0m" },
        { -90, "00:00:00", "0秒", "-1m" },
        { nan, "00:00:00", "0秒", "0m" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(formatClockDuration(c.seconds), QString::fromUtf8(c.clock)) << c.seconds;
        EXPECT_EQ(formatDurationText(c.seconds), QString::fromUtf8(c.text)) << c.seconds;
        EXPECT_EQ(formatDurationShort(c.seconds), QString::fromUtf8(c.shortText)) << c.seconds;
    }
}

TEST_F(TimeTrackerRecordsTest, TimeRangeShowsClockTimesOrRunning)
{
    TimeEntry entry = TimeTest::finished(
        QStringLiteral("a"), local(2024, 3, 14, 23, 5), local(2024, 3, 15, 0, 40));
    EXPECT_EQ(entry.timeRangeText(), QStringLiteral("23:05 - 00:40")) << "no date after midnight";
    // Without an end the running label takes the place of the second clock time.
    entry.endTime.reset();
    EXPECT_EQ(entry.timeRangeText(), QStringLiteral("23:05 - 计时中"));
}

TEST_F(TimeTrackerRecordsTest, DayTitleAndGroupTotal)
{
    const double now = local(2024, 3, 14, 12); // a Thursday
    const auto title = [now](double date) {
        TimeEntryDateGroup group;
        group.date = date;
        return group.dayTitle(now);
    };
    // The prefix depends on the distance to now: the 14th is today, the 13th yesterday, and the
    // 12th has neither word but gains the year.
    EXPECT_EQ(title(local(2024, 3, 14)), QStringLiteral("今天 · 3月14日 星期四"));
    EXPECT_EQ(title(local(2024, 3, 13)), QStringLiteral("昨天 · 3月13日 星期三"));
    EXPECT_EQ(title(local(2024, 3, 12)), QStringLiteral("2024年3月12日 星期二"));
    // Look-alike dots exist in Unicode; this pins the one typed here to U+00B7.
    EXPECT_EQ(QString(QChar(0x00B7)), QStringLiteral("·"));

    TimeEntryDateGroup group;
    // The sum is 60 for the finished entry, 0 for the backwards one instead of -100, and 30 for
    // the one still running at now.
    group.entries = { TimeTest::finished(QStringLiteral("a"), 100, 160),
        TimeTest::finished(QStringLiteral("backwards"), 500, 400),
        TimeTest::running(QStringLiteral("r"), now - 30) };
    group.entries[0].duration = 9999; // the stored duration is not used
    EXPECT_DOUBLE_EQ(group.totalDuration(now), 90);
    EXPECT_DOUBLE_EQ(TimeEntryDateGroup().totalDuration(now), 0);
}

TEST_F(TimeTrackerRecordsTest, ViewModesAndItemIdentity)
{
    EXPECT_EQ(EnumText::value<TimeTrackerViewMode>(QStringLiteral("reports")),
        TimeTrackerViewMode::reports);
    // Names match exactly: a capital letter or a trailing space is enough to be refused.
    for (const char *bad : { "Log", "", "log " })
        EXPECT_FALSE(EnumText::value<TimeTrackerViewMode>(QString::fromUtf8(bad))) << bad;
    ProjectDurationItem item;
    EXPECT_EQ(item.identity(), QStringLiteral("unassigned"));
    item.projectId = QStringLiteral("P1");
    EXPECT_EQ(item.identity(), QStringLiteral("P1"));
}

TEST_F(TimeTrackerRecordsTest, KeyedFormRoundTripsAndRefusesMissingKeys)
{
    TimeEntry entry = TimeTest::finished(
        QStringLiteral("写代码"), 1710000000.125, 1710003600.5, QStringLiteral("P1"));
    entry.projectName = QStringLiteral("Kelo");
    // Present but empty, in contrast to the colour, which stays unset and so gets no key.
    entry.clientName = QStringLiteral("");
    entry.tags = { QStringLiteral("工作"), QStringLiteral("技术") };
    entry.notes = QStringLiteral("# 备注");
    entry.isBillable = true;
    const nlohmann::json json = entry.toJson();
    EXPECT_FALSE(json.contains("projectColorHex")) << "absent optionals are left out";
    EXPECT_EQ(TimeEntry::fromJson(json), entry);

    // A null endTime reads as no end, whereas a missing required key refuses the whole entry.
    nlohmann::json withNull = json;
    withNull["endTime"] = nullptr;
    ASSERT_TRUE(TimeEntry::fromJson(withNull));
    EXPECT_FALSE(TimeEntry::fromJson(withNull)->endTime);
    for (const char *key : { "id", "description", "notes", "tags", "isBillable", "duration" }) {
        // A fresh copy per round, so exactly one key is missing at a time.
        nlohmann::json missing = json;
        missing.erase(key);
        EXPECT_FALSE(TimeEntry::fromJson(missing)) << key;
    }
    nlohmann::json wrongType = json;
    wrongType["tags"] = "工作";
    EXPECT_FALSE(TimeEntry::fromJson(wrongType));

    const TimeProject project = TimeTest::project(QStringLiteral("P1"), QStringLiteral("Kelo"), 3);
    EXPECT_EQ(TimeProject::fromJson(project.toJson()), project);
    nlohmann::json fractional = project.toJson();
    // A fractional order is refused, not cut to 1.
    fractional["sortOrder"] = 1.5;
    EXPECT_FALSE(TimeProject::fromJson(fractional));
}

TEST_F(TimeTrackerRecordsTest, EqualityTreatsCanonicallyEquivalentTextsAsEqual)
{
    TimeEntry composed = TimeTest::finished(QStringLiteral("caf\u00e9"), 0, 60);
    // The copy shares id and times, so only the spelling of é differs: one code point against e
    // plus a combining accent.
    TimeEntry decomposed = composed;
    decomposed.description = QStringLiteral("cafe\u0301");
    EXPECT_EQ(composed, decomposed);
    decomposed.tags = { QStringLiteral("x") };
    EXPECT_NE(composed, decomposed);
}
