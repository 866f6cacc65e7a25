#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>

class QSocketNotifier;

// One running program per home folder. The first start holds a lock in a folder of that home that
// only the user can reach (its .cache/Kelo/instance, made 0700), listens on a local socket and
// writes the socket's path into the lock file; a later start of the same home finds the lock held,
// reads where the running one listens and hands its request over instead of running. Both are
// found from the home alone, whatever runtime or cache folder each start's environment names (a
// start from cron or after su has none, or another account's), so two starts of one home never
// both run. The runtime folder (the user's own, mode 0700) holds the lock only when the home
// cannot, and the socket only when the lock's folder takes none (a file system without sockets).
//
// A socket left by a run that crashed is taken over (the lock went with that process); anything
// else at the socket's name (a folder, a file, a link) is removed when it can be and stepped
// around when it cannot, so a start is never left without a socket that answers.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    // home: the account's home folder. Claims the lock at once; no event loop needed, so a later
    // start can hand over and end before it opens anything else.
    explicit SingleInstance(const QString &home, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Whether this start holds the lock and listens.
    bool isPrimary() const { return m_listener >= 0; }
    // Whether this start holds the lock: no other start of the home runs alongside it.
    bool isGuarded() const { return m_lock >= 0; }
    // Why this start is not guarded, or guarded but not listening (empty when all went well, and
    // in a start that found the lock held).
    QString problem() const { return m_problem; }

    // In the start that does not run: sends message to the one that does, waiting up to
    // timeoutMs for it to listen (it may be starting). False when it could not be reached.
    bool handOver(const QByteArray &message, int timeoutMs = 10000) const;

    // In the running start, once its event loop exists: requests arrive as messageReceived.
    void acceptRequests();

    // Where this start listens, or, in a later start, where the running one says it listens
    // (empty while it does not say yet).
    QByteArray socketPath() const;
    // The lock's file.
    QByteArray lockPath() const { return m_lockPath; }

signals:
    void messageReceived(const QByteArray &message);

private:
    enum class Claim { held, busy, failed };
    Claim claimIn(const QByteArray &folder, QStringList &reasons);
    // Listens in the lock's folder, else in the runtime folder given (when not empty).
    void listen(const QByteArray &runtimeFolder);
    bool listenAt(const QByteArray &path, QStringList &reasons);
    void acceptOne();
    void stopAccepting();
    void readFrom(int client);

    QByteArray m_name; // "kelo-" and the home's hash
    QByteArray m_lockPath;
    QByteArray m_socketPath; // this start's own, once it listens
    int m_lock = -1; // held
    int m_peerLock = -1; // the lock another start holds, to read where it listens
    int m_listener = -1;
    QString m_problem;
    QSocketNotifier *m_acceptor = nullptr;
    struct Client
    {
        QSocketNotifier *notifier = nullptr;
        QByteArray bytes;
    };
    std::map<int, Client> m_clients;
};
