#pragma once

#include "features/systeminfo/DetailedSystemReport.h"
#include "features/systeminfo/SystemProfilerData.h"
#include "features/systeminfo/SystemReportLocalInfo.h"

#include <QDateTime>
#include <QObject>

#include <functional>
#include <memory>
#include <optional>

class SerialQueue;
namespace BoundedCommand {
class Cancellation;
}

// The detailed system report of the machine, kept for the window's life: a fast stage of local
// probes at once on the main thread, and a slow stage (the inventory and the developer tools) on
// the service's own queue, merged back on the main thread. A load within 5 s of the last
// completed one is skipped unless forced. When the service goes (the window closes, Kelo quits)
// the slow stage's running programs are killed at once and it gives up without applying anything.
// The system information feature keeps the one service; the probe and tests make their own.
class DetailedSystemReportService final : public QObject
{
    Q_OBJECT

public:
    static constexpr double kReloadSeconds = 5.0;

    // What the slow stage gathers; the input is taken on the main thread. The cancellation comes
    // when the service goes: the stage ends its programs with it and returns at once.
    struct SlowStage
    {
        SystemProfilerRawData profilerData;
        QList<DevToolReportItem> devTools;
    };
    using Inventory = std::function<SlowStage(const DetailedSystemReport &fastStage,
        const QList<SystemReportLocalInfo::Screen> &screens,
        const BoundedCommand::Cancellation &cancellation)>;

    struct Options
    {
        SystemReportLocalInfo::Sources localSources = SystemReportLocalInfo::liveSources();
        Inventory inventory = liveInventory();
        std::function<QDateTime()> now = [] { return QDateTime::currentDateTime(); };
    };

    // Runs the fast stage at once.
    explicit DetailedSystemReportService(QObject *parent = nullptr);
    explicit DetailedSystemReportService(Options options, QObject *parent = nullptr);
    ~DetailedSystemReportService() override;

    const DetailedSystemReport &report() const { return m_report; }
    bool isLoading() const { return m_isLoading; }
    const std::optional<QDateTime> &lastUpdated() const { return m_lastUpdated; }
    // Slow stages started and not yet applied.
    int loadsInFlight() const { return m_loadsInFlight; }

    // Skipped when not forced and the last load completed less than 5 s ago (or later than now).
    void loadReport(bool forceRefresh);
    void collectLocalInfo();
    void applyProfilerData(
        const SystemProfilerRawData &raw, const QList<DevToolReportItem> &devTools);

    // The service kept with owner for owner's life, made on first use as its child: the system
    // information feature keeps it with the window's monitor, so the report and its 5 s rule
    // outlive every sheet.
    static DetailedSystemReportService &keptBy(QObject &owner);

    // The Linux inventory with the developer tools, every program bounded by 5 s.
    static Inventory liveInventory();

signals:
    void changed();
    void reportChanged();
    void loadingChanged(bool isLoading);
    // A load's result was applied.
    void loaded();

private:
    void setReport(DetailedSystemReport report);
    void setLoading(bool loading);

    Options m_options;
    DetailedSystemReport m_report;
    bool m_isLoading = false;
    std::optional<QDateTime> m_lastUpdated;
    int m_loadsInFlight = 0;
    // Cancelled as the service goes: the running slow stage stops and the queued ones do nothing.
    std::shared_ptr<BoundedCommand::Cancellation> m_cancellation;
    // Last: it drains before the rest goes, and a result it posts dies with this object.
    std::unique_ptr<SerialQueue> m_queue;
};
