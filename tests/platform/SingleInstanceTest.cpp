// One start of an account runs: a later one hands its request over, and a socket left by a run
// that crashed is taken over.
#include "platform/SingleInstance.h"

#include "support/Waiting.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QUuid>

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cstring>

namespace {

QString freshKey()
{
    return QUuid::createUuid().toString();
}

TEST(SingleInstance, ALaterStartHandsItsRequestToTheRunningOne)
{
    const QString key = freshKey();
    SingleInstance first(key);
    ASSERT_TRUE(first.isPrimary()) << first.problem().toStdString();
    QList<QByteArray> received;
    QObject::connect(&first, &SingleInstance::messageReceived, &first,
        [&received](const QByteArray &message) { received.append(message); });

    {
        SingleInstance second(key);
        EXPECT_FALSE(second.isPrimary());
        EXPECT_TRUE(second.problem().isEmpty());
        // Handed over before the running one looks: it waits in the backlog.
        EXPECT_TRUE(second.handOver(QByteArray("text\0/tmp/a b.txt", 17)));
        EXPECT_TRUE(second.handOver(QByteArray()));
    }
    first.acceptRequests();
    ASSERT_TRUE(TestSupport::waitFor([&received] { return received.size() == 2; }));
    EXPECT_EQ(received.at(0), QByteArray("text\0/tmp/a b.txt", 17));
    EXPECT_EQ(received.at(1), QByteArray());

    SingleInstance other(freshKey());
    EXPECT_TRUE(other.isPrimary()) << "another account runs apart";
}

TEST(SingleInstance, ASocketLeftByACrashedRunIsTakenOver)
{
    const QString key = freshKey();
    QByteArray socketPath;
    {
        SingleInstance crashed(key);
        ASSERT_TRUE(crashed.isPrimary());
        socketPath = crashed.socketPath();
    }
    // What a run killed with -9 leaves: the socket file, bound once, nobody listening.
    ASSERT_FALSE(socketPath.isEmpty());
    sockaddr_un address {};
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, socketPath.constData(), size_t(socketPath.size()));
    const int stale = ::socket(AF_UNIX, SOCK_STREAM, 0);
    ASSERT_EQ(::bind(stale, reinterpret_cast<sockaddr *>(&address), sizeof address), 0);
    ::close(stale);

    SingleInstance next(key);
    EXPECT_TRUE(next.isPrimary()) << next.problem().toStdString();
    next.acceptRequests();
    QSignalSpy received(&next, &SingleInstance::messageReceived);
    SingleInstance later(key);
    EXPECT_FALSE(later.isPrimary());
    EXPECT_TRUE(later.handOver("raise"));
    ASSERT_TRUE(TestSupport::waitFor([&received] { return received.size() == 1; }));
}

} // namespace
