// The memo editor's text round trip, key rules, focus reporting and placeholder
// (build/screenshots/memo-editor-*.png).
#include "core/ui/MemoNativeEditor.h"

#include "core/Theme.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"

#include <QApplication>
#include <QBoxLayout>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPainter>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// A window holding the editor and a line edit that can take the focus away.
struct Window
{
    Window()
    {
        auto *layout = new QVBoxLayout(&widget);
        editor = new MemoNativeEditor;
        other = new QLineEdit;
        layout->addWidget(editor);
        layout->addWidget(other);
        widget.resize(320, 160);
        widget.show();
        widget.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&widget));
    }

    void focusEditor()
    {
        editor->textView()->setFocus(Qt::MouseFocusReason);
        QApplication::processEvents();
    }

    QPlainTextEdit *view() const { return editor->textView(); }

    QWidget widget;
    MemoNativeEditor *editor = nullptr;
    QLineEdit *other = nullptr;
};

void sendKey(QWidget *widget, int key, Qt::KeyboardModifiers modifiers, quint32 scanCode,
    const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, key, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(widget, &press);
    QKeyEvent release(QEvent::KeyRelease, key, modifiers, scanCode, 0, 0, text);
    QApplication::sendEvent(widget, &release);
}

// Pixels near colour (anti-aliased text rarely hits it exactly).
int pixelsNear(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            if (std::abs(c.red() - color.red()) + std::abs(c.green() - color.green())
                    + std::abs(c.blue() - color.blue())
                < 24)
                ++count;
        }
    }
    return count;
}

