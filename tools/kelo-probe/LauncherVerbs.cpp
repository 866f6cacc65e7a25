// Verbs of the launcher: the installed applications (scan, search, favourites), the command a
// desktop entry starts, launching, an entry's icon, and the quick shortcuts (listed, seeded;
// added, deleted and opened through their view model, with its toasts).
#include "Probe.h"
#include "ProbeSession.h"

#include "features/launcher/AppLauncherService.h"
#include "features/launcher/ApplicationsViewModel.h"
#include "features/launcher/LauncherFeature.h"
#include "features/launcher/QuickShortcutRepository.h"
#include "features/launcher/QuickShortcutsViewModel.h"
#include "platform/DesktopEntries.h"
#include "platform/EventWait.h"
#include "platform/FileIcons.h"

#include <QCoreApplication>

namespace LauncherVerbs {

// Answers the apps and shortcuts verbs by driving the launcher's services and view models and
// printing JSON. The dispatchers apps and shortcuts pick a handler by subcommand and argument
// count, and fall back to the usage text. Handlers that need the installed applications build a
// ScannedSession, which waits for the scan; exec and icon work from their arguments without a
// session. Adding or deleting a shortcut goes through the view model, after which the list is read
// again from the repository, so the output shows what is stored.
const char kAppsUsage[] = "apps scan | apps search TEXT | apps favorite ID | apps unfavorite ID | "
                          "apps exec ENTRY [FILE...] | apps launch ENTRY | "
                          "apps icon ENTRY|PATH [--size 64] [--out PNG]";
const char kShortcutsUsage[]
    = "shortcuts list | shortcuts seed | shortcuts add --name N --type application|directory "
      "--path P [--icon SYMBOL] | shortcuts delete ID | shortcuts open ID";

// The window's state with the launcher, its first scan done.
struct ScannedSession
{
    // Must stay declared before viewModel: members are initialised in declaration order, and the
    // reference is taken from this session.
    ProbeSession session { { LauncherFeature::model() } };
    ApplicationsViewModel &viewModel = session.viewModel<ApplicationsViewModel>();

