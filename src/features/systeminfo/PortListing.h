#pragma once

#include "features/systeminfo/SystemMetrics.h"
#include "platform/ListeningSockets.h"
#include "platform/PortOwners.h"
#include "platform/ProcessTable.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>

#include <functional>

// The listening TCP ports of the machine with the processes that hold them, every socket that
// `ss -ltn` lists: one whose owner Kelo cannot see (another user's process) is listed as "未知进程"
// with pid 0 and the socket's user.
namespace PortListing {

// "*" for every address (0.0.0.0 and ::), an IPv4 address as it is, an IPv6 one in brackets.
QString displayAddress(const ListeningSockets::Socket &socket);

// One item per (port, pid), and per (port, user) for sockets without a known owner, the first
// socket winning (tcp before tcp6), in port order (stable).
QList<ListeningPortItem> items(const QList<ListeningSockets::Socket> &sockets,
    const QHash<quint64, int> &owners, const std::function<QString(int pid)> &processName,
    const std::function<QString(uint uid)> &userName);

// The owners a listing found, kept by its caller for the next: finding them reads every
// process's open files, which a listing does again only when a socket it did not look for
// appeared or an owner it found has ended.
struct KnownOwners
{
    QSet<quint64> inodes; // looked for, found or not
    QHash<quint64, int> owners;
};

// The ports of the machine, their owners named from the process table.
QList<ListeningPortItem> read(PortOwners &sockets, ProcessTable &table);
QList<ListeningPortItem> read(PortOwners &sockets, ProcessTable &table, KnownOwners &known);

// The items whose port, process name, pid or address holds the search text (trimmed, any case).
QList<ListeningPortItem> filtered(const QList<ListeningPortItem> &items, const QString &search);

} // namespace PortListing
