#pragma once

#include <QObject>
#include <QTimer>

#include <functional>

// A cancellable piece of work for the main thread, run once after a delay (0 ms: on the next
// turn of the event loop). Scheduling again replaces the pending work; destroying the owner
// cancels it.
class DelayedWork final
{
public:
    DelayedWork()
    {
        m_timer.setSingleShot(true);
        // Coarse timers may fire up to 5 % early; these delays are user-visible durations.
        m_timer.setTimerType(Qt::PreciseTimer);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { fire(); });
    }

    void schedule(int delayMs, std::function<void()> work)
    {
        m_work = std::move(work);
        m_timer.start(delayMs);
    }
    void cancel()
    {
        m_timer.stop();
        m_work = nullptr;
    }
    bool isPending() const { return m_timer.isActive(); }
    // How long until the pending work runs, in ms; -1 when none is pending.
    int remainingMs() const { return m_timer.remainingTime(); }

private:
    void fire()
    {
        auto work = std::move(m_work);
        m_work = nullptr;
        if (work)
            work();
    }

    QTimer m_timer;
    std::function<void()> m_work;
};
