#pragma once

#include "features/timetracker/TimeTrackerRecords.h"

#include <QWidget>

class EmptyStateView;
class KeloState;
class QScrollArea;
class QVBoxLayout;
class TimeTrackerViewModel;

namespace TimeTrackerWidgets {
class SearchBox;
}

// The projects tab: a search over names and clients, the "新建项目" button and one card per
// project with its entry count, total and billable time, a start button and a menu to edit or
// delete it (deleting asks first).
class TimeTrackerProjectsView final : public QWidget
{
    Q_OBJECT

public:
    explicit TimeTrackerProjectsView(KeloState &state, QWidget *parent = nullptr);

    TimeTrackerWidgets::SearchBox *searchBox() const { return m_search; }
    QList<QWidget *> cards() const { return m_cards; }
    bool isEmptyStateShown() const;
    QString emptyStateText() const;

    void openNewProjectSheet();
    void editProject(const TimeProject &project);
    void deleteProject(const TimeProject &project);
    void startProject(const TimeProject &project);

    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    KeloState &m_state;
    TimeTrackerViewModel &m_viewModel;
    TimeTrackerWidgets::SearchBox *m_search = nullptr;
    QScrollArea *m_scroll = nullptr;
    QVBoxLayout *m_list = nullptr;
    EmptyStateView *m_empty = nullptr;
    QList<QWidget *> m_cards;
};
