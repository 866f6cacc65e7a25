#include "platform/SystemAppearance.h"
#include "platform/WindowControls.h"

#include "support/SettingsPortal.h"
#include "support/Waiting.h"

#include <QDBusVariant>
#include <QSignalSpy>

#include <gtest/gtest.h>

namespace {

TEST(SystemAppearance, FollowsThePortalOnARealSessionBus)
{
    // The first test of its process, with the portal in a process of its own, as on a desktop:
    // nothing here has used the D-Bus variant type before the settings start following it.
    TestSupport::SettingsPortal portal(1, u"close:"_qs);
    ASSERT_TRUE(portal.isRunning()) << portal.problem().toStdString();

    SystemAppearance &appearance = SystemAppearance::shared();
    WindowControls &controls = WindowControls::shared();
    // The first answer is waited for: dark from the start, without a turn of the event loop.
    EXPECT_TRUE(appearance.prefersDark());
    // The window buttons follow the desktop's layout, read from the same portal.
    const WindowControlPlacement closeAtLeft { { WindowControl::close }, {} };
    EXPECT_TRUE(TestSupport::waitFor([&] { return controls.placement() == closeAtLeft; }));

    // The desktop changes its settings while the program runs: both follow at once.
    QSignalSpy changed(&appearance, &SystemAppearance::changed);
    ASSERT_TRUE(portal.setColorScheme(0));
    EXPECT_TRUE(TestSupport::waitFor([&] { return !appearance.prefersDark(); }));
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(portal.setButtonLayout(u"appmenu:maximize,close"_qs));
    const WindowControlPlacement twoAtRight { {},
        { WindowControl::maximize, WindowControl::close } };
    EXPECT_TRUE(TestSupport::waitFor([&] { return controls.placement() == twoAtRight; }));

    // Another setting of the portal changes nothing; the messages of one sender arrive in order,
    // so once the layout sent after it has arrived, it has been handled.
    ASSERT_TRUE(portal.setAccentColor(1));
    ASSERT_TRUE(portal.setButtonLayout(u"close:"_qs));
    EXPECT_TRUE(TestSupport::waitFor([&] { return controls.placement() == closeAtLeft; }));
    EXPECT_FALSE(appearance.prefersDark());
    EXPECT_EQ(changed.count(), 1);
    ASSERT_TRUE(portal.setColorScheme(1));
    EXPECT_TRUE(TestSupport::waitFor([&] { return appearance.prefersDark(); }));
}

TEST(SystemAppearance, ReadsThePortalColourScheme)
{
    // ReadOne answers the value in one variant; the older Read wraps it once more.
    const QVariant dark = QVariant::fromValue(1u);
    const QVariant wrapped = QVariant::fromValue(QDBusVariant(dark));
    const QVariant twiceWrapped = QVariant::fromValue(QDBusVariant(wrapped));
    EXPECT_TRUE(SystemAppearance::isDarkColorScheme(dark));
    EXPECT_TRUE(SystemAppearance::isDarkColorScheme(wrapped));
    EXPECT_TRUE(SystemAppearance::isDarkColorScheme(twiceWrapped));

    for (const QVariant &light :
        { QVariant::fromValue(0u), QVariant::fromValue(2u), QVariant(), QVariant(u"dark"_qs) })
        EXPECT_FALSE(SystemAppearance::isDarkColorScheme(light)) << light.toString().toStdString();
}

} // namespace
