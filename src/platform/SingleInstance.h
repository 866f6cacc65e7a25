#pragma once

#include <QByteArray>
#include <QObject>
#include <QString>

#include <map>

class QSocketNotifier;

// One running program per account. The first start holds a lock in the user's runtime folder and
// listens on a local socket beside it; a later start of the same account finds the lock held and
// hands its request over that socket instead of running. A socket left by a run that crashed is
// taken over (the lock went with that process).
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
    // Why neither holding the lock nor listening worked (empty when one of them did).
    QString problem() const { return m_problem; }

    // In the start that does not run: sends message to the one that does, waiting up to
    // timeoutMs for it to listen (it may be starting). False when it could not be reached.
    bool handOver(const QByteArray &message, int timeoutMs = 10000) const;

    // In the running start, once its event loop exists: requests arrive as messageReceived.
    void acceptRequests();

    // The folder of the lock and the socket: the user's runtime folder.
    static QString runtimeFolder();
    QByteArray socketPath() const { return m_socketPath; }

signals:
    void messageReceived(const QByteArray &message);

private:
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
