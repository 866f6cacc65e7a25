#include "features/uidesign/UIDesignRepository.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "core/SqlSteps.h"
#include "platform/Log.h"

#include <sqlite3.h>

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kComponent = "UIDesign";
constexpr SqlSteps kSql(kComponent);

const char kSelect[] = "SELECT id, title, elements_json, canvas_config_json, created_at, "
                       "updated_at FROM ui_design_documents";
const char kTitleFilter[] = " WHERE title LIKE ?";
const char kNewestFirst[] = " ORDER BY updated_at DESC;";

const char kUpsert[] = "INSERT INTO ui_design_documents (id, title, elements_json, "
                       "canvas_config_json, created_at, updated_at)\n"
                       "VALUES (?, ?, ?, ?, ?, ?)\n"
                       "ON CONFLICT(id) DO UPDATE SET\n"
                       "title = excluded.title,\n"
                       "elements_json = excluded.elements_json,\n"
                       "canvas_config_json = excluded.canvas_config_json,\n"
                       "updated_at = excluded.updated_at;";

const char kDelete[] = "DELETE FROM ui_design_documents WHERE id = ?;";
const char kDeleteAll[] = "DELETE FROM ui_design_documents;";

std::optional<UIDesignDocument> documentFromRow(const SqlStatement &statement)
{
    for (int column = 0; column <= 3; ++column) {
        if (statement.isNull(column))
            return std::nullopt;
    }
    UIDesignDocument document;
    document.id = statement.text(0);
    document.title = statement.text(1);
    document.createdAt = Date { statement.real(4) };
    document.updatedAt = Date { statement.real(5) };

    const std::string_view elementsText = statement.utf8(2);
    auto elements = UIDesignJson::decodeElements(elementsText.data(), elementsText.size());
    if (elements) {
        document.elements = std::move(*elements);
    } else {
        document.isDamaged = true;
        Log::warning(kComponent,
            QStringLiteral("设计稿 %1 的 elements_json 无法解析，以只读方式读取").arg(document.id));
    }
    const std::string_view canvasText = statement.utf8(3);
    if (auto config = UIDesignJson::decodeCanvasConfig(canvasText.data(), canvasText.size())) {
        document.canvasConfig = *config;
    } else {
        Log::warning(kComponent,
            QStringLiteral("设计稿 %1 的 canvas_config_json 无法解析，使用默认画布设置")
                .arg(document.id));
    }
    return document;
}

} // namespace

UIDesignRepository &UIDesignRepository::shared()
{
    static UIDesignRepository instance(DatabaseManager::shared());
    return instance;
}

UIDesignRepository::UIDesignRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{ }

QList<UIDesignDocument> UIDesignRepository::fetchAll(const std::optional<QString> &searchText) const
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
        QList<UIDesignDocument> documents;
        SqlStatement statement(db, sql.constData());
        if (!kSql.prepared(statement, "读取设计稿列表失败"))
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

bool UIDesignRepository::save(const UIDesignDocument &document) const
{
    sqlite3 *db = m_databaseManager.db();
    if (!db)
        return false;
    if (document.isDamaged) {
        Log::failure(
            kComponent, QStringLiteral("设计稿 %1 的存储数据无法读取，拒绝覆盖").arg(document.id));
        return false;
    }
    // JSON has no form for infinities or NaN: refuse before anything is encoded.
    const CanvasConfig &canvas = document.canvasConfig;
    const bool finite = std::all_of(document.elements.cbegin(), document.elements.cend(),
                            [](const UIDesignElement &e) { return e.hasFiniteNumbers(); })
        && std::isfinite(canvas.gridSize) && std::isfinite(canvas.zoom)
        && std::isfinite(canvas.panX) && std::isfinite(canvas.panY);
    if (!finite) {
        Log::failure(
            kComponent, QStringLiteral("设计稿 %1 含有非有限数值，拒绝保存").arg(document.id));
        return false;
    }
    const std::string elementsJson = UIDesignJson::encodeElements(document.elements);
    const std::string canvasJson = UIDesignJson::encodeCanvasConfig(document.canvasConfig);
    return m_databaseManager.dbQueue.sync([&] {
        SqlStatement statement(db, kUpsert);
        if (!kSql.prepared(statement, "保存设计稿失败"))
            return false;
        statement.bind(1, SqlSteps::nonNull(document.id))
            .bind(2, SqlSteps::nonNull(document.title))
            .bind(3, elementsJson.c_str())
            .bind(4, canvasJson.c_str())
            .bind(5, document.createdAt.secondsSince1970)
            .bind(6, document.updatedAt.secondsSince1970);
        return kSql.executed(statement, "保存设计稿失败");
    });
}

bool UIDesignRepository::deleteDocument(const QString &id) const
{
    return m_databaseManager.withDatabase([&](sqlite3 *db) {
        SqlStatement statement(db, kDelete);
        if (!kSql.prepared(statement, "删除设计稿失败"))
            return false;
        statement.bind(1, SqlSteps::nonNull(id));
        return kSql.executed(statement, "删除设计稿失败");
    });
}

bool UIDesignRepository::deleteAll() const
{
    return m_databaseManager.withDatabase(
        [&](sqlite3 *) { return m_databaseManager.execute(QString::fromLatin1(kDeleteAll)); });
}
