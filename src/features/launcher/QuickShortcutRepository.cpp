#include "features/launcher/QuickShortcutRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "core/SqlTable.h"
#include "platform/DesktopEntries.h"
#include "platform/FileManager.h"
#include "platform/TildePath.h"
#include "platform/Uuid.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

namespace {

constexpr SqlSteps kSql("QuickShortcutRepository");

const SqlTable<&QuickShortcut::id> kShortcuts("quick_shortcuts", nullptr, "id",
    {
        SqlColumns::text<&QuickShortcut::name>("name").required(),
        SqlColumn<QuickShortcut> { "type",
            [](SqlStatement &statement, int index, const QuickShortcut &shortcut) {
                statement.bind(index, storedText(shortcut.type));
            },
            [](const SqlStatement &statement, int column, QuickShortcut &shortcut, const char *) {
                shortcut.type = shortcutTypeFromStored(statement.text(column));
            } }
            .required(),
        SqlColumns::text<&QuickShortcut::targetPath>("target_path").required(),
        SqlColumns::integer<&QuickShortcut::sortOrder>("sort_order"),
        SqlColumns::text<&QuickShortcut::customIcon>("custom_icon"),
        SqlColumns::real<&QuickShortcut::createdAt>("created_at"),
    });

const QByteArray kSelectAll = kShortcuts.select("ORDER BY sort_order ASC, created_at ASC");
const char kDelete[] = "DELETE FROM quick_shortcuts WHERE id = ?;";
const char kDeleteAll[] = "DELETE FROM quick_shortcuts;";

} // namespace

QuickShortcutRepository &QuickShortcutRepository::shared()
{
    static QuickShortcutRepository repository(DatabaseManager::shared());
    return repository;
}

QuickShortcutRepository::QuickShortcutRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{ }

QList<QuickShortcut> QuickShortcutRepository::fetchAll() const
{
    return m_databaseManager.withDatabase(
        [](sqlite3 *db) { return kSql.rows(db, kSelectAll, kShortcuts, "读取快捷方式失败"); });
}

bool QuickShortcutRepository::insert(const QuickShortcut &shortcut) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.save(db, kShortcuts.insert(), kShortcuts, shortcut, "添加快捷方式失败");
    });
}

bool QuickShortcutRepository::remove(const QString &id) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        return kSql.run(db, kDelete, SqlSteps::nonNull(id), "删除快捷方式失败");
    });
}

bool QuickShortcutRepository::removeAll() const
{
    return m_databaseManager.withDatabase(
        [](sqlite3 *db) { return kSql.run(db, kDeleteAll, QString(), "清空快捷方式失败"); });
}

bool QuickShortcutRepository::seedDefaultShortcuts(const QList<InstalledApp> &installedApps,
    const std::optional<QString> &defaultFileManagerId) const
{
    constexpr int terminalRow = 3;
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    const QString fileManager
        = AppLauncherService::fileManagerEntryPath(installedApps, defaultFileManagerId);
    QList<QuickShortcut> defaults {
        { Uuid::upperCase(), QStringLiteral("终端 Terminal"), ShortcutType::application,
            AppLauncherService::presetEntryPath(installedApps, terminalRow), 1,
            QStringLiteral("terminal.fill"), now },
        { Uuid::upperCase(), QStringLiteral("文件管理器 Files"), ShortcutType::application,
            fileManager, 2, QStringLiteral("folder.fill"), now },
        { Uuid::upperCase(), QStringLiteral("用户家目录"), ShortcutType::directory,
            QDir::homePath(), 3, QStringLiteral("house.fill"), now },
        { Uuid::upperCase(), QStringLiteral("Kelo 集中存储库"), ShortcutType::directory,
            QStringLiteral("~/Kelo"), 4, QStringLiteral("externaldrive.fill"), now },
    };
    // No file manager is installed: no shortcut to an entry that is not there.
    if (fileManager.isEmpty()) {
        defaults.removeAt(1);
        for (qsizetype i = 0; i < defaults.size(); ++i)
            defaults[i].sortOrder = int(i) + 1;
    }
    bool stored = true;
    for (const QuickShortcut &shortcut : defaults)
        stored = insert(shortcut) && stored;
    return stored;
}

QString QuickShortcutRepository::nameOfTarget(ShortcutType type, const QString &targetPath)
{
    const QString path = TildePath::expand(targetPath.trimmed());
    const bool entry = path.endsWith(QLatin1String(".desktop"));
    if (type == ShortcutType::application && entry) {
        if (const std::optional<DesktopEntry> read = DesktopEntry::read(path)) {
            if (const QString name = read->chineseString(QStringLiteral("Name")).trimmed();
                !name.isEmpty())
                return name;
        }
    }
    QString last = path;
    while (last.size() > 1 && last.endsWith(u'/'))
        last.chop(1);
    last = last.section(u'/', -1);
    if (entry && last.size() > 8)
        last.chop(8);
    return last;
}

QString QuickShortcutRepository::expandedTarget(const QuickShortcut &shortcut)
{
    return TildePath::expand(shortcut.targetPath);
}

LaunchResult QuickShortcutRepository::openTarget(
    const QuickShortcut &shortcut, std::function<void()> failedLater)
{
    const QString path = expandedTarget(shortcut);
    const QFileInfo info(path);
    if (!info.exists())
        return { false, QStringLiteral("目标路径不存在: ") + path };
    const QString failed = QStringLiteral("打开失败: ") + shortcut.name;
    if (info.isFile() && path.endsWith(QLatin1String(".desktop"))) {
        const LaunchResult launched = AppLauncherService::launchApp(path, shortcut.name);
        return launched.ok ? LaunchResult { true, QStringLiteral("已启动应用: ") + shortcut.name }
                           : LaunchResult { false, failed };
    }
    if (info.isDir()) {
        if (!FileManager::openFolderWatched(path, std::move(failedLater)))
            return { false, failed };
        return { true,
            shortcut.type == ShortcutType::application
                ? QStringLiteral("已启动应用: ") + shortcut.name
                : QStringLiteral("已在文件管理器中打开目录") };
    }
    if (FileManager::openWithDefaultApplication(path) == FileManager::OpenOutcome::failed)
        return { false, failed };
    return { true,
        shortcut.type == ShortcutType::application ? QStringLiteral("已启动应用: ") + shortcut.name
                                                   : QStringLiteral("已打开: ") + shortcut.name };
}
