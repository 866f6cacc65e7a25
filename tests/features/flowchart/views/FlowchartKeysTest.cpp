/*
 * Checks the page's keyboard rules as a table, with no widgets or events involved. Small helpers
 * build the State a key press would meet, and FlowchartKeys::decide turns that state, the key and
 * its modifiers into a Decision. The loop at the end compares the decision's name with the
 * expected one and checks that the key counts as consumed exactly when that name is not "none".
 */
#include "features/flowchart/FlowchartKeys.h"

#include <gtest/gtest.h>

namespace {

using FlowchartKeys::Focus;
using FlowchartKeys::State;

// One row of the table; "what" is printed when the row fails, which tells the rows apart.
struct KeyCase
{
    const char *what;
    State state;
    int key;
    Qt::KeyboardModifiers modifiers;
    const char *expected; // the decision's name
};

State selected()
{
    State state;
    state.nodeSelected = true;
    return state;
}

// Editing in place keeps the node selected, so these rows also show that the editor's keys win
// over commands that act on a selection.
State editing()
{
    State state = selected();
    state.editing = true;
    state.focus = Focus::inlineEditor;
    return state;
}

// Works on its own copy and changes only the focus. With inField(selected()) the node stays
// selected, so a "none" there comes from the focus and not from a lack of anything to act on.
State inField(State state)
{
    state.focus = Focus::field;
    return state;
}

// Both flags can be set at once: connecting(true, true) expects cancelConnectMode, which shows
// that connect mode is left before an anchor drag is reset.
State connecting(bool mode, bool drag)
{
    State state = selected();
    state.connectMode = mode;
    state.anchorDrag = drag;
    return state;
}

const Qt::KeyboardModifiers none = Qt::NoModifier;
const Qt::KeyboardModifiers ctrl = Qt::ControlModifier;
const Qt::KeyboardModifiers ctrlShift = Qt::ControlModifier | Qt::ShiftModifier;

TEST(FlowchartKeys, DecisionTable)
{
    // Rows are independent, as each builds a fresh State; their order is only for reading. A move
    // carries its offset in its name, x before y, so "moveNode:0,-10" is ten up.
    const KeyCase cases[] = {
        // Editing a label in place: only Escape is the page's, and it does not store the text.
        { "Ctrl+S while editing goes to the editor", editing(), Qt::Key_S, ctrl, "none" },
        { "Backspace while editing", editing(), Qt::Key_Backspace, none, "none" },
        { "Space while editing", editing(), Qt::Key_Space, none, "none" },
        { "Escape while editing", editing(), Qt::Key_Escape, none, "cancelEditing" },
        // Escape steps back one level at a time.
        { "Escape in connect mode", connecting(true, true), Qt::Key_Escape, none,
            "cancelConnectMode" },
        { "Escape during an anchor drag", connecting(false, true), Qt::Key_Escape, none,
            "resetAnchorDrag" },
        { "Escape with a selection", selected(), Qt::Key_Escape, none, "deselect" },
        { "Escape with nothing", State {}, Qt::Key_Escape, none, "deselect" },
        // Commands.
        { "Ctrl+S saves", State {}, Qt::Key_S, ctrl, "saveDocument" },
        { "Ctrl+Shift+S saves too", State {}, Qt::Key_S, ctrlShift, "saveDocument" },
        { "Ctrl+Z undoes", State {}, Qt::Key_Z, ctrl, "undo" },
        { "Ctrl+Shift+Z redoes", State {}, Qt::Key_Z, ctrlShift, "redo" },
        { "Backspace with nothing selected is taken", State {}, Qt::Key_Backspace, none,
            "deleteSelection" },
        { "Delete deletes", selected(), Qt::Key_Delete, none, "deleteSelection" },
        { "Ctrl+Backspace passes", selected(), Qt::Key_Backspace, ctrl, "none" },
        { "Ctrl+D duplicates", selected(), Qt::Key_D, ctrl, "duplicateSelectedNode" },
        { "Space edits the selected node", selected(), Qt::Key_Space, none, "beginInlineEdit" },
        { "Space without a node passes", State {}, Qt::Key_Space, none, "none" },
        { "Alt+Space passes", selected(), Qt::Key_Space, Qt::AltModifier, "none" },
        { "Ctrl+Space passes", selected(), Qt::Key_Space, ctrl, "none" },
        { "C toggles connect mode", State {}, Qt::Key_C, none, "toggleConnectMode" },
        { "Shift+L toggles connect mode", selected(), Qt::Key_L, Qt::ShiftModifier,
            "toggleConnectMode" },
        { "Ctrl+C is not the page's", selected(), Qt::Key_C, ctrl, "none" },
        // Arrows move the selected node by 10; without one they pass.
        { "Left", selected(), Qt::Key_Left, none, "moveNode:-10,0" },
        { "Right", selected(), Qt::Key_Right, none, "moveNode:10,0" },
        { "Down", selected(), Qt::Key_Down, none, "moveNode:0,10" },
        { "Up with Shift", selected(), Qt::Key_Up, Qt::ShiftModifier, "moveNode:0,-10" },
        { "Arrow without a node", State {}, Qt::Key_Left, none, "none" },
        { "Other letter", selected(), Qt::Key_X, none, "none" },
        // Another text field's keys are its own.
        { "Backspace in the inspector's field", inField(selected()), Qt::Key_Backspace, none,
            "none" },
        { "c typed in a field", inField(selected()), Qt::Key_C, none, "none" },
        { "l typed in a field", inField(State {}), Qt::Key_L, none, "none" },
        { "Escape in a field", inField(selected()), Qt::Key_Escape, none, "none" },
        { "Ctrl+Z in a field", inField(selected()), Qt::Key_Z, ctrl, "none" },
        { "Arrow in a field", inField(selected()), Qt::Key_Left, none, "none" },
    };
    for (const KeyCase &c : cases) {
        // A row's failure does not stop the loop, so one run reports every row that is wrong.
        const FlowchartKeys::Decision decision = FlowchartKeys::decide(c.state, c.key, c.modifiers);
        EXPECT_EQ(decision.name(), QString::fromUtf8(c.expected)) << c.what;
        // Consumed does not mean that something changed: Backspace with nothing selected expects
        // "deleteSelection" and so is consumed, while Ctrl+Backspace expects "none" and is left
        // for others.
        EXPECT_EQ(decision.consumed(), QString::fromUtf8(c.expected) != QLatin1String("none"))
            << c.what;
    }
}

} // namespace