    ScannedSession()
    {
        viewModel.loadApps();
        // The event loop runs here until the scan ends, so code that builds this struct can read
        // the lists at once; without the wait it could see an unfinished list.
        EventWait::until([this] { return !viewModel.isScanningApps(); });
    }
};

// Keeps the order of the list it is given; an empty list prints as [] and not as null.
nlohmann::ordered_json ids(const QList<InstalledApp> &apps)
{
    auto list = nlohmann::ordered_json::array();
    for (const InstalledApp &app : apps)
        list.push_back(Probe::utf8(app.id));
    return list;
}

nlohmann::ordered_json favorites(const ApplicationsViewModel &viewModel)
{
    return ids(viewModel.favoriteApps());
}

int scan()
{
    ScannedSession scanned;
    auto apps = nlohmann::ordered_json::array();
    for (const InstalledApp &app : scanned.viewModel.installedApps()) {
        // An application without a bundle identifier gets an empty string, so the key is present
        // in every row.
        apps.push_back({ { "id", Probe::utf8(app.id) }, { "name", Probe::utf8(app.name) },
            { "bundleIdentifier", Probe::utf8(app.bundleIdentifier.value_or(QString())) },
            { "path", Probe::utf8(app.path) }, { "isSystemApp", app.isSystemApp },
            { "isFavorite", app.isFavorite }, { "sortOrder", app.sortOrder } });
    }
    Probe::print({ { "apps", apps }, { "favorites", favorites(scanned.viewModel) } });
    return 0;
}

int search(const QString &text)
{
    ScannedSession scanned;
    // The text has to be set before the two filtered lists are read, since they are the result of
    // this search.
    scanned.viewModel.setAppSearchText(text);
    Probe::print({ { "favorites", ids(scanned.viewModel.filteredFavoriteApps()) },
        { "others", ids(scanned.viewModel.filteredOtherApps()) } });
    return 0;
}

// Moves one application into the favourites (add is true) or back to the others, then prints the
// favourites as they are after the move.
int favorite(const QString &id, bool add)
{
    ScannedSession scanned;
    // An empty id marks "not found". The match is copied out of the list, so the move below does
    // not hold a reference into a list it may change.
    InstalledApp app;
    for (const InstalledApp &installed : scanned.viewModel.installedApps()) {
        if (installed.id == id)
            app = installed;
    }
    if (app.id.isEmpty())
        return Probe::fail(QStringLiteral("no installed application ") + id);
    if (add)
        scanned.viewModel.moveToFavorites(app);
    else
        scanned.viewModel.moveToOthers(app);
    return scanned.session.printChange({ { "favorites", favorites(scanned.viewModel) } });
}

// Shows the command without starting it. For "apps exec a.desktop x.txt" the dispatcher passes on
// a.desktop and x.txt: the first is the entry, the rest are the files to open.
int exec(const QStringList &args)
{
    const auto command = AppLauncherService::commandFor(args.value(0), args.mid(1));
    if (!command)
        return Probe::fail(
            QStringLiteral("no application entry with a readable Exec: ") + args.value(0));
    auto arguments = nlohmann::ordered_json::array();
    for (const QString &argument : command->arguments)
        arguments.push_back(Probe::utf8(argument));
    Probe::print({ { "program", Probe::utf8(command->program) }, { "arguments", arguments },
        { "workingDirectory", Probe::utf8(command->workingDirectory) },
        { "terminal", command->terminal } });
    return 0;
}

// Starts an installed application (by its entry file or id) as a click in the launcher does.
int launch(const QString &entry)
{
    ScannedSession scanned;
    for (const InstalledApp &app : scanned.viewModel.installedApps()) {
        // The entry may be given as path or as id; the first application in list order that
        // matches either is launched.
        if (app.path != entry && app.id != entry)
            continue;
        const LaunchResult result = scanned.viewModel.launch(app);
        scanned.session.printChange(
            { { "ok", result.ok }, { "message", Probe::utf8(result.message) } });
        // Returns straight after the launch, so the loop never goes on over the list; the exit
        // status follows the launch result, not the value of printChange.
        return result.ok ? 0 : 1;
    }
    return Probe::fail(QStringLiteral("no installed application ") + entry);
}

// The icon of a desktop entry (its Icon value) or of an icon value given directly (a theme name
// or an image file): where it comes from and the file read; --out writes the picture.
int icon(const QStringList &args)
{
    const QString target = args.value(0);
    QString iconName = target;
    // Only a target ending in .desktop, in lower case, is read as an entry; anything else is used
    // directly as the icon value.
    if (target.endsWith(QLatin1String(".desktop"))) {
        const std::optional<DesktopEntry> entry = DesktopEntry::read(target);
        if (!entry)
            return Probe::fail(QStringLiteral("no readable desktop entry: ") + target);
        iconName = entry->string(QStringLiteral("Icon"));
    }
    // toInt reports text that is not a number through this flag: "abc" clears it, while "0" parses
    // and is turned down by the range check.
    bool sizeOk = true;
    const int size
        = Probe::option(args, QStringLiteral("size")).value_or(QStringLiteral("64")).toInt(&sizeOk);
    if (!sizeOk || size <= 0 || size > 1024)
        return Probe::fail(QStringLiteral("--size takes 1 to 1024"));
    const FileIcons::EntryIcon found = FileIcons::desktopEntryIcon(iconName, size);
    if (const std::optional<QString> out = Probe::option(args, QStringLiteral("out"))) {
        // Written as PNG whatever the file's suffix. Saving also fails when there is no picture to
        // write, so this error does not always mean a bad path.
        if (!found.pixmap.save(*out, "PNG"))
            return Probe::fail(QStringLiteral("cannot write ") + *out);
    }
    Probe::print({ { "source", Probe::utf8(FileIcons::sourceName(found.source)) },
        { "file", Probe::utf8(found.file) } });
    return 0;
}

nlohmann::ordered_json shortcutList()
{
    auto rows = nlohmann::ordered_json::array();
    for (const QuickShortcut &shortcut : QuickShortcutRepository::shared().fetchAll()) {
        // A missing custom icon prints as null, which keeps it apart from an icon stored as an
        // empty string.
        rows.push_back({ { "id", Probe::utf8(shortcut.id) }, { "name", Probe::utf8(shortcut.name) },
            { "type", Probe::utf8(storedText(shortcut.type)) },
            { "targetPath", Probe::utf8(shortcut.targetPath) }, { "sortOrder", shortcut.sortOrder },
            { "customIcon",
                shortcut.customIcon ? nlohmann::ordered_json(Probe::utf8(*shortcut.customIcon))
                                    : nlohmann::ordered_json() },
            { "createdAt", shortcut.createdAt } });
    }
    return rows;
}

int apps(const QStringList &args)
{
    // value(0) gives an empty string when there are no arguments, which matches no subcommand and
    // ends at the usage text.
    const QString sub = args.value(0);
    if (sub == u"scan" && args.size() == 1)
        return scan();
    // The counts include the subcommand itself, so a search text of several words must arrive as
    // one quoted argument.
    if (sub == u"search" && args.size() == 2)
        return search(args.at(1));
    if ((sub == u"favorite" || sub == u"unfavorite") && args.size() == 2)
        return favorite(args.at(1), sub == u"favorite");
    if (sub == u"exec" && args.size() >= 2)
        return exec(args.mid(1));
    if (sub == u"launch" && args.size() == 2)
        return launch(args.at(1));
    if (sub == u"icon" && args.size() >= 2)
        return icon(args.mid(1));
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kAppsUsage));
}

