#pragma once

#include "features/launcher/AppLauncherService.h"
#include "features/launcher/QuickShortcut.h"

#include <QList>

#include <functional>

class DatabaseManager;

// The one store of the quick_shortcuts table. Every statement runs inside
// DatabaseManager::dbQueue.sync; without an open connection reads are empty and writes false.
class QuickShortcutRepository final
{
public:
    static QuickShortcutRepository &shared();
    explicit QuickShortcutRepository(DatabaseManager &databaseManager);

    // By sort_order, then created_at. Rows missing a required value are skipped.
    QList<QuickShortcut> fetchAll() const;
    bool insert(const QuickShortcut &shortcut) const;
    // True also when no row had the id.
    bool remove(const QString &id) const;
    // Every row: "DELETE FROM quick_shortcuts;".
    bool removeAll() const;
    // Adds the default shortcuts (terminal, file manager, home, ~/Kelo) every time; the
    // terminal is the entry of the first installed preset terminal, the file manager the
    // desktop's own (its desktop-file id) when installed, else the first installed preset one,
    // and left out when none is installed. True when all were stored.
    bool seedDefaultShortcuts(const QList<InstalledApp> &installedApps,
        const std::optional<QString> &defaultFileManagerId = std::nullopt) const;

    // Opens the target: a desktop entry is launched (never through a shell), a folder shown in
    // the file manager, any other file opened with its default application without starting a
    // program. A folder that cannot be entered fails at once; when the desktop reports later that
    // it could not open the folder, failedLater runs (on this thread).
    static LaunchResult openTarget(
        const QuickShortcut &shortcut, std::function<void()> failedLater = {});
    // The target with a leading "~" expanded.
    static QString expandedTarget(const QuickShortcut &shortcut);
    // The name a shortcut without a typed one gets: an application entry's Name (Name[zh_CN],
    // Name[zh] first), else the target's last part (without ".desktop"); empty for "/" or "".
    static QString nameOfTarget(ShortcutType type, const QString &targetPath);

private:
    DatabaseManager &m_databaseManager;
};
