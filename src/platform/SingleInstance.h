#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>
#include <vector>

class QSocketNotifier;

// One running program per home folder, whatever path names it (a link to it, a bind mount): the
// home is known by its device and inode, and every name below is made from them. The first start
// holds a lock in a folder of that home that only the user can reach (its .cache/Kelo/instance,
// made 0700) and listens on an abstract socket (Linux's namespace of socket names, no file at
// all) named from the home; a later start of the same home finds the lock held, or the abstract
// name held by a start of its own user (whatever lock it got: the running start's lock file may
// be gone with a cleaned or covered cache, or lie in another runtime folder), and hands its
// request over there instead of running. Both are found from the home alone, whatever runtime or
// cache folder each start's environment names (a start from cron or after su has none, or
// another account's), and without writing anything: a home whose cache is full or read-only
// still guards (its lock file, once made, is locked through a read-only descriptor too) and
// answers. Each end of a connection checks that the other is the same user.
//
// Besides, where the lock file takes a write, the first start listens on a socket beside the lock
// and writes its path into the lock file: found that way when the abstract name is another
// account's, or out of reach (another network namespace). A socket left there by a run that
// crashed is taken over (the lock went with that process); anything else at the socket's name (a
// folder, a file, a link) is removed when it can be and stepped around when it cannot. The runtime
// folder (the user's own, mode 0700) holds the lock only when the home cannot, and the socket only
// when the lock's folder takes none; where neither can hold a lock, the abstract name itself is
// the lock.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    // home: the account's home folder. Claims the lock at once; no event loop needed, so a later
    // start can hand over and end before it opens anything else.
    explicit SingleInstance(const QString &home, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Whether this start holds the lock and listens.
    bool isPrimary() const { return !m_listeners.empty(); }
    // Whether this start holds the lock: no other start of the home runs alongside it.
    bool isGuarded() const { return m_lock >= 0 || m_abstractHeld; }
    // Why this start is not guarded, or guarded but not listening (empty when all went well, and
    // in a start that found the lock held).
    QString problem() const { return m_problem; }

    // In the start that does not run: sends message to the one that does, waiting up to
    // timeoutMs for it to listen (it may be starting). False when it could not be reached.
    bool handOver(const QByteArray &message, int timeoutMs = 10000) const;

    // In the running start, once its event loop exists: requests arrive as messageReceived.
    void acceptRequests();

    // The socket beside the lock this start listens on, or, in a later start, the one the running
    // start says it listens on (empty while it does not say, or where it cannot).
    QByteArray socketPath() const;
    // The lock's file (empty where the abstract name is the lock).
    QByteArray lockPath() const { return m_lockPath; }
    // The name of the abstract socket of home, without its leading zero byte: "kelo-" with the
    // user's id and the home's device and inode. Links to the home give the same name.
    static QByteArray abstractName(const QString &home);

signals:
    void messageReceived(const QByteArray &message);

private:
    enum class Claim { held, busy, failed };
    Claim claimIn(const QByteArray &folder, QStringList &reasons);
    // The abstract name as the lock, where no folder holds one.
    Claim claimAbstract(QStringList &reasons);
    // With the lock held: takes the abstract name, or, when a start of this user listens there
    // already, gives the lock up and connects to that start instead (true).
    bool yieldsToRunningStart(QStringList &reasons);
    // Listens where the lock file takes a write in the lock's folder, else in the runtime folder
    // given (when not empty); reasons holds why the abstract name could not be had.
    void listen(const QByteArray &runtimeFolder, QStringList reasons);
    bool listenAt(const QByteArray &path, QStringList &reasons);
    void acceptOne(int listener);
    void stopAccepting();
    void readFrom(int client);

    QByteArray m_name; // "kelo-" and the home's device and inode
    QByteArray m_abstractName;
    QByteArray m_lockPath;
    QByteArray m_socketPath; // this start's own beside the lock, once it listens there
    int m_lock = -1; // held
    bool m_lockWritable = false;
    bool m_abstractHeld = false; // the abstract name is the lock
    int m_peerLock = -1; // the lock another start holds, to read where it listens
    bool m_peerRuns = false; // another start holds the lock, or listens on the abstract name
    mutable int m_peerConnection = -1; // to that start, found through the abstract name
    std::vector<int> m_listeners;
    QString m_problem;
    std::vector<QSocketNotifier *> m_acceptors;
    struct Client
    {
        QSocketNotifier *notifier = nullptr;
        QByteArray bytes;
    };
    std::map<int, Client> m_clients;
};
