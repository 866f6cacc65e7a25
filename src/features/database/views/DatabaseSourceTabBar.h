#pragma once

#include "platform/CoalescedWork.h"

#include <QWidget>

class DatabaseSelectionFade;
class DatabaseViewModel;
class KeloState;
class PaintedButton;
class QHBoxLayout;
class QMenu;
class QScrollArea;

// The strip across the top of the database page: one tab per source (a warning marker when its
// file is missing; a context menu to edit or remove it), or a placeholder tab that adds the first
// source; on the right the "管理" menu and "添加数据库".
class DatabaseSourceTabBar final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int barHeight = 46;

    DatabaseSourceTabBar(KeloState &state, QWidget *parent = nullptr);

    void refresh();
    // The items of the "管理" menu and of a tab's context menu (tests call them directly).
    void fillManageMenu(QMenu &menu);
    void fillTabMenu(QMenu &menu, const QString &sourceId);

    // Parts, for tests.
    QList<PaintedButton *> tabs() const { return m_tabs; }
    PaintedButton *placeholderTab() const { return m_placeholder; }
    PaintedButton *manageButton() const { return m_manage; }
    PaintedButton *addButton() const { return m_add; }
    DatabaseSelectionFade *selectionFade() const { return m_selectionFade; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildTabs();

    KeloState &m_state;
    DatabaseViewModel &m_viewModel;
    QScrollArea *m_scroll = nullptr;
    QHBoxLayout *m_tabsLayout = nullptr;
    QList<PaintedButton *> m_tabs;
    QStringList m_tabKeys;
    PaintedButton *m_placeholder = nullptr;
    PaintedButton *m_manage = nullptr;
    PaintedButton *m_add = nullptr;
    DatabaseSelectionFade *m_selectionFade = nullptr;
    CoalescedWork m_refresh { [this] { refresh(); } };
};
