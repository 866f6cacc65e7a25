/*
 * Turns desktop entry files into the launcher's list of applications and starts them. A scan walks
 * the application folders in order of precedence, drops masked, unlisted and duplicate entries,
 * then marks the favourites from the preferences. Launching does not depend on a scan: it reads
 * the entry file again from its path and expands its Exec into a program and arguments. The preset
 * rows serve both the first-run favourites and the lookups of a standard application or file
 * manager. The preferences are the only state the service holds; the static methods work from
 * their arguments, the files and the environment.
 */
#include "features/launcher/AppLauncherService.h"

#include "platform/DesktopEntries.h"
#include "platform/Preferences.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QHash>
#include <QProcess>
#include <QSet>
#include <QStandardPaths>
#include <QUrl>

namespace {

const QString desktopSuffix = QStringLiteral(".desktop");

// Finds programs as QStandardPaths::findExecutable does (the first PATH folder holding an
// executable file of that name), for the many entries of one scan: each PATH folder is listed once
// and only a name it holds is looked at, instead of asking every folder for every name.
class ProgramLookup final
{
public:
    ProgramLookup()
        : m_folders(qEnvironmentVariable("PATH").split(u':', Qt::SkipEmptyParts))
        , m_names(m_folders.size())
    { }

    // Bare names are answered from the folder listings and remembered. Absolute paths are checked
    // directly, and an empty name counts as not found.
    bool found(const QString &program)
    {
        if (program.isEmpty())
            return false;
        if (QDir::isAbsolutePath(program)) {
            const QFileInfo info(program);
            return info.isFile() && info.isExecutable();
        }
        // A relative path such as "bin/tool" can never equal a file name in a listing, so Qt is
        // asked, and the answer is not remembered.
        if (program.contains(u'/'))
            return !QStandardPaths::findExecutable(program).isEmpty();
        // Failures are remembered as well, so a missing program named by several entries costs one
        // search.
        if (const auto known = m_found.constFind(program); known != m_found.constEnd())
            return *known;
        bool result = false;
        for (qsizetype i = 0; i < m_folders.size() && !result; ++i) {
            if (!names(i).contains(program))
                continue;
            // A listing also holds folders and files that cannot be executed. Such a hit leaves
            // the result false and the search goes on to the next PATH folder.
            const QFileInfo info(m_folders.at(i) + u'/' + program);
            result = info.isFile() && info.isExecutable();
        }
        m_found.insert(program, result);
        return result;
    }

private:
    // Lists a PATH folder the first time it is needed. An empty or missing folder still ends up
    // with a set, an empty one, so it is not read again.
    const QSet<QString> &names(qsizetype index)
    {
        std::optional<QSet<QString>> &listed = m_names[index];
        if (!listed) {
            listed.emplace();
            QDirIterator it(m_folders.at(index),
                QDir::AllEntries | QDir::System | QDir::Hidden | QDir::NoDotAndDotDot);
            while (it.hasNext())
                listed->insert(it.nextFileInfo().fileName());
        }
        return *listed;
    }

    QStringList m_folders;
    // Runs parallel to m_folders and must be declared after it: members are initialised in
    // declaration order, and the constructor takes this list's size from m_folders.
    QList<std::optional<QSet<QString>>> m_names;
    // Lives as long as one scan's lookup, so a program installed later is noticed by the next
    // scan.
    QHash<QString, bool> m_found;
};

// Case does not matter: "gnome" meets "GNOME". An empty list on either side gives false, so with
// no current desktop known an entry with OnlyShowIn is left out, while NotShowIn excludes nothing.
bool intersects(const QStringList &a, const QStringList &b)
{
    for (const QString &item : a) {
        if (b.contains(item, Qt::CaseInsensitive))
            return true;
    }
    return false;
}

// Whether the desktops list the entry (besides Hidden, which the scan treats first): its TryExec
// and the program its Exec names are installed (a terminal application's own program; the
// terminal that runs it is the launch's concern).
bool isListed(const DesktopEntry &entry, const QStringList &desktops, ProgramLookup &programs)
{
    if (entry.string(QStringLiteral("Type")) != QLatin1String("Application"))
        return false;
    if (entry.boolean(QStringLiteral("NoDisplay")))
        return false;
    // An absent or empty OnlyShowIn sets no limit. With the desktops "ubuntu" and "GNOME", an
    // entry for "GNOME;Unity" passes and one for "KDE" does not.
    const QStringList onlyShowIn = entry.list(QStringLiteral("OnlyShowIn"));
    if (!onlyShowIn.isEmpty() && !intersects(onlyShowIn, desktops))
        return false;
    if (intersects(entry.list(QStringLiteral("NotShowIn")), desktops))
        return false;
    if (entry.contains(QStringLiteral("TryExec"))
        && !programs.found(entry.string(QStringLiteral("TryExec"))))
        return false;
    // Only the first word is looked up: for "env A=1 tool" that is env, not tool. An Exec that
    // cannot be split, or is empty, keeps the entry out.
    const auto exec = DesktopEntry::splitExec(entry.string(QStringLiteral("Exec")));
    return exec && !exec->isEmpty() && programs.found(exec->first());
}

} // namespace

