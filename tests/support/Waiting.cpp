#include "support/Waiting.h"

#include "core/images/ImageLoader.h"
#include "platform/WorkerPool.h"

#include <QAbstractAnimation>
#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTest>
#include <QThreadPool>
#include <QTimer>
#include <QWidget>

#include <algorithm>

namespace TestSupport {

namespace {

bool workersBusy()
{
    return QThreadPool::globalInstance()->activeThreadCount() > 0
        || WorkerPool::shared()->activeThreadCount() > 0
        || ImageLoader::shared().pendingCount() > 0;
}

bool animating(const QObject *root)
{
    const QList<QAbstractAnimation *> animations = root->findChildren<QAbstractAnimation *>();
    return std::any_of(animations.cbegin(), animations.cend(),
        [](const QAbstractAnimation *a) { return a->state() == QAbstractAnimation::Running; });
}

bool animationsRunning()
{
    const QWidgetList windows = QApplication::topLevelWidgets();
    return animating(qApp)
        || std::any_of(windows.cbegin(), windows.cend(), [](QWidget *w) { return animating(w); });
}

} // namespace

bool waitFor(const std::function<bool()> &done, int timeoutMs)
{
    return QTest::qWaitFor(done, timeoutMs);
}

bool waitForEvents(const std::function<bool()> &done, int timeoutMs)
{
    const QDeadlineTimer deadline(timeoutMs);
    QTimer wake; // wakes the loop to look at the deadline
    wake.start(100);
    while (!done()) {
        if (deadline.hasExpired())
            return false;
        QAbstractEventDispatcher::instance()->processEvents(QEventLoop::WaitForMoreEvents);
    }
    return true;
}

bool settle(int timeoutMs)
{
    QAbstractEventDispatcher *dispatcher = QAbstractEventDispatcher::instance();
    QDeadlineTimer deadline(timeoutMs);
    while (!deadline.hasExpired()) {
        bool handled = false;
        while (!deadline.hasExpired() && dispatcher->processEvents(QEventLoop::AllEvents))
            handled = true;
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        const bool busy = workersBusy() || animationsRunning();
        if (!busy && !handled)
            return true;
        // Sleep in the event loop while others work, so the workers get the processor.
        if (busy)
            QTest::qWait(5);
    }
    return false;
}

} // namespace TestSupport
