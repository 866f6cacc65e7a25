#pragma once

#include <algorithm>

// When a save that failed (a locked database, a full disk) is tried again by itself: after
// firstDelayMs, then twice as long after each further failure, never longer than maxDelayMs. A
// save that works starts the count again.
class SaveRetry final
{
public:
    static constexpr int firstDelayMs = 5000;
    static constexpr int maxDelayMs = 60000;

    // The delay before the next try, after one more failure.
    int nextDelayMs()
    {
        const int delay = m_delayMs;
        m_delayMs = std::min(m_delayMs * 2, maxDelayMs);
        return delay;
    }
    void reset() { m_delayMs = firstDelayMs; }

private:
    int m_delayMs = firstDelayMs;
};
