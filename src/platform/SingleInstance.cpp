#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QThread>

#include <cerrno>
#include <cstddef>
#include <cstring>
#include <optional>
#include <utility>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

// A request is a few arguments; anything longer is no request of ours.
constexpr qsizetype kLongestMessage = 64 * 1024;

bool fillAddress(sockaddr_un &address, const QByteArray &path)
{
    std::memset(&address, 0, sizeof address);
    address.sun_family = AF_UNIX;
    if (size_t(path.size()) >= sizeof address.sun_path)
        return false;
    std::memcpy(address.sun_path, path.constData(), size_t(path.size()));
    return true;
}

// The address of the socket at path. A path longer than an address holds (108 bytes: a deep
// home folder's cache) is reached through a descriptor of its folder, /proc/self/fd/N/NAME,
// which stays short; the descriptor lives as long as the address.
class SocketAddress
{
public:
    // An abstract name: no file, a leading zero byte, as long as the name.
    struct Abstract
    {
        QByteArray name;
    };
    explicit SocketAddress(const Abstract &abstract)
    {
        if (size_t(abstract.name.size()) + 1 >= sizeof m_address.sun_path)
            return;
        m_address.sun_family = AF_UNIX;
        std::memcpy(
            m_address.sun_path + 1, abstract.name.constData(), size_t(abstract.name.size()));
        m_size = socklen_t(offsetof(sockaddr_un, sun_path) + 1 + size_t(abstract.name.size()));
        m_valid = true;
    }
    explicit SocketAddress(const QByteArray &path)
    {
        if (fillAddress(m_address, path)) {
            m_valid = true;
            return;
        }
        const qsizetype slash = path.lastIndexOf('/');
        if (slash <= 0)
            return;
        m_folder = ::open(path.left(slash).constData(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (m_folder >= 0) {
            m_valid = fillAddress(
                m_address, "/proc/self/fd/" + QByteArray::number(m_folder) + path.mid(slash));
        }
    }
    ~SocketAddress()
    {
        if (m_folder >= 0)
            ::close(m_folder);
    }
    SocketAddress(const SocketAddress &) = delete;
    SocketAddress &operator=(const SocketAddress &) = delete;

    bool isValid() const { return m_valid; }
    const sockaddr *get() const { return reinterpret_cast<const sockaddr *>(&m_address); }
    socklen_t size() const { return m_size; }

private:
    sockaddr_un m_address {};
    socklen_t m_size = sizeof(sockaddr_un);
    int m_folder = -1;
    bool m_valid = false;
};

// Whether the other end of a connected socket is this process's user.
bool peerIsOwnUser(int connection)
{
    ucred peer {};
    socklen_t size = sizeof peer;
    return ::getsockopt(connection, SOL_SOCKET, SO_PEERCRED, &peer, &size) == 0
        && peer.uid == ::geteuid();
}

// The home as the file system knows it, whatever path names it: its device and inode; else (a
// home that is not there) its path's hash.
QByteArray homeIdentity(const QString &home)
{
    struct stat status
    {
    };
    if (::stat(QFile::encodeName(home).constData(), &status) == 0)
        return QByteArray::number(quint64(status.st_dev), 16) + '-'
            + QByteArray::number(quint64(status.st_ino), 16);
    return QCryptographicHash::hash(QFile::encodeName(home), QCryptographicHash::Sha1)
        .toHex()
        .left(16);
}

// A connection to address when the one listening there is this user; -1 otherwise (nothing
// listens, another account does, or its backlog is full).
int connectedToOwnUser(const SocketAddress &address)
{
    if (!address.isValid())
        return -1;
    // Not waiting to connect: a listener that accepts nothing (hung, or another account's) has a
    // full backlog, where a blocking connect would wait for ever.
    const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (connection < 0)
        return -1;
    if (::connect(connection, address.get(), address.size()) != 0 || !peerIsOwnUser(connection)) {
        ::close(connection);
        return -1;
    }
    return connection;
}

// Sends message over connection and closes it: whether all of it went.
bool sendOn(int connection, const QByteArray &message)
{
    // A request is far smaller than the socket's buffer: it goes at once.
    ::fcntl(connection, F_SETFL, ::fcntl(connection, F_GETFL) & ~O_NONBLOCK);
    qsizetype sent = 0;
    while (sent < message.size()) {
        const ssize_t count = ::send(
            connection, message.constData() + sent, size_t(message.size() - sent), MSG_NOSIGNAL);
        if (count < 0 && errno == EINTR)
            continue;
        if (count <= 0)
            break;
        sent += count;
    }
    ::close(connection);
    return sent == message.size();
}

// Sends message over a new connection to address when the one listening there is this user:
// none when nothing of this user listens there, else whether all of it went.
std::optional<bool> sendTo(const SocketAddress &address, const QByteArray &message)
{
    const int connection = connectedToOwnUser(address);
    if (connection < 0)
        return std::nullopt;
    return sendOn(connection, message);
}

// A listening socket at address; -1 with errno set when it cannot be had.
int listenOn(const SocketAddress &address)
{
    if (!address.isValid()) {
        errno = ENAMETOOLONG;
        return -1;
    }
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0)
        return -1;
    if (::bind(listener, address.get(), address.size()) != 0 || ::listen(listener, 16) != 0) {
        const int error = errno;
        ::close(listener);
        errno = error;
        return -1;
    }
    return listener;
}

QString errorText(int error)
{
    return QString::fromLocal8Bit(std::strerror(error));
}

// Why folder is no place for the lock: it must be a real folder (no link), the user's own, that
// nobody else may enter (mode 0700).
std::optional<QString> privacyProblem(const QByteArray &folder)
{
    const QString name = QFile::decodeName(folder);
    struct stat status
    {
    };
    if (::lstat(folder.constData(), &status) != 0)
        return QStringLiteral("%1: %2").arg(name, errorText(errno));
    if (!S_ISDIR(status.st_mode))
        return QStringLiteral("%1 不是文件夹").arg(name);
    if (status.st_uid != ::geteuid())
        return QStringLiteral("%1 不属于当前用户").arg(name);
    if ((status.st_mode & 0777) != 0700)
        return QStringLiteral("%1 的权限不是 0700").arg(name);
    return std::nullopt;
}

// Makes the lock's folder (0700) where it is missing; why it cannot serve otherwise.
std::optional<QString> preparedFolder(const QByteArray &folder)
{
    const qsizetype slash = folder.lastIndexOf('/');
    QDir().mkpath(QFile::decodeName(folder.left(slash)));
    if (::mkdir(folder.constData(), 0700) == 0)
        ::chmod(folder.constData(), 0700); // whatever the umask took away
    else if (errno != EEXIST)
        return QStringLiteral("无法创建 %1: %2").arg(QFile::decodeName(folder), errorText(errno));
    return privacyProblem(folder);
}

// The runtime folder when it is the user's own and private; empty otherwise (the reason in
// reasons).
QByteArray privateRuntimeFolder(QStringList &reasons)
{
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime)) {
        reasons.append(QStringLiteral("没有运行时文件夹 (XDG_RUNTIME_DIR)"));
        return {};
    }
    const QByteArray folder = QFile::encodeName(runtime);
    if (const std::optional<QString> problem = privacyProblem(folder)) {
        reasons.append(*problem);
        return {};
    }
    return folder;
}

