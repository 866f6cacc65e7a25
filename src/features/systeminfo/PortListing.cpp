#include "features/systeminfo/PortListing.h"

#include "features/systeminfo/ProcessListing.h"
#include "platform/ProcessSignals.h"

#include <algorithm>
#include <set>
#include <tuple>

namespace PortListing {

QString displayAddress(const ListeningSockets::Socket &socket)
{
    if (socket.address == QLatin1String("0.0.0.0") || socket.address == QLatin1String("::")
        || socket.address.isEmpty())
        return QStringLiteral("*");
    if (socket.ipv6)
        return QLatin1Char('[') + socket.address + QLatin1Char(']');
    return socket.address;
}

QList<ListeningPortItem> items(const QList<ListeningSockets::Socket> &sockets,
    const QHash<quint64, int> &owners, const std::function<QString(int pid)> &processName,
    const std::function<QString(uint uid)> &userName)
{
    QList<ListeningPortItem> result;
    // An unseen owner counts once per port and user: its tcp and tcp6 sockets are one row, as a
    // known process's are.
    std::set<std::tuple<int, int, uint>> seen;
    for (const ListeningSockets::Socket &socket : sockets) {
        const auto owner = owners.constFind(socket.inode);
        const int pid = owner == owners.cend() ? 0 : *owner;
        const std::tuple<int, int, uint> key { socket.port, pid, pid == 0 ? socket.uid : 0 };
        if (!seen.insert(key).second)
            continue;
        ListeningPortItem item;
        item.port = socket.port;
        item.address = displayAddress(socket);
        item.processName = pid == 0 ? QString() : processName(pid);
        if (item.processName.isEmpty())
            item.processName = QStringLiteral("未知进程");
        item.pid = pid;
        item.user = userName(socket.uid);
        result.append(item);
    }
    std::stable_sort(result.begin(), result.end(),
        [](const ListeningPortItem &a, const ListeningPortItem &b) { return a.port < b.port; });
    return result;
}

QList<ListeningPortItem> read(PortOwners &ports, ProcessTable &table)
{
    KnownOwners none;
    return read(ports, table, none);
}

QList<ListeningPortItem> read(PortOwners &ports, ProcessTable &table, KnownOwners &known)
{
    const QList<ListeningSockets::Socket> sockets = ports.listening();
    QList<quint64> inodes;
    inodes.reserve(sockets.size());
    bool lookAgain = false;
    for (const ListeningSockets::Socket &socket : sockets) {
        inodes.append(socket.inode);
        lookAgain = lookAgain || !known.inodes.contains(socket.inode);
    }
    for (auto it = known.owners.cbegin(); !lookAgain && it != known.owners.cend(); ++it)
        lookAgain = !ports.isRunning(it.value());
    if (lookAgain) {
        known.inodes = QSet<quint64>(inodes.cbegin(), inodes.cend());
        known.owners = ports.ownersOf(inodes);
    }
    QHash<uint, QString> users;
    return items(
        sockets, known.owners,
        [&table](int pid) { return ProcessListing::processName(table, pid); },
        [&users](uint uid) {
            auto known = users.constFind(uid);
            if (known == users.cend())
                known = users.insert(uid, ProcessSignals::userName(uid));
            return *known;
        });
}

QList<ListeningPortItem> filtered(const QList<ListeningPortItem> &items, const QString &search)
{
    const QString query = search.trimmed().toLower();
    if (query.isEmpty())
        return items;
    QList<ListeningPortItem> result;
    for (const ListeningPortItem &item : items) {
        if (QString::number(item.port).contains(query) || item.processName.toLower().contains(query)
            || QString::number(item.pid).contains(query) || item.address.toLower().contains(query))
            result.append(item);
    }
    return result;
}

} // namespace PortListing
