#pragma once

#include "features/requirements/RequirementsRowItem.h"

#include <QAbstractScrollArea>
#include <QHash>
#include <QList>

class BoardRowWidget;
class RequirementsViewModel;

// The scrolling list of the board's rows. Every row kind has a fixed height, so the list knows
// where each row stands without building it; it builds widgets only for the rows in view and
// hands them to other rows as the list scrolls (10,000 rows cost the widgets of one screen).
// Issue rows are inset by their level (16/34/48/16 points) and 16 points at the trailing side.
class RequirementsBoardView final : public QAbstractScrollArea
{
    Q_OBJECT

public:
    static constexpr int kSpacing = 4;
    static constexpr int kPaddingTop = 10;
    static constexpr int kPaddingBottom = 10;

    explicit RequirementsBoardView(RequirementsViewModel &viewModel, QWidget *parent = nullptr);

    void setRows(QList<RequirementsRowItem> rows);
    const QList<RequirementsRowItem> &rows() const { return m_rows; }

    // The widgets now showing rows, top to bottom.
    QList<BoardRowWidget *> visibleRowWidgets() const;
    // Every row widget made so far (visible or kept for reuse).
    int createdRowWidgetCount() const { return m_created; }
    // The widget showing the row with this id, or null when it is not in view.
    BoardRowWidget *widgetForRow(const QString &id) const;
    int contentHeight() const;
    // The row's rectangle in content coordinates.
    QRect rowRect(int index) const;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    BoardRowWidget *takeWidget(RequirementsRowItem::Kind kind);
    void layoutRows();
    void updateScrollBar();

    RequirementsViewModel &m_viewModel;
    QList<RequirementsRowItem> m_rows;
    QList<int> m_tops; // content y of each row
    QHash<int, BoardRowWidget *> m_visible; // row index -> widget
    QHash<int, QList<BoardRowWidget *>> m_pool; // kind -> idle widgets
    int m_created = 0;
};
