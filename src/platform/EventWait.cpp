#include "platform/EventWait.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QTimer>

#include <algorithm>

namespace EventWait {

bool until(const std::function<bool()> &done, int timeoutMs)
{
    if (done())
        return true;
    // An event loop of its own rather than processEvents(): the timed form of processEvents
    // returns at once when nothing is pending, which spins, and only a running loop deletes what
    // was handed to deleteLater. The dispatcher says when it is about to sleep again, after the
    // events that woke it were handled: done() is looked at then, and the one timer is the
    // time-out.
    QEventLoop loop;
    QTimer limit;
    limit.setSingleShot(true);
    limit.setTimerType(Qt::PreciseTimer);
    QObject::connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
    QObject::connect(
        QAbstractEventDispatcher::instance(), &QAbstractEventDispatcher::aboutToBlock, &loop, [&] {
            if (done())
                loop.quit();
        });
    limit.start(std::max(0, timeoutMs));
    loop.exec();
    return done();
}

void during(int ms)
{
    until([] { return false; }, ms);
}

} // namespace EventWait