TEST(MemoNativeEditorTest, PlaceholderShowsOnlyWhileEmpty)
{
    Window window;
    window.editor->setPlaceholder(QStringLiteral("记录此刻的想法…"));
    window.focusEditor();
    const auto shot = [&](const QString &name) {
        window.widget.repaint();
        TestSupport::saveScreenshot(&window.widget, name);
        return window.editor->grab().toImage();
    };
    const QColor placeholder = colorFromHex(QStringLiteral("9F9689"));
    EXPECT_GT(pixelsNear(shot(QStringLiteral("memo-editor-empty")), placeholder), 40);

    // Anti-aliased edges of the typed letter may come near the grey; the placeholder is gone.
    QTest::keyClick(window.view(), Qt::Key_A, Qt::NoModifier);
    const QImage typed = shot(QStringLiteral("memo-editor-typed"));
    EXPECT_LT(pixelsNear(typed, placeholder), 5);
    EXPECT_GT(pixelsNear(typed, colorFromHex(QStringLiteral("231F1C"))), 0);

    QTest::keyClick(window.view(), Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_GT(pixelsNear(shot(QStringLiteral("memo-editor-empty-again")), placeholder), 40);

    // An input-method composition in the empty editor hides the placeholder.
    QInputMethodEvent composing(QStringLiteral("ji"), {});
    QApplication::sendEvent(window.view(), &composing);
    EXPECT_TRUE(window.editor->text().isEmpty());
    EXPECT_LT(pixelsNear(shot(QStringLiteral("memo-editor-composing")), placeholder), 5);
    QInputMethodEvent cancel(QString(), {});
    QApplication::sendEvent(window.view(), &cancel);
    EXPECT_GT(
        pixelsNear(shot(QStringLiteral("memo-editor-composition-cancelled")), placeholder), 40);
}

TEST(MemoNativeEditorTest, TypingReportsTheTextAndAWriteBackChangesNothing)
{
    Window window;
    window.focusEditor();
    QStringList reported;
    QObject::connect(
        window.editor, &MemoNativeEditor::textEdited, window.editor, [&](const QString &text) {
            reported.append(text);
            window.editor->setText(text); // a binding writes the value back
        });
    QTest::keyClicks(window.view(), QStringLiteral("ab"));
    QTest::keyClick(window.view(), Qt::Key_Left, Qt::NoModifier);
    QTest::keyClicks(window.view(), QStringLiteral("X"));
    EXPECT_EQ(reported, (QStringList { "a", "ab", "aXb" }));
    EXPECT_EQ(window.editor->text(), QStringLiteral("aXb"));
    EXPECT_EQ(window.view()->textCursor().position(), 2);

    // A later update with an equal text (canonically equivalent counts) leaves the caret alone.
    window.editor->setText(QStringLiteral("aXb"));
    EXPECT_EQ(window.view()->textCursor().position(), 2);
}

TEST(MemoNativeEditorTest, TextFromOutsideReplacesTheShownText)
{
    Window window;
    window.editor->setText(QStringLiteral("hello world"));
    EXPECT_EQ(window.view()->toPlainText(), QStringLiteral("hello world"));
    EXPECT_EQ(window.view()->textCursor().position(), 11); // was empty: caret at the end

    QTextCursor cursor = window.view()->textCursor();
    cursor.setPosition(4);
    window.view()->setTextCursor(cursor);
    window.editor->setText(QStringLiteral("hi"));
    EXPECT_EQ(window.view()->textCursor().position(), 2); // kept, but not past the end

    cursor.setPosition(0);
    window.view()->setTextCursor(cursor);
    window.editor->setText(QStringLiteral("fresh text"));
    EXPECT_EQ(window.view()->textCursor().position(), 10);

    // Composed and decomposed forms of the same text count as equal: nothing is replaced.
    window.editor->setText(QStringLiteral("caf\u00e9"));
    cursor.setPosition(2);
    window.view()->setTextCursor(cursor);
    window.editor->setText(QStringLiteral("cafe\u0301"));
    EXPECT_EQ(window.view()->toPlainText(), QStringLiteral("caf\u00e9"));
    EXPECT_EQ(window.view()->textCursor().position(), 2);
}

TEST(MemoNativeEditorTest, CtrlReturnCommitsAndInsertsNothing)
{
    Window window;
    window.focusEditor();
    QTest::keyClicks(window.view(), QStringLiteral("memo"));

    // Without a receiver the key is still swallowed.
    QTest::keyClick(window.view(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(window.editor->text(), QStringLiteral("memo"));

    QSignalSpy commits(window.editor, &MemoNativeEditor::commitRequested);
    QTest::keyClick(window.view(), Qt::Key_Return, Qt::ControlModifier);
    EXPECT_EQ(commits.count(), 1);
    QTest::keyClick(window.view(), Qt::Key_Return, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(commits.count(), 2);
    EXPECT_EQ(window.editor->text(), QStringLiteral("memo"));

    QTest::keyClick(window.view(), Qt::Key_Return, Qt::NoModifier);
    EXPECT_EQ(window.editor->text(), QStringLiteral("memo\n"));
    QTest::keyClick(window.view(), Qt::Key_Enter, Qt::ControlModifier | Qt::KeypadModifier);
    EXPECT_EQ(commits.count(), 2); // the keypad Enter is no commit
}

TEST(MemoNativeEditorTest, FocusIsReportedOnTheNextTurnBothWays)
{
    Window window;
    window.other->setFocus(Qt::MouseFocusReason);
    QApplication::processEvents();
    QSignalSpy focus(window.editor, &MemoNativeEditor::focusChanged);
    window.editor->textView()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(focus.count(), 0); // not yet: on the next turn of the event loop
    QApplication::processEvents();
    ASSERT_EQ(focus.count(), 1);
    EXPECT_TRUE(focus.at(0).at(0).toBool());
    EXPECT_TRUE(window.editor->isFocused());

    QTest::keyClick(window.view(), Qt::Key_Escape, Qt::NoModifier);
    EXPECT_FALSE(window.view()->hasFocus());
    QApplication::processEvents();
    ASSERT_EQ(focus.count(), 2);
    EXPECT_FALSE(focus.at(1).at(0).toBool());
    EXPECT_FALSE(window.editor->isFocused());

    // true pulls the focus in; false never takes it away.
    window.editor->setFocused(true);
    EXPECT_FALSE(window.view()->hasFocus());
    QApplication::processEvents();
    EXPECT_TRUE(window.view()->hasFocus());
    window.editor->setFocused(false);
    QApplication::processEvents();
    EXPECT_TRUE(window.view()->hasFocus());
}

TEST(MemoNativeEditorTest, CtrlShortcutsEditThePlainText)
{
    Window window;
    window.focusEditor();
    QTest::keyClicks(window.view(), QStringLiteral("one"));
    QTest::keyClick(window.view(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(window.editor->text(), QString());
    QTest::keyClick(window.view(), Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(window.editor->text(), QStringLiteral("one"));

    QTest::keyClick(window.view(), Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(window.view()->textCursor().selectedText(), QStringLiteral("one"));
    QTest::keyClick(window.view(), Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("one"));
    QTest::keyClick(window.view(), Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(window.editor->text(), QString());
    QTest::keyClick(window.view(), Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(window.view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window.editor->text(), QStringLiteral("oneone"));

    // Styled text arrives as plain text.
    auto *mime = new QMimeData;
    mime->setHtml(QStringLiteral("<b>bold</b> <i>text</i>"));
    mime->setText(QStringLiteral("bold text"));
    QGuiApplication::clipboard()->setMimeData(mime);
    QTest::keyClick(window.view(), Qt::Key_V, Qt::ControlModifier);
    EXPECT_EQ(window.editor->text(), QStringLiteral("oneonebold text"));
}

TEST(MemoNativeEditorTest, ShortcutsWorkByKeyPositionAndByCharacter)
{
    Window window;
    window.focusEditor();
    QGuiApplication::clipboard()->setText(QStringLiteral("P"));
    // A layout that types "k" at the V position (Dvorak) still pastes there...
    sendKey(window.view(), Qt::Key_K, Qt::ControlModifier, 55, QStringLiteral("\x0b"));
    EXPECT_EQ(window.editor->text(), QStringLiteral("P"));
    // ...and at the key that types "v", wherever it is.
    sendKey(window.view(), Qt::Key_V, Qt::ControlModifier, 60, QStringLiteral("\x16"));
    EXPECT_EQ(window.editor->text(), QStringLiteral("PP"));
    // Other Ctrl keys are left to the text view: Ctrl+K at its own position inserts nothing.
    sendKey(window.view(), Qt::Key_K, Qt::ControlModifier, 45, QStringLiteral("\x0b"));
    EXPECT_EQ(window.editor->text(), QStringLiteral("PP"));

    window.view()->setReadOnly(true);
    sendKey(window.view(), Qt::Key_V, Qt::ControlModifier, 55, QStringLiteral("\x16"));
    EXPECT_EQ(window.editor->text(), QStringLiteral("PP"));
}

TEST(MemoNativeEditorTest, ColoursStayFixedInTheDarkAppearance)
{
    // The window behind takes the dark palette, as in the application; the editor draws no
    // background, so its fixed dark text sits on the dark surface.
    TestSupport::followThemeLikeTheApplication();
    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    QApplication::processEvents();
    Window window;
    window.editor->setText(QStringLiteral("深色外观下的文字"));
    EXPECT_EQ(
        window.view()->palette().color(QPalette::Text), colorFromHex(QStringLiteral("231F1C")));
    EXPECT_EQ(window.view()->palette().color(QPalette::Base).alpha(), 0);
    window.widget.setAutoFillBackground(true);
    TestSupport::saveScreenshot(&window.widget, QStringLiteral("memo-editor-dark"));
    EXPECT_EQ(window.widget.palette().color(QPalette::Window), Theme::contentBackground());
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
    QApplication::processEvents();
}

} // namespace
