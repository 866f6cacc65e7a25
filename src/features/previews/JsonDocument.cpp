#include "features/previews/JsonDocument.h"

#include "core/JsonText.h"
#include "core/table/UniversalTableSearchIndex.h"

#include <QElapsedTimer>

#include <algorithm>
#include <unordered_map>

using OrderedJson = nlohmann::ordered_json;

QString jsonPreviewViewModeRawValue(JsonPreviewViewMode mode)
{
    switch (mode) {
    case JsonPreviewViewMode::tree:
        return QStringLiteral("tree");
    case JsonPreviewViewMode::code:
        return QStringLiteral("code");
    case JsonPreviewViewMode::table:
        return QStringLiteral("table");
    case JsonPreviewViewMode::stats:
        return QStringLiteral("stats");
    }
    return {};
}

std::optional<JsonPreviewViewMode> jsonPreviewViewModeFromRawValue(const QString &raw)
{
    for (const JsonPreviewViewMode mode : allJsonPreviewViewModes) {
        if (jsonPreviewViewModeRawValue(mode) == raw)
            return mode;
    }
    return std::nullopt;
}

QString jsonNodeTypeName(JsonNodeType type)
{
    switch (type) {
    case JsonNodeType::object:
        return QStringLiteral("对象");
    case JsonNodeType::array:
        return QStringLiteral("数组");
    case JsonNodeType::string:
        return QStringLiteral("字符串");
    case JsonNodeType::number:
        return QStringLiteral("数值");
    case JsonNodeType::boolean:
        return QStringLiteral("布尔值");
    case JsonNodeType::null:
        return QStringLiteral("空值");
    }
    return {};
}

std::optional<QColor> jsonNodeTypeColor(JsonNodeType type)
{
    switch (type) {
    case JsonNodeType::object:
        return QColor(0x02, 0x88, 0xD1);
    case JsonNodeType::array:
        return QColor(0x7C, 0x3A, 0xED);
    case JsonNodeType::string:
        return QColor(0x2E, 0x7D, 0x32);
    case JsonNodeType::number:
        return QColor(0xE6, 0x51, 0x00);
    case JsonNodeType::boolean:
        return QColor(0xD8, 0x1B, 0x60);
    case JsonNodeType::null:
        return std::nullopt;
    }
    return std::nullopt;
}

QString JsonViewerNode::summaryText() const
{
    if (type == JsonNodeType::object)
        return QStringLiteral("{ %1 个键值对 }").arg(childCount());
    if (type == JsonNodeType::array)
        return QStringLiteral("[ %1 项 ]").arg(childCount());
    return displayValue;
}

QString JsonViewerNode::fullPath() const
{
    std::vector<const JsonViewerNode *> chain;
    for (const JsonViewerNode *node = this; node; node = node->parent)
        chain.push_back(node);
    QString path = QStringLiteral("$");
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const JsonViewerNode *node = *it;
        if (!node->key || !node->parent)
            continue;
        if (node->parent->type == JsonNodeType::array)
            path += *node->key;
        else
            path += QLatin1Char('.') + *node->key;
    }
    return path;
}

namespace {

// Writes a node as JsonText::write writes the value it was read from: the members are already
// in key order and a leaf's text is the one the writer makes (numbers as read), so the tree
// alone gives the same text.
void writeJsonNode(const JsonViewerNode &node, bool pretty, int depth, std::string &out)
{
    const auto newline = [&](int level) {
        if (pretty) {
            out += '\n';
            out.append(size_t(level) * 2, ' ');
        }
    };
    switch (node.type) {
    case JsonNodeType::object:
    case JsonNodeType::array: {
        const bool isObject = node.type == JsonNodeType::object;
        if (node.children.empty()) {
            out += isObject ? "{}" : "[]";
            return;
        }
        out += isObject ? '{' : '[';
        bool first = true;
        for (const auto &child : node.children) {
            if (!first)
                out += ',';
            first = false;
            newline(depth + 1);
            if (isObject) {
                JsonText::appendString(
                    out, child->key.value_or(QString()).toStdString(), JsonText::Slashes::escaped);
                out += pretty ? " : " : ":";
            }
            writeJsonNode(*child, pretty, depth + 1, out);
        }
        newline(depth);
        out += isObject ? '}' : ']';
        return;
    }
    case JsonNodeType::string:
        JsonText::appendString(out, node.displayValue.toStdString(), JsonText::Slashes::escaped);
        return;
    case JsonNodeType::number:
    case JsonNodeType::boolean:
    case JsonNodeType::null:
        out += node.displayValue.toStdString();
        return;
    }
}

std::string writtenJson(const JsonViewerNode &node, bool pretty)
{
    std::string out;
    writeJsonNode(node, pretty, 0, out);
    return out;
}

} // namespace

