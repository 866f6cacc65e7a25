#include "support/BadDatabases.h"

#include "core/DatabaseSchema.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

namespace BadDatabases {

namespace {

bool runSqlite(const QString &file, const QString &script)
{
    QProcess sqlite;
    sqlite.start(QStringLiteral("sqlite3"), { file });
    if (!sqlite.waitForStarted())
        return false;
    sqlite.write(script.toUtf8());
    sqlite.closeWriteChannel();
    return sqlite.waitForFinished() && sqlite.exitCode() == 0;
}

QString memoScript()
{
    return QStringLiteral("PRAGMA journal_mode = DELETE;\n")
        + QString::fromUtf8(DatabaseSchema::kMemosTable)
        + QStringLiteral("\nINSERT INTO memos (id, content, created_at, updated_at) VALUES ('")
        + QString::fromLatin1(kLockedMemoId)
        + QStringLiteral("', 'written before the lock', 1700000000, 1700000000);\n");
}

} // namespace

QString databasePath(const QString &home)
{
    return home + QStringLiteral("/Kelo/kelo.sqlite");
}

void make(Kind kind, const QString &home)
{
    const QString path = databasePath(home);
    if (kind == Kind::dataFolderIsAFile) {
        QFile file(home + QStringLiteral("/Kelo"));
        file.open(QIODevice::WriteOnly);
        file.write("someone else's file");
        return;
    }
    QDir().mkpath(home + QStringLiteral("/Kelo"));
    switch (kind) {
    case Kind::notADatabase: {
        QFile file(path);
        file.open(QIODevice::WriteOnly);
        file.write(QByteArray("my notes, not a database\n").repeated(200));
        break;
    }
    case Kind::truncated:
        runSqlite(path, memoScript());
        QFile::resize(path, 1024);
        break;
    case Kind::folder:
        QDir().mkpath(path);
        break;
    case Kind::dataFolderIsAFile:
        break;
    }
}

QByteArray snapshot(const QString &path)
{
    const QFileInfo info(path);
    if (info.isDir())
        return "folder:"
            + QDir(path).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).join(u',').toUtf8();
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

ExclusiveHolder::ExclusiveHolder(const QString &databasePath)
{
    // The tool keeps its transaction open while its input stays open; the marker says the lock
    // is taken.
    const QString marker = m_folder.filePath(QStringLiteral("taken"));
    m_sqlite.start(QStringLiteral("timeout"),
        { QStringLiteral("60"), QStringLiteral("sqlite3"), databasePath });
    if (!m_sqlite.waitForStarted())
        return;
    m_sqlite.write(QStringLiteral("BEGIN EXCLUSIVE;\n.shell touch '%1'\n").arg(marker).toUtf8());
    m_holding = QTest::qWaitFor([&] { return QFileInfo::exists(marker); }, 20000);
}

ExclusiveHolder::~ExclusiveHolder()
{
    release();
}

void ExclusiveHolder::release()
{
    if (m_sqlite.state() == QProcess::NotRunning)
        return;
    // Without a COMMIT the tool rolls its transaction back as its input ends.
    m_sqlite.closeWriteChannel();
    m_sqlite.waitForFinished();
    m_holding = false;
}

LockHolder::LockHolder(const QString &home)
{
    QDir().mkpath(home + QStringLiteral("/Kelo"));
    const QString path = databasePath(home);
    if (runSqlite(path, memoScript()))
        m_holder = std::make_unique<ExclusiveHolder>(path);
}

void LockHolder::release()
{
    if (m_holder)
        m_holder->release();
}

} // namespace BadDatabases
