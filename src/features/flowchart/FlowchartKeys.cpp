/*
 * Turns a key press and the page's state into a Decision and carries nothing out itself. The rules
 * in decide run from top to bottom and the first match wins, so their order is part of the
 * behaviour: text focus, then in-place editing, then the shortcuts, and the arrow keys last. A key
 * that matches no rule yields a default Decision, which reports itself as not consumed. Nothing is
 * kept between calls.
 */
#include "features/flowchart/FlowchartKeys.h"

#include "core/EnumText.h"

namespace FlowchartKeys {

namespace {

constexpr double kMoveStep = 10;

Decision act(Action action, QPointF step = {})
{
    return { action, step };
}

// A new Action needs a row here, because name() looks its text up in this table.
constexpr EnumTextRow<Action> kActionNames[] = {
    { Action::none, u"none" },
    { Action::saveDocument, u"saveDocument" },
    { Action::undo, u"undo" },
    { Action::redo, u"redo" },
    { Action::deleteSelection, u"deleteSelection" },
    { Action::duplicateSelectedNode, u"duplicateSelectedNode" },
    { Action::beginInlineEdit, u"beginInlineEdit" },
    { Action::cancelEditing, u"cancelEditing" },
    { Action::cancelConnectMode, u"cancelConnectMode" },
    { Action::resetAnchorDrag, u"resetAnchorDrag" },
    { Action::deselect, u"deselect" },
    { Action::toggleConnectMode, u"toggleConnectMode" },
    { Action::moveNode, u"moveNode" },
};

} // namespace

QString Decision::name() const
{
    // The table holds fixed text, so the step is added here: Key_Up gives "moveNode:0,-10".
    if (action == Action::moveNode)
        return QStringLiteral("moveNode:%1,%2").arg(step.x()).arg(step.y());
    return EnumText::text(kActionNames, action);
}

Decision decide(const State &state, int key, Qt::KeyboardModifiers modifiers)
{
    // Another text field's keys are its own: Backspace there edits its text, "c" is a letter.
    if (state.focus == Focus::field)
        return {};
    // While a label is edited in place only Escape is the page's: it ends the edit unsaved.
    if (state.editing || state.focus == Focus::inlineEditor)
        return key == Qt::Key_Escape ? act(Action::cancelEditing) : Decision {};

    const bool command = modifiers.testFlag(Qt::ControlModifier);
    const bool shift = modifiers.testFlag(Qt::ShiftModifier);
    const bool option = modifiers.testFlag(Qt::AltModifier);
    if (key == Qt::Key_S && command)
        return act(Action::saveDocument);
    if (key == Qt::Key_Z && command)
        return act(shift ? Action::redo : Action::undo);
    // Returned without checking for a selection; with Ctrl held, the key falls through and is
    // passed on.
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !command)
        return act(Action::deleteSelection);
    if (key == Qt::Key_D && command)
        return act(Action::duplicateSelectedNode);
    if (key == Qt::Key_Space && !command && !option && state.nodeSelected)
        return act(Action::beginInlineEdit);
    // Connect mode wins when both flags are set; with neither, Escape is consumed even if nothing
    // is selected.
    if (key == Qt::Key_Escape) {
        if (state.connectMode)
            return act(Action::cancelConnectMode);
        if (state.anchorDrag)
            return act(Action::resetAnchorDrag);
        return act(Action::deselect);
    }
    // Ctrl+C fails this test and matches nothing below, so it is passed on.
    if ((key == Qt::Key_C || key == Qt::Key_L) && !command && !option)
        return act(Action::toggleConnectMode);
    if (!state.nodeSelected)
        return {};
    // Modifiers are not tested here, so Shift+Left moves by the same 10 as Left.
    switch (key) {
    case Qt::Key_Left:
        return act(Action::moveNode, { -kMoveStep, 0 });
    case Qt::Key_Right:
        return act(Action::moveNode, { kMoveStep, 0 });
    case Qt::Key_Down:
        return act(Action::moveNode, { 0, kMoveStep });
    case Qt::Key_Up:
        return act(Action::moveNode, { 0, -kMoveStep });
    default:
        return {};
    }
}

} // namespace FlowchartKeys
