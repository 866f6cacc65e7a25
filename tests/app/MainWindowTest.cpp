#include "app/MainWindow.h"
#include "app/ApplicationSetup.h"
#include "app/FeatureList.h"
#include "app/LeftSidebarView.h"
#include "app/OutsideClickFilter.h"
#include "app/PlaceholderPage.h"
#include "app/RootView.h"
#include "app/SidebarRow.h"
#include "app/ThemeButton.h"
#include "app/TimerChip.h"
#include "app/TopBarView.h"
#include "app/WindowButtons.h"
#include "platform/WindowControls.h"
#include "state/KeloState.h"

#include "features/imagetools/ImageToolsViewModel.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "core/ui/ThemePickerPopover.h"
#include "core/ui/ToastView.h"
#include "platform/Preferences.h"
#include "state/NavigationSections.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QClipboard>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTextEdit>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <set>

namespace {

class MainWindowTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        ApplicationSetup::prepare();
        for (const char *key : { NavigationSections::visibleStorageKey,
                 NavigationSections::orderStorageKey, NavigationSections::legacyVisibleStorageKey })
            Preferences::shared().remove(QString::fromLatin1(key));
        ThemeManager::shared().setCurrentTheme(AppThemeType::classicAmber);
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        TestSupport::settle();
    }
};

} // namespace

TEST_F(MainWindowTest, ClosingWithUnsavedImageWorkAsksFirstAndEscapeCancels)
{
    KeloState windowState(FeatureList::models());
    MainWindow window(windowState);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QImage pasted(8, 8, QImage::Format_RGB32);
    pasted.fill(Qt::red);
    QGuiApplication::clipboard()->setImage(pasted);
    windowState.viewModel<ImageToolsViewModel>().pasteEditorImageFromClipboard();

    EXPECT_FALSE(window.close());
    QPointer<ConfirmationSheet> question = window.findChild<ConfirmationSheet *>();
    ASSERT_TRUE(question);
    EXPECT_TRUE(question->message().contains(QStringLiteral("编辑中的图片")))
        << question->message().toStdString();
    EXPECT_FALSE(window.close()) << "a second click asks no second question";
    EXPECT_EQ(window.findChildren<ConfirmationSheet *>().size(), 1);
    QTest::keyClick(question, Qt::Key_Escape);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !question; }));
    EXPECT_TRUE(window.isVisible());

    EXPECT_FALSE(window.close());
    question = window.findChild<ConfirmationSheet *>();
    ASSERT_TRUE(question);
    QTest::mouseClick(question->confirmButton(), Qt::LeftButton);
    EXPECT_TRUE(TestSupport::waitFor([&] { return !window.isVisible(); }));
}

TEST_F(MainWindowTest, OpensAtTheDefaultSizeAndCannotShrinkBelowTheMinimum)
{
    KeloState windowState(FeatureList::models());
    MainWindow window(windowState);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    EXPECT_EQ(window.size(), QSize(1200, 780));
    EXPECT_TRUE(window.windowFlags() & Qt::FramelessWindowHint);
    window.resize(800, 500);
    EXPECT_EQ(window.size(), QSize(1060, 680));
    EXPECT_EQ(window.rootView()->minimumSize(), QSize(1060, 680));
}

TEST_F(MainWindowTest, LayoutHasTheBarAboveTheSidebarAndThePage)
{
    KeloState windowState(FeatureList::models());
    MainWindow window(windowState);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    RootView *root = window.rootView();
    EXPECT_EQ(root->topBar()->geometry(), QRect(0, 0, 1200, 48));
    EXPECT_EQ(root->sidebar()->geometry(), QRect(0, 48, 220, 732));
    EXPECT_EQ(root->currentPage()->mapTo(root, QPoint(0, 0)), QPoint(220, 48));
    EXPECT_EQ(root->currentPage()->size(), QSize(980, 732));
    // Without a desktop that says otherwise, minimise, maximise and close stand at the right end
    // (three 24-point plates 8 apart, 12 from the edge), 16 points after the action group.
    TopBarView *bar = root->topBar();
    EXPECT_FALSE(bar->leadingButtons()->isVisible());
    EXPECT_EQ(bar->trailingButtons()->controls(),
        QList<WindowControl>(
            { WindowControl::minimize, WindowControl::maximize, WindowControl::close }));
    EXPECT_EQ(bar->trailingButtons()->geometry(), QRect(1200 - 100, 0, 100, 48));
    EXPECT_EQ(bar->themeButton()->geometry().right(), 1200 - 100 - 16 - 1);
    EXPECT_FALSE(root->topBar()->timerChip()->isVisible());
}

