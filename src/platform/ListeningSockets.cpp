#include "platform/ListeningSockets.h"

#include <QFile>
#include <QHash>

#include <arpa/inet.h>
#include <cerrno>
#include <dirent.h>
#include <fcntl.h>
#include <linux/inet_diag.h>
#include <linux/netlink.h>
#include <linux/sock_diag.h>
#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <functional>
#include <vector>

namespace ListeningSockets {
namespace {

const QByteArray kListenState = QByteArrayLiteral("0A");

std::optional<quint32> hexWord(const QByteArray &text)
{
    bool ok = false;
    const quint32 value = text.toUInt(&ok, 16);
    return ok ? std::optional<quint32>(value) : std::nullopt;
}

// The kernel prints an address as its 32-bit words in the machine's byte order.
std::optional<QString> addressText(const QByteArray &hex, bool ipv6)
{
    const qsizetype words = ipv6 ? 4 : 1;
    if (hex.size() != words * 8)
        return std::nullopt;
    std::array<unsigned char, 16> bytes {};
    for (qsizetype i = 0; i < words; ++i) {
        const std::optional<quint32> word = hexWord(hex.mid(i * 8, 8));
        if (!word)
            return std::nullopt;
        std::memcpy(bytes.data() + i * 4, &*word, 4);
    }
    char text[INET6_ADDRSTRLEN] = {};
    if (!inet_ntop(ipv6 ? AF_INET6 : AF_INET, bytes.data(), text, sizeof text))
        return std::nullopt;
    return QString::fromLatin1(text);
}

std::optional<Socket> parseRow(const QByteArray &line, bool ipv6)
{
    // sl local_address rem_address st tx_queue:rx_queue tr:tm->when retrnsmt uid timeout inode
    const QList<QByteArray> fields = line.simplified().split(' ');
    if (fields.size() < 10 || fields[3] != kListenState)
        return std::nullopt;
    const QList<QByteArray> local = fields[1].split(':');
    if (local.size() != 2)
        return std::nullopt;
    const std::optional<QString> address = addressText(local[0], ipv6);
    const std::optional<quint32> port = hexWord(local[1]);
    bool uidOk = false;
    bool inodeOk = false;
    const uint uid = fields[7].toUInt(&uidOk);
    const quint64 inode = fields[9].toULongLong(&inodeOk);
    if (!address || !port || *port > 65535 || !uidOk || !inodeOk)
        return std::nullopt;
    return Socket { int(*port), *address, uid, inode, ipv6 };
}

QByteArray readProcFile(const QString &path)
{
    // /proc files report no size: read until the end.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

QList<Socket> listeningOn(int port, const QString &procRoot)
{
    QList<Socket> found;
    for (const Socket &socket : all(procRoot)) {
        if (socket.port == port)
            found.append(socket);
    }
    return found;
}

enum class Connect { accepted, refused, failed };

Connect tryConnect(int family, int port, std::chrono::steady_clock::time_point deadline)
{
    const int fd = ::socket(family, SOCK_STREAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return Connect::failed;
    sockaddr_storage address {};
    socklen_t length = 0;
    if (family == AF_INET) {
        auto *v4 = reinterpret_cast<sockaddr_in *>(&address);
        v4->sin_family = AF_INET;
        v4->sin_port = htons(quint16(port));
        v4->sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        length = sizeof *v4;
    } else {
        auto *v6 = reinterpret_cast<sockaddr_in6 *>(&address);
        v6->sin6_family = AF_INET6;
        v6->sin6_port = htons(quint16(port));
        v6->sin6_addr = in6addr_loopback;
        length = sizeof *v6;
    }
    Connect result = Connect::failed;
    if (::connect(fd, reinterpret_cast<sockaddr *>(&address), length) == 0) {
        result = Connect::accepted;
    } else if (errno == ECONNREFUSED) {
        result = Connect::refused;
    } else if (errno == EINPROGRESS) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        pollfd entry { fd, POLLOUT, 0 };
        if (left.count() > 0 && ::poll(&entry, 1, int(left.count())) > 0) {
            int error = 0;
            socklen_t size = sizeof error;
            if (::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &size) == 0)
                result = error == 0         ? Connect::accepted
                    : error == ECONNREFUSED ? Connect::refused
                                            : Connect::failed;
        }
    }
    ::close(fd);
    return result;
}

} // namespace

bool acceptsConnections(int port, std::chrono::milliseconds budget)
{
    if (port < 1 || port > 65535)
        return false;
    const auto deadline = std::chrono::steady_clock::now() + budget;
    const Connect v4 = tryConnect(AF_INET, port, deadline);
    if (v4 == Connect::accepted)
        return true;
    return v4 == Connect::refused && tryConnect(AF_INET6, port, deadline) == Connect::accepted;
}

QList<Socket> parse(const QByteArray &procNetTcp, bool ipv6)
{
    QList<Socket> sockets;
    const QList<QByteArray> lines = procNetTcp.split('\n');
    for (qsizetype i = 1; i < lines.size(); ++i) { // the first line is the header
        if (const std::optional<Socket> socket = parseRow(lines[i], ipv6))
            sockets.append(*socket);
    }
    return sockets;
}

namespace {

// The listening TCP sockets of one family as the kernel's socket diagnostics tell them (what ss
// asks): only the listening table is walked, where reading /proc/net/tcp walks every connection's
// hash bucket again at each read. None when the kernel does not answer.
std::optional<QList<Socket>> listeningByNetlink(int family)
{
    const int fd = ::socket(AF_NETLINK, SOCK_DGRAM | SOCK_CLOEXEC, NETLINK_SOCK_DIAG);
    if (fd < 0)
        return std::nullopt;
    struct
    {
        nlmsghdr header;
        inet_diag_req_v2 request;
    } message {};
    message.header.nlmsg_len = sizeof message;
    message.header.nlmsg_type = SOCK_DIAG_BY_FAMILY;
    message.header.nlmsg_flags = NLM_F_REQUEST | NLM_F_DUMP;
    message.request.sdiag_family = quint8(family);
    message.request.sdiag_protocol = IPPROTO_TCP;
    message.request.idiag_states = 1u << TCP_LISTEN;
    sockaddr_nl kernel {};
    kernel.nl_family = AF_NETLINK;
    if (::sendto(
            fd, &message, sizeof message, 0, reinterpret_cast<sockaddr *>(&kernel), sizeof kernel)
        < 0) {
        ::close(fd);
        return std::nullopt;
    }
    QList<Socket> sockets;
    alignas(nlmsghdr) char buffer[32768];
    bool done = false;
    bool failed = false;
    while (!done && !failed) {
        const ssize_t length = ::recv(fd, buffer, sizeof buffer, 0);
        if (length < 0 && errno == EINTR)
            continue;
        if (length <= 0) {
            failed = true;
            break;
        }
        int left = int(length);
        // NLMSG_OK spelled out, its length compared unsigned only once it is known not negative.
        const auto fits = [](const nlmsghdr *header, int left) {
            return left >= int(sizeof(nlmsghdr)) && header->nlmsg_len >= sizeof(nlmsghdr)
                && header->nlmsg_len <= unsigned(left);
        };
        for (auto *header = reinterpret_cast<nlmsghdr *>(buffer); fits(header, left);
             header = NLMSG_NEXT(header, left)) {
            if (header->nlmsg_type == NLMSG_DONE) {
                done = true;
                break;
            }
            if (header->nlmsg_type == NLMSG_ERROR) {
                failed = true;
                break;
            }
            if (header->nlmsg_len < NLMSG_LENGTH(sizeof(inet_diag_msg)))
                continue;
            const auto *diag = static_cast<const inet_diag_msg *>(NLMSG_DATA(header));
            char text[INET6_ADDRSTRLEN] = {};
            if (!inet_ntop(family, diag->id.idiag_src, text, sizeof text))
                continue;
            sockets.append(Socket { int(ntohs(diag->id.idiag_sport)), QString::fromLatin1(text),
                diag->idiag_uid, diag->idiag_inode, family == AF_INET6 });
        }
    }
    ::close(fd);
    if (failed)
        return std::nullopt;
    return sockets;
}

} // namespace

QList<Socket> all(const QString &procRoot)
{
    if (procRoot == QLatin1String("/proc")) {
        std::optional<QList<Socket>> v4 = listeningByNetlink(AF_INET);
        std::optional<QList<Socket>> v6 = v4 ? listeningByNetlink(AF_INET6) : std::nullopt;
        if (v4 && v6)
            return *v4 + *v6;
    }
    QList<Socket> sockets = parse(readProcFile(procRoot + QStringLiteral("/net/tcp")), false);
    sockets += parse(readProcFile(procRoot + QStringLiteral("/net/tcp6")), true);
    return sockets;
}

namespace {

// One pass over the processes, relative to the open /proc folder (no path is built per file
// descriptor). With a uid, only that user's processes are read: a socket's uid in /proc/net/tcp
// is its creator's, and the processes of other users are skipped without opening their fds.
void findOwners(DIR *processes, const QHash<QByteArray, quint64> &wanted, std::optional<uint> uid,
    QHash<quint64, int> &owners)
{
    const int root = dirfd(processes);
    rewinddir(processes);
    // Newest processes first: a service that was just started is found after a few of them,
    // and the pass ends once every socket has its owner.
    std::vector<int> pids;
    while (const dirent *process = readdir(processes)) {
        bool isPid = false;
        const int pid
            = QByteArray::fromRawData(process->d_name, qsizetype(std::strlen(process->d_name)))
                  .toInt(&isPid);
        if (isPid && pid > 0)
            pids.push_back(pid);
    }
    std::sort(pids.begin(), pids.end(), std::greater<>());
    char link[64];
    for (const int pid : pids) {
        if (owners.size() >= wanted.size())
            break;
        const QByteArray name = QByteArray::number(pid);
        if (uid) {
            struct stat info;
            if (fstatat(root, name.constData(), &info, 0) != 0 || info.st_uid != *uid)
                continue;
        }
        const int fdFolderFd
            = openat(root, (name + "/fd").constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fdFolderFd < 0)
            continue; // another user's process, or gone meanwhile
        DIR *fds = fdopendir(fdFolderFd);
        if (!fds) {
            close(fdFolderFd);
            continue;
        }
        while (const dirent *fd = readdir(fds)) {
            if (fd->d_name[0] == '.')
                continue;
            const ssize_t length = readlinkat(fdFolderFd, fd->d_name, link, sizeof link);
            if (length < 9 || std::memcmp(link, "socket:[", 8) != 0)
                continue;
            const auto match = wanted.constFind(QByteArray::fromRawData(link, length));
            if (match != wanted.cend() && !owners.contains(match.value()))
                owners.insert(match.value(), pid);
        }
        closedir(fds); // closes fdFolderFd
    }
}

QHash<quint64, int> owners(
    const QList<quint64> &inodes, const QString &procRoot, std::optional<uint> uid)
{
    QHash<quint64, int> found;
    QHash<QByteArray, quint64> wanted;
    for (quint64 inode : inodes) {
        if (inode != 0)
            wanted.insert("socket:[" + QByteArray::number(inode) + ']', inode);
    }
    if (wanted.isEmpty())
        return found;
    DIR *processes = opendir(QFile::encodeName(procRoot).constData());
    if (!processes)
        return found;
    if (uid)
        findOwners(processes, wanted, uid, found);
    // A socket handed to a process of another user (or none found among its creator's): all.
    if (found.size() < wanted.size())
        findOwners(processes, wanted, std::nullopt, found);
    closedir(processes);
    return found;
}

} // namespace

QHash<quint64, int> ownersOf(const QList<quint64> &inodes, const QString &procRoot)
{
    return owners(inodes, procRoot, std::nullopt);
}

std::optional<int> ownerOf(quint64 inode, const QString &procRoot)
{
    const QHash<quint64, int> owners = ownersOf({ inode }, procRoot);
    const auto owner = owners.constFind(inode);
    return owner == owners.cend() ? std::nullopt : std::optional<int>(owner.value());
}

std::optional<Listener> findListener(int port, const QString &procRoot)
{
    if (port < 1 || port > 65535)
        return std::nullopt;
    const QList<Socket> sockets = listeningOn(port, procRoot);
    if (sockets.isEmpty())
        return std::nullopt;
    QList<quint64> inodes;
    std::optional<uint> uid = sockets.first().uid;
    for (const Socket &socket : sockets) {
        inodes.append(socket.inode);
        if (socket.uid != *uid)
            uid.reset();
    }
    const QHash<quint64, int> found = owners(inodes, procRoot, uid);
    for (const Socket &socket : sockets) {
        const auto owner = found.constFind(socket.inode);
        if (owner != found.cend())
            return Listener { socket, owner.value() };
    }
    return Listener { sockets.first(), std::nullopt };
}

std::optional<int> findListeningPid(int port, const QString &procRoot)
{
    const std::optional<Listener> listener = findListener(port, procRoot);
    return listener ? listener->pid : std::nullopt;
}

} // namespace ListeningSockets
