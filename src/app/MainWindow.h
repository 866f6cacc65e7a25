#pragma once

#include <QMainWindow>
#include <QPointer>

class ConfirmationSheet;
class KeloState;
class RootView;

// The application's frameless window over the window's state, which the caller makes first and
// keeps until the window is gone: the root view draws its own title area, the top bar moves and
// zooms the window, and the window's edges resize it.
class MainWindow final : public QMainWindow
{
    Q_OBJECT

public:
    static constexpr int defaultWidth = 1200;
    static constexpr int defaultHeight = 780;

    explicit MainWindow(KeloState &state, QWidget *parent = nullptr);

    RootView *rootView() const { return m_rootView; }

    // Ends the window as 退出 does, but asks nothing: what closing writes is written first, what
    // another program's lock refuses is tried again for as long as the end of a session allows
    // (KeloState::sessionEndWaitMs in all, ending as soon as all of it is written), and what still
    // cannot be written is named in the log and left. For a request to end from outside (a
    // logout's SIGTERM, Ctrl-C), which waits for no answer.
    void quitWithoutQuestions();

    // The edges of the window that a point near its border resizes (none inside).
    static Qt::Edges resizeEdges(const QSize &size, const QPointF &point, bool maximized);

protected:
    // Closing quits, once every pending edit is written: with work that could not be written, or
    // unsaved work in the image tools, only once the user has confirmed.
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // Writes every pending edit, the focused field's first; returns what stays unsaved, named
    // for the user. waitMs: how long what a lock refused is tried again (0: once).
    QStringList writePendingWork(int waitMs = 0);
    void updateResizeCursor(Qt::Edges edges);

    KeloState &m_state;
    RootView *m_rootView = nullptr;
    QPointer<ConfirmationSheet> m_quitQuestion;
    bool m_quitConfirmed = false;
    bool m_isEnding = false; // quitWithoutQuestions is waiting for the database
    Qt::Edges m_cursorEdges;
    bool m_windowFilterInstalled = false;
};