TEST_F(MainWindowTest, SectionSwitchBuildsAFreshPage)
{
    KeloState windowState(FeatureList::models());
    RootView root(windowState);
    root.resize(1200, 780);
    KeloState &state = root.state();
    EXPECT_EQ(root.currentPageSection(), NavSection::memos);

    QPointer<QWidget> first = root.currentPage();
    state.setSelectedNav(NavSection::apis);
    auto *placeholder = qobject_cast<PlaceholderPage *>(root.currentPage());
    ASSERT_NE(placeholder, nullptr);
    EXPECT_EQ(placeholder->section(), NavSection::apis);
    EXPECT_TRUE(first.isNull() || !first->isVisible());

    state.setSelectedNav(NavSection::memos);
    EXPECT_NE(root.currentPage(), first.data());
    TestSupport::settle();
    EXPECT_TRUE(first.isNull()); // the old page is gone once control left it
}

namespace {

QStringList g_messages;

void noteMessage(QtMsgType, const QMessageLogContext &, const QString &message)
{
    g_messages.append(message);
}

} // namespace

TEST_F(MainWindowTest, EveryPageIsBuiltWithoutAnInvalidAnimationCurveOrFontSize)
{
    KeloState windowState(FeatureList::models());
    RootView root(windowState);
    root.resize(1200, 780);
    root.show();
    g_messages.clear();
    const QtMessageHandler previous = qInstallMessageHandler(noteMessage);
    for (const NavSection section : defaultNavSections()) {
        root.state().setSelectedNav(section);
        TestSupport::settle();
    }
    qInstallMessageHandler(previous);
    const QString messages = g_messages.join(QLatin1Char('\n'));
    EXPECT_FALSE(messages.contains(QStringLiteral("QEasingCurve"))) << messages.toStdString();
    EXPECT_FALSE(messages.contains(QStringLiteral("QFont::setPixelSize")))
        << messages.toStdString();
}

TEST_F(MainWindowTest, EachSectionLeadsToTheOneFeatureThatMakesItsPage)
{
    // A feature that only serves others (a preview) has no section, so it can never stand in the
    // way of the feature that makes a section's page.
    std::set<NavSection> claimed;
    for (const Feature &feature : FeatureList::all()) {
        SCOPED_TRACE(feature.model.name.toStdString());
        EXPECT_TRUE(feature.section || !feature.page);
        if (!feature.section)
            continue;
        EXPECT_FALSE(claimed.count(*feature.section));
        claimed.insert(*feature.section);
        EXPECT_EQ(FeatureList::find(*feature.section), &feature);
    }
}

TEST_F(MainWindowTest, PaletteOrAppearanceChangeRebuildsThePageOnly)
{
    KeloState windowState(FeatureList::models());
    RootView root(windowState);
    QPointer<QWidget> page = root.currentPage();
    TopBarView *bar = root.topBar();
    LeftSidebarView *sidebar = root.sidebar();
    EXPECT_EQ(RootView::pageIdentity(), QStringLiteral("暖橙曜岩_日间模式"));

    ThemeManager::shared().setCurrentTheme(AppThemeType::cyberBlue);
    TestSupport::settle();
    EXPECT_NE(root.currentPage(), page.data());
    EXPECT_EQ(root.topBar(), bar);
    EXPECT_EQ(root.sidebar(), sidebar);

    page = root.currentPage();
    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    TestSupport::settle();
    EXPECT_NE(root.currentPage(), page.data());

    // Assigning the same values changes no identity and keeps the page.
    page = root.currentPage();
    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    TestSupport::settle();
    EXPECT_EQ(root.currentPage(), page.data());
}

