#pragma once

#include "platform/CoalescedWork.h"
#include "state/NavSection.h"

#include <QPointer>
#include <QString>
#include <QTimer>
#include <QWidget>

class DatabaseProblemView;
class QHBoxLayout;
class GlobalOverlays;
class GlobalSheets;
class KeloState;
class LeftSidebarView;
class ToastView;
class TopBarView;

// The window's content: the top bar above the sidebar and the page of the selected section, the
// toast above everything, and the application's sheets, all showing the window's KeloState, which
// is made before the window and outlives it. The page is built afresh when the section changes and
// when the palette or appearance mode changes; the top bar and the sidebar only redraw.
class RootView final : public QWidget
{
    Q_OBJECT

public:
    static constexpr int minimumWidth = 1060;
    static constexpr int minimumHeight = 680;

    explicit RootView(KeloState &state, QWidget *parent = nullptr);

    KeloState &state() const { return *m_state; }
    TopBarView *topBar() const { return m_topBar; }
    LeftSidebarView *sidebar() const { return m_sidebar; }
    ToastView *toast() const { return m_toast; }
    GlobalSheets *sheets() const { return m_sheets; }
    // The previews laid over the whole window.
    GlobalOverlays *overlays() const { return m_overlays; }
    // Shown in place of the sidebar and the page while the database cannot be used; made the
    // first time it is needed (null before), then kept.
    DatabaseProblemView *databaseProblemView() const { return m_databaseProblem; }

    QWidget *currentPage() const { return m_page; }
    NavSection currentPageSection() const { return m_pageSection; }
    // The current palette's and appearance mode's raw values joined by "_": the page's identity.
    static QString pageIdentity();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showPage(NavSection section);
    void rebuildPageIfThemeChanged();
    void updateToast();
    void showDatabaseProblem();
    void retryDatabase(int waitMs);

    KeloState *m_state = nullptr;
    TopBarView *m_topBar = nullptr;
    LeftSidebarView *m_sidebar = nullptr;
    QWidget *m_pageHost = nullptr;
    QPointer<QWidget> m_page;
    NavSection m_pageSection = NavSection::memos;
    QString m_pageIdentity;
    ToastView *m_toast = nullptr;
    GlobalSheets *m_sheets = nullptr;
    GlobalOverlays *m_overlays = nullptr;
    QHBoxLayout *m_contentRow = nullptr; // the sidebar, the page and the database problem
    DatabaseProblemView *m_databaseProblem = nullptr;
    QTimer *m_databaseRetry = nullptr;
    CoalescedWork m_themeRebuild { [this] { rebuildPageIfThemeChanged(); } };
};
