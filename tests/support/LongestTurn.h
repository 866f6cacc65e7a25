#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <algorithm>
#include <functional>

namespace TestSupport {

// Watches the calling thread's event loop for as long as it lives: a timer due every few
// milliseconds notes the time between its runs, so a turn of the loop that held the thread (a
// wait on a lock on the window's thread) shows as one long gap. longestMs() is the longest gap
// seen so far; it says nothing about how long the work took in all.
class LongestTurn final : public QObject
{
public:
    LongestTurn();

    qint64 longestMs() const { return m_longestMs; }
    // Runs action as a turn of the event loop of its own and lets the loop turn once more, so
    // that longestMs() has noted it; false when the loop did not come round.
    bool runAsATurn(const std::function<void()> &action) const;

private:
    void tick();

    QTimer m_timer;
    QElapsedTimer m_sinceLast;
    qint64 m_longestMs = 0;
    int m_ticks = 0;
};

} // namespace TestSupport
