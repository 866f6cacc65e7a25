#pragma once

#include <QElapsedTimer>
#include <QTimer>

#include <algorithm>

namespace TestSupport {

// The longest time the event loop went without turning while it was watched: a timer that
// wants to fire every few milliseconds measures the gaps between its turns.
class TurnWatch final
{
public:
    TurnWatch()
    {
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, &m_timer,
            [this] { m_longestMs = std::max(m_longestMs, m_sinceLastTurn.restart()); });
        m_sinceLastTurn.start();
        m_timer.start();
    }

    qint64 longestMs() const { return m_longestMs; }

private:
    QTimer m_timer;
    QElapsedTimer m_sinceLastTurn;
    qint64 m_longestMs = 0;
};

} // namespace TestSupport