AppLauncherService &AppLauncherService::shared()
{
    static AppLauncherService service(Preferences::shared());
    return service;
}

AppLauncherService::AppLauncherService(Preferences &preferences)
    : m_preferences(preferences)
{ }

// Ids stand here without ".desktop", as in bundleIdentifier. Positions carry meaning:
// fileManagerEntryPath() reads row 0 as the file managers, callers of presetEntryPath() pass a row
// number, and the order within a row is the order of preference.
const QList<QStringList> &AppLauncherService::presetRows()
{
    static const QList<QStringList> rows {
        { QStringLiteral("org.gnome.Nautilus"), QStringLiteral("org.kde.dolphin"),
            QStringLiteral("thunar"), QStringLiteral("nemo"), QStringLiteral("caja"),
            QStringLiteral("pcmanfm"), QStringLiteral("pcmanfm-qt"),
            QStringLiteral("io.elementary.files"), QStringLiteral("spacefm") },
        { QStringLiteral("firefox-esr"), QStringLiteral("firefox") },
        { QStringLiteral("google-chrome"), QStringLiteral("chromium") },
        { QStringLiteral("org.gnome.Terminal"), QStringLiteral("org.gnome.Console"),
            QStringLiteral("org.kde.konsole"), QStringLiteral("debian-xterm") },
        { QStringLiteral("org.gnome.Settings") },
        { QStringLiteral("gnome-system-monitor"), QStringLiteral("org.gnome.SystemMonitor"),
            QStringLiteral("htop") },
        { QStringLiteral("code"), QStringLiteral("codium") },
        { QStringLiteral("org.gnome.TextEditor"), QStringLiteral("org.gnome.gedit") },
        { QStringLiteral("wechat") },
        { QStringLiteral("org.gnome.Calendar") },
    };
    return rows;
}

QStringList AppLauncherService::applicationFolders()
{
    return DesktopEntries::applicationFolders();
}

// "ubuntu:GNOME" gives two names; an unset variable gives an empty list.
QStringList AppLauncherService::currentDesktops()
{
    return qEnvironmentVariable("XDG_CURRENT_DESKTOP").split(u':', Qt::SkipEmptyParts);
}

