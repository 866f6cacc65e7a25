#include "support/WriteFailures.h"

#include "core/DatabaseManager.h"

#include <QDir>
#include <QFile>
#include <QString>

#include <sched.h>
#include <sys/mount.h>

namespace TestSupport {

namespace {

bool execute(const QString &statement)
{
    DatabaseManager &database = DatabaseManager::shared();
    return database.dbQueue.sync([&] { return database.execute(statement); });
}

QString triggerName(const char *table, const char *operation)
{
    return QStringLiteral("%1_fail_%2")
        .arg(QLatin1String(table), QString::fromLatin1(operation).toLower());
}

} // namespace

void failWrites(const char *table, const char *operation)
{
    failWrites(table, operation, QStringLiteral("1"));
}

void failWrites(const char *table, const char *operation, const QString &condition)
{
    execute(QStringLiteral("CREATE TRIGGER IF NOT EXISTS %1 BEFORE %2 ON %3 WHEN %4 BEGIN "
                           "SELECT RAISE(ABORT, 'write refused'); END;")
                .arg(triggerName(table, operation), QString::fromLatin1(operation).toUpper(),
                    QLatin1String(table), condition));
}

void allowWrites(const char *table)
{
    for (const char *operation : { "insert", "update", "delete" })
        execute(QStringLiteral("DROP TRIGGER IF EXISTS %1;").arg(triggerName(table, operation)));
}

FileSizeLimit::FileSizeLimit(qint64 bytes)
{
    m_signal = std::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &m_before);
    rlimit limit = m_before;
    limit.rlim_cur = rlim_t(bytes);
    ::setrlimit(RLIMIT_FSIZE, &limit);
}

FileSizeLimit::~FileSizeLimit()
{
    ::setrlimit(RLIMIT_FSIZE, &m_before);
    std::signal(SIGXFSZ, m_signal);
}

SmallFileSystem::SmallFileSystem(const QString &folder, qint64 bytes)
    : m_folder(QFile::encodeName(folder))
{
    // Nothing mounted here reaches the machine's own mount table.
    if (::unshare(CLONE_NEWNS) != 0
        || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0)
        return;
    const QByteArray options = "size=" + QByteArray::number(bytes);
    m_mounted = ::mount("tmpfs", m_folder.constData(), "tmpfs", 0, options.constData()) == 0;
}

SmallFileSystem::~SmallFileSystem()
{
    if (m_mounted)
        ::umount2(m_folder.constData(), MNT_DETACH);
}

BlockedTrash::BlockedTrash(const QString &folder)
    : m_dataHome(qgetenv("XDG_DATA_HOME"))
{
    QFile notAFolder(folder + QStringLiteral("/Trash"));
    m_blocked = QDir().mkpath(folder) && notAFolder.open(QIODevice::WriteOnly);
    qputenv("XDG_DATA_HOME", QFile::encodeName(folder));
}

BlockedTrash::~BlockedTrash()
{
    qputenv("XDG_DATA_HOME", m_dataHome);
}

QStringList namesIn(const QString &folder)
{
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

} // namespace TestSupport
