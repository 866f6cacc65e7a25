/*
 * Runs the settings page and its sections as real widgets: mouse clicks choose tabs, modes,
 * palettes and links, and the tests read what is then shown, selected or coloured. Clicks on the
 * page reach its SettingsPageModel, which decides on the tab and the laboratory; the page then
 * swaps its section, and toasts of the page end up in KeloState. Theme and preferences are shared
 * by the whole program, so the fixture puts both into a known state around each test. Changes that
 * need the event loop are followed by settle() or waitFor() before they are checked.
 */
#include "features/settings/views/SettingsMainView.h"

#include "features/settings/SettingsFeature.h"
#include "features/settings/SettingsPageModel.h"
#include "features/settings/views/AboutParts.h"
#include "features/settings/views/AboutSection.h"
#include "features/settings/views/AppearanceSettingsSection.h"
#include "features/settings/views/LegalDocumentSheet.h"
#include "features/settings/views/NavConfigSection.h"
#include "features/settings/views/SettingsTabButton.h"
#include "features/settings/views/StorageConfigSection.h"

#include "support/FileManagerService.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include "app/PageFactory.h"
#include "core/Theme.h"
#include "platform/Preferences.h"
#include "state/KeloState.h"

#include <QFile>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBrowser>

#include <functional>

#include <gtest/gtest.h>

using TestSupport::settle;

namespace {

class SettingsViewsTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
        // A test that opens the laboratory saves this flag, and a page built afterwards would
        // start with a sixth tab. It is removed before any page exists.
        Preferences::shared().remove(QString::fromLatin1(LaboratoryFlag::storageKey));
        Preferences::shared().sync();
        state = std::make_unique<KeloState>(QList<FeatureModel> { SettingsFeature::model() });
    }

    // The theme belongs to a single shared manager, so a palette or dark appearance chosen in a
    // test would otherwise colour the tests that follow. It also runs when an assertion has ended
    // the test early.
    void TearDown() override
    {
        ThemeManager::shared().setCurrentTheme(AppThemeType::classicAmber);
        TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    }

    // The page refers to the fixture's state. A test holds the page in a local variable, so it is
    // gone before the state is.
    std::unique_ptr<SettingsMainView> showPage()
    {
        auto page = std::make_unique<SettingsMainView>(*state);
        page->resize(900, 760);
        page->show();
        settle();
        return page;
    }

    // Pictures widget in the light and then the dark appearance; shows() checks, in each, what
    // the picture must show.
    void shoot(QWidget *widget, const QString &name, const std::function<void()> &shows)
    {
        // The check runs once per appearance, so it has to ask the theme for its colours inside
        // the callback; values taken beforehand would be wrong the second time.
        shows();
        TestSupport::saveScreenshot(widget, name + QStringLiteral("-light"));
        TestSupport::useAppearanceLikeTheApplication(AppearanceMode::dark);
        settle();
        shows();
        TestSupport::saveScreenshot(widget, name + QStringLiteral("-dark"));
        // Back to light, so that the next call starts from the appearance its first picture is
        // named after.
        TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    }

    std::unique_ptr<KeloState> state;
};

// Reads the accessible names, which ties the names given to screen readers to the visible tabs and
// their order.
QStringList tabTitles(const SettingsMainView &page)
{
    QStringList titles;
    for (SettingsTabButton *button : page.tabButtons())
        titles.append(button->accessibleName());
    return titles;
}

} // namespace

TEST_F(SettingsViewsTest, TheSettingsSectionShowsThePage)
{
    EXPECT_TRUE(PageFactory::hasPage(NavSection::settings));
    // Created without a parent, so the unique_ptr is its owner.
    std::unique_ptr<QWidget> page(PageFactory::createPage(NavSection::settings, *state, nullptr));
    EXPECT_NE(qobject_cast<SettingsMainView *>(page.get()), nullptr);
}

