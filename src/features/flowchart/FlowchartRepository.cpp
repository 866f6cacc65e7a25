#include "features/flowchart/FlowchartRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "platform/Log.h"

#include <sqlite3.h>

#include <QHash>

namespace {

constexpr auto kComponent = "FlowchartRepository";
constexpr SqlSteps kSql(kComponent);

const char kSelect[] = "SELECT id, title, nodes_json, edges_json, theme_id, created_at, updated_at "
                       "FROM flowchart_documents";
const char kTitleFilter[] = " WHERE title LIKE ?";
const char kNewestFirst[] = " ORDER BY updated_at DESC;";

const char kSelectOne[] = "SELECT id, title, nodes_json, edges_json, theme_id, created_at, "
                          "updated_at FROM flowchart_documents WHERE id = ? LIMIT 1;";

const char kUpsert[] = "INSERT INTO flowchart_documents (id, title, nodes_json, edges_json, "
                       "theme_id, created_at, updated_at)\n"
                       "VALUES (?, ?, ?, ?, ?, ?, ?)\n"
                       "ON CONFLICT(id) DO UPDATE SET\n"
                       "    title = excluded.title,\n"
                       "    nodes_json = excluded.nodes_json,\n"
                       "    edges_json = excluded.edges_json,\n"
                       "    theme_id = excluded.theme_id,\n"
                       "    updated_at = excluded.updated_at;";

const char kDelete[] = "DELETE FROM flowchart_documents WHERE id = ?;";
const char kDeleteAll[] = "DELETE FROM flowchart_documents;";

std::optional<FlowchartDocument> documentFromRow(const SqlStatement &statement)
{
    for (int column = 0; column <= 4; ++column) {
        if (statement.isNull(column))
            return std::nullopt;
    }
    FlowchartDocument document;
    document.id = statement.text(0);
    document.title = statement.text(1);
    document.themeId = statement.text(4);
    document.createdAt = Date { statement.real(5) };
    document.updatedAt = Date { statement.real(6) };

    const std::string_view nodesText = statement.utf8(2);
    const auto nodes = FlowchartDocument::decodeNodes(nodesText.data(), nodesText.size());
    const std::string_view edgesText = statement.utf8(3);
    const auto edges = FlowchartDocument::decodeEdges(edgesText.data(), edgesText.size());
    if (nodes)
        document.nodes = *nodes;
    if (edges)
        document.edges = *edges;
    if (!nodes || !edges) {
        document.isReadOnly = true;
        Log::warning(kComponent,
            QStringLiteral("流程图 %1 的 %2 无法解析，以只读方式读取")
                .arg(document.id,
                    !nodes ? QStringLiteral("nodes_json") : QStringLiteral("edges_json")));
    }
    return document;
}

} // namespace

FlowchartRepository &FlowchartRepository::shared()
{
    static FlowchartRepository instance(DatabaseManager::shared());
    return instance;
}

FlowchartRepository::FlowchartRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{ }

QList<FlowchartDocument> FlowchartRepository::fetchAll(
    const std::optional<QString> &searchText) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return {};
    const bool filtered = searchText && !searchText->trimmed().isEmpty();
    QByteArray sql(kSelect);
    if (filtered)
        sql += kTitleFilter;
    sql += kNewestFirst;
    return m_databaseManager.dbQueue.sync([&] {
        QList<FlowchartDocument> documents;
        SqlStatement statement(db, sql.constData());
        if (!kSql.prepared(statement, "读取流程图列表失败"))
            return documents;
        if (filtered)
            statement.bind(1, QStringLiteral("%") + *searchText + QStringLiteral("%"));
        while (statement.step()) {
            if (auto document = documentFromRow(statement))
                documents.append(std::move(*document));
        }
        return documents;
    });
}

std::optional<FlowchartDocument> FlowchartRepository::fetch(const QString &id) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) -> std::optional<FlowchartDocument> {
        SqlStatement statement(db, kSelectOne);
        if (!kSql.prepared(statement, "读取流程图失败"))
            return std::nullopt;
        statement.bind(1, SqlSteps::nonNull(id));
        if (!statement.step())
            return std::nullopt;
        return documentFromRow(statement);
    });
}

bool FlowchartRepository::save(const FlowchartDocument &document) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    if (document.isReadOnly) {
        Log::failure(
            kComponent, QStringLiteral("流程图 %1 的存储数据无法读取，拒绝覆盖").arg(document.id));
        return false;
    }
    // JSON has no form for infinities or NaN: refuse before anything is encoded.
    if (!document.hasFiniteNumbers()) {
        Log::failure(
            kComponent, QStringLiteral("流程图 %1 含有非有限数值，拒绝保存").arg(document.id));
        return false;
    }
    const std::string nodesJson = FlowchartDocument::encodeNodes(document.nodes);
    const std::string edgesJson = FlowchartDocument::encodeEdges(document.edges);
    return m_databaseManager.dbQueue.sync([&] {
        SqlStatement statement(db, kUpsert);
        if (!kSql.prepared(statement, "保存流程图失败"))
            return false;
        statement.bind(1, SqlSteps::nonNull(document.id))
            .bind(2, SqlSteps::nonNull(document.title))
            .bind(3, nodesJson.c_str())
            .bind(4, edgesJson.c_str())
            .bind(5, SqlSteps::nonNull(document.themeId))
            .bind(6, document.createdAt.secondsSince1970)
            .bind(7, document.updatedAt.secondsSince1970);
        return kSql.executed(statement, "保存流程图失败");
    });
}

std::optional<FlowchartDocument> FlowchartRepository::duplicate(const QString &id) const
{
    const std::optional<FlowchartDocument> original = fetch(id);
    if (!original || original->isReadOnly)
        return std::nullopt;

    FlowchartDocument copy;
    QHash<QString, QString> newNodeIds;
    for (const FlowchartNode &node : original->nodes) {
        FlowchartNode nodeCopy = node;
        nodeCopy.id = FlowchartDocument::newId();
        newNodeIds.insert(node.id, nodeCopy.id);
        copy.nodes.append(nodeCopy);
    }
    for (const FlowchartEdge &edge : original->edges) {
        const auto from = newNodeIds.constFind(edge.fromNodeId);
        const auto to = newNodeIds.constFind(edge.toNodeId);
        if (from == newNodeIds.constEnd() || to == newNodeIds.constEnd())
            continue;
        FlowchartEdge edgeCopy = edge;
        edgeCopy.id = FlowchartDocument::newId();
        edgeCopy.fromNodeId = *from;
        edgeCopy.toNodeId = *to;
        copy.edges.append(edgeCopy);
    }
    copy.id = FlowchartDocument::newId();
    copy.title = original->title + QStringLiteral(" (副本)");
    copy.themeId = original->themeId;
    copy.createdAt = Date::now();
    copy.updatedAt = copy.createdAt;
    if (!save(copy))
        return std::nullopt;
    return copy;
}

bool FlowchartRepository::deleteDocument(const QString &id) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        SqlStatement statement(db, kDelete);
        if (!kSql.prepared(statement, "删除流程图失败"))
            return false;
        statement.bind(1, SqlSteps::nonNull(id));
        return kSql.executed(statement, "删除流程图失败");
    });
}

bool FlowchartRepository::deleteAll() const
{
    return m_databaseManager.dbQueue.sync(
        [&] { return m_databaseManager.execute(QString::fromLatin1(kDeleteAll)); });
}

bool FlowchartRepository::seedDemoDocuments() const
{
    const Date now = Date::now();
    const bool personal = save(personalSample(now));
    const bool team = save(teamSample(now));
    return personal && team;
}
