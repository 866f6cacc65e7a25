#pragma once

#include "features/memos/MemoStatistics.h"
#include "platform/CoalescedWork.h"

#include <QScrollArea>
#include <QStringList>

class KeloState;
class MemoHeatmapView;
class MemosViewModel;
class QHBoxLayout;

// The statistics dashboard of the memos page: five record figures, the bars of the last 28
// days, the 266-day heatmap with its legend, and the row of all tags. Read-only; it reads the
// statistics afresh after every change of the memos while it is shown.
class MemoStatsView final : public QScrollArea
{
    Q_OBJECT

public:
    explicit MemoStatsView(KeloState &state, QWidget *parent = nullptr);
    ~MemoStatsView() override;

    void refresh();

    // What is shown, for tests.
    const MemoStatistics &statistics() const { return m_statistics; }
    MemoHeatmapView *heatmap() const { return m_heatmap; }
    QWidget *trendChart() const { return m_trend; }
    QStringList shownTags() const { return m_shownTags; }
    QString heatmapTitle() const;
    QString tagSummary() const;
    // How much the heatmap's squares and the trend's bars shrink in a page of this width
    // (1: full size).
    static qreal scaleForWidth(int pageWidth);

protected:
    void showEvent(QShowEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void scheduleRefresh();
    void rebuildChips(const QStringList &tags);
    void fitToWidth();

    KeloState &m_state;
    MemosViewModel &m_viewModel;
    MemoStatistics m_statistics;
    QWidget *m_figures = nullptr;
    QWidget *m_trend = nullptr;
    MemoHeatmapView *m_heatmap = nullptr;
    QWidget *m_heatmapTitle = nullptr;
    QWidget *m_tagSummary = nullptr;
    QScrollArea *m_chipScroll = nullptr;
    QWidget *m_chipStrip = nullptr;
    QHBoxLayout *m_chipLayout = nullptr;
    QStringList m_shownTags;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
