// The window follows the desktop's settings from its first frame and while it is open: the colour
// scheme of the appearance that follows the system, and where the window buttons stand, both
// changed through the settings portal as a desktop changes them.
#include "app/ApplicationSetup.h"
#include "app/FeatureList.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "app/TopBarView.h"
#include "app/WindowButtons.h"
#include "state/KeloState.h"

#include "core/Theme.h"
#include "support/SettingsPortal.h"
#include "support/Waiting.h"

#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

TEST(WindowFollowsTheDesktop, TheColourSchemeAndTheButtonLayoutChangeWhileTheWindowIsOpen)
{
    // Before anything of this process opens the session bus.
    TestSupport::SettingsPortal portal(1, QStringLiteral("appmenu:minimize,maximize,close"));
    ASSERT_TRUE(portal.isRunning()) << portal.problem().toStdString();
    ApplicationSetup::prepare();
    ThemeManager &themes = ThemeManager::shared();
    // 跟随系统 with the desktop dark: dark before the first frame, without a turn of the event
    // loop, and never light after it.
    ASSERT_EQ(themes.appearanceMode(), AppearanceMode::system);
    EXPECT_TRUE(themes.isDark());
    QSignalSpy turned(&themes, &ThemeManager::appearanceChanged);

    KeloState state(FeatureList::models());
    MainWindow window(state);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    TopBarView *bar = window.rootView()->topBar();
    EXPECT_TRUE(TestSupport::settle());
    EXPECT_TRUE(themes.isDark());
    EXPECT_EQ(turned.count(), 0);
    const QList<WindowControl> all { WindowControl::minimize, WindowControl::maximize,
        WindowControl::close };
    EXPECT_EQ(bar->trailingButtons()->controls(), all);

    ASSERT_TRUE(portal.setColorScheme(2));
    EXPECT_TRUE(TestSupport::waitFor([&] { return !themes.isDark(); }));
    ASSERT_TRUE(portal.setButtonLayout(QStringLiteral("close,minimize:")));
    EXPECT_TRUE(TestSupport::waitFor([&] {
        return bar->leadingButtons()->controls()
            == QList<WindowControl> { WindowControl::close, WindowControl::minimize };
    }));
    EXPECT_TRUE(bar->trailingButtons()->controls().isEmpty());
    EXPECT_TRUE(bar->leadingButtons()->isVisible());
    EXPECT_FALSE(bar->trailingButtons()->isVisible());

    ASSERT_TRUE(portal.setColorScheme(1));
    EXPECT_TRUE(TestSupport::waitFor([&] { return themes.isDark(); }));
}
