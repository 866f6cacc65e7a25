#include "core/table/CellDetail.h"

#include <QTextBoundaryFinder>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Deeper documents are shown as plain text: the printer recurses once per level.
constexpr size_t kMaxDepth = 512;

struct JsonMember;

// A parsed JSON value that keeps each scalar as the text it is printed with, so numbers keep
// their stored spelling (1.50 stays 1.50, big integers stay exact).
struct JsonNode
{
    enum class Kind { scalar, object, array };
    Kind kind = Kind::scalar;
    std::string scalar;
    // Not std::pair: a pair of the still incomplete JsonNode is undefined, and Clang rejects it.
    std::vector<JsonMember> members;
    std::vector<JsonNode> elements;
};

struct JsonMember
{
    std::string key;
    JsonNode value;
};

void appendEscaped(std::string &out, const std::string &text)
{
    static const char kHex[] = "0123456789abcdef";
    out += '"';
    for (const char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\b':
            out += "\\b";
            break;
        case '\f':
            out += "\\f";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (c < 0x20) {
                out += "\\u00";
                out += kHex[c >> 4];
                out += kHex[c & 0xF];
            } else {
                out += ch;
            }
        }
    }
    out += '"';
}

class TreeBuilder final : public nlohmann::json_sax<nlohmann::json>
{
public:
    JsonNode root;

    bool null() override { return scalar("null"); }
    bool boolean(bool value) override { return scalar(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override { return scalar(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return scalar(std::to_string(value)); }
    bool number_float(number_float_t, const string_t &text) override { return scalar(text); }
    bool string(string_t &value) override
    {
        std::string text;
        appendEscaped(text, value);
        return scalar(std::move(text));
    }
    bool binary(binary_t &) override { return false; }
    bool start_object(std::size_t) override { return open(JsonNode::Kind::object); }
    bool key(string_t &value) override
    {
        m_stack.back()->members.push_back(JsonMember { value, {} });
        return true;
    }
    bool end_object() override
    {
        JsonNode *object = m_stack.back();
        // Ascending byte order of the UTF-8 keys, which is code point order; a repeated key
        // keeps its last value, as the common parsers do.
        std::stable_sort(object->members.begin(), object->members.end(),
            [](const auto &a, const auto &b) { return a.key < b.key; });
        auto &members = object->members;
        std::vector<JsonMember> unique;
        unique.reserve(members.size());
        for (size_t i = 0; i < members.size(); ++i) {
            if (i + 1 < members.size() && members[i + 1].key == members[i].key)
                continue;
            unique.push_back(std::move(members[i]));
        }
        members = std::move(unique);
        m_stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return open(JsonNode::Kind::array); }
    bool end_array() override
    {
        m_stack.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        return false;
    }

private:
    JsonNode *slot()
    {
        if (m_stack.empty())
            return &root;
        JsonNode *parent = m_stack.back();
        if (parent->kind == JsonNode::Kind::array) {
            parent->elements.emplace_back();
            return &parent->elements.back();
        }
        return &parent->members.back().value;
    }
    bool scalar(std::string text)
    {
        JsonNode *node = slot();
        node->kind = JsonNode::Kind::scalar;
        node->scalar = std::move(text);
        return true;
    }
    bool open(JsonNode::Kind kind)
    {
        if (m_stack.size() >= kMaxDepth)
            return false;
        JsonNode *node = slot();
        node->kind = kind;
        m_stack.push_back(node);
        return true;
    }

    // Pointers stay valid: a container only grows while it is the innermost open one.
    std::vector<JsonNode *> m_stack;
};

void print(std::string &out, const JsonNode &node, int depth)
{
    const auto newline = [&out](int level) {
        out += '\n';
        out.append(size_t(level) * 2, ' ');
    };
    switch (node.kind) {
    case JsonNode::Kind::scalar:
        out += node.scalar;
        return;
    case JsonNode::Kind::array:
        if (node.elements.empty()) {
            out += "[]";
            return;
        }
        out += '[';
        for (size_t i = 0; i < node.elements.size(); ++i) {
            if (i > 0)
                out += ',';
            newline(depth + 1);
            print(out, node.elements[i], depth + 1);
        }
        newline(depth);
        out += ']';
        return;
    case JsonNode::Kind::object:
        if (node.members.empty()) {
            out += "{}";
            return;
        }
        out += '{';
        for (size_t i = 0; i < node.members.size(); ++i) {
            if (i > 0)
                out += ',';
            newline(depth + 1);
            appendEscaped(out, node.members[i].key);
            out += ": ";
            print(out, node.members[i].value, depth + 1);
        }
        newline(depth);
        out += '}';
        return;
    }
}

bool isCandidate(QStringView text)
{
    return (text.startsWith(u'{') && text.endsWith(u'}'))
        || (text.startsWith(u'[') && text.endsWith(u']'));
}

} // namespace

QString rawValue(CellDetailViewMode mode)
{
    return mode == CellDetailViewMode::formatted ? QStringLiteral("formatted")
                                                 : QStringLiteral("raw");
}

QString label(CellDetailViewMode mode)
{
    return mode == CellDetailViewMode::formatted ? QStringLiteral("格式化 JSON")
                                                 : QStringLiteral("原始文本 (Raw)");
}

CellDetail::CellDetail(std::optional<QString> value)
    : m_value(std::move(value))
    , m_format(formattedValue(m_value))
    , m_characters(m_value ? characterCount(*m_value) : 0)
{ }

CellDetail::Format CellDetail::formattedValue(const std::optional<QString> &value)
{
    if (!value)
        return {};
    const QString trimmed = value->trimmed();
    if (trimmed.isEmpty() || !isCandidate(trimmed))
        return {};
    const QByteArray utf8 = trimmed.toUtf8();
    TreeBuilder builder;
    const bool parsed = nlohmann::json::sax_parse(
        utf8.constBegin(), utf8.constEnd(), &builder, nlohmann::json::input_format_t::json, true);
    if (!parsed)
        return {};
    std::string out;
    out.reserve(size_t(utf8.size()) * 2);
    print(out, builder.root, 0);
    return { true, QString::fromStdString(out) };
}

qsizetype CellDetail::characterCount(QStringView text)
{
    if (text.isEmpty())
        return 0;
    QTextBoundaryFinder finder(QTextBoundaryFinder::Grapheme, text.data(), text.size());
    qsizetype count = 0;
    while (finder.toNextBoundary() >= 0)
        ++count;
    return count;
}

qsizetype CellDetail::lineCount(QStringView text)
{
    return text.count(u'\n') + 1;
}

QString CellDetail::currentContent(CellDetailViewMode mode) const
{
    if (m_format.isJSON && mode == CellDetailViewMode::formatted)
        return m_format.formatted;
    return m_value.value_or(QString());
}

qsizetype CellDetail::lineCount(CellDetailViewMode mode) const
{
    if (m_format.isJSON && mode == CellDetailViewMode::formatted)
        return lineCount(m_format.formatted);
    return lineCount(m_value.value_or(QString()));
}

QString CellDetail::countsText(CellDetailViewMode mode) const
{
    return QStringLiteral("共 %1 字符 · %2 行").arg(characterCount()).arg(lineCount(mode));
}

CellDetail::Kind CellDetail::kind() const
{
    if (!m_value)
        return Kind::null;
    return m_format.isJSON ? Kind::json : Kind::plainText;
}
