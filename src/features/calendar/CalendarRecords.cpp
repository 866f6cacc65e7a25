/*
 * Turns calendar records into JSON and back, supplies the built-in and sample categories, and
 * converts between days and their text keys. Each record type has one field table that both its
 * toJson and its fromJson pass on, so writing and reading use the same names. The key functions
 * work as a pair: day() accepts the form that key() writes, and the prefixes match the start of
 * such keys.
 */
#include "features/calendar/CalendarRecords.h"

#include "core/JsonRecordList.h"

namespace {

// Builds a category from UTF-8 literals; now fills both createdAt and updatedAt, so a new category
// starts with equal times.
CalendarEventCategory category(
    const char *id, const char *name, const char *color, const char *icon, int order, double now)
{
    return { QString::fromUtf8(id), QString::fromUtf8(name), QString::fromUtf8(color),
        QString::fromUtf8(icon), order, now, now };
}

// Renaming a key here changes what is written and what can be read at once, so JSON stored under
// the old name no longer fits.
constexpr JsonField<CalendarEvent> kEventFields[] = {
    JsonFields::text<&CalendarEvent::id>("id"),
    JsonFields::text<&CalendarEvent::categoryId>("categoryId"),
    JsonFields::text<&CalendarEvent::title>("title"),
    JsonFields::text<&CalendarEvent::detail>("detail"),
    JsonFields::text<&CalendarEvent::eventDate>("eventDate"),
    JsonFields::optionalText<&CalendarEvent::startTime>("startTime"),
    JsonFields::optionalText<&CalendarEvent::endTime>("endTime"),
    JsonFields::boolean<&CalendarEvent::isAllDay>("isAllDay"),
    JsonFields::optionalText<&CalendarEvent::url>("url"),
    JsonFields::number<&CalendarEvent::createdAt>("createdAt"),
    JsonFields::number<&CalendarEvent::updatedAt>("updatedAt"),
};

constexpr JsonField<CalendarEventCategory> kCategoryFields[] = {
    JsonFields::text<&CalendarEventCategory::id>("id"),
    JsonFields::text<&CalendarEventCategory::name>("name"),
    JsonFields::text<&CalendarEventCategory::colorHex>("colorHex"),
    JsonFields::text<&CalendarEventCategory::iconName>("iconName"),
    JsonFields::integer<&CalendarEventCategory::sortOrder>("sortOrder"),
    JsonFields::number<&CalendarEventCategory::createdAt>("createdAt"),
    JsonFields::number<&CalendarEventCategory::updatedAt>("updatedAt"),
};

} // namespace

nlohmann::ordered_json CalendarEvent::toJson() const
{
    return writeJsonRecord<CalendarEvent>(*this, kEventFields);
}

std::optional<CalendarEvent> CalendarEvent::fromJson(const nlohmann::json &json)
{
    return readJsonRecord<CalendarEvent>(json, kEventFields);
}

nlohmann::ordered_json CalendarEventCategory::toJson() const
{
    return writeJsonRecord<CalendarEventCategory>(*this, kCategoryFields);
}

std::optional<CalendarEventCategory> CalendarEventCategory::fromJson(const nlohmann::json &json)
{
    return readJsonRecord<CalendarEventCategory>(json, kCategoryFields);
}

QList<CalendarEventCategory> defaultCalendarCategories(double now)
{
    // The release category must stay first: CalendarRepository::seedDemoData takes it with
    // first().
    return {
        category(kReleaseCategoryId, "发版日历", "D97B29", "shippingbox.fill", 1, now),
        category("cat-milestone", "需求里程碑", "1976D2", "flag.fill", 2, now),
        category("cat-ops", "运维变更", "2E7D32", "wrench.and.screwdriver.fill", 3, now),
        category("cat-important", "重要事件", "9C27B0", "star.fill", 4, now),
    };
}

QList<CalendarEventCategory> sampleCalendarCategories(double now)
{
    // The sort order 0 is only a filler; seedDemoData sets the real one before it stores a
    // category.
    return {
        category("cat-meeting", "会议协同", "0288D1", "bell.fill", 0, now),
        category("cat-duty", "值班巡检", "ED6C02", "checklist", 0, now),
        category("cat-life", "生活日常", "5E6C84", "paperplane.fill", 0, now),
    };
}

namespace CalendarDateKey {

QString key(QDate day)
{
    // A fifth digit or a sign would shift the dashes, and keys would no longer sort as text in day
    // order. The zero padding serves the same end: 5 March 2026 gives "2026-03-05", which sorts
    // before "2026-10-01".
    if (!day.isValid() || day.year() < 1 || day.year() > 9999)
        return {};
    return QString::asprintf("%04d-%02d-%02d", day.year(), day.month(), day.day());
}

std::optional<QDate> day(const QString &key)
{
    if (key.size() != 10 || key[4] != QLatin1Char('-') || key[7] != QLatin1Char('-'))
        return std::nullopt;
    // toInt alone would also take a sign or spaces, so "+026-03-05" has to be stopped here.
    for (int i : { 0, 1, 2, 3, 5, 6, 8, 9 }) {
        if (key[i] < QLatin1Char('0') || key[i] > QLatin1Char('9'))
            return std::nullopt;
    }
    // QDate checks the calendar itself: "2026-02-30" passes the digit test but makes an invalid
    // date, so the result is nothing.
    const QDate date(key.left(4).toInt(), key.mid(5, 2).toInt(), key.mid(8, 2).toInt());
    if (!date.isValid() || date.year() < 1)
        return std::nullopt;
    return date;
}

QString yearPrefix(int year)
{
    // The closing dash makes the prefix cover the whole year field: 2026 gives "2026-", and 999
    // gives "0999-".
    return QString::asprintf("%04d-", year);
}

QString monthPrefix(int year, int month)
{
    return QString::asprintf("%04d-%02d-", year, month);
}

} // namespace CalendarDateKey
