#pragma once

#include "core/EnumText.h"
#include "core/table/UniversalTableData.h"

#include <QByteArray>
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <QStringView>

#include <cstdint>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

// The JSON preview's document model: the tolerant parse, the node tree with JSONPath paths, the
// visible rows with search marks, the document's figures and the tables drawn from arrays of
// objects. Plain data and functions, safe on any thread: a load runs on a worker
// (JsonPreviewSession), the expansion and the rows change on the main thread.

// The four presentations of the preview, in the picker's order.
enum class JsonPreviewViewMode { tree, code, table, stats };
// Named "tree", "code", ...; the picker's label ("树状大纲", ...) and icon.
EnumTextTable<JsonPreviewViewMode, 3> enumTextTable(JsonPreviewViewMode);

// The kind of a node; every kind from string on is a leaf.
enum class JsonNodeType : std::uint8_t { object, array, string, number, boolean, null };
QString jsonNodeTypeName(JsonNodeType type); // "对象", "数组", "字符串", "数值", "布尔值", "空值"
// The kind's colour; null's follows the theme (Theme.textTertiary), so it has none here.
std::optional<QColor> jsonNodeTypeColor(JsonNodeType type);

class JsonDocument;
// A node's place in its document's table; the root is 0. Nodes are numbered in the order the
// text holds them (a pre-order walk in document order): the number is the node's identity.
using JsonNodeId = quint32;

// One value of a document: a small handle on the document's table, valid while the document
// lives. Its texts are made when asked for.
class JsonNode final
{
public:
    JsonNode() = default;
    JsonNode(const JsonDocument *document, JsonNodeId id)
        : m_document(document)
        , m_id(id)
    { }

    const JsonDocument *document() const { return m_document; }
    JsonNodeId id() const { return m_id; }
    bool operator==(const JsonNode &) const = default;

    JsonNodeType type() const;
    bool isContainer() const
    {
        return type() == JsonNodeType::object || type() == JsonNodeType::array;
    }
    // Member name, "[i]" for an element, none for the root.
    std::optional<QString> key() const;
    // A leaf's text (a string as it reads, a number as the reader writes it, "true", "false",
    // "null"); "{ N keys }", "[ N items ]" for a branch.
    QString displayValue() const;
    // "{ N 个键值对 }", "[ N 项 ]", else displayValue.
    QString summaryText() const;
    // The JSONPath shown and copied: "$", then "." + key for a member, "[i]" for an element
    // (keys unchanged, so two nodes can have the same path; the id tells them apart).
    QString fullPath() const;
    // The value as JSON text: a branch pretty with two blanks a level, a string quoted and
    // escaped, others as displayed.
    QString jsonString() const;

    qsizetype childCount() const;
    // Members by the code points of their keys, elements in order.
    JsonNode child(qsizetype index) const;
    std::optional<JsonNode> parent() const;
    int depth() const;
    int position() const; // among its parent's members in document order; an element's index
    bool isExpanded() const;

private:
    const JsonDocument *m_document = nullptr;
    JsonNodeId m_id = 0;
};

// One visible line of the tree.
struct JsonFlattenedRow
{
    JsonNodeId node = 0;
    quint16 depth = 0;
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

// A parsed document: every node in one table of small records, the texts of its keys, strings
// and outsized numbers in one buffer, other numbers as their values. All that is kept of the text
// as read; only the expansion changes once it is built.
class JsonDocument final
{
public:
    struct Record
    {
        JsonNodeId parent = 0; // the root's is its own
        quint32 key = 0; // a member's key among keys
        quint32 position = 0;
        // A branch: its children's run in the children table (first, count). A string or an
        // outsized number: its text in the text buffer (start, length). Another number: its
        // 64 bits.
        quint32 first = 0;
        quint32 count = 0;
        quint16 depth = 0;
        JsonNodeType type = JsonNodeType::null;
        quint8 flags = 0;
    };
    enum Flag : quint8 {
        expanded = 1,
        trueValue = 2,
        integerNumber = 4, // the bits are a signed 64-bit integer
        unsignedNumber = 8, // an unsigned one
        realNumber = 16, // a double
        // none of the three: an outsized number, as written
    };

