#include "platform/SingleInstance.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QSocketNotifier>
#include <QStandardPaths>
#include <QThread>

#include <cerrno>
#include <cstring>
#include <optional>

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
    static socklen_t size() { return sizeof(sockaddr_un); }

private:
    sockaddr_un m_address {};
    int m_folder = -1;
    bool m_valid = false;
};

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

// Makes the fallback folder (0700) where it is missing; why it cannot serve otherwise.
std::optional<QString> preparedFallback(const QByteArray &folder)
{
    if (folder.isEmpty())
        return QStringLiteral("没有缓存文件夹");
    const qsizetype slash = folder.lastIndexOf('/');
    QDir().mkpath(QFile::decodeName(folder.left(slash)));
    if (::mkdir(folder.constData(), 0700) == 0)
        ::chmod(folder.constData(), 0700); // whatever the umask took away
    else if (errno != EEXIST)
        return QStringLiteral("无法创建 %1: %2").arg(QFile::decodeName(folder), errorText(errno));
    return privacyProblem(folder);
}

// The lock's folder when the runtime folder cannot hold it: one in Kelo's cache folder.
QByteArray lockFallbackFolder()
{
    const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
    if (cache.isEmpty())
        return {};
    return QFile::encodeName(cache + QStringLiteral("/Kelo/instance"));
}

} // namespace

SingleInstance::SingleInstance(const QString &key, QObject *parent)
    : QObject(parent)
{
    const QByteArray name = "kelo-"
        + QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    QStringList reasons;
    // True when the lock in folder settled it: held, or held by the start that runs.
    const auto settledIn = [this, &name, &reasons](const QByteArray &folder) {
        const Claim claim = claimIn(folder, name, reasons);
        if (claim == Claim::held)
            listen();
        return claim != Claim::failed;
    };
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (runtime.isEmpty() || !QDir::isAbsolutePath(runtime)) {
        reasons.append(QStringLiteral("没有运行时文件夹 (XDG_RUNTIME_DIR)"));
    } else if (const std::optional<QString> problem = privacyProblem(QFile::encodeName(runtime))) {
        reasons.append(*problem);
    } else if (settledIn(QFile::encodeName(runtime))) {
        return;
    }
    const QByteArray fallback = lockFallbackFolder();
    if (const std::optional<QString> problem = preparedFallback(fallback)) {
        reasons.append(*problem);
    } else if (settledIn(fallback)) {
        return;
    }
    m_socketPath.clear();
    m_problem = QStringLiteral("无法确保只运行一个 Kelo，可能会有第二个窗口同时运行: ")
        + reasons.join(QStringLiteral("; "));
}

SingleInstance::Claim SingleInstance::claimIn(
    const QByteArray &folder, const QByteArray &name, QStringList &reasons)
{
    const QByteArray lockPath = folder + '/' + name + ".lock";
    const int lock = ::open(lockPath.constData(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (lock < 0) {
        reasons.append(
            QStringLiteral("无法打开 %1: %2").arg(QFile::decodeName(lockPath), errorText(errno)));
        return Claim::failed;
    }
    if (::flock(lock, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        ::close(lock);
        if (error != EWOULDBLOCK) {
            reasons.append(QStringLiteral("无法锁定 %1: %2")
                               .arg(QFile::decodeName(lockPath), errorText(error)));
            return Claim::failed;
        }
        // Held: another start of this account runs, listening beside its lock.
        m_socketPath = folder + '/' + name + ".socket";
        return Claim::busy;
    }
    m_lock = lock;
    m_socketPath = folder + '/' + name + ".socket";
    return Claim::held;
}

void SingleInstance::listen()
{
    // Ours: a socket still there is a crashed run's.
    ::unlink(m_socketPath.constData());
    const SocketAddress address(m_socketPath);
    const int listener = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
    if (listener < 0 || !address.isValid()
        || ::bind(listener, address.get(), SocketAddress::size()) != 0
        || ::listen(listener, 16) != 0) {
        m_problem = QStringLiteral("无法监听 %1: %2")
                        .arg(QFile::decodeName(m_socketPath), errorText(errno));
        if (listener >= 0)
            ::close(listener);
        return;
    }
    m_listener = listener;
}

SingleInstance::~SingleInstance()
{
    stopAccepting();
    if (m_listener >= 0) {
        ::unlink(m_socketPath.constData());
        ::close(m_listener);
    }
    if (m_lock >= 0)
        ::close(m_lock);
}

bool SingleInstance::handOver(const QByteArray &message, int timeoutMs) const
{
    const SocketAddress address(m_socketPath);
    if (!address.isValid())
        return false;
    const QDeadlineTimer deadline(timeoutMs);
    for (;;) {
        const int connection = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
        if (connection < 0)
            return false;
        if (::connect(connection, address.get(), SocketAddress::size()) == 0) {
            qsizetype sent = 0;
            while (sent < message.size()) {
                const ssize_t count = ::send(connection, message.constData() + sent,
                    size_t(message.size() - sent), MSG_NOSIGNAL);
                if (count < 0 && errno == EINTR)
                    continue;
                if (count <= 0)
                    break;
                sent += count;
            }
            ::close(connection);
            return sent == message.size();
        }
        ::close(connection);
        // The running start may not listen yet: it holds the lock from its first moment.
        if (deadline.hasExpired())
            return false;
        QThread::msleep(50);
    }
}

void SingleInstance::acceptRequests()
{
    if (m_listener < 0 || m_acceptor)
        return;
    m_acceptor = new QSocketNotifier(m_listener, QSocketNotifier::Read);
    connect(m_acceptor, &QSocketNotifier::activated, this, [this] { acceptOne(); });
    // The notifiers go with the event loop; the lock stays to the process's end, so no second
    // window starts while this one still saves.
    if (QCoreApplication *application = QCoreApplication::instance())
        connect(application, &QCoreApplication::aboutToQuit, this, [this] { stopAccepting(); });
    // Starts that came while this one was starting wait in the backlog.
    acceptOne();
}

void SingleInstance::stopAccepting()
{
    for (auto &[descriptor, client] : m_clients) {
        delete client.notifier;
        ::close(descriptor);
    }
    m_clients.clear();
    delete m_acceptor;
    m_acceptor = nullptr;
}

void SingleInstance::acceptOne()
{
    for (;;) {
        const int client = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC | SOCK_NONBLOCK);
        if (client < 0)
            return;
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
