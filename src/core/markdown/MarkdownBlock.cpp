#include "core/markdown/MarkdownBlock.h"

#include "core/Overloaded.h"

#include "platform/Uuid.h"

#include <QHash>

namespace {

// Stable for the life of the process, which is all the identity needs.
QString hashOf(const QString &text)
{
    return QString::number(qHash(text, 0));
}

} // namespace

QString MarkdownBlock::id() const
{
    return std::visit(
        Overloaded {
            [](const Heading &b) {
                return QStringLiteral("h-%1-%2").arg(b.level).arg(hashOf(b.text));
            },
            [](const Paragraph &b) { return QStringLiteral("p-") + hashOf(b.text); },
            [](const CodeBlock &b) {
                return QStringLiteral("code-") + b.language + u'-' + hashOf(b.code);
            },
            [](const Table &b) {
                return QStringLiteral("table-") + b.headers.join(QString()) + u'-'
                    + QString::number(b.rows.size());
            },
            [](const BulletItem &b) {
                return QStringLiteral("bullet-%1-%2").arg(b.indent).arg(hashOf(b.text));
            },
            [](const OrderedItem &b) {
                return QStringLiteral("ordered-") + b.index + u'-' + hashOf(b.text);
            },
            [](const TodoItem &b) {
                return QStringLiteral("todo-")
                    + (b.isDone ? QStringLiteral("true") : QStringLiteral("false")) + u'-'
                    + hashOf(b.text);
            },
            [](const Blockquote &b) { return QStringLiteral("quote-") + hashOf(b.text); },
            [](const Divider &) { return QStringLiteral("divider-") + Uuid::upperCase(); },
        },
        value);
}

QString caseName(MarkdownBlock::Kind kind)
{
    switch (kind) {
    case MarkdownBlock::Kind::heading:
        return QStringLiteral("heading");
    case MarkdownBlock::Kind::paragraph:
        return QStringLiteral("paragraph");
    case MarkdownBlock::Kind::codeBlock:
        return QStringLiteral("codeBlock");
    case MarkdownBlock::Kind::table:
        return QStringLiteral("table");
    case MarkdownBlock::Kind::bulletItem:
        return QStringLiteral("bulletItem");
    case MarkdownBlock::Kind::orderedItem:
        return QStringLiteral("orderedItem");
    case MarkdownBlock::Kind::todoItem:
        return QStringLiteral("todoItem");
    case MarkdownBlock::Kind::blockquote:
        return QStringLiteral("blockquote");
    case MarkdownBlock::Kind::divider:
        return QStringLiteral("divider");
    }
    return QString();
}
