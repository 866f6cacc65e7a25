/*
 * Describes the calendar to the window's state: the view model, how to load it, and how to fill,
 * empty and count its demonstration data. The seeders write to the shared repository, while
 * loading and counting go through the view model.
 */
#include "features/calendar/CalendarFeature.h"

#include "features/calendar/CalendarRepository.h"
#include "features/calendar/CalendarViewModel.h"

#include "platform/CalendarDays.h"
#include "platform/Date.h"

#include <QDate>

namespace CalendarFeature {

FeatureModel model()
{
    FeatureModel model = FeatureModel::withViewModel<CalendarViewModel>(QStringLiteral("calendar"));
    model.load = FeatureModel::calling(&CalendarViewModel::loadData);
    model.demoSeeders = {
        { QStringLiteral("calendar"),
            [] {
                // One reading of the clock gives both the day and the timestamp; two readings
                // around midnight could disagree.
                const Date now = Date::now();
                return CalendarRepository::shared().seedDemoData(
                    CalendarDays::day(now), now.secondsSince1970);
            } },
    };
    // Seeding, emptying, reloading and counting, in this order; the count takes in categories and
    // events.
    model.laboratory = { { QStringLiteral("年度日历"), 0,
        [] {
            const Date now = Date::now();
            return CalendarRepository::shared().seedDemoData(
                CalendarDays::day(now), now.secondsSince1970);
        },
        [] { return CalendarRepository::shared().deleteAll(); },
        FeatureModel::calling(&CalendarViewModel::loadData),
        FeatureModel::counting<CalendarViewModel>(
            &CalendarViewModel::calendarCategories, &CalendarViewModel::calendarEvents) } };
    return model;
}

} // namespace CalendarFeature
