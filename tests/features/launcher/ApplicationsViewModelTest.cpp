/*
 * Checks how a view model scans, groups, sorts, searches, moves and launches applications, against
 * a fixed list of nine apps. The fixture's callable stands for the scan of the machine: loadApps
 * runs it on another thread, and the tests read the groups once isScanningApps has turned false
 * again. Favorites pass through a real service to a preferences file in a temporary folder, so a
 * test starts from the default favorites and not from those of an earlier one. Toasts are
 * collected in a list for comparison.
 */
#include "features/launcher/ApplicationsViewModel.h"
#include "platform/Preferences.h"

#include "features/launcher/LauncherTestHelpers.h"
#include "support/Waiting.h"

#include <QThread>

#include <gtest/gtest.h>

#include <atomic>

namespace {

InstalledApp app(const QString &bundleId, const QString &name)
{
    InstalledApp record;
    record.id = bundleId + ".desktop";
    record.bundleIdentifier = bundleId;
    record.name = name;
    record.path = "/usr/share/applications/" + record.id;
    return record;
}

InstalledApp withKeywords(InstalledApp record, const QStringList &keywords)
{
    record.keywords = keywords;
    return record;
}

// Compares lists by identifier, in order. Each record must have a bundleIdentifier, as those built
// by app() do, because it is dereferenced without a check.
QStringList idsOf(const QList<InstalledApp> &apps)
{
    QStringList ids;
    for (const InstalledApp &record : apps)
        ids.append(*record.bundleIdentifier);
    return ids;
}

class ApplicationsViewModelTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    // Members are built in the order they are declared: the service needs the preferences, and the
    // scan callable uses the list and both atomics, so those stand before viewModel.
    Preferences preferences { folder.path() + "/preferences.ini" };
    AppLauncherService service { preferences };
    QList<InstalledApp> installed { app("org.gnome.Terminal", "终端"), app("gimp", "GIMP 2"),
        app("firefox", "Firefox"), app("app10", "App 10"), app("app9", "app 9"),
        app("org.gnome.Calculator", "计算器"), app("test4", "测试应用四"), app("greatwall", "长城"),
        withKeywords(app("viewer", "Viewer"), { "图片", "photo" }) };
    // Atomic, since the scan thread writes while the test's thread reads.
    std::atomic<int> scans = 0;
    // Starts true and can only turn false, so one scan on the main thread is enough to fail the
    // check.
    std::atomic<bool> scannedOffTheMainThread = true;
    ApplicationsViewModel viewModel { service, [this] {
                                         ++scans;
                                         if (QThread::currentThread() == qApp->thread())
                                             scannedOffTheMainThread = false;
                                         return installed;
                                     } };
    QStringList toasts;

    void SetUp() override
    {
        viewModel.onShowToast = [this](const QString &message) { toasts.append(message); };
        viewModel.loadApps();
        // The second call comes while the first scan is still running; the count of 1 checked
        // later shows that it starts no scan of its own.
        viewModel.loadApps();
        ASSERT_TRUE(viewModel.isScanningApps());
        ASSERT_TRUE(TestSupport::waitFor([this] { return !viewModel.isScanningApps(); }));
    }
};

} // namespace

TEST_F(ApplicationsViewModelTest, ScansOnceOffTheMainThreadAndGroups)
{
    EXPECT_EQ(scans, 1);
    EXPECT_TRUE(scannedOffTheMainThread);
    EXPECT_EQ(viewModel.installedApps().size(), installed.size());
    EXPECT_EQ(idsOf(viewModel.favoriteApps()), QStringList({ "firefox", "org.gnome.Terminal" }));
    // Names sort by numeric value and without regard to case: 9 comes before 10, though the
    // character "1" sorts before "9", and "GIMP 2" follows both.
    EXPECT_EQ(idsOf(viewModel.otherApps()).mid(0, 3), QStringList({ "app9", "app10", "gimp" }));
}

