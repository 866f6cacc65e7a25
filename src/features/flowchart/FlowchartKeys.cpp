#include "features/flowchart/FlowchartKeys.h"

namespace FlowchartKeys {

namespace {

constexpr double kMoveStep = 10;

Decision act(Action action, QPointF step = {})
{
    return { action, step };
}

} // namespace

QString Decision::name() const
{
    switch (action) {
    case Action::none:
        return QStringLiteral("none");
    case Action::saveDocument:
        return QStringLiteral("saveDocument");
    case Action::undo:
        return QStringLiteral("undo");
    case Action::redo:
        return QStringLiteral("redo");
    case Action::deleteSelection:
        return QStringLiteral("deleteSelection");
    case Action::duplicateSelectedNode:
        return QStringLiteral("duplicateSelectedNode");
    case Action::beginInlineEdit:
        return QStringLiteral("beginInlineEdit");
    case Action::cancelEditing:
        return QStringLiteral("cancelEditing");
    case Action::cancelConnectMode:
        return QStringLiteral("cancelConnectMode");
    case Action::resetAnchorDrag:
        return QStringLiteral("resetAnchorDrag");
    case Action::deselect:
        return QStringLiteral("deselect");
    case Action::toggleConnectMode:
        return QStringLiteral("toggleConnectMode");
    case Action::moveNode:
        return QStringLiteral("moveNode:%1,%2").arg(step.x()).arg(step.y());
    }
    return {};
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
    if ((key == Qt::Key_Backspace || key == Qt::Key_Delete) && !command)
        return act(Action::deleteSelection);
    if (key == Qt::Key_D && command)
        return act(Action::duplicateSelectedNode);
    if (key == Qt::Key_Space && !command && !option && state.nodeSelected)
        return act(Action::beginInlineEdit);
    if (key == Qt::Key_Escape) {
        if (state.connectMode)
            return act(Action::cancelConnectMode);
        if (state.anchorDrag)
            return act(Action::resetAnchorDrag);
        return act(Action::deselect);
    }
    if ((key == Qt::Key_C || key == Qt::Key_L) && !command && !option)
        return act(Action::toggleConnectMode);
    if (!state.nodeSelected)
        return {};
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
