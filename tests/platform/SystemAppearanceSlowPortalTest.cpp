// A portal that answers late does not hold up the start: the first answer is waited for only a
// moment, and the desktop's colour scheme follows when it comes.
#include "platform/SystemAppearance.h"

#include "support/SettingsPortal.h"
#include "support/Waiting.h"

#include <QElapsedTimer>
#include <QSignalSpy>

#include <gtest/gtest.h>

TEST(SystemAppearanceSlowPortal, TheStartWaitsOnlyAMomentAndTheAnswerFollows)
{
    TestSupport::SettingsPortal portal(1, u"close:"_qs, 1000);
    ASSERT_TRUE(portal.isRunning()) << portal.problem().toStdString();

    QElapsedTimer clock;
    clock.start();
    SystemAppearance &appearance = SystemAppearance::shared();
    const qint64 waitedMs = clock.elapsed();
    EXPECT_GE(waitedMs, SystemAppearance::kFirstReadWait.count() - 10);
    EXPECT_LT(waitedMs, 900) << "the start waits for the portal only a moment";
    EXPECT_FALSE(appearance.prefersDark()) << "light while the portal has not answered";

    QSignalSpy changed(&appearance, &SystemAppearance::changed);
    EXPECT_TRUE(TestSupport::waitFor([&] { return appearance.prefersDark(); }, 10000));
    EXPECT_EQ(changed.count(), 1);
}
