// kelo-probe verbs of the Markdown reader: the blocks the parser makes from a file's text.
#include "Probe.h"

#include "core/markdown/MarkdownParser.h"

#include <QFile>

namespace MarkdownVerbs {

// Reads one file as UTF-8, has the parser split the text into blocks and prints them as a JSON
// array in the parser's order. Each block becomes an object that starts with its kind, followed by
// the fields of its own type. Lists start as explicit arrays, so an empty file or a table without
// rows prints [] where a default JSON value would print null.
nlohmann::ordered_json strings(const QStringList &list)
{
    auto array = nlohmann::ordered_json::array();
    for (const QString &text : list)
        array.push_back(Probe::utf8(text));
    return array;
}

nlohmann::ordered_json blockJson(const MarkdownBlock &block)
{
    // A block whose type has no branch below still prints, with its kind alone.
    nlohmann::ordered_json json { { "kind", Probe::utf8(EnumText::text(block.kind())) } };
    // as gives null for a block of another type, so the chain stops at the matching one; each b
    // hides the null one before it.
    if (const auto *b = block.as<MarkdownBlock::Heading>()) {
        json["level"] = b->level;
        json["text"] = Probe::utf8(b->text);
    } else if (const auto *b = block.as<MarkdownBlock::Paragraph>()) {
        json["text"] = Probe::utf8(b->text);
    } else if (const auto *b = block.as<MarkdownBlock::CodeBlock>()) {
        json["language"] = Probe::utf8(b->language);
        json["code"] = Probe::utf8(b->code);
    } else if (const auto *b = block.as<MarkdownBlock::Table>()) {
        json["headers"] = strings(b->headers);
        auto rows = nlohmann::ordered_json::array();
        for (const QStringList &row : b->rows)
            rows.push_back(strings(row));
        json["rows"] = rows;
    } else if (const auto *b = block.as<MarkdownBlock::BulletItem>()) {
        json["indent"] = b->indent;
        json["text"] = Probe::utf8(b->text);
    } else if (const auto *b = block.as<MarkdownBlock::OrderedItem>()) {
        // The item's number is text here, unlike a heading's level, so it prints as a JSON string.
        json["index"] = Probe::utf8(b->index);
        json["text"] = Probe::utf8(b->text);
    } else if (const auto *b = block.as<MarkdownBlock::TodoItem>()) {
        json["isDone"] = b->isDone;
        json["text"] = Probe::utf8(b->text);
    } else if (const auto *b = block.as<MarkdownBlock::Blockquote>()) {
        json["text"] = Probe::utf8(b->text);
    }
    return json;
}

const ProbeVerb kMarkdown { "markdown", "markdown FILE",
    [](const QStringList &args) {
        if (args.size() != 1)
            return Probe::fail(QStringLiteral("usage: markdown FILE"));
        QFile file(args.first());
        if (!file.open(QIODevice::ReadOnly))
            return Probe::fail(
                QStringLiteral("cannot read %1: %2").arg(args.first(), file.errorString()));
        // Bytes that are not valid UTF-8 become replacement characters and do not stop the verb.
        const QString text = QString::fromUtf8(file.readAll());
        auto blocks = nlohmann::ordered_json::array();
        for (const MarkdownBlock &block : MarkdownParser::parseBlocks(text))
            blocks.push_back(blockJson(block));
        Probe::print(blocks);
        return 0;
    } };

} // namespace MarkdownVerbs
