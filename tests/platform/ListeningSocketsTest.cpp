// The listening sockets of /proc/net/tcp and tcp6 and the processes that hold them.
#include "platform/ListeningSockets.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QSet>
#include <QTemporaryDir>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>

namespace {

const QByteArray kTcp
    = "  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   uid  timeout "
      "inode\n"
      "   0: 00000000:1F90 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 "
      "12345 1 0000000000000000 100 0 0 10 0\n"
      "   1: 0100007F:0CEA 00000000:0000 0A 00000000:00000000 00:00000000 00000000     0        0 "
      "23456 1 0000000000000000 100 0 0 10 0\n"
      "   2: 0100007F:1F90 0100007F:D2C4 01 00000000:00000000 00:00000000 00000000  1000        0 "
      "99999 1 0000000000000000 20 4 30 10 -1\n"
      "   3: garbled\n";

// An IPv6 address is four such words, each reversed by itself: the last word 01000000 gives ::1,
// and FFFF0000 followed by 0100007F gives ::ffff:127.0.0.1. The ports are 8080, 80 (0050) and 8081
// (1F91). Port 8080 stands in both tables with different inodes, which the owner search below
// depends on.
const QByteArray kTcp6
    = "  sl  local_address                         remote_address                        st "
      "tx_queue rx_queue tr tm->when retrnsmt   uid  timeout inode\n"
      "   0: 00000000000000000000000000000000:1F90 00000000000000000000000000000000:0000 0A "
      "00000000:00000000 00:00000000 00000000  1000        0 34567 1 0000000000000000 100 0 0 10 "
      "0\n"
      "   1: 00000000000000000000000001000000:0050 00000000000000000000000000000000:0000 0A "
      "00000000:00000000 00:00000000 00000000  1001        0 45678 1 0000000000000000 100 0 0 10 "
      "0\n"
      "   2: 0000000000000000FFFF00000100007F:1F91 00000000000000000000000000000000:0000 0A "
      "00000000:00000000 00:00000000 00000000     0        0 56789 1 0000000000000000 100 0 0 10 "
      "0\n";

// ASSERT_TRUE needs a function that returns void, and it leaves this helper only: after a failed
// open the calling test is marked failed but goes on.
void writeSocketTable(const QString &path, const QByteArray &bytes)
{
    // QFile creates no folders, so the parents have to exist before the open.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // The bytes are flushed when the file object goes out of scope at the end of the helper, so a
    // reader called afterwards sees the whole table.
    file.write(bytes);
}

// A /proc of two tables and three processes: 42 holds the tcp6 socket of port 8080, 9 the tcp
// socket of port 3306, 7 only a pipe. Nobody visible holds the tcp socket of port 8080.
void makeFakeProc(const QString &root)
{
    writeSocketTable(root + QStringLiteral("/net/tcp"), kTcp);
    writeSocketTable(root + QStringLiteral("/net/tcp6"), kTcp6);
    // The targets imitate what the kernel shows for an open descriptor. "socket:[23456]" is a name
    // and not a path, so these links dangle on purpose, and the number in brackets is what ties a
    // process to a row of the tables.
    const std::pair<QString, QByteArray> links[] = {
        { QStringLiteral("/7/fd/3"), "pipe:[1]" },
        { QStringLiteral("/9/fd/4"), "socket:[23456]" },
        { QStringLiteral("/42/fd/0"), "/dev/null" },
        { QStringLiteral("/42/fd/5"), "socket:[34567]" },
    };
    // Each path begins with a slash and is appended to the root as it is. The fd folder must be
    // made first, since symlink() fails when the parent is missing.
    for (const auto &[path, target] : links) {
        QDir().mkpath(QFileInfo(root + path).absolutePath());
        ASSERT_EQ(::symlink(target.constData(), QFile::encodeName(root + path).constData()), 0);
    }
    // A real /proc also has entries whose names are not numbers. This one gives the scan a folder
    // with an fd subfolder that must not be taken for a process.
    QDir().mkpath(root + QStringLiteral("/self/fd"));
}

} // namespace

