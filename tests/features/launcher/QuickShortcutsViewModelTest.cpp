/*
 * Checks the view model behind the quick shortcuts: adding, deleting and opening them, and reading
 * the icons of their entries. It works on the real repository and table, and keeps its own loaded
 * list, so a test that changes the table directly must call loadShortcuts before it looks. Results
 * reach the user as toasts, which the fixture records with their kind; tests clear that list
 * before the step they measure. Opening a folder and reading icons finish later, so those tests
 * wait for the answer.
 */
#include "features/launcher/QuickShortcutsViewModel.h"

#include "features/launcher/LauncherTestHelpers.h"
#include "features/launcher/QuickShortcutRepository.h"

#include "support/StoredRows.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

struct Toast
{
    QString message;
    ToastKind kind = ToastKind::success;
};

class QuickShortcutsViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::allowWrites("quick_shortcuts");
        // The table is emptied before loadShortcuts, or the view model would start with rows left
        // by an earlier test.
        StoredRows::clear("quick_shortcuts");
        viewModel.onShowToast = [this](const QString &message, ToastKind kind) {
            toasts.append({ message, kind });
        };
        viewModel.loadShortcuts();
    }
    // Forced failures live in the shared database, so they are lifted here even when a test stops
    // early on a failed ASSERT.
    void TearDown() override { TestSupport::allowWrites("quick_shortcuts"); }

    QStringList listed() const
    {
        QStringList rows;
        for (const QuickShortcut &shortcut : viewModel.shortcuts())
            rows.append(QString::number(shortcut.sortOrder) + u' ' + shortcut.name);
        return rows;
    }

    QuickShortcutsViewModel viewModel;
    QList<Toast> toasts;
};

} // namespace

// Name and path are both trimmed, line breaks included, before they are stored. A successful add
// also closes the sheet, so callers need not do it.
TEST_F(QuickShortcutsViewModelTest, AddsTrimmedAtTheEndAndClosesTheSheet)
{
    viewModel.setAddingShortcutSheetOpen(true);
    EXPECT_TRUE(viewModel.addShortcut("  项目  ", ShortcutType::directory, " ~/Projects\n"));
    ASSERT_EQ(viewModel.shortcuts().size(), 1);
    const QuickShortcut added = viewModel.shortcuts().first();
    EXPECT_EQ(added.name, "项目");
    EXPECT_EQ(added.targetPath, "~/Projects"); // the "~" stays until it is used
    // The order is the number of loaded shortcuts plus one: 0 + 1.
    EXPECT_EQ(added.sortOrder, 1);
    EXPECT_FALSE(added.customIcon);
    // A UUID without braces has 32 hex digits and 4 hyphens, 36 characters; with braces it would
    // have 38.
    EXPECT_EQ(added.id.size(), 36);
    EXPECT_EQ(added.id, added.id.toUpper());
    EXPECT_FALSE(viewModel.isAddingShortcutSheetOpen());
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first().message, "已添加快捷方式: 项目");
    EXPECT_EQ(toasts.first().kind, ToastKind::success);
}

// A blank name is filled in for an application: first the localized Name of its entry, here the
// zh_CN one, and without any Name the file name less ".desktop". The toast shows the name that was
// found, not the blank one typed.
TEST_F(QuickShortcutsViewModelTest, AnApplicationWithoutANameTakesItsEntrysName)
{
    QTemporaryDir folder;
    const QString named = folder.filePath("galculator.desktop");
    QFile entry(named);
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=Galculator\nName[zh_CN]=计算器\n"
                "Exec=galculator\n");
    entry.close();
    const QString unnamed = folder.filePath("unnamed.desktop");
    QFile bare(unnamed);
    ASSERT_TRUE(bare.open(QIODevice::WriteOnly));
    bare.write("[Desktop Entry]\nType=Application\nExec=true\n");
    bare.close();
    EXPECT_TRUE(viewModel.addShortcut("  ", ShortcutType::application, named));
    EXPECT_TRUE(viewModel.addShortcut("", ShortcutType::application, unnamed));
    ASSERT_EQ(viewModel.shortcuts().size(), 2);
    EXPECT_EQ(viewModel.shortcuts().at(0).name, "计算器");
    EXPECT_EQ(viewModel.shortcuts().at(1).name, "unnamed") << "no Name: the file without .desktop";
    EXPECT_EQ(toasts.first().message, "已添加快捷方式: 计算器");
}

