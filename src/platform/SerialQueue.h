#pragma once

#include <QString>

#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <type_traits>

// A serial queue: work items run one after the other on the queue's own thread.
// sync() waits for its item; calling sync() from inside the same queue is a programming
// error (it would wait for itself) and aborts.
class SerialQueue final
{
public:
    explicit SerialQueue(QString label);
    ~SerialQueue();

    SerialQueue(const SerialQueue &) = delete;
    SerialQueue &operator=(const SerialQueue &) = delete;

    const QString &label() const { return m_label; }
    bool isCurrent() const;

    void async(std::function<void()> work);
    void sync(const std::function<void()> &work);

    // sync() with a result: auto rows = queue.sync([&] { return load(); });
    template<typename Work>
    requires(!std::is_void_v<std::invoke_result_t<Work>>) auto sync(Work &&work)
        -> std::invoke_result_t<Work>
    {
        std::optional<std::invoke_result_t<Work>> result;
        sync(std::function<void()>([&] { result.emplace(work()); }));
        return std::move(*result);
    }

private:
    void run();

    QString m_label;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::deque<std::function<void()>> m_items;
    bool m_stopping = false;
    std::thread m_thread;
};