QString JsonViewerNode::jsonString() const
{
    if (isContainer() || type == JsonNodeType::string)
        return QString::fromStdString(writtenJson(*this, isContainer()));
    return displayValue;
}

namespace JsonDocumentModel {

namespace {

bool isJsonBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

// The deepest nesting of objects and arrays, outside string literals; stops counting once past
// limit.
int nestingDepth(const QByteArray &text, int limit)
{
    int depth = 0;
    int deepest = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (inString) {
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == '{' || c == '[') {
            deepest = std::max(deepest, ++depth);
            if (deepest > limit)
                return deepest;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

std::optional<OrderedJson> read(const QByteArray &text, QString *error)
{
    try {
        return JsonText::readOrdered(std::string_view(text.constData(), size_t(text.size())));
    } catch (const nlohmann::json::exception &exception) {
        if (error)
            *error = JsonText::readerMessage(exception);
        return std::nullopt;
    }
}

// A number as the reader writes it (integers directly, reals through its own writer).
QString numberText(const OrderedJson &value)
{
    if (JsonText::isRawNumber(value))
        return QString::fromStdString(JsonText::rawNumberText(value));
    if (value.is_number_integer() && !value.is_number_unsigned())
        return QString::number(value.get<OrderedJson::number_integer_t>());
    if (value.is_number_unsigned())
        return QString::number(value.get<OrderedJson::number_unsigned_t>());
    return QString::fromStdString(value.dump());
}

JsonNodeType typeOf(const OrderedJson &value)
{
    if (value.is_object())
        return JsonNodeType::object;
    if (value.is_array())
        return JsonNodeType::array;
    if (value.is_string())
        return JsonNodeType::string;
    if (value.is_boolean())
        return JsonNodeType::boolean;
    if (value.is_number() || JsonText::isRawNumber(value))
        return JsonNodeType::number;
    if (value.is_null())
        return JsonNodeType::null;
    return JsonNodeType::string; // the reader makes no other kind
}

class TreeBuilder
{
public:
    explicit TreeBuilder(JsonStatisticsInfo &statistics)
        : m_statistics(statistics)
    { }

    std::unique_ptr<JsonViewerNode> build(const OrderedJson &value, std::optional<QString> key,
        int depth, const JsonViewerNode *parent, int position)
    {
        auto node = std::make_unique<JsonViewerNode>();
        node->index = m_next++;
        node->key = std::move(key);
        node->depth = depth;
        node->parent = parent;
        node->position = position;
        node->isExpanded = depth < 2;
        node->type = typeOf(value);
        ++m_statistics.totalNodes;
        m_statistics.maxDepth = std::max(m_statistics.maxDepth, depth);
        if (depth == 0) {
            m_statistics.rootType = value.is_object() ? QStringLiteral("Object 对象")
                : value.is_array()                    ? QStringLiteral("Array 数组")
                                                      : QStringLiteral("基本数据值");
        }
        switch (node->type) {
        case JsonNodeType::object: {
            ++m_statistics.objectCount;
            node->displayValue = containerText(m_objectTexts, "{ %1 keys }", value.size());
            // Members by the code points of their keys (the order of their UTF-8 bytes).
            std::vector<std::pair<OrderedJson::const_iterator, int>> members;
            members.reserve(value.size());
            for (auto it = value.cbegin(); it != value.cend(); ++it)
                members.emplace_back(it, int(members.size()));
            std::stable_sort(members.begin(), members.end(),
                [](const auto &a, const auto &b) { return a.first.key() < b.first.key(); });
            node->children.reserve(members.size());
            for (const auto &[member, at] : members) {
                const QString &name = keyText(member.key());
                if (depth == 0)
                    m_statistics.topKeys.append(name);
                node->children.push_back(build(member.value(), name, depth + 1, node.get(), at));
            }
            break;
        }
        case JsonNodeType::array: {
            ++m_statistics.arrayCount;
            node->displayValue = containerText(m_arrayTexts, "[ %1 items ]", value.size());
            node->children.reserve(value.size());
            qsizetype position = 0;
            for (const OrderedJson &element : value) {
                const QString label = indexLabel(position);
                if (depth == 0 && position < 10)
                    m_statistics.topKeys.append(label);
                node->children.push_back(
                    build(element, label, depth + 1, node.get(), int(position)));
                ++position;
            }
            break;
        }
        case JsonNodeType::string:
            ++m_statistics.stringCount;
            node->displayValue = QString::fromStdString(value.get_ref<const std::string &>());
            break;
        case JsonNodeType::boolean:
            ++m_statistics.booleanCount;
            node->displayValue
                = value.get<bool>() ? QStringLiteral("true") : QStringLiteral("false");
            break;
        case JsonNodeType::number:
            ++m_statistics.numberCount;
            node->displayValue = numberText(value);
            break;
        case JsonNodeType::null:
            ++m_statistics.nullCount;
            node->displayValue = QStringLiteral("null");
            break;
        }
        return node;
    }

private:
    // The texts below are made once and shared by every node that shows them: a document of many
    // records repeats the same few keys and sizes hundreds of thousands of times.
    const QString &keyText(const std::string &key)
    {
        auto found = m_keyTexts.find(key);
        if (found == m_keyTexts.end())
            found = m_keyTexts.emplace(key, QString::fromStdString(key)).first;
        return found->second;
    }

    static const QString &containerText(
        std::unordered_map<size_t, QString> &texts, const char *pattern, size_t size)
    {
        auto found = texts.find(size);
        if (found == texts.end())
            found = texts.emplace(size, QString::fromLatin1(pattern).arg(size)).first;
        return found->second;
    }

    // "[i]", made once for every position any array of the document has (shared texts).
    const QString &indexLabel(qsizetype position)
    {
        while (qsizetype(m_indexLabels.size()) <= position)
            m_indexLabels.push_back(QStringLiteral("[%1]").arg(m_indexLabels.size()));
        return m_indexLabels[size_t(position)];
    }

    JsonStatisticsInfo &m_statistics;
    qsizetype m_next = 0;
    std::vector<QString> m_indexLabels;
    std::unordered_map<std::string, QString> m_keyTexts;
    std::unordered_map<size_t, QString> m_objectTexts;
    std::unordered_map<size_t, QString> m_arrayTexts;
};

bool isArrayOfObjects(const JsonViewerNode &node)
{
    return node.type == JsonNodeType::array && !node.children.empty()
        && std::all_of(node.children.cbegin(), node.children.cend(),
            [](const auto &element) { return element->type == JsonNodeType::object; });
}

// An object's members in document order (its children are in key order).
std::vector<const JsonViewerNode *> inDocumentOrder(const JsonViewerNode &node)
{
    std::vector<const JsonViewerNode *> members;
    members.reserve(node.children.size());
    for (const auto &child : node.children)
        members.push_back(child.get());
    if (node.type == JsonNodeType::object) {
        std::sort(
            members.begin(), members.end(), [](const JsonViewerNode *a, const JsonViewerNode *b) {
                return a->position < b->position;
            });
    }
    return members;
}

// A cell shows a leaf as the tree does (the same shared text) and a branch by its kind.
QString cellText(const JsonViewerNode &node)
{
    if (node.type == JsonNodeType::object)
        return QStringLiteral("[Object]");
    if (node.type == JsonNodeType::array)
        return QStringLiteral("[Array]");
    return node.displayValue;
}

bool contains(const QString &text, const QString &query)
{
    return text.contains(query, Qt::CaseInsensitive);
}

} // namespace

QString preparedText(const QString &text)
{
    QString prepared = text.trimmed();
    if (prepared.startsWith(QChar(0xFEFF)))
        prepared = prepared.mid(1).trimmed();
    return prepared;
}

QByteArray withoutTrailingCommas(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (inString) {
            out += c;
            if (c == '\\' && i + 1 < text.size())
                out += text.at(++i);
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == ',') {
            qsizetype next = i + 1;
            while (next < text.size() && isJsonBlank(text.at(next)))
                ++next;
            if (next < text.size() && (text.at(next) == '}' || text.at(next) == ']')) {
                i = next - 1; // the comma and the blanks go
                continue;
            }
        }
        out += c;
    }
    return out;
}

ParseOutcome parseJson(const QString &prepared)
{
    ParseOutcome outcome;
    const QByteArray text = prepared.toUtf8();
    if (nestingDepth(text, JsonText::maxDepth) > JsonText::maxDepth) {
        outcome.error = JsonText::depthError().description;
        return outcome;
    }
    if ((outcome.value = read(text, &outcome.error)))
        return outcome;
    if (auto repaired = read(withoutTrailingCommas(text), nullptr)) {
        outcome.value = std::move(repaired);
        outcome.error.clear();
        outcome.repaired = true;
    }
    return outcome;
}

std::unique_ptr<JsonViewerNode> buildTree(
    const nlohmann::ordered_json &value, JsonStatisticsInfo &statistics)
{
    return TreeBuilder(statistics).build(value, std::nullopt, 0, nullptr, 0);
}

std::optional<UniversalTableData> makeTable(const QString &name, const JsonViewerNode &rows)
{
    if (rows.type != JsonNodeType::array || rows.children.empty())
        return std::nullopt;
    QStringList columns;
    QHash<QString, qsizetype> known;
    for (const auto &row : rows.children) {
        if (row->type != JsonNodeType::object)
            continue;
        for (const JsonViewerNode *member : inDocumentOrder(*row)) {
            if (!known.contains(*member->key)) {
                known.insert(*member->key, columns.size());
                columns.append(*member->key);
            }
        }
    }
    if (columns.isEmpty())
        return std::nullopt;
    UniversalTableData table;
    table.name = name;
    table.columns = columns;
    table.rows.reserve(qsizetype(rows.children.size()));
    for (const auto &row : rows.children) {
        QStringList cells(columns.size());
        if (row->type == JsonNodeType::object) {
            for (const auto &member : row->children)
                cells[known.value(*member->key)] = cellText(*member);
        }
        table.rows.append(UniversalTableRow(std::move(cells)));
    }
    // Built here, on the loading worker, so that showing the table hands both over at once.
    table.searchIndex = std::make_shared<const UniversalTableSearchIndex>(table.rows);
    return table;
}

QList<UniversalTableData> extractTables(const JsonViewerNode &root, const QString &fileName)
{
    QList<UniversalTableData> tables;
    const auto add = [&](const QString &name, const JsonViewerNode &rows) {
        if (auto table = makeTable(name, rows))
            tables.append(std::move(*table));
    };
    if (isArrayOfObjects(root))
        add(fileName + QStringLiteral(" (根列表)"), root);
    if (root.type == JsonNodeType::object) {
        for (const JsonViewerNode *member : inDocumentOrder(root)) {
            if (isArrayOfObjects(*member)) {
                add(*member->key, *member);
            } else if (member->type == JsonNodeType::object) {
                for (const JsonViewerNode *inner : inDocumentOrder(*member)) {
                    if (isArrayOfObjects(*inner))
                        add(*member->key + QLatin1Char('.') + *inner->key, *inner);
                }
            }
        }
    }
    return tables;
}

QString searchQuery(const QString &searchText)
{
    return searchText.trimmed().toLower();
}

void flattenTree(JsonViewerNode &node, const QString &query, std::vector<JsonFlattenedRow> &rows)
{
    bool matched = false;
    if (!query.isEmpty()) {
        matched = (node.key && contains(*node.key, query))
            || (!node.isContainer() && contains(node.displayValue, query));
    }
    rows.push_back({ &node, node.depth, matched });
    if (node.isExpanded) {
        for (const auto &child : node.children)
            flattenTree(*child, query, rows);
    }
}

void setExpandedRecursively(JsonViewerNode &node, bool flag)
{
    if (node.isContainer())
        node.isExpanded = flag;
    for (const auto &child : node.children)
        setExpandedRecursively(*child, flag);
}

void expandToDepth(JsonViewerNode &node, int limit)
{
    if (node.isContainer())
        node.isExpanded = node.depth < limit;
    for (const auto &child : node.children)
        expandToDepth(*child, limit);
}

LoadResult load(const QString &text, const QString &fileName, const QString &formattedSize,
    int indentSpaces, double elapsedBeforeMs)
{
    QElapsedTimer timer;
    timer.start();
    LoadResult result;
    const QString prepared = preparedText(text);
    if (prepared.isEmpty()) {
        result.formattedCodeText = text;
        result.parseErrorMessage = QStringLiteral("JSON 文件内容为空");
        return result;
    }
    result.formattedCodeText = prepared;
    ParseOutcome parsed = parseJson(prepared);
    if (!parsed.value) {
        result.parseErrorMessage = QStringLiteral("语法错误: ")
            + (parsed.error.isEmpty() ? QStringLiteral("数据并非有效的 JSON 格式") : parsed.error);
        return result;
    }
    auto document = std::make_shared<JsonDocument>();
    result.statistics.formattedSize = formattedSize;
    document->root = buildTree(*parsed.value, result.statistics);
    // The tree holds all the preview shows and writes: the value as read goes now, before the
    // tables and the code text are made.
    parsed.value.reset();
    result.tables = extractTables(*document->root, fileName);
    result.statistics.parseDurationMs = elapsedBeforeMs + double(timer.nsecsElapsed()) / 1e6;
    // The source formatted as JsonText::format would (the same reading, written with sorted keys),
    // from the value already read; a text that read only after the repair stays as it is.
    if (!parsed.repaired && !JsonText::hasLoneSurrogate(prepared)) {
        {
            const QString text = QString::fromStdString(writtenJson(*document->root, true));
            result.formattedCodeText = indentSpaces == 2 || indentSpaces < 1
                ? text
                : JsonText::reindented(text, indentSpaces);
        }
    }
    result.document = std::move(document);
    return result;
}

QString parseDurationText(double milliseconds)
{
    return QString::asprintf("%.1f ms", milliseconds);
}

} // namespace JsonDocumentModel
