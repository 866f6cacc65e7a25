/*
 * Maps flowchart documents and their list summaries to rows of flowchart_documents, and leaves the
 * reading and writing to the shared DocumentTable helper. Two table descriptions cover the same
 * columns: one fills whole documents, the other keeps only what a list row shows. Decoding marks a
 * document read-only when a node or edge list fails, and both save overloads ask mayWrite about
 * that mark before they write. Duplicating builds a fresh document in memory and stores it through
 * the plain save, while merge is handed to saveMerging as the rule for joining two edits.
 */
#include "features/flowchart/FlowchartRepository.h"

#include "features/flowchart/FlowchartEnums.h"

#include "core/DocumentTable.h"
#include "core/SqlStatement.h"
#include "core/SqlTable.h"

#include <QHash>

namespace {

constexpr DocumentTable kDocuments("FlowchartRepository", "流程图");

// Nodes or lines that do not decode make the document read-only; the first column that failed
// is named.
const SqlTable<&FlowchartDocument::id> kFlowcharts("flowchart_documents", nullptr, "id",
    {
        SqlColumns::text<&FlowchartDocument::title>("title").required(),
        SqlColumn<FlowchartDocument> { "nodes_json",
            [](SqlStatement &statement, int index, const FlowchartDocument &document) {
                statement.bind(index, FlowchartDocument::encodeNodes(document.nodes).c_str());
            },
            [](const SqlStatement &statement, int column, FlowchartDocument &document,
                const char *) {
                const std::string_view text = statement.utf8(column);
                if (const auto nodes = FlowchartDocument::decodeNodes(text.data(), text.size())) {
                    document.nodes = *nodes;
                    return;
                }
                // The node list keeps what it held before, and reading goes on with the next
                // columns. The flag also tells the edge column below that a failure has already
                // been noted.
                document.isReadOnly = true;
                kDocuments.noteUnreadable(document.id, "nodes_json");
            } }
            .required(),
        SqlColumn<FlowchartDocument> { "edges_json",
            [](SqlStatement &statement, int index, const FlowchartDocument &document) {
                statement.bind(index, FlowchartDocument::encodeEdges(document.edges).c_str());
            },
            [](const SqlStatement &statement, int column, FlowchartDocument &document,
                const char *) {
                const std::string_view text = statement.utf8(column);
                if (const auto edges = FlowchartDocument::decodeEdges(text.data(), text.size())) {
                    document.edges = *edges;
                    return;
                }
                // Relies on nodes_json standing before edges_json in this list. When both lists
                // fail, the flag is already set and only nodes_json is noted; when the edges alone
                // fail, edges_json is.
                if (!document.isReadOnly)
                    kDocuments.noteUnreadable(document.id, "edges_json");
                document.isReadOnly = true;
            } }
            .required(),
        SqlColumns::text<&FlowchartDocument::themeId>("theme_id").required(),
        SqlColumns::real<&FlowchartDocument::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&FlowchartDocument::updatedAt>("updated_at"),
    });

// The list reads the columns fetchAll reads and keeps what its rows show: the node and line lists
// as the numbers of nodes and lines they decode to, none for a list that does not decode, as the
// document opens with them.
const SqlTable<&FlowchartSummary::id> kFlowchartList("flowchart_documents", nullptr, "id",
    {
        SqlColumns::text<&FlowchartSummary::title>("title").required(),
        DocumentTable::decodedLength<&FlowchartSummary::nodeCount, &FlowchartDocument::decodeNodes>(
            "nodes_json")
            .required(),
        DocumentTable::decodedLength<&FlowchartSummary::edgeCount, &FlowchartDocument::decodeEdges>(
            "edges_json")
            .required(),
        SqlColumn<FlowchartSummary> { "theme_id", nullptr,
            [](const SqlStatement &statement, int column, FlowchartSummary &summary, const char *) {
                // Built once, when the first theme column is read, and reused for each later row;
                // C++ makes the initialisation of a local static safe across threads.
                static const QStringList themes = [] {
                    QStringList ids;
                    for (FlowchartThemeType theme : EnumText::values<FlowchartThemeType>())
                        ids.append(EnumText::text(theme));
                    return ids;
                }();
                summary.themeId = DocumentTable::sharedText(statement.utf8(column), themes);
            } }
            .required(),
        DocumentTable::unread<FlowchartSummary>("created_at"),
        SqlColumns::real<&FlowchartSummary::updatedAt>("updated_at"),
    });

} // namespace

FlowchartRepository &FlowchartRepository::shared()
{
    // Created at the first call and bound to the shared database manager by reference, so that
    // manager has to outlive it.
    static FlowchartRepository instance(DatabaseManager::shared());
    return instance;
}

FlowchartRepository::FlowchartRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{ }

QList<FlowchartDocument> FlowchartRepository::fetchAll(
    const std::optional<QString> &searchText) const
{
    return kDocuments.fetchAll(m_databaseManager, kFlowcharts, searchText);
}

QList<FlowchartSummary> FlowchartRepository::fetchSummaries(
    const std::optional<QString> &searchText) const
{
    return kDocuments.fetchAll(m_databaseManager, kFlowchartList, searchText);
}

