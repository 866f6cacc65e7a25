/*
 * Follows a toast's kind from the code that reports it to the symbol on screen. A ToastCallback
 * carries message and kind, the state keeps them, and the window's ToastView shows them; the table
 * test runs real actions and compares both ends. Its rows share one window, state and store and
 * run in order, so a row that makes writes fail also lifts the failure before it ends. The last
 * test grabs the drawn symbol and counts pixels by colour.
 */
#include "app/ApplicationSetup.h"
#include "app/FeatureList.h"
#include "app/MainWindow.h"
#include "app/RootView.h"

#include "features/flowchart/FlowchartViewModel.h"
#include "features/memos/MemosViewModel.h"
#include "features/todos/TodosViewModel.h"

#include "features/todos/TodoTestHelpers.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include "core/Theme.h"
#include "core/ToastKind.h"
#include "core/ui/ToastView.h"
#include "state/KeloState.h"

#include <QApplication>
#include <QDir>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

using TestSupport::settle;

// How many pixels of the image are close to colour.
int pixelsNear(const QImage &image, const QColor &colour)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // Each channel may differ by up to 23 either way, so a red of 100 accepts 77 to 123.
            // This admits slightly blended pixels, but works only while the compared colours lie
            // further apart than that in some channel.
            if (std::abs(pixel.red() - colour.red()) < 24
                && std::abs(pixel.green() - colour.green()) < 24
                && std::abs(pixel.blue() - colour.blue()) < 24)
                ++count;
        }
    }
    return count;
}

} // namespace

TEST(ToastKindTest, ACallbackTakesTheKindOrLeavesIt)
{
    QList<ToastKind> kinds;
    const ToastCallback both = [&](const QString &, ToastKind kind) { kinds << kind; };
    // Called without a kind, the callback passes on success, which is why a failure has to name
    // warning itself.
    both(QStringLiteral("已保存笔记"));
    both(QStringLiteral("保存笔记失败"), ToastKind::warning);
    EXPECT_EQ(kinds, (QList<ToastKind> { ToastKind::success, ToastKind::warning }));

    QStringList messages;
    // A handler that takes only the message fits the same type; the kind passed below is dropped
    // on the way.
    const ToastCallback messageOnly = [&](const QString &message) { messages << message; };
    messageOnly(QStringLiteral("保存笔记失败"), ToastKind::warning);
    EXPECT_EQ(messages, QStringList { QStringLiteral("保存笔记失败") });
    // A default-made callback tests as false, so a holder can check it before calling.
    EXPECT_FALSE(ToastCallback());
}

