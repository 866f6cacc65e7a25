/*
 * Builds deferred steps and subjects for scenes, and waits by spinning a nested event loop. The
 * returned functions capture this and look the window up when they run, not when they are made.
 */
#include "core/ui/ScreenshotStage.h"

#include <QAbstractAnimation>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QTimer>
#include <QWidget>

#include <algorithm>

std::function<void()> ScreenshotStage::showSection(NavSection section)
{
    return [this, section] { selectSection(section); };
}

std::function<void()> ScreenshotStage::resizeTo(QSize size)
{
    return [this, size] { window()->resize(size); };
}

std::function<void()> ScreenshotStage::animationsEnd()
{
    return [this] { waitForAnimationsUnder(window()); };
}

std::function<QWidget *()> ScreenshotStage::showWindow()
{
    return [this] { return window(); };
}

std::function<QWidget *()> ScreenshotStage::showTopSheet()
{
    return [this] {
        QWidget *sheet = topSheet();
        return sheet ? sheet : window();
    };
}

void ScreenshotStage::waitUntil(const std::function<bool()> &done, int limitMs)
{
    if (done())
        return;
    QDeadlineTimer deadline(limitMs);
    QEventLoop loop;
    QTimer poll;
    // The limit is only checked on a 5 ms tick, after done(). Reaching it ends the wait silently,
    // so a caller that must know tests its condition again.
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done() || deadline.hasExpired())
            loop.quit();
    });
    poll.start(5);
    loop.exec();
}

void ScreenshotStage::waitForAnimationsUnder(QObject *root)
{
    QCoreApplication::processEvents();
    waitUntil([root] {
        if (!root)
            return true;
        const QList<QAbstractAnimation *> animations = root->findChildren<QAbstractAnimation *>();
        // A negative loopCount() means endless. An empty list passes at once; the children are
        // searched again at each check, so animations started meanwhile count too.
        return std::none_of(
            animations.begin(), animations.end(), [](const QAbstractAnimation *animation) {
                return animation->state() == QAbstractAnimation::Running
                    && animation->loopCount() >= 0;
            });
    });
}
