#pragma once

#include <QDate>
#include <QList>
#include <QString>

#include <nlohmann/json.hpp>

#include <optional>

// The calendar's records. A day is a QDate, never an instant: its key is the text "yyyy-MM-dd"
// (four-digit year), times of day are the "HH:mm" texts as typed, and both compare as text. So a
// change of the clocks moves nothing, whatever the local time zone. createdAt and updatedAt are
// seconds since 1970.

// One entry on one day.
struct CalendarEvent
{
    QString id;
    QString categoryId;
    QString title;
    QString detail; // empty when there is none
    QString eventDate; // the day's key, "yyyy-MM-dd"
    std::optional<QString> startTime; // absent for all-day events
    std::optional<QString> endTime;
    bool isAllDay = true;
    std::optional<QString> url;
    double createdAt = 0;
    double updatedAt = 0;

    bool operator==(const CalendarEvent &) const = default;

    // The keyed form: the field names as keys, absent optionals left out. fromJson takes a
    // missing optional as absent; any other missing key or a wrong type fails.
    nlohmann::ordered_json toJson() const;
    static std::optional<CalendarEvent> fromJson(const nlohmann::json &json);
};

// The kind of an event, with its colour and symbol.
struct CalendarEventCategory
{
    QString id;
    QString name;
    QString colorHex; // six hex digits without "#"
    QString iconName; // a symbol name
    int sortOrder = 0; // lists order by it, then by createdAt
    double createdAt = 0;
    double updatedAt = 0;

    bool operator==(const CalendarEventCategory &) const = default;

    nlohmann::ordered_json toJson() const;
    static std::optional<CalendarEventCategory> fromJson(const nlohmann::json &json);
};

// The id of the release category, whose events the year's summary counts as releases.
inline constexpr char kReleaseCategoryId[] = "cat-release";

// The four built-in categories (release, milestone, operations, important), sort orders 1 to 4,
// created and updated at now.
QList<CalendarEventCategory> defaultCalendarCategories(double now);

// The categories the sample events name beyond the built-in ones (meeting, duty, life).
QList<CalendarEventCategory> sampleCalendarCategories(double now);

namespace CalendarDateKey {

// "%04d-%02d-%02d" of the day; empty for an invalid date or a year outside 1...9999.
QString key(QDate day);
// The day of a key of exactly that form; nothing for any other text or an impossible day.
std::optional<QDate> day(const QString &key);
// "%04d-" of the year: the prefix of every key of that year.
QString yearPrefix(int year);
// "%04d-%02d-" of a month.
QString monthPrefix(int year, int month);

} // namespace CalendarDateKey
