#pragma once

class QDateTimeEdit;

// The date fields' calendar popup in the interface's language whatever the machine's locale: the
// month shown as "十二月" and the weekdays as "周一" … "周日". Every date field that opens a
// calendar is made so through this one call.
void giveChineseCalendarPopup(QDateTimeEdit *field);