TEST_F(SettingsViewsTest, FiveTabsAndClickingOneShowsItsSection)
{
    auto page = showPage();
    EXPECT_EQ(tabTitles(*page),
        QStringList({ "外观与主题", "功能入口", "存储与数据", "浏览器助手", "关于 Kelo" }));
    EXPECT_NE(qobject_cast<AppearanceSettingsSection *>(page->section()), nullptr);
    EXPECT_TRUE(page->tabButton(SettingsTab::appearance)->isSelected());

    QTest::mouseClick(page->tabButton(SettingsTab::storage), Qt::LeftButton);
    settle();
    EXPECT_NE(qobject_cast<StorageConfigSection *>(page->section()), nullptr);
    EXPECT_TRUE(page->tabButton(SettingsTab::storage)->isSelected());
    EXPECT_FALSE(page->tabButton(SettingsTab::appearance)->isSelected());
    // The page is 900 wide, and the section must still keep to the column's limit.
    EXPECT_LE(page->section()->width(), SettingsMainView::maxColumnWidth);

    // A tab no feature provides a section for shows an empty area; one that is provided shows
    // the feature's section, made when the tab is chosen.
    QTest::mouseClick(page->tabButton(SettingsTab::browserExtension), Qt::LeftButton);
    EXPECT_EQ(page->section()->children().size(), 0);
    EXPECT_EQ(page->section()->children().size(), 0);
    QTest::mouseClick(page->tabButton(SettingsTab::navConfig), Qt::LeftButton);
    settle();
    EXPECT_NE(qobject_cast<NavConfigSection *>(page->section()), nullptr);
    // Sections are registered under the raw text of their tab, with a function that builds the
    // widget. The property marks this widget so that it can be recognised below.
    state->setSettingsSections(
        { { QStringLiteral("browserExtension"), [](KeloState &, QWidget *parent) {
               auto *section = new QWidget(parent);
               section->setProperty("provided", true);
               return section;
           } } });
    // Another tab was chosen in between, so this click is a real change and builds the section
    // from the list just set.
    QTest::mouseClick(page->tabButton(SettingsTab::browserExtension), Qt::LeftButton);
    settle();
    EXPECT_TRUE(page->section()->property("provided").toBool());
    QTest::mouseClick(page->tabButton(SettingsTab::navConfig), Qt::LeftButton);
    settle();

    // The selected tab keeps the accent while hovered; another takes the hover colours.
    SettingsTabButton *selected = page->tabButton(SettingsTab::navConfig);
    SettingsTabButton *other = page->tabButton(SettingsTab::about);
    // The event is sent directly, so no real pointer has to be over the buttons, and both can be
    // hovered at once.
    QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
    QApplication::sendEvent(selected, &enter);
    QApplication::sendEvent(other, &enter);
    EXPECT_EQ(selected->fillColor(), Theme::accent());
    EXPECT_EQ(other->fillColor(), Theme::hoverBackground());
    EXPECT_EQ(other->foregroundColor(), Theme::textPrimary());
}

TEST_F(SettingsViewsTest, TenClicksOnTheIconOpenTheLaboratoryTab)
{
    auto page = showPage();
    QTest::mouseClick(page->tabButton(SettingsTab::about), Qt::LeftButton);
    settle();
    auto *about = qobject_cast<AboutSection *>(page->section());
    ASSERT_NE(about, nullptr);
    // Nine clicks leave one to go, as the hint says. They must follow each other closely, since a
    // long pause would start the count again.
    for (int i = 0; i < 9; ++i)
        QTest::mouseClick(about->iconButton(), Qt::LeftButton);
    // The hint belongs to the section, while the toast of the finished unlock, checked further
    // down, goes to the state.
    EXPECT_EQ(about->toastMessage(), "再连续点击 1 次开启实验室");
    // The tenth click makes the page show the laboratory section instead, so the about pointer is
    // not used after it.
    QTest::mouseClick(about->iconButton(), Qt::LeftButton);
    settle();

    EXPECT_TRUE(page->model().isLaboratoryEnabled());
    EXPECT_EQ(page->model().selectedTab(), SettingsTab::laboratory);
    EXPECT_EQ(tabTitles(*page).last(), "实验室");
    EXPECT_EQ(state->toastMessage(), "🧪 实验室功能已动态开启");

    page->model().closeLaboratory();
    settle();
    EXPECT_EQ(tabTitles(*page).size(), 5);
    // Closing returns to the about tab, so its section is shown again and the tab bar is back to
    // five.
    EXPECT_NE(qobject_cast<AboutSection *>(page->section()), nullptr);
    EXPECT_EQ(state->toastMessage(), "已退出并关闭实验室");
}

