// The developer tools page as a person uses it: the tab strip, each tool built afresh on its
// tab, the converter's clock running only while shown, and edits reaching the tools' state.
#include "features/devtools/Base64ToolModel.h"
#include "features/devtools/JsonToolModel.h"
#include "features/devtools/TimestampToolModel.h"
#include "features/devtools/views/Base64ToolView.h"
#include "features/devtools/views/DevToolsLook.h"
#include "features/devtools/views/DevToolsMainView.h"
#include "features/devtools/views/JsonToolView.h"
#include "features/devtools/views/TimestampConverterView.h"
#include "features/devtools/views/UuidToolView.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "state/KeloState.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>
#include <unicode/timezone.h>

// One page is kept for the whole test, but toolView() is asked again after each change of tab,
// because a tool's view lives only as long as its tab is selected. The casts are checked with
// ASSERT, since the lines after them use the pointer.
TEST(DevToolsPage, OpensOnTheTimestampTabAndRebuildsEachToolAfresh)
{
    KeloState state({});
    DevToolsMainView page(state);
    page.resize(1100, 760);
    page.show();
    EXPECT_EQ(page.selectedTab(), DevToolTab::timestamp);
    EXPECT_EQ(
        page.descriptionText(), QStringLiteral("秒与毫秒智能双向解析、实时时钟与常用时长换算"));
    auto *converter = qobject_cast<TimestampConverterView *>(page.toolView());
    ASSERT_TRUE(converter);
    EXPECT_TRUE(converter->clockTimer()->isActive());
    // Present-day Unix time has ten digits in seconds and thirteen in milliseconds, so the length
    // shows that the field starts out filled in seconds.
    EXPECT_EQ(converter->timestampField()->text().size(), 10);
    EXPECT_FALSE(converter->failureView()->isVisible());

    // Clearing the field shows the failure view; the clock stops when the page is hidden.
    converter->model().setInputTimestampText(QString());
    // isVisible() is true only when the parents are shown too, so these checks depend on the
    // page.show() above.
    EXPECT_TRUE(converter->failureView()->isVisible());
    EXPECT_FALSE(converter->unitBadge()->isVisible());
    // A typed local time the clocks skipped says why under the field.
    icu::TimeZone::adoptDefault(icu::TimeZone::createTimeZone("Europe/Berlin"));
    // The ICU default zone is set for the whole process, so it has to be in place before the date
    // is typed. Until something is typed, manual mode alone must show no error.
    converter->model().setUseManualTextForDate(true);
    EXPECT_FALSE(converter->dateError()->isVisible());
    // On that night Berlin's clocks went from 02:00 straight to 03:00, so 02:30 is a well-formed
    // time that never occurred there.
    QTest::keyClicks(converter->dateField(), QStringLiteral("2024-03-31 02:30:00"));
    TestSupport::settle();
    EXPECT_TRUE(converter->dateError()->isVisible());
    EXPECT_TRUE(converter->dateError()->text().contains(QStringLiteral("Europe/Berlin")));
    converter->dateField()->clear();
    // The error must go once the text is empty: an empty date counts as nothing entered, not as a
    // bad date.
    converter->model().setInputDateText(QString());
    TestSupport::settle();
    EXPECT_FALSE(converter->dateError()->isVisible());
    converter->model().setUseManualTextForDate(false);
    // adoptDefault() takes ownership of the zone it is given. Without this line later tests in the
    // same process would go on in Berlin time. The checks since the switch are EXPECTs, so a
    // failed one still lets the test reach it.
    icu::TimeZone::adoptDefault(icu::TimeZone::detectHostTimeZone());

    page.hide();
    // Hiding the page stops the clock but keeps the view, so the same converter pointer is still
    // used after the page is shown again.
    EXPECT_FALSE(converter->clockTimer()->isActive());
    page.show();
    EXPECT_TRUE(converter->clockTimer()->isActive());

    // This change of tab goes through the real button; the later ones call selectTab() directly.
    QTest::mouseClick(page.tabButton(DevToolTab::uuid), Qt::LeftButton);
    EXPECT_EQ(page.selectedTab(), DevToolTab::uuid);
    EXPECT_EQ(page.descriptionText(), QStringLiteral("UUID v4 批量生成与密码学安全强随机字符串"));
    auto *uuid = qobject_cast<UuidToolView *>(page.toolView());
    ASSERT_TRUE(uuid);
    EXPECT_EQ(uuid->shownUuidRows(), 5);

    // Typed JSON is gone after another tab and back: the sample again.
    page.selectTab(DevToolTab::json);
    auto *json = qobject_cast<JsonToolView *>(page.toolView());
    ASSERT_TRUE(json);
    // QPointer turns null when its object is destroyed, while the plain json pointer would be left
    // dangling. That makes it the one to ask once the tab has changed.
    QPointer<JsonToolView> firstJson = json;
    json->inputEditor()->edit()->setPlainText(QStringLiteral("[1]"));
    EXPECT_EQ(json->model().inputJsonText(), QStringLiteral("[1]"));
    // The output is read straight after the edit with no wait, so formatting has to happen within
    // the text change itself.
    EXPECT_EQ(json->outputEditor()->text(), QStringLiteral("[\n  1\n]"));
    page.selectTab(DevToolTab::hash);
    // No event loop is run here by the test, so the old view must be gone by the time selectTab()
    // returns.
    EXPECT_TRUE(firstJson.isNull());
    page.selectTab(DevToolTab::json);
    json = qobject_cast<JsonToolView *>(page.toolView());
    ASSERT_TRUE(json);
    EXPECT_EQ(json->model().inputJsonText(), JsonToolModel::kSample);
    EXPECT_TRUE(json->outputEditor()->text().startsWith(QStringLiteral("{\n  \"active\" : true")));
}