    JsonNode root() const { return JsonNode(this, 0); }
    JsonNode node(JsonNodeId id) const { return JsonNode(this, id); }
    qsizetype nodeCount() const { return qsizetype(m_records.size()); }
    void setExpanded(JsonNodeId id, bool expanded);

    const Record &record(JsonNodeId id) const { return m_records[id]; }
    JsonNodeId childId(const Record &branch, qsizetype index) const
    {
        return m_children[branch.first + size_t(index)];
    }
    QStringView text(quint32 start, quint32 length) const
    {
        return QStringView(m_texts.data() + start, qsizetype(length));
    }
    QStringView keyText(const Record &member) const
    {
        const auto [start, length] = m_keys[member.key];
        return text(start, length);
    }
    // What displayValue shows for the node.
    QString leafText(const Record &leaf) const;

private:
    friend class JsonDocumentBuilder;

    std::vector<Record> m_records;
    std::vector<JsonNodeId> m_children;
    std::vector<char16_t> m_texts;
    std::vector<std::pair<quint32, quint32>> m_keys; // (start, length) in m_texts
};

// The code text a load leaves: written from the document as UTF-8 (half the size of the same
// QString until it is shown), or a text shown as it was read.
class JsonCodeText final
{
public:
    JsonCodeText() = default;
    explicit JsonCodeText(QString text)
        : m_text(std::move(text))
    { }
    explicit JsonCodeText(QByteArray utf8)
        : m_utf8(std::move(utf8))
        , m_isUtf8(true)
    { }

    bool isUtf8() const { return m_isUtf8; }
    const QByteArray &utf8() const { return m_utf8; } // when isUtf8
    QString toString() const { return m_isUtf8 ? QString::fromUtf8(m_utf8) : m_text; }

private:
    QString m_text;
    QByteArray m_utf8;
    bool m_isUtf8 = false;
};

namespace JsonDocumentModel {

// The text with white space trimmed at both ends, one leading U+FEFF removed, trimmed again.
QString preparedText(const QString &text);

struct ParseOutcome
{
    std::shared_ptr<JsonDocument> document; // none when the text is not JSON
    JsonStatisticsInfo statistics; // all but formattedSize and parseDurationMs
    QString error; // the first reading's description when there is no document
    bool repaired = false; // read only without the trailing commas
};

// Reads a prepared text as one JSON value into a document; when that fails, once more without the
// commas that stand right before a closing brace or bracket (outside string literals). The error
// is the first reading's. A document nested deeper than JsonText::maxDepth is refused before
// reading. A key written twice in one object keeps its first place and its last value, as the
// reader's own documents do.
ParseOutcome parseJson(const QString &prepared);
// The UTF-8 text without the commas that only white space separates from a following "}" or
// "]", string literals left as they are.
QByteArray withoutTrailingCommas(const QByteArray &text);

// The tables of arrays of objects of a document: the root array, the root object's members, and
// members of its members, in document order. Cells show what the tree shows.
QList<UniversalTableData> extractTables(const JsonDocument &document, const QString &fileName);
std::optional<UniversalTableData> makeTable(const QString &name, const JsonNode &rows);

// The search query of a search text: trimmed and lower-cased.
QString searchQuery(const QString &searchText);
// Appends the node and the visible rows below it (pre-order through expanded branches), marking
// those whose key or leaf value contains the query.
void flattenTree(const JsonNode &node, const QString &query, std::vector<JsonFlattenedRow> &rows);
void setExpandedRecursively(JsonDocument &document, bool flag);
void expandToDepth(JsonDocument &document, int limit);

// What a load leaves: the document, its figures and tables, the code text, or the message.
struct LoadResult
{
    std::shared_ptr<JsonDocument> document; // none when the text is empty or invalid
    JsonStatisticsInfo statistics;
    QList<UniversalTableData> tables;
    JsonCodeText codeText;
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
