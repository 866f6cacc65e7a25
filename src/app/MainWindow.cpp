#include "app/MainWindow.h"

#include "app/OutsideClickFilter.h"
#include "app/RootView.h"

#include "state/KeloState.h"

#include "features/imagetools/ImageToolsViewModel.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/Painting.h"
#include "platform/Log.h"

#include <QApplication>
#include <QCloseEvent>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>

namespace {

// How close to the border a press resizes instead of reaching the content.
constexpr qreal kResizeMargin = 5;

Qt::CursorShape cursorFor(Qt::Edges edges)
{
    const bool horizontal = edges & (Qt::LeftEdge | Qt::RightEdge);
    const bool vertical = edges & (Qt::TopEdge | Qt::BottomEdge);
    if (horizontal && vertical) {
        const bool falling = (edges & Qt::LeftEdge && edges & Qt::TopEdge)
            || (edges & Qt::RightEdge && edges & Qt::BottomEdge);
        return falling ? Qt::SizeFDiagCursor : Qt::SizeBDiagCursor;
    }
    return horizontal ? Qt::SizeHorCursor : Qt::SizeVerCursor;
}

} // namespace

MainWindow::MainWindow(KeloState &state, QWidget *parent)
    : QMainWindow(parent)
    , m_state(state)
{
    setWindowFlags(windowFlags() | Qt::FramelessWindowHint);
    setWindowTitle(QStringLiteral("Kelo"));
    // The icon is the application's (set up once, before any window).
    m_rootView = new RootView(state, this);
    setCentralWidget(m_rootView);
    setMinimumSize(RootView::minimumWidth, RootView::minimumHeight);
    resize(defaultWidth, defaultHeight);
    OutsideClickFilter::install();
    Painting::repaintOnThemeChange(this);
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_isEnding && !m_quitConfirmed) {
        // The window ends by itself once what it waits for is written.
        event->ignore();
        return;
    }
    if (m_quitConfirmed) {
        QMainWindow::closeEvent(event);
        return;
    }
    const QStringList unsaved = writePendingWork();
    if (unsaved.isEmpty()) {
        QMainWindow::closeEvent(event);
        return;
    }
    event->ignore();
    if (m_quitQuestion)
        return;
    m_quitQuestion = new ConfirmationSheet(
        { QStringLiteral("确定退出 Kelo？"),
            unsaved.join(u'、') + QStringLiteral("尚未保存，退出后将丢失。"),
            QStringLiteral("退出") },
        this);
    connect(m_quitQuestion, &ConfirmationSheet::confirmed, this, [this] {
        m_quitConfirmed = true;
        // After the sheet has gone: it closes itself once this returns.
        QMetaObject::invokeMethod(
            this, [this] { close(); }, Qt::QueuedConnection);
    });
    m_quitQuestion->open();
}

QStringList MainWindow::writePendingWork(int waitMs)
{
    // A field that stores what was typed when it loses the focus (a size typed into an inspector)
    // does so first, also one in a sheet over the window.
    QWidget *focused = QApplication::focusWidget();
    for (QWidget *holder = focused; holder; holder = holder->parentWidget()) {
        if (holder == this) {
            focused->clearFocus();
            break;
        }
    }
    // Everything pending is written now: an autosave still waiting would go with the process.
    QStringList unsaved
        = waitMs > 0 ? m_state.savePendingWorkWithin(waitMs) : m_state.savePendingWork();
    const ImageToolsViewModel *imageTools = m_state.findViewModel<ImageToolsViewModel>();
    if (const QStringList images = imageTools ? imageTools->unsavedWork() : QStringList();
        !images.isEmpty())
        unsaved.append(QStringLiteral("图片工具中的") + images.join(u'、'));
    return unsaved;
}

void MainWindow::quitWithoutQuestions()
{
    // A second request while the first waits for the database changes nothing.
    if (m_quitConfirmed || m_isEnding)
        return;
    m_isEnding = true;
    if (m_quitQuestion)
        m_quitQuestion->close();
    const QStringList unsaved = writePendingWork(KeloState::sessionEndWaitMs);
    if (!unsaved.isEmpty())
        Log::warning(QStringLiteral("退出时未能保存: ") + unsaved.join(u'、'));
    m_quitConfirmed = true;
    close();
    // The sheets still open over the window go with it.
    QCoreApplication::quit();
}

Qt::Edges MainWindow::resizeEdges(const QSize &size, const QPointF &point, bool maximized)
{
    Qt::Edges edges;
    if (maximized)
        return edges;
    if (point.x() < kResizeMargin)
        edges |= Qt::LeftEdge;
    else if (point.x() >= size.width() - kResizeMargin)
        edges |= Qt::RightEdge;
    if (point.y() < kResizeMargin)
        edges |= Qt::TopEdge;
    else if (point.y() >= size.height() - kResizeMargin)
        edges |= Qt::BottomEdge;
    return edges;
}

void MainWindow::showEvent(QShowEvent *event)
{
    QMainWindow::showEvent(event);
    // The native window sees every pointer event before any widget does, which lets the border
    // resize the window without a frame.
    if (!m_windowFilterInstalled && windowHandle()) {
        windowHandle()->installEventFilter(this);
        m_windowFilterInstalled = true;
    }
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != windowHandle())
        return QMainWindow::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseMove: {
        auto *move = static_cast<QMouseEvent *>(event);
        if (move->buttons() == Qt::NoButton)
            updateResizeCursor(
                resizeEdges(size(), move->position(), isMaximized() || isFullScreen()));
        break;
    }
    case QEvent::MouseButtonPress: {
        auto *press = static_cast<QMouseEvent *>(event);
        const Qt::Edges edges
            = resizeEdges(size(), press->position(), isMaximized() || isFullScreen());
        if (press->button() == Qt::LeftButton && edges && windowHandle()->startSystemResize(edges))
            return true;
        break;
    }
    case QEvent::Leave:
        updateResizeCursor({});
        break;
    default:
        break;
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::updateResizeCursor(Qt::Edges edges)
{
    if (edges == m_cursorEdges)
        return;
    if (m_cursorEdges)
        QGuiApplication::restoreOverrideCursor();
    m_cursorEdges = edges;
    if (edges)
        QGuiApplication::setOverrideCursor(cursorFor(edges));
}

void MainWindow::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::chromeBackground());
}
