/*
 * Stores mind maps as table rows and reads them back through two column maps of the same table:
 * one yields whole documents, the other light rows for the list. Both upserts check the read-only
 * flag, which the tree's reader sets when it cannot decode the text, before anything is saved. An
 * upsert that also gets the document as loaded hands merge to the table. There the trees become
 * flat records of node and parent id, are merged by id and are built up again.
 */
#include "features/mindmap/MindMapRepository.h"

#include "features/mindmap/MindMapTheme.h"

#include "core/DocumentTable.h"
#include "core/SqlStatement.h"
#include "core/SqlTable.h"

#include <QHash>
#include <QSet>

#include <algorithm>
#include <functional>
#include <limits>

namespace {

constexpr DocumentTable kDocuments("MindMapRepository", "导图");

// A tree that does not decode reads as one node titled like the document, read-only.
const SqlTable<&MindMapDocument::id> kMindMaps("mindmap_documents", nullptr, "id",
    {
        SqlColumns::text<&MindMapDocument::title>("title").required(),
        SqlColumn<MindMapDocument> { "root_node_json",
            [](SqlStatement &statement, int index, const MindMapDocument &document) {
                statement.bind(index, document.rootNode.toJSONString().c_str());
            },
            [](const SqlStatement &statement, int column, MindMapDocument &document, const char *) {
                std::optional<MindMapNode> tree
                    = MindMapNode::fromJSONString(std::string(statement.utf8(column)));
                if (tree) {
                    document.rootNode = std::move(*tree);
                    return;
                }
                // Takes the title read just before, so the title's column must stay ahead of this
                // one.
                document.rootNode = MindMapNode::make(document.title);
                document.isReadOnly = true;
                kDocuments.noteUnreadable(document.id, "root_node_json");
            } }
            .required(),
        SqlColumns::text<&MindMapDocument::themeId>("theme_id").required(),
        // The tree's count, whatever the record says.
        SqlColumn<MindMapDocument> { "node_count",
            [](SqlStatement &statement, int index, const MindMapDocument &document) {
                const qint64 count = document.rootNode.nodeCount();
                // A count beyond the range of int is stored as the largest int instead of wrapping
                // to a negative, which would read as not stored.
                statement.bind(
                    index, int(std::min<qint64>(count, std::numeric_limits<int>::max())));
            },
            [](const SqlStatement &statement, int column, MindMapDocument &document, const char *) {
                document.nodeCount = int(statement.integer(column));
            } },
        SqlColumns::real<&MindMapDocument::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&MindMapDocument::updatedAt>("updated_at"),
    });

// The list reads the columns fetchAll reads and keeps what its rows show; the tree is decoded
// only for a row whose stored node count is below 1 (the count then is the tree's, 1 for a tree
// that does not decode).
constexpr int kListedTreeColumn = 2; // root_node_json, after id and title
// The columns stand in the same order as in kMindMaps. The tree's entry is unread but must keep
// its place, because the count's reader fetches the text by kListedTreeColumn. Moving a column
// before it means changing that index.
const SqlTable<&MindMapSummary::id> kMindMapList("mindmap_documents", nullptr, "id",
    {
        SqlColumns::text<&MindMapSummary::title>("title").required(),
        DocumentTable::unread<MindMapSummary>("root_node_json").required(),
        SqlColumn<MindMapSummary> { "theme_id", nullptr,
            [](const SqlStatement &statement, int column, MindMapSummary &summary, const char *) {
                // Built once, when the first row is read, and used for every later row.
                static const QStringList themes = [] {
                    QStringList ids;
                    for (MindMapThemeType theme : EnumText::values<MindMapThemeType>())
                        ids.append(EnumText::text(theme));
                    return ids;
                }();
                summary.themeId = DocumentTable::sharedText(statement.utf8(column), themes);
            } }
            .required(),
        SqlColumn<MindMapSummary> { "node_count", nullptr,
            [](const SqlStatement &statement, int column, MindMapSummary &summary, const char *) {
                summary.nodeCount = int(statement.integer(column));
                if (summary.nodeCount >= 1)
                    return;
                const std::optional<MindMapNode> tree
                    = MindMapNode::fromJSONString(std::string(statement.utf8(kListedTreeColumn)));
                summary.nodeCount = tree ? tree->nodeCount() : 1;
            } },
        DocumentTable::unread<MindMapSummary>("created_at"),
        SqlColumns::real<&MindMapSummary::updatedAt>("updated_at"),
    });

// One node of a tree without its children, and its parent's id (empty for the root).
struct FlatMindMapNode
{
    QString parentId;
    MindMapNode node;
    // The parent's id takes part, so a node that moved differs from its base record just as a
    // renamed one does. The node's child list is empty here, so a change further down does not
    // make its ancestors differ.
    bool operator==(const FlatMindMapNode &) const = default;
};

// Appends a node before its children, and the children in their order. The list's order is thus
// the only record of how siblings follow one another, and merge relies on it when it builds the
// tree.
void flattenMindMap(const MindMapNode &node, const QString &parentId, QList<FlatMindMapNode> &flat)
{
    // Copied field by field to leave the children out. A new field of MindMapNode must be added
    // here, or merging resets it to its default.
    MindMapNode alone;
    alone.id = node.id;
    alone.title = node.title;
    alone.notes = node.notes;
    alone.isCollapsed = node.isCollapsed;
    alone.colorHex = node.colorHex;
    alone.otherFields = node.otherFields;
    flat.append({ parentId, std::move(alone) });
    for (const MindMapNode &child : node.children)
        flattenMindMap(child, node.id, flat);
}

QList<FlatMindMapNode> flatMindMap(const MindMapNode &root)
{
    QList<FlatMindMapNode> flat;
    flattenMindMap(root, QString(), flat);
    return flat;
}

// A stored node count below 1 reads as the tree's in a listing.
void countNodesWhenUnstored(MindMapDocument &document)
{
    if (document.nodeCount < 1)
        document.nodeCount = document.rootNode.nodeCount();
}

} // namespace

