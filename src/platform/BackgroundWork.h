#pragma once

#include "platform/WorkerPool.h"

#include <QFutureWatcher>
#include <QObject>
#include <QtConcurrent/QtConcurrentRun>

#include <memory>
#include <type_traits>
#include <utility>

// Work run off the main thread, on the program's WorkerPool, whose result is handed back on its
// owner's thread: done(result) runs there once the work is over, unless the owner is gone by then
// (the result is then dropped and done never runs). The owner is a QObject of the calling thread;
// work runs on a worker and must not touch it.
//
//   runInBackground(this, [path] { return decode(path); },
//       [this](const QImage &image) { show(image); });
//
// A BackgroundWork also counts its work in flight, for a busy state:
//
//   m_exports.run(this, [document] { return render(document); },
//       [this](const Rendered &rendered) { ... m_exports.isBusy() ... });
//
// Each returns the work's future, for an owner that waits for its work when it goes.
//
// The count goes back just before done runs (done sees its work over), or when the result is
// dropped with its owner. It belongs to the owner's thread, and stays right when the BackgroundWork
// goes before work it started (a member of the owner).
namespace BackgroundWorkDetail {

// One unit of a count, held until released or destroyed.
class CountedUnit final
{
public:
    explicit CountedUnit(std::shared_ptr<int> count)
        : m_count(std::move(count))
    {
        if (m_count)
            ++*m_count;
    }
    CountedUnit(const CountedUnit &) = delete;
    CountedUnit &operator=(const CountedUnit &) = delete;
    ~CountedUnit() { release(); }

    void release()
    {
        if (m_count)
            --*m_count;
        m_count.reset();
    }

private:
    std::shared_ptr<int> m_count;
};

template<typename Work, typename Done>
auto start(QObject *owner, Work &&work, Done &&done, std::shared_ptr<int> count)
{
    using Result = std::invoke_result_t<std::decay_t<Work> &>;
    auto *watcher = new QFutureWatcher<Result>(owner);
    // Goes with the connection: also when the owner deletes the watcher before it finished.
    auto unit = std::make_shared<CountedUnit>(std::move(count));
    QObject::connect(watcher, &QFutureWatcherBase::finished, owner,
        [watcher, unit, done = std::forward<Done>(done)] {
            watcher->deleteLater();
            unit->release();
            done(watcher->result());
        });
    QFuture<Result> future = QtConcurrent::run(WorkerPool::shared(), std::forward<Work>(work));
    watcher->setFuture(future);
    return future;
}

} // namespace BackgroundWorkDetail

template<typename Work, typename Done>
auto runInBackground(QObject *owner, Work &&work, Done &&done)
{
    return BackgroundWorkDetail::start(
        owner, std::forward<Work>(work), std::forward<Done>(done), {});
}

class BackgroundWork final
{
public:
    BackgroundWork() = default;
    BackgroundWork(const BackgroundWork &) = delete;
    BackgroundWork &operator=(const BackgroundWork &) = delete;

    template<typename Work, typename Done> auto run(QObject *owner, Work &&work, Done &&done)
    {
        return BackgroundWorkDetail::start(
            owner, std::forward<Work>(work), std::forward<Done>(done), m_count);
    }

    int inFlight() const { return *m_count; }
    bool isBusy() const { return *m_count > 0; }

private:
    std::shared_ptr<int> m_count = std::make_shared<int>(0);
};
