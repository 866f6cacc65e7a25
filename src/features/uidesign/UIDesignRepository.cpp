/*
 * Maps UI designs to rows of one table and hands the reads and writes to a shared document table
 * helper. One column table reads whole designs, the other reads the same rows as short list
 * entries. Reading decides what may be written later: a row whose elements fail to decode comes
 * back flagged, and both save paths test that flag and the finiteness of the numbers before they
 * reach the database. The merging save also passes in a three-way merge, which works on documents
 * in memory and touches no database.
 */
#include "features/uidesign/UIDesignRepository.h"

#include "core/DocumentTable.h"
#include "core/SqlStatement.h"
#include "core/SqlTable.h"
#include "platform/Log.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr auto kComponent = "UIDesign";
constexpr DocumentTable kDocuments(kComponent, "设计稿");

// Elements that do not decode make the design read-only; a canvas setting that does not read
// takes its default alone, and the stored canvas text is written back until the canvas changes.
const SqlTable<&UIDesignDocument::id> kDesigns("ui_design_documents", nullptr, "id",
    {
        SqlColumns::text<&UIDesignDocument::title>("title").required(),
        SqlColumn<UIDesignDocument> { "elements_json",
            [](SqlStatement &statement, int index, const UIDesignDocument &document) {
                statement.bind(index, UIDesignJson::encodeElements(document.elements).c_str());
            },
            [](const SqlStatement &statement, int column, UIDesignDocument &document,
                const char *) {
                const std::string_view text = statement.utf8(column);
                if (auto elements = UIDesignJson::decodeElements(text.data(), text.size())) {
                    // An element list that decodes, even to no elements, leaves here, so the
                    // read-only mark below is reached only on failure.
                    document.elements = std::move(*elements);
                    return;
                }
                // The row is still returned, with its title and id but no elements. The mark keeps
                // a later save from overwriting the stored text with that empty list.
                document.isReadOnly = true;
                kDocuments.noteUnreadable(document.id, "elements_json");
            } }
            .required(),
        SqlColumn<UIDesignDocument> { "canvas_config_json",
            [](SqlStatement &statement, int index, const UIDesignDocument &document) {
                statement.bind(index,
                    UIDesignJson::canvasConfigText(document.canvasConfig, document.canvasConfigText)
                        .c_str());
            },
            [](const SqlStatement &statement, int column, UIDesignDocument &document,
                const char *) {
                const std::string_view text = statement.utf8(column);
                const UIDesignJson::CanvasConfigReading canvas
                    = UIDesignJson::readCanvasConfig(text);
                document.canvasConfig = canvas.config;
                // The raw text is kept even when some keys were unreadable, because the write side
                // above needs it beside the parsed settings. Unlike a broken element list, this
                // does not make the design read-only.
                document.canvasConfigText = std::string(text);
                if (!canvas.unreadableKeys.isEmpty()) {
                    // Both values go into one arg() call, so a "%2" inside the id would not be
                    // taken for a placeholder.
                    Log::warning(kComponent,
                        QStringLiteral(
                            "设计稿 %1 的 canvas_config_json 中 %2 无法读取，该项使用默认值")
                            .arg(document.id, canvas.unreadableKeys.join(QStringLiteral(", "))));
                }
            } }
            .required(),
        SqlColumns::real<&UIDesignDocument::createdAt>("created_at").keptOnUpdate(),
        SqlColumns::real<&UIDesignDocument::updatedAt>("updated_at"),
    });

// The element list read by its own reader, as fetchAll reads it.
constexpr auto kDecodeElements
    = static_cast<std::optional<QList<UIDesignElement>> (*)(const char *, size_t)>(
        &UIDesignJson::decodeElements);

// The list reads the columns fetchAll reads and keeps what its rows show: the element list as the
// number of elements it decodes to, none for a list that does not decode, as the design opens
// with them.
const SqlTable<&UIDesignSummary::id> kDesignList("ui_design_documents", nullptr, "id",
    {
        SqlColumns::text<&UIDesignSummary::title>("title").required(),
        DocumentTable::decodedLength<&UIDesignSummary::elementCount, kDecodeElements>(
            "elements_json")
            .required(),
        DocumentTable::unread<UIDesignSummary>("canvas_config_json").required(),
        DocumentTable::unread<UIDesignSummary>("created_at"),
        SqlColumns::real<&UIDesignSummary::updatedAt>("updated_at"),
    });

} // namespace

