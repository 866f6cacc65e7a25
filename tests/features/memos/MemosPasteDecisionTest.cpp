/*
 * Runs tables of cases through the two functions that settle what a key press does: isPasteKey
 * tells whether it is a paste, and decide turns five flags into making a memo or passing the key
 * on. Both get all they need as arguments, so no window, view model or clipboard is set up here.
 */
#include "features/memos/MemosPasteDecision.h"

#include <gtest/gtest.h>

namespace {

using MemosPasteDecision::Action;
using MemosPasteDecision::Context;

TEST(MemosPasteDecisionTest, MemoOnlyFromTheActiveWindowsStreamWithNoFieldOrSheetFocused)
{
    const struct
    {
        const char *name;
        // The flags stand in this order: Ctrl+V pressed, window active, stream shown, sheet open,
        // text field focused. A memo needs the first three set and the last two clear.
        Context context;
        Action action;
    } cases[] = {
        { "stream, nothing focused", { true, true, true, false, false }, Action::createMemo },
        { "not Ctrl+V", { false, true, true, false, false }, Action::passOn },
        { "another window is active", { true, false, true, false, false }, Action::passOn },
        { "statistics or gallery shown", { true, true, false, false, false }, Action::passOn },
        { "a sheet is open", { true, true, true, true, false }, Action::passOn },
        { "a text field has the focus", { true, true, true, false, true }, Action::passOn },
        { "sheet and field", { true, true, true, true, true }, Action::passOn },
        { "inactive and hidden", { true, false, false, false, false }, Action::passOn },
    };
    for (const auto &c : cases)
        EXPECT_EQ(MemosPasteDecision::decide(c.context), c.action) << c.name;
}

TEST(MemosPasteDecisionTest, PasteKeyIsCtrlWithTheKeyAtVWhateverElseIsHeld)
{
    // Ctrl with a letter arrives as a control character, the letter's low five bits: V is 0x56,
    // which leaves 0x16.
    const QString ctrlV = QStringLiteral("\x16");
    const struct
    {
        const char *name;
        Qt::KeyboardModifiers modifiers;
        int key;
        // Scan code or text is enough without Qt::Key_V: Key_M with no text passes by scan code
        // 55, and an unknown key with scan code 0 passes by the text "v".
        quint32 scanCode;
        QString text;
        bool paste;
    } cases[] = {
        { "Ctrl+V", Qt::ControlModifier, Qt::Key_V, 55, ctrlV, true },
        { "Ctrl+Shift+V", Qt::ControlModifier | Qt::ShiftModifier, Qt::Key_V, 55, ctrlV, true },
        { "Ctrl+Alt+V", Qt::ControlModifier | Qt::AltModifier, Qt::Key_V, 55, ctrlV, true },
        { "V position on another layout", Qt::ControlModifier, Qt::Key_M, 55, QString(), true },
        { "letter v typed with Ctrl", Qt::ControlModifier, Qt::Key_unknown, 0, QStringLiteral("v"),
            true },
        { "V without Ctrl", Qt::NoModifier, Qt::Key_V, 55, QStringLiteral("v"), false },
        { "Shift+V", Qt::ShiftModifier, Qt::Key_V, 55, QStringLiteral("V"), false },
        { "Ctrl+C", Qt::ControlModifier, Qt::Key_C, 54, QStringLiteral("\x03"), false },
        { "Meta+V", Qt::MetaModifier, Qt::Key_V, 55, QString(), false },
    };
    for (const auto &c : cases)
        EXPECT_EQ(MemosPasteDecision::isPasteKey(c.modifiers, c.key, c.scanCode, c.text), c.paste)
            << c.name;
}

} // namespace