TEST_F(MainWindowTest, SidebarListsVisibleSectionsAndSwitchesOnClick)
{
    KeloState windowState(FeatureList::models());
    RootView root(windowState);
    root.resize(1200, 780);
    root.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&root));
    KeloState &state = root.state();
    LeftSidebarView *sidebar = root.sidebar();
    EXPECT_EQ(sidebar->listedSections(), defaultNavSections());
    EXPECT_TRUE(sidebar->rowFor(NavSection::memos)->isSelected());

    QTest::mouseClick(sidebar->rowFor(NavSection::calendar), Qt::LeftButton);
    EXPECT_EQ(state.selectedNav(), NavSection::calendar);
    TestSupport::settle();
    EXPECT_TRUE(sidebar->rowFor(NavSection::calendar)->isSelected());
    EXPECT_FALSE(sidebar->rowFor(NavSection::memos)->isSelected());

    QTest::mouseClick(sidebar->settingsRow(), Qt::LeftButton);
    EXPECT_EQ(state.selectedNav(), NavSection::settings);
    TestSupport::settle();
    EXPECT_TRUE(sidebar->settingsRow()->isSelected());
    for (NavSection section : sidebar->listedSections())
        EXPECT_FALSE(sidebar->rowFor(section)->isSelected());

    state.toggleNavSectionVisibility(NavSection::todos, false);
    state.moveNavSection(NavSection::allApps, NavSection::memos, false);
    TestSupport::settle();
    EXPECT_EQ(sidebar->rowFor(NavSection::todos), nullptr);
    EXPECT_EQ(sidebar->listedSections().first(), NavSection::allApps);
    EXPECT_EQ(sidebar->listedSections().size(), 17);
}

TEST_F(MainWindowTest, ToastShowsOverThePage)
{
    KeloState windowState(FeatureList::models());
    MainWindow window(windowState);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    RootView &root = *window.rootView();
    root.state().showToast(QStringLiteral("已保存笔记"));
    EXPECT_TRUE(root.toast()->isToastVisible());
    EXPECT_EQ(root.toast()->message(), QStringLiteral("已保存笔记"));
    EXPECT_EQ(root.toast()->topInset(), 56);
    // Centred at the top, 56 points down, above the page and the sidebar.
    root.toast()->finishTransition();
    TestSupport::settle();
    const QRect card = root.toast()->cardRect().translated(root.toast()->pos());
    EXPECT_NEAR(card.center().x(), root.width() / 2, 1);
    EXPECT_EQ(card.top(), 56);
    EXPECT_EQ(root.children().last(), root.toast());
    TestSupport::saveScreenshot(&window, QStringLiteral("main-window-toast"));
}

