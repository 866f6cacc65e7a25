/*
 * Exercises a bounded history of states in which the caller holds the present one. The caller
 * records the state it is about to replace; undo and redo take the present state, keep it for the
 * way back and return the one to show.
 */
#include "core/UndoHistory.h"

#include <QString>

#include <gtest/gtest.h>

namespace {

TEST(UndoHistoryTest, UndoAndRedoWalkTheStepsAndKeepWhatTheyReplaced)
{
    UndoHistory<QString> history(30);
    QString text = QStringLiteral("a");
    for (const QString &next : { QStringLiteral("ab"), QStringLiteral("abc") }) {
        // Recorded before the change, so the history holds a and ab while abc exists only in text.
        history.record(text);
        text = next;
    }
    ASSERT_EQ(history.undoCount(), 2);
    text = history.undo(text);
    EXPECT_EQ(text, QStringLiteral("ab"));
    text = history.undo(text);
    EXPECT_EQ(text, QStringLiteral("a"));
    EXPECT_FALSE(history.canUndo());
    EXPECT_EQ(history.redoCount(), 2);
    text = history.redo(text);
    EXPECT_EQ(text, QStringLiteral("ab"));
    text = history.redo(text);
    EXPECT_EQ(text, QStringLiteral("abc"));
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoCount(), 2);
}

TEST(UndoHistoryTest, ANewStepForgetsTheUndoneOnes)
{
    UndoHistory<int> history(30);
    history.record(1);
    history.record(2);
    EXPECT_EQ(history.undo(3), 2);
    ASSERT_TRUE(history.canRedo());
    // Recording drops the undone 3; the steps left to undo are 1 and 2.
    history.record(2);
    EXPECT_FALSE(history.canRedo());
    EXPECT_EQ(history.undoCount(), 2);
}

TEST(UndoHistoryTest, KeepsTheNewestStepsUpToItsLimit)
{
    UndoHistory<int> history(3);
    // With a limit of 3, recording 1 to 5 pushes out 1 and 2, the oldest.
    for (int step = 1; step <= 5; ++step)
        history.record(step);
    EXPECT_EQ(history.undoCount(), 3);
    EXPECT_EQ(history.undo(6), 5);
    EXPECT_EQ(history.undo(5), 4);
    EXPECT_EQ(history.undo(4), 3);
    EXPECT_FALSE(history.canUndo());
    // The undos above left steps to redo, which clear() must drop as well.
    history.clear();
    EXPECT_EQ(history.redoCount(), 0);
}

} // namespace
