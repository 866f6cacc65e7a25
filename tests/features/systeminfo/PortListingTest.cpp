// Listening ports from socket tables: addresses, owners, duplicates, order and the search rule.
#include "features/systeminfo/PortListing.h"
#include "features/systeminfo/PortRowTexts.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <unistd.h>

using ListeningSockets::Socket;

namespace {

Socket socket(int port, const char *address, quint64 inode, bool ipv6 = false, uint uid = 1000)
{
    Socket s;
    s.port = port;
    s.address = QLatin1String(address);
    s.inode = inode;
    s.ipv6 = ipv6;
    s.uid = uid;
    return s;
}

QList<ListeningPortItem> listed(const QList<Socket> &sockets, const QHash<quint64, int> &owners)
{
    return PortListing::items(
        sockets, owners, [](int pid) { return QStringLiteral("proc%1").arg(pid); },
        [](uint uid) { return QStringLiteral("user%1").arg(uid); });
}

ListeningPortItem port(qint64 number, const char *address, int pid, const char *name = nullptr)
{
    ListeningPortItem item;
    item.port = number;
    item.address = QLatin1String(address);
    item.pid = pid;
    item.processName = name ? QString::fromUtf8(name) : QStringLiteral("proc%1").arg(pid);
    item.user = QStringLiteral("user1000");
    return item;
}

} // namespace

TEST(PortListing, AddressesAsTheListShowsThem)
{
    const std::tuple<const char *, bool, const char *> cases[] = {
        { "0.0.0.0", false, "*" },
        { "::", true, "*" },
        { "127.0.0.1", false, "127.0.0.1" },
        { "192.168.1.20", false, "192.168.1.20" },
        { "::1", true, "[::1]" },
        { "::ffff:127.0.0.1", true, "[::ffff:127.0.0.1]" },
        { "fe80::1", true, "[fe80::1]" },
    };
    for (const auto &[address, ipv6, shown] : cases)
        EXPECT_EQ(PortListing::displayAddress(socket(80, address, 1, ipv6)), QLatin1String(shown))
            << address;
}

TEST(PortListing, OnePerPortAndProcessInPortOrder)
{
    const QList<Socket> sockets {
        socket(8080, "0.0.0.0", 1), socket(5432, "127.0.0.1", 2),
        socket(3000, "0.0.0.0", 3), // two processes on one port (SO_REUSEPORT)
        socket(3000, "0.0.0.0", 4),
        socket(631, "127.0.0.1", 5, false, 0), // another user's process holds it, unseen
        socket(8080, "::", 6, true), // v6 of the same process
        socket(5432, "::1", 7, true), socket(631, "::1", 8, true, 0), // its v6 twin
        socket(25, "0.0.0.0", 9, false, 0), // a second unseen owner
    };
    const QHash<quint64, int> owners { { 1, 100 }, { 2, 200 }, { 3, 300 }, { 4, 301 }, { 6, 100 },
        { 7, 200 } };
    ListeningPortItem unseenCups = port(631, "127.0.0.1", 0, "未知进程");
    unseenCups.user = QStringLiteral("user0");
    ListeningPortItem unseenMail = port(25, "*", 0, "未知进程");
    unseenMail.user = QStringLiteral("user0");
    const QList<ListeningPortItem> expected {
        unseenMail,
        unseenCups,
        port(3000, "*", 300),
        port(3000, "*", 301),
        port(5432, "127.0.0.1", 200),
        port(8080, "*", 100),
    };
    EXPECT_EQ(listed(sockets, owners), expected);
    EXPECT_TRUE(listed({}, {}).isEmpty());
}

TEST(PortListing, SearchMatchesPortNamePidOrAddressInAnyCase)
{
    const QList<ListeningPortItem> items {
        port(8080, "*", 1, "node"),
        port(5432, "127.0.0.1", 4801, "postgres"),
        port(9222, "[::1]", 7, "Google Chrome"),
        port(3000, "10.0.80.2", 9, "ruby"),
        port(22, "*", 2, "sshd"),
    };
    const auto pids = [](const QList<ListeningPortItem> &found) {
        QList<int> result;
        for (const ListeningPortItem &item : found)
            result.append(item.pid);
        return result;
    };
    const std::pair<const char *, QList<int>> cases[] = {
        { " 80 ", { 1, 4801, 9 } },
        { "CHROME", { 7 } },
        { "", { 1, 4801, 7, 9, 2 } },
        { "  \n", { 1, 4801, 7, 9, 2 } },
        { "::1", { 7 } },
        { "user", {} }, // the user is not searched
        { "tcp", {} },
    };
    for (const auto &[search, expected] : cases)
        EXPECT_EQ(pids(PortListing::filtered(items, QLatin1String(search))), expected) << search;
}

TEST(PortListing, EmptyLineTellsAListingInProgressFromOneThatFoundNothing)
{
    EXPECT_EQ(PortRowTexts::emptyText(false, false), QStringLiteral("正在检测端口监听..."));
    EXPECT_EQ(PortRowTexts::emptyText(false, true), QStringLiteral("没有端口在监听"));
    EXPECT_EQ(PortRowTexts::emptyText(true, true), QStringLiteral("无匹配端口"));
}

TEST(PortListing, KnownOwnersAreLookedForAgainOnlyForANewSocketOrAnEndedOwner)
{
    QTemporaryDir root;
    const QString proc = root.path();
    const auto writeTable = [&](const QByteArray &rows) {
        QDir().mkpath(proc + QStringLiteral("/net"));
        QFile file(proc + QStringLiteral("/net/tcp"));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("  sl  local_address rem_address   st tx_queue rx_queue tr tm->when retrnsmt   "
                   "uid  timeout inode\n"
            + rows);
    };
    const auto row = [](const char *port, const char *inode) {
        return QByteArray("   0: 00000000:") + port
            + " 00000000:0000 0A 00000000:00000000 00:00000000 00000000  1000        0 " + inode
            + " 1 0000000000000000 100 0 0 10 0\n";
    };
    const auto hold = [&](int pid, const char *inode) {
        const QString fd = proc + QStringLiteral("/%1/fd").arg(pid);
        QDir().mkpath(fd);
        ASSERT_EQ(::symlink(QByteArray("socket:[").append(inode).append(']').constData(),
                      QFile::encodeName(fd + QStringLiteral("/3")).constData()),
            0);
    };
    const auto pids = [](const QList<ListeningPortItem> &ports) {
        QList<int> result;
        for (const ListeningPortItem &port : ports)
            result.append(port.pid);
        return result;
    };

    writeTable(row("1F90", "111"));
    hold(40, "111");
    PortListing::KnownOwners known;
    const std::shared_ptr<ProcessTable> table = ProcessTable::inFolder(proc);
    const std::shared_ptr<PortOwners> sockets = PortOwners::inFolder(proc);
    EXPECT_EQ(pids(PortListing::read(*sockets, *table, known)), QList<int> { 40 });

    // Another process holds the same socket too: nothing new, so 40 stays its owner.
    hold(41, "111");
    EXPECT_EQ(pids(PortListing::read(*sockets, *table, known)), QList<int> { 40 });

    // A new socket makes the listing look again (socket 111 then has either holder).
    writeTable(row("1F90", "111") + row("0050", "222"));
    hold(50, "222");
    EXPECT_EQ(pids(PortListing::read(*sockets, *table, known)).value(0), 50);

    // Its owner ended: the socket lives on in the other process that holds it.
    QDir(proc + QStringLiteral("/40")).removeRecursively();
    EXPECT_EQ(pids(PortListing::read(*sockets, *table, known)), (QList<int> { 50, 41 }));
}
