/*
 * Callers append functions to m_items under m_mutex and one thread takes them out first in, first
 * out; sync() is an async() item that its caller waits for.
 */
#include "platform/SerialQueue.h"

#include <cstdio>
#include <cstdlib>

SerialQueue::SerialQueue(QString label)
    : m_label(std::move(label))
    , m_thread([this] { run(); })
{ }

SerialQueue::~SerialQueue()
{
    {
        std::lock_guard lock(m_mutex);
        // Work already queued still runs before the join returns, since run() leaves only when
        // stopping and empty.
        m_stopping = true;
    }
    m_wake.notify_all();
    if (m_thread.joinable())
        m_thread.join();
}

bool SerialQueue::isCurrent() const
{
    return std::this_thread::get_id() == m_thread.get_id();
}

void SerialQueue::async(std::function<void()> work)
{
    {
        std::lock_guard lock(m_mutex);
        m_items.push_back(std::move(work));
    }
    m_wake.notify_one();
}

void SerialQueue::sync(const std::function<void()> &work)
{
    if (isCurrent()) {
        std::fprintf(
            stderr, "SerialQueue %s: sync() called from inside the queue\n", qPrintable(m_label));
        std::abort();
    }
    std::mutex doneMutex;
    std::condition_variable doneSignal;
    bool done = false;
    async([&] {
        work();
        std::lock_guard lock(doneMutex);
        done = true;
        // Notified with doneMutex still held: the waiter cannot return and destroy these stack
        // variables before the notify is over.
        doneSignal.notify_one();
    });
    std::unique_lock lock(doneMutex);
    doneSignal.wait(lock, [&] { return done; });
}

void SerialQueue::run()
{
    for (;;) {
        std::function<void()> item;
        {
            std::unique_lock lock(m_mutex);
            m_wake.wait(lock, [this] { return m_stopping || !m_items.empty(); });
            if (m_items.empty())
                return; // stopping and drained
            item = std::move(m_items.front());
            m_items.pop_front();
        }
        // Run without m_mutex held, so an item may itself call async().
        item();
    }
}
