#pragma once

#include "features/requirements/IssueEnums.h"

#include <QPointer>
#include <QWidget>

class QMenu;
class QPainter;

// An issue's status as a tinted capsule with its symbol and title. Read-only, or, when
// selectable, a click opens a menu of all statuses and emits statusSelected() with the pick
// (also when it equals the shown value); the caller stores the value and calls setStatus().
// The width follows the title.
class StatusBadge final : public QWidget
{
    Q_OBJECT

public:
    explicit StatusBadge(
        IssueStatus status = IssueStatus::todo, bool selectable = false, QWidget *parent = nullptr);

    IssueStatus status() const { return m_status; }
    void setStatus(IssueStatus status);

    bool isSelectable() const { return m_selectable; }
    void setSelectable(bool selectable);

    QMenu *menu() const; // the open menu, if any

    static QSize badgeSize(IssueStatus status);
    // The badge drawn into rect (rows that paint it without a widget).
    static void paintBadge(QPainter &painter, const QRectF &rect, IssueStatus status);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override { return sizeHint(); }

signals:
    void statusSelected(IssueStatus status);

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;

private:
    void openMenu();

    IssueStatus m_status = IssueStatus::todo;
    bool m_selectable = false;
    QPointer<QMenu> m_menu;
};
