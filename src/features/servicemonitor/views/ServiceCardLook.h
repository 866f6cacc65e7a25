#pragma once

#include "features/servicemonitor/MonitoredService.h"

#include <QColor>
#include <QString>

// How a service card shows a run status, read from the theme at the moment it is asked.
struct ServiceStatusLook
{
    QString symbol;
    QString text;
    QColor color; // the badge's text and symbol
    QColor background; // the badge's fill
    QColor dot;
    QColor halo; // invalid: none
    QColor outline;
};

namespace ServiceCardLook {

ServiceStatusLook status(ServiceRunStatus status);

// The delete confirmation's message, which says a running service will be stopped.
QString deleteMessage(const MonitoredService &service);

// A value of the info row as its one line: each line break (a launch command written over
// several lines) shown as " ↵ ", so the line is never drawn cut across.
QString oneLine(const QString &value);

} // namespace ServiceCardLook