TEST_F(SettingsViewsTest, AboutSectionHintsReplaceEachOtherAndTheAlertWithoutACallback)
{
    // The clock stands still at 0, so the real time spent waiting for a hint to vanish does not
    // end the run of taps.
    qint64 now = 0;
    // The empty callback is the case under test: with nobody to tell about the unlock, the section
    // opens an alert of its own.
    AboutSection about({}, nullptr, [&now] { return now; });
    about.resize(680, 600);
    about.show();
    for (int i = 0; i < 6; ++i)
        about.handleIconTap();
    EXPECT_EQ(about.toastMessage(), "再连续点击 4 次开启实验室");
    about.handleIconTap();
    EXPECT_EQ(about.toastMessage(), "再连续点击 3 次开启实验室");
    // The hide of the first hint leaves the newer one alone; the newer one's hide removes it.
    ASSERT_TRUE(TestSupport::waitFor([&] { return about.toastMessage().isEmpty(); }));

    // These are taps 8 and 9: the hint was hidden in the meantime, but the count was not touched,
    // so one tap is left.
    about.handleIconTap();
    about.handleIconTap();
    EXPECT_EQ(about.toastMessage(), "再连续点击 1 次开启实验室");
    about.handleIconTap();
    // The tenth tap removes the last hint and sets the count back to 0, ready for a new run.
    EXPECT_TRUE(about.toastMessage().isEmpty());
    EXPECT_EQ(about.tapCount(), 0);
    ASSERT_NE(about.alert(), nullptr);
    EXPECT_EQ(about.alert()->windowTitle(), "🎉 开发者模式已激活");
    // value(0) gives nullptr for an empty list, which the next line catches; an index would not be
    // allowed there.
    QAbstractButton *great = about.alert()->buttons().value(0);
    ASSERT_NE(great, nullptr);
    EXPECT_EQ(great->text(), "好棒");
    great->click();
    // The alert goes away through the event loop after the click, so the pointer turns null a
    // little later.
    ASSERT_TRUE(TestSupport::waitFor([&] { return about.alert() == nullptr; }));

    // The version line and no other-works card while the list is empty.
    EXPECT_FALSE(about.otherWorksCard()->isVisible());
    auto *version = about.findChild<QLabel *>(QStringLiteral("aboutVersion"));
    ASSERT_NE(version, nullptr);
    EXPECT_TRUE(version->text().startsWith("Version "));
}

TEST_F(SettingsViewsTest, TheFooterLinksOpenTheLegalDocuments)
{
    AboutSection about([] {}, nullptr);
    about.resize(680, 600);
    about.show();
    settle();
    QTest::mouseClick(about.privacyLink(), Qt::LeftButton);
    ASSERT_NE(about.sheet(), nullptr);
    EXPECT_EQ(about.sheet()->title(), "隐私保护政策 (Privacy Policy)");
    EXPECT_EQ(about.sheet()->fileName(), "privacy");
    EXPECT_EQ(about.sheet()->size(), QSize(580, 500));
    // Plain text has the tags removed, so this finds the heading as the reader sees it.
    EXPECT_TRUE(about.sheet()->browser()->toPlainText().contains("Kelo 隐私保护政策"));
    settle();
    TestSupport::saveScreenshot(about.sheet(), QStringLiteral("settings-legal-privacy-light"));
    QTest::keyClick(about.sheet(), Qt::Key_Escape);
    // Closing takes effect later as well. The first sheet must be gone before the second link is
    // clicked, or sheet() might still mean the old one.
    ASSERT_TRUE(TestSupport::waitFor([&] { return about.sheet() == nullptr; }));

    QTest::mouseClick(about.agreementLink(), Qt::LeftButton);
    ASSERT_NE(about.sheet(), nullptr);
    EXPECT_EQ(about.sheet()->title(), "用户使用协议 (User Agreement)");
    EXPECT_TRUE(about.sheet()->browser()->toPlainText().contains("Kelo 用户使用协议"));
    // Switched while the sheet is open: its document must take over the dark style sheet,
    // recognised by the dark text colour, without being opened again.
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::dark);
    settle();
    EXPECT_TRUE(about.sheet()->browser()->document()->defaultStyleSheet().contains("#E4E4E8"));
    TestSupport::saveScreenshot(about.sheet(), QStringLiteral("settings-legal-agreement-dark"));
    // The first sheet was closed with Escape, this one with its button, so both ways are covered.
    about.sheet()->closeButton()->click();
    ASSERT_TRUE(TestSupport::waitFor([&] { return about.sheet() == nullptr; }));
}

