// A portal that answers late does not hold up the start: the first answer is waited for only a
// moment, and the desktop's colour scheme follows when it comes.
#include "platform/SystemAppearance.h"

#include "support/SettingsPortal.h"
#include "support/Waiting.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(SystemAppearanceSlowPortal, TheStartWaitsOnlyAMomentAndTheAnswerFollows)
{
    TestSupport::SettingsPortal portal(1, u"close:"_qs, 1000);
    ASSERT_TRUE(portal.isRunning()) << portal.problem().toStdString();

    // The start goes on before the late answer (a portal that answers at once is waited for: see
    // SystemAppearanceTest).
    SystemAppearance &appearance = SystemAppearance::shared();
    EXPECT_FALSE(appearance.prefersDark()) << "light while the portal has not answered";

    QSignalSpy changed(&appearance, &SystemAppearance::changed);
    EXPECT_TRUE(TestSupport::waitFor([&] { return appearance.prefersDark(); }, 10000));
    EXPECT_EQ(changed.count(), 1);
}
