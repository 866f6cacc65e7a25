// The confirmation sheet: cancel is the default, only a deliberate act on the destructive button
// confirms. Pictures land in build/screenshots/confirmation-sheet-*.png.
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

ConfirmationSheet::Options deleteMemo()
{
    return { .title = QStringLiteral("确定删除该笔记？"),
        .message = QStringLiteral("删除后将无法恢复，且集中存储的关联附件也将同步移除。"),
        .confirmTitle = QStringLiteral("删除") };
}

// A window with an open confirmation over it, the sheet active as a person would find it.
struct OpenSheet
{
    QWidget window;
    QPointer<ConfirmationSheet> sheet;
    std::unique_ptr<QSignalSpy> confirmed;
    std::unique_ptr<QSignalSpy> finished;

    OpenSheet()
    {
        window.resize(640, 480);
        window.show();
        sheet = new ConfirmationSheet(deleteMemo(), &window);
        confirmed = std::make_unique<QSignalSpy>(sheet.data(), &ConfirmationSheet::confirmed);
        finished = std::make_unique<QSignalSpy>(sheet.data(), &QDialog::finished);
        sheet->open();
        sheet->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(sheet));
    }

    // A key pressed as typed: it goes where the keyboard focus is.
    void press(Qt::Key key)
    {
        QWidget *target = QApplication::focusWidget();
        QTest::keyClick(target ? target : sheet.data(), key);
    }

    bool closed()
    {
        return TestSupport::waitFor([&] { return sheet.isNull(); });
    }
};

} // namespace

TEST(ConfirmationSheet, ReturnAndEscapeCancelEvenOnTheDestructiveButton)
{
    struct Case
    {
        const char *name;
        Qt::Key key;
        bool tabToConfirm;
    };
    const Case cases[] = {
        { "Return", Qt::Key_Return, false },
        { "Enter", Qt::Key_Enter, false },
        { "Escape", Qt::Key_Escape, false },
        { "Return on the destructive button", Qt::Key_Return, true },
        { "Escape on the destructive button", Qt::Key_Escape, true },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        OpenSheet open;
        EXPECT_TRUE(open.sheet->cancelButton()->isDefault());
        EXPECT_FALSE(open.sheet->confirmButton()->isDefault());
        if (c.tabToConfirm) {
            while (QApplication::focusWidget() != open.sheet->confirmButton()
                && open.finished->isEmpty())
                open.press(Qt::Key_Tab);
        }
        open.press(c.key);
        ASSERT_TRUE(open.closed());
        EXPECT_TRUE(open.confirmed->isEmpty());
        ASSERT_EQ(open.finished->size(), 1);
        EXPECT_EQ(open.finished->first().first().toInt(), QDialog::Rejected);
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
        ASSERT_EQ(QApplication::focusWidget(), open.sheet->confirmButton());
        open.press(Qt::Key_Space);
        ASSERT_TRUE(open.closed());
        EXPECT_EQ(open.confirmed->size(), 1);
    }
    {
        SCOPED_TRACE("Space on cancel");
        OpenSheet open;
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
    ConfirmationSheet tall(longer, &open.window);
    EXPECT_GT(tall.height(), oneLine + 40);
}

TEST(ConfirmationSheet, Screenshots)
{
    for (const auto &[mode, suffix] : { std::pair { AppearanceMode::light, "light" },
             std::pair { AppearanceMode::dark, "dark" } }) {
        TestSupport::useAppearanceLikeTheApplication(mode);
        OpenSheet open;
        TestSupport::settle();
        TestSupport::saveScreenshot(
            open.sheet, QStringLiteral("confirmation-sheet-%1").arg(QLatin1String(suffix)));
        // The card in the appearance's colour, the destructive button in the danger colour.
        EXPECT_EQ(TestSupport::pixel(open.sheet, QPoint(open.sheet->width() / 2, 4)),
            Theme::cardBackground());
        QPushButton *confirm = open.sheet->confirmButton();
        EXPECT_EQ(TestSupport::pixel(confirm, QPoint(8, confirm->height() / 2)), Theme::danger());
        open.sheet->reject();
    }
}