// Makes room at path for a file of our own: nothing there, or what is there removed (an empty
// folder too). False when something stays.
bool cleared(const QByteArray &path)
{
    struct stat status
    {
    };
    if (::lstat(path.constData(), &status) != 0)
        return errno == ENOENT;
    if (S_ISDIR(status.st_mode))
        return ::rmdir(path.constData()) == 0;
    return ::unlink(path.constData()) == 0;
}

// The socket path a lock file names: written whole (ending in a line feed) by the start that
// holds it, once it listens.
QByteArray socketPathIn(int lock)
{
    if (lock < 0)
        return {};
    char buffer[4096];
    const ssize_t count = ::pread(lock, buffer, sizeof buffer, 0);
    if (count < 2 || buffer[0] != '/' || buffer[count - 1] != '\n')
        return {};
    return QByteArray(buffer, qsizetype(count - 1));
}

} // namespace

SingleInstance::SingleInstance(const QString &home, QObject *parent)
    : QObject(parent)
    , m_name("kelo-" + homeIdentity(home))
    , m_abstractName(abstractName(home))
{
    QStringList reasons;
    // Found from the home alone: every start of it looks here first.
    QByteArray base = QFile::encodeName(QDir::cleanPath(home));
    if (base.endsWith('/'))
        base.chop(1);
    const QByteArray own = base + "/.cache/Kelo/instance";
    const std::optional<QString> ownProblem = preparedFolder(own);
    if (ownProblem)
        reasons.append(*ownProblem);
    Claim claim = ownProblem ? Claim::failed : claimIn(own, reasons);
    QStringList runtimeReasons;
    const QByteArray runtime = privateRuntimeFolder(runtimeReasons);
    if (claim == Claim::failed) {
        // The home cannot hold it (read-only and never held one, not the user's): the runtime
        // folder, which then guards the starts of this session only.
        reasons.append(runtimeReasons);
        if (!runtime.isEmpty())
            claim = claimIn(runtime, reasons);
    }
    // No folder at all: the abstract name, which needs none.
    if (claim == Claim::failed)
        claim = claimAbstract(reasons);
    if (claim == Claim::held) {
        QStringList listenReasons;
        if (!m_abstractHeld && yieldsToRunningStart(listenReasons))
            return;
        listen(runtime, listenReasons);
        return;
    }
    if (claim == Claim::busy) {
        m_peerRuns = true;
        return;
    }
    m_problem = QStringLiteral("无法确保只运行一个 Kelo，可能会有第二个窗口同时运行: ")
        + reasons.join(QStringLiteral("; "));
}

