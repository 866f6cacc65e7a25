#pragma once

#include "platform/CoalescedWork.h"
#include "state/NavSection.h"

#include <QList>
#include <QWidget>

class KeloState;
class QScrollArea;
class QVBoxLayout;
class SidebarRow;

// The 220-point navigation column: the visible sections in the user's order with their live
// badges, and the settings entry at the bottom. It keeps no state; a click only sets the
// selected section.
class LeftSidebarView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int sidebarWidth = 220;

    explicit LeftSidebarView(KeloState &state, QWidget *parent = nullptr);

    // The listed sections, top to bottom (the settings entry is not among them).
    QList<NavSection> listedSections() const { return m_listed; }
    SidebarRow *rowFor(NavSection section) const;
    SidebarRow *settingsRow() const { return m_settingsRow; }

    // Brings the rows in line with the state now (normally coalesced per event-loop turn).
    void refresh();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void rebuildRows();
    void scheduleRefresh();

    KeloState &m_state;
    QScrollArea *m_scrollArea = nullptr;
    QVBoxLayout *m_rowsLayout = nullptr;
    QList<NavSection> m_listed;
    QList<SidebarRow *> m_rows;
    SidebarRow *m_settingsRow = nullptr;
    QWidget *m_trailingEdge = nullptr;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
