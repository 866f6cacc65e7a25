/*
 * Checks how quick shortcuts are stored in, read from and deleted from the quick_shortcuts table,
 * how the default ones are seeded, and how a target is opened. The tests share one repository and
 * its database, so SetUp has to empty the table before each of them. Some rows and failures are
 * made behind the repository's back, by raw SQL or by forcing writes to fail, to reach states that
 * its own methods would not produce on demand. Opening a target is a static call that needs no
 * stored row.
 */
#include "features/launcher/QuickShortcutRepository.h"

#include "core/DatabaseManager.h"
#include "features/launcher/LauncherTestHelpers.h"
#include "platform/DesktopEntries.h"
#include "platform/Uuid.h"

#include "support/StoredRows.h"
#include "support/WriteFailures.h"

#include <gtest/gtest.h>

namespace {

class QuickShortcutRepositoryTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Failures come off first: a test may end with DELETE still forced to fail, and the table
        // has to be cleared after it.
        TestSupport::allowWrites("quick_shortcuts");
        StoredRows::clear("quick_shortcuts");
    }
    QuickShortcutRepository &repository = QuickShortcutRepository::shared();

    // Builds a record with a fresh id on each call, so two shortcuts with the same values can both
    // be inserted. customIcon is left without a value.
    static QuickShortcut shortcut(const QString &name, int sortOrder, double createdAt,
        ShortcutType type = ShortcutType::directory, const QString &target = "/tmp")
    {
        return { Uuid::upperCase(), name, type, target, sortOrder, std::nullopt, createdAt };
    }

    // Gives each row as "sortOrder name", in the order of fetchAll, so one comparison covers both
    // numbering and sequence.
    QStringList listed() const
    {
        QStringList names;
        for (const QuickShortcut &stored : repository.fetchAll())
            names.append(QString::number(stored.sortOrder) + u' ' + stored.name);
        return names;
    }
};

} // namespace

// Rows come back by sortOrder, then by createdAt. They are inserted in the opposite order, so
// insertion order cannot pass by chance: (1, 10), (1, 20), then (2, ...).
TEST_F(QuickShortcutRepositoryTest, StoresEveryFieldInBarOrder)
{
    QuickShortcut full
        = shortcut("终端", 2, 1700000000.25, ShortcutType::application, "~/apps/terminal.desktop");
    full.customIcon = "terminal.fill";
    ASSERT_TRUE(repository.insert(full));
    ASSERT_TRUE(repository.insert(shortcut("later", 1, 20)));
    ASSERT_TRUE(repository.insert(shortcut("earlier", 1, 10)));
    EXPECT_FALSE(repository.insert(full)); // the same id again

    const QList<QuickShortcut> stored = repository.fetchAll();
    ASSERT_EQ(stored.size(), 3);
    EXPECT_EQ(stored[0].name, "earlier");
    EXPECT_EQ(stored[1].name, "later");
    EXPECT_EQ(stored[2], full);
    EXPECT_FALSE(stored[0].customIcon);
}

TEST_F(QuickShortcutRepositoryTest, ReadsOddRowsDefensively)
{
    // Raw SQL goes round insert, so the type text is the test's own. The first row is still
    // returned, as a directory, instead of being dropped or stopping the read; the second shows
    // that a known type keeps its meaning.
    ASSERT_TRUE(StoredRows::sql("INSERT INTO quick_shortcuts (id, name, type, target_path, "
                                "sort_order, created_at) VALUES ('A', 'odd', '', '/x', 1, 1), "
                                "('B', 'app', 'application', '/y', 2, 1);"));
    const QList<QuickShortcut> stored = repository.fetchAll();
    ASSERT_EQ(stored.size(), 2);
    EXPECT_EQ(stored[0].type, ShortcutType::directory);
    EXPECT_EQ(stored[1].type, ShortcutType::application);
}

// Seeding does not look for rows that are already there. Each call numbers its shortcuts from 1,
// so two calls give the pairs 1 1, 2 2, 3 3, and a missing file manager leaves no gap in the
// numbers.
TEST_F(QuickShortcutRepositoryTest, SeedingTwiceAddsEachDefaultTwice)
{
    InstalledApp terminal;
    terminal.id = "org.gnome.Console.desktop";
    terminal.bundleIdentifier = "org.gnome.Console";
    terminal.path = "/usr/share/applications/org.gnome.Console.desktop";
    repository.seedDefaultShortcuts({ terminal });
    repository.seedDefaultShortcuts({ terminal });
    // No file manager installed: no shortcut to an entry that is not there.
    EXPECT_EQ(listed(),
        QStringList({ "1 终端 Terminal", "1 终端 Terminal", "2 用户家目录", "2 用户家目录",
            "3 Kelo 集中存储库", "3 Kelo 集中存储库" }));
    const QList<QuickShortcut> stored = repository.fetchAll();
    EXPECT_NE(stored[0].id, stored[1].id);
    // Indexes 0, 2 and 4 are one of each pair. The home folder is stored as a full path, the Kelo
    // folder with its "~".
    EXPECT_EQ(stored[0].targetPath, terminal.path);
    EXPECT_EQ(stored[2].targetPath, QDir::homePath());
    EXPECT_EQ(stored[4].targetPath, "~/Kelo");
    EXPECT_EQ(stored[4].type, ShortcutType::directory);
}

