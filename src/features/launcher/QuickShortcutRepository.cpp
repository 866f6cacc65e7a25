#include "features/launcher/QuickShortcutRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "platform/FileManager.h"
#include "platform/Log.h"
#include "platform/TildePath.h"
#include "platform/Uuid.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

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
    return m_databaseManager.withDatabase([](sqlite3 *db) {
        QList<QuickShortcut> shortcuts;
        SqlStatement statement(db,
            "SELECT id, name, type, target_path, sort_order, custom_icon, created_at FROM "
            "quick_shortcuts ORDER BY sort_order ASC, created_at ASC;");
        while (statement.step()) {
            if (statement.isNull(0) || statement.isNull(1) || statement.isNull(2)
                || statement.isNull(3))
                continue;
            QuickShortcut shortcut;
            shortcut.id = statement.text(0);
            shortcut.name = statement.text(1);
            shortcut.type = shortcutTypeFromStored(statement.text(2));
            shortcut.targetPath = statement.text(3);
            shortcut.sortOrder = int(statement.integer(4));
            shortcut.customIcon = statement.optionalText(5);
            shortcut.createdAt = statement.real(6);
            shortcuts.append(shortcut);
        }
        return shortcuts;
    });
}

bool QuickShortcutRepository::insert(const QuickShortcut &shortcut) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        SqlStatement statement(db,
            "INSERT INTO quick_shortcuts (id, name, type, target_path, sort_order, custom_icon, "
            "created_at)\nVALUES (?, ?, ?, ?, ?, ?, ?);");
        statement.bind(1, shortcut.id)
            .bind(2, shortcut.name)
            .bind(3, storedText(shortcut.type))
            .bind(4, shortcut.targetPath)
            .bind(5, shortcut.sortOrder)
            .bind(6, shortcut.customIcon)
            .bind(7, shortcut.createdAt);
        const bool done = statement.execute();
        if (!done)
            Log::failure(QStringLiteral("QuickShortcutRepository"),
                QStringLiteral("insert failed: %1").arg(statement.errorMessage()));
        return done;
    });
}

bool QuickShortcutRepository::remove(const QString &id) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        SqlStatement statement(db, "DELETE FROM quick_shortcuts WHERE id = ?;");
        statement.bind(1, id);
        const bool done = statement.execute();
        if (!done)
            Log::failure(QStringLiteral("QuickShortcutRepository"),
                QStringLiteral("delete failed: %1").arg(statement.errorMessage()));
        return done;
    });
}

bool QuickShortcutRepository::removeAll() const
{
    return m_databaseManager.withDatabase([this](sqlite3 *) {
        return m_databaseManager.execute(QStringLiteral("DELETE FROM quick_shortcuts;"));
    });
}

bool QuickShortcutRepository::seedDefaultShortcuts(const QList<InstalledApp> &installedApps,
    const std::optional<QString> &defaultFileManagerId) const
{
    constexpr int terminalRow = 3;
    const double now = double(QDateTime::currentMSecsSinceEpoch()) / 1000.0;
    const QList<QuickShortcut> defaults {
        { Uuid::upperCase(), QStringLiteral("终端 Terminal"), ShortcutType::application,
            AppLauncherService::presetEntryPath(installedApps, terminalRow), 1,
            QStringLiteral("terminal.fill"), now },
        { Uuid::upperCase(), QStringLiteral("文件管理器 Files"), ShortcutType::application,
            AppLauncherService::fileManagerEntryPath(installedApps, defaultFileManagerId), 2,
            QStringLiteral("folder.fill"), now },
        { Uuid::upperCase(), QStringLiteral("用户家目录"), ShortcutType::directory,
            QDir::homePath(), 3, QStringLiteral("house.fill"), now },
        { Uuid::upperCase(), QStringLiteral("Kelo 集中存储库"), ShortcutType::directory,
            QStringLiteral("~/Kelo"), 4, QStringLiteral("externaldrive.fill"), now },
    };
    bool stored = true;
    for (const QuickShortcut &shortcut : defaults)
        stored = insert(shortcut) && stored;
    return stored;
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