int shortcuts(const QStringList &args)
{
    // Checked before the subcommand is looked at, so with a database problem even a mistyped
    // subcommand reports that problem.
    if (const auto failed = Probe::failOnDatabaseProblem())
        return *failed;
    const QString sub = args.value(0);
    auto &repository = QuickShortcutRepository::shared();
    if (sub == u"list" && args.size() == 1) {
        Probe::print(shortcutList());
        return 0;
    }
    if (sub == u"seed" && args.size() == 1) {
        // Seeding works on the repository directly, without a session: it gets a fresh scan of the
        // application folders and the default application for inode/directory, the MIME type of
        // folders.
        repository.seedDefaultShortcuts(
            AppLauncherService::scanFolders(
                AppLauncherService::applicationFolders(), AppLauncherService::currentDesktops()),
            DesktopEntries::defaultApplication(QStringLiteral("inode/directory")));
        Probe::print(shortcutList());
        return 0;
    }
    if (sub == u"add") {
        const std::optional<QString> type = Probe::option(args, QStringLiteral("type"));
        // Checked before a session is built; past this point shortcutTypeFromStored receives only
        // one of the two accepted words.
        if (!type || (*type != u"application" && *type != u"directory"))
            return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kShortcutsUsage));
        ProbeSession session({ LauncherFeature::shortcutsModel() });
        auto &viewModel = session.viewModel<QuickShortcutsViewModel>();
        // A missing name or path is passed on as an empty string and the view model's answer
        // decides; a missing icon stays without a value.
        const bool ok
            = viewModel.addShortcut(Probe::option(args, QStringLiteral("name")).value_or(QString()),
                shortcutTypeFromStored(*type),
                Probe::option(args, QStringLiteral("path")).value_or(QString()),
                Probe::option(args, QStringLiteral("icon")));
        session.printChange({ { "ok", ok }, { "shortcuts", shortcutList() } });
        return ok ? 0 : 1;
    }
    if (sub == u"delete" && args.size() == 2) {
        ProbeSession session({ LauncherFeature::shortcutsModel() });
        const bool ok = session.viewModel<QuickShortcutsViewModel>().deleteShortcut(args.at(1));
        session.printChange({ { "ok", ok }, { "shortcuts", shortcutList() } });
        return ok ? 0 : 1;
    }
    if (sub == u"open" && args.size() == 2) {
        ProbeSession session({ LauncherFeature::shortcutsModel() });
        auto &viewModel = session.viewModel<QuickShortcutsViewModel>();
        for (const QuickShortcut &shortcut : viewModel.shortcuts()) {
            if (shortcut.id != args.at(1))
                continue;
            // The loop is left right after opening, so one shortcut at most is opened and the list
            // is not walked any further.
            const LaunchResult result = viewModel.openShortcut(shortcut);
            session.printChange(
                { { "ok", result.ok }, { "message", Probe::utf8(result.message) } });
            return result.ok ? 0 : 1;
        }
        return Probe::fail(QStringLiteral("no shortcut ") + args.at(1));
    }
    return Probe::fail(QStringLiteral("usage: ") + QString::fromLatin1(kShortcutsUsage));
}

const ProbeVerb kApps { "apps", kAppsUsage, apps };
const ProbeVerb kShortcuts { "shortcuts", kShortcutsUsage, shortcuts };

} // namespace LauncherVerbs
