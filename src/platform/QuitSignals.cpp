#include "platform/QuitSignals.h"

#include <QSocketNotifier>

#include <array>
#include <cerrno>
#include <csignal>

#include <fcntl.h>
#include <unistd.h>

namespace {

constexpr std::array kCaught { SIGTERM, SIGINT, SIGHUP };

// The pipe's two ends; -1 until catchSignals().
int g_readEnd = -1;
int g_writeEnd = -1;
// The process that caught: a child between fork and exec runs the handler too, and must not
// speak for its parent through the inherited pipe.
pid_t g_catcher = 0;

extern "C" void writeCaught(int signalNumber)
{
    if (::getpid() != g_catcher)
        return;
    const int saved = errno;
    const auto byte = static_cast<unsigned char>(signalNumber);
    // A full pipe already holds a request to end: losing this one loses nothing.
    [[maybe_unused]] const ssize_t written = ::write(g_writeEnd, &byte, 1);
    errno = saved;
}

} // namespace

void QuitSignals::catchSignals()
{
    if (g_writeEnd >= 0)
        return;
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0)
        return; // the signals keep their defaults: they end the process, as before
    g_readEnd = ends[0];
    g_writeEnd = ends[1];
    g_catcher = ::getpid();
    struct sigaction action
    {
    };
    action.sa_handler = writeCaught;
    sigemptyset(&action.sa_mask);
    // Calls that the signal interrupts go on instead of failing with EINTR.
    action.sa_flags = SA_RESTART;
    for (const int signalNumber : kCaught)
        ::sigaction(signalNumber, &action, nullptr);
}

QuitSignals::QuitSignals(QObject *parent)
    : QObject(parent)
{
    if (g_readEnd < 0)
        return;
    m_notifier = new QSocketNotifier(g_readEnd, QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [this] { readCaught(); });
    // What came before the notifier existed: read once the loop runs, not in the constructor,
    // so the caller has connected to received() by then.
    QMetaObject::invokeMethod(
        this, [this] { readCaught(); }, Qt::QueuedConnection);
}

void QuitSignals::readCaught()
{
    unsigned char bytes[64];
    for (;;) {
        const ssize_t count = ::read(g_readEnd, bytes, sizeof bytes);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            return;
        for (ssize_t index = 0; index < count; ++index)
            emit received(int(bytes[index]));
    }
}
