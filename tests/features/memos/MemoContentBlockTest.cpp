#include "features/memos/MemoContentBlock.h"

#include "features/memos/KeloMemo.h"
#include "features/memos/MemosViewModel.h"

#include <gtest/gtest.h>

namespace {

using Block = MemoContentBlock;

KeloMemo memoWith(const QString &content)
{
    KeloMemo memo;
    memo.id = QStringLiteral("M");
    memo.content = content;
    return memo;
}

} // namespace

TEST(MemoContentBlockTest, RecognisesChecklistLines)
{
    const struct
    {
        const char *line;
        bool isChecklist;
        bool isDone;
        const char *text;
    } cases[] = {
        { "- [ ]", true, false, "" },
        { "- [ ]任务", true, false, "任务" },
        { "- [ ]   任务", true, false, "  任务" },
        { "    - [x] 子项", true, true, "子项" },
        { "\t* [X] 星号", true, true, "星号" },
        { "[ ] 无前缀", true, false, "无前缀" },
        { "[X] 大写", true, true, "大写" },
        { "2. [X] 已完成", true, true, "已完成" },
        { "3. [ ] 待办", true, false, "待办" },
        { "-[ ] 任务", false, false, "" },
        { "*  [x] 任务", false, false, "" },
        { "[ x ] 任务", false, false, "" },
        { "[-] 已取消", true, false, "- 已取消" },
        { "[待定] 预算", true, false, "待定 预算" },
        { "[说明](地址)", true, false, "说明 (地址)" },
        { "[标记]", true, false, "标记" },
        { "普通文字", false, false, "" },
        { "", false, false, "" },
    };
    for (const auto &c : cases) {
        const auto parsed = Block::parseChecklistLine(QString::fromUtf8(c.line));
        EXPECT_EQ(parsed.has_value(), c.isChecklist) << c.line;
        if (parsed && c.isChecklist) {
            EXPECT_EQ(parsed->isDone, c.isDone) << c.line;
            EXPECT_EQ(parsed->text, QString::fromUtf8(c.text)) << c.line;
        }
    }
}

TEST(MemoContentBlockTest, CutsTextIntoParagraphsAndChecklistLines)
{
    const QList<Block> blocks
        = Block::blocks(memoWith(QStringLiteral("介绍\n\n- [ ] 一\n\n- [x] 二\n结尾")));
    ASSERT_EQ(blocks.size(), 4);
    EXPECT_EQ(blocks.at(0).kind, Block::Kind::paragraph);
    EXPECT_EQ(blocks.at(0).id, QStringLiteral("p-M-0"));
    EXPECT_EQ(blocks.at(0).text, QStringLiteral("介绍\n"));
    EXPECT_EQ(blocks.at(1).id, QStringLiteral("t-M-2-false"));
    EXPECT_EQ(blocks.at(1).lineIndex, 2);
    EXPECT_EQ(blocks.at(1).text, QStringLiteral("一"));
    EXPECT_EQ(blocks.at(2).id, QStringLiteral("t-M-4-true"));
    EXPECT_TRUE(blocks.at(2).isDone);
    EXPECT_EQ(blocks.at(3).id, QStringLiteral("p-M-3"));
    EXPECT_EQ(blocks.at(3).text, QStringLiteral("结尾"));

    const QList<Block> three = Block::blocks(memoWith(QStringLiteral("准备\n- [ ] 买票\n出发")));
    ASSERT_EQ(three.size(), 3);
    EXPECT_EQ(three.at(0).id, QStringLiteral("p-M-0"));
    EXPECT_EQ(three.at(1).id, QStringLiteral("t-M-1-false"));
    EXPECT_EQ(three.at(2).id, QStringLiteral("p-M-2"));
}

TEST(MemoContentBlockTest, TextWithoutChecklistIsOneParagraphOrNothing)
{
    const QString text = QStringLiteral("\n**粗体** 与 # 标题\n\n");
    EXPECT_FALSE(Block::hasChecklistLines(text));
    const QList<Block> blocks = Block::blocks(memoWith(text));
    ASSERT_EQ(blocks.size(), 1);
    EXPECT_EQ(blocks.at(0).text, text);
    EXPECT_TRUE(Block::blocks(memoWith(QStringLiteral(" \n\t\n"))).isEmpty());
    EXPECT_TRUE(Block::hasChecklistLines(QStringLiteral("a\nb\n- [x] c")));
}

TEST(MemoContentBlockTest, TogglingFlipsTheFirstMarkerKindEverywhereInTheLine)
{
    const struct
    {
        const char *line;
        const char *toggled;
    } cases[] = {
        { "- [ ] 买票", "- [x] 买票" },
        { "- [x] 买票", "- [ ] 买票" },
        { "* [X] 星号", "* [ ] 星号" },
        { "- [ ] 一 - [ ] 二", "- [x] 一 - [x] 二" },
        { "  [ ] 缩进", "  [x] 缩进" },
        { "1. [X] 编号", "1. [ ] 编号" },
        { "[待定] 预算", "- [x] 待定 预算" },
        { "- [ 待定 ] 预算", "- [x] 待定 预算" },
        { "没有括号", "没有括号" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(MemosViewModel::toggledChecklistLine(QString::fromUtf8(c.line)),
            QString::fromUtf8(c.toggled))
            << c.line;

    // A ticked rewrite reads back as a ticked line.
    const auto reread = Block::parseChecklistLine(
        MemosViewModel::toggledChecklistLine(QStringLiteral("[待定] 预算")));
    ASSERT_TRUE(reread);
    EXPECT_TRUE(reread->isDone);
    EXPECT_EQ(reread->text, QStringLiteral("待定 预算"));
}