// Removes duplicates in two ways: by id, so that an earlier folder overrides a later one, and by
// canonical path, so that one file reached through two folders or a link appears once. Folder
// order therefore decides which entry survives.
QList<InstalledApp> AppLauncherService::scanFolders(
    const QStringList &folders, const QStringList &currentDesktops)
{
    QList<InstalledApp> apps;
    QSet<QString> seenIds;
    QSet<QString> seenPaths;
    ProgramLookup programs;
    for (const QString &folder : folders) {
        const QDir root(folder);
        if (!root.exists())
            continue;
        const QString cleaned = QDir::cleanPath(root.absolutePath());
        // The slash is added only where missing, since cleanPath() leaves the root folder as "/".
        // With it, cutting base.size() characters off a file's path leaves a relative path without
        // a leading slash.
        const QString base = cleaned.endsWith(u'/') ? cleaned : cleaned + u'/';
        // Entries by path relative to the folder; the links among them, whose own target is
        // their canonical path.
        QStringList relativePaths;
        QSet<QString> links;
        QDirIterator it(
            cleaned, QDir::Files, QDirIterator::Subdirectories | QDirIterator::FollowSymlinks);
        while (it.hasNext()) {
            const QString file = it.next();
            if (!file.endsWith(desktopSuffix) || !file.startsWith(base))
                continue;
            const QString relative = file.sliced(base.size());
            relativePaths.append(relative);
            if (it.fileInfo().isSymLink())
                links.insert(relative);
        }
        // Directory iteration has no fixed order; sorting makes the result, and the winner among
        // duplicates within a folder, the same on each scan.
        relativePaths.sort();
        // The canonical form of each folder holding entries, resolved once.
        QHash<QString, QString> canonicalFolders;
        // Resolves a link fully, but for a plain file only its folder, which its neighbours share.
        // For "kde/foo.desktop" the slash is at 3, the subfolder is "kde" and the name starts at
        // 4. Directly in the root the slash is -1, so the subfolder is empty and the name starts
        // at 0.
        const auto canonicalPath = [&](const QString &relative, const QString &path) {
            if (links.contains(relative))
                return QFileInfo(path).canonicalFilePath();
            const qsizetype slash = relative.lastIndexOf(u'/');
            const QString subfolder = slash < 0 ? QString() : relative.left(slash);
            auto known = canonicalFolders.constFind(subfolder);
            if (known == canonicalFolders.constEnd())
                known = canonicalFolders.insert(
                    subfolder, QFileInfo(base + subfolder).canonicalFilePath());
            return *known + u'/' + relative.sliced(slash + 1);
        };
        for (const QString &relative : relativePaths) {
            QString id = relative;
            // The desktop-file id of a nested entry: "kde/foo.desktop" becomes "kde-foo.desktop".
            id.replace(u'/', u'-');
            if (seenIds.contains(id))
                continue;
            // The id is claimed before the file is read. A Hidden, unreadable or unlisted entry in
            // an earlier folder thus still masks the same id in later ones, which is how a user's
            // own file can hide a system entry.
            seenIds.insert(id);
            const QString path = base + relative;
            const auto entry = DesktopEntry::read(path);
            if (!entry || entry->boolean(QStringLiteral("Hidden")))
                continue;
            if (!isListed(*entry, currentDesktops, programs))
                continue;
            const QString canonical = canonicalPath(relative, path);
            if (seenPaths.contains(canonical))
                continue;
            seenPaths.insert(canonical);
            InstalledApp app;
            app.id = id;
            // The id without its suffix, the form the preset rows use:
            // "org.gnome.Nautilus.desktop" becomes "org.gnome.Nautilus". It is set before the name
            // because an entry without a name falls back to it.
            app.bundleIdentifier = id.chopped(desktopSuffix.size());
            app.name = entry->chineseString(QStringLiteral("Name"));
            if (app.name.isEmpty())
                app.name = *app.bundleIdentifier;
            app.path = path;
            app.url = QUrl::fromLocalFile(path).toString();
            app.isSystemApp = path.startsWith(QLatin1String("/usr/share/"));
            app.iconName = entry->string(QStringLiteral("Icon"));
            // The Chinese keywords and the untranslated ones: a search may use either.
            for (const char *key : { "Keywords[zh_CN]", "Keywords[zh]", "Keywords" }) {
                for (const QString &keyword : entry->list(QLatin1String(key))) {
                    if (!app.keywords.contains(keyword))
                        app.keywords.append(keyword);
                }
            }
            apps.append(std::move(app));
        }
    }
    return apps;
}

QList<InstalledApp> AppLauncherService::scanInstalledApps() const
{
    QList<InstalledApp> apps = scanFolders(applicationFolders(), currentDesktops());
    applyFavorites(apps);
    return apps;
}

