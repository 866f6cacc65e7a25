#pragma once

#include "features/todos/TodoItem.h"
#include "features/todos/views/TodoDetailDrawerView.h"
#include "platform/CoalescedWork.h"

#include <QHash>
#include <QPointer>
#include <QWidget>

class DrawerHost;
class KeloState;
class QLineEdit;
class QScrollArea;
class QVBoxLayout;
class TodoChipButton;
class TodoItemRowView;
class TodoQuickAddBar;
class TodoSubSidebarView;
class TodosViewModel;

// The page of the to-dos section: the sub-sidebar at the left; the header (what is listed and how
// many, search, sort and "管理"), the quick-add bar and the rows of pending and completed to-dos;
// and, while a to-do is open, the detail drawer sliding in over the right edge above a dimming
// layer. The page keeps no state of its own: everything lives in the view model.
class TodosMainView final : public QWidget
{
    Q_OBJECT

public:
    explicit TodosMainView(KeloState &state, QWidget *parent = nullptr);
    ~TodosMainView() override;

    // Reads the view model again; changes are coalesced into one refresh per event-loop turn.
    void refresh();
    void closeDetailDrawer();
    // Ends running animations at once (screenshots and tests).
    void finishAnimations();

    TodoSubSidebarView *subSidebar() const { return m_sidebar; }
    TodoQuickAddBar *quickAddBar() const { return m_quickAdd; }
    TodoDetailDrawerView *drawer() const;
    QLineEdit *searchField() const { return m_search; }
    TodoChipButton *sortMenu() const { return m_sortMenu; }
    TodoChipButton *manageMenu() const { return m_manageMenu; }
    QWidget *dimLayer() const;
    QList<TodoItemRowView *> pendingRows() const;
    QList<TodoItemRowView *> completedRows() const;
    bool isEmptyStateShown() const;
    QString headerTitle() const;
    QString headerSubtitle() const;
    // The drawer's width on the page area right of the sub-sidebar.
    int drawerWidth() const;

protected:
    void hideEvent(QHideEvent *event) override;

private:
    QWidget *buildHeader(QWidget *parent);
    void scheduleRefresh();
    void refreshRows();
    void syncRows(
        QVBoxLayout *layout, QList<TodoItemRowView *> &rows, const QList<TodoItem> &todos);
    void refreshDrawer();

    KeloState &m_state;
    TodosViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    TodoSubSidebarView *m_sidebar = nullptr;
    QWidget *m_area = nullptr;
    QWidget *m_main = nullptr;
    QWidget *m_headerTitle = nullptr;
    QLineEdit *m_search = nullptr;
    TodoChipButton *m_searchClear = nullptr;
    TodoChipButton *m_sortMenu = nullptr;
    TodoChipButton *m_manageMenu = nullptr;
    QScrollArea *m_scroll = nullptr;
    TodoQuickAddBar *m_quickAdd = nullptr;
    QWidget *m_empty = nullptr;
    QWidget *m_pendingBox = nullptr;
    QVBoxLayout *m_pendingLayout = nullptr;
    QWidget *m_completedSection = nullptr;
    TodoChipButton *m_completedHeader = nullptr;
    QWidget *m_completedBox = nullptr;
    QVBoxLayout *m_completedLayout = nullptr;
    QList<TodoItemRowView *> m_pendingRows;
    QList<TodoItemRowView *> m_completedRows;
    DrawerHost *m_drawerHost = nullptr;
};
