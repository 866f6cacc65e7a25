#pragma once

#include "core/PublishedChanges.h"
#include "core/ToastKind.h"
#include "features/launcher/AppLauncherService.h"
#include "features/launcher/QuickShortcut.h"
#include "platform/BackgroundWork.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QString>

#include <optional>

class QuickShortcutRepository;

// The state of the memos page's shortcuts bar: the stored shortcuts in bar order and whether the
// add sheet is shown; adding (checked, the sheet kept open when it fails), deleting and opening
// them, each reported in a toast (failures as warnings). The icons named by the desktop entries
// that application shortcuts point at are read on a worker after each load.
class QuickShortcutsViewModel final : public QObject
{
    Q_OBJECT

public:
    QuickShortcutsViewModel();
    explicit QuickShortcutsViewModel(QuickShortcutRepository &repository);

    ToastCallback onShowToast;

    const QList<QuickShortcut> &shortcuts() const { return m_shortcuts; }
    // Whether the stored shortcuts were read once: until then an empty list says nothing.
    bool hasLoadedShortcuts() const { return m_hasLoadedShortcuts; }
    bool isAddingShortcutSheetOpen() const { return m_isAddingShortcutSheetOpen; }
    void setAddingShortcutSheetOpen(bool open);

    void loadShortcuts();
    // Trims the name and the path and stores the shortcut at the end of the bar; true when it was
    // stored (the sheet then closes). An empty name or path, or a failed write, is toasted and
    // leaves the sheet as it is.
    bool addShortcut(const QString &name, ShortcutType type, const QString &targetPath,
        const std::optional<QString> &customIcon = std::nullopt);
    bool deleteShortcut(const QString &id);
    // Opens the target; a failure is toasted as a warning (also one the desktop reports later
    // for a folder), a success shows nothing.
    LaunchResult openShortcut(const QuickShortcut &shortcut);

    // The Icon value of the desktop entry at the expanded target path: nothing while it has not
    // been read (or the target is no entry), an empty text when the entry names no icon.
    std::optional<QString> entryIconName(const QString &expandedTarget) const;

signals:
    void changed();

private:
    // Each is announced by changed() alone.
    enum Aspect : unsigned {
        Shortcuts = 1 << 0,
        AddSheet = 1 << 1,
        EntryIcons = 1 << 2,
    };

    void readEntryIcons();
    void toast(const QString &message, ToastKind kind) const;

    PublishedChanges m_changes { this, {} };
    QuickShortcutRepository &m_repository;
    QList<QuickShortcut> m_shortcuts;
    bool m_isAddingShortcutSheetOpen = false;
    bool m_hasLoadedShortcuts = false;
    QHash<QString, QString> m_entryIcons;
    BackgroundWork m_iconReads;
};
