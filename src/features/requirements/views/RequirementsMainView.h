#pragma once

#include <QPointer>
#include <QWidget>

class ConfirmationSheet;
class DrawerHost;
class EmptyStateView;
class FilterBarView;
class KeloState;
class PaintedButton;
class ProjectTabBarView;
class RequirementsBoardView;
class RequirementsViewModel;

// The requirements page: project tabs, filter bar, a divider and the board (or, with no issue
// loaded, the empty state). While an issue is open its drawer slides in from the right over a
// 12 % black backdrop that closes it when clicked; the drawer is min(max(G − 240, 420), 580)
// points wide on a page G wide. An issue marked for deletion is confirmed here. Ctrl+N opens the
// new-issue sheet while the page is shown, also from its text fields, but not from a sheet.
class RequirementsMainView final : public QWidget
{
    Q_OBJECT

public:
    explicit RequirementsMainView(KeloState &state, QWidget *parent = nullptr);
    ~RequirementsMainView() override;

    static int drawerWidth(int pageWidth);

    ProjectTabBarView *tabBar() const { return m_tabBar; }
    FilterBarView *filterBar() const { return m_filterBar; }
    RequirementsBoardView *board() const { return m_board; }
    EmptyStateView *emptyState() const { return m_empty; }
    PaintedButton *emptyStateButton() const { return m_emptyButton; }
    ConfirmationSheet *deleteConfirmation() const;
    // The drawer's panel while the drawer is shown (or sliding out), else null.
    QWidget *drawerPanel() const;
    bool isDrawerShown() const;
    // Ends a running slide at once (tests and screenshots).
    void finishDrawerAnimation();

    // Closes the drawer as a click on the backdrop does.
    void closeDrawer();

protected:
    void paintEvent(QPaintEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    void refreshBoard();
    void refreshDrawer();
    void refreshDeletion();
    void newIssueShortcut();

    KeloState &m_state;
    RequirementsViewModel &m_viewModel;
    ProjectTabBarView *m_tabBar = nullptr;
    FilterBarView *m_filterBar = nullptr;
    RequirementsBoardView *m_board = nullptr;
    EmptyStateView *m_empty = nullptr;
    PaintedButton *m_emptyButton = nullptr;
    DrawerHost *m_drawerHost = nullptr;
    QPointer<ConfirmationSheet> m_confirmation;
    QWidget *m_dividerLine = nullptr;
    // Built while an issue is open (the section or the theme changed): the drawer waits for the
    // page's first layout, so a long description is laid out once, at the drawer's real width.
    bool m_drawerWaitsForLayout = false;
};
