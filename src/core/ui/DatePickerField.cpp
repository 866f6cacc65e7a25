#include "core/ui/DatePickerField.h"

#include <QCalendarWidget>
#include <QDateTimeEdit>
#include <QLocale>

void giveChineseCalendarPopup(QDateTimeEdit *field)
{
    const QLocale chinese(QLocale::Chinese, QLocale::China);
    field->setLocale(chinese);
    field->setCalendarPopup(true);
    // The popup is a window of its own, so it takes no locale from the field: it is given one.
    field->calendarWidget()->setLocale(chinese);
}
