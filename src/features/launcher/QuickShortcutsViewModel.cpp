#include "features/launcher/QuickShortcutsViewModel.h"

#include "features/launcher/QuickShortcutRepository.h"
#include "platform/DesktopEntries.h"
#include "platform/Uuid.h"

#include <QDateTime>
#include <QPointer>

QuickShortcutsViewModel::QuickShortcutsViewModel()
    : QuickShortcutsViewModel(QuickShortcutRepository::shared())
{ }

QuickShortcutsViewModel::QuickShortcutsViewModel(QuickShortcutRepository &repository)
    : m_repository(repository)
{ }

void QuickShortcutsViewModel::toast(const QString &message, ToastKind kind) const
{
    if (onShowToast)
        onShowToast(message, kind);
}

void QuickShortcutsViewModel::setAddingShortcutSheetOpen(bool open)
{
    if (open == m_isAddingShortcutSheetOpen)
        return;
    m_changes.set(m_isAddingShortcutSheetOpen, open, AddSheet);
}

void QuickShortcutsViewModel::loadShortcuts()
{
    m_shortcuts = m_repository.fetchAll();
    m_hasLoadedShortcuts = true;
    m_changes.publish(Shortcuts);
    readEntryIcons();
}

void QuickShortcutsViewModel::readEntryIcons()
{
    QStringList entries;
    for (const QuickShortcut &shortcut : std::as_const(m_shortcuts)) {
        const QString path = QuickShortcutRepository::expandedTarget(shortcut);
        if (path.endsWith(QLatin1String(".desktop")) && !m_entryIcons.contains(path)
            && !entries.contains(path))
            entries.append(path);
    }
    if (entries.isEmpty())
        return;
    m_iconReads.run(
        this,
        [entries] {
            QHash<QString, QString> icons;
            for (const QString &path : entries) {
                const std::optional<DesktopEntry> entry = DesktopEntry::read(path);
                icons.insert(path, entry ? entry->string(QStringLiteral("Icon")) : QString());
            }
            return icons;
        },
        [this](const QHash<QString, QString> &icons) {
            m_entryIcons.insert(icons);
            m_changes.publish(EntryIcons);
        });
}

std::optional<QString> QuickShortcutsViewModel::entryIconName(const QString &expandedTarget) const
{
    const auto found = m_entryIcons.constFind(expandedTarget);
    if (found == m_entryIcons.constEnd())
        return std::nullopt;
    return *found;
}

bool QuickShortcutsViewModel::addShortcut(const QString &name, ShortcutType type,
    const QString &targetPath, const std::optional<QString> &customIcon)
{
    const QString trimmedPath = targetPath.trimmed();
    // An application without a typed name is named by its entry.
    const QString trimmedName = name.trimmed().isEmpty() && type == ShortcutType::application
        ? QuickShortcutRepository::nameOfTarget(type, trimmedPath)
        : name.trimmed();
    if (trimmedName.isEmpty() || trimmedPath.isEmpty()) {
        toast(QStringLiteral("请填写快捷方式名称和目标路径"), ToastKind::warning);
        return false;
    }
    const QuickShortcut shortcut { Uuid::upperCase(), trimmedName, type, trimmedPath,
        int(m_shortcuts.size()) + 1, customIcon,
        double(QDateTime::currentMSecsSinceEpoch()) / 1000.0 };
    if (!m_repository.insert(shortcut)) {
        toast(QStringLiteral("添加快捷方式失败"), ToastKind::warning);
        return false;
    }
    loadShortcuts();
    setAddingShortcutSheetOpen(false);
    toast(QStringLiteral("已添加快捷方式: ") + trimmedName, ToastKind::success);
    return true;
}

bool QuickShortcutsViewModel::deleteShortcut(const QString &id)
{
    if (!m_repository.remove(id)) {
        toast(QStringLiteral("删除快捷方式失败"), ToastKind::warning);
        return false;
    }
    loadShortcuts();
    toast(QStringLiteral("已删除快捷方式"), ToastKind::success);
    return true;
}

LaunchResult QuickShortcutsViewModel::openShortcut(const QuickShortcut &shortcut)
{
    // The desktop may only find out later that it cannot show a folder: say so then.
    const auto failedLater
        = [self = QPointer<QuickShortcutsViewModel>(this), name = shortcut.name] {
              if (self)
                  self->toast(QStringLiteral("打开失败: ") + name, ToastKind::warning);
          };
    const LaunchResult result = QuickShortcutRepository::openTarget(shortcut, failedLater);
    if (!result.ok)
        toast(result.message, ToastKind::warning);
    return result;
}
