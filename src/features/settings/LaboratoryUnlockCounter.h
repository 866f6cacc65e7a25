#pragma once

#include <QString>

#include <functional>

// The hidden switch of the about section: ten clicks on the application icon, each within 1.5 s
// of the one before, unlock the laboratory. From the sixth click on a hint counts down the clicks
// still needed. The clock is given (milliseconds), so tests drive the pauses.
class LaboratoryUnlockCounter final
{
public:
    using Clock = std::function<qint64()>;

    static constexpr qint64 pauseMs = 1500; // a pause this long ends a run
    static constexpr int tapsToUnlock = 10;
    static constexpr int firstHintTap = 6;

    struct Tap
    {
        int count = 0; // clicks of the run after this one; 0 once it unlocked
        QString hint; // empty: no hint
        bool unlocked = false;
    };

    explicit LaboratoryUnlockCounter(Clock clock = {});

    Tap tap();
    // Clicks of the current run; 0 once its pause has passed.
    int count() const;

    static QString hintText(int remaining);

private:
    Clock m_clock;
    int m_count = 0;
    qint64 m_lastTapMs = 0;
};