TEST(DevToolsPage, Base64PanesFollowTypingAndShowTheError)
{
    KeloState state({});
    DevToolsMainView page(state);
    page.resize(1100, 760);
    page.show();
    page.selectTab(DevToolTab::base64);
    auto *view = qobject_cast<Base64ToolView *>(page.toolView());
    ASSERT_TRUE(view);
    EXPECT_EQ(view->base64Editor()->text(),
        QStringLiteral("SGVsbG8gS2VsbyEg5L2g5aW977yM5byA5Y+R6ICF77yB"));
    EXPECT_EQ(view->plainCount()->text(), QStringLiteral("19 字符"));

    view->syncBox()->setChecked(true);
    QPlainTextEdit *plain = view->plainEditor()->edit();
    plain->setFocus();
    // With everything selected, the first key typed replaces the sample text instead of adding to
    // it.
    plain->selectAll();
    QTest::keyClicks(plain, QStringLiteral("Hi"));
    // "Hi" is two bytes, which give three Base64 characters and one "=" to fill the group of four.
    EXPECT_EQ(view->base64Editor()->text(), QStringLiteral("SGk="));
    // Writing the whole text back into this pane with setPlainText() would move the cursor to 0;
    // after two typed characters it has to be at 2.
    EXPECT_EQ(plain->textCursor().position(), 2); // the cursor of the pane being typed in stays
    // The toast expected here is the one for decoding, although the typing went into the plain
    // pane.
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已将 Base64 密文解码为明文"));

    view->syncBox()->setChecked(false);
    // Seven characters are not a multiple of four and the padding is missing, so decoding must
    // refuse this text. With the sync box off, the test asks for the decoding itself.
    view->base64Editor()->edit()->setPlainText(QStringLiteral("SGVsbG8"));
    view->model().decodeBase64Text();
    EXPECT_TRUE(view->errorLabel()->isVisible());
    EXPECT_FALSE(view->base64Count()->isVisible());
    EXPECT_EQ(view->errorLabel()->text(), QStringLiteral("解码失败: 非合法的 Base64 内容"));
    EXPECT_EQ(state.toastMessage(), QStringLiteral("解码失败: 非合法的 Base64 内容"));
    EXPECT_EQ(state.toastKind(), ToastKind::warning);
    // The failed decoding left "Hi" and its cursor alone, so the new key lands at the end and
    // gives "Hi!". Typing also clears the error, even with the sync box off.
    QTest::keyClicks(plain, QStringLiteral("!"));
    EXPECT_FALSE(view->errorLabel()->isVisible());
    EXPECT_EQ(view->model().plainText(), QStringLiteral("Hi!"));
    view->plainEditor()->edit()->clear();
    EXPECT_FALSE(view->copyPlainButton()->isEnabled());
}

