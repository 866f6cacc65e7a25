#pragma once

#include "features/timetracker/TimeTrackerRecords.h"

#include "platform/CoalescedWork.h"

#include <QPointer>
#include <QWidget>

class DrawerHost;
class KeloState;
class TimeEntryDetailDrawerView;
class QScrollArea;
class QStackedLayout;
class QVBoxLayout;
class TimeEntryRowView;
class TimeTrackerTimerBar;
class TimeTrackerViewModel;
class EmptyStateView;

class PaintedButton;

namespace TimeTrackerWidgets {
class SearchBox;
}

// The page of the time tracker section: the header (title, today's time, the tab switcher, and
// on the log tab the project filter and the search), then the tab: the log (timer bar, the card
// of the running entry, and the finished entries by day, built as they scroll into view), the
// reports or the projects. The page keeps no state of its own: everything lives in the view
// model. A tick of the running clock repaints only the clocks.
class TimeTrackerMainView final : public QWidget
{
    Q_OBJECT

public:
    explicit TimeTrackerMainView(KeloState &state, QWidget *parent = nullptr);

    TimeTrackerTimerBar *timerBar() const { return m_timerBar; }
    QWidget *runningCard() const { return m_runningCard; }
    QWidget *tabContent() const { return m_tab; }
    TimeTrackerWidgets::SearchBox *searchBox() const { return m_search; }
    QWidget *filterButton() const;
    bool isEmptyStateShown() const;
    QList<TimeEntryRowView *> rows() const;
    int builtSectionCount() const { return int(m_sections.size()); }
    QString filterLabel() const;
    QString todayLine() const;

    // Reads the view model again (coalesced into one refresh per event-loop turn).
    void refresh();

    // The entry drawer, sliding in at the right edge while an entry is open.
    TimeEntryDetailDrawerView *drawer() const;
    QWidget *dimLayer() const;
    int drawerWidth() const;
    // Ends a running slide at once (screenshots and tests).
    void finishAnimations();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QWidget *buildHeader();
    QWidget *buildLog();
    void showTab();
    void rebuildSections();
    void buildMoreSections();
    void refreshClocks();
    void showFilterMenu();
    void placeTabs();
    void refreshDrawer();

    KeloState &m_state;
    TimeTrackerViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    QWidget *m_header = nullptr;
    QList<PaintedButton *> m_tabButtons;
    PaintedButton *m_filter = nullptr;
    TimeTrackerWidgets::SearchBox *m_search = nullptr;
    QWidget *m_title = nullptr;
    QStackedLayout *m_stack = nullptr;
    QScrollArea *m_log = nullptr;
    QPointer<QWidget> m_tab; // the reports or projects tab, built anew each time it is shown
    std::optional<TimeTrackerViewMode> m_shownMode;
    TimeTrackerTimerBar *m_timerBar = nullptr;
    QWidget *m_runningCard = nullptr;
    EmptyStateView *m_empty = nullptr;
    QVBoxLayout *m_sectionLayout = nullptr;
    QList<QWidget *> m_sections;
    QList<TimeEntryDateGroup> m_groups; // the groups the sections show
    qreal m_builtHeight = 0;
    DrawerHost *m_drawerHost = nullptr;
};
