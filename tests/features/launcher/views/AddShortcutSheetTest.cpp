/*
 * Drives the sheet for adding a shortcut as a user would, with key presses and clicks, and checks
 * the stored row, the toast and whether the sheet closes. The sheet holds the kind, path and name;
 * confirming hands them to the QuickShortcutsViewModel found in the shared KeloState, which stores
 * the shortcut or refuses it, and whose toasts appear in that state. The sheet closes only when
 * the add succeeds, so a failure can be tried again with the same text. Two static helpers that
 * make names from paths are tested without a window.
 */
#include "features/launcher/views/AddShortcutSheet.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/ThemePalette.h"
#include "features/launcher/LauncherFeature.h"
#include "features/launcher/QuickShortcutsViewModel.h"
#include "state/KeloState.h"

#include "support/Screenshots.h"
#include "support/StoredRows.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class AddShortcutSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Set for each test because the theme is shared and CancelAddsNothing leaves it dark.
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        applyThemePalette();
        TestSupport::allowWrites("quick_shortcuts");
        StoredRows::clear("quick_shortcuts");
        state = std::make_unique<KeloState>(
            QList<FeatureModel> { LauncherFeature::shortcutsModel() });
        // The flag is raised by hand, as no surrounding view opens the sheet here; the tests then
        // watch whether it is lowered.
        viewModel().setAddingShortcutSheetOpen(true);
        sheet = std::make_unique<AddShortcutSheet>(*state);
        sheet->show();
        TestSupport::settle();
    }
    void TearDown() override
    {
        TestSupport::allowWrites("quick_shortcuts");
        // The sheet was built on a reference to the state, so it has to go first.
        sheet.reset();
        state.reset();
    }

    // The same object that the sheet works on, so what a test reads here is what the sheet has
    // changed.
    QuickShortcutsViewModel &viewModel() const
    {
        return state->viewModel<QuickShortcutsViewModel>();
    }
    QPushButton *confirmButton() const { return sheet->buttons()->confirmButton(); }

    std::unique_ptr<KeloState> state;
    std::unique_ptr<AddShortcutSheet> sheet;
};

} // namespace

TEST_F(AddShortcutSheetTest, OpensEmptyOnTheFolderKindWithConfirmDisabled)
{
    EXPECT_EQ(sheet->title(), "添加快捷方式");
    EXPECT_EQ(sheet->type(), ShortcutType::directory);
    EXPECT_EQ(sheet->pathField()->placeholderText(), "如 ~/Projects/my-project");
    EXPECT_EQ(sheet->nameField()->placeholderText(), "快捷方式展示名称 (留空自动使用文件名)");
    EXPECT_FALSE(confirmButton()->isEnabled());
    EXPECT_EQ(confirmButton()->text(), "确认添加");
    QTest::keyClicks(sheet->pathField(), "   ");
    EXPECT_FALSE(confirmButton()->isEnabled());
    // The keys go in after the three spaces, so the field holds "   /tmp"; the path counts once
    // something other than white space is there. The name may stay empty, since one can be made
    // from the path.
    QTest::keyClicks(sheet->pathField(), "/tmp");
    EXPECT_TRUE(confirmButton()->isEnabled());
    // Everything fits the 480 × 360 sheet without scrolling.
    EXPECT_EQ(sheet->scrollArea()->verticalScrollBar()->maximum(), 0);
    TestSupport::saveScreenshot(sheet.get(), "add-shortcut-sheet-light");
}

// A chosen path gives its last part without the final extension, so "my.project.v2" becomes
// "my.project", while the leading dot of ".config" is no extension. A blank name at confirmation
// gives the whole last part instead. A slash at the end is ignored in both.
TEST(AddShortcutSheetNames, ChosenAndConfirmedNames)
{
    const struct
    {
        const char *path;
        const char *chosen;
        const char *confirmed;
    } cases[] = {
        { "/usr/share/applications/gimp.desktop", "gimp", "gimp.desktop" },
        { "/home/me/my.project.v2", "my.project", "my.project.v2" },
        { "/home/me/Projects/", "Projects", "Projects" },
        { "/home/me/.config", ".config", ".config" },
        { "~/Kelo", "Kelo", "Kelo" },
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.path);
        EXPECT_EQ(AddShortcutSheet::nameFromChosenPath(each.path), each.chosen);
        EXPECT_EQ(AddShortcutSheet::displayName("", each.path), each.confirmed);
        EXPECT_EQ(AddShortcutSheet::displayName("  \n", each.path), each.confirmed);
    }
    EXPECT_EQ(
        AddShortcutSheet::displayName(" 我的 ", "/tmp"), " 我的 "); // trimmed by the view model
}

