// The confirmation sheet: Escape cancels; Return confirms where the question makes the destructive
// button the default and does nothing elsewhere, where only a deliberate act on the destructive
// button confirms. Pictures land in build/screenshots/confirmation-sheet-*.png.
#include "core/ui/ConfirmationSheet.h"

#include "core/Theme.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Leaves returnConfirms unset, so each caller decides it on its own copy.
// ShowsTheQuestionAndTheWholeExplanation repeats these three strings literally, so a change of
// wording has to be made in both places.
ConfirmationSheet::Options deleteMemo()
{
    return { .title = QStringLiteral("确定删除该笔记？"),
        .message = QStringLiteral("删除后将无法恢复，且集中存储的关联附件也将同步移除。"),
        .confirmTitle = QStringLiteral("删除") };
}

// A window with an open confirmation over it, the sheet active as a person would find it.
struct OpenSheet
{
    // Declared first and so destroyed last: the spies go before it, and a sheet that is still open
    // is deleted with it as its child.
    QWidget window;
    // Turns null by itself once the sheet is destroyed, which is what closed() waits for. Anything
    // reading it after a key press has to allow for null.
    QPointer<ConfirmationSheet> sheet;
    // Both spies keep their own record of emissions, so they can still be read after the sheet
    // that sent the signals is gone.
    std::unique_ptr<QSignalSpy> confirmed;
    std::unique_ptr<QSignalSpy> finished;

    explicit OpenSheet(bool returnConfirms = false)
    {
        window.resize(640, 480);
        window.show();
        ConfirmationSheet::Options options = deleteMemo();
        options.returnConfirms = returnConfirms;
        sheet = new ConfirmationSheet(options, &window);
        // The spies attach before open(), so no signal from the sheet's time on screen can be
        // missed.
        confirmed = std::make_unique<QSignalSpy>(sheet.data(), &ConfirmationSheet::confirmed);
        finished = std::make_unique<QSignalSpy>(sheet.data(), &QDialog::finished);
        sheet->open();
        sheet->activateWindow();
        // Keyboard focus follows the active window. Without this wait QApplication::focusWidget()
        // could still be null and a key would bypass the button it is meant for.
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
    }

    // A key pressed as typed: it goes where the keyboard focus is.
    void press(Qt::Key key)
    {
        // Looked up on every press, because an earlier Tab may have moved the focus. With no focus
        // widget the key goes to the sheet itself.
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : sheet.data(), key);
    }

    // Waits for the sheet to be destroyed, not merely hidden, so a sheet that closes but stays
    // allocated counts as not closed.
    bool closed()
    {
        return TestSupport::waitFor([&] { return sheet.isNull(); });
    }
};

} // namespace

TEST(ConfirmationSheet, EscapeCancelsAndReturnConfirmsOnlyWhereTheQuestionSaysSo)
{
    enum class Outcome { stays, cancelled, confirmed };
    enum class Focus { unmoved, confirm, cancel }; // where Tab has moved the focus first
    struct Case
    {
        const char *name;
        bool returnConfirms;
        Qt::Key key;
        Focus focus;
        Outcome outcome;
    };
    // The pairs to compare are the ones with the focus on cancel: Return there does nothing
    // without a default, yet confirms with one. The focused button therefore never takes Return
    // for itself; only returnConfirms decides.
    const Case cases[] = {
        { "Return, no default", false, Qt::Key_Return, Focus::unmoved, Outcome::stays },
        { "Enter, no default", false, Qt::Key_Enter, Focus::unmoved, Outcome::stays },
        { "Return on the destructive button, no default", false, Qt::Key_Return, Focus::confirm,
            Outcome::stays },
        { "Return on cancel, no default", false, Qt::Key_Return, Focus::cancel, Outcome::stays },
        { "Escape, no default", false, Qt::Key_Escape, Focus::unmoved, Outcome::cancelled },
        { "Escape on the destructive button", false, Qt::Key_Escape, Focus::confirm,
            Outcome::cancelled },
        { "Return, confirm the default", true, Qt::Key_Return, Focus::unmoved, Outcome::confirmed },
        { "Enter, confirm the default", true, Qt::Key_Enter, Focus::unmoved, Outcome::confirmed },
        { "Return on cancel, confirm the default", true, Qt::Key_Return, Focus::cancel,
            Outcome::confirmed },
        { "Escape, confirm the default", true, Qt::Key_Escape, Focus::confirm, Outcome::cancelled },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OpenSheet open(c.returnConfirms);
        EXPECT_FALSE(open.sheet->cancelButton()->isDefault());
        EXPECT_EQ(open.sheet->confirmButton()->isDefault(), c.returnConfirms);
        if (c.focus != Focus::unmoved) {
            QPushButton *target = c.focus == Focus::confirm ? open.sheet->confirmButton()
                                                            : open.sheet->cancelButton();
            // Tabs only until the target has the focus, and not at all if it starts there. The
            // limit of four keeps a button that Tab can't reach from looping forever; the
            // assertion below then fails instead.
            for (int tabs = 0; tabs < 4 && QApplication::focusWidget() != target; ++tabs)
                open.press(Qt::Key_Tab);
            ASSERT_EQ(QApplication::focusWidget(), target);
        }
        open.press(c.key);
        // Settling gives an unwanted close time to happen before the sheet is checked. Escape then
        // closes it, so the checks after this block fit this outcome too: "Return, no default"
        // ends with one finished signal, no confirmed signal and Rejected.
        if (c.outcome == Outcome::stays) {
            TestSupport::settle();
            EXPECT_TRUE(open.sheet && open.sheet->isVisible());
            EXPECT_TRUE(open.finished->isEmpty());
            open.press(Qt::Key_Escape);
        }
        // Has to come before the spies are read: it lets the close complete, and the size check
        // after it guards first(), which must not be called on an empty list.
        ASSERT_TRUE(open.closed());
        ASSERT_EQ(open.finished->size(), 1);
        const bool confirmed = c.outcome == Outcome::confirmed;
        EXPECT_EQ(open.confirmed->size(), confirmed ? 1 : 0);
        // The first argument of the first emission, which is the dialog's result code.
        EXPECT_EQ(open.finished->first().first().toInt(),
            confirmed ? QDialog::Accepted : QDialog::Rejected);
    }
}

