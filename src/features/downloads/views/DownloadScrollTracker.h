#pragma once

#include "features/downloads/DownloadScrollTracking.h"

#include <QObject>
#include <QPointer>

#include <functional>

class QAbstractScrollArea;

// The scroll position tracker of the downloads list and grid: it watches the vertical bar of the
// host's scroll area (its valueChanged is the bounds change), reports each position for the shown
// folder and restores the folder's stored position with three steps (at once, 30 and 80 ms
// later). What to report or restore is DownloadScrollTracking's decision; this object feeds it.
class DownloadScrollTracker final : public QObject
{
    Q_OBJECT

public:
    using Report = std::function<void(const QString &folderPath, double offset)>;

    DownloadScrollTracker(QAbstractScrollArea *area, Report report, QObject *parent = nullptr);

    // The host's inputs, on every refresh.
    void update(
        const QString &folderPath, const std::optional<double> &targetOffsetY, bool isDataLoading);
    const DownloadScrollTracking &tracking() const { return m_tracking; }

private:
    void applyOffset(double target);
    void schedule(const std::optional<double> &target);

    QPointer<QAbstractScrollArea> m_area;
    Report m_report;
    DownloadScrollTracking m_tracking;
};