// The path field takes each chosen target, but the name is filled only while its field is truly
// empty, so that nothing typed is overwritten. An empty choice changes neither.
TEST_F(AddShortcutSheetTest, AChosenTargetFillsOnlyAnEmptyName)
{
    sheet->setType(ShortcutType::application);
    sheet->applyChosenPath("/usr/share/applications/gimp.desktop");
    EXPECT_EQ(sheet->pathField()->text(), "/usr/share/applications/gimp.desktop");
    EXPECT_EQ(sheet->nameField()->text(), "gimp");

    sheet->nameField()->setText("  ");
    sheet->applyChosenPath("/usr/share/applications/yelp.desktop");
    EXPECT_EQ(sheet->nameField()->text(), "  "); // white space counts as typed

    sheet->applyChosenPath(QString()); // a cancelled dialog
    EXPECT_EQ(sheet->pathField()->text(), "/usr/share/applications/yelp.desktop");
}

TEST_F(AddShortcutSheetTest, TheChooserFollowsTheKind)
{
    EXPECT_EQ(sheet->segment(ShortcutType::application)->isVisible(), true);
    QTest::mouseClick(sheet->segment(ShortcutType::application), Qt::LeftButton);
    EXPECT_EQ(sheet->type(), ShortcutType::application);
    EXPECT_EQ(
        sheet->pathField()->placeholderText(), "如 /usr/share/applications/firefox-esr.desktop");
    // openChooser returns while the dialog is still open, so it can be examined and rejected here.
    // A QPointer turns null if the dialog is deleted, where a plain pointer would dangle.
    QPointer<QFileDialog> dialog = sheet->openChooser();
    EXPECT_EQ(dialog->windowTitle(), "请选择需要快速启动的应用程序 (.desktop)");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFile);
    // The desktop's data folders name where the installed applications are.
    const QString applications = qEnvironmentVariable("XDG_DATA_DIRS") + "/applications";
    EXPECT_EQ(dialog->directory().absolutePath(), QDir::homePath()) << "none is there yet";
    dialog->reject();
    ASSERT_TRUE(QDir().mkpath(applications));
    // The start folder is worked out at each opening: now that the folder exists, it replaces the
    // home folder.
    dialog = sheet->openChooser();
    EXPECT_EQ(dialog->directory().absolutePath(), applications);
    dialog->reject();
    // Removed again because the first check of this test needs the folder to be absent.
    QDir(applications).removeRecursively();

    sheet->setType(ShortcutType::directory);
    dialog = sheet->openChooser();
    EXPECT_EQ(dialog->windowTitle(), "请选择需要快速定位的项目文件夹或目录");
    EXPECT_EQ(dialog->fileMode(), QFileDialog::Directory);
    dialog->reject();
}