TEST_F(MainWindowTest, ClickOutsideTheEditedFieldEndsEditingAndStillClicks)
{
    OutsideClickFilter::install();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *field = new QLineEdit(&window);
    auto *text = new QTextEdit(&window);
    auto *button = new QPushButton(QStringLiteral("按钮"), &window);
    button->setFocusPolicy(Qt::NoFocus);
    auto *blank = new QWidget(&window);
    blank->setMinimumHeight(40);
    layout->addWidget(field);
    layout->addWidget(text);
    layout->addWidget(button);
    layout->addWidget(blank);
    int clicks = 0;
    QObject::connect(button, &QPushButton::clicked, &window, [&] { ++clicks; });
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    field->setFocus();
    ASSERT_TRUE(field->hasFocus());
    QTest::mouseClick(field, Qt::LeftButton, {}, QPoint(5, 5)); // inside: keeps editing
    EXPECT_TRUE(field->hasFocus());
    QTest::mouseClick(button, Qt::LeftButton);
    EXPECT_FALSE(field->hasFocus());
    EXPECT_EQ(clicks, 1);

    text->setFocus();
    ASSERT_TRUE(text->hasFocus());
    QTest::mouseClick(text->viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    EXPECT_TRUE(text->hasFocus());
    QTest::mouseClick(blank, Qt::LeftButton);
    EXPECT_FALSE(text->hasFocus());
}

TEST_F(MainWindowTest, ThemeButtonOpensAndClosesThePicker)
{
    KeloState windowState(FeatureList::models());
    MainWindow window(windowState);
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TopBarView *bar = window.rootView()->topBar();
    EXPECT_EQ(bar->themeButton()->symbolName(), QStringLiteral("sun.max.fill"));
    QTest::mouseClick(bar->themeButton(), Qt::LeftButton);
    EXPECT_TRUE(bar->isThemePickerPresented());
    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    EXPECT_EQ(bar->themeButton()->symbolName(), QStringLiteral("moon.stars.fill"));
    bar->setThemePickerPresented(false);
    TestSupport::settle();
    EXPECT_FALSE(bar->isThemePickerPresented());

    // The picker's link to the settings page closes it and shows the settings page.
    bar->setThemePickerPresented(true);
    auto *picker = window.findChild<ThemePickerPopover *>();
    ASSERT_NE(picker, nullptr);
    QTest::mouseClick(picker->moreSettingsButton(), Qt::LeftButton);
    TestSupport::settle();
    EXPECT_FALSE(bar->isThemePickerPresented());
    EXPECT_EQ(window.rootView()->state().selectedNav(), NavSection::settings);
    ThemeManager::shared().setAppearanceMode(AppearanceMode::system);
    EXPECT_EQ(bar->themeButton()->symbolName(), QStringLiteral("circle.righthalf.filled"));
}

TEST_F(MainWindowTest, DoubleClickOnTheBarZoomsAndUnzooms)
{
    KeloState windowState(FeatureList::models());
    MainWindow window(windowState);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TopBarView *bar = window.rootView()->topBar();
    // On the title text too: it lets the clicks through to the drag handle.
    for (const QPoint point : { QPoint(600, 24), QPoint(40, 24) }) {
        QWidget *target = bar->childAt(point);
        ASSERT_NE(target, nullptr);
        QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFrom(bar, point));
        EXPECT_TRUE(TestSupport::waitFor([&] { return window.isMaximized(); }));
        QTest::mouseDClick(target, Qt::LeftButton, {}, target->mapFrom(bar, point));
        EXPECT_TRUE(TestSupport::waitFor([&] { return !window.isMaximized(); }));
    }
}

TEST_F(MainWindowTest, ResizeEdgesFollowTheBorder)
{
    const QSize size(1200, 780);
    EXPECT_EQ(MainWindow::resizeEdges(size, { 600, 400 }, false), Qt::Edges());
    EXPECT_EQ(MainWindow::resizeEdges(size, { 1, 400 }, false), Qt::LeftEdge);
    EXPECT_EQ(MainWindow::resizeEdges(size, { 1198, 778 }, false), Qt::RightEdge | Qt::BottomEdge);
    EXPECT_EQ(MainWindow::resizeEdges(size, { 600, 0 }, false), Qt::TopEdge);
    EXPECT_EQ(MainWindow::resizeEdges(size, { 1, 1 }, true), Qt::Edges());
}

TEST_F(MainWindowTest, WindowPictures)
{
    for (AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        ThemeManager::shared().setAppearanceMode(mode);
        TestSupport::settle();
        KeloState windowState(FeatureList::models());
        MainWindow window(windowState);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.rootView()->state().setSelectedNav(NavSection::apis);
        TestSupport::settle();
        const QString name = mode == AppearanceMode::light ? QStringLiteral("main-window-light")
                                                           : QStringLiteral("main-window-dark");
        TestSupport::saveScreenshot(&window, name);
        // The bar is drawn in the chrome colour, the sidebar in the content colour.
        const QImage image = window.grab().toImage();
        EXPECT_EQ(image.pixelColor(600, 10).rgb(), Theme::chromeBackground().rgb());
        EXPECT_EQ(image.pixelColor(200, 700).rgb(), Theme::contentBackground().rgb());
        EXPECT_EQ(image.pixelColor(219, 700).rgb(), Theme::border().rgb());
        EXPECT_EQ(image.pixelColor(1100, 700).rgb(), Theme::panelBackground().rgb());
    }
}

