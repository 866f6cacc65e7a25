/*
 * Checks the text shown for a key sequence and the label that carries this text in brackets.
 */
#include "core/ShortcutText.h"

#include <gtest/gtest.h>

TEST(ShortcutText, NamesTheKeysOfThisKeyboard)
{
    // Modifiers stand before the key, with Ctrl ahead of Shift or Alt. Return reads as Enter,
    // Escape and Delete are shortened, and an empty sequence gives an empty text.
    const struct
    {
        QKeySequence keys;
        const char *text;
    } cases[] = {
        { Qt::CTRL | Qt::Key_S, "Ctrl+S" },
        { Qt::CTRL | Qt::SHIFT | Qt::Key_Z, "Ctrl+Shift+Z" },
        { Qt::CTRL | Qt::SHIFT | Qt::Key_G, "Ctrl+Shift+G" },
        { Qt::CTRL | Qt::ALT | Qt::Key_Z, "Ctrl+Alt+Z" },
        { Qt::SHIFT | Qt::Key_L, "Shift+L" },
        { Qt::CTRL | Qt::Key_Return, "Ctrl+Enter" },
        { Qt::Key_Return, "Enter" },
        { Qt::Key_Escape, "Esc" },
        { Qt::Key_Delete, "Del" },
        { Qt::Key_Backspace, "Backspace" },
        { Qt::Key_Space, "Space" },
        { Qt::Key_Tab, "Tab" },
        { Qt::Key_V, "V" },
        { QKeySequence(), "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(shortcutText(c.keys), QString::fromLatin1(c.text)) << c.text;
}

TEST(ShortcutText, PutsTheKeyInBracketsAfterALabel)
{
    // The brackets hold the same forms as the table above, so Escape appears as Esc here too.
    EXPECT_EQ(withShortcut(QStringLiteral("撤销"), Qt::CTRL | Qt::Key_Z),
        QStringLiteral("撤销 (Ctrl+Z)"));
    EXPECT_EQ(withShortcut(QStringLiteral("取消"), Qt::Key_Escape), QStringLiteral("取消 (Esc)"));
}
