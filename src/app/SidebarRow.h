#pragma once

#include "core/ui/SidebarBadge.h"

#include <QWidget>

#include <optional>

// One entry of the left sidebar: icon, title and, where the feature has one, its badge, on a
// rounded highlight while selected. The whole padded row takes the click.
class SidebarRow final : public QWidget
{
    Q_OBJECT

public:
    SidebarRow(const QString &iconName, const QString &title, QWidget *parent = nullptr);

    QString title() const { return m_title; }
    bool isSelected() const { return m_selected; }
    void setSelected(bool selected);
    const std::optional<SidebarBadge> &badge() const { return m_badge; }
    void setBadge(const std::optional<SidebarBadge> &badge);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    QString m_iconName;
    QString m_title;
    bool m_selected = false;
    std::optional<SidebarBadge> m_badge;
};
