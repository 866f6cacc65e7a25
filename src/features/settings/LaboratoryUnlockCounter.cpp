/*
 * Counts clicks that follow each other quickly and reports when a run reaches its goal, after
 * which the next run starts from 0.
 */
#include "features/settings/LaboratoryUnlockCounter.h"

#include <QDateTime>

LaboratoryUnlockCounter::LaboratoryUnlockCounter(Clock clock)
    : m_clock(clock ? std::move(clock) : Clock([] { return QDateTime::currentMSecsSinceEpoch(); }))
{ }

int LaboratoryUnlockCounter::count() const
{
    if (m_count > 0 && m_clock() - m_lastTapMs >= pauseMs)
        return 0;
    return m_count;
}

LaboratoryUnlockCounter::Tap LaboratoryUnlockCounter::tap()
{
    const qint64 now = m_clock();
    // count() must run before m_lastTapMs moves: it measures the pause since the previous tap,
    // which would otherwise look like no pause.
    m_count = count() + 1;
    m_lastTapMs = now;
    Tap result;
    if (m_count >= tapsToUnlock) {
        m_count = 0;
        result.unlocked = true;
    } else if (m_count >= firstHintTap) {
        // On the sixth tap the hint names 10 - 6 = 4 clicks.
        result.hint = hintText(tapsToUnlock - m_count);
    }
    result.count = m_count;
    return result;
}

QString LaboratoryUnlockCounter::hintText(int remaining)
{
    return QStringLiteral("再连续点击 %1 次开启实验室").arg(remaining);
}
