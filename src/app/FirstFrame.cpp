#include "app/FirstFrame.h"

#include <QEvent>
#include <QTimer>
#include <QWidget>

namespace {

class FirstPaintFilter final : public QObject
{
public:
    FirstPaintFilter(QWidget *window, std::function<void()> work)
        : QObject(window)
        , m_work(std::move(work))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint)
            return false;
        watched->removeEventFilter(this);
        // The paint goes on after this filter and may queue work of its own (the frame's flush,
        // the start-up trace): two turns of the loop put this work after it.
        // The filter is the window's child: a window that goes first takes the work with it.
        QTimer::singleShot(0, this, [this] {
            QTimer::singleShot(0, this, [this] {
                m_work();
                deleteLater();
            });
        });
        return false;
    }

private:
    std::function<void()> m_work;
};

} // namespace

namespace FirstFrame {

void then(QWidget *window, std::function<void()> work)
{
    if (window && work)
        new FirstPaintFilter(window, std::move(work));
}

} // namespace FirstFrame
