#pragma once

#include "core/table/UniversalTableData.h"

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <nlohmann/json.hpp>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

// The JSON preview's document model: the tolerant parse, the node tree with JSONPath paths, the
// visible rows with search marks, the document's figures and the tables drawn from arrays of
// objects. Plain data and functions, safe on any thread: a load runs on a worker
// (JsonPreviewSession), the expansion and the rows change on the main thread.

// The four presentations of the preview, in the picker's order.
enum class JsonPreviewViewMode { tree, code, table, stats };
inline constexpr std::array<JsonPreviewViewMode, 4> allJsonPreviewViewModes {
    JsonPreviewViewMode::tree,
    JsonPreviewViewMode::code,
    JsonPreviewViewMode::table,
    JsonPreviewViewMode::stats,
};
QString jsonPreviewViewModeRawValue(JsonPreviewViewMode mode); // "tree", "code", ...
std::optional<JsonPreviewViewMode> jsonPreviewViewModeFromRawValue(const QString &raw);

// The kind of a node; every kind from string on is a leaf.
enum class JsonNodeType : std::uint8_t { object, array, string, number, boolean, null };
QString jsonNodeTypeName(JsonNodeType type); // "对象", "数组", "字符串", "数值", "布尔值", "空值"
// The kind's colour; null's follows the theme (Theme.textTertiary), so it has none here.
std::optional<QColor> jsonNodeTypeColor(JsonNodeType type);

// One value of the document. The tree and the visible rows share the nodes; only isExpanded
// changes after the tree is built.
class JsonViewerNode final
{
public:
    // The members are in this order so that the small ones share the last eight bytes: a large
    // document has millions of nodes.
    qsizetype index = 0; // position in the document's pre-order walk: the node's identity
    // member name, "[i]" for an element, none for the root; shared with the nodes of the same key
    std::optional<QString> key;
    QString displayValue; // shared with the nodes that show the same container size
    std::vector<std::unique_ptr<JsonViewerNode>> children; // members by key code points
    const JsonViewerNode *parent = nullptr;
    int depth = 0;
    int position = 0; // among its parent's members in document order; an element's index
    JsonNodeType type = JsonNodeType::null;
    bool isExpanded = false;

    qsizetype childCount() const { return qsizetype(children.size()); }
    bool isContainer() const { return type == JsonNodeType::object || type == JsonNodeType::array; }
    // "{ N 个键值对 }", "[ N 项 ]", else displayValue.
    QString summaryText() const;
    // The JSONPath shown and copied: "$", then "." + key for a member, "[i]" for an element
    // (keys unchanged, so two nodes can have the same path; the index tells them apart).
    QString fullPath() const;
    // The value as JSON text, written when asked: a branch pretty with two blanks a level, a
    // string quoted and escaped, others as displayed.
    QString jsonString() const;
};

// One visible line of the tree.
struct JsonFlattenedRow
{
    JsonViewerNode *node = nullptr;
    int depth = 0;
    bool isMatched = false;
};

// Figures about the whole document.
struct JsonStatisticsInfo
{
    qint64 totalNodes = 0;
    qint64 objectCount = 0;
    qint64 arrayCount = 0;
    qint64 stringCount = 0;
    qint64 numberCount = 0;
    qint64 booleanCount = 0;
    qint64 nullCount = 0;
    int maxDepth = 0;
    QString rootType = QStringLiteral("未知");
    QString formattedSize = QStringLiteral("0 B");
    double parseDurationMs = 0;
    QStringList topKeys;

    bool operator==(const JsonStatisticsInfo &) const = default;
};

// A parsed document: its node tree, all that is kept of the value as read.
struct JsonDocument
{
    std::unique_ptr<JsonViewerNode> root;
};

namespace JsonDocumentModel {

// The text with white space trimmed at both ends, one leading U+FEFF removed, trimmed again.
QString preparedText(const QString &text);

struct ParseOutcome
{
    std::optional<nlohmann::ordered_json> value;
    QString error; // the first reading's description when there is no value
    bool repaired = false; // read only without the trailing commas
};

// Reads a prepared text as one JSON value; when that fails, once more without the commas that
// stand right before a closing brace or bracket (outside string literals). The error is the
// first reading's. A document nested deeper than JsonText::maxDepth is refused before reading.
ParseOutcome parseJson(const QString &prepared);
// The UTF-8 text without the commas that only white space separates from a following "}" or
// "]", string literals left as they are.
QByteArray withoutTrailingCommas(const QByteArray &text);

// The tree of value, counting into statistics (all but formattedSize and parseDurationMs).
std::unique_ptr<JsonViewerNode> buildTree(
    const nlohmann::ordered_json &value, JsonStatisticsInfo &statistics);

// The tables of arrays of objects of a tree: the root array, the root object's members, and
// members of its members, in document order. Cells share the tree's texts.
QList<UniversalTableData> extractTables(const JsonViewerNode &root, const QString &fileName);
std::optional<UniversalTableData> makeTable(const QString &name, const JsonViewerNode &rows);

// The search query of a search text: trimmed and lower-cased.
QString searchQuery(const QString &searchText);
// Appends the node and the visible rows below it (pre-order through expanded branches), marking
// those whose key or leaf value contains the query.
void flattenTree(JsonViewerNode &node, const QString &query, std::vector<JsonFlattenedRow> &rows);
void setExpandedRecursively(JsonViewerNode &node, bool flag);
void expandToDepth(JsonViewerNode &node, int limit);

// What a load leaves: the document, its figures and tables, the code text, or the message.
struct LoadResult
{
    std::shared_ptr<JsonDocument> document; // none when the text is empty or invalid
    JsonStatisticsInfo statistics;
    QList<UniversalTableData> tables;
    QString formattedCodeText;
    std::optional<QString> parseErrorMessage;
};

// Prepares, parses, builds, counts, extracts and formats the file text (the loading steps of the
// preview). parseDurationMs counts from elapsedBefore (the time already spent on the load) to
// the end of the table extraction.
LoadResult load(const QString &text, const QString &fileName, const QString &formattedSize,
    int indentSpaces, double elapsedBeforeMs = 0);

// A duration as the statistics show it: "%.1f ms".
QString parseDurationText(double milliseconds);

} // namespace JsonDocumentModel
