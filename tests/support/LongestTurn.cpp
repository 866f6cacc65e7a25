#include "support/LongestTurn.h"

namespace TestSupport {

namespace {

constexpr int kTickMs = 10;

} // namespace

LongestTurn::LongestTurn()
{
    m_timer.setTimerType(Qt::PreciseTimer);
    m_timer.setInterval(kTickMs);
    connect(&m_timer, &QTimer::timeout, this, &LongestTurn::tick);
    m_timer.start();
    m_sinceLast.start();
}

void LongestTurn::tick()
{
    m_longestMs = std::max(m_longestMs, m_sinceLast.restart());
}

} // namespace TestSupport