TEST_F(MainWindowTest, WindowButtonsMinimiseMaximiseAndCloseWithThemeHover)
{
    KeloState windowState(FeatureList::models());
    MainWindow window(windowState);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TopBarView *bar = window.rootView()->topBar();
    WindowButtons *buttons = bar->trailingButtons();
    const auto centre
        = [&](WindowControl control) { return buttons->controlRect(control).center().toPoint(); };

    for (AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        ThemeManager::shared().setAppearanceMode(mode);
        TestSupport::settle();
        // At rest the plates are the bar; under the pointer the theme's control colour.
        const QPoint close = centre(WindowControl::close);
        // On the plate, beside the cross.
        const QPoint corner = buttons->mapTo(bar, close + QPoint(-9, -2));
        EXPECT_EQ(bar->grab().toImage().pixelColor(corner).rgb(), Theme::chromeBackground().rgb());
        QTest::mouseMove(buttons, close);
        EXPECT_EQ(buttons->hoveredControl(), WindowControl::close);
        EXPECT_EQ(bar->grab().toImage().pixelColor(corner).rgb(), Theme::chromeControl().rgb());
        TestSupport::saveScreenshot(bar,
            mode == AppearanceMode::light ? QStringLiteral("top-bar-light")
                                          : QStringLiteral("top-bar-dark"));
        QTest::mouseMove(buttons, QPoint(2, 2));
        EXPECT_FALSE(buttons->hoveredControl());
    }

    EXPECT_EQ(buttons->symbolName(WindowControl::maximize), QStringLiteral("square"));
    QTest::mouseClick(buttons, Qt::LeftButton, {}, centre(WindowControl::maximize));
    ASSERT_TRUE(TestSupport::waitFor([&] { return window.isMaximized(); }));
    EXPECT_EQ(buttons->symbolName(WindowControl::maximize), QStringLiteral("square.on.square"));
    QTest::mouseClick(buttons, Qt::LeftButton, {}, centre(WindowControl::maximize));
    ASSERT_TRUE(TestSupport::waitFor([&] { return !window.isMaximized(); }));

    // A press that leaves the button before its release does nothing.
    QTest::mousePress(buttons, Qt::LeftButton, {}, centre(WindowControl::close));
    QTest::mouseRelease(buttons, Qt::LeftButton, {}, centre(WindowControl::minimize));
    EXPECT_TRUE(window.isVisible());
    EXPECT_FALSE(window.isMinimized());

    QTest::mouseClick(buttons, Qt::LeftButton, {}, centre(WindowControl::minimize));
    EXPECT_TRUE(TestSupport::waitFor([&] { return window.isMinimized(); }));
    window.showNormal();
    QTest::mouseClick(buttons, Qt::LeftButton, {}, centre(WindowControl::close));
    EXPECT_TRUE(TestSupport::waitFor([&] { return !window.isVisible(); }));
}

TEST_F(MainWindowTest, WindowButtonsAtTheLeftComeBeforeTheTitle)
{
    // The desktop's "close,minimize:" as the bar would place it.
    const WindowControlPlacement placement
        = WindowControls::parse(QStringLiteral("close,minimize:"));
    WindowButtons buttons(Qt::LeftEdge);
    buttons.setControls(placement.leading);
    EXPECT_EQ(buttons.sizeHint(), QSize(12 + 24 + 8 + 24, 48));
    EXPECT_EQ(buttons.controlRect(WindowControl::close), QRectF(12, 12, 24, 24));
    EXPECT_EQ(buttons.controlRect(WindowControl::minimize), QRectF(44, 12, 24, 24));
    EXPECT_TRUE(buttons.controlRect(WindowControl::maximize).isEmpty());
    EXPECT_EQ(buttons.controlAt(QPointF(40, 24)), WindowControl::close)
        << "half the gap is the button's";
    EXPECT_EQ(buttons.controlAt(QPointF(41, 24)), WindowControl::minimize);
    EXPECT_FALSE(buttons.controlAt(QPointF(4, 24)));
    buttons.setControls({});
    EXPECT_TRUE(buttons.isHidden());
}