QByteArray SingleInstance::abstractName(const QString &home)
{
    return "kelo-" + QByteArray::number(quint64(::geteuid())) + '-' + homeIdentity(home);
}

SingleInstance::Claim SingleInstance::claimIn(const QByteArray &folder, QStringList &reasons)
{
    const QByteArray lockPath = folder + '/' + m_name + ".lock";
    const auto openLock = [&lockPath](int access) {
        return ::open(lockPath.constData(), access | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    };
    int lock = openLock(O_RDWR);
    // A link or an empty folder in the lock's place (the folder is the user's alone): removed.
    if (lock < 0 && (errno == ELOOP || errno == EISDIR) && cleared(lockPath))
        lock = openLock(O_RDWR);
    // A file system that takes no write (read-only, or the file made so) still locks the file an
    // earlier start made there.
    bool writable = lock >= 0;
    if (lock < 0 && (errno == EROFS || errno == EACCES || errno == ENOSPC || errno == EDQUOT))
        lock = openLock(O_RDONLY);
    if (lock < 0) {
        reasons.append(
            QStringLiteral("无法打开 %1: %2").arg(QFile::decodeName(lockPath), errorText(errno)));
        return Claim::failed;
    }
    struct stat status
    {
    };
    if (::fstat(lock, &status) != 0 || !S_ISREG(status.st_mode)) {
        ::close(lock);
        reasons.append(QStringLiteral("%1 不是普通文件").arg(QFile::decodeName(lockPath)));
        return Claim::failed;
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error != EWOULDBLOCK) {
            ::close(lock);
            reasons.append(QStringLiteral("无法锁定 %1: %2")
                               .arg(QFile::decodeName(lockPath), errorText(error)));
            return Claim::failed;
        }
        // Held: another start of this home runs, and may say in the lock where it listens.
        m_peerLock = lock;
        m_lockPath = lockPath;
        return Claim::busy;
    }
    // What a crashed run wrote names a socket nobody listens on. A lock file that takes no write
    // keeps it, and names no socket of this start: a later one finds the abstract name.
    if (writable && ::ftruncate(lock, 0) != 0)
        writable = false;
    m_lock = lock;
    m_lockWritable = writable;
    m_lockPath = lockPath;
    return Claim::held;
}

