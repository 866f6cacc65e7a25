#pragma once

#include "core/EnumText.h"

#include <QString>
#include <Qt>

#include <optional>

// The keyboard of the mind-map page as one decision table: for a key press and the page's state
// at that moment, which operation runs and whether the key is taken from the widget that has the
// focus. The page runs the chosen operation on the next turn of the event loop, so every decision
// uses the state as it was when the key was pressed.
//
// Ctrl stands for the Command key and Alt for Option. Shift-Tab arrives as Key_Backtab and counts
// as Tab; the keypad's Enter counts as Return, Backspace and Delete both delete.

// Where the keyboard focus is: nowhere that takes text, in the in-place title editor, or in another
// editable text field (the inspector, the search and rename fields, a toolbar field).
enum class MindMapKeyFocus { none, inlineEditor, field };

enum class MindMapKeyAction {
    none,
    cancelEditing,
    commitEditing,
    save,
    undo,
    redo,
    addChild,
    addSibling,
    requestDelete,
    startEditing,
    navigateLeft,
    navigateRight,
    navigateUp,
    navigateDown,
};

// The operation's name: "addChildNode", "navigateSelection:left", "cancelEditing", "none", ...
EnumTextTable<MindMapKeyAction> enumTextTable(MindMapKeyAction);

struct MindMapKeyInput
{
    int key = 0; // Qt::Key
    Qt::KeyboardModifiers modifiers;
    bool dialogOpen = false; // the delete question, the import, new-document or export sheet
    bool editing = false; // a title is edited in place
    bool hasSelection = false; // a node is selected
    MindMapKeyFocus focus = MindMapKeyFocus::none;
};

struct MindMapKeyDecision
{
    MindMapKeyAction action = MindMapKeyAction::none;
    bool consumed = false;

    bool operator==(const MindMapKeyDecision &) const = default;
};

namespace MindMapKeys {

MindMapKeyDecision decide(const MindMapKeyInput &input);

// A key by its Qt name without "Key_" ("Tab", "Backtab", "Left", "S"); nothing for an unknown name.
std::optional<int> keyFromName(const QString &name);

} // namespace MindMapKeys
