#pragma once

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>

#include <chrono>
#include <optional>

// The TCP sockets that listen on this machine, from the kernel's socket diagnostics (the rows of
// /proc/net/tcp and /proc/net/tcp6), and the
// processes that hold them. As `ss -ltp` or `lsof` run by a normal user: a socket whose owner's
// file descriptors Kelo may not read is listed without a pid.
namespace ListeningSockets {

struct Socket
{
    int port = 0;
    QString address; // "0.0.0.0", "127.0.0.1", "::", "::1", "::ffff:127.0.0.1"
    uint uid = 0;
    quint64 inode = 0;
    bool ipv6 = false;

    bool operator==(const Socket &) const = default;
};

// The listening rows (state 0A) of one /proc/net/tcp or tcp6 text, in their order. Rows that
// cannot be read are left out.
QList<Socket> parse(const QByteArray &procNetTcp, bool ipv6);

// Every listening socket of the machine, tcp before tcp6: the kernel's socket diagnostics (as ss
// reads them) for /proc itself, else procRoot's net/tcp and net/tcp6, as in tests.
QList<Socket> all(const QString &procRoot = QStringLiteral("/proc"));

// The pid of the first process found for each inode, in one pass over the processes.
QHash<quint64, int> ownersOf(
    const QList<quint64> &inodes, const QString &procRoot = QStringLiteral("/proc"));

// The pid of the first process found with "socket:[inode]" among its /proc/<pid>/fd entries.
std::optional<int> ownerOf(quint64 inode, const QString &procRoot = QStringLiteral("/proc"));

struct Listener
{
    Socket socket;
    std::optional<int> pid;
};

// The first socket listening on port (tcp before tcp6) and its owner when it can be seen; none
// for a port outside 1-65535 or one nobody listens on.
std::optional<Listener> findListener(int port, const QString &procRoot = QStringLiteral("/proc"));

// The pid of the first owner found of a socket listening on port, tcp before tcp6.
std::optional<int> findListeningPid(int port, const QString &procRoot = QStringLiteral("/proc"));

// Whether something accepts TCP connections at the loopback address on port: a non-blocking
// connect to 127.0.0.1, then to [::1] when refused, within budget in all. False for a port outside
// 1-65535.
bool acceptsConnections(int port, std::chrono::milliseconds budget = std::chrono::milliseconds(35));

} // namespace ListeningSockets
