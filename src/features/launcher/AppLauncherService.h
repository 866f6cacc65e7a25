#pragma once

#include "features/launcher/InstalledApp.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class DesktopEntry;
class Preferences;

// What starting a desktop entry runs: a program and its arguments, never a shell command line.
struct LaunchCommand
{
    QString program;
    QStringList arguments;
    QString workingDirectory; // the entry's Path, empty for the caller's
    bool terminal = false; // already wrapped in x-terminal-emulator -e

    bool operator==(const LaunchCommand &) const = default;
};

struct LaunchResult
{
    bool ok = false;
    QString message;
};

// The installed applications (desktop entries), the favourites among them and their launching.
// The scan reads files and is meant for a worker thread; the favourites go to the preferences
// store given at construction.
class AppLauncherService final
{
public:
    static AppLauncherService &shared();
    explicit AppLauncherService(Preferences &preferences);

    static inline const QString favoritesKey = QStringLiteral("kelo_favorite_app_ids");
    static inline const QString legacyFavoritesKey = QStringLiteral("lumtra_favorite_app_ids");
    static inline const QString hasInitializedFavoritesKey
        = QStringLiteral("kelo_has_initialized_favorites");
    static inline const QString legacyHasInitializedFavoritesKey
        = QStringLiteral("lumtra_has_initialized_favorites");

    // Rows of interchangeable applications; the first installed id of each row, in row order,
    // become the first favourites.
    static const QList<QStringList> &presetRows();

    // $XDG_DATA_HOME/applications, each $XDG_DATA_DIRS/applications (the XDG base-directory
    // defaults when unset), then the flatpak and snap export folders that exist and are not listed
    // yet.
    static QStringList applicationFolders();
    // The listed entries of the folders in scan order, with no favourites set. The first folder
    // holding an id wins, also when it hides the id. currentDesktops: $XDG_CURRENT_DESKTOP split
    // at ":".
    static QList<InstalledApp> scanFolders(
        const QStringList &folders, const QStringList &currentDesktops);
    static QStringList currentDesktops();

    // Scans the application folders and sets isFavorite and sortOrder; on the first run fills
    // the favourites from the presets.
    QList<InstalledApp> scanInstalledApps() const;
    // Sets the favourites of a scan (first-run filling included).
    void applyFavorites(QList<InstalledApp> &apps) const;

    QStringList loadFavoriteIds() const;
    void addFavorite(const QString &id) const;
    void removeFavorite(const QString &id) const;

    // The command of the entry file with its field codes expanded for files (none for an
    // application started on its own). Nothing when the file is no application entry or its Exec
    // cannot be read.
    static std::optional<LaunchCommand> commandFor(
        const QString &entryPath, const QStringList &files = {});
    static std::optional<LaunchCommand> commandFor(
        const DesktopEntry &entry, const QString &entryPath, const QStringList &files = {});
    // Starts the entry's program detached and returns at once.
    static LaunchResult launchApp(const QString &entryPath, const QString &name);

    // The entry's file of the first installed id of a preset row, among the scanned apps; else
    // that row's first id under /usr/share/applications.
    static QString presetEntryPath(const QList<InstalledApp> &apps, int row);
    // The entry's file of the desktop's own file manager (its desktop-file id, as the desktop
    // opens folders with it) among the scanned apps or the application folders; else the first
    // installed preset file manager; empty when none is installed.
    static QString fileManagerEntryPath(
        const QList<InstalledApp> &apps, const std::optional<QString> &defaultFileManagerId);

private:
    Preferences &m_preferences;
};
