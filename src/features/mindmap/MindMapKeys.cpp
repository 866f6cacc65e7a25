/*
 * Turns a key press and the page state passed with it into an action and a consumed flag, without
 * keeping any state. The decision runs from the strongest claim on the keyboard to the weakest: a
 * dialog, another text field, the title being edited, then the page's own shortcuts. The first
 * match wins, so the order of the tests is part of the behaviour. Two name tables beside it turn
 * actions and keys to and from text.
 */
#include "features/mindmap/MindMapKeys.h"

#include "core/EnumText.h"

#include <QKeySequence>

namespace {

// Action none and not consumed: the focused widget still gets the key.
constexpr MindMapKeyDecision kPass {};

constexpr EnumTextRow<MindMapKeyAction> kKeyActionNames[] = {
    { MindMapKeyAction::none, u"none" },
    { MindMapKeyAction::cancelEditing, u"cancelEditing" },
    { MindMapKeyAction::commitEditing, u"commitEditing" },
    { MindMapKeyAction::save, u"saveCurrentDocument" },
    { MindMapKeyAction::undo, u"undo" },
    { MindMapKeyAction::redo, u"redo" },
    { MindMapKeyAction::addChild, u"addChildNode" },
    { MindMapKeyAction::addSibling, u"addSiblingNode" },
    { MindMapKeyAction::requestDelete, u"requestDeleteSelectedNode" },
    { MindMapKeyAction::startEditing, u"startEditing" },
    { MindMapKeyAction::navigateLeft, u"navigateSelection:left" },
    { MindMapKeyAction::navigateRight, u"navigateSelection:right" },
    { MindMapKeyAction::navigateUp, u"navigateSelection:up" },
    { MindMapKeyAction::navigateDown, u"navigateSelection:down" },
};

// Looked up before QKeySequence, whose portable text shortens some of these, such as "Esc" and
// "Del".
constexpr EnumTextRow<Qt::Key> kNamedKeys[] = {
    { Qt::Key_Tab, u"Tab" },
    { Qt::Key_Backtab, u"Backtab" },
    { Qt::Key_Return, u"Return" },
    { Qt::Key_Enter, u"Enter" },
    { Qt::Key_Space, u"Space" },
    { Qt::Key_Backspace, u"Backspace" },
    { Qt::Key_Delete, u"Delete" },
    { Qt::Key_Escape, u"Escape" },
    { Qt::Key_Left, u"Left" },
    { Qt::Key_Right, u"Right" },
    { Qt::Key_Up, u"Up" },
    { Qt::Key_Down, u"Down" },
};

MindMapKeyDecision take(MindMapKeyAction action)
{
    return { action, true };
}

bool isReturn(int key)
{
    return key == Qt::Key_Return || key == Qt::Key_Enter;
}

} // namespace

EnumTextTable<MindMapKeyAction> enumTextTable(MindMapKeyAction)
{
    return kKeyActionNames;
}

namespace MindMapKeys {

MindMapKeyDecision decide(const MindMapKeyInput &input)
{
    // A sheet or the delete question is in front: every key belongs to it.
    if (input.dialogOpen)
        return kPass;
    // Another text field types what it is given, Space, Return, Tab and the arrows included.
    if (input.focus == MindMapKeyFocus::field)
        return kPass;

    const int key = input.key;
    const bool command = input.modifiers.testFlag(Qt::ControlModifier);
    const bool option = input.modifiers.testFlag(Qt::AltModifier);
    const bool shift = input.modifiers.testFlag(Qt::ShiftModifier);

    // While a title is edited, whatever is not matched here returns before the page shortcuts, so
    // arrows, Backspace and Ctrl+Z stay with the editor. Shift+Return passes too and does not
    // commit.
    if (input.editing) {
        if (key == Qt::Key_Escape)
            return take(MindMapKeyAction::cancelEditing);
        if (isReturn(key) && !shift)
            return take(MindMapKeyAction::commitEditing);
        return kPass;
    }

    if (command && key == Qt::Key_S)
        return take(MindMapKeyAction::save);
    if (command && key == Qt::Key_Z)
        return take(shift ? MindMapKeyAction::redo : MindMapKeyAction::undo);
    // Shift is not tested: Shift+Tab arrives as Backtab and adds a child as Tab does. Ctrl+Tab and
    // Alt+Tab fall through to kPass.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && !command && !option)
        return take(MindMapKeyAction::addChild);
    if (isReturn(key) && !command && !option)
        return take(MindMapKeyAction::addSibling);
    // Alt+Backspace still asks to delete; Ctrl+Backspace passes.
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !command)
        return take(MindMapKeyAction::requestDelete);
    // Without a selection Space is not consumed.
    if (key == Qt::Key_Space && !command && !option && input.hasSelection)
        return take(MindMapKeyAction::startEditing);
    // The arrows ignore modifiers, so Ctrl+Left navigates like Left.
    switch (key) {
    case Qt::Key_Left:
        return take(MindMapKeyAction::navigateLeft);
    case Qt::Key_Right:
        return take(MindMapKeyAction::navigateRight);
    case Qt::Key_Down:
        return take(MindMapKeyAction::navigateDown);
    case Qt::Key_Up:
        return take(MindMapKeyAction::navigateUp);
    default:
        return kPass;
    }
}

std::optional<int> keyFromName(const QString &name)
{
    if (const std::optional<Qt::Key> key = EnumText::value(kNamedKeys, name))
        return int(*key);
    // Letters, digits and the other keys QKeySequence knows by name ("S", "Z", "F2").
    const QKeySequence sequence = QKeySequence::fromString(name, QKeySequence::PortableText);
    // Accepts exactly one key without modifiers: "Ctrl+S", the two-step "S, Z" and an empty name
    // all give nothing.
    if (sequence.count() == 1 && sequence[0].keyboardModifiers() == Qt::NoModifier
        && sequence[0].key() != Qt::Key_unknown)
        return int(sequence[0].key());
    return std::nullopt;
}

} // namespace MindMapKeys
