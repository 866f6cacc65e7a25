#include "platform/StartupTrace.h"

#include <QEvent>
#include <QObject>
#include <QSocketNotifier>
#include <QTimer>

#include <cstdio>
#include <string>
#include <unistd.h>

namespace {

void say(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

class FirstPaintWatcher final : public QObject
{
public:
    FirstPaintWatcher(QObject *window, std::function<void()> close)
        : QObject(window)
        , m_close(std::move(close))
    {
        window->installEventFilter(this);
        auto *input = new QSocketNotifier(STDIN_FILENO, QSocketNotifier::Read, this);
        connect(input, &QSocketNotifier::activated, this, [this, input] { readInput(input); });
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && !m_painted) {
            m_painted = true;
            watched->removeEventFilter(this);
            // The frame is painted and flushed in the same pass; the line follows it.
            QTimer::singleShot(0, this, [] { say("first-paint"); });
        }
        return false;
    }

private:
    void readInput(QSocketNotifier *input)
    {
        char buffer[256];
        const ssize_t count = ::read(STDIN_FILENO, buffer, sizeof buffer);
        if (count <= 0) {
            input->setEnabled(false);
            return;
        }
        m_input.append(buffer, count);
        if (m_input.find("close\n") != std::string::npos) {
            input->setEnabled(false);
            say("closing");
            m_close();
        }
    }

    std::function<void()> m_close;
    std::string m_input;
    bool m_painted = false;
};

} // namespace

namespace StartupTrace {

bool isEnabled()
{
    return qEnvironmentVariableIntValue("KELO_STARTUP_TRACE") == 1;
}

void watch(QObject *window, std::function<void()> close)
{
    if (isEnabled())
        new FirstPaintWatcher(window, std::move(close));
}

} // namespace StartupTrace
