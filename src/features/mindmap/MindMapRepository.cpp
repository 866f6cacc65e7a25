#include "features/mindmap/MindMapRepository.h"

#include "core/DocumentTable.h"

#include <algorithm>
#include <limits>

namespace {

constexpr DocumentTable kTable("MindMapRepository", "导图", "mindmap_documents",
    "id, title, root_node_json, theme_id, node_count, created_at, updated_at");

enum class CountRule { atLeastOne, asStored };

std::optional<MindMapDocument> documentFromRow(const SqlStatement &statement, CountRule rule)
{
    if (DocumentTable::hasNull(statement, 4))
        return std::nullopt;
    MindMapDocument document;
    document.id = statement.text(0);
    document.title = statement.text(1);
    document.themeId = statement.text(3);
    document.nodeCount = int(statement.integer(4));
    document.createdAt = Date { statement.real(5) };
    document.updatedAt = Date { statement.real(6) };

    std::optional<MindMapNode> tree = MindMapNode::fromJSONString(std::string(statement.utf8(2)));
    if (tree) {
        document.rootNode = std::move(*tree);
    } else {
        document.rootNode = MindMapNode::make(document.title);
        document.isReadOnly = true;
        kTable.noteUnreadable(document.id, "root_node_json");
    }
    if (rule == CountRule::atLeastOne && document.nodeCount < 1)
        document.nodeCount = document.rootNode.nodeCount();
    return document;
}

} // namespace

MindMapRepository &MindMapRepository::shared()
{
    static MindMapRepository instance(DatabaseManager::shared());
    return instance;
}

MindMapRepository::MindMapRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{ }

QList<MindMapDocument> MindMapRepository::fetchAll(const std::optional<QString> &searchText) const
{
    return kTable.fetchAll(m_databaseManager, searchText, [](const SqlStatement &statement) {
        return documentFromRow(statement, CountRule::atLeastOne);
    });
}

std::optional<MindMapDocument> MindMapRepository::fetch(const QString &id) const
{
    return kTable.fetch(m_databaseManager, id, [](const SqlStatement &statement) {
        return documentFromRow(statement, CountRule::asStored);
    });
}

bool MindMapRepository::upsert(const MindMapDocument &document) const
{
    if (!kTable.mayWrite(document.id, document.isReadOnly))
        return false;
    const std::string json = document.rootNode.toJSONString();
    const qint64 count = document.rootNode.nodeCount();
    const int storedCount = int(std::min<qint64>(count, std::numeric_limits<int>::max()));
    return kTable.save(m_databaseManager, [&](SqlStatement &statement) {
        statement.bind(1, SqlSteps::nonNull(document.id))
            .bind(2, SqlSteps::nonNull(document.title))
            .bind(3, json.c_str())
            .bind(4, SqlSteps::nonNull(document.themeId))
            .bind(5, storedCount)
            .bind(6, document.createdAt.secondsSince1970)
            .bind(7, document.updatedAt.secondsSince1970);
    });
}

std::optional<MindMapDocument> MindMapRepository::duplicateDocument(const QString &id) const
{
    const std::optional<MindMapDocument> original = fetch(id);
    if (!original || original->isReadOnly)
        return std::nullopt;
    MindMapDocument copy = *original;
    copy.rootNode.regenerateIds();
    return DocumentTable::saveCopy(std::move(copy), *original, MindMapDocument::newId(),
        [this](const MindMapDocument &stored) { return upsert(stored); });
}

bool MindMapRepository::deleteDocument(const QString &id) const
{
    return kTable.deleteDocument(m_databaseManager, id);
}

bool MindMapRepository::deleteAll() const
{
    return kTable.deleteAll(m_databaseManager);
}

bool MindMapRepository::seedDemoDocuments() const
{
    const Date now = Date::now();
    const bool first = upsert(efficiencySample(now));
    const bool second = upsert(growthSample(now));
    return first && second;
}