std::optional<FlowchartDocument> FlowchartRepository::fetchNewest(
    const std::optional<QString> &searchText) const
{
    return kDocuments.fetchNewest(m_databaseManager, kFlowcharts, searchText);
}

qsizetype FlowchartRepository::count() const
{
    return kDocuments.count(m_databaseManager, kFlowcharts);
}

std::optional<FlowchartDocument> FlowchartRepository::fetch(const QString &id) const
{
    return kDocuments.fetch(m_databaseManager, kFlowcharts, id);
}

bool FlowchartRepository::save(const FlowchartDocument &document) const
{
    // Has to come before the write: a read-only document holds only what could be decoded, and
    // saving it would replace the stored text with that remainder.
    if (!kDocuments.mayWrite(document.id, document.isReadOnly, document.hasFiniteNumbers()))
        return false;
    return kDocuments.save(m_databaseManager, kFlowcharts, document);
}

std::optional<ThreeWayMerge::Saved<FlowchartDocument>> FlowchartRepository::save(
    const FlowchartDocument &document, const FlowchartDocument &loaded) const
{
    // Same refusal as in the plain save, reported here as nothing instead of false. The id passed
    // below is drawn on every call, so it is ready if the other writer's flowchart has to be kept
    // as a new one.
    if (!kDocuments.mayWrite(document.id, document.isReadOnly, document.hasFiniteNumbers()))
        return std::nullopt;
    return kDocuments.saveMerging(
        m_databaseManager, kFlowcharts, document, loaded, FlowchartDocument::newId(), merge);
}

FlowchartDocument FlowchartRepository::merge(const FlowchartDocument &base,
    const FlowchartDocument &mine, const FlowchartDocument &theirs, ThreeWayMerge::Outcome &outcome)
{
    const auto idOf = [](const auto &item) { return item.id; };
    // Starting from this side means that fields not set below, such as the id and updatedAt, keep
    // this side's values.
    FlowchartDocument merged = mine;
    merged.title = ThreeWayMerge::value(base.title, mine.title, theirs.title, outcome);
    merged.themeId = ThreeWayMerge::value(base.themeId, mine.themeId, theirs.themeId, outcome);
    merged.nodes = ThreeWayMerge::byId(base.nodes, mine.nodes, theirs.nodes, idOf, outcome);
    merged.edges = ThreeWayMerge::byId(base.edges, mine.edges, theirs.edges, idOf, outcome);
    // An edge kept from this side keeps its nodes, which they may have deleted.
    for (const FlowchartEdge &edge : std::as_const(merged.edges)) {
        // For example, this side adds an edge from A to B while the other side deletes B. If the
        // merged nodes lack B, it is appended again from this side and the outcome is marked as
        // conflicted. An end that this side does not know either is left as it is.
        for (const QString &end : { edge.fromNodeId, edge.toNodeId }) {
            const FlowchartNode *node = mine.node(end);
            // Looking in merged each time keeps a node from being appended twice when several
            // edges share it.
            if (node && !merged.node(end)) {
                merged.nodes.append(*node);
                outcome.conflicted = true;
            }
        }
    }
    // An update leaves the created_at column alone, so the merged document takes the date from the
    // other side rather than one the row would not hold.
    merged.createdAt = theirs.createdAt;
    return merged;
}

std::optional<FlowchartDocument> FlowchartRepository::duplicate(const QString &id) const
{
    const std::optional<FlowchartDocument> original = fetch(id);
    if (!original || original->isReadOnly)
        return std::nullopt;

    FlowchartDocument copy;
    // Old node id to new node id. It must be complete before the edges are copied, because they
    // find their new ends through it; if two nodes shared an id, the later one would win.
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
        // An edge from n1 to n9 is dropped when no node n9 was copied, since its end would have no
        // new id to point to.
        if (from == newNodeIds.constEnd() || to == newNodeIds.constEnd())
            continue;
        FlowchartEdge edgeCopy = edge;
        edgeCopy.id = FlowchartDocument::newId();
        edgeCopy.fromNodeId = *from;
        edgeCopy.toNodeId = *to;
        copy.edges.append(edgeCopy);
    }
    copy.themeId = original->themeId;
    // The copy has no title or dates yet, so the original goes along with it. Storing through the
    // one-argument save keeps its check for finite numbers in force.
    return DocumentTable::saveCopy(std::move(copy), *original, FlowchartDocument::newId(),
        [this](const FlowchartDocument &stored) { return save(stored); });
}

bool FlowchartRepository::deleteDocument(const QString &id) const
{
    return kDocuments.deleteDocument(m_databaseManager, kFlowcharts, id);
}

bool FlowchartRepository::deleteAll() const
{
    return kDocuments.deleteAll(m_databaseManager, kFlowcharts);
}

bool FlowchartRepository::seedDemoDocuments() const
{
    // One time for both samples, so that the distance between their dates is exactly the hour
    // teamSample subtracts.
    const Date now = Date::now();
    // Both saves run before the results are joined, so a failure of the first does not skip the
    // second. A false result can therefore still leave one sample stored.
    const bool personal = save(personalSample(now));
    const bool team = save(teamSample(now));
    return personal && team;
}
