#pragma once

#include "platform/CoalescedWork.h"

#include <QWidget>

class AppGridView;
class AppsToolbarView;
class ApplicationsViewModel;
class KeloState;
class QLabel;
class QPainter;
class QRectF;

// The page of all applications: the toolbar, the favourites and the other applications as grids
// of tiles (or the empty and no-match messages), and the footer with the application folders and
// the number found. Coming on screen with no applications starts a scan.
class AllAppsMainView final : public QWidget
{
    Q_OBJECT

public:
    AllAppsMainView(KeloState &state, QWidget *parent = nullptr);

    AppsToolbarView *toolbar() const { return m_toolbar; }
    AppGridView *favoritesGrid() const;
    AppGridView *othersGrid() const;
    // What a group shows instead of its grid: empty while it shows the grid.
    QString favoritesMessage() const;
    QString othersMessage() const;
    QString footerCount() const;

protected:
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    struct Group;
    static void paintGroupHeader(QPainter &painter, const QRectF &rect, const Group &group);
    static void paintGroupEmpty(QPainter &painter, const QRectF &rect, const Group &group);
    void paintFooter(QPainter &painter, const QRectF &rect) const;
    void refresh();

    ApplicationsViewModel &m_viewModel;
    AppsToolbarView *m_toolbar = nullptr;
    std::unique_ptr<Group> m_favorites;
    std::unique_ptr<Group> m_others;
    QWidget *m_footer = nullptr;
    CoalescedWork m_refresh { [this] { refresh(); } };

public:
    ~AllAppsMainView() override;
};
