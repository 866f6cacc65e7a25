/*
 * Computes what the whiteboard's panels show and how their Markdown buttons change a text, as
 * functions that take their input by value or const reference and return a new result. The button
 * table is the one shared piece: applyFormatButton looks a button up in it by position and leaves
 * the joining of texts to insertMarkdown.
 */
#include "features/whiteboard/WhiteboardPanelRules.h"

#include "core/DocumentSearch.h"
#include "core/text/Graphemes.h"

#include <algorithm>

namespace WhiteboardPanelRules {

QList<WhiteboardProjectMeta> filteredProjects(
    const QList<WhiteboardProjectMeta> &projects, const QString &searchText)
{
    return documentsMatchingSearch(projects, searchText.trimmed(), &WhiteboardProjectMeta::name,
        &WhiteboardProjectMeta::description);
}

QSizeF modalPanelSize(QSizeF area)
{
    // The lower bound is applied first and the upper one last. An area of 1000 by 700 gives 936 by
    // 636, one of 800 by 600 gives 760 by 560, and one of 1400 by 900 gives 960 by 700.
    return QSizeF(std::min(std::max(area.width() - 64, 760.0), 960.0),
        std::min(std::max(area.height() - 64, 560.0), 700.0));
}

int lineCount(const QString &text)
{
    // Counting starts at 1 because separators stand between lines: "a\nb" has one separator and
    // two lines, and a trailing line feed adds an empty last line.
    int lines = 1;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if ((u >= 0x000A && u <= 0x000D) || u == 0x0085 || u == 0x2028 || u == 0x2029)
            ++lines;
    }
    return lines;
}

QString counterText(const QString &text)
{
    return QString::number(Graphemes::count(text)) + QStringLiteral(" 字符 · ")
        + QString::number(lineCount(text)) + QStringLiteral(" 行");
}

const QList<FormatButton> &formatButtons()
{
    // The order is part of the contract: applyFormatButton takes a position in this list, and
    // kFormatGroupStarts puts dividers before positions 3 (bold) and 8 (the bullet list). A button
    // added or moved shifts both. The code block and the horizontal rule bring their own leading
    // line feed, which is why their last field is false.
    static const QList<FormatButton> buttons {
        { QStringLiteral("H1"), false, QStringLiteral("一级标题"), QStringLiteral("# "), true },
        { QStringLiteral("H2"), false, QStringLiteral("二级标题"), QStringLiteral("## "), true },
        { QStringLiteral("H3"), false, QStringLiteral("三级标题"), QStringLiteral("### "), true },
        { QStringLiteral("bold"), true, QStringLiteral("粗体 (**文字**)"),
            QStringLiteral("**文字**"), false },
        { QStringLiteral("italic"), true, QStringLiteral("斜体 (*文字*)"), QStringLiteral("*文字*"),
            false },
        { QStringLiteral("strikethrough"), true, QStringLiteral("删除线 (~~文字~~)"),
            QStringLiteral("~~文字~~"), false },
        { QStringLiteral("chevron.left.forwardslash.chevron.right"), true,
            QStringLiteral("行内代码 (`代码`)"), QStringLiteral("`文字`"), false },
        { QStringLiteral("curlybraces"), true, QStringLiteral("代码块 (```代码```)"),
            QStringLiteral("\n```\n\n```\n"), false },
        { QStringLiteral("list.bullet"), true, QStringLiteral("无序列表 (- 列表项)"),
            QStringLiteral("- "), true },
        { QStringLiteral("list.number"), true, QStringLiteral("有序列表 (1. 列表项)"),
            QStringLiteral("1. "), true },
        { QStringLiteral("checkmark.square"), true, QStringLiteral("待办任务 (- [ ] 事项)"),
            QStringLiteral("- [ ] "), true },
        { QStringLiteral("text.quote"), true, QStringLiteral("引用块 (> 引用内容)"),
            QStringLiteral("> "), true },
        { QStringLiteral("minus"), true, QStringLiteral("水平分割线 (---)"),
            QStringLiteral("\n---\n"), false },
    };
    return buttons;
}

QString insertMarkdown(const QString &content, const QString &snippet, bool atLineStart)
{
    // "abc" with "# " becomes "abc\n# ", while "abc\n" and an empty content take the snippet
    // directly, without a blank line before it.
    if (atLineStart && !content.isEmpty() && !content.endsWith(QLatin1Char('\n')))
        return content + QLatin1Char('\n') + snippet;
    return content + snippet;
}

QString applyFormatButton(const QString &content, int index)
{
    const QList<FormatButton> &buttons = formatButtons();
    if (index < 0 || index >= buttons.size())
        return content;
    return insertMarkdown(content, buttons[index].snippet, buttons[index].atLineStart);
}

} // namespace WhiteboardPanelRules
