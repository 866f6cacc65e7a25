// Revealing a file in the file manager returns at once and reports, later, when neither the file
// nor its folder could be opened; a file just written is shown only by a file manager that answers
// on the bus, never by opening its folder.
#include "platform/FileManager.h"

#include "support/FileManagerService.h"
#include "support/Waiting.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QDesktopServices>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// org.freedesktop.FileManager1 as a file manager exports it: it records the URIs ShowItems is
// asked to show.
class FakeFileManager final : public QDBusVirtualObject
{
public:
    QStringList shown;

    QString introspect(const QString &) const override { return {}; }
    bool handleMessage(const QDBusMessage &message, const QDBusConnection &connection) override
    {
        if (message.member() != QLatin1String("ShowItems") || message.arguments().isEmpty())
            return false;
        shown << message.arguments().first().toStringList();
        connection.send(message.createReply());
        return true;
    }
};

// Catches what the desktop is asked to open (file URLs) instead of opening it.
class OpenedUrls final : public QObject
{
    Q_OBJECT

public:
    OpenedUrls() { QDesktopServices::setUrlHandler(QStringLiteral("file"), this, "open"); }
    ~OpenedUrls() override { QDesktopServices::unsetUrlHandler(QStringLiteral("file")); }

    QList<QUrl> urls;

public slots:
    void open(const QUrl &url) { urls << url; }
};

// A dbus-daemon of the test's own, stopped with the test.
class PrivateBus
{
public:
    PrivateBus()
    {
        const QString daemon = QStandardPaths::findExecutable(QStringLiteral("dbus-daemon"));
        if (daemon.isEmpty())
            return;
        m_daemon.start(daemon,
            { QStringLiteral("--session"), QStringLiteral("--nofork"),
                QStringLiteral("--print-address=1") });
        if (m_daemon.waitForStarted(5000) && m_daemon.waitForReadyRead(5000))
            address = QString::fromUtf8(m_daemon.readLine().trimmed());
    }
    ~PrivateBus()
    {
        m_daemon.terminate();
        m_daemon.waitForFinished(3000);
    }

    QString address;

private:
    QProcess m_daemon;
};

const auto kPath = QStringLiteral("/org/freedesktop/FileManager1");

} // namespace

TEST(FileManager, RevealReportsWhenNeitherTheFileNorItsFolderOpened)
{
    if (TestSupport::fileManagerAnswers())
        GTEST_SKIP() << "a file manager answers on this desktop";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    // Offscreen, the desktop opens no folder.
    bool failed = false;
    FileManager::revealItem(
        folder.filePath(QStringLiteral("a.txt")), folder.path(), [&] { failed = true; });
    EXPECT_TRUE(TestSupport::waitFor([&] { return failed; }));
}

TEST(FileManager, AWrittenFileIsShownByTheFileManagerOnTheBusAndNothingOpensWithoutOne)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString written = folder.filePath(QStringLiteral("合并文档 1.pdf"));
    OpenedUrls opened;
    {
        QDBusConnection client
            = QDBusConnection::connectToBus(bus.address, QStringLiteral("client"));
        ASSERT_TRUE(client.isConnected());

        // No file manager on the bus: nothing opens, the caller hears it once.
        int unanswered = 0;
        FileManager::showWrittenItem(written, client, [&] { ++unanswered; });
        ASSERT_TRUE(TestSupport::waitFor([&] { return unanswered == 1; }));
        TestSupport::settle();
        EXPECT_EQ(unanswered, 1);
        EXPECT_TRUE(opened.urls.isEmpty());

        // A file manager answers: it is asked for the file itself.
        QDBusConnection service
            = QDBusConnection::connectToBus(bus.address, QStringLiteral("filemanager"));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        FakeFileManager fileManager;
        ASSERT_TRUE(service.registerVirtualObject(kPath, &fileManager));
        FileManager::showWrittenItem(written, client, [&] { ++unanswered; });
        ASSERT_TRUE(TestSupport::waitFor([&] { return !fileManager.shown.isEmpty(); }));
        EXPECT_EQ(fileManager.shown, QStringList { QUrl::fromLocalFile(written).toString() });
        TestSupport::settle();
        EXPECT_EQ(unanswered, 1);
        EXPECT_TRUE(opened.urls.isEmpty());
        service.unregisterObject(kPath);
    }
    QDBusConnection::disconnectFromBus(QStringLiteral("client"));
    QDBusConnection::disconnectFromBus(QStringLiteral("filemanager"));
}

TEST(FileManager, ARevealIsSaidOnlyOnceTheFileManagerOrTheFoldersOpenerAnswered)
{
    PrivateBus bus;
    if (bus.address.isEmpty())
        GTEST_SKIP() << "dbus-daemon is not installed";
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString file = folder.filePath(QStringLiteral("a.txt"));
    // An xdg-open of the test's own, first on PATH, that exits as told.
    QTemporaryDir programs;
    const QString opener = programs.filePath(QStringLiteral("xdg-open"));
    const auto openerExits = [&](int status) {
        QFile script(opener);
        ASSERT_TRUE(script.open(QIODevice::WriteOnly | QIODevice::Truncate));
        script.write(QByteArray("#!/bin/sh\nexit ") + QByteArray::number(status) + "\n");
        script.close();
        script.setPermissions(QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    };
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(programs.path()) + ':' + path);
    {
        QDBusConnection client
            = QDBusConnection::connectToBus(bus.address, QStringLiteral("revealer"));
        ASSERT_TRUE(client.isConnected());
        std::optional<bool> answer;
        const auto reveal = [&] {
            answer.reset();
            FileManager::revealItemAnswered(
                file, folder.path(), client, [&](bool shown) { answer = shown; });
            ASSERT_TRUE(TestSupport::waitFor([&] { return answer.has_value(); }));
        };
        // No file manager on the bus; the opener fails, then opens.
        openerExits(1);
        reveal();
        EXPECT_EQ(answer, false);
        openerExits(0);
        reveal();
        EXPECT_EQ(answer, true);
        // No opener at all: nothing happened.
        QFile::remove(opener);
        reveal();
        EXPECT_EQ(answer, false);
        // A file manager answers: shown, with no opener needed.
        QDBusConnection service
            = QDBusConnection::connectToBus(bus.address, QStringLiteral("revealed"));
        ASSERT_TRUE(service.registerService(QStringLiteral("org.freedesktop.FileManager1")));
        FakeFileManager fileManager;
        ASSERT_TRUE(service.registerVirtualObject(kPath, &fileManager));
        reveal();
        EXPECT_EQ(answer, true);
        EXPECT_EQ(fileManager.shown, QStringList { QUrl::fromLocalFile(file).toString() });
        service.unregisterObject(kPath);
    }
    qputenv("PATH", path);
    QDBusConnection::disconnectFromBus(QStringLiteral("revealer"));
    QDBusConnection::disconnectFromBus(QStringLiteral("revealed"));
}

#include "FileManagerTest.moc"