TEST_F(AddShortcutSheetTest, ConfirmStoresTheKindChosenLastAndCloses)
{
    // Without a typed name the application is named by its entry, not by its file.
    const QString applications = QDir::homePath() + "/.local/share/applications";
    ASSERT_TRUE(QDir().mkpath(applications));
    QFile entry(applications + "/gimp.desktop");
    ASSERT_TRUE(entry.open(QIODevice::WriteOnly));
    entry.write("[Desktop Entry]\nType=Application\nName=GNU Image Manipulation Program\n"
                "Name[zh_CN]=GNU 图像处理程序\nExec=gimp\n");
    entry.close();
    sheet->setType(ShortcutType::application);
    // The path is typed with "~": it must be expanded to read the entry's name, yet is stored as
    // typed.
    QTest::keyClicks(sheet->pathField(), "~/.local/share/applications/gimp.desktop");
    sheet->setType(ShortcutType::directory);
    sheet->setType(ShortcutType::application); // switching keeps the path
    EXPECT_EQ(sheet->pathField()->text(), "~/.local/share/applications/gimp.desktop");
    QTest::mouseClick(confirmButton(), Qt::LeftButton);
    ASSERT_EQ(viewModel().shortcuts().size(), 1);
    const QuickShortcut stored = viewModel().shortcuts().first();
    // The view model reads this name from the entry. The file name alone would have given
    // "gimp.desktop".
    EXPECT_EQ(stored.name, "GNU 图像处理程序");
    EXPECT_EQ(stored.type, ShortcutType::application);
    EXPECT_EQ(stored.targetPath, "~/.local/share/applications/gimp.desktop");
    EXPECT_EQ(sheet->result(), QDialog::Accepted);
    EXPECT_FALSE(viewModel().isAddingShortcutSheetOpen());
    // The view model's toast arrives in the state, where the rest of the window can show it.
    EXPECT_EQ(state->toastMessage(), "已添加快捷方式: GNU 图像处理程序");
}

TEST_F(AddShortcutSheetTest, AFailedAddKeepsTheSheetAndWhatWasTyped)
{
    TestSupport::failWrites("quick_shortcuts", "INSERT");
    sheet->pathField()->setText("/srv/项目");
    sheet->nameField()->setText("项目");
    // Return in a field confirms just as the button does.
    QTest::keyClick(sheet->pathField(), Qt::Key_Return);
    EXPECT_EQ(state->toastMessage(), "添加快捷方式失败");
    EXPECT_EQ(state->toastKind(), ToastKind::warning);
    EXPECT_TRUE(sheet->isVisible());
    EXPECT_TRUE(viewModel().isAddingShortcutSheetOpen());
    EXPECT_EQ(sheet->pathField()->text(), "/srv/项目");
    EXPECT_EQ(sheet->nameField()->text(), "项目");

    TestSupport::allowWrites("quick_shortcuts");
    // Nothing is typed again: the text that was kept is enough for the second attempt.
    QTest::mouseClick(confirmButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet->isVisible());
    ASSERT_EQ(viewModel().shortcuts().size(), 1);
    EXPECT_EQ(viewModel().shortcuts().first().name, "项目");
}

TEST_F(AddShortcutSheetTest, ANameThatWouldBeEmptyIsRefused)
{
    // The root folder has no last part to name it by: a name must be typed.
    QTest::keyClicks(sheet->pathField(), "/");
    EXPECT_FALSE(confirmButton()->isEnabled());
    QTest::keyClicks(sheet->nameField(), "   ");
    EXPECT_FALSE(confirmButton()->isEnabled());
    // Return is held to the same condition as the disabled button, so the keyboard offers no way
    // round it.
    QTest::keyClick(sheet->pathField(), Qt::Key_Return);
    EXPECT_TRUE(viewModel().shortcuts().isEmpty());
    EXPECT_TRUE(sheet->isVisible());

    // insert adds at the cursor, after the three spaces typed before. The stored name has lost
    // them, since the view model trims it.
    sheet->nameField()->insert("根目录");
    EXPECT_TRUE(confirmButton()->isEnabled());
    QTest::mouseClick(confirmButton(), Qt::LeftButton);
    ASSERT_EQ(viewModel().shortcuts().size(), 1);
    EXPECT_EQ(viewModel().shortcuts().first().name, "根目录");
}

TEST_F(AddShortcutSheetTest, CancelAddsNothing)
{
    QTest::keyClicks(sheet->pathField(), "/tmp");
    QTest::mouseClick(sheet->buttons()->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(sheet->result(), QDialog::Rejected);
    EXPECT_EQ(StoredRows::count("quick_shortcuts"), 0);

    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    applyThemePalette();
    // A second sheet on the same state starts empty: the "/tmp" typed before belonged to the first
    // sheet and was not kept. As a local object it is gone before TearDown releases the state.
    AddShortcutSheet again(*state);
    again.show();
    TestSupport::settle();
    EXPECT_TRUE(again.pathField()->text().isEmpty());
    EXPECT_EQ(again.type(), ShortcutType::directory);
    TestSupport::saveScreenshot(&again, "add-shortcut-sheet-dark");
}