SingleInstance::Claim SingleInstance::claimAbstract(QStringList &reasons)
{
    const int listener = listenOn(SocketAddress(SocketAddress::Abstract { m_abstractName }));
    if (listener >= 0) {
        m_abstractHeld = true;
        m_listeners.push_back(listener);
        return Claim::held;
    }
    // Another start of this home listens there (a hand-over checks that it is this user's).
    if (errno == EADDRINUSE)
        return Claim::busy;
    reasons.append(QStringLiteral("无法监听 @%1: %2")
                       .arg(QString::fromLatin1(m_abstractName), errorText(errno)));
    return Claim::failed;
}

bool SingleInstance::yieldsToRunningStart(QStringList &reasons)
{
    // A lock held is no proof that no other start of this home runs: that one may hold a lock
    // this start cannot see (its cache folder removed or covered since, or its lock in another
    // runtime folder). The abstract name is what every start of the home shares.
    const SocketAddress address(SocketAddress::Abstract { m_abstractName });
    const int listener = listenOn(address);
    if (listener >= 0) {
        m_listeners.push_back(listener);
        return false;
    }
    const int error = errno;
    if (error == EADDRINUSE) {
        const int connection = connectedToOwnUser(address);
        if (connection >= 0) {
            // Another start of this home listens there: this one hands over to it, and the lock
            // it took guards nothing.
            ::close(m_lock);
            m_lock = -1;
            m_lockWritable = false;
            m_peerConnection = connection;
            m_peerRuns = true;
            return true;
        }
    }
    // Taken by another account (which cannot reach this home's lock): the socket beside the lock
    // answers instead.
    reasons.append(QStringLiteral("无法监听 @%1: %2")
                       .arg(QString::fromLatin1(m_abstractName), errorText(error)));
    return false;
}

void SingleInstance::listen(const QByteArray &runtimeFolder, QStringList reasons)
{
    if (m_lock < 0 || !m_lockWritable) {
        if (m_listeners.empty()) {
            reasons.append(QStringLiteral("无法写入 %1").arg(QFile::decodeName(m_lockPath)));
            m_problem = reasons.join(QStringLiteral("; "));
        }
        return;
    }
    QList<QByteArray> folders { m_lockPath.left(m_lockPath.lastIndexOf('/')) };
    if (!runtimeFolder.isEmpty() && runtimeFolder != folders.first())
        folders.append(runtimeFolder);
    const QByteArray steppedAside = m_name + '-' + QByteArray::number(qint64(::getpid()));
    for (const QByteArray &folder : folders) {
        // Sockets earlier runs made beside something that stood at the name: theirs, and gone.
        const QStringList earlier = QDir(QFile::decodeName(folder))
                                        .entryList({ QFile::decodeName(m_name) + "-*.socket" },
                                            QDir::System | QDir::Hidden);
        for (const QString &name : earlier) {
            const QByteArray path = folder + '/' + QFile::encodeName(name);
            struct stat status
            {
            };
            if (::lstat(path.constData(), &status) == 0 && S_ISSOCK(status.st_mode))
                ::unlink(path.constData());
        }
        // The name, else one beside it when something that cannot be removed stands there.
        for (const QByteArray &name : { m_name, steppedAside }) {
            if (listenAt(folder + '/' + name + ".socket", reasons))
                return;
        }
    }
    // The abstract name answers alone.
    if (m_listeners.empty())
        m_problem = reasons.join(QStringLiteral("; "));
}

bool SingleInstance::listenAt(const QByteArray &path, QStringList &reasons)
{
    // Ours (the lock is held): a socket still there is a crashed run's.
    if (!cleared(path)) {
        reasons.append(
            QStringLiteral("无法移除 %1: %2").arg(QFile::decodeName(path), errorText(errno)));
        return false;
    }
    const SocketAddress address(path);
    const int listener = listenOn(address);
    if (listener < 0) {
        reasons.append(
            QStringLiteral("无法监听 %1: %2").arg(QFile::decodeName(path), errorText(errno)));
        return false;
    }
    // Said to later starts only now that it answers.
    const QByteArray said = path + '\n';
    if (::pwrite(m_lock, said.constData(), size_t(said.size()), 0) != said.size()) {
        reasons.append(
            QStringLiteral("无法写入 %1: %2").arg(QFile::decodeName(m_lockPath), errorText(errno)));
        ::close(listener);
        ::unlink(path.constData());
        // Whatever part of the path went in names no socket.
        [[maybe_unused]] const int emptied = ::ftruncate(m_lock, 0);
        return false;
    }
    m_listeners.push_back(listener);
    m_socketPath = path;
    return true;
}

