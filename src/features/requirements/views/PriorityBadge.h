#pragma once

#include "features/requirements/IssueEnums.h"

#include <QPointer>
#include <QWidget>

class QMenu;
class QPainter;

// An issue's priority as a tinted 20 × 20 square with its one-character title, tooltip
// "优先级: <title>". Read-only, or, when selectable, a click opens a menu of all priorities and
// emits prioritySelected() with the pick (also when it equals the shown value); the caller
// stores the value and calls setPriority().
class PriorityBadge final : public QWidget
{
    Q_OBJECT

public:
    explicit PriorityBadge(IssuePriority priority = IssuePriority::none, bool selectable = false,
        QWidget *parent = nullptr);

    IssuePriority priority() const { return m_priority; }
    void setPriority(IssuePriority priority);

    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable);

    // The open menu, if any.
    QMenu *menu() const;

    static QString toolTipText(IssuePriority priority);
    // The badge drawn into rect (rows that paint it without a widget).
    static void paintBadge(QPainter &painter, const QRectF &rect, IssuePriority priority);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void prioritySelected(IssuePriority priority);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void openMenu();

    IssuePriority m_priority = IssuePriority::none;
    bool m_selectable = false;
    QPointer<QMenu> m_menu;
};
