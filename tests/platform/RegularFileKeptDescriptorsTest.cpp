// Reading a database that a connection of this process has open never takes that connection's
// locks away: closing any descriptor of a file drops every POSIX lock the process holds on it,
// after which another program's connection takes itself for the last one, deletes the
// write-ahead log, and every later write of this process goes into a deleted file.
#include "platform/RegularFile.h"

#include "core/archive/SafeUnpack.h"
#include "core/images/ImageDecoder.h"
#include "core/text/BoundedFileRead.h"
#include "features/binary/BinaryReaderService.h"
#include "features/devtools/DevToolsService.h"
#include "features/quickview/QuickFileReaderService.h"
#include "platform/FileManager.h"
#include "platform/WholeFile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sqlite3.h>

#include <cstdio>
#include <functional>

#include <sys/stat.h>

namespace {

// What another program finds in the database (the sqlite3 command, a process of its own).
QString otherProgram(const QString &database, const QString &sql)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), { QStringLiteral("-batch"), database, sql });
    if (!sqlite.waitForFinished(10000) || sqlite.exitCode() != 0)
        return QStringLiteral("failed: ") + QString::fromUtf8(sqlite.readAllStandardError());
    return QString::fromUtf8(sqlite.readAllStandardOutput()).trimmed();
}

// Entries of this process's descriptor table whose file in folder was deleted. Only folder's:
// descriptors the process was started with (a test runner's log) are not the readers'.
QStringList deletedDescriptors(const QString &folder)
{
    QStringList deleted;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &entry :
        descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        const QString target = QFile::symLinkTarget(descriptors.filePath(entry));
        if (target.startsWith(folder + u'/') && target.endsWith(QStringLiteral(" (deleted)")))
            deleted.append(target);
    }
    return deleted;
}