// Fills the favourites from the presets when neither initialised flag is set, then writes each
// application's mark and position. Stored ids are not checked against the scan, so those of
// applications no longer installed stay in the list.
void AppLauncherService::applyFavorites(QList<InstalledApp> &apps) const
{
    // Loaded before the flags are looked at, so a list under the legacy key is carried over for
    // users whose legacy flag is set.
    QStringList favorites = loadFavoriteIds();
    const bool initialized = m_preferences.boolean(hasInitializedFavoritesKey).value_or(false)
        || m_preferences.boolean(legacyHasInitializedFavoritesKey).value_or(false);
    if (!initialized) {
        // Without a flag, the presets replace whatever list was loaded.
        favorites.clear();
        for (const QStringList &row : presetRows()) {
            for (const QString &preset : row) {
                const auto found = std::find_if(apps.cbegin(), apps.cend(), [&](const auto &app) {
                    return app.bundleIdentifier == preset || app.id == preset;
                });
                if (found != apps.cend()) {
                    if (!favorites.contains(found->id))
                        favorites.append(found->id);
                    // One application per row: with thunar and nemo both installed and nothing
                    // ahead of them, thunar is taken and nemo is not looked for.
                    break;
                }
            }
        }
        m_preferences.set(favoritesKey, favorites);
        // Set even when no preset is installed, so a list that is empty, now or after the user
        // removes everything, is not filled again.
        m_preferences.set(hasInitializedFavoritesKey, true);
    }
    for (InstalledApp &app : apps) {
        // The position in the stored list is the sort order. An id that is not installed keeps its
        // place, so the orders may have gaps, such as 0 and 2.
        const qsizetype index = favorites.indexOf(app.id);
        app.isFavorite = index >= 0;
        app.sortOrder = index >= 0 ? int(index) : InstalledApp::notFavoriteOrder;
    }
}

// Reading may also write: the first call that finds only the legacy key copies its list to the
// current key. From then on the current key wins, even when its list is empty, and the legacy one
// is left untouched.
QStringList AppLauncherService::loadFavoriteIds() const
{
    if (m_preferences.contains(favoritesKey))
        return m_preferences.stringList(favoritesKey).value_or(QStringList());
    if (!m_preferences.contains(legacyFavoritesKey))
        return {};
    const QStringList legacy = m_preferences.stringList(legacyFavoritesKey).value_or(QStringList());
    m_preferences.set(favoritesKey, legacy);
    return legacy;
}

// A new favourite goes last, and an id already present causes no write. Lists scanned earlier keep
// their old marks until applyFavorites() runs on them again.
void AppLauncherService::addFavorite(const QString &id) const
{
    QStringList favorites = loadFavoriteIds();
    if (favorites.contains(id))
        return;
    favorites.append(id);
    m_preferences.set(favoritesKey, favorites);
}

// Later favourites move up one place, as their order is their index in the list.
void AppLauncherService::removeFavorite(const QString &id) const
{
    QStringList favorites = loadFavoriteIds();
    favorites.removeAll(id);
    m_preferences.set(favoritesKey, favorites);
}

std::optional<LaunchCommand> AppLauncherService::commandFor(
    const QString &entryPath, const QStringList &files)
{
    const auto entry = DesktopEntry::read(entryPath);
    if (!entry)
        return std::nullopt;
    return commandFor(*entry, entryPath, files);
}

