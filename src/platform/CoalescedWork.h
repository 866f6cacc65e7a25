#pragma once

#include <QTimer>

#include <functional>

// Main-thread work that any number of requests in one turn of the event loop run once, on the
// next turn: a view told of several changes at once redraws once. Destroying the owner cancels it.
class CoalescedWork final
{
public:
    explicit CoalescedWork(std::function<void()> work)
        : m_work(std::move(work))
    {
        m_timer.setSingleShot(true);
        m_timer.setInterval(0);
        // A single-shot timer is inactive again before it fires, so the work may request itself.
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer, [this] { m_work(); });
    }

    void request()
    {
        if (!m_timer.isActive())
            m_timer.start();
    }
    // For work that has just been done directly: the pending run would repeat it.
    void cancel() { m_timer.stop(); }
    bool isPending() const { return m_timer.isActive(); }

private:
    QTimer m_timer;
    std::function<void()> m_work;
};