TEST_F(QuickShortcutsViewModelTest, RefusalsAndFailedWritesKeepTheSheetOpen)
{
    viewModel.setAddingShortcutSheetOpen(true);
    const struct
    {
        const char *name;
        const char *path;
    } refused[] = { { "   ", "/tmp" }, { "名称", " \n " }, { "", "" } };
    for (const auto &each : refused) {
        SCOPED_TRACE(each.name);
        toasts.clear();
        EXPECT_FALSE(viewModel.addShortcut(each.name, ShortcutType::directory, each.path));
        ASSERT_EQ(toasts.size(), 1);
        EXPECT_EQ(toasts.first().message, "请填写快捷方式名称和目标路径");
        EXPECT_EQ(toasts.first().kind, ToastKind::warning);
    }
    // Counted in the table itself, which shows that the refusal comes before any write.
    EXPECT_EQ(StoredRows::count("quick_shortcuts"), 0);

    TestSupport::failWrites("quick_shortcuts", "INSERT");
    toasts.clear();
    // This input is valid and gets as far as the write. The list stays empty and the sheet open,
    // because both change only after the insert has succeeded.
    EXPECT_FALSE(viewModel.addShortcut("终端", ShortcutType::application, "/usr/bin/true"));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first().message, "添加快捷方式失败");
    EXPECT_EQ(toasts.first().kind, ToastKind::warning);
    EXPECT_TRUE(viewModel.isAddingShortcutSheetOpen());
    EXPECT_TRUE(viewModel.shortcuts().isEmpty());
}

TEST_F(QuickShortcutsViewModelTest, NewOrderCountsTheLoadedShortcuts)
{
    // No file manager installed: three defaults.
    ASSERT_TRUE(QuickShortcutRepository::shared().seedDefaultShortcuts({}));
    // The defaults were written through the repository, so the view model does not know them until
    // it loads again.
    viewModel.loadShortcuts();
    ASSERT_EQ(viewModel.shortcuts().size(), 3);
    EXPECT_TRUE(viewModel.deleteShortcut(viewModel.shortcuts().at(0).id));
    EXPECT_TRUE(viewModel.addShortcut("新的", ShortcutType::directory, "/tmp"));
    // Deleting leaves two loaded shortcuts, so the new one gets 2 + 1 = 3, the same number as the
    // Kelo folder. The remaining ones are not renumbered, and the later creation time puts the new
    // one last.
    EXPECT_EQ(listed(), QStringList({ "2 用户家目录", "3 Kelo 集中存储库", "3 新的" }));
}

TEST_F(QuickShortcutsViewModelTest, DeletesAndSaysWhenItCannot)
{
    ASSERT_TRUE(viewModel.addShortcut("甲", ShortcutType::directory, "/tmp"));
    ASSERT_TRUE(viewModel.addShortcut("乙", ShortcutType::directory, "/tmp"));
    const QString first = viewModel.shortcuts().first().id;

    TestSupport::failWrites("quick_shortcuts", "DELETE");
    toasts.clear();
    EXPECT_FALSE(viewModel.deleteShortcut(first));
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first().message, "删除快捷方式失败");
    EXPECT_EQ(toasts.first().kind, ToastKind::warning);
    // A failed delete leaves the loaded list as it was, in step with the table.
    EXPECT_EQ(viewModel.shortcuts().size(), 2);
    TestSupport::allowWrites("quick_shortcuts");

    toasts.clear();
    EXPECT_TRUE(viewModel.deleteShortcut(first));
    EXPECT_TRUE(viewModel.deleteShortcut(first)); // already gone: still a success
    // The shortcut that is left keeps its number 2.
    EXPECT_EQ(listed(), QStringList({ "2 乙" }));
    ASSERT_EQ(toasts.size(), 2);
    EXPECT_EQ(toasts.at(1).message, "已删除快捷方式");
    EXPECT_EQ(toasts.at(1).kind, ToastKind::success);
}

TEST_F(QuickShortcutsViewModelTest, OpeningAMissingTargetWarnsWithTheExpandedPath)
{
    // Adding does not check that the target exists; that is found out on opening.
    ASSERT_TRUE(viewModel.addShortcut("不在了", ShortcutType::directory, "~/没有这个目录"));
    toasts.clear();
    const LaunchResult result = viewModel.openShortcut(viewModel.shortcuts().first());
    EXPECT_FALSE(result.ok);
    ASSERT_EQ(toasts.size(), 1);
    EXPECT_EQ(toasts.first().message, "目标路径不存在: " + QDir::homePath() + "/没有这个目录");
    EXPECT_EQ(toasts.first().kind, ToastKind::warning);
}

