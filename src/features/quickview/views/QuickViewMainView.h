#pragma once

#include "platform/CoalescedWork.h"

#include <QWidget>

class EmptyStateView;
class KeloState;
class QStackedWidget;
class QuickFileContentView;
class QuickFileTabBarView;
class QuickViewViewModel;

// The page of the quick view section: the tab bar above the pane of the selected file, or, while
// nothing is pinned, an empty state inviting the user to add a file.
class QuickViewMainView final : public QWidget
{
    Q_OBJECT

public:
    explicit QuickViewMainView(KeloState &state, QWidget *parent = nullptr);

    void refresh();
    QuickFileTabBarView *tabBar() const { return m_tabBar; }
    QuickFileContentView *contentView() const { return m_content; }
    EmptyStateView *emptyState() const { return m_empty; }
    bool isEmptyStateShown() const;
    QWidget *emptyStateButton() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QuickViewViewModel &m_viewModel;
    CoalescedWork m_refresh { [this] { refresh(); } };
    QuickFileTabBarView *m_tabBar = nullptr;
    QStackedWidget *m_stack = nullptr;
    QuickFileContentView *m_content = nullptr;
    EmptyStateView *m_empty = nullptr;
};