TEST(ListeningSockets, ReadsTheListeningRowsOfBothTables)
{
    using ListeningSockets::Socket;
    const QList<Socket> v4 = ListeningSockets::parse(kTcp, false);
    // The fields are port, address, user id, inode and whether the row is IPv6. Lists compare in
    // order, so the rows must come back as the table has them.
    const QList<Socket> expectedV4 {
        { 8080, QStringLiteral("0.0.0.0"), 1000, 12345, false },
        { 3306, QStringLiteral("127.0.0.1"), 0, 23456, false },
    };
    EXPECT_EQ(v4, expectedV4);
    const QList<Socket> v6 = ListeningSockets::parse(kTcp6, true);
    const QList<Socket> expectedV6 {
        { 8080, QStringLiteral("::"), 1000, 34567, true },
        { 80, QStringLiteral("::1"), 1001, 45678, true },
        { 8081, QStringLiteral("::ffff:127.0.0.1"), 0, 56789, true },
    };
    EXPECT_EQ(v6, expectedV6);
    // An empty table, as from a file that could not be read, gives an empty list.
    EXPECT_TRUE(ListeningSockets::parse(QByteArray(), false).isEmpty());
    // The addresses in these rows have 8 hex digits where an IPv6 row has 32, so the flag must
    // make the parser refuse them instead of padding them.
    EXPECT_TRUE(ListeningSockets::parse(kTcp, true).isEmpty()) << "IPv4 rows are no IPv6 rows";
}

TEST(ListeningSockets, FindsTheFirstVisibleOwnerTcpBeforeTcp6)
{
    QTemporaryDir root;
    makeFakeProc(root.path());
    // The two optionals tell three outcomes apart: a listener with a known owner, a listener whose
    // owner is unknown (address but no pid), and no listener at all.
    struct Case
    {
        int port;
        std::optional<int> pid;
        std::optional<QString> address;
    };
    // For 8080 the tcp row with inode 12345 comes first but no link names it, so the search must
    // go on to the tcp6 row with inode 34567, held by 42, and report "::". For 80 no row has an
    // owner, so the listener is still reported, without a pid. 0 and 65536 lie just outside the
    // valid ports; cut to 16 bits, 65536 would turn into 0.
    const Case cases[] = {
        { 8080, 42, QStringLiteral("::") }, // the tcp socket's owner is not visible
        { 3306, 9, QStringLiteral("127.0.0.1") },
        { 80, std::nullopt, QStringLiteral("::1") }, // listening, owner unknown
        { 5432, std::nullopt, std::nullopt },
        { 0, std::nullopt, std::nullopt },
        { 65536, std::nullopt, std::nullopt },
    };
    for (const Case &c : cases) {
        const auto listener = ListeningSockets::findListener(c.port, root.path());
        EXPECT_EQ(listener.has_value(), c.address.has_value()) << c.port;
        if (listener) {
            EXPECT_EQ(listener->socket.address, *c.address) << c.port;
        }
        EXPECT_EQ(ListeningSockets::findListeningPid(c.port, root.path()), c.pid) << c.port;
    }
    // Inode 1 is asked for too, but the one link with that number is pipe:[1]. It must be missing
    // from the answer, which shows that the kind of the link is checked and not just its number.
    const QHash<quint64, int> owners = ListeningSockets::ownersOf({ 23456, 34567, 1 }, root.path());
    EXPECT_EQ(owners, (QHash<quint64, int> { { 23456, 9 }, { 34567, 42 } }));
}

