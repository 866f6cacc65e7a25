#pragma once

#include <QWidget>

class PaintedButton;
class QLineEdit;
class RequirementsViewModel;

// The one-line bar above the board: grouping, status and priority menus, "清空筛选" while a
// filter is active, the search box (every keystroke reloads), the issue count and, in category
// grouping with categories, the button that folds or unfolds every section.
class FilterBarView final : public QWidget
{
    Q_OBJECT

public:
    explicit FilterBarView(RequirementsViewModel &viewModel, QWidget *parent = nullptr);

    PaintedButton *groupingButton() const { return m_grouping; }
    PaintedButton *statusButton() const { return m_status; }
    PaintedButton *priorityButton() const { return m_priority; }
    PaintedButton *clearFiltersButton() const { return m_clearFilters; }
    PaintedButton *clearSearchButton() const { return m_clearSearch; }
    PaintedButton *foldButton() const { return m_fold; }
    QLineEdit *searchField() const { return m_search; }
    QString countText() const;

    // The texts the chips show now.
    QString statusChipText() const;
    QString priorityChipText() const;

    // A narrow page clips the bar rather than growing past the window.
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void buildFilterChips();
    void buildSearchBox();
    void refresh();

    RequirementsViewModel &m_viewModel;
    PaintedButton *m_grouping = nullptr;
    PaintedButton *m_status = nullptr;
    PaintedButton *m_priority = nullptr;
    PaintedButton *m_clearFilters = nullptr;
    QWidget *m_searchBox = nullptr;
    QLineEdit *m_search = nullptr;
    PaintedButton *m_clearSearch = nullptr;
    PaintedButton *m_count = nullptr;
    PaintedButton *m_fold = nullptr;
};