// A result's value takes the accent while highlighted and the text colour otherwise, in the
// appearance of the moment.
TEST(DevToolsPage, AResultsValueFollowsTheAppearance)
{
    DevToolsLook::ResultRow row(QStringLiteral("名称"), 60, nullptr);
    const auto labels = row.findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 2);
    // The value is taken to be the last of the row's two labels; a further label in the row would
    // stop the test at the check above.
    QLabel *value = labels.last();
    // The palette is read anew on each call, so a colour from before a change of appearance is
    // never compared.
    const auto colour = [value] { return value->palette().color(QPalette::WindowText); };
    row.setValue(QStringLiteral("abc"), true);
    // setValue() is not called again inside the loop, so the label has to pick up the new accent
    // from the change of appearance alone.
    for (const AppearanceMode mode : { AppearanceMode::dark, AppearanceMode::light }) {
        TestSupport::useAppearance(mode);
        EXPECT_EQ(colour(), Theme::accent()) << int(mode);
    }
    row.setValue(QStringLiteral("abc"), false);
    EXPECT_EQ(colour(), Theme::textPrimary());
    // The loop ended in light, so the plain value has been checked there and now has to follow to
    // dark. The highlight is then set in dark and followed back to light.
    TestSupport::useAppearance(AppearanceMode::dark);
    EXPECT_EQ(colour(), Theme::textPrimary());
    row.setValue(QStringLiteral("abc"), true);
    EXPECT_EQ(colour(), Theme::accent());
    TestSupport::useAppearance(AppearanceMode::light);
    EXPECT_EQ(colour(), Theme::accent());
}

TEST(DevToolsPage, AValueTooWideForItsRowEndsInAnEllipsisAndCopiesWhole)
{
    const QString week = QStringLiteral("周三 · 当年第 46 周 · 当年第 319 天");
    DevToolsLook::ResultRow row(QStringLiteral("周与日期"), 100, nullptr);
    row.setValue(week, false);
    QLabel *value = row.findChildren<QLabel *>().last();
    // Measures the text the label holds at the moment, in its current font, so the bold form is
    // judged by its own greater width.
    const auto fitsItsLabel = [value] {
        return value->fontMetrics().horizontalAdvance(value->text())
            <= value->contentsRect().width();
    };
    row.resize(900, 40);
    row.show();
    TestSupport::settle();
    EXPECT_EQ(value->text(), week);

    // As narrow as the card at the window's smallest size, plain and highlighted (bold).
    for (const bool highlighted : { false, true }) {
        SCOPED_TRACE(highlighted);
        row.setValue(week, highlighted);
        row.resize(280, 40);
        TestSupport::settle();
        EXPECT_TRUE(value->text().endsWith(QChar(0x2026))) << value->text().toStdString();
        EXPECT_TRUE(fitsItsLabel());
        // Only the label's text is shortened. The row's value and the copy button's tooltip must
        // keep the whole string, or a narrow window would change what is copied.
        EXPECT_EQ(row.value(), week);
        EXPECT_EQ(row.copyButton()->toolTip(), QStringLiteral("复制 ") + week);
        // Widening must bring the full text back without another setValue(), and it also leaves
        // the row wide for the second pass.
        row.resize(900, 40);
        TestSupport::settle();
        EXPECT_EQ(value->text(), week);
    }
}
