#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>
#include <QStringList>

#include <map>

class QSocketNotifier;

// One running program per account. The first start holds a lock in a folder that only the user
// can reach and listens on a local socket beside it; a later start of the same account finds the
// lock held and hands its request over that socket instead of running. A socket left by a run
// that crashed is taken over (the lock went with that process).
//
// The folder is the user's runtime folder when it is the user's own with mode 0700 (after su it
// may still name the first account's), else a private folder (0700) in the user's cache folder;
// when the lock cannot be had in the first, the second is tried.
class SingleInstance final : public QObject
{
    Q_OBJECT

public:
    // key tells accounts apart (the home folder). Claims the lock at once; no event loop needed,
    // so a later start can hand over and end before it opens anything else.
    explicit SingleInstance(const QString &key, QObject *parent = nullptr);
    ~SingleInstance() override;

    // Whether this start holds the lock and listens.
    bool isPrimary() const { return m_listener >= 0; }
    // Whether this start holds the lock: no other start of the account runs alongside it.
    bool isGuarded() const { return m_lock >= 0; }
    // Why this start is not guarded, or guarded but not listening (empty when all went well, and
    // in a start that found the lock held).
    QString problem() const { return m_problem; }

    // In the start that does not run: sends message to the one that does, waiting up to
    // timeoutMs for it to listen (it may be starting). False when it could not be reached.
    bool handOver(const QByteArray &message, int timeoutMs = 10000) const;

    // In the running start, once its event loop exists: requests arrive as messageReceived.
    void acceptRequests();

    // Where the lock's socket is (or, in a later start, where the running one listens).
    QByteArray socketPath() const { return m_socketPath; }

signals:
    void messageReceived(const QByteArray &message);

private:
    enum class Claim { held, busy, failed };
    Claim claimIn(const QByteArray &folder, const QByteArray &name, QStringList &reasons);
    void listen();
    void acceptOne();
    void stopAccepting();
    void readFrom(int client);

    QByteArray m_socketPath;
    int m_lock = -1;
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
