#include "features/calendar/views/CalendarScenes.h"

#include "features/calendar/CalendarFeature.h"
#include "features/calendar/CalendarViewModel.h"
#include "features/calendar/views/AddCalendarEventSheet.h"
#include "state/DemoData.h"
#include "state/KeloState.h"

#include <QLineEdit>

namespace CalendarScenes {

QList<ScreenshotScene> scenes(ScreenshotStage &stage)
{
    const auto calendar = [&stage]() -> CalendarViewModel & {
        return stage.state().viewModel<CalendarViewModel>();
    };
    QList<ScreenshotScene> scenes;

    // The calendar with today selected: the inspector shows the day's cards.
    scenes.append({ QStringLiteral("calendar-today"),
        { stage.showSection(NavSection::calendar), [calendar] { calendar().jumpToToday(); } },
        stage.showWindow(), [calendar] { calendar().setSelectedCalendarDate(std::nullopt); } });

    // The calendar at the smallest window: the whole year and "全部" chip; "分类管理" as its
    // symbol.
    scenes.append({ QStringLiteral("calendar-minimum"),
        { stage.resizeTo(stage.minimumSize()), stage.showSection(NavSection::calendar) },
        stage.showWindow(), stage.resizeTo(stage.defaultSize()) });

    // A new event before any category: the typed title stays and "分类管理" is right there. The
    // categories (with their events) go for the picture and the demo ones come back after it.
    scenes.append({ QStringLiteral("calendar-event-sheet-no-category"),
        { stage.showSection(NavSection::calendar),
            [calendar] {
                for (const CalendarEventCategory &category : QList(calendar().calendarCategories()))
                    calendar().deleteCategory(category);
                calendar().showNewEventSheet();
            },
            [&stage] {
                if (auto *sheet = stage.window()->findChild<AddCalendarEventSheet *>())
                    sheet->titleField()->setText(QStringLiteral("Kelo v2.1 正式发版"));
            } },
        stage.showChild<AddCalendarEventSheet>(), [calendar] {
            calendar().setAddingCalendarEventSheetOpen(false);
            DemoData::seedAll({ CalendarFeature::model() });
            calendar().loadData();
        } });

    return scenes;
}

} // namespace CalendarScenes
