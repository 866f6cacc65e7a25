// Qt's own texts read Chinese: the standard file dialog and the context menu of a text field.
#include "platform/QtTranslations.h"

#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>

#include <gtest/gtest.h>

#include <memory>

namespace {

// Gives a menu's texts in order, without separators and without the shortcut that follows a tab,
// since shortcuts vary with the platform. Disabled entries stay in, so an empty field still shows
// the full list.
QStringList texts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions()) {
        if (!action->isSeparator())
            texts.append(action->text().section(QLatin1Char('\t'), 0, 0));
    }
    return texts;
}

} // namespace

TEST(QtTranslations, TheFileDialogReadsChinese)
{
    // Installed before the dialog is built, so that its labels are Chinese from the start.
    ASSERT_TRUE(QtTranslations::installChinese());
    EXPECT_TRUE(QtTranslations::installChinese()) << "a second call keeps the one translation";
    QFileDialog dialog;
    // A native dialog takes its texts from the desktop, not from Qt's translation.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::ExistingFiles);
    EXPECT_EQ(dialog.labelText(QFileDialog::LookIn), QStringLiteral("查找范围："));
    EXPECT_EQ(dialog.labelText(QFileDialog::FileName), QStringLiteral("文件名称(&N)："));
    EXPECT_EQ(dialog.labelText(QFileDialog::FileType), QStringLiteral("文件类型："));
    EXPECT_EQ(dialog.labelText(QFileDialog::Accept), QStringLiteral("打开(&O)"));
    EXPECT_EQ(dialog.labelText(QFileDialog::Reject), QStringLiteral("取消"));
}

TEST(QtTranslations, TextFieldContextMenusReadChinese)
{
    ASSERT_TRUE(QtTranslations::installChinese());
    // One list serves both widgets, so their menus must agree in wording and order.
    const QStringList expected { QStringLiteral("撤消(&U)"), QStringLiteral("重做(&R)"),
        QStringLiteral("剪切(&T)"), QStringLiteral("复制(&C)"), QStringLiteral("粘贴(&P)"),
        QStringLiteral("删除"), QStringLiteral("全选") };
    QLineEdit line;
    // The caller owns the menu. Declared after the field, it is destroyed before it.
    std::unique_ptr<QMenu> lineMenu(line.createStandardContextMenu());
    EXPECT_EQ(texts(lineMenu.get()), expected);
    QPlainTextEdit text;
    std::unique_ptr<QMenu> textMenu(text.createStandardContextMenu());
    EXPECT_EQ(texts(textMenu.get()), expected);
}
