#pragma once

#include <QPointF>
#include <QString>
#include <Qt>

// The flowchart page's keyboard commands as one decision table, free of widgets: what a key
// press does given what the page is doing. The page's event filter runs it while the page is
// shown and carries the decision out; the probe prints it. Ctrl stands for the Command key.
namespace FlowchartKeys {

// Where the keyboard focus is: nowhere in particular (the canvas or a button), the inline label
// editor of a node, or another editable text field of the page (inspector, title, search,
// rename), whose keys are its own.
enum class Focus { none, inlineEditor, field };

struct State
{
    bool editing = false; // a node's label is being edited in place
    bool nodeSelected = false; // the selected node exists
    bool connectMode = false;
    bool anchorDrag = false; // a connection is being dragged out of an anchor
    Focus focus = Focus::none;
};

enum class Action {
    none, // passed on
    saveDocument,
    undo,
    redo,
    deleteSelection,
    duplicateSelectedNode,
    beginInlineEdit,
    cancelEditing,
    cancelConnectMode,
    resetAnchorDrag,
    deselect,
    toggleConnectMode,
    moveNode,
};

struct Decision
{
    Action action = Action::none;
    QPointF step; // for moveNode: −10/+10 on one axis
    bool consumed() const { return action != Action::none; }
    // "saveDocument", "moveNode:-10,0", "none", ...
    QString name() const;
};

// key is a Qt::Key; letters are compared by the key the layout gives (Key_S for "s").
Decision decide(const State &state, int key, Qt::KeyboardModifiers modifiers);

} // namespace FlowchartKeys