bool run(sqlite3 *db, const QByteArray &sql)
{
    return sqlite3_exec(db, sql.constData(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

struct Reader
{
    const char *name;
    std::function<void(const QString &path, const QString &scratch)> read;
};

} // namespace

TEST(RegularFileKeptDescriptors, EveryReaderOfTheDatabaseFilesLeavesTheConnectionItsLocks)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString database = folder.filePath(QStringLiteral("kelo.sqlite"));
    const QString scratch = folder.filePath(QStringLiteral("scratch"));
    ASSERT_TRUE(QDir().mkpath(scratch));

    // The program's own connection, in write-ahead mode as the program opens it.
    sqlite3 *own = nullptr;
    ASSERT_EQ(sqlite3_open_v2(QFile::encodeName(database).constData(), &own,
                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr),
        SQLITE_OK);
    sqlite3_busy_timeout(own, 3000);
    ASSERT_TRUE(run(own, "PRAGMA journal_mode = WAL; CREATE TABLE memos (text TEXT);"));
    ASSERT_TRUE(run(own, "INSERT INTO memos VALUES ('first');"));

    const Reader readers[] = {
        { "quick view",
            [](const QString &path, const QString &) {
                QuickFileReaderService::readFile(path, 512 * 1024);
            } },
        { "bounded read",
            [](const QString &path, const QString &) { BoundedFileRead::read(path, 4096); } },
        { "binary reader",
            [](const QString &path, const QString &) {
                BinaryReaderService::readChunk(path, 0, 16 * 1024);
            } },
        { "file hash",
            [](const QString &path, const QString &) { DevToolsService::hashFile(path); } },
        { "opened file and its stream",
            [](const QString &path, const QString &) {
                const RegularFile::Opened opened = RegularFile::open(path);
                ASSERT_TRUE(opened.file) << opened.error.toStdString();
                opened.file->readAll();
                std::FILE *stream = RegularFile::stream(*opened.file);
                ASSERT_TRUE(stream);
                char head[16];
                EXPECT_GT(std::fread(head, 1, sizeof head, stream), 0u);
                std::fclose(stream);
            } },
        { "copy",
            [](const QString &path, const QString &into) {
                int next = 0;
                const WholeFile::Result copied = WholeFile::create(
                    into, [&] { return QStringLiteral("copy_%1").arg(++next); },
                    WholeFile::copyOf(path));
                EXPECT_TRUE(copied.ok()) << copied.error.toStdString();
            } },
        { "file type",
            [](const QString &path, const QString &) { FileManager::mimeTypeName(path); } },
        { "picture", [](const QString &path, const QString &) { ImageDecoder::decode(path); } },
        { "archive",
            [](const QString &path, const QString &into) { SafeUnpack::unpack(path, into); } },
    };

    const QString files = QFileInfo(folder.path()).canonicalFilePath();
    int written = 1;
    for (const Reader &reader : readers) {
        SCOPED_TRACE(reader.name);
        for (const char *suffix : { "", "-wal", "-shm" })
            reader.read(database + QLatin1String(suffix), scratch);
        // Another program writes once and exits: it is not the last connection.
        EXPECT_EQ(otherProgram(database, QStringLiteral("INSERT INTO memos VALUES ('other');")),
            QString());
        ++written;
        EXPECT_EQ(deletedDescriptors(files).join(u'\n').toStdString(), "");
        // What this process then saves is in the file that every other program reads.
        const QByteArray memo = QByteArray("saved after ") + reader.name;
        ASSERT_TRUE(run(own, "INSERT INTO memos VALUES ('" + memo + "');"));
        ++written;
        EXPECT_EQ(otherProgram(database,
                      QStringLiteral("SELECT count(*) FROM memos WHERE text = '%1';")
                          .arg(QString::fromUtf8(memo))),
            QStringLiteral("1"));
    }

    // After a restart every memo is there.
    ASSERT_EQ(sqlite3_close(own), SQLITE_OK);
    EXPECT_EQ(otherProgram(database, QStringLiteral("SELECT count(*) FROM memos;")),
        QString::number(written));
    // The last connection deleted its log; what was kept of it goes at the next read.
    BoundedFileRead::read(database, 16);
    EXPECT_EQ(deletedDescriptors(files).join(u'\n').toStdString(), "");
}

namespace {

// The descriptors of this process that have the file open.
int descriptorsOf(const QString &file)
{
    struct stat wanted
    {
    };
    if (::stat(QFile::encodeName(file).constData(), &wanted) != 0)
        return -1;
    int count = 0;
    const QDir descriptors(QStringLiteral("/proc/self/fd"));
    for (const QString &entry :
        descriptors.entryList(QDir::AllEntries | QDir::System | QDir::NoDotAndDotDot)) {
        struct stat open
        {
        };
        if (::stat(QFile::encodeName(descriptors.filePath(entry)).constData(), &open) == 0
            && open.st_ino == wanted.st_ino && open.st_dev == wanted.st_dev)
            ++count;
    }
    return count;
}

} // namespace

// A descriptor kept because a connection has its file open is lent to the next reader of that
// file, and closed once no connection has the file open; a descriptor of any other file closes
// at once, also while another descriptor of the process has that file open.
TEST(RegularFileKeptDescriptors, OnlyAConnectionsFilesKeepTheirDescriptorsUntilLetGo)
{
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const QString database = folder.filePath(QStringLiteral("kelo.sqlite"));
    sqlite3 *own = nullptr;
    ASSERT_EQ(sqlite3_open(QFile::encodeName(database).constData(), &own), SQLITE_OK);
    ASSERT_TRUE(run(own, "CREATE TABLE t (x); INSERT INTO t VALUES (1);"));
    const int connectionsOwn = descriptorsOf(database);
    ASSERT_GE(connectionsOwn, 1);

    const QString notes = folder.filePath(QStringLiteral("notes.txt"));
    ASSERT_TRUE(WholeFile::replace(notes, QByteArray("hello")).ok());
    RegularFile::OpenedDescriptor holder = RegularFile::openDescriptor(notes);
    ASSERT_TRUE(holder.descriptor);

    for (int round = 0; round < 20; ++round) {
        const RegularFile::Opened opened = RegularFile::open(database);
        ASSERT_TRUE(opened.file);
        EXPECT_EQ(opened.file->read(15), QByteArray("SQLite format 3")); // from the start
        const RegularFile::Opened note = RegularFile::open(notes);
        ASSERT_TRUE(note.file);
        EXPECT_EQ(note.file->readAll(), QByteArray("hello"));
    }
    EXPECT_EQ(descriptorsOf(database), connectionsOwn + 1); // one kept, lent again and again
    EXPECT_EQ(descriptorsOf(notes), 1); // the holder's only

    ASSERT_EQ(sqlite3_close(own), SQLITE_OK);
    BoundedFileRead::read(notes, 16); // the next reader's close lets the kept one go
    EXPECT_EQ(descriptorsOf(database), 0);
    holder.descriptor.reset();
    EXPECT_EQ(descriptorsOf(notes), 0);
}
