#pragma once

#include "platform/ListeningSockets.h"

#include <QHash>
#include <QList>
#include <QString>

#include <memory>

// The machine's listening TCP sockets and the processes that hold them, as the system
// information lists its ports (over ListeningSockets): the running system's, or a folder laid
// out as /proc (its net/tcp, net/tcp6 and <pid>/fd).
class PortOwners
{
public:
    virtual ~PortOwners() = default;

    // Every listening socket, tcp before tcp6.
    virtual QList<ListeningSockets::Socket> listening() = 0;
    // The pid of the first process found for each inode.
    virtual QHash<quint64, int> ownersOf(const QList<quint64> &inodes) = 0;
    // Whether the process still runs.
    virtual bool isRunning(int pid) = 0;

    static std::shared_ptr<PortOwners> running();
    static std::shared_ptr<PortOwners> inFolder(const QString &procRoot);
};
