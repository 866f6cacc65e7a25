#pragma once

#include "core/DatabaseManager.h"
#include "features/flowchart/FlowchartDocument.h"
#include "support/StoredRows.h"

#include <QStringList>

#include <sqlite3.h>

// Shared set-up of the flowchart store tests: an empty table, documents with chosen fields and
// rows written the way another program would write them.
namespace FlowchartTest {

using StoredRows::sql;

inline void reset()
{
    StoredRows::clear("flowchart_documents");
}

// Every column of the row as SQLite holds it (the REAL columns as their exact text), so that a
// comparison shows a row that was written again.
inline QStringList rawRow(const QString &id)
{
    return StoredRows::row("SELECT id, title, nodes_json, edges_json, theme_id, quote(created_at), "
                           "quote(updated_at) FROM flowchart_documents WHERE id = ?;",
        id);
}

inline int rowCount()
{
    return StoredRows::count("flowchart_documents");
}

// A row as another writer left it: the texts exactly as given.
inline bool insertRaw(const QString &id, const QString &title, const QString &nodesJson,
    const QString &edgesJson, double updatedAt)
{
    return StoredRows::write("INSERT INTO flowchart_documents (id, title, nodes_json, edges_json, "
                             "theme_id, created_at, updated_at) "
                             "VALUES (?, ?, ?, ?, 'classicLight', ?, ?);",
        id, title, nodesJson, edgesJson, updatedAt, updatedAt);
}

inline FlowchartNode node(const QString &id, double x, double y, double width = 100,
    double height = 50, const QString &text = QString())
{
    FlowchartNode node;
    node.id = id;
    node.text = text.isNull() ? id : text;
    node.x = x;
    node.y = y;
    node.width = width;
    node.height = height;
    return node;
}

inline FlowchartEdge edge(const QString &id, const QString &from, const QString &to)
{
    FlowchartEdge edge;
    edge.id = id;
    edge.fromNodeId = from;
    edge.toNodeId = to;
    return edge;
}

inline FlowchartDocument document(const QString &title, double updatedAt)
{
    FlowchartDocument document;
    document.id = FlowchartDocument::newId();
    document.title = title;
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

// Holds the database's write lock from a second connection, as kelo_host does while it writes,
// and lowers the app connection's busy wait so the refusal comes quickly.
class WriteLock final
{
public:
    WriteLock()
    {
        auto &database = DatabaseManager::shared();
        database.dbQueue.sync([&] { sqlite3_busy_timeout(database.db(), 200); });
        sqlite3_open(database.databaseURL().toUtf8().constData(), &m_db);
        m_locked = sqlite3_exec(m_db, "BEGIN IMMEDIATE;", nullptr, nullptr, nullptr) == SQLITE_OK;
    }
    ~WriteLock()
    {
        release();
        auto &database = DatabaseManager::shared();
        database.dbQueue.sync([&] { DatabaseManager::waitForLocks(database.db()); });
    }
    bool isLocked() const { return m_locked; }
    void release()
    {
        if (m_db) {
            sqlite3_exec(m_db, "ROLLBACK;", nullptr, nullptr, nullptr);
            sqlite3_close(m_db);
            m_db = nullptr;
        }
        m_locked = false;
    }

private:
    sqlite3 *m_db = nullptr;
    bool m_locked = false;
};

} // namespace FlowchartTest
