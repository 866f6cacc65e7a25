// The mind-map page's keyboard as a table: what each key does in each state, and whether it is
// taken from the focused widget.
#include "features/mindmap/MindMapKeys.h"

#include <gtest/gtest.h>

namespace {

using A = MindMapKeyAction;
using F = MindMapKeyFocus;

// Each row of the table is copied into a MindMapKeyInput, handed to MindMapKeys::decide, and the
// action and consumed flag that come back are compared with the row. The decision depends on that
// input alone here, so no widget or event loop is needed. In the table a key is consumed exactly
// when it has an action. The second test checks the text side: key names turned into Qt key codes,
// and actions turned into their texts.
constexpr Qt::KeyboardModifiers kNone = Qt::NoModifier;
// On macOS Qt reports the Command key as ControlModifier by default, which is why the rows named
// Cmd use this flag.
constexpr Qt::KeyboardModifiers kCmd = Qt::ControlModifier;
constexpr Qt::KeyboardModifiers kAlt = Qt::AltModifier;
constexpr Qt::KeyboardModifiers kShift = Qt::ShiftModifier;

// Rows are filled by position, so a change of field order must be made in the whole table too. The
// three bools stand side by side and would swap without a compile error.
struct Row
{
    const char *name;
    int key;
    Qt::KeyboardModifiers modifiers;
    // Wins over editing: Escape in the inline editor cancels the edit, but the same key with this
    // set gives no action.
    bool dialog;
    // Changes what a key means: Return is addSibling without it and commitEditing with it, while
    // Space, Tab and Left lose their action.
    bool editing;
    // Decides only Space in this table. Tab and Shift-Up keep their action without a selection.
    bool selected;
    // A focused field also wins over editing: the last row has editing set and Escape, yet nothing
    // is cancelled.
    F focus;
    A action;
    // When false, the key is left to the focused widget, so typing in a text field keeps working.
    bool consumed;
};

// Modifiers are not treated alike. Shift makes Cmd-Z a redo but leaves Cmd-S a save; Option stops
// Tab and Return but not Backspace or the arrows; Cmd stops Return, Backspace and Space but not
// the arrows.
TEST(MindMapKeys, TheKeyTable)
{
    // Qt has separate codes for keys that feel the same: Return and keypad Enter, Backspace (the
    // Mac's Delete) and Delete (Forward Delete), Tab and Backtab. Each needs its own row, or one
    // of a pair could lose its action unnoticed.
    const Row rows[] = {
        // A sheet or the delete question is in front: nothing is taken, Escape and Return included.
        { "dialog: Escape", Qt::Key_Escape, kNone, true, false, true, F::none, A::none, false },
        { "dialog: Return", Qt::Key_Return, kNone, true, false, true, F::none, A::none, false },
        { "dialog: Tab", Qt::Key_Tab, kNone, true, false, true, F::none, A::none, false },
        { "dialog while editing: Escape", Qt::Key_Escape, kNone, true, true, true, F::inlineEditor,
            A::none, false },
        // Editing in place.
        { "editing: Escape", Qt::Key_Escape, kNone, false, true, true, F::inlineEditor,
            A::cancelEditing, true },
        { "editing: Return", Qt::Key_Return, kNone, false, true, true, F::inlineEditor,
            A::commitEditing, true },
        { "editing: keypad Enter", Qt::Key_Enter, kNone, false, true, true, F::inlineEditor,
            A::commitEditing, true },
        { "editing: Shift-Return", Qt::Key_Return, kShift, false, true, true, F::inlineEditor,
            A::none, false },
        { "editing: Space", Qt::Key_Space, kNone, false, true, true, F::inlineEditor, A::none,
            false },
        { "editing: Tab", Qt::Key_Tab, kNone, false, true, true, F::inlineEditor, A::none, false },
        { "editing: Delete", Qt::Key_Backspace, kNone, false, true, true, F::inlineEditor, A::none,
            false },
        { "editing: Left", Qt::Key_Left, kNone, false, true, true, F::inlineEditor, A::none,
            false },
        { "editing: Cmd-Z", Qt::Key_Z, kCmd, false, true, true, F::inlineEditor, A::none, false },
        { "editing: Cmd-S", Qt::Key_S, kCmd, false, true, true, F::inlineEditor, A::none, false },
        // Not editing.
        { "Cmd-S", Qt::Key_S, kCmd, false, false, false, F::none, A::save, true },
        { "Shift-Cmd-S saves too", Qt::Key_S, kCmd | kShift, false, false, false, F::none, A::save,
            true },
        { "Cmd-Z", Qt::Key_Z, kCmd, false, false, false, F::none, A::undo, true },
        { "Cmd-Option-Z undoes", Qt::Key_Z, kCmd | kAlt, false, false, false, F::none, A::undo,
            true },
        { "Shift-Cmd-Z", Qt::Key_Z, kCmd | kShift, false, false, false, F::none, A::redo, true },
        { "Tab", Qt::Key_Tab, kNone, false, false, false, F::none, A::addChild, true },
        { "Shift-Tab arrives as Backtab", Qt::Key_Backtab, kShift, false, false, true, F::none,
            A::addChild, true },
        { "Option-Tab", Qt::Key_Tab, kAlt, false, false, true, F::none, A::none, false },
        { "Return", Qt::Key_Return, kNone, false, false, true, F::none, A::addSibling, true },
        { "Shift-Return", Qt::Key_Return, kShift, false, false, true, F::none, A::addSibling,
            true },
        { "Cmd-Return", Qt::Key_Return, kCmd, false, false, true, F::none, A::none, false },
        { "Option-Return", Qt::Key_Return, kAlt, false, false, true, F::none, A::none, false },
        { "Delete", Qt::Key_Backspace, kNone, false, false, true, F::none, A::requestDelete, true },
        { "Forward Delete", Qt::Key_Delete, kNone, false, false, true, F::none, A::requestDelete,
            true },
        { "Option-Delete", Qt::Key_Backspace, kAlt, false, false, true, F::none, A::requestDelete,
            true },
        { "Cmd-Delete", Qt::Key_Backspace, kCmd, false, false, true, F::none, A::none, false },
        { "Space with a selection", Qt::Key_Space, kNone, false, false, true, F::none,
            A::startEditing, true },
        { "Space without one", Qt::Key_Space, kNone, false, false, false, F::none, A::none, false },
        { "Cmd-Space", Qt::Key_Space, kCmd, false, false, true, F::none, A::none, false },
        { "Left", Qt::Key_Left, kNone, false, false, true, F::none, A::navigateLeft, true },
        { "Cmd-Right", Qt::Key_Right, kCmd, false, false, true, F::none, A::navigateRight, true },
        { "Option-Down", Qt::Key_Down, kAlt, false, false, true, F::none, A::navigateDown, true },
        { "Shift-Up", Qt::Key_Up, kShift, false, false, false, F::none, A::navigateUp, true },
        { "Escape while not editing", Qt::Key_Escape, kNone, false, false, true, F::none, A::none,
            false },
        { "a letter", Qt::Key_A, kNone, false, false, true, F::none, A::none, false },
        // Another text field has the focus: it types every key.
        { "field: Space", Qt::Key_Space, kNone, false, false, true, F::field, A::none, false },
        { "field: Return", Qt::Key_Return, kNone, false, false, true, F::field, A::none, false },
        { "field: Tab", Qt::Key_Tab, kNone, false, false, true, F::field, A::none, false },
        { "field: Delete", Qt::Key_Backspace, kNone, false, false, true, F::field, A::none, false },
        { "field: Left", Qt::Key_Left, kNone, false, false, true, F::field, A::none, false },
        { "field: Cmd-Z", Qt::Key_Z, kCmd, false, false, true, F::field, A::none, false },
        { "field while a title is edited", Qt::Key_Escape, kNone, false, true, true, F::field,
            A::none, false },
    };
    for (const Row &row : rows) {
        // A new input for each row, so nothing carries over from the row before.
        MindMapKeyInput input;
        input.key = row.key;
        input.modifiers = row.modifiers;
        input.dialogOpen = row.dialog;
        input.editing = row.editing;
        input.hasSelection = row.selected;
        input.focus = row.focus;
        const MindMapKeyDecision decision = MindMapKeys::decide(input);
        // EXPECT lets the loop go on after a mismatch, and the row's name tells which one failed,
        // since the line number is the same for all.
        EXPECT_EQ(decision.action, row.action) << row.name;
        EXPECT_EQ(decision.consumed, row.consumed) << row.name;
    }
}

TEST(MindMapKeys, NamesOfKeysAndActions)
{
    EXPECT_EQ(MindMapKeys::keyFromName(QStringLiteral("Backtab")), int(Qt::Key_Backtab));
    EXPECT_EQ(MindMapKeys::keyFromName(QStringLiteral("S")), int(Qt::Key_S));
    EXPECT_EQ(MindMapKeys::keyFromName(QStringLiteral("Left")), int(Qt::Key_Left));
    // An unknown name gives a result that tests false instead of some other key's code.
    EXPECT_FALSE(MindMapKeys::keyFromName(QStringLiteral("NoSuchKey")));
    // The texts are not the enumerators' names: a direction follows a colon, and addChild reads
    // addChildNode. Renaming an enumerator must leave them as they are.
    EXPECT_EQ(EnumText::text(A::navigateLeft), QStringLiteral("navigateSelection:left"));
    EXPECT_EQ(EnumText::text(A::addChild), QStringLiteral("addChildNode"));
    EXPECT_EQ(EnumText::text(A::cancelEditing), QStringLiteral("cancelEditing"));
    EXPECT_EQ(EnumText::text(A::none), QStringLiteral("none"));
}

} // namespace
