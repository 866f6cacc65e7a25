#pragma once

#include "core/EnumText.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <variant>

// One block of a Markdown text as the line-based parser reads it. List items are not grouped:
// each item is its own block and nesting shows only in a bullet's indent.
struct MarkdownBlock
{
    enum class Kind {
        heading,
        paragraph,
        codeBlock,
        table,
        bulletItem,
        orderedItem,
        todoItem,
        blockquote,
        divider
    };
    // A kind's case name ("heading", "codeBlock", ...).
    friend EnumTextTable<Kind> enumTextTable(Kind);

    struct Heading
    {
        qint64 level = 1; // 1...6
        QString text;
        bool operator==(const Heading &) const = default;
    };
    struct Paragraph
    {
        QString text; // lines joined with line feeds
        bool operator==(const Paragraph &) const = default;
    };
    struct CodeBlock
    {
        QString language; // may be empty
        QString code; // raw lines joined with line feeds
        bool operator==(const CodeBlock &) const = default;
    };
    struct Table
    {
        QStringList headers;
        QList<QStringList> rows; // may hold more or fewer cells than there are headers
        bool operator==(const Table &) const = default;
    };
    struct BulletItem
    {
        qint64 indent = 0;
        QString text;
        bool operator==(const BulletItem &) const = default;
    };
    struct OrderedItem
    {
        QString index; // the number as written, followed by "."
        QString text;
        bool operator==(const OrderedItem &) const = default;
    };
    struct TodoItem
    {
        bool isDone = false;
        QString text;
        bool operator==(const TodoItem &) const = default;
    };
    struct Blockquote
    {
        QString text; // quoted lines joined with line feeds
        bool operator==(const Blockquote &) const = default;
    };
    struct Divider
    {
        bool operator==(const Divider &) const = default;
    };

    // The alternatives are in the order of Kind.
    using Value = std::variant<Heading, Paragraph, CodeBlock, Table, BulletItem, OrderedItem,
        TodoItem, Blockquote, Divider>;
    Value value;

    Kind kind() const { return static_cast<Kind>(value.index()); }

    template<typename T> const T *as() const { return std::get_if<T>(&value); }

    // A string made of the block's kind and content that tells blocks apart across redraws. Equal
    // blocks share it (a view disambiguates by position); a divider gets a fresh one every time.
    QString id() const;

    bool operator==(const MarkdownBlock &) const = default;
};
