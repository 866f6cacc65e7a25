#pragma once

#include <QList>

#include <utility>

// The undo and redo steps of an editor, as snapshots of what the edits replaced. At most limit
// steps are kept (the oldest goes first); recording a new step forgets the steps undone.
//
//     history.record(current);                 // before an edit
//     current = history.undo(std::move(current)); // only when canUndo(); current is kept to redo
template<typename Snapshot> class UndoHistory final
{
public:
    explicit UndoHistory(int limit)
        : m_limit(limit)
    { }

    int undoCount() const { return int(m_undo.size()); }
    int redoCount() const { return int(m_redo.size()); }
    bool canUndo() const { return !m_undo.isEmpty(); }
    bool canRedo() const { return !m_redo.isEmpty(); }
    // The kept steps, oldest first (the last one is undone or redone next).
    const QList<Snapshot> &undoSteps() const { return m_undo; }
    const QList<Snapshot> &redoSteps() const { return m_redo; }

    void record(Snapshot snapshot)
    {
        m_undo.append(std::move(snapshot));
        while (m_undo.size() > m_limit)
            m_undo.removeFirst();
        m_redo.clear();
    }

    // The last recorded snapshot, taken off; current becomes the step to redo. Only when canUndo().
    Snapshot undo(Snapshot current)
    {
        m_redo.append(std::move(current));
        return m_undo.takeLast();
    }

    // The last undone snapshot, taken off; current becomes the step to undo. Only when canRedo().
    Snapshot redo(Snapshot current)
    {
        m_undo.append(std::move(current));
        return m_redo.takeLast();
    }

    void clear()
    {
        m_undo.clear();
        m_redo.clear();
    }

private:
    QList<Snapshot> m_undo;
    QList<Snapshot> m_redo;
    int m_limit;
};
