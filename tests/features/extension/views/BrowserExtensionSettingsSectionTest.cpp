// The browser extension's settings section over the real service in a fresh home: the status
// refreshed when shown, the manual confirmation and the reset, the test clip's indicator and
// result line.
#include "features/extension/views/BrowserExtensionSettingsSection.h"

#include "features/extension/BrowserExtensionService.h"

#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include "core/Theme.h"
#include "core/ui/ActivitySpinner.h"

#include <QAbstractButton>
#include <QLabel>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using TestSupport::settle;
using TestSupport::waitFor;

namespace {

// A test that reads a label right after a change may find two with the same object name. Only the
// one on screen counts, so the section has to be shown, and normally settled, before this is
// called.
QString labelText(const BrowserExtensionSettingsSection &section, const QString &name)
{
    // The cards replaced last are still there, hidden, until the event loop deletes them.
    for (const QLabel *label : section.findChildren<QLabel *>(name)) {
        if (label->isVisible())
            return label->text();
    }
    // With no visible match the result is a null string, so a caller's comparison with the
    // expected text fails instead of crashing.
    return {};
}

// ASSERT_NE returns from this helper only. A missing button is recorded as a fatal failure, but
// the calling test runs on to its next line.
void click(BrowserExtensionSettingsSection &section, const QString &name)
{
    QAbstractButton *button = section.button(name);
    ASSERT_NE(button, nullptr) << name.toStdString();
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

TEST(BrowserExtensionSettingsSection, RefreshesWhenShownThenConfirmsAndResets)
{
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    BrowserExtensionService &service = BrowserExtensionService::shared();
    // The spy exists before the section does, so a status published from the section's constructor
    // would be counted too and break the zero checked below.
    QSignalSpy published(&service, &BrowserExtensionService::changed);
    BrowserExtensionSettingsSection section;
    section.resize(760, 1400);
    EXPECT_EQ(published.count(), 0) << "nothing is checked before the section is shown";
    section.show();
    // At least one signal is awaited rather than exactly one, because the check does not depend on
    // how often the status is published.
    ASSERT_TRUE(waitFor([&] { return published.count() >= 1; }));
    settle();
    EXPECT_EQ(section.findChild<QWidget *>(QStringLiteral("extensionStatusBox"))->property("tone"),
        "red");
    EXPECT_EQ(section.button(QStringLiteral("extensionResetButton")), nullptr);
    // Before any test only the button stands in the test row.
    EXPECT_FALSE(section.hasTestResult());
    // findChild also returns hidden widgets, so null here means that no result label was made at
    // all, not just that it is out of sight.
    EXPECT_EQ(section.findChild<QLabel *>(QStringLiteral("extensionTestResult")), nullptr);
    TestSupport::saveScreenshot(&section, QStringLiteral("extension-section-fresh-light"));

    click(section, QStringLiteral("extensionConfirmButton"));
    // The click is followed by a wait for the other button, since the reset button appears only
    // once the section shows the confirmed state. The label is read after that, never straight
    // after the click.
    ASSERT_TRUE(
        waitFor([&] { return section.button(QStringLiteral("extensionResetButton")) != nullptr; }));
    settle();
    EXPECT_EQ(labelText(section, QStringLiteral("extensionCheckValue2")),
        "已手动确认加载 (尚未收到浏览器实时心跳)");
    EXPECT_EQ(section.button(QStringLiteral("extensionConfirmButton")), nullptr)
        << "one of the two buttons";
    // Step 3 loses its filled look once loading is confirmed and gets it back after the reset, so
    // the two checks together show that the reset undoes the confirmation.
    EXPECT_EQ(section.button(QStringLiteral("extensionStepButton3"))->property("filled"), false);

    click(section, QStringLiteral("extensionResetButton"));
    ASSERT_TRUE(waitFor(
        [&] { return section.button(QStringLiteral("extensionConfirmButton")) != nullptr; }));
    settle();
    EXPECT_EQ(labelText(section, QStringLiteral("extensionLastMessage")),
        "已清除扩展探活缓存与手动点亮标记，可重新由浏览器实时握手判定。");
    EXPECT_EQ(section.button(QStringLiteral("extensionStepButton3"))->property("filled"), true);
}

TEST(BrowserExtensionSettingsSection, ATestClipShowsItsIndicatorAndKeepsTheOldLineUntilTheNewOne)
{
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    BrowserExtensionSettingsSection section;
    section.resize(760, 1400);
    section.show();
    settle();

    click(section, QStringLiteral("extensionTestButton"));
    // The state is read directly after the click, before any wait, so the run has to be marked as
    // started within the click itself.
    EXPECT_TRUE(section.isTesting());
    EXPECT_FALSE(section.button(QStringLiteral("extensionTestButton"))->isEnabled());
    EXPECT_NE(
        section.findChild<ActivitySpinner *>(QStringLiteral("extensionTestSpinner")), nullptr);
    ASSERT_TRUE(waitFor([&] { return !section.isTesting(); }));
    settle();
    // The line is kept because it carries the record's ID. The second run must replace it with a
    // different text, which the comparison further down relies on.
    const QString first = labelText(section, QStringLiteral("extensionTestResult"));
    EXPECT_TRUE(first.startsWith("测试记录已写入 SQLite (ID: ")) << first.toStdString();
    EXPECT_TRUE(section.button(QStringLiteral("extensionTestButton"))->isEnabled());
    // The counts of 1 here and 2 after the second run hold only if no clip was stored before this
    // test began.
    EXPECT_EQ(
        labelText(section, QStringLiteral("extensionCheckValue3")), "共关联 1 条网页来源手记");

    // The second run keeps the first line on screen while it works.
    click(section, QStringLiteral("extensionTestButton"));
    EXPECT_TRUE(section.isTesting());
    EXPECT_EQ(labelText(section, QStringLiteral("extensionTestResult")), first);
    // A second click while it runs starts nothing more.
    EXPECT_FALSE(section.button(QStringLiteral("extensionTestButton"))->isEnabled());
    ASSERT_TRUE(waitFor([&] { return !section.isTesting(); }));
    settle();
    const QString second = labelText(section, QStringLiteral("extensionTestResult"));
    EXPECT_NE(second, first);
    EXPECT_EQ(
        labelText(section, QStringLiteral("extensionCheckValue3")), "共关联 2 条网页来源手记");
    TestSupport::saveScreenshot(&section, QStringLiteral("extension-section-tested-light"));
    // The section stays alive through the switch, so the dark picture shows an existing section
    // restyled, not one built in dark. Light is set again at the end because the appearance
    // outlives this section.
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::dark);
    settle();
    TestSupport::saveScreenshot(&section, QStringLiteral("extension-section-tested-dark"));
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
}
