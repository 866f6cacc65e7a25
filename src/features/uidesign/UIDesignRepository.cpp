#include "features/uidesign/UIDesignRepository.h"

#include "core/DocumentTable.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kComponent = "UIDesign";
constexpr DocumentTable kTable(kComponent, "设计稿", "ui_design_documents",
    "id, title, elements_json, canvas_config_json, created_at, updated_at");

std::optional<UIDesignDocument> documentFromRow(const SqlStatement &statement)
{
    if (DocumentTable::hasNull(statement, 4))
        return std::nullopt;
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
        document.isReadOnly = true;
        kTable.noteUnreadable(document.id, "elements_json");
    }
    const std::string_view canvasText = statement.utf8(3);
    UIDesignJson::CanvasConfigReading canvas = UIDesignJson::readCanvasConfig(canvasText);
    document.canvasConfig = canvas.config;
    document.canvasConfigText = std::string(canvasText);
    if (!canvas.unreadableKeys.isEmpty()) {
        Log::warning(kComponent,
            QStringLiteral("设计稿 %1 的 canvas_config_json 中 %2 无法读取，该项使用默认值")
                .arg(document.id, canvas.unreadableKeys.join(QStringLiteral(", "))));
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
    return kTable.fetchAll(m_databaseManager, searchText, documentFromRow);
}

std::optional<UIDesignDocument> UIDesignRepository::fetch(const QString &id) const
{
    return kTable.fetch(m_databaseManager, id, documentFromRow);
}

bool UIDesignRepository::save(const UIDesignDocument &document) const
{
    const CanvasConfig &canvas = document.canvasConfig;
    const bool finite = std::all_of(document.elements.cbegin(), document.elements.cend(),
                            [](const UIDesignElement &e) { return e.hasFiniteNumbers(); })
        && std::isfinite(canvas.gridSize) && std::isfinite(canvas.zoom)
        && std::isfinite(canvas.panX) && std::isfinite(canvas.panY);
    if (!kTable.mayWrite(document.id, document.isReadOnly, finite))
        return false;
    const std::string elementsJson = UIDesignJson::encodeElements(document.elements);
    const std::string canvasJson
        = UIDesignJson::canvasConfigText(document.canvasConfig, document.canvasConfigText);
    return kTable.save(m_databaseManager, [&](SqlStatement &statement) {
        statement.bind(1, SqlSteps::nonNull(document.id))
            .bind(2, SqlSteps::nonNull(document.title))
            .bind(3, elementsJson.c_str())
            .bind(4, canvasJson.c_str())
            .bind(5, document.createdAt.secondsSince1970)
            .bind(6, document.updatedAt.secondsSince1970);
    });
}

bool UIDesignRepository::deleteDocument(const QString &id) const
{
    return kTable.deleteDocument(m_databaseManager, id);
}

bool UIDesignRepository::deleteAll() const
{
    return kTable.deleteAll(m_databaseManager);
}
