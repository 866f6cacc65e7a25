#pragma once

#include "features/launcher/InstalledApp.h"

#include <QList>
#include <QWidget>

class KeloState;
class QMenu;

// One group of the launcher page: its applications as tiles (icon above a two-line name) in as
// many columns of 96 to 110 points as the width holds, painted by one widget so that hundreds of
// applications cost no widget each. A left click launches the tile's application, a right click
// opens its menu (move between the groups, open, show in the file manager, copy the path).
class AppGridView final : public QWidget
{
    Q_OBJECT

public:
    AppGridView(KeloState &state, QWidget *parent);

    void setApps(const QList<InstalledApp> &apps);
    const QList<InstalledApp> &apps() const { return m_apps; }

    static constexpr int minimumColumnWidth = 96;
    static constexpr int maximumColumnWidth = 110;
    static constexpr int spacing = 16;
    static constexpr int tileHeight = 112;

    int columnCount() const;
    QRect tileRect(int index) const;
    int tileAt(const QPoint &point) const;
    // The menu of a tile, built afresh (the tests call it directly).
    QMenu *menuFor(int index);

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void leaveEvent(QEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    bool event(QEvent *event) override;

private:
    static int columnsFor(int width);
    void launch(int index);

    KeloState &m_state;
    QList<InstalledApp> m_apps;
    int m_hovered = -1;
};
