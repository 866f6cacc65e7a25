#pragma once

#include "features/memos/MemoStatistics.h"

#include <QDate>
#include <QObject>

#include <atomic>
#include <memory>
#include <optional>

class MemosViewModel;

// The memo statistics of the sub-sidebar and the statistics page, for the memos as last read.
// They are counted on a worker thread, and again only when the memos or the day changed; a
// newer count replaces an older one still going on. changed() says a new count is there.
class MemoStatisticsModel final : public QObject
{
    Q_OBJECT

public:
    static constexpr int kMiniHeatmapLength = 90;

    explicit MemoStatisticsModel(MemosViewModel &viewModel, QObject *parent = nullptr);
    ~MemoStatisticsModel() override;

    // The latest count: at first that of no memos (every day empty). The first call starts the
    // counting; until someone asks, changes of the memos count nothing.
    const MemoStatistics &statistics();
    // Whether statistics() counts the memos and the day as they are now.
    bool isCurrent() const;
    // Starts a count when the memos or the day changed since the last one.
    void refresh();
    // The statistics as they are now, counted here when the latest count is not current (for a
    // caller with no event loop to wait in, such as kelo-probe).
    MemoStatistics current();

signals:
    void changed();

private:
    struct Inputs
    {
        quint64 revision = 0;
        QDate day;
        bool operator==(const Inputs &) const = default;
    };
    Inputs inputsNow() const;

    MemosViewModel &m_viewModel;
    MemoStatistics m_statistics;
    std::optional<Inputs> m_counted; // what m_statistics counts
    std::optional<Inputs> m_requested; // the count going on
    quint64 m_request = 0;
    // Set when the count going on is no longer wanted.
    std::shared_ptr<std::atomic<bool>> m_stop = std::make_shared<std::atomic<bool>>(false);
    bool m_wanted = false;
};
