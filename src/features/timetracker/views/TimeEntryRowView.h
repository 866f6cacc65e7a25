#pragma once

#include "features/timetracker/TimeTrackerRecords.h"

#include <QWidget>

class KeloState;
class QMenu;
class TimeTrackerViewModel;

class PaintedButton;

// One entry of the log: its description (with the billable mark), project and client, tags,
// duration and time range, and its actions: continue timing with the same content, open the
// detail drawer (a click anywhere on the row), open the quick edit sheet and delete.
class TimeEntryRowView final : public QWidget
{
    Q_OBJECT

public:
    TimeEntryRowView(const TimeEntry &entry, KeloState &state, QWidget *parent = nullptr);

    const TimeEntry &entry() const { return m_entry; }
    void setEntry(const TimeEntry &entry);
    bool isHovered() const { return m_hovered; }
    // Whether the drawer is open on this entry.
    bool isSelected() const;
    QString durationText() const;
    QString titleText() const;
    QWidget *playButton() const;
    QWidget *menuButton() const;

    void openDetails();
    void openQuickEdit();
    void continueTiming();
    void removeEntry();
    // The actions menu ("继续此计时", "删除记录") or the context menu ("继续计时", "删除").
    QMenu *createMenu(bool contextMenu);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void placeButtons();
    qreal timeBlockWidth() const;

    TimeEntry m_entry;
    KeloState &m_state;
    TimeTrackerViewModel &m_viewModel;
    bool m_hovered = false;
    PaintedButton *m_play = nullptr;
    PaintedButton *m_more = nullptr;
};