MindMapRepository &MindMapRepository::shared()
{
    static MindMapRepository instance(DatabaseManager::shared());
    return instance;
}

// Holds a reference only, so the manager has to outlive the repository.
MindMapRepository::MindMapRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{ }

QList<MindMapDocument> MindMapRepository::fetchAll(const std::optional<QString> &searchText) const
{
    QList<MindMapDocument> documents
        = kDocuments.fetchAll(m_databaseManager, kMindMaps, searchText);
    for (MindMapDocument &document : documents)
        countNodesWhenUnstored(document);
    return documents;
}

std::optional<MindMapDocument> MindMapRepository::fetchNewest(
    const std::optional<QString> &searchText) const
{
    std::optional<MindMapDocument> newest
        = kDocuments.fetchNewest(m_databaseManager, kMindMaps, searchText);
    if (newest)
        countNodesWhenUnstored(*newest);
    return newest;
}

QList<MindMapSummary> MindMapRepository::fetchSummaries(
    const std::optional<QString> &searchText) const
{
    return kDocuments.fetchAll(m_databaseManager, kMindMapList, searchText);
}

qsizetype MindMapRepository::count() const
{
    return kDocuments.count(m_databaseManager, kMindMaps);
}

std::optional<MindMapDocument> MindMapRepository::fetch(const QString &id) const
{
    return kDocuments.fetch(m_databaseManager, kMindMaps, id);
}

bool MindMapRepository::upsert(const MindMapDocument &document) const
{
    if (!kDocuments.mayWrite(document.id, document.isReadOnly))
        return false;
    return kDocuments.save(m_databaseManager, kMindMaps, document);
}

std::optional<ThreeWayMerge::Saved<MindMapDocument>> MindMapRepository::upsert(
    const MindMapDocument &document, const MindMapDocument &loaded) const
{
    if (!kDocuments.mayWrite(document.id, document.isReadOnly))
        return std::nullopt;
    // A fresh id is made on each call, ready for the case where the other writer's mind map has to
    // be kept as a document of its own.
    return kDocuments.saveMerging(
        m_databaseManager, kMindMaps, document, loaded, MindMapDocument::newId(), merge);
}