TEST_F(SettingsViewsTest, AppearanceSectionAssignsTheModeAndThePalette)
{
    // Needs neither page nor state: it reads and sets the shared ThemeManager directly.
    AppearanceSettingsSection section;
    section.resize(680, 800);
    section.show();
    settle();
    ASSERT_EQ(section.modeButtons().size(), 3);
    ASSERT_EQ(section.themeRows().size(), 6);

    // The buttons stand in the order system, light, dark, so index 2 is dark and index 0 follows
    // the desktop.
    QTest::mouseClick(section.modeButtons()[2], Qt::LeftButton);
    EXPECT_EQ(ThemeManager::shared().appearanceMode(), AppearanceMode::dark);
    EXPECT_EQ(section.modeNote(), "始终沉浸在舒适护眼的暗黑空间");
    QTest::mouseClick(section.modeButtons()[0], Qt::LeftButton);
    EXPECT_EQ(section.modeNote(), "与桌面系统外观无缝同步");
    QTest::mouseClick(section.modeButtons()[1], Qt::LeftButton);
    EXPECT_EQ(ThemeManager::shared().appearanceMode(), AppearanceMode::light);

    QTest::mouseClick(section.themeRows()[1], Qt::LeftButton);
    EXPECT_EQ(ThemeManager::shared().currentTheme(), AppThemeType::cyberBlue);
    // Counting the selected rows also catches a former row that kept its mark, which a look at the
    // new row would miss.
    int selected = 0;
    for (ThemeCardRow *row : section.themeRows())
        selected += row->isSelected() ? 1 : 0;
    EXPECT_EQ(selected, 1);
    // A click on a sample dot selects the row too.
    QTest::mouseClick(section.themeRows()[3]->dots()[0], Qt::LeftButton);
    EXPECT_EQ(ThemeManager::shared().currentTheme(), AppThemeType::fujiLavender);

    // The row of another palette than the one in force, which is the lavender one by now: its dots
    // show the row's own colours, not the current ones.
    ThemeCardRow *row = section.themeRows()[0];
    EXPECT_EQ(row->dots()[2]->toolTip(), "品牌强调色");
    EXPECT_EQ(row->dots()[2]->color(), Theme::accent(AppThemeType::classicAmber));
    EXPECT_EQ(row->dots()[4]->color(), colorFromHex(QStringLiteral("2E7D32")));
    // The same dot has a second colour for dark, and it has to change at once, without settle().
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::dark);
    EXPECT_EQ(row->dots()[4]->color(), colorFromHex(QStringLiteral("43A047")));
}

TEST_F(SettingsViewsTest, StorageSectionMeasuresItsFolderOffTheMainThread)
{
    QTemporaryDir folder;
    QDir(folder.path()).mkpath(QStringLiteral("a/.hidden"));
    // 600 bytes in a hidden subfolder and 500 at the top make 1100, so the sum is right only if
    // the measuring goes into subfolders and counts hidden entries. In thousands that is 1.1,
    // shown as "1 KB", and the bar stays at its minimum of 0.04.
    for (const auto &[name, size] :
        { std::pair { "a/.hidden/x.bin", 600 }, std::pair { "top.sqlite-wal", 500 } }) {
        // Closed at the end of each pass, so the bytes are on disk before the section measures the
        // folder.
        QFile file(folder.filePath(QString::fromLatin1(name)));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(QByteArray(size, 'x'));
    }
    StorageConfigSection section(*state, nullptr, folder.path());
    // Listens before the section is shown, so that a quick result is not missed.
    QSignalSpy measured(&section, &StorageConfigSection::measured);
    section.resize(680, 500);
    section.show();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !measured.isEmpty(); }));
    EXPECT_EQ(section.size(), 1100);
    EXPECT_EQ(section.sizeText(), "1 KB");
    EXPECT_DOUBLE_EQ(section.fill(), 0.04);
}

