/*
 * Feeds the vertical bar's value changes to m_tracking, reports what it returns, and turns the
 * targets it hands back into timed scroll steps. Targets come from attach in the constructor and
 * from update, and both pass through schedule. The steps move the same bar, so they return through
 * the same valueChanged connection.
 */
#include "features/downloads/views/DownloadScrollTracker.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QTimer>

#include <cmath>

DownloadScrollTracker::DownloadScrollTracker(
    QAbstractScrollArea *area, Report report, QObject *parent)
    : QObject(parent)
    , m_area(area)
    , m_report(std::move(report))
{
    connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, [this](int value) {
        if (const auto reported = m_tracking.boundsChanged(value); reported && m_report)
            m_report(reported->first, reported->second);
    });
    connect(area, &QObject::destroyed, this, [this] { m_tracking.detach(); });
    schedule(m_tracking.attach());
}

void DownloadScrollTracker::update(
    const QString &folderPath, const std::optional<double> &targetOffsetY, bool isDataLoading)
{
    schedule(m_tracking.update(folderPath, targetOffsetY, isDataLoading));
}

void DownloadScrollTracker::schedule(const std::optional<double> &target)
{
    if (!target)
        return;
    const double value = *target;
    const int last = DownloadScrollTracking::kStepDelaysMs[2];
    // The value is copied into each timer, so the three steps aim at one offset, and the step with
    // the last delay ends the restore. With this as context, pending steps are dropped when the
    // tracker dies.
    for (int delay : DownloadScrollTracking::kStepDelaysMs) {
        QTimer::singleShot(delay, this, [this, value, delay, last] {
            applyOffset(value);
            if (delay == last)
                m_tracking.restoreEnded();
        });
    }
}

void DownloadScrollTracker::applyOffset(double target)
{
    // The area can be destroyed before a delayed step runs, which leaves the QPointer null.
    if (!m_area)
        return;
    QScrollBar *bar = m_area->verticalScrollBar();
    if (!DownloadScrollTracking::moves(bar->value(), target))
        return;
    // The bar holds whole points and clamps to its range.
    bar->setValue(int(std::lround(target)));
}
