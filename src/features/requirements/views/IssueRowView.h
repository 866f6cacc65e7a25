#pragma once

#include "features/requirements/views/RequirementsHeaderRows.h"

class PaintedButton;
class PriorityBadge;
class RequirementsViewModel;
class StatusBadge;

// One issue on the board: its priority and status (each changed in place from its badge's
// menu), identifier chip and title, and a "more" menu ("查看详情与编辑", "删除需求"). A click
// anywhere else opens the issue in the drawer. Selected (the drawer's issue) wins over hovered.
class IssueRowView final : public BoardRowWidget
{
    Q_OBJECT

public:
    IssueRowView(RequirementsViewModel &viewModel, QWidget *parent = nullptr);
    void bind(const RequirementsRowItem &row) override;

    const Issue &issue() const { return m_row.issue; }
    bool isSelected() const;
    bool isHovered() const { return m_hovered; }
    PriorityBadge *priorityBadge() const { return m_priority; }
    StatusBadge *statusBadge() const { return m_status; }
    PaintedButton *moreButton() const { return m_more; }
    QRectF titleRect() const;
    QRectF identifierRect() const;
    QString identifierToolTip() const
    {
        return QStringLiteral("需求编号: ") + m_row.issue.identifier;
    }

    // The colours the row draws with now.
    QColor backgroundColor() const;
    QColor borderColor() const;
    QColor titleColor() const;
    bool isTitleStruckThrough() const { return m_row.issue.status == IssueStatus::canceled; }

protected:
    bool event(QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    void layoutChildren();
    void setHovered(bool hovered);

    RequirementsViewModel &m_viewModel;
    PriorityBadge *m_priority = nullptr;
    StatusBadge *m_status = nullptr;
    PaintedButton *m_more = nullptr;
    bool m_hovered = false;
};
