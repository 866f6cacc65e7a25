/*
 * Gives each markdown block an identity built from its kind and content, and each kind its text
 * name. id() visits the variant and joins a prefix for the kind with the fields that tell such
 * blocks apart, long text going in as a hash.
 */
#include "core/markdown/MarkdownBlock.h"
#include "core/EnumText.h"

#include "core/Overloaded.h"

#include "platform/Uuid.h"

#include <QHash>

namespace {

// Stable for the life of the process, which is all the identity needs.
QString hashOf(const QString &text)
{
    // The fixed seed 0 makes equal text give an equal hash on every call.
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
                // Cell text is left out: headers A and B over 3 rows give "table-AB-3", which
                // stays the same while cells change and becomes "table-AB-4" with another row.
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
                // The done state is part of the id, so ticking an item gives it a new one.
                return QStringLiteral("todo-")
                    + (b.isDone ? QStringLiteral("true") : QStringLiteral("false")) + u'-'
                    + hashOf(b.text);
            },
            [](const Blockquote &b) { return QStringLiteral("quote-") + hashOf(b.text); },
            [](const Divider &) { return QStringLiteral("divider-") + Uuid::upperCase(); },
        },
        value);
}

namespace {

// Each text repeats its enumerator's spelling.
constexpr EnumTextRow<MarkdownBlock::Kind> kBlockKindNames[] = {
    { MarkdownBlock::Kind::heading, u"heading" },
    { MarkdownBlock::Kind::paragraph, u"paragraph" },
    { MarkdownBlock::Kind::codeBlock, u"codeBlock" },
    { MarkdownBlock::Kind::table, u"table" },
    { MarkdownBlock::Kind::bulletItem, u"bulletItem" },
    { MarkdownBlock::Kind::orderedItem, u"orderedItem" },
    { MarkdownBlock::Kind::todoItem, u"todoItem" },
    { MarkdownBlock::Kind::blockquote, u"blockquote" },
    { MarkdownBlock::Kind::divider, u"divider" },
};

} // namespace

// The argument's value is not used; its type alone selects this overload among the enums' tables.
EnumTextTable<MarkdownBlock::Kind> enumTextTable(MarkdownBlock::Kind)
{
    return kBlockKindNames;
}