SingleInstance::~SingleInstance()
{
    stopAccepting();
    if (!m_socketPath.isEmpty())
        ::unlink(m_socketPath.constData());
    for (const int listener : m_listeners)
        ::close(listener);
    if (m_lock >= 0) {
        if (m_lockWritable) {
            [[maybe_unused]] const int emptied = ::ftruncate(m_lock, 0);
        }
        ::close(m_lock);
    }
    if (m_peerLock >= 0)
        ::close(m_peerLock);
    if (m_peerConnection >= 0)
        ::close(m_peerConnection);
}

QByteArray SingleInstance::socketPath() const
{
    return m_lock >= 0 ? m_socketPath : socketPathIn(m_peerLock);
}

bool SingleInstance::handOver(const QByteArray &message, int timeoutMs) const
{
    if (!m_peerRuns)
        return false;
    // The running start found through the abstract name is connected to already; should it have
    // gone since, it is looked for again below.
    if (m_peerConnection >= 0 && sendOn(std::exchange(m_peerConnection, -1), message))
        return true;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        // The abstract name first, then where the lock says (read again each time: the running
        // start may not listen yet, or have moved).
        std::optional<bool> sent
            = sendTo(SocketAddress(SocketAddress::Abstract { m_abstractName }), message);
        if (!sent) {
            const QByteArray path = socketPathIn(m_peerLock);
            if (!path.isEmpty())
                sent = sendTo(SocketAddress(path), message);
        }
        if (sent)
            return *sent;
        // The running start holds the lock from its first moment, and listens a moment later.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

void SingleInstance::acceptRequests()
{
    if (m_listeners.empty() || !m_acceptors.empty())
        return;
    for (const int listener : m_listeners) {
        auto *acceptor = new QSocketNotifier(listener, QSocketNotifier::Read);
        connect(
            acceptor, &QSocketNotifier::activated, this, [this, listener] { acceptOne(listener); });
        m_acceptors.push_back(acceptor);
    }
    // The notifiers go with the event loop; the lock stays to the process's end, so no second
    // window starts while this one still saves.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { stopAccepting(); });
    // Starts that came while this one was starting wait in the backlog.
    for (const int listener : m_listeners)
        acceptOne(listener);
}

void SingleInstance::stopAccepting()
{
    for (auto &[descriptor, client] : m_clients) {
        delete client.notifier;
        ::close(descriptor);
    }
    m_clients.clear();
    for (QSocketNotifier *acceptor : m_acceptors)
        delete acceptor;
    m_acceptors.clear();
}

void SingleInstance::acceptOne(int listener)
{
    for (;;) {
        const int client = ::accept4(listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0)
            return;
        // The abstract name is open to every account: only this user's starts are heard.
        if (!peerIsOwnUser(client)) {
            ::close(client);
            continue;
        }
        auto *notifier = new QSocketNotifier(client, QSocketNotifier::Read);
        m_clients[client].notifier = notifier;
        connect(notifier, &QSocketNotifier::activated, this, [this, client] { readFrom(client); });
        readFrom(client);
    }
}

void SingleInstance::readFrom(int client)
{
    const auto found = m_clients.find(client);
    if (found == m_clients.end())
        return;
    char buffer[4096];
    for (;;) {
        const ssize_t count = ::read(client, buffer, sizeof buffer);
        if (count > 0) {
            found->second.bytes.append(buffer, qsizetype(count));
            if (found->second.bytes.size() <= kLongestMessage)
                continue;
        } else if (count < 0 && errno == EINTR) {
            continue;
        } else if (count < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
            return; // more to come
        }
        // The end of the request (or too long, or a failure).
        const QByteArray message = found->second.bytes;
        const bool whole = count == 0 && message.size() <= kLongestMessage;
        // Off before the descriptor closes: the loop must not watch a closed descriptor.
        found->second.notifier->setEnabled(false);
        found->second.notifier->deleteLater();
        m_clients.erase(found);
        ::close(client);
        if (whole)
            emit messageReceived(message);
        return;
    }
}
