#include "platform/StartupTrace.h"

#include <QCoreApplication>
#include <QEvent>
#include <QObject>
#include <QSocketNotifier>

#include <cstdio>
#include <ctime>
#include <string>
#include <unistd.h>

namespace {

void write(const char *line)
{
    std::fputs(line, stdout);
    std::fputc('\n', stdout);
    std::fflush(stdout);
}

// Says "first-paint" once the window's first frame is painted and flushed, at the same moment in
// every program: the window's first paint event starts the frame, which is painted and flushed
// before the event that asked for it returns, and a posted event of high priority is the first
// thing handled after it. (A zero timer, as before, came after every event the program had
// posted meanwhile, such as the results of its workers, and so counted their work too.)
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
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            StartupTrace::mark("first paint event");
            QCoreApplication::postEvent(this, new QEvent(kFramePainted), Qt::HighEventPriority);
        }
        return false;
    }

    void customEvent(QEvent *event) override
    {
        if (event->type() != kFramePainted)
            return;
        StartupTrace::mark("first-paint said");
        write("first-paint");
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
            write("closing");
            m_close();
        }
    }

    static constexpr QEvent::Type kFramePainted = QEvent::User;

    std::function<void()> m_close;
    std::string m_input;
};

} // namespace

namespace StartupTrace {

bool isEnabled()
{
    return qEnvironmentVariableIntValue("KELO_STARTUP_TRACE") == 1;
}

void say(const char *line)
{
    if (isEnabled())
        write(line);
}

void mark(const char *what)
{
    static const bool enabled = qEnvironmentVariableIntValue("KELO_STARTUP_MARKS") == 1;
    if (!enabled)
        return;
    const auto milliseconds = [](clockid_t clock) {
        timespec now {};
        clock_gettime(clock, &now);
        return double(now.tv_sec) * 1e3 + double(now.tv_nsec) / 1e6;
    };
    // The calling thread's processor time follows, to tell work from waiting.
    std::fprintf(stderr, "mark %.2f %s (cpu %.1f)\n", milliseconds(CLOCK_MONOTONIC), what,
        milliseconds(CLOCK_THREAD_CPUTIME_ID));
}

void watch(QObject *window, std::function<void()> close)
{
    if (isEnabled())
        new FirstPaintWatcher(window, std::move(close));
}

} // namespace StartupTrace
