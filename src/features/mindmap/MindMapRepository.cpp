#include "features/mindmap/MindMapRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "platform/Log.h"

#include <sqlite3.h>

#include <limits>

namespace {

constexpr auto kComponent = "MindMapRepository";
constexpr SqlSteps kSql(kComponent);

const char kSelect[] = "SELECT id, title, root_node_json, theme_id, node_count, created_at, "
                       "updated_at FROM mindmap_documents";
const char kTitleFilter[] = " WHERE title LIKE ?";
const char kNewestFirst[] = " ORDER BY updated_at DESC;";
const char kSelectOne[] = "SELECT id, title, root_node_json, theme_id, node_count, created_at, "
                          "updated_at FROM mindmap_documents WHERE id = ? LIMIT 1;";
const char kUpsert[]
    = "INSERT INTO mindmap_documents (id, title, root_node_json, theme_id, node_count, "
      "created_at, updated_at)\n"
      "VALUES (?, ?, ?, ?, ?, ?, ?)\n"
      "ON CONFLICT(id) DO UPDATE SET\n"
      "    title = excluded.title,\n"
      "    root_node_json = excluded.root_node_json,\n"
      "    theme_id = excluded.theme_id,\n"
      "    node_count = excluded.node_count,\n"
      "    updated_at = excluded.updated_at;";
const char kDelete[] = "DELETE FROM mindmap_documents WHERE id = ?;";

enum class CountRule { atLeastOne, asStored };

std::optional<MindMapDocument> documentFromRow(const SqlStatement &statement, CountRule rule)
{
    for (int column = 0; column <= 3; ++column) {
        if (statement.isNull(column))
            return std::nullopt;
    }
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
        Log::warning(kComponent,
            QStringLiteral("导图 %1 的 root_node_json 无法解析，以只读方式读取").arg(document.id));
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
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return {};
    const bool filtered = searchText && !searchText->trimmed().isEmpty();
    QByteArray sql(kSelect);
    if (filtered)
        sql += kTitleFilter;
    sql += kNewestFirst;
    return m_databaseManager.dbQueue.sync([&] {
        QList<MindMapDocument> documents;
        SqlStatement statement(db, sql.constData());
        if (!kSql.prepared(statement, "读取导图列表失败"))
            return documents;
        if (filtered)
            statement.bind(1, QStringLiteral("%") + *searchText + QStringLiteral("%"));
        while (statement.step()) {
            if (auto document = documentFromRow(statement, CountRule::atLeastOne))
                documents.append(std::move(*document));
        }
        return documents;
    });
}

std::optional<MindMapDocument> MindMapRepository::fetch(const QString &id) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) -> std::optional<MindMapDocument> {
        SqlStatement statement(db, kSelectOne);
        if (!kSql.prepared(statement, "读取导图失败"))
            return std::nullopt;
        statement.bind(1, SqlSteps::nonNull(id));
        if (!statement.step())
            return std::nullopt;
        return documentFromRow(statement, CountRule::asStored);
    });
}

bool MindMapRepository::upsert(const MindMapDocument &document) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    if (document.isReadOnly) {
        Log::failure(
            kComponent, QStringLiteral("导图 %1 的存储数据无法读取，拒绝覆盖").arg(document.id));
        return false;
    }
    const std::string json = document.rootNode.toJSONString();
    const qint64 count = document.rootNode.nodeCount();
    const int storedCount = int(std::min<qint64>(count, std::numeric_limits<int>::max()));
    return m_databaseManager.dbQueue.sync([&] {
        SqlStatement statement(db, kUpsert);
        if (!kSql.prepared(statement, "保存导图失败"))
            return false;
        statement.bind(1, SqlSteps::nonNull(document.id))
            .bind(2, SqlSteps::nonNull(document.title))
            .bind(3, json.c_str())
            .bind(4, SqlSteps::nonNull(document.themeId))
            .bind(5, storedCount)
            .bind(6, document.createdAt.secondsSince1970)
            .bind(7, document.updatedAt.secondsSince1970);
        return kSql.executed(statement, "保存导图失败");
    });
}

std::optional<MindMapDocument> MindMapRepository::duplicateDocument(const QString &id) const
{
    const std::optional<MindMapDocument> original = fetch(id);
    if (!original || original->isReadOnly)
        return std::nullopt;
    MindMapDocument copy = *original;
    copy.rootNode.regenerateIds();
    copy.id = MindMapDocument::newId();
    copy.title = original->title + QStringLiteral(" (副本)");
    copy.createdAt = Date::now();
    copy.updatedAt = copy.createdAt;
    if (!upsert(copy))
        return std::nullopt;
    return copy;
}

bool MindMapRepository::deleteDocument(const QString &id) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        SqlStatement statement(db, kDelete);
        if (!kSql.prepared(statement, "删除导图失败"))
            return false;
        statement.bind(1, SqlSteps::nonNull(id));
        return kSql.executed(statement, "删除导图失败");
    });
}

bool MindMapRepository::seedDemoDocuments() const
{
    const Date now = Date::now();
    const bool first = upsert(efficiencySample(now));
    const bool second = upsert(growthSample(now));
    return first && second;
}
