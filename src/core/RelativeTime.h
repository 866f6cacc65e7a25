#pragma once

#include "platform/Date.h"

#include <QString>

// The short label of how long ago a date was, as document lists show it: "刚刚" under a minute
// (dates in the future too), whole minutes under an hour ("1分钟前"), whole hours under a day
// ("23小时前"), and otherwise the month and day in local time ("03-07"). The seconds between the
// two dates are truncated toward zero before the thresholds 60, 3600 and 86400 are compared.
QString relativeTimeText(Date date, Date now);
QString relativeTimeText(Date date);
