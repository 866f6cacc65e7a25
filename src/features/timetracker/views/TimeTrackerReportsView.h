#pragma once

#include <QScrollArea>

class KeloState;
class QWidget;
class TimeTrackerViewModel;

// The reports tab: today's, this week's and this month's time and the record counts, the bars of
// the last seven days and each project's share of the recorded time (a strip with a tooltip per
// segment and one row per project). Read-only; redrawn whenever the time tracker changes.
class TimeTrackerReportsView final : public QScrollArea
{
    Q_OBJECT

public:
    explicit TimeTrackerReportsView(KeloState &state, QWidget *parent = nullptr);

    QWidget *summaryRow() const { return m_summary; }
    QWidget *trendSection() const { return m_trend; }
    QWidget *shareSection() const { return m_share; }
    // The texts of the four cards: title, value, subtitle.
    QStringList cardTexts(int index) const;

    void refresh();

private:
    TimeTrackerViewModel &m_viewModel;
    QWidget *m_summary = nullptr;
    QWidget *m_trend = nullptr;
    QWidget *m_share = nullptr;
};
