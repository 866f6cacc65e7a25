#pragma once

#include "features/systeminfo/SystemMetrics.h"

#include <QString>

// The texts of the listening ports card's actions on one port: tooltips, toasts and the
// question asked before the process that holds the port is ended.
namespace PortRowTexts {

QString copyTooltip(const ListeningPortItem &item);
QString openTooltip(const ListeningPortItem &item);
QString terminateTooltip(const ListeningPortItem &item);

QString copiedToast(const ListeningPortItem &item);
QString openingToast(const ListeningPortItem &item);

struct TerminationQuestion
{
    QString title;
    QString message;
    QString confirmTitle;

    bool operator==(const TerminationQuestion &) const = default;
};
TerminationQuestion terminationQuestion(const ListeningPortItem &item);

// "PID: 1234", "PID: —" for a socket whose owner cannot be seen.
QString pidText(const ListeningPortItem &item);

// The line shown instead of the list when it shows nothing: the first listing still running,
// a listing that found no port, or none matches the search.
QString emptyText(bool anyPortListed, bool listingDone);

} // namespace PortRowTexts
