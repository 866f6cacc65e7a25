#pragma once

#include "features/mindmap/MindMapDocument.h"
#include "support/StoredRows.h"

#include <QStringList>

// Shared set-up of the mind-map tests: trees written compactly, an empty table, rows written as
// another program would write them.
namespace MindMapTest {

// A node with a readable id (its title) and children.
inline MindMapNode tree(const QString &title, const std::vector<MindMapNode> &children = {})
{
    MindMapNode node;
    node.id = title;
    node.title = title;
    node.children = children;
    return node;
}

// The tree's shape as text: "Plan(a(b),c,d)"; notes as [notes] after the title.
inline QString shape(const MindMapNode &node)
{
    QString text = node.title;
    if (node.notes)
        text += QStringLiteral("[") + *node.notes + QStringLiteral("]");
    if (!node.children.empty()) {
        QStringList parts;
        for (const MindMapNode &child : node.children)
            parts << shape(child);
        text += QStringLiteral("(") + parts.join(QLatin1Char(',')) + QStringLiteral(")");
    }
    return text;
}

using StoredRows::sql;

inline void reset()
{
    StoredRows::clear("mindmap_documents");
}

inline int rowCount()
{
    return StoredRows::count("mindmap_documents");
}

// Every column of the row as SQLite holds it, so a comparison shows a row written again.
inline QStringList rawRow(const QString &id)
{
    return StoredRows::row(
        "SELECT id, title, root_node_json, theme_id, quote(node_count), "
        "quote(created_at), quote(updated_at) FROM mindmap_documents WHERE id = ?;",
        id);
}

// A row as another writer left it: the texts exactly as given.
inline bool insertRaw(const QString &id, const QString &title, const QString &json,
    double updatedAt, int nodeCount = 1)
{
    return StoredRows::write("INSERT INTO mindmap_documents (id, title, root_node_json, theme_id, "
                             "node_count, created_at, updated_at) "
                             "VALUES (?, ?, ?, 'warmOrange', ?, ?, ?);",
        id, title, json, nodeCount, updatedAt, updatedAt);
}

inline MindMapDocument document(
    const QString &title, double updatedAt, const MindMapNode &root = {})
{
    MindMapDocument document;
    document.id = MindMapDocument::newId();
    document.title = title;
    document.rootNode = root.id.isEmpty() ? MindMapNode::make(title) : root;
    document.nodeCount = document.rootNode.nodeCount();
    document.createdAt = Date { updatedAt };
    document.updatedAt = Date { updatedAt };
    return document;
}

// The titles of documents or of their summaries, in order.
template<typename Document> QStringList titles(const QList<Document> &documents)
{
    QStringList list;
    for (const Document &document : documents)
        list << document.title;
    return list;
}

} // namespace MindMapTest
