#pragma once

#include <QString>
#include <QtGlobal>

// Whether Ctrl+V on the memos page makes a memo from the clipboard. The page asks only for key
// presses of its own window; the answer depends on nothing else than these facts, so the rule
// is one pure function.
namespace MemosPasteDecision {

struct Context
{
    bool isPasteKey = false; // Ctrl (other modifiers allowed) with V
    bool mainWindowActive = false; // the page's window is the active window
    bool streamShown = false; // the memo stream is the page's content and on screen
    bool sheetOpen = false; // a modal sheet, dialog or popup is open
    bool textFieldFocused = false; // an editable text field has the keyboard focus
};

enum class Action {
    passOn, // the key goes on unchanged (a focused field pastes as usual)
    createMemo // make a memo from the clipboard; the key is consumed when one was made
};

Action decide(const Context &context);

// Ctrl held with the key at the V position (X11 key code 55), Qt's V key, or the text "v".
bool isPasteKey(
    Qt::KeyboardModifiers modifiers, int key, quint32 nativeScanCode, const QString &text);

} // namespace MemosPasteDecision
