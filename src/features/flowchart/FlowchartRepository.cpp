#include "features/flowchart/FlowchartRepository.h"

#include "core/DocumentTable.h"

#include <QHash>

namespace {

constexpr DocumentTable kTable("FlowchartRepository", "流程图", "flowchart_documents",
    "id, title, nodes_json, edges_json, theme_id, created_at, updated_at");

std::optional<FlowchartDocument> documentFromRow(const SqlStatement &statement)
{
    if (DocumentTable::hasNull(statement, 5))
        return std::nullopt;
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
        kTable.noteUnreadable(document.id, !nodes ? "nodes_json" : "edges_json");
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
    return kTable.fetchAll(m_databaseManager, searchText, documentFromRow);
}

std::optional<FlowchartDocument> FlowchartRepository::fetch(const QString &id) const
{
    return kTable.fetch(m_databaseManager, id, documentFromRow);
}

bool FlowchartRepository::save(const FlowchartDocument &document) const
{
    if (!kTable.mayWrite(document.id, document.isReadOnly, document.hasFiniteNumbers()))
        return false;
    const std::string nodesJson = FlowchartDocument::encodeNodes(document.nodes);
    const std::string edgesJson = FlowchartDocument::encodeEdges(document.edges);
    return kTable.save(m_databaseManager, [&](SqlStatement &statement) {
        statement.bind(1, SqlSteps::nonNull(document.id))
            .bind(2, SqlSteps::nonNull(document.title))
            .bind(3, nodesJson.c_str())
            .bind(4, edgesJson.c_str())
            .bind(5, SqlSteps::nonNull(document.themeId))
            .bind(6, document.createdAt.secondsSince1970)
            .bind(7, document.updatedAt.secondsSince1970);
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
    copy.themeId = original->themeId;
    return DocumentTable::saveCopy(std::move(copy), *original, FlowchartDocument::newId(),
        [this](const FlowchartDocument &stored) { return save(stored); });
}

bool FlowchartRepository::deleteDocument(const QString &id) const
{
    return kTable.deleteDocument(m_databaseManager, id);
}

bool FlowchartRepository::deleteAll() const
{
    return kTable.deleteAll(m_databaseManager);
}

bool FlowchartRepository::seedDemoDocuments() const
{
    const Date now = Date::now();
    const bool personal = save(personalSample(now));
    const bool team = save(teamSample(now));
    return personal && team;
}
