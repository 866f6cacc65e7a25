#include "support/LongestTurn.h"

#include "support/Waiting.h"

#include <optional>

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

bool LongestTurn::runAsATurn(const std::function<void()> &action) const
{
    std::optional<int> ticksAfter;
    QTimer::singleShot(0, this, [&] {
        action();
        ticksAfter = m_ticks;
    });
    return waitFor([&] { return ticksAfter && m_ticks > *ticksAfter; });
}

void LongestTurn::tick()
{
    m_longestMs = std::max(m_longestMs, m_sinceLast.restart());
    ++m_ticks;
}

} // namespace TestSupport