TEST(ListeningSockets, FindsASocketThisProcessListensOn)
{
    const int listener = ::socket(AF_INET, SOCK_STREAM, 0);
    ASSERT_GE(listener, 0);
    // The port stays zero, so the kernel picks a free one at bind() and the test cannot collide
    // with a service on this machine.
    sockaddr_in address {};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(listener, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    // getsockname() reads the length as the room available and writes back the size used. The port
    // it fills in is in network byte order, hence ntohs().
    socklen_t length = sizeof address;
    ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
    const int port = ntohs(address.sin_port);

    // A bound socket has its port but is not in the listening state until listen().
    EXPECT_FALSE(ListeningSockets::findListener(port).has_value()) << "bound, not yet listening";
    ASSERT_EQ(::listen(listener, 4), 0);
    const auto found = ListeningSockets::findListener(port);
    ASSERT_TRUE(found.has_value());
    EXPECT_EQ(found->socket.address, QStringLiteral("127.0.0.1"));
    EXPECT_EQ(found->socket.uid, uint(getuid()));
    // Without a root argument the real /proc is searched, and the owner found must be the test
    // process itself, through its own descriptor.
    EXPECT_EQ(found->pid, int(getpid()));
    EXPECT_EQ(ListeningSockets::findListeningPid(port), int(getpid()));

    ::close(listener);
    // A listener that never took a connection leaves nothing behind when closed, so its row is
    // gone at once.
    EXPECT_FALSE(ListeningSockets::findListeningPid(port).has_value());
}

TEST(ListeningSockets, TheKernelsDiagnosticsListWhatItsTablesShow)
{
    // Listeners of both families of this process, so the lists are not empty.
    const int v4 = ::socket(AF_INET, SOCK_STREAM, 0);
    const int v6 = ::socket(AF_INET6, SOCK_STREAM, 0);
    ASSERT_GE(v4, 0);
    ASSERT_GE(v6, 0);
    sockaddr_in address4 {};
    address4.sin_family = AF_INET;
    address4.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    sockaddr_in6 address6 {};
    address6.sin6_family = AF_INET6;
    address6.sin6_addr = in6addr_loopback;
    ASSERT_EQ(::bind(v4, reinterpret_cast<sockaddr *>(&address4), sizeof address4), 0);
    ASSERT_EQ(::listen(v4, 4), 0);
    // Loopback may have no IPv6 address here. Then bind() fails, listen() is not tried, and the
    // test expects one socket instead of two.
    const bool hasV6 = ::bind(v6, reinterpret_cast<sockaddr *>(&address6), sizeof address6) == 0
        && ::listen(v6, 4) == 0;

    // Only this test's sockets: other processes open and close theirs meanwhile.
    QSet<quint64> ours;
    // The inode fstat() reports for a socket is the same number that the tables and the descriptor
    // links carry, so it picks out this test's rows exactly.
    for (const int fd : { v4, v6 }) {
        struct stat info
        {
        };
        ASSERT_EQ(::fstat(fd, &info), 0);
        ours.insert(quint64(info.st_ino));
    }
    const auto oursOf = [&ours](const QList<ListeningSockets::Socket> &sockets) {
        QList<ListeningSockets::Socket> kept;
        for (const ListeningSockets::Socket &socket : sockets) {
            if (ours.contains(socket.inode))
                kept.append(socket);
        }
        // The two sources may list the sockets in different orders, and list equality depends on
        // order, so both sides are sorted by inode before they are compared.
        std::sort(kept.begin(), kept.end(),
            [](const auto &a, const auto &b) { return a.inode < b.inode; });
        return kept;
    };
    // A table that cannot be opened counts as empty, so the comparison below fails instead of the
    // read.
    const auto readTable = [](const char *path) {
        QFile file(QString::fromLatin1(path));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    };
    const QList<ListeningSockets::Socket> live = ListeningSockets::all();
    const QList<ListeningSockets::Socket> tables
        = ListeningSockets::parse(readTable("/proc/net/tcp"), false)
        + ListeningSockets::parse(readTable("/proc/net/tcp6"), true);
    EXPECT_EQ(oursOf(live), oursOf(tables));
    EXPECT_EQ(oursOf(live).size(), hasV6 ? 2 : 1);
    EXPECT_EQ(oursOf(live).value(0).address, QStringLiteral("127.0.0.1"));
    // tcp before tcp6.
    EXPECT_TRUE(std::is_partitioned(
        live.cbegin(), live.cend(), [](const ListeningSockets::Socket &s) { return !s.ipv6; }));
    ::close(v4);
    ::close(v6);
}

TEST(ListeningSockets, ConnectsToLoopbackListenersOfEitherFamily)
{
    for (const int family : { AF_INET, AF_INET6 }) {
        const int listener = ::socket(family, SOCK_STREAM, 0);
        ASSERT_GE(listener, 0);
        // sockaddr_storage is large enough and aligned for either family; length then says how
        // much of it is used, which bind() checks.
        sockaddr_storage address {};
        socklen_t length = 0;
        if (family == AF_INET) {
            auto *v4 = reinterpret_cast<sockaddr_in *>(&address);
            v4->sin_family = AF_INET;
            v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            length = sizeof *v4;
        } else {
            auto *v6 = reinterpret_cast<sockaddr_in6 *>(&address);
            v6->sin6_family = AF_INET6;
            v6->sin6_addr = in6addr_loopback;
            length = sizeof *v6;
        }
        if (::bind(listener, reinterpret_cast<sockaddr *>(&address), length) != 0) {
            ::close(listener);
            continue; // no IPv6 loopback here
        }
        ASSERT_EQ(::getsockname(listener, reinterpret_cast<sockaddr *>(&address), &length), 0);
        const int port
            = ntohs(family == AF_INET ? reinterpret_cast<sockaddr_in *>(&address)->sin_port
                                      : reinterpret_cast<sockaddr_in6 *>(&address)->sin6_port);
        // Nothing listens yet, and loopback refuses such a connection right away, so the 30
        // seconds are not waited out. The generous limit just keeps a slow machine from failing
        // the test.
        EXPECT_FALSE(ListeningSockets::acceptsConnections(port, std::chrono::seconds(30)));
        ASSERT_EQ(::listen(listener, 4), 0);
        // No accept() is needed: the kernel completes the handshake for connections waiting in the
        // listen queue.
        EXPECT_TRUE(ListeningSockets::acceptsConnections(port, std::chrono::seconds(30)))
            << (family == AF_INET ? "IPv4" : "IPv6");
        ::close(listener);
    }
    // No listener can have these ports, so the answer is false even with the default time limit.
    EXPECT_FALSE(ListeningSockets::acceptsConnections(0));
    EXPECT_FALSE(ListeningSockets::acceptsConnections(65536));
}