TEST_F(QuickShortcutRepositoryTest, SeededFileManagerIsTheDesktopsOwn)
{
    const auto app = [](const QString &id) {
        InstalledApp installed;
        installed.id = id + QStringLiteral(".desktop");
        installed.bundleIdentifier = id;
        installed.path = QStringLiteral("/apps/") + installed.id;
        return installed;
    };
    // pcmanfm is not the first in the list, so the first case shows that the desktop's default
    // goes before the presets.
    const QList<InstalledApp> apps { app("org.gnome.Nautilus"), app("pcmanfm"), app("thunar") };
    const QString applications = DesktopEntries::applicationFolders().first();
    ASSERT_TRUE(QDir().mkpath(applications));
    const QString hidden = applications + QStringLiteral("/kelo-hidden-files.desktop");
    QFile entry(hidden);
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Files\nNoDisplay=true\nExec=true\n");
    // Closing writes the buffered text out before seeding looks for the entry.
    entry.close();
    const struct
    {
        std::optional<QString> desktopDefault;
        const char *path;
    } cases[] = {
        { QStringLiteral("pcmanfm.desktop"), "/apps/pcmanfm.desktop" },
        // Not installed, or no answer: the first installed preset file manager.
        { QStringLiteral("nemo.desktop"), "/apps/org.gnome.Nautilus.desktop" },
        { std::nullopt, "/apps/org.gnome.Nautilus.desktop" },
        // Installed where entries live, though not listed: the desktop's answer still holds.
        { QStringLiteral("kelo-hidden-files.desktop"), nullptr },
    };
    for (const auto &c : cases) {
        // Seeding adds to what is stored, so the table is emptied for each case to keep the count
        // at four.
        ASSERT_TRUE(repository.removeAll());
        ASSERT_TRUE(repository.seedDefaultShortcuts(apps, c.desktopDefault));
        const QList<QuickShortcut> stored = repository.fetchAll();
        ASSERT_EQ(stored.size(), 4);
        // Index 1 is the file manager, between the terminal and the home folder. A null path in
        // the table stands for the hidden entry, whose location is known only at run time.
        EXPECT_EQ(stored[1].targetPath, c.path ? QString::fromUtf8(c.path) : hidden)
            << c.desktopDefault.value_or(QStringLiteral("none")).toStdString();
    }
}

TEST_F(QuickShortcutRepositoryTest, DeletesAndReportsFailedWrites)
{
    const QuickShortcut kept = shortcut("kept", 1, 1);
    ASSERT_TRUE(repository.insert(kept));
    // An unknown id is a success: false means that the write failed, not that there was nothing to
    // delete.
    EXPECT_TRUE(repository.remove("no such id"));
    EXPECT_EQ(repository.fetchAll(), QList<QuickShortcut>({ kept }));

    TestSupport::failWrites("quick_shortcuts", "INSERT");
    // Both failures hold at once, and they stay on until the next SetUp lifts them.
    TestSupport::failWrites("quick_shortcuts", "DELETE");
    EXPECT_FALSE(repository.insert(shortcut("refused", 2, 2)));
    EXPECT_FALSE(repository.remove(kept.id));
    EXPECT_EQ(repository.fetchAll(), QList<QuickShortcut>({ kept }));
}

TEST_F(QuickShortcutRepositoryTest, OpensTargetsWithoutAShell)
{
    const auto gone = QuickShortcutRepository::openTarget(
        shortcut("Gone", 1, 1, ShortcutType::directory, "~/deleted-folder"));
    EXPECT_FALSE(gone.ok);
    // The message shows the path with "~" already expanded, so the user sees where it looked.
    EXPECT_EQ(gone.message, "目标路径不存在: " + QDir::homePath() + "/deleted-folder");

    QTemporaryDir folder;
    const QString entry = LauncherTest::writeEntry(
        folder.path(), "tool.desktop", LauncherTest::application("Tool"));
    const auto launched = QuickShortcutRepository::openTarget(
        shortcut("我的工具", 1, 1, ShortcutType::application, entry));
    EXPECT_TRUE(launched.ok);
    // The message takes the shortcut's name, not the "Tool" written in the entry.
    EXPECT_EQ(launched.message, "已启动应用: 我的工具");

    // The quote in Exec is never closed, so no command can be made from the line although the file
    // exists.
    const QString broken = LauncherTest::writeEntry(
        folder.path(), "broken.desktop", "[Desktop Entry]\nType=Application\nExec=\"open\n");
    EXPECT_EQ(QuickShortcutRepository::openTarget(
                  shortcut("坏的", 1, 1, ShortcutType::application, broken))
                  .message,
        "打开失败: 坏的");
}