// Failures and things not done reach the window's toast as warnings; outcomes that went well stay
// successes.
TEST(ToastKindTest, FailuresAndThingsNotDoneShowAsWarnings)
{
    ApplicationSetup::prepare();
    TodoTest::sql(QStringLiteral("DELETE FROM memos;"));
    TodoTest::reset();
    KeloState windowState(FeatureList::models());
    MainWindow window(windowState);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    // The actions go through the state that the window's root view holds, so the state and the
    // toast compared below belong together.
    KeloState &state = window.rootView()->state();
    // A picture that reads: the image tools warn of one that does not (a missing file included).
    const QString picture = QDir::temp().filePath(QStringLiteral("toast-kind-picture.png"));
    // A new QImage has undefined pixels, hence the fill. The format is taken from the file's .png
    // suffix when it is saved.
    QImage pixels(4, 4, QImage::Format_RGB32);
    pixels.fill(Qt::red);
    ASSERT_TRUE(pixels.save(picture));
    const QUrl image = QUrl::fromLocalFile(picture);
    const QUrl text = QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt"));

    // The lambdas capture by reference and run only in the loop below. Order matters too: the
    // empty memo row relies on no text having been entered, so it stands before the row that sets
    // some.
    const struct
    {
        std::function<void()> act;
        QString message;
        ToastKind kind;
    } cases[] = {
        { [&] {
             state.viewModel<TodosViewModel>().addTodo(TodoTest::todo(QStringLiteral("买牛奶")));
         },
            QStringLiteral("已创建待办: 买牛奶"), ToastKind::success },
        { [&] {
             TestSupport::failWrites("todo_items", "INSERT");
             state.viewModel<TodosViewModel>().addTodo(TodoTest::todo(QStringLiteral("写周报")));
             TodoTest::reset();
         },
            QStringLiteral("创建待办失败"), ToastKind::warning },
        { [&] { state.viewModel<MemosViewModel>().createMemo(); },
            QStringLiteral("请输入笔记内容或插入图片"), ToastKind::warning },
        { [&] {
             TestSupport::failWrites("memos", "INSERT");
             // Without text createMemo() would stop at the warning of the row above and never
             // reach the failing write.
             state.viewModel<MemosViewModel>().setNewMemoText(QStringLiteral("一条笔记"));
             state.viewModel<MemosViewModel>().createMemo();
             // The write can outlast the call, so the failure stays in force until it is over;
             // lifted earlier, the insert might succeed.
             TestSupport::waitFor([&] { return !state.viewModel<MemosViewModel>().isWriting(); });
             TestSupport::allowWrites("memos");
         },
            QStringLiteral("保存笔记失败"), ToastKind::warning },
        { [&] { state.sendFilesToBatchStudio({ image }); },
            QStringLiteral("已将 1 张图片导入批量处理工坊"), ToastKind::success },
        { [&] { state.sendFilesToStitchStudio({ image }); },
            QStringLiteral("已将 1 张图片导入拼图工坊"), ToastKind::success },
        { [&] { state.sendFilesToImageToPdf({ image }); },
            QStringLiteral("已将 1 张图片导入图片转PDF"), ToastKind::success },
        { [&] {
             TestSupport::failWrites("flowchart_documents", "INSERT");
             state.viewModel<FlowchartViewModel>().createDocument(QStringLiteral("新流程图"));
             TestSupport::allowWrites("flowchart_documents");
         },
            QStringLiteral("创建流程图失败"), ToastKind::warning },
        { [&] { state.viewModel<FlowchartViewModel>().createDocument(QStringLiteral("新流程图")); },
            QStringLiteral("已创建新流程图"), ToastKind::success },
        { [&] { state.sendFilesToBatchStudio({ text }); },
            QStringLiteral("所选文件中没有支持批量处理的图片格式"), ToastKind::warning },
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.message.toStdString());
        entry.act();
        // Pending events run before the comparison so that the toast view has caught up with the
        // state. No two rows expect the same message, so a toast left from the row before cannot
        // pass.
        settle();
        EXPECT_EQ(state.toastMessage(), entry.message);
        EXPECT_EQ(state.toastKind(), entry.kind);
        ToastView *toast = window.rootView()->toast();
        EXPECT_EQ(toast->message(), entry.message);
        EXPECT_EQ(toast->kind(), entry.kind);
    }
}

TEST(ToastKindTest, AWarningCarriesTheWarningSymbolInsteadOfTheCheckMark)
{
    EXPECT_EQ(ToastView::symbolName(ToastKind::success), QStringLiteral("checkmark.circle.fill"));
    EXPECT_EQ(
        ToastView::symbolName(ToastKind::warning), QStringLiteral("exclamationmark.triangle.fill"));

    // A blue palette, so the success symbol (the accent) and the warning symbol (orange) differ.
    ThemeManager::shared().setCurrentTheme(AppThemeType::cyberBlue);
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
    settle();
    QWidget host;
    host.resize(600, 200);
    // Declared after its parent, the toast is destroyed first and leaves the host's children; the
    // other way round the host would delete an object on the stack.
    ToastView toast(&host);
    host.show();
    const auto symbolPixels = [&](ToastKind kind) {
        // Both kinds get the same text, so only the kind can change the pixels.
        toast.setState(QStringLiteral("保存笔记失败"), true, kind);
        // The transition is brought to its end before the card is measured and grabbed, as a
        // half-shown card would have other colours or another place.
        toast.finishTransition();
        const QRect card = toast.cardRect();
        // The symbol sits at the card's left, inside its padding.
        const QImage symbol
            = toast.grab(QRect(card.left() + 10, card.top(), 30, card.height())).toImage();
        return std::pair { pixelsNear(symbol, Theme::accent()),
            pixelsNear(symbol, Theme::warning()) };
    };
    // Each kind must show more than 20 pixels of its own colour and none of the other, which rules
    // out a wrong tint as well as a missing symbol.
    const auto [successAccent, successWarning] = symbolPixels(ToastKind::success);
    const auto [warningAccent, warningWarning] = symbolPixels(ToastKind::warning);
    EXPECT_GT(successAccent, 20);
    EXPECT_EQ(successWarning, 0);
    EXPECT_GT(warningWarning, 20);
    EXPECT_EQ(warningAccent, 0);
    // The theme manager outlives this test, so the blue theme is replaced before the next one
    // runs.
    ThemeManager::shared().setCurrentTheme(AppThemeType::classicAmber);
    settle();
}
