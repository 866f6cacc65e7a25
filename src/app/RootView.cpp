#include "app/RootView.h"

#include "app/DatabaseProblemView.h"
#include "app/GlobalOverlays.h"
#include "app/GlobalSheets.h"
#include "app/LeftSidebarView.h"
#include "app/PageFactory.h"
#include "app/TopBarView.h"

#include "state/KeloState.h"

#include "core/DatabaseManager.h"
#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "core/ui/ToastView.h"

#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace {

// The toast's card hangs this far below the window's top edge, under the top bar.
constexpr int kToastTopInset = 56;

// While another program holds the database's lock, the window tries again this often, waiting
// only briefly each time so it stays responsive; a click on the retry button waits a full
// busy timeout.
constexpr int kBusyRetryIntervalMs = 2000;
constexpr int kBusyRetryWaitMs = 100;
constexpr int kRetryWaitMs = 3000;

} // namespace

RootView::RootView(KeloState &state, QWidget *parent)
    : QWidget(parent)
    , m_state(&state)
{
    setMinimumSize(minimumWidth, minimumHeight);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_topBar = new TopBarView(*m_state, this);
    column->addWidget(m_topBar);

    m_contentRow = new QHBoxLayout;
    m_contentRow->setContentsMargins(0, 0, 0, 0);
    m_contentRow->setSpacing(0);
    m_sidebar = new LeftSidebarView(*m_state, this);
    m_contentRow->addWidget(m_sidebar);
    m_pageHost = new QWidget(this);
    auto *pageLayout = new QVBoxLayout(m_pageHost);
    pageLayout->setContentsMargins(0, 0, 0, 0);
    pageLayout->setSpacing(0);
    m_contentRow->addWidget(m_pageHost, 1);
    column->addLayout(m_contentRow, 1);
    m_databaseRetry = new QTimer(this);
    m_databaseRetry->setInterval(kBusyRetryIntervalMs);
    connect(m_databaseRetry, &QTimer::timeout, this, [this] { retryDatabase(kBusyRetryWaitMs); });

    m_toast = new ToastView(this);
    m_toast->setTopInset(kToastTopInset);
    m_toast->raise();

    m_sheets = new GlobalSheets(*m_state, this);
    m_overlays = new GlobalOverlays(*m_state, this, m_toast);

    m_pageIdentity = pageIdentity();
    showPage(m_state->selectedNav());

    connect(m_state, &KeloState::selectedNavChanged, this,
        [this] { showPage(m_state->selectedNav()); });
    connect(m_state, &KeloState::toastChanged, this, &RootView::updateToast);
    // The palette and mode may change together; rebuild once, after both.
    connect(&ThemeManager::shared(), &ThemeManager::changed, this,
        [this] { m_themeRebuild.request(); });
    connect(qGuiApp, &QGuiApplication::applicationStateChanged, this,
        [this](Qt::ApplicationState applicationState) {
            if (applicationState == Qt::ApplicationActive)
                m_state->reloadOnActivation();
        });
    Painting::repaintOnThemeChange(this);
    showDatabaseProblem();
}

QString RootView::pageIdentity()
{
    const ThemeManager &theme = ThemeManager::shared();
    return EnumText::text(theme.currentTheme()) + QLatin1Char('_')
        + EnumText::text(theme.appearanceMode());
}

void RootView::showPage(NavSection section)
{
    if (m_page) {
        // What the old page and the features hold unsaved is written on the way out (a
        // document's save goes on on a worker); what cannot be written stays pending in its
        // view model.
        m_state->startSavingPendingWork();
        // The old page may be the sender of the change that led here: hide it now, delete it
        // once control has left it.
        m_page->hide();
        m_page->setParent(nullptr);
        m_page->deleteLater();
    }
    m_pageSection = section;
    m_page = PageFactory::createPage(section, *m_state, m_pageHost);
    m_pageHost->layout()->addWidget(m_page);
    m_page->show();
    m_toast->raise();
}

void RootView::rebuildPageIfThemeChanged()
{
    const QString identity = pageIdentity();
    if (identity == m_pageIdentity)
        return;
    m_pageIdentity = identity;
    showPage(m_state->selectedNav());
}

void RootView::updateToast()
{
    m_toast->setState(m_state->toastMessage(), m_state->isToastVisible(), m_state->toastKind());
    m_toast->raise();
}

void RootView::showDatabaseProblem()
{
    const std::optional<DatabaseProblem> problem = DatabaseManager::shared().problem();
    if (problem && !m_databaseProblem) {
        // Made only for a database that fails: a usable one starts without it.
        m_databaseProblem = new DatabaseProblemView(this);
        m_databaseProblem->hide();
        m_contentRow->addWidget(m_databaseProblem, 1);
        connect(m_databaseProblem, &DatabaseProblemView::retryRequested, this,
            [this] { retryDatabase(kRetryWaitMs); });
        m_toast->raise();
    }
    m_sidebar->setVisible(!problem);
    m_pageHost->setVisible(!problem);
    if (m_databaseProblem)
        m_databaseProblem->setVisible(problem.has_value());
    if (problem)
        m_databaseProblem->setProblem(*problem);
    if (problem && problem->kind == DatabaseProblem::Kind::busy)
        m_databaseRetry->start();
    else
        m_databaseRetry->stop();
}

void RootView::retryDatabase(int waitMs)
{
    if (!DatabaseManager::shared().reopen(waitMs)) {
        showDatabaseProblem();
        return;
    }
    showDatabaseProblem();
    // Everything was read from no database at all: read it again from the real one.
    m_state->reloadAllData();
}

void RootView::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::panelBackground());
}
