// What the browser extension's settings section says for each status, message and clock.
#include "features/extension/ExtensionSectionTexts.h"

#include <gtest/gtest.h>

using namespace ExtensionSectionTexts;

namespace {

// Checks the settings section's wording as plain functions from a status to texts, tones and
// buttons, with no service, database or widget involved. A small builder sets the three main
// flags, and tests add further fields where a row needs them. The current time and the time zone
// are passed in as constants, so texts with ages and dates come out the same on any machine. Most
// tests are tables of cases whose expected text also serves as the failure label.
BrowserExtensionStatus status(bool extracted, bool registered, bool detected)
{
    BrowserExtensionStatus status;
    status.isExtensionExtracted = extracted;
    status.isNativeHostRegistered = registered;
    status.isChromeExtensionDetected = detected;
    // Two names are used so that the joining with a comma is visible in the registration row.
    if (registered)
        status.registeredBrowsers = { QStringLiteral("Google Chrome"), QStringLiteral("Chromium") };
    return status;
}

// The date text depends on the zone: the same instant can fall on another day in UTC, so the
// machine's own zone must not be used.
const QTimeZone kZone(QByteArrayLiteral("Asia/Shanghai"));
// 2023-11-14 22:13:20 UTC, which is already 06:13:20 on the 15th in Shanghai.
const Date kSectionTextsNow { 1'700'000'000 };

} // namespace

TEST(ExtensionSectionTexts, TheOverallStateNeedsAllThreeFlagsForGreen)
{
    // Registration separates orange from red: a detected extension without a registered host is
    // still red, while a registered host gives orange even when the files are not extracted.
    const struct
    {
        bool extracted, registered, detected;
        Tone tone;
        const char *title;
    } cases[] = {
        { true, true, true, Tone::green, "浏览器助手运行就绪" },
        { false, true, false, Tone::orange, "通信桥接已注册，等待在 Chrome 中加载扩展" },
        { true, true, false, Tone::orange, "通信桥接已注册，等待在 Chrome 中加载扩展" },
        { true, false, true, Tone::red, "浏览器助手尚未就绪" },
        { false, false, false, Tone::red, "浏览器助手尚未就绪" },
    };
    for (const auto &each : cases) {
        const OverallState state
            = overallState(status(each.extracted, each.registered, each.detected));
        EXPECT_EQ(state.tone, each.tone) << each.title;
        EXPECT_EQ(state.title, QString::fromUtf8(each.title));
        EXPECT_FALSE(state.subtitle.isEmpty());
    }
}

TEST(ExtensionSectionTexts, CheckRowsPassedAndNot)
{
    const QList<CheckRow> none = checkRows(status(false, false, false), kSectionTextsNow, kZone);
    ASSERT_EQ(none.size(), 4);
    EXPECT_EQ(none[0].value, "未注册 (需要写入浏览器 NativeMessagingHosts 清单)");
    EXPECT_FALSE(none[0].passed);
    EXPECT_EQ(none[1].value, "尚未释出扩展程序文件");
    EXPECT_FALSE(none[1].passed);
    // The text of this row has its own test below, so the flag is enough here.
    EXPECT_FALSE(none[2].passed);
    // The clipped data row always passes, also with no memo.
    EXPECT_EQ(none[3].value, "共关联 0 条网页来源手记");
    EXPECT_TRUE(none[3].passed);

    BrowserExtensionStatus ready = status(true, true, true);
    ready.memosCount = 12;
    const QList<CheckRow> all = checkRows(ready, kSectionTextsNow, kZone);
    // The rows keep a fixed order, registration, extracted files, browser connection, clipped
    // data, and the checks rely on these positions.
    EXPECT_EQ(all[0].value, "已注册至: Google Chrome, Chromium");
    EXPECT_EQ(all[1].value, "已准备就绪 (~/Kelo/browser-extension)");
    EXPECT_EQ(all[2].value, "已成功连接通信");
    EXPECT_EQ(all[3].value, "共关联 12 条网页来源手记");
    for (const CheckRow &row : all)
        EXPECT_TRUE(row.passed) << row.title.toStdString();
}

TEST(ExtensionSectionTexts, TheBrowserRowSaysHowTheExtensionWasSeen)
{
    const std::optional<Date> tenMinutesAgo = kSectionTextsNow.addingSeconds(-600);
    // A manual confirmation outranks the heartbeat time: the age is left out even when one is
    // known. An expired heartbeat without a date reads the same as one that was never received.
    // The button follows detected alone: reset when it is set, confirm when it is not.
    const struct
    {
        bool detected, manual, expired;
        std::optional<Date> lastActive;
        const char *detail;
        Tone tone;
        BrowserLoaded::Button button;
    } cases[] = {
        { true, false, false, tenMinutesAgo, "已成功连接通信 (活跃时间: 10分钟前)", Tone::green,
            BrowserLoaded::Button::resetDetection },
        { true, false, false, std::nullopt, "已成功连接通信", Tone::green,
            BrowserLoaded::Button::resetDetection },
        { true, true, false, tenMinutesAgo, "已手动确认加载 (尚未收到浏览器实时心跳)", Tone::accent,
            BrowserLoaded::Button::resetDetection },
        { true, true, false, std::nullopt, "已手动确认加载 (尚未收到浏览器实时心跳)", Tone::accent,
            BrowserLoaded::Button::resetDetection },
        { false, false, true, tenMinutesAgo,
            "未收到近期心跳 (上次活跃: 10分钟前)，请在浏览器中启动扩展", Tone::orange,
            BrowserLoaded::Button::confirmLoaded },
        { false, false, true, std::nullopt,
            "未收到浏览器心跳。若已在 Chrome 中加载，点击右侧按钮直接确认", Tone::secondary,
            BrowserLoaded::Button::confirmLoaded },
        { false, false, false, std::nullopt,
            "未收到浏览器心跳。若已在 Chrome 中加载，点击右侧按钮直接确认", Tone::secondary,
            BrowserLoaded::Button::confirmLoaded },
    };
    for (const auto &each : cases) {
        // Both other flags stay true, so differences between the cases come from the heartbeat
        // fields alone.
        BrowserExtensionStatus state = status(true, true, each.detected);
        state.isManuallyConfirmed = each.manual;
        state.isHeartbeatExpired = each.expired;
        state.lastActiveDate = each.lastActive;
        const BrowserLoaded row = browserLoaded(state, kSectionTextsNow, kZone);
        EXPECT_EQ(row.detail, QString::fromUtf8(each.detail));
        EXPECT_EQ(row.tone, each.tone) << each.detail;
        EXPECT_EQ(row.button, each.button) << each.detail;
    }
}

TEST(ExtensionSectionTexts, LastActiveAges)
{
    // The pairs sit on both sides of each limit, and ages round down: 3599 s is 59 full minutes,
    // 86399 s is 23 full hours. From 86400 s on, a date replaces the age.
    const struct
    {
        double secondsAgo;
        const char *text;
    } cases[] = {
        { 0, "刚刚" },
        { 59, "刚刚" },
        { 60, "1分钟前" },
        { 3599, "59分钟前" },
        { 3600, "1小时前" },
        { 86399, "23小时前" },
        { -10, "刚刚" },
        // 1,700,000,000 - 86,400 s is 2023-11-13 22:13:20 UTC, 2023-11-14 06:13 in Shanghai.
        { 86400, "11-14 06:13" },
    };
    for (const auto &each : cases) {
        // The sign is turned around, so the case of -10 gives a time ten seconds ahead of now.
        // Such a time, as after a clock change, reads as just now and not as a negative age.
        EXPECT_EQ(formatLastActive(
                      kSectionTextsNow.addingSeconds(-each.secondsAgo), kSectionTextsNow, kZone),
            QString::fromUtf8(each.text))
            << each.secondsAgo;
    }
}

TEST(ExtensionSectionTexts, WizardFacesMessagesPathsAndTips)
{
    // With nothing done yet, the first and third steps are filled, while locating the folder stays
    // plain.
    const QList<WizardStep> fresh = wizardSteps(status(false, false, false));
    ASSERT_EQ(fresh.size(), 3);
    EXPECT_EQ(fresh[0].label, "一键部署与注册");
    EXPECT_TRUE(fresh[0].filled);
    EXPECT_FALSE(fresh[1].filled);
    EXPECT_EQ(fresh[1].label, "在文件管理器中定位");
    EXPECT_TRUE(fresh[2].filled);

    // Once all is ready no step is filled any more, and the first button offers a repair in place
    // of the first deployment.
    const QList<WizardStep> ready = wizardSteps(status(true, true, true));
    EXPECT_EQ(ready[0].label, "重新部署与修复");
    EXPECT_FALSE(ready[0].filled);
    EXPECT_FALSE(ready[1].filled);
    EXPECT_FALSE(ready[2].filled);

    EXPECT_TRUE(messages(std::nullopt, std::nullopt).isEmpty());
    // The success text comes before the error and both are kept, so one does not hide the other.
    const QList<Message> both = messages(QStringLiteral("好"), QStringLiteral("坏"));
    ASSERT_EQ(both.size(), 2);
    EXPECT_EQ(both[0].text, "好");
    EXPECT_EQ(both[0].tone, Tone::green);
    EXPECT_EQ(both[1].tone, Tone::red);

    BrowserExtensionStatus paths;
    paths.extensionDirectoryPath = QStringLiteral("/home/a/Kelo/browser-extension");
    const QList<PathRow> rows = pathRows(paths);
    EXPECT_EQ(rows[0].label, "扩展程序目录");
    EXPECT_EQ(rows[0].value, "/home/a/Kelo/browser-extension");
    EXPECT_EQ(rows[1].label, "Native Host 路径");
    // The host path was not set in this status. Its row remains with an empty value, so the row
    // positions do not shift.
    EXPECT_TRUE(rows[1].value.isEmpty());

    // The count is asserted first because index 3 is read next, and a shorter list would be read
    // past its end.
    ASSERT_EQ(tips().size(), 4);
    EXPECT_EQ(tips()[3].badge, "快捷键 Ctrl+V");
    EXPECT_TRUE(tips()[3].text.contains("直接按 Ctrl+V 粘贴剪贴板截图、按 Ctrl+Enter 瞬时保存。"));
}