TEST_F(ApplicationsViewModelTest, SearchFiltersByNameIdentifierAndFileName)
{
    const struct
    {
        QString text;
        QStringList favorites;
        QStringList others;
    } cases[] = {
        { "   ", { "firefox", "org.gnome.Terminal" }, idsOf(viewModel.otherApps()) },
        { "fire", { "firefox" }, {} },
        { "gimp 2", {}, { "gimp" } },
        { "org.gnome", { "org.gnome.Terminal" }, { "org.gnome.Calculator" } },
        { " 计算 ", {}, { "org.gnome.Calculator" } },
        // Pinyin, in full or by initials, of names the scan spelled out.
        { "ceshi", {}, { "test4" } },
        { "jisuan", {}, { "org.gnome.Calculator" } },
        { "zd", { "org.gnome.Terminal" }, {} },
        // Each reading of a polyphonic character, and the entry's keywords.
        { "changcheng", {}, { "greatwall" } },
        { "zhangcheng", {}, { "greatwall" } },
        { "PHOTO", {}, { "viewer" } },
        { "图片", {}, { "viewer" } },
        { "DESKTOP", { "firefox", "org.gnome.Terminal" }, idsOf(viewModel.otherApps()) },
        { "nothing", {}, {} },
    };
    for (const auto &search : cases) {
        viewModel.setAppSearchText(search.text);
        EXPECT_EQ(idsOf(viewModel.filteredFavoriteApps()), search.favorites)
            << search.text.toStdString();
        EXPECT_EQ(idsOf(viewModel.filteredOtherApps()), search.others) << search.text.toStdString();
    }
}

TEST_F(ApplicationsViewModelTest, MovesChangeGroupsStoreAndToast)
{
    // Index 2 is gimp because of the sort order: app9, app10, gimp.
    const InstalledApp gimp = viewModel.otherApps()[2];
    viewModel.moveToFavorites(gimp);
    EXPECT_EQ(
        idsOf(viewModel.favoriteApps()), QStringList({ "firefox", "org.gnome.Terminal", "gimp" }));
    EXPECT_FALSE(idsOf(viewModel.otherApps()).contains("gimp"));
    viewModel.moveToFavorites(viewModel.favoriteApps()[0]); // again: to the end, stored once
    EXPECT_EQ(idsOf(viewModel.favoriteApps()).last(), "firefox");
    // The stored order differs from the shown one: firefox moved to the end of the list but kept
    // its first place in the preferences.
    EXPECT_EQ(service.loadFavoriteIds(),
        QStringList({ "firefox.desktop", "org.gnome.Terminal.desktop", "gimp.desktop" }));

    viewModel.moveToOthers(viewModel.favoriteApps()[0]);
    EXPECT_TRUE(idsOf(viewModel.otherApps()).contains("org.gnome.Terminal"));
    EXPECT_EQ(idsOf(viewModel.favoriteApps()), QStringList({ "gimp", "firefox" }));
    EXPECT_EQ(toasts,
        QStringList({ "⭐️ 已将「GIMP 2」移至上方常用应用",
            "⭐️ 已将「Firefox」移至上方常用应用",
            "⬇️ 已将「终端」移至下方剩余应用" }));

    // A rescan gives the stored grouping back.
    viewModel.loadApps();
    // The wait works because loadApps raises the flag before it returns; otherwise it could end
    // before the scan began.
    ASSERT_TRUE(TestSupport::waitFor([this] { return !viewModel.isScanningApps(); }));
    EXPECT_EQ(idsOf(viewModel.favoriteApps()), QStringList({ "firefox", "gimp" }));
}

TEST_F(ApplicationsViewModelTest, FailedLaunchIsAWarning)
{
    QList<ToastKind> kinds;
    // This handler also takes the ToastKind, which the fixture's handler leaves out.
    viewModel.onShowToast = [&](const QString &message, ToastKind kind) {
        toasts.append(message);
        kinds.append(kind);
    };
    InstalledApp gone = app("gone", "消失的应用");
    // A path in the test's own folder where no file is written, so the result does not depend on
    // what the machine has installed.
    gone.path = folder.path() + "/gone.desktop";
    EXPECT_FALSE(viewModel.launch(gone).ok);
    EXPECT_EQ(toasts, QStringList({ "应用程序不存在: 消失的应用" }));
    EXPECT_EQ(kinds, QList<ToastKind>({ ToastKind::warning }));
}
