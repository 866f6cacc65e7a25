#include "core/ui/DatePickerField.h"

#include <QAbstractItemModel>
#include <QCalendarWidget>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QTableView>
#include <QToolButton>

#include <gtest/gtest.h>

namespace {

// A machine whose locale is C.UTF-8 (or English): the calendar of every date field still names
// the month and the weekdays in Chinese, for a date field and a date-and-time field alike.
TEST(DatePickerField, TheCalendarNamesMonthsAndWeekdaysInChineseWhateverTheMachinesLocale)
{
    const QLocale before;
    for (const QLocale &machine :
        { QLocale::c(), QLocale(QLocale::English, QLocale::UnitedStates) }) {
        QLocale::setDefault(machine);
        QDateEdit date;
        QDateTimeEdit dateTime;
        for (QDateTimeEdit *field : { static_cast<QDateTimeEdit *>(&date), &dateTime }) {
            SCOPED_TRACE(machine.name().toStdString());
            field->setDate(QDate(2026, 12, 29));
            giveChineseCalendarPopup(field);
            EXPECT_TRUE(field->calendarPopup());
            QCalendarWidget *calendar = field->calendarWidget();
            calendar->setSelectedDate(QDate(2026, 12, 29));
            calendar->setFirstDayOfWeek(Qt::Monday);
            const auto *month
                = calendar->findChild<QToolButton *>(QStringLiteral("qt_calendar_monthbutton"));
            ASSERT_TRUE(month);
            EXPECT_EQ(month->text(), QStringLiteral("十二月"));
            const auto *grid
                = calendar->findChild<QTableView *>(QStringLiteral("qt_calendar_calendarview"));
            ASSERT_TRUE(grid);
            // The header row of the grid, after the week-number column.
            const QAbstractItemModel *model = grid->model();
            QStringList weekdays;
            for (int column = model->columnCount() - 7; column < model->columnCount(); ++column)
                weekdays.append(model->data(model->index(0, column)).toString());
            EXPECT_EQ(
                weekdays, (QStringList { "周一", "周二", "周三", "周四", "周五", "周六", "周日" }));
        }
    }
    QLocale::setDefault(before);
}

} // namespace