TEST_F(QuickShortcutsViewModelTest, AFolderTheDesktopCannotOpenWarnsWhenItSaysSo)
{
    // A stand-in for the desktop's opener, first on the PATH: it answers with the exit code
    // written in the folder's name, as xdg-open does (0 opened, 4 the action failed).
    QTemporaryDir tools;
    QFile opener(tools.path() + "/xdg-open");
    ASSERT_TRUE(opener.open(QIODevice::WriteOnly));
    opener.write("#!/bin/sh\ncase \"$1\" in *fails*) exit 4;; esac\nexit 0\n");
    opener.close();
    // A file written by QFile is not executable by default, and the search of the PATH would pass
    // over it.
    opener.setPermissions(opener.permissions() | QFileDevice::ExeOwner);
    const QByteArray path = qgetenv("PATH");
    // The old PATH stays behind the new folder, so that the script still finds what it needs.
    qputenv("PATH", tools.path().toUtf8() + ':' + path);

    QTemporaryDir targets;
    ASSERT_TRUE(QDir(targets.path()).mkpath("opens"));
    ASSERT_TRUE(QDir(targets.path()).mkpath("fails"));
    ASSERT_TRUE(
        viewModel.addShortcut("能打开", ShortcutType::directory, targets.path() + "/opens"));
    ASSERT_TRUE(
        viewModel.addShortcut("打不开", ShortcutType::directory, targets.path() + "/fails"));
    toasts.clear();

    // ok is true even for the folder that fails: it says that the opener was started. The exit
    // code 4 arrives later, as a toast, hence the wait.
    EXPECT_TRUE(viewModel.openShortcut(viewModel.shortcuts().at(1)).ok);
    ASSERT_TRUE(TestSupport::waitFor([this] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts.first().message, "打开失败: 打不开");
    EXPECT_EQ(toasts.first().kind, ToastKind::warning);

    // One that opens says nothing.
    toasts.clear();
    EXPECT_TRUE(viewModel.openShortcut(viewModel.shortcuts().at(0)).ok);
    // Silence cannot be waited for, so the failing folder is opened after the good one. Its toast
    // shows that an opener has had time to answer, and settle leaves room for a late toast about
    // the good one.
    EXPECT_TRUE(viewModel.openShortcut(viewModel.shortcuts().at(1)).ok);
    ASSERT_TRUE(TestSupport::waitFor([this] { return !toasts.isEmpty(); }));
    TestSupport::settle();
    for (const Toast &toast : std::as_const(toasts))
        EXPECT_EQ(toast.message, "打开失败: 打不开");
    qputenv("PATH", path);
}

// entryIconName has three answers: no value while the entry is unread or the path is no
// application's, a value without a name for an entry that has no Icon line, and otherwise the
// icon's name. A caller must tell the first two apart.
TEST_F(QuickShortcutsViewModelTest, ReadsTheIconsOfApplicationEntriesOffTheMainThread)
{
    QTemporaryDir folder;
    const QString withIcon = LauncherTest::writeEntry(folder.path(), "editor.desktop",
        LauncherTest::application("编辑器", "Icon=accessories-text-editor\n"));
    const QString withoutIcon = LauncherTest::writeEntry(
        folder.path(), "bare.desktop", LauncherTest::application("无图标"));
    ASSERT_TRUE(viewModel.addShortcut("编辑器", ShortcutType::application, withIcon));
    ASSERT_TRUE(viewModel.addShortcut("无图标", ShortcutType::application, withoutIcon));
    ASSERT_TRUE(viewModel.addShortcut("目录", ShortcutType::directory, folder.path()));
    EXPECT_TRUE(
        TestSupport::waitFor([&] { return viewModel.entryIconName(withoutIcon).has_value(); }));
    EXPECT_TRUE(
        TestSupport::waitFor([&] { return viewModel.entryIconName(withIcon).has_value(); }));
    EXPECT_EQ(viewModel.entryIconName(withIcon), "accessories-text-editor");
    EXPECT_EQ(viewModel.entryIconName(withoutIcon), "");
    // Asked after both entries have been read, so the missing value is not merely a matter of
    // time.
    EXPECT_FALSE(viewModel.entryIconName(folder.path()));
}