TEST(ConfirmationSheet, AClickOrTabThenSpaceOnTheDestructiveButtonConfirms)
{
    {
        SCOPED_TRACE("click");
        OpenSheet open;
        QTest::mouseClick(open.sheet->confirmButton(), Qt::LeftButton);
        ASSERT_TRUE(open.closed());
        EXPECT_EQ(open.confirmed->size(), 1);
        EXPECT_EQ(open.finished->first().first().toInt(), QDialog::Accepted);
    }
    {
        SCOPED_TRACE("Tab, then Space");
        OpenSheet open;
        open.press(Qt::Key_Tab);
        // A single Tab from the opening focus must land here. Space presses whichever button has
        // the focus, so without this check the confirmation below could not be pinned on the
        // destructive button.
        ASSERT_EQ(QApplication::focusWidget(), open.sheet->confirmButton());
        open.press(Qt::Key_Space);
        ASSERT_TRUE(open.closed());
        EXPECT_EQ(open.confirmed->size(), 1);
    }
    {
        SCOPED_TRACE("Space on cancel");
        OpenSheet open;
        // Sent straight to the button instead of through press(), so the result doesn't depend on
        // where the focus starts.
        QTest::keyClick(open.sheet->cancelButton(), Qt::Key_Space);
        ASSERT_TRUE(open.closed());
        EXPECT_TRUE(open.confirmed->isEmpty());
    }
}

TEST(ConfirmationSheet, ShowsTheQuestionAndTheWholeExplanation)
{
    OpenSheet open;
    EXPECT_EQ(open.sheet->title(), QStringLiteral("确定删除该笔记？"));
    EXPECT_EQ(open.sheet->message(),
        QStringLiteral("删除后将无法恢复，且集中存储的关联附件也将同步移除。"));
    EXPECT_EQ(open.sheet->cancelButton()->text(), QStringLiteral("取消"));
    EXPECT_EQ(open.sheet->confirmButton()->text(), QStringLiteral("删除"));
    EXPECT_TRUE(open.sheet->windowFlags() & Qt::FramelessWindowHint);

    // A long explanation makes the sheet taller instead of being cut off.
    const int oneLine = open.sheet->height();
    ConfirmationSheet::Options longer = deleteMemo();
    longer.message = longer.message.repeated(5);
    // Never shown, so its height must already follow from the message when the constructor
    // returns. Being declared after open, it is destroyed before its parent window, which would
    // otherwise try to delete an object on the stack.
    ConfirmationSheet tall(longer, &open.window);
    EXPECT_GT(tall.height(), oneLine + 40);
}

TEST(ConfirmationSheet, Screenshots)
{
    for (const auto &[mode, suffix] : { std::pair { AppearanceMode::light, "light" },
             std::pair { AppearanceMode::dark, "dark" } }) {
        // Set before the sheet is built, so the sheet is created and painted in the appearance
        // whose colours are read below.
        TestSupport::useAppearanceLikeTheApplication(mode);
        OpenSheet open;
        TestSupport::settle();
        TestSupport::saveScreenshot(
            open.sheet, QStringLiteral("confirmation-sheet-%1").arg(QLatin1String(suffix)));
        // The card in the appearance's colour, the destructive button in the danger colour.
        EXPECT_EQ(TestSupport::pixel(open.sheet, QPoint(open.sheet->width() / 2, 4)),
            Theme::cardBackground());
        QPushButton *confirm = open.sheet->confirmButton();
        // Eight pixels in from the left edge at mid-height, to read the button's fill instead of
        // its centred label.
        EXPECT_EQ(TestSupport::pixel(confirm, QPoint(8, confirm->height() / 2)), Theme::danger());
        open.sheet->reject();
    }
}
