/*
 * Checks that a status view shows its whole text at its hinted size and a shortened one when made
 * narrower.
 */
#include "core/ui/DiagramToolbar.h"

#include <gtest/gtest.h>

TEST(SaveStatusView, ElidesItsTextWhereItIsNarrowerThanTheText)
{
    const QString text = QStringLiteral("已保存于 2026-12-17 18:05");
    SaveStatusView status([] { return false; }, [text] { return text; }, nullptr);
    status.resize(status.sizeHint());
    EXPECT_EQ(status.shownText(), text);

    status.resize(status.sizeHint().width() / 2, status.sizeHint().height());
    const QString shown = status.shownText();
    EXPECT_LT(shown.size(), text.size());
    EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
    // Without its ellipsis the shown text must be a prefix, so the cut is at the end.
    EXPECT_TRUE(text.startsWith(shown.chopped(1)));

    status.resize(10, status.sizeHint().height()); // room for the dot alone
    EXPECT_LE(status.shownText().size(), 1);
}