TEST_F(SettingsViewsTest, AFolderNothingCouldOpenEndsInAWarning)
{
    // The warning can be seen just where nothing answers the request to open a folder, which
    // depends on the desktop the test runs on.
    if (TestSupport::fileManagerAnswers())
        GTEST_SKIP() << "a file manager answers on this desktop";
    QTemporaryDir folder;
    StorageConfigSection section(*state, nullptr, folder.path());
    section.show();
    section.revealButton()->click();
    // Whether the folder could be opened is known some time after the click, so the toast is
    // waited for.
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return state->toastMessage() == QStringLiteral("无法打开 Kelo 集中存储目录"); }));
    EXPECT_EQ(state->toastKind(), ToastKind::warning);
}

// Each tab in either appearance: its button selected in the accent, its section shown, and what
// the section draws in the appearance's colours.
TEST_F(SettingsViewsTest, SectionsInBothAppearances)
{
    auto page = showPage();
    // Takes the accent when it is called, so the same check holds in light and in dark.
    const auto showsTab = [&](SettingsTab tab) {
        EXPECT_TRUE(page->tabButton(tab)->isSelected());
        EXPECT_EQ(page->tabButton(tab)->fillColor(), Theme::accent());
    };

    shoot(page.get(), QStringLiteral("settings-appearance"), [&] {
        showsTab(SettingsTab::appearance);
        auto *section = qobject_cast<AppearanceSettingsSection *>(page->section());
        // A failed assertion here leaves the callback, not the test: the picture is still taken,
        // which helps to see what went wrong.
        ASSERT_TRUE(section);
        // The appearance in force is the mode drawn selected, and its note is the one shown.
        const AppearanceMode mode = ThemeManager::shared().appearanceMode();
        // The buttons follow the order of the enum's values, so the index of the mode is the index
        // of its button.
        const qsizetype shown = EnumText::values<AppearanceMode>().indexOf(mode);
        ASSERT_GE(shown, 0);
        QAbstractButton *button = section->modeButtons().at(shown);
        // Samples the drawn button near its left edge at half height, so it is the painted fill
        // that is checked and not a stored property.
        EXPECT_EQ(TestSupport::pixel(button, QPoint(4, button->height() / 2)), Theme::accent());
        EXPECT_EQ(section->modeNote(),
            mode == AppearanceMode::dark ? QStringLiteral("始终沉浸在舒适护眼的暗黑空间")
                                         : QStringLiteral("始终保持明亮清爽的浅色界面"));
        EXPECT_EQ(section->themeRows().size(), 6);
    });

    QTest::mouseClick(page->tabButton(SettingsTab::storage), Qt::LeftButton);
    settle();
    shoot(page.get(), QStringLiteral("settings-storage"), [&] {
        showsTab(SettingsTab::storage);
        auto *section = qobject_cast<StorageConfigSection *>(page->section());
        ASSERT_TRUE(section);
        // Waits in both appearances until the measuring is done, so that neither picture shows a
        // size still being worked out.
        EXPECT_TRUE(TestSupport::waitFor([&] { return !section->isMeasuring(); }));
        EXPECT_FALSE(section->sizeText().isEmpty());
        QLabel *heading = nullptr;
        // Looks for the label by its text; if the wording changes, heading stays null and the
        // assertion below reports it.
        for (QLabel *label : section->findChildren<QLabel *>()) {
            if (label->text() == QStringLiteral("数据存储规范与安全承诺"))
                heading = label;
        }
        ASSERT_TRUE(heading);
        // The text colour must come from the appearance in force, or the heading would be hard to
        // read after the switch to dark.
        EXPECT_EQ(heading->palette().color(QPalette::WindowText), Theme::textPrimary());
    });

    QTest::mouseClick(page->tabButton(SettingsTab::about), Qt::LeftButton);
    settle();
    shoot(page.get(), QStringLiteral("settings-about"), [&] {
        showsTab(SettingsTab::about);
        auto *section = qobject_cast<AboutSection *>(page->section());
        ASSERT_TRUE(section);
        EXPECT_TRUE(section->iconButton()->isVisible());
        // Pairs each link with its title, so that two swapped links would fail and the message
        // names the one concerned.
        for (const auto &[link, title] : { std::pair { section->agreementLink(), "用户协议" },
                 std::pair { section->privacyLink(), "隐私政策" } }) {
            EXPECT_TRUE(link->isVisible()) << title;
            EXPECT_EQ(link->title(), QString::fromUtf8(title));
        }
    });
}
