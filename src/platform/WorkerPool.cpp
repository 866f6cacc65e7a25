#include "platform/WorkerPool.h"

#include <QCoreApplication>
#include <QThreadPool>

namespace WorkerPool {

QThreadPool *shared()
{
    // Made once and never deleted: work may still be queued while static objects go.
    static QThreadPool *const pool = [] {
        auto *made = new QThreadPool;
        made->setObjectName(QStringLiteral("Kelo workers"));
        qAddPostRoutine([] { shared()->waitForDone(); });
        return made;
    }();
    return pool;
}

} // namespace WorkerPool