UIDesignRepository &UIDesignRepository::shared()
{
    // Built on the first call, and only once even when several threads make it together.
    static UIDesignRepository instance(DatabaseManager::shared());
    return instance;
}

// Only a reference is stored, so the manager must outlive the repository.
UIDesignRepository::UIDesignRepository(DatabaseManager &databaseManager)
    : m_databaseManager(databaseManager)
{ }

QList<UIDesignDocument> UIDesignRepository::fetchAll(const std::optional<QString> &searchText) const
{
    return kDocuments.fetchAll(m_databaseManager, kDesigns, searchText);
}

QList<UIDesignSummary> UIDesignRepository::fetchSummaries(
    const std::optional<QString> &searchText) const
{
    return kDocuments.fetchAll(m_databaseManager, kDesignList, searchText);
}

std::optional<UIDesignDocument> UIDesignRepository::fetchNewest(
    const std::optional<QString> &searchText) const
{
    return kDocuments.fetchNewest(m_databaseManager, kDesigns, searchText);
}

qsizetype UIDesignRepository::count() const
{
    return kDocuments.count(m_databaseManager, kDesigns);
}

std::optional<UIDesignDocument> UIDesignRepository::fetch(const QString &id) const
{
    return kDocuments.fetch(m_databaseManager, kDesigns, id);
}

namespace {

// Gate shared by both save overloads. An empty element list counts as finite, so a design without
// elements passes that test. One NaN or infinity in an element or in the grid, zoom or pan values
// fails it, as JSON has no number for these.
bool designMayBeWritten(const UIDesignDocument &document)
{
    const CanvasConfig &canvas = document.canvasConfig;
    const bool finite = std::all_of(document.elements.cbegin(), document.elements.cend(),
                            [](const UIDesignElement &e) { return e.hasFiniteNumbers(); })
        && std::isfinite(canvas.gridSize) && std::isfinite(canvas.zoom)
        && std::isfinite(canvas.panX) && std::isfinite(canvas.panY);
    return kDocuments.mayWrite(document.id, document.isReadOnly, finite);
}

} // namespace

bool UIDesignRepository::save(const UIDesignDocument &document) const
{
    return designMayBeWritten(document) && kDocuments.save(m_databaseManager, kDesigns, document);
}

std::optional<ThreeWayMerge::Saved<UIDesignDocument>> UIDesignRepository::save(
    const UIDesignDocument &document, const UIDesignDocument &loaded) const
{
    if (!designMayBeWritten(document))
        return std::nullopt;
    // The new id is generated on each call, before it is known whether a conflict needs it for a
    // second design.
    return kDocuments.saveMerging(
        m_databaseManager, kDesigns, document, loaded, newUIDesignId(), merge);
}

UIDesignDocument UIDesignRepository::merge(const UIDesignDocument &base,
    const UIDesignDocument &mine, const UIDesignDocument &theirs, ThreeWayMerge::Outcome &outcome)
{
    // Starting from this side means that whatever is not merged below, such as the canvas settings
    // with their stored text, stays as it is here.
    UIDesignDocument merged = mine;
    merged.title = ThreeWayMerge::value(base.title, mine.title, theirs.title, outcome);
    merged.elements = ThreeWayMerge::byId(
        base.elements, mine.elements, theirs.elements,
        [](const UIDesignElement &element) { return element.id; }, outcome);
    // An element kept from this side keeps its frame or group, which they may have deleted.
    for (qsizetype i = 0; i < merged.elements.size(); ++i) {
        // The parent id is copied because append() below may move the list's storage. Since size()
        // is read again on each pass, restored parents are visited too: if element e sits in group
        // g inside frame f and both were deleted, e at index 0 appends g at 1, and g then appends
        // f at 2.
        const std::optional<QString> parent = merged.elements.at(i).parentId;
        // A second child of a restored frame finds it in the list here, so the frame is not added
        // twice.
        if (!parent || merged.element(*parent))
            continue;
        if (const UIDesignElement *frame = mine.element(*parent)) {
            merged.elements.append(*frame);
            // Restoring the frame overrides the other side's deletion, so it is reported as a
            // conflict even if the merge by id found none.
            outcome.conflicted = true;
        }
    }
    // Matches the stored row, whose created_at is kept on update.
    merged.createdAt = theirs.createdAt;
    return merged;
}

bool UIDesignRepository::deleteDocument(const QString &id) const
{
    return kDocuments.deleteDocument(m_databaseManager, kDesigns, id);
}

bool UIDesignRepository::deleteAll() const
{
    return kDocuments.deleteAll(m_databaseManager, kDesigns);
}
