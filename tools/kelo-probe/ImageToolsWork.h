#pragma once

#include "features/imagetools/ImageToolsViewModel.h"
#include "platform/EventWait.h"

#include <QCoreApplication>

namespace ImageToolsWork {

// Runs the event loop until the image tools' view model has no work in flight: what was just
// asked of it first, and what its last result posted after.
inline void wait(ImageToolsViewModel &vm)
{
    QCoreApplication::processEvents();
    EventWait::until([&vm] { return !vm.hasWorkInFlight(); }, 600000);
    QCoreApplication::processEvents();
}

} // namespace ImageToolsWork