MindMapDocument MindMapRepository::merge(const MindMapDocument &base, const MindMapDocument &mine,
    const MindMapDocument &theirs, ThreeWayMerge::Outcome &outcome)
{
    // Whatever is not assigned below, such as the id and updatedAt, stays as on this side.
    MindMapDocument merged = mine;
    merged.title = ThreeWayMerge::value(base.title, mine.title, theirs.title, outcome);
    merged.themeId = ThreeWayMerge::value(base.themeId, mine.themeId, theirs.themeId, outcome);
    merged.otherFields
        = ThreeWayMerge::value(base.otherFields, mine.otherFields, theirs.otherFields, outcome);
    // Taken from their side without comparing, so a difference in this date is no conflict.
    merged.createdAt = theirs.createdAt;

    const QList<FlatMindMapNode> nodes = ThreeWayMerge::byId(
        flatMindMap(base.rootNode), flatMindMap(mine.rootNode), flatMindMap(theirs.rootNode),
        [](const FlatMindMapNode &flat) { return flat.node.id; }, outcome);
    // Points into nodes, which must stay unchanged until the tree is built. Of several records
    // with one id the first counts.
    QHash<QString, const FlatMindMapNode *> byId;
    for (const FlatMindMapNode &flat : nodes) {
        if (!byId.contains(flat.node.id))
            byId.insert(flat.node.id, &flat);
    }
    // Child ids by parent, in the order of the merged list. The root and nodes whose parent is
    // gone are left out; the latter are picked up by the last loop.
    QHash<QString, QStringList> children;
    for (const FlatMindMapNode &flat : nodes) {
        if (flat.node.id != mine.rootNode.id && byId.contains(flat.parentId))
            children[flat.parentId].append(flat.node.id);
    }
    QSet<QString> placed;
    const std::function<MindMapNode(const QString &)> build = [&](const QString &id) {
        // Marked before going down, which ends a loop: with A under B and B under A, building A
        // builds B, and B finds A already placed. It also keeps a repeated id from appearing
        // twice.
        placed.insert(id);
        MindMapNode node = byId.value(id)->node;
        for (const QString &child : children.value(id)) {
            if (!placed.contains(child))
                node.children.push_back(build(child));
        }
        return node;
    };
    if (!byId.contains(mine.rootNode.id))
        return merged; // a tree without its root is no tree: this side's stays
    merged.rootNode = build(mine.rootNode.id);
    // Nodes not reached: their parent is gone, or moves on both sides made a loop.
    for (const FlatMindMapNode &flat : nodes) {
        // With A and B under each other and A listed first, A goes under the root with B still its
        // child; B is then placed and skipped. A root of theirs with another id than this side's
        // ends up here too.
        if (!placed.contains(flat.node.id)) {
            merged.rootNode.children.push_back(build(flat.node.id));
            outcome.conflicted = true;
        }
    }
    merged.nodeCount = merged.rootNode.nodeCount();
    return merged;
}

std::optional<MindMapDocument> MindMapRepository::duplicateDocument(const QString &id) const
{
    const std::optional<MindMapDocument> original = fetch(id);
    if (!original || original->isReadOnly)
        return std::nullopt;
    MindMapDocument copy = *original;
    // The nodes get new ids before saving, so the copy shares none with the original.
    copy.rootNode.regenerateIds();
    return DocumentTable::saveCopy(std::move(copy), *original, MindMapDocument::newId(),
        [this](const MindMapDocument &stored) { return upsert(stored); });
}

bool MindMapRepository::deleteDocument(const QString &id) const
{
    return kDocuments.deleteDocument(m_databaseManager, kMindMaps, id);
}

bool MindMapRepository::deleteAll() const
{
    return kDocuments.deleteAll(m_databaseManager, kMindMaps);
}

bool MindMapRepository::seedDemoDocuments() const
{
    const Date now = Date::now();
    // Each result is taken before the two are combined, so a failure of the first sample does not
    // keep the second from being stored.
    const bool first = upsert(efficiencySample(now));
    const bool second = upsert(growthSample(now));
    return first && second;
}
