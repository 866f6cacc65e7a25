#include "features/launcher/views/AllAppsMainView.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/ThemePalette.h"
#include "features/launcher/ApplicationsViewModel.h"
#include "features/launcher/LauncherFeature.h"
#include "features/launcher/views/AppGridView.h"
#include "features/launcher/views/AppsToolbarView.h"
#include "platform/Preferences.h"
#include "state/KeloState.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <QAction>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

InstalledApp app(const QString &bundleId, const QString &name)
{
    InstalledApp record;
    record.id = bundleId + ".desktop";
    record.bundleIdentifier = bundleId;
    record.name = name;
    record.path = "/usr/share/applications/" + record.id;
    record.iconName = bundleId;
    return record;
}

QStringList idsOf(const QList<InstalledApp> &apps)
{
    QStringList ids;
    for (const InstalledApp &record : apps)
        ids.append(*record.bundleIdentifier);
    return ids;
}

QStringList menuTexts(QMenu &menu)
{
    QStringList texts;
    for (QAction *action : menu.actions())
        texts << (action->isSeparator() ? QStringLiteral("—") : action->text());
    return texts;
}

class AllAppsPageTest : public ::testing::Test
{
protected:
    QTemporaryDir folder;
    Preferences preferences { folder.path() + "/preferences.ini" };
    AppLauncherService service { preferences };
    QList<InstalledApp> installed { app("org.gnome.Terminal", "终端"),
        app("gimp", "GIMP 图像编辑器"), app("firefox-esr", "Firefox ESR"),
        app("org.gnome.Nautilus", "文件"), app("org.gnome.Calculator", "计算器"),
        app("libreoffice-writer", "LibreOffice Writer 文字处理"), app("vlc", "VLC 媒体播放器"),
        app("org.gnome.Settings", "设置") };
    std::unique_ptr<KeloState> state;
    std::unique_ptr<AllAppsMainView> page;

    void SetUp() override
    {
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        applyThemePalette();
        FeatureModel model = LauncherFeature::model();
        model.makeViewModel = [this] {
            return std::make_unique<ApplicationsViewModel>(service, [this] { return installed; });
        };
        state = std::make_unique<KeloState>(QList<FeatureModel> { model });
        page = std::make_unique<AllAppsMainView>(*state);
        page->resize(1000, 700);
        page->show();
        ASSERT_TRUE(TestSupport::waitFor([this] { return !viewModel().isScanningApps(); }));
        TestSupport::settle();
    }

    void TearDown() override
    {
        page.reset();
        state.reset();
    }

    ApplicationsViewModel &viewModel() const { return state->viewModel<ApplicationsViewModel>(); }
};

} // namespace

TEST_F(AllAppsPageTest, ShowsBothGroupsAndFollowsTheSearch)
{
    EXPECT_EQ(idsOf(page->favoritesGrid()->apps()),
        QStringList(
            { "org.gnome.Nautilus", "firefox-esr", "org.gnome.Terminal", "org.gnome.Settings" }));
    EXPECT_EQ(page->othersGrid()->apps().size(), 4);
    EXPECT_EQ(page->footerCount(), "共已检测到 8 个可运行应用");
    EXPECT_EQ(page->toolbar()->countText(), "总数 8 · 4 常用");
    EXPECT_TRUE(page->toolbar()->clearButton()->isHidden());
    TestSupport::saveScreenshot(page.get(), "launcher-page-light");

    QTest::keyClicks(page->toolbar()->searchField(), "fire");
    TestSupport::settle();
    EXPECT_EQ(idsOf(page->favoritesGrid()->apps()), QStringList({ "firefox-esr" }));
    EXPECT_EQ(page->othersMessage(), "在 剩余应用 中未找到与「fire」匹配的应用");
    EXPECT_EQ(page->footerCount(), "共已检测到 8 个可运行应用");
    EXPECT_FALSE(page->toolbar()->clearButton()->isHidden());
    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    applyThemePalette();
    TestSupport::settle();
    TestSupport::saveScreenshot(page.get(), "launcher-page-search-dark");

    page->toolbar()->clearButton()->click();
    TestSupport::settle();
    EXPECT_TRUE(page->toolbar()->searchField()->text().isEmpty());
    EXPECT_TRUE(page->othersMessage().isEmpty());
}

TEST_F(AllAppsPageTest, EmptyGroupsSayWhy)
{
    for (const InstalledApp &favorite : viewModel().favoriteApps())
        viewModel().moveToOthers(favorite);
    TestSupport::settle();
    EXPECT_EQ(page->favoritesMessage(), "暂无常用应用");
    for (const InstalledApp &other : viewModel().otherApps())
        viewModel().moveToFavorites(other);
    TestSupport::settle();
    EXPECT_EQ(page->othersMessage(), "所有应用均已被加入上方「常用应用」");
    viewModel().setAppSearchText("  ");
    TestSupport::settle();
    EXPECT_EQ(page->othersMessage(), "在 剩余应用 中未找到与「  」匹配的应用");
}

TEST_F(AllAppsPageTest, TileMenusMoveCopyAndFollowTheWidth)
{
    AppGridView *favorites = page->favoritesGrid();
    std::unique_ptr<QMenu> menu(favorites->menuFor(0));
    ASSERT_TRUE(menu);
    EXPECT_EQ(menuTexts(*menu),
        QStringList(
            { "移至下方 (移出常用)", "—", "打开应用", "在文件管理器中显示", "—", "复制路径" }));
    menu->actions().last()->trigger();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), favorites->apps()[0].path);
    EXPECT_EQ(state->toastMessage(), "已复制应用路径到剪贴板");

    std::unique_ptr<QMenu> otherMenu(page->othersGrid()->menuFor(0));
    const QString moved = page->othersGrid()->apps()[0].name;
    EXPECT_EQ(otherMenu->actions().first()->text(), "移至上方 (设为常用)");
    otherMenu->actions().first()->trigger();
    TestSupport::settle();
    EXPECT_EQ(favorites->apps().last().name, moved);
    EXPECT_EQ(page->othersGrid()->apps().size(), 3);

    for (const auto &[width, columns] :
        { std::pair { 96, 1 }, { 207, 1 }, { 208, 2 }, { 1000, 9 } }) {
        favorites->resize(width, 400);
        EXPECT_EQ(favorites->columnCount(), columns) << width;
        EXPECT_LE(favorites->tileRect(0).width(), AppGridView::maximumColumnWidth);
    }
}
