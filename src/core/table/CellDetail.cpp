#include "core/table/CellDetail.h"

#include "core/EnumText.h"
#include "core/JsonText.h"
#include "core/text/Graphemes.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// Deeper documents are shown as plain text.
constexpr size_t kMaxDepth = 512;

// Prints the document as it is read, one member or element per line, into one text. Scalars keep
// the text they are printed with, so numbers keep their stored spelling (1.50 stays 1.50, big
// integers stay exact). No tree of the document is built: only the members of the objects still
// open are remembered (their keys and where they were printed), and an object whose keys did not
// come in order has its printed members put in order when it closes. So a value of many megabytes
// costs a few copies of its text, not a node per scalar.
class StreamingPrinter final : public nlohmann::json_sax<nlohmann::json>
{
public:
    std::string out;

    bool null() override { return scalar("null"); }
    bool boolean(bool value) override { return scalar(value ? "true" : "false"); }
    bool number_integer(number_integer_t value) override { return scalar(std::to_string(value)); }
    bool number_unsigned(number_unsigned_t value) override { return scalar(std::to_string(value)); }
    bool number_float(number_float_t, const string_t &text) override { return scalar(text); }
    bool string(string_t &value) override
    {
        beginValue();
        JsonText::appendString(out, value, JsonText::Slashes::escaped);
        return true;
    }
    bool binary(binary_t &) override { return false; }
    bool start_object(std::size_t) override { return open(Container::Kind::object); }
    bool key(string_t &value) override
    {
        Container &object = m_stack.back();
        if (!object.members.empty() && !(object.members.back().key < value))
            object.inOrder = false;
        object.members.push_back(Member { value, out.size(), 0 });
        if (object.members.size() > 1)
            out += ',';
        newline(m_stack.size());
        JsonText::appendString(out, value, JsonText::Slashes::escaped);
        out += " : ";
        return true;
    }
    bool end_object() override
    {
        Container &object = m_stack.back();
        if (object.members.empty()) {
            out += '}';
        } else {
            if (!object.inOrder)
                putMembersInOrder(object);
            newline(m_stack.size() - 1);
            out += '}';
        }
        m_stack.pop_back();
        return true;
    }
    bool start_array(std::size_t) override { return open(Container::Kind::array); }
    bool end_array() override
    {
        if (m_stack.back().count > 0)
            newline(m_stack.size() - 1);
        out += ']';
        m_stack.pop_back();
        return true;
    }
    bool parse_error(std::size_t, const std::string &, const nlohmann::detail::exception &) override
    {
        return false;
    }

private:
    struct Member
    {
        std::string key; // as read (not escaped): the order is that of its UTF-8 bytes
        size_t start; // where its text begins in out: its "," (but the first's line break)
        size_t end; // where its value ends (known once the next member starts or the object ends)
    };
    struct Container
    {
        enum class Kind { object, array };
        Kind kind;
        qsizetype count = 0; // elements of an array
        std::vector<Member> members {}; // of an object, as read
        bool inOrder = true; // every key greater than the one before it
    };

    void newline(size_t level)
    {
        out += '\n';
        out.append(level * 2, ' ');
    }
    // Starts a value where it belongs: after "key: " in an object, on a line of its own in an
    // array.
    void beginValue()
    {
        if (m_stack.empty() || m_stack.back().kind == Container::Kind::object)
            return;
        Container &array = m_stack.back();
        if (array.count++ > 0)
            out += ',';
        newline(m_stack.size());
    }
    bool scalar(const std::string &text)
    {
        beginValue();
        out += text;
        return true;
    }
    bool open(Container::Kind kind)
    {
        if (m_stack.size() >= kMaxDepth)
            return false;
        beginValue();
        out += kind == Container::Kind::object ? '{' : '[';
        m_stack.push_back(Container { kind });
        return true;
    }
    // Ascending byte order of the UTF-8 keys, which is code point order; a repeated key keeps its
    // last value, as the common parsers do. The members' printed text is rewritten once.
    void putMembersInOrder(Container &object)
    {
        std::vector<Member> &members = object.members;
        for (size_t i = 0; i + 1 < members.size(); ++i)
            members[i].end = members[i + 1].start;
        members.back().end = out.size();
        const size_t begin = members.front().start;
        std::stable_sort(members.begin(), members.end(),
            [](const Member &a, const Member &b) { return a.key < b.key; });
        std::string ordered;
        ordered.reserve(out.size() - begin);
        bool firstWritten = false;
        for (size_t i = 0; i < members.size(); ++i) {
            if (i + 1 < members.size() && members[i + 1].key == members[i].key)
                continue;
            // Every member's text but the one printed first starts with its ",".
            size_t from = members[i].start;
            if (from != begin)
                ++from;
            if (firstWritten)
                ordered += ',';
            ordered.append(out, from, members[i].end - from);
            firstWritten = true;
        }
        out.replace(begin, out.size() - begin, ordered);
    }

    std::vector<Container> m_stack;
};

bool isCandidate(QStringView text)
{
    return (text.startsWith(u'{') && text.endsWith(u'}'))
        || (text.startsWith(u'[') && text.endsWith(u']'));
}

} // namespace

namespace {

constexpr EnumTextRow<CellDetailViewMode, 2> kCellViewModes[] = {
    { CellDetailViewMode::formatted, u"formatted", u"格式化 JSON" },
    { CellDetailViewMode::raw, u"raw", u"原始文本 (Raw)" },
};

} // namespace

EnumTextTable<CellDetailViewMode, 2> enumTextTable(CellDetailViewMode)
{
    return kCellViewModes;
}

CellDetail::CellDetail(std::optional<QString> value)
    : m_value(std::move(value))
    , m_format(formattedValue(m_value))
    , m_characters(m_value ? Graphemes::count(*m_value) : 0)
{ }

CellDetail::Format CellDetail::formattedValue(const std::optional<QString> &value)
{
    if (!value)
        return {};
    const QString trimmed = value->trimmed();
    if (trimmed.isEmpty() || !isCandidate(trimmed))
        return {};
    const QByteArray utf8 = trimmed.toUtf8();
    StreamingPrinter printer;
    const bool parsed = nlohmann::json::sax_parse(
        utf8.constBegin(), utf8.constEnd(), &printer, nlohmann::json::input_format_t::json, true);
    if (!parsed)
        return {};
    return { true, QString::fromStdString(printer.out) };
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