// Splits Exec first and expands the field codes afterwards, word by word, so a file name with
// spaces stays one argument and no shell quoting is involved. The first word left after expansion
// is the program.
std::optional<LaunchCommand> AppLauncherService::commandFor(
    const DesktopEntry &entry, const QString &entryPath, const QStringList &files)
{
    if (entry.string(QStringLiteral("Type")) != QLatin1String("Application"))
        return std::nullopt;
    const auto split = DesktopEntry::splitExec(entry.string(QStringLiteral("Exec")));
    if (!split || split->isEmpty())
        return std::nullopt;
    const QString icon = entry.string(QStringLiteral("Icon"));
    const QString name = entry.chineseString(QStringLiteral("Name"));
    QStringList urls;
    for (const QString &file : files)
        urls.append(QUrl::fromLocalFile(file).toString(QUrl::FullyEncoded));

    QStringList arguments;
    for (const QString &argument : *split) {
        // A code standing alone may give several arguments, or none.
        if (argument == QLatin1String("%F") || argument == QLatin1String("%U")) {
            // One argument per file; with no files the code disappears, leaving no empty argument
            // behind.
            arguments.append(argument == QLatin1String("%F") ? files : urls);
            continue;
        }
        if (argument == QLatin1String("%i")) {
            if (!icon.isEmpty())
                arguments.append({ QStringLiteral("--icon"), icon });
            continue;
        }
        if ((argument == QLatin1String("%f") || argument == QLatin1String("%u")) && files.isEmpty())
            continue;
        QString expanded;
        // Set once a code has been handled. It separates an argument emptied by its codes, which
        // is left out, from one written as an empty string in Exec, which is passed on.
        bool dropped = false;
        for (qsizetype i = 0; i < argument.size(); ++i) {
            const QChar c = argument.at(i);
            // A "%" at the very end has no code after it and is kept as it is.
            if (c != u'%' || i + 1 >= argument.size()) {
                expanded.append(c);
                continue;
            }
            switch (argument.at(++i).unicode()) {
            case '%':
                expanded.append(u'%');
                break;
            case 'f':
            // Inside a longer word there is room for one file only, so %F acts like %f here:
            // "--open=%F" with two files gives "--open=" and the first path. Without files
            // value(0) is empty and "--open=" remains.
            case 'F':
                expanded.append(files.value(0));
                break;
            case 'u':
            case 'U':
                expanded.append(urls.value(0));
                break;
            case 'c':
                expanded.append(name);
                break;
            case 'k':
                expanded.append(entryPath);
                break;
            case 'i':
                expanded.append(icon);
                break;
            default:
                break; // deprecated and unknown codes are dropped
            }
            dropped = true;
        }
        if (dropped && expanded.isEmpty())
            continue;
        arguments.append(expanded);
    }
    if (arguments.isEmpty())
        return std::nullopt;

    LaunchCommand command;
    command.program = arguments.takeFirst();
    command.arguments = arguments;
    command.workingDirectory = entry.string(QStringLiteral("Path"));
    // Prepending runs backwards, program first and "-e" second, so "htop -d 5" ends up as
    // x-terminal-emulator with the arguments -e, htop, -d, 5. The program must be moved before it
    // is overwritten.
    if (entry.boolean(QStringLiteral("Terminal"))) {
        command.arguments.prepend(command.program);
        command.arguments.prepend(QStringLiteral("-e"));
        command.program = QStringLiteral("x-terminal-emulator");
        command.terminal = true;
    }
    return command;
}

// The name serves only the messages. A missing file is tested first to give it a message of its
// own; other failures share the second one. Success means that the process was started, for a
// terminal application the terminal, and says nothing of how the program fares afterwards.
LaunchResult AppLauncherService::launchApp(const QString &entryPath, const QString &name)
{
    if (!QFileInfo::exists(entryPath))
        return { false, QStringLiteral("应用程序不存在: ") + name };
    const auto command = commandFor(entryPath);
    if (!command
        || !QProcess::startDetached(
            command->program, command->arguments, command->workingDirectory))
        return { false, QStringLiteral("启动应用失败: ") + name };
    return { true, QStringLiteral("已启动应用: ") + name };
}

QString AppLauncherService::presetEntryPath(const QList<InstalledApp> &apps, int row)
{
    const QStringList ids = presetRows().value(row);
    // Presets form the outer loop, so the order of the row decides and not the order of the scan.
    for (const QString &preset : ids) {
        for (const InstalledApp &app : apps) {
            if (app.bundleIdentifier == preset)
                return app.path;
        }
    }
    // The fallback path is not checked for existence; launchApp() reports it when the file is
    // missing. Row 4 with nothing installed gives
    // "/usr/share/applications/org.gnome.Settings.desktop", and a row out of range gives an empty
    // string.
    return ids.isEmpty() ? QString()
                         : QStringLiteral("/usr/share/applications/") + ids.first() + desktopSuffix;
}

QString AppLauncherService::fileManagerEntryPath(
    const QList<InstalledApp> &apps, const std::optional<QString> &defaultFileManagerId)
{
    constexpr int fileManagerRow = 0;
    if (defaultFileManagerId) {
        for (const InstalledApp &app : apps) {
            // The desktop's id carries the ".desktop" suffix, so it is compared with id; the
            // presets below have none and are compared with bundleIdentifier.
            if (app.id == *defaultFileManagerId)
                return app.path;
        }
        // Installed though the launcher does not list it (NoDisplay, another desktop's only).
        if (const std::optional<QString> path = DesktopEntries::find(*defaultFileManagerId))
            return *path;
    }
    for (const QString &preset : presetRows().value(fileManagerRow)) {
        for (const InstalledApp &app : apps) {
            if (app.bundleIdentifier == preset)
                return app.path;
        }
    }
    // Unlike presetEntryPath(), no default path is made up, so the caller can tell that no file
    // manager was found.
    return {};
}
