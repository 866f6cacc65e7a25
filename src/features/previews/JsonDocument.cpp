/*
 * Reads JSON text into one flat table of records and serves every view of it from there: tree
 * rows, cell tables, figures and formatted source. A load trims the text, checks its nesting, then
 * lets the reader send its events to a builder that appends one record per value and writes a
 * branch's child list when the branch closes. The node handles hold only a document and an index,
 * so walking the tree means looking up records. A record's two 32-bit fields mean different things
 * by type and flags, so code here tests those before using them. One writer, templated on its
 * output, formats both copied nodes and the whole source.
 */
#include "features/previews/JsonDocument.h"

#include "core/EnumText.h"
#include "core/JsonText.h"
#include "core/table/UniversalTableSearchIndex.h"

#include <QElapsedTimer>
#include <QStringDecoder>
#include <QStringEncoder>

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <charconv>
#include <cstring>
#include <limits>
#include <memory>
#include <string>
#include <unordered_map>

namespace {

// Each row pairs an enum value with three texts, which is the 3 in the row type; a row with
// another number of texts needs that argument changed here and in enumTextTable.
constexpr EnumTextRow<JsonPreviewViewMode, 3> kViewModes[] = {
    { JsonPreviewViewMode::tree, u"tree", u"树状大纲", u"list.bullet.indent" },
    { JsonPreviewViewMode::code, u"code", u"源码格式化", u"curlybraces" },
    { JsonPreviewViewMode::table, u"table", u"表格视图", u"tablecells" },
    { JsonPreviewViewMode::stats, u"stats", u"结构分析", u"chart.bar.doc.horizontal" },
};

} // namespace

// The unnamed argument only picks the overload by enum type; its value is not read.
EnumTextTable<JsonPreviewViewMode, 3> enumTextTable(JsonPreviewViewMode)
{
    return kViewModes;
}

// The switch has no default, so a compiler can warn when a new type is left out; a value outside
// the enum gives a null string.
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

// JSON null has no colour of its own: the empty optional leaves the choice to the caller.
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

// Nodes

namespace {

using Record = JsonDocument::Record;

// Joins what setBits split: first is the low half, count the high half. It holds only for numbers
// with a kind flag; for a number kept as text the same fields are a start and a length.
quint64 bitsOf(const Record &record)
{
    return quint64(record.first) | (quint64(record.count) << 32);
}

bool isBranch(JsonNodeType type)
{
    return type == JsonNodeType::object || type == JsonNodeType::array;
}

// The code text written as UTF-8: half the size of the same QString. Written into room made
// ahead (untouched room costs no memory), trimmed to the text at the end.
class Utf8Text
{
public:
    // Room for count more bytes after the text.
    char *room(qsizetype count)
    {
        // Grows to at least double, so many small pieces cause few moves: one byte into an empty
        // buffer makes 4097. A resize can move the bytes, so a pointer from an earlier call must
        // not be used after this one.
        if (m_size + count > m_bytes.size())
            m_bytes.resize(std::max(m_bytes.size() * 2, m_size + count + 4096));
        return m_bytes.data() + m_size;
    }
    // end is one past the last byte written and must lie in the buffer the latest room() returned;
    // the new size is its distance from the start.
    void wrote(char *end) { m_size = end - m_bytes.constData(); }
    // Ends the use of this object: the bytes are moved out while m_size keeps its old value.
    QByteArray take()
    {
        m_bytes.resize(m_size);
        m_bytes.squeeze();
        return std::move(m_bytes);
    }

    // Kept for the whole text because the encoder carries state from one call to the next.
    QStringEncoder encoder { QStringEncoder::Utf8 };

private:
    QByteArray m_bytes;
    qsizetype m_size = 0;
};

// The writer's output, a QString or UTF-8 bytes: ASCII pieces, texts, blanks.
void put(QString &out, QLatin1StringView piece)
{
    out += piece;
}

void put(QString &out, QStringView text)
{
    out += text;
}

void putBlanks(QString &out, qsizetype count)
{
    out.resize(out.size() + count, QLatin1Char(' '));
}

void put(Utf8Text &out, QLatin1StringView piece)
{
    char *at = out.room(piece.size());
    std::memcpy(at, piece.data(), size_t(piece.size()));
    out.wrote(at + piece.size());
}

void put(Utf8Text &out, QStringView text)
{
    // One UTF-16 unit needs at most three UTF-8 bytes, and a surrogate pair takes four for its two
    // units.
    char *at = out.room(text.size() * 3);
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        // ASCII is copied unit by unit; from the first other unit on, the encoder takes the whole
        // rest, later ASCII included. For "aé" the loop writes one byte and the encoder two.
        if (c >= 0x80) {
            at = out.encoder.appendToBuffer(at, text.sliced(i));
            break;
        }
        *at++ = char(c);
    }
    out.wrote(at);
}

void putBlanks(Utf8Text &out, qsizetype count)
{
    char *at = out.room(count);
    std::memset(at, ' ', size_t(count));
    out.wrote(at + count);
}

// A number as the reader writes it: integers directly, reals through its own writer, outsized
// ones as written.
template<typename Out> void putNumber(const JsonDocument &document, const Record &number, Out &out)
{
    // The longest 64-bit integer takes 20 characters, with sign, and the shortest form of a double
    // also fits.
    char buffer[64];
    char *end = buffer;
    const quint64 bits = bitsOf(number);
    // The flags are tested bit by bit, not compared, because a number near the root also carries
    // the expanded bit.
    if (number.flags & JsonDocument::integerNumber) {
        end = std::to_chars(buffer, buffer + sizeof buffer, std::bit_cast<qint64>(bits)).ptr;
    } else if (number.flags & JsonDocument::unsignedNumber) {
        end = std::to_chars(buffer, buffer + sizeof buffer, bits).ptr;
    } else if (number.flags & JsonDocument::realNumber) {
        end = nlohmann::detail::to_chars(
            buffer, buffer + sizeof buffer, std::bit_cast<double>(bits));
    } else {
        // No kind flag means rawNumber stored it: first and count are then a span of the
        // document's text, and bits holds no value.
        put(out, document.text(number.first, number.count));
        return;
    }
    put(out, QLatin1StringView(buffer, end - buffer));
}

// Writes text as a JSON string as JsonText::appendString writes its UTF-8: quotes, backslashes,
// slashes and control characters escaped, everything else as it is.
template<typename Out> void putQuoted(Out &out, QStringView text)
{
    put(out, QLatin1StringView("\""));
    // run is the start of the text not yet written. Unescaped stretches go out in one piece: for
    // a"b the quote at 1 writes a and then its escape, run becomes 2, and b follows after the
    // loop.
    qsizetype run = 0;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const std::string_view escaped
            = JsonText::escape(text[i].unicode(), JsonText::Slashes::escaped);
        if (escaped.empty())
            continue;
        put(out, text.mid(run, i - run));
        put(out, QLatin1StringView(escaped.data(), qsizetype(escaped.size())));
        run = i + 1;
    }
    put(out, text.mid(run));
    put(out, QLatin1StringView("\""));
}

// Writes a node as JsonText::write writes the value it was read from: pretty, indent blanks a
// level, members in key order, numbers as read.
template<typename Out>
void writeNode(const JsonDocument &document, JsonNodeId id, int depth, int indent, Out &out)
{
    // Calls itself once per nesting level; parseJson has refused text nested past
    // JsonText::maxDepth, which bounds the recursion for a document it read.
    const Record &record = document.record(id);
    // With indent 2, {"a":[1]} puts "a" after 2 blanks, 1 after 4, and the closing brackets after
    // 2 and 0. The colon has a blank on both sides.
    const auto newline = [&](int level) {
        put(out, QLatin1StringView("\n"));
        putBlanks(out, qsizetype(level) * indent);
    };
    switch (record.type) {
    case JsonNodeType::object:
    case JsonNodeType::array: {
        const bool isObject = record.type == JsonNodeType::object;
        // An empty branch stays on one line; going on would put a line break between its brackets.
        if (record.count == 0) {
            put(out, QLatin1StringView(isObject ? "{}" : "[]"));
            return;
        }
        put(out, QLatin1StringView(isObject ? "{" : "["));
        for (quint32 i = 0; i < record.count; ++i) {
            if (i > 0)
                put(out, QLatin1StringView(","));
            newline(depth + 1);
            const JsonNodeId child = document.childId(record, i);
            if (isObject) {
                putQuoted(out, document.keyText(document.record(child)));
                put(out, QLatin1StringView(" : "));
            }
            writeNode(document, child, depth + 1, indent, out);
        }
        newline(depth);
        put(out, QLatin1StringView(isObject ? "}" : "]"));
        return;
    }
    case JsonNodeType::string:
        putQuoted(out, document.text(record.first, record.count));
        return;
    case JsonNodeType::number:
        putNumber(document, record, out);
        return;
    case JsonNodeType::boolean:
        put(out, QLatin1StringView(record.flags & JsonDocument::trueValue ? "true" : "false"));
        return;
    case JsonNodeType::null:
        put(out, QLatin1StringView("null"));
        return;
    }
}

// Starts at depth 0 whatever the node's own depth, so a nested node comes out flush left.
QString writtenText(const JsonDocument &document, JsonNodeId id, int indent)
{
    QString out;
    writeNode(document, id, 0, indent, out);
    return out;
}

QByteArray writtenUtf8(const JsonDocument &document, JsonNodeId id, int indent)
{
    Utf8Text out;
    writeNode(document, id, 0, indent, out);
    return out.take();
}

} // namespace

// Gives the text to show, not JSON: a string comes without quotes or escapes, and a branch gives
// only its size, such as "{ 3 keys }".
QString JsonDocument::leafText(const Record &leaf) const
{
    switch (leaf.type) {
    case JsonNodeType::string:
        return text(leaf.first, leaf.count).toString();
    case JsonNodeType::number: {
        QString out;
        putNumber(*this, leaf, out);
        return out;
    }
    case JsonNodeType::boolean:
        return leaf.flags & trueValue ? QStringLiteral("true") : QStringLiteral("false");
    case JsonNodeType::null:
        return QStringLiteral("null");
    case JsonNodeType::object:
        return QStringLiteral("{ %1 keys }").arg(leaf.count);
    case JsonNodeType::array:
        return QStringLiteral("[ %1 items ]").arg(leaf.count);
    }
    return {};
}

void JsonDocument::setExpanded(JsonNodeId id, bool expanded)
{
    Record &record = m_records[id];
    // Changes this one bit only, as the same field also holds the kind of a number and the value
    // of a boolean.
    record.flags = expanded ? (record.flags | Flag::expanded) : (record.flags & ~Flag::expanded);
}

JsonNodeType JsonNode::type() const
{
    return m_document->record(m_id).type;
}

std::optional<QString> JsonNode::key() const
{
    // The builder adds the outermost value first, so id 0 is the root, which has neither key nor
    // parent.
    if (m_id == 0)
        return std::nullopt;
    // An element has no stored key, so its label is made from its position: the third one gives
    // "[2]".
    const Record &record = m_document->record(m_id);
    if (m_document->record(record.parent).type == JsonNodeType::array)
        return QStringLiteral("[%1]").arg(record.position);
    return m_document->keyText(record).toString();
}

QString JsonNode::displayValue() const
{
    return m_document->leafText(m_document->record(m_id));
}

QString JsonNode::summaryText() const
{
    const Record &record = m_document->record(m_id);
    if (record.type == JsonNodeType::object)
        return QStringLiteral("{ %1 个键值对 }").arg(record.count);
    if (record.type == JsonNodeType::array)
        return QStringLiteral("[ %1 项 ]").arg(record.count);
    return m_document->leafText(record);
}

QString JsonNode::fullPath() const
{
    // The links lead only upwards, so the ids are gathered from the node to the root and then read
    // backwards, giving for example $.a[2].b. The root itself is the "$".
    std::vector<JsonNodeId> chain;
    for (JsonNodeId id = m_id; id != 0; id = m_document->record(id).parent)
        chain.push_back(id);
    QString path = QStringLiteral("$");
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
        const Record &record = m_document->record(*it);
        if (m_document->record(record.parent).type == JsonNodeType::array) {
            path += QStringLiteral("[%1]").arg(record.position);
        } else {
            path += QLatin1Char('.');
            path += m_document->keyText(record);
        }
    }
    return path;
}

QString JsonNode::jsonString() const
{
    const Record &record = m_document->record(m_id);
    // Strings need the writer for quotes and escapes, branches for their contents; the other
    // leaves have the same text either way.
    if (isBranch(record.type) || record.type == JsonNodeType::string)
        return writtenText(*m_document, m_id, 2);
    return m_document->leafText(record);
}

qsizetype JsonNode::childCount() const
{
    const Record &record = m_document->record(m_id);
    // A leaf must answer 0 here: its count field may be a text length or the upper half of a
    // number.
    return isBranch(record.type) ? qsizetype(record.count) : 0;
}

// The index follows the stored child order, which for an object is key order and not position().
JsonNode JsonNode::child(qsizetype index) const
{
    return JsonNode(m_document, m_document->childId(m_document->record(m_id), index));
}

std::optional<JsonNode> JsonNode::parent() const
{
    if (m_id == 0)
        return std::nullopt;
    return JsonNode(m_document, m_document->record(m_id).parent);
}

int JsonNode::depth() const
{
    return m_document->record(m_id).depth;
}

// The place among the siblings as read. For an element this equals its child index; for a member
// it usually differs, since members are sorted by key.
int JsonNode::position() const
{
    return int(m_document->record(m_id).position);
}

bool JsonNode::isExpanded() const
{
    return m_document->record(m_id).flags & JsonDocument::expanded;
}

// Building

// Makes a document's table from a reading's events. Children are gathered while their branch
// is open (one stack of them for all open branches) and written out in their order when it
// closes: members by the UTF-8 bytes of their keys, elements as read.
class JsonDocumentBuilder final : public JsonText::ValueReceiver
{
public:
    // The estimates only size the reservations. The byte size is enough for the texts, as UTF-8
    // never decodes to more UTF-16 units than it has bytes.
    JsonDocumentBuilder(size_t nodeEstimate, size_t textSize)
        : m_nodeEstimate(nodeEstimate)
        , m_textSize(textSize)
    {
        restart();
    }

    void restart() override
    {
        // Drops everything from an earlier reading. m_keyIds and m_keyBytes must be cleared
        // together, since the second points into the first. m_key and m_replacing can stay,
        // because key() sets both before a member is added.
        m_document = std::make_shared<JsonDocument>();
        m_document->m_records.reserve(m_nodeEstimate);
        m_document->m_children.reserve(m_nodeEstimate);
        m_document->m_texts.reserve(m_textSize);
        m_open.clear();
        m_pending.clear();
        m_keyIds.clear();
        m_keyBytes.clear();
        m_statistics = {};
        m_replaced = false;
    }

    void null() override { add(JsonNodeType::null); }
    void boolean(bool value) override
    {
        // The bit is added with |= to keep the expanded flag that add() may have set.
        add(JsonNodeType::boolean).flags |= value ? JsonDocument::trueValue : 0;
    }
    void integer(std::int64_t value) override
    {
        setBits(
            add(JsonNodeType::number), std::bit_cast<quint64>(value), JsonDocument::integerNumber);
    }
    void unsignedInteger(std::uint64_t value) override
    {
        setBits(add(JsonNodeType::number), value, JsonDocument::unsignedNumber);
    }
    void real(double value) override
    {
        setBits(add(JsonNodeType::number), std::bit_cast<quint64>(value), JsonDocument::realNumber);
    }
    void rawNumber(const std::string &text) override
    {
        // The digits are kept as text and no kind flag is set, which is how putNumber recognises
        // such a number.
        const auto [start, length] = appendText(text);
        Record &record = add(JsonNodeType::number);
        record.first = start;
        record.count = length;
    }
    void string(std::string &value) override
    {
        const auto [start, length] = appendText(value);
        Record &record = add(JsonNodeType::string);
        record.first = start;
        record.count = length;
    }
    void startObject() override { open(JsonNodeType::object); }
    void startArray() override { open(JsonNodeType::array); }
    void endObject() override { close(); }
    void endArray() override { close(); }

    void key(std::string &name) override
    {
        // Each distinct key gets one id and one stored text for the whole document, so later
        // comparisons are between integers. For a new key, the text has to be appended before name
        // is moved into the map.
        auto found = m_keyIds.find(name);
        if (found == m_keyIds.end()) {
            const quint32 id = quint32(m_document->m_keys.size());
            m_document->m_keys.push_back(appendText(name));
            found = m_keyIds.emplace(std::move(name), id).first;
            // The map's nodes do not move when it grows, so a pointer to a key in it stays valid
            // until the map is cleared.
            m_keyBytes.push_back(&found->first);
        }
        m_key = found->second;
        // A key written again in the same object: its value takes the first one's place.
        m_replacing = -1;
        Open &branch = m_open.back();
        // With a map present the scan is skipped. This only looks up; add() enters the new key
        // once its value arrives.
        if (branch.seen) {
            if (const auto slot = branch.seen->find(m_key); slot != branch.seen->end())
                m_replacing = qsizetype(slot->second);
            return;
        }
        const size_t count = m_pending.size() - branch.firstPending;
        for (size_t i = branch.firstPending; i < m_pending.size(); ++i) {
            if (m_document->m_records[m_pending[i]].key == m_key) {
                m_replacing = qsizetype(i);
                return;
            }
        }
        // Reached only when the scan found no repeat. The 17th distinct key of an object still
        // scans the 16 before it, then builds the map that later keys use.
        if (count >= kLinearKeyScan) {
            branch.seen = std::make_unique<std::unordered_map<quint32, size_t>>();
            for (size_t i = branch.firstPending; i < m_pending.size(); ++i)
                branch.seen->emplace(m_document->m_records[m_pending[i]].key, i);
        }
    }

    // The document read, with its figures: all but the size and the duration.
    std::shared_ptr<JsonDocument> take(JsonStatisticsInfo &statistics)
    {
        JsonDocument &document = *m_document;
        // The running figures include values that a repeated key put out of the tree, so they are
        // counted anew in that case only.
        if (m_replaced)
            recount();
        statistics = m_statistics;
        // Needs a completed reading: without any value there would be no first record.
        const Record &root = document.m_records.front();
        statistics.rootType = root.type == JsonNodeType::object ? QStringLiteral("Object 对象")
            : root.type == JsonNodeType::array                  ? QStringLiteral("Array 数组")
                                                                : QStringLiteral("基本数据值");
        // An object lists all its keys, in key order; an array lists at most ten labels, so 25
        // elements give [0] to [9].
        if (root.type == JsonNodeType::object) {
            for (quint32 i = 0; i < root.count; ++i)
                statistics.topKeys.append(
                    document.keyText(document.m_records[document.childId(root, i)]).toString());
        } else if (root.type == JsonNodeType::array) {
            for (quint32 i = 0; i < std::min<quint32>(root.count, 10); ++i)
                statistics.topKeys.append(QStringLiteral("[%1]").arg(i));
        }
        // Hands the document over; the builder holds none until restart() makes another.
        return std::move(m_document);
    }

private:
    // Up to this many members, repeats are found by comparing ids in place, without allocating a
    // map.
    static constexpr size_t kLinearKeyScan = 16;

    // Places in m_pending are kept as indexes because the vector may move as it grows. They stay
    // right while the branch is open: a repeat overwrites its slot, and an inner branch removes
    // only what it added behind them.
    struct Open
    {
        JsonNodeId id = 0;
        size_t firstPending = 0; // where its children start in m_pending
        // A big object's keys so far, by where their node is in m_pending.
        std::unique_ptr<std::unordered_map<quint32, size_t>> seen;
    };

    // Example: 5000000000 is 0x12A05F200, so first is 0x2A05F200 and count is 1.
    static void setBits(Record &record, quint64 bits, quint8 flag)
    {
        record.first = quint32(bits);
        record.count = quint32(bits >> 32);
        record.flags |= flag;
    }

    std::pair<quint32, quint32> appendText(const std::string &utf8)
    {
        std::vector<char16_t> &texts = m_document->m_texts;
        const size_t start = texts.size();
        // Makes room for one unit per byte, the most there can be, decodes in place and cuts the
        // rest: "é" gets two units and keeps one. Start and length fit 32 bits because parseJson
        // refuses larger texts.
        texts.resize(start + utf8.size());
        QChar *begin = reinterpret_cast<QChar *>(texts.data() + start);
        QChar *end
            = m_decoder.appendToBuffer(begin, QByteArrayView(utf8.data(), qsizetype(utf8.size())));
        texts.resize(start + size_t(end - begin));
        return { quint32(start), quint32(end - begin) };
    }

    // Appends a record and links it into the innermost open branch. Ids follow reading order, so a
    // parent's id is below its children's. The reference returned holds only until the next add,
    // which may move the records.
    Record &add(JsonNodeType type)
    {
        std::vector<Record> &records = m_document->m_records;
        const auto id = JsonNodeId(records.size());
        Record &record = records.emplace_back();
        record.type = type;
        // The number of open branches is the depth: 0 for the root, 1 for its children. Both
        // levels start expanded, and leaves get the flag too, so code that reads it also asks
        // isBranch.
        record.depth = quint16(m_open.size());
        if (record.depth < 2)
            record.flags = JsonDocument::expanded;
        count(type, record.depth);
        if (m_open.empty())
            return record;
        const Open &branch = m_open.back();
        record.parent = branch.id;
        const bool isMember = records[branch.id].type == JsonNodeType::object;
        if (isMember)
            record.key = m_key;
        // In {"a":1,"b":2,"a":3} the 3 takes slot 0 and position 0 from the 1, so a still comes
        // before b in document order.
        if (isMember && m_replacing >= 0) {
            // The earlier value stays in the table, out of the tree.
            record.position = records[m_pending[size_t(m_replacing)]].position;
            m_pending[size_t(m_replacing)] = id;
            m_replaced = true;
        } else {
            record.position = quint32(m_pending.size() - branch.firstPending);
            if (branch.seen)
                branch.seen->emplace(m_key, m_pending.size());
            m_pending.push_back(id);
        }
        return record;
    }

    void open(JsonNodeType type)
    {
        // The order matters: add() must see the outer branch as the open one, and the branch's own
        // id must be in m_pending before its size is taken as the start of its children.
        add(type);
        m_open.push_back({ JsonNodeId(m_document->m_records.size() - 1), m_pending.size(), {} });
    }

    void close()
    {
        JsonDocument &document = *m_document;
        const Open &branch = m_open.back();
        Record &record = document.m_records[branch.id];
        const auto first = m_pending.begin() + qsizetype(branch.firstPending);
        if (record.type == JsonNodeType::object) {
            // std::string compares bytes as unsigned, so "Z" comes before "a" and "a" before "é".
            // The keys here are distinct, as repeats have replaced their slot.
            std::stable_sort(first, m_pending.end(), [&](JsonNodeId a, JsonNodeId b) {
                return *m_keyBytes[document.m_records[a].key]
                    < *m_keyBytes[document.m_records[b].key];
            });
        }
        // Inner branches close first, so every child list is one unbroken range. For {"a":[1,2]}
        // with ids 0 to 3, the array writes 2 and 3 at 0, then the object writes 1 at index 2.
        record.first = quint32(document.m_children.size());
        record.count = quint32(m_pending.end() - first);
        document.m_children.insert(document.m_children.end(), first, m_pending.end());
        // Leaves m_pending as it was when the branch opened. The branch is popped last because
        // branch refers into m_open.
        m_pending.erase(first, m_pending.end());
        m_open.pop_back();
    }

    void count(JsonNodeType type, int depth)
    {
        ++m_statistics.totalNodes;
        m_statistics.maxDepth = std::max(m_statistics.maxDepth, depth);
        switch (type) {
        case JsonNodeType::object:
            ++m_statistics.objectCount;
            break;
        case JsonNodeType::array:
            ++m_statistics.arrayCount;
            break;
        case JsonNodeType::string:
            ++m_statistics.stringCount;
            break;
        case JsonNodeType::number:
            ++m_statistics.numberCount;
            break;
        case JsonNodeType::boolean:
            ++m_statistics.booleanCount;
            break;
        case JsonNodeType::null:
            ++m_statistics.nullCount;
            break;
        }
    }

    // The figures of the nodes in the tree only, once a repeated key left values out of it.
    void recount()
    {
        // Walks from the root, so replaced values and all below them are not reached:
        // {"a":1,"b":2,"a":3} has four records but counts three nodes. An explicit stack keeps
        // this free of recursion.
        m_statistics = {};
        const JsonDocument &document = *m_document;
        std::vector<JsonNodeId> stack { 0 };
        while (!stack.empty()) {
            const Record &record = document.m_records[stack.back()];
            stack.pop_back();
            count(record.type, record.depth);
            if (isBranch(record.type)) {
                for (quint32 i = 0; i < record.count; ++i)
                    stack.push_back(document.childId(record, i));
            }
        }
    }

    size_t m_nodeEstimate;
    size_t m_textSize;
    std::shared_ptr<JsonDocument> m_document;
    std::vector<Open> m_open;
    std::vector<JsonNodeId> m_pending;
    std::unordered_map<std::string, quint32> m_keyIds;
    std::vector<const std::string *> m_keyBytes; // by key id, for the order of members
    // The id of the key read last, which the next value in an object takes.
    quint32 m_key = 0;
    // The slot in m_pending that the next member takes over, or -1 when its key is new to the
    // object.
    qsizetype m_replacing = -1;
    bool m_replaced = false;
    JsonStatisticsInfo m_statistics;
    QStringDecoder m_decoder { QStringDecoder::Utf8 };
};

namespace JsonDocumentModel {

namespace {

// Wider than JSON's own blanks, which are the first four; used only to look past a comma for a
// closing bracket.
bool isJsonBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
}

struct Shape
{
    int depth = 0; // the deepest nesting, counted up to just past the limit
    size_t nodes = 1; // at most this many values: one, and one more a comma or an opening
};

// The nesting and the most values a text can hold, outside string literals; stops once the
// nesting is past limit.
Shape shapeOf(const QByteArray &text, int limit)
{
    Shape shape;
    int depth = 0;
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (inString) {
            // The character after a backslash is skipped, so an escaped quote does not end the
            // string.
            if (c == '\\')
                ++i;
            else if (c == '"')
                inString = false;
            continue;
        }
        if (c == '"') {
            inString = true;
        } else if (c == ',') {
            ++shape.nodes;
        } else if (c == '{' || c == '[') {
            // In [1,{"a":2}] two openings and one comma on top of the initial 1 give 4, exactly
            // its values.
            ++shape.nodes;
            shape.depth = std::max(shape.depth, ++depth);
            // The node count is incomplete on this way out; parseJson refuses such a text without
            // using it.
            if (shape.depth > limit)
                return shape;
        } else if ((c == '}' || c == ']') && depth > 0) {
            --depth;
        }
    }
    return shape;
}

// One reading into a document; nothing (and the reader's message) when the text is not JSON.
std::shared_ptr<JsonDocument> read(
    const QByteArray &text, const Shape &shape, JsonStatisticsInfo &statistics, QString *error)
{
    // A valid text holds at most one value for every two bytes, blanks and separators between.
    const size_t most = size_t(text.size()) / 2 + 1;
    // The smaller bound limits what is reserved for text that is mostly commas: 1000 of them count
    // as 1001 nodes, but 1000 bytes allow only 501.
    JsonDocumentBuilder builder(std::min(shape.nodes, most), size_t(text.size()));
    try {
        JsonText::readInto(std::string_view(text.constData(), size_t(text.size())), builder);
    } catch (const nlohmann::json::exception &exception) {
        // The second attempt passes no error string, so its message does not overwrite the first.
        if (error)
            *error = JsonText::readerMessage(exception);
        return nullptr;
    }
    return builder.take(statistics);
}

// An empty array gives false, as it has no member to make a column from.
bool isArrayOfObjects(const JsonNode &node)
{
    if (node.type() != JsonNodeType::array || node.childCount() == 0)
        return false;
    for (qsizetype i = 0; i < node.childCount(); ++i) {
        if (node.child(i).type() != JsonNodeType::object)
            return false;
    }
    return true;
}

// An object's members in document order (its children are in key order).
std::vector<JsonNode> inDocumentOrder(const JsonNode &node)
{
    std::vector<JsonNode> members;
    members.reserve(size_t(node.childCount()));
    for (qsizetype i = 0; i < node.childCount(); ++i)
        members.push_back(node.child(i));
    if (node.type() == JsonNodeType::object) {
        // Positions are distinct within an object, since a repeated key takes over the old one, so
        // an unstable sort is enough.
        std::sort(members.begin(), members.end(),
            [](const JsonNode &a, const JsonNode &b) { return a.position() < b.position(); });
    }
    return members;
}

// A cell shows a leaf as the tree does and a branch by its kind.
QString cellText(const JsonDocument &document, const Record &record)
{
    if (record.type == JsonNodeType::object)
        return QStringLiteral("[Object]");
    if (record.type == JsonNodeType::array)
        return QStringLiteral("[Array]");
    return document.leafText(record);
}

} // namespace

QString preparedText(const QString &text)
{
    QString prepared = text.trimmed();
    // A byte order mark does not count as white space, so trimming stops at it; blanks behind it
    // need the second trim.
    if (prepared.startsWith(QChar(0xFEFF)))
        prepared = prepared.mid(1).trimmed();
    return prepared;
}

// Drops a comma when only blanks stand between it and a closing bracket, outside strings: [1, 2, ]
// becomes [1, 2]. Of [1,,] only the last comma goes, so that text still does not read.
QByteArray withoutTrailingCommas(const QByteArray &text)
{
    QByteArray out;
    out.reserve(text.size());
    bool inString = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char c = text.at(i);
        if (inString) {
            out += c;
            // The character after a backslash is copied unseen, so an escaped quote does not end
            // the string; the bound covers a text that ends in a backslash.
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
    // The table numbers its nodes and texts in 32 bits.
    if (size_t(text.size()) >= std::numeric_limits<quint32>::max()) {
        outcome.error = QStringLiteral("JSON 文本超过 4 GB");
        return outcome;
    }
    const Shape shape = shapeOf(text, JsonText::maxDepth);
    // Checked before reading, so text nested too deeply never reaches the builder or the recursive
    // functions here.
    if (shape.depth > JsonText::maxDepth) {
        outcome.error = JsonText::depthError().description;
        return outcome;
    }
    if ((outcome.document = read(text, shape, outcome.statistics, &outcome.error)))
        return outcome;
    // The shape still holds as an upper bound, since the repair only removes characters. If this
    // attempt fails too, outcome.error keeps the message about the text as given.
    if ((outcome.document
            = read(withoutTrailingCommas(text), shape, outcome.statistics, nullptr))) {
        outcome.error.clear();
        outcome.repaired = true;
    }
    return outcome;
}

std::optional<UniversalTableData> makeTable(const QString &name, const JsonNode &rows)
{
    if (rows.type() != JsonNodeType::array || rows.childCount() == 0)
        return std::nullopt;
    const JsonDocument &document = *rows.document();
    QStringList columns;
    // Key ids are unique per text in one document, so the same key in different rows meets the
    // same column.
    std::unordered_map<quint32, qsizetype> known; // by key
    for (qsizetype i = 0; i < rows.childCount(); ++i) {
        const JsonNode row = rows.child(i);
        if (row.type() != JsonNodeType::object)
            continue;
        for (const JsonNode &member : inDocumentOrder(row)) {
            const Record &record = document.record(member.id());
            // The size before the append is the new column's index; a known key leaves the map
            // unchanged. Rows {"b":1,"a":2} and {"c":3} give the columns b, a, c.
            if (known.emplace(record.key, columns.size()).second)
                columns.append(document.keyText(record).toString());
        }
    }
    if (columns.isEmpty())
        return std::nullopt;
    UniversalTableData table;
    table.name = name;
    table.columns = columns;
    table.rows.reserve(rows.childCount());
    for (qsizetype i = 0; i < rows.childCount(); ++i) {
        const Record &row = document.record(rows.child(i).id());
        // Starts with an empty cell per column, which stays for keys the row lacks. An element
        // that is no object gives a wholly empty row, so rows keep the numbering of the elements.
        QStringList cells(columns.size());
        if (row.type == JsonNodeType::object) {
            for (quint32 m = 0; m < row.count; ++m) {
                const Record &member = document.record(document.childId(row, m));
                // The first pass visited the members of every object row, so at() finds each key;
                // the order of members does not matter here.
                cells[known.at(member.key)] = cellText(document, member);
            }
        }
        table.rows.append(UniversalTableRow(std::move(cells)));
    }
    // Built here, on the loading worker, so that showing the table hands both over at once.
    table.searchIndex = std::make_shared<const UniversalTableSearchIndex>(table.rows);
    return table;
}

QList<UniversalTableData> extractTables(const JsonDocument &document, const QString &fileName)
{
    QList<UniversalTableData> tables;
    const auto add = [&](const QString &name, const JsonNode &rows) {
        if (auto table = makeTable(name, rows))
            tables.append(std::move(*table));
    };
    // Looks at the root, its members and the members of those, no deeper. In
    // {"data":{"users":[{"id":1}]}} the table is named data.users.
    const JsonNode root = document.root();
    if (isArrayOfObjects(root))
        add(fileName + QStringLiteral(" (根列表)"), root);
    if (root.type() == JsonNodeType::object) {
        for (const JsonNode &member : inDocumentOrder(root)) {
            if (isArrayOfObjects(member)) {
                // Only the root lacks a key, so the optional of a member holds a value.
                add(*member.key(), member);
            } else if (member.type() == JsonNodeType::object) {
                for (const JsonNode &inner : inDocumentOrder(member)) {
                    if (isArrayOfObjects(inner))
                        add(*member.key() + QLatin1Char('.') + *inner.key(), inner);
                }
            }
        }
    }
    return tables;
}

QString searchQuery(const QString &searchText)
{
    // Input of blanks only becomes an empty query, which appendRows takes as no search.
    return searchText.trimmed().toLower();
}

namespace {

// The rows the node and its expanded branches list.
size_t visibleRowCount(const JsonDocument &document, JsonNodeId id)
{
    const Record &record = document.record(id);
    size_t count = 1;
    // Must test the same as appendRows, or the reservation no longer fits the rows. isBranch is
    // needed because leaves can carry the expanded flag, and their count is not a number of
    // children.
    if ((record.flags & JsonDocument::expanded) && isBranch(record.type)) {
        for (quint32 i = 0; i < record.count; ++i)
            count += visibleRowCount(document, document.childId(record, i));
    }
    return count;
}

// Expects a query that is not empty, since every text contains the empty one. A branch matches by
// its key or index label only; its size text is not searched.
bool rowMatches(
    const JsonDocument &document, const Record &record, bool isRoot, const QString &query)
{
    if (!isRoot) {
        const bool isElement = document.record(record.parent).type == JsonNodeType::array;
        if (isElement
                ? QStringLiteral("[%1]").arg(record.position).contains(query, Qt::CaseInsensitive)
                : document.keyText(record).contains(query, Qt::CaseInsensitive))
            return true;
    }
    // Searches the stored text directly, without making a string for each row.
    if (record.type == JsonNodeType::string)
        return document.text(record.first, record.count).contains(query, Qt::CaseInsensitive);
    return !isBranch(record.type) && document.leafText(record).contains(query, Qt::CaseInsensitive);
}

void appendRows(const JsonDocument &document, JsonNodeId id, const QString &query,
    std::vector<JsonFlattenedRow> &rows)
{
    const Record &record = document.record(id);
    const bool matched = !query.isEmpty() && rowMatches(document, record, id == 0, query);
    // The parent goes in before its children, so rows come in display order. Matches inside a
    // collapsed branch get no row.
    rows.push_back({ id, record.depth, matched });
    if ((record.flags & JsonDocument::expanded) && isBranch(record.type)) {
        for (quint32 i = 0; i < record.count; ++i)
            appendRows(document, document.childId(record, i), query, rows);
    }
}

} // namespace

void flattenTree(const JsonNode &node, const QString &query, std::vector<JsonFlattenedRow> &rows)
{
    // Counted first: a tree opened wide lists millions of rows, held once, not while growing.
    rows.reserve(rows.size() + visibleRowCount(*node.document(), node.id()));
    appendRows(*node.document(), node.id(), query, rows);
}

void setExpandedRecursively(JsonDocument &document, bool flag)
{
    // Every node is in the table, so a plain loop reaches all levels without recursion.
    for (JsonNodeId id = 0; id < JsonNodeId(document.nodeCount()); ++id) {
        if (isBranch(document.record(id).type))
            document.setExpanded(id, flag);
    }
}

void expandToDepth(JsonDocument &document, int limit)
{
    for (JsonNodeId id = 0; id < JsonNodeId(document.nodeCount()); ++id) {
        const Record &record = document.record(id);
        // Also collapses branches at the limit or deeper: limit 1 opens only the root, limit 0
        // closes everything.
        if (isBranch(record.type))
            document.setExpanded(id, record.depth < limit);
    }
}

LoadResult load(const QString &text, const QString &fileName, const QString &formattedSize,
    int indentSpaces, double elapsedBeforeMs)
{
    QElapsedTimer timer;
    timer.start();
    LoadResult result;
    const QString prepared = preparedText(text);
    if (prepared.isEmpty()) {
        // The text is passed on untrimmed here, as trimming has left nothing of it.
        result.codeText = JsonCodeText(text);
        result.parseErrorMessage = QStringLiteral("JSON 文件内容为空");
        return result;
    }
    // Set before parsing, so a syntax error still leaves the source to show.
    result.codeText = JsonCodeText(prepared);
    ParseOutcome parsed = parseJson(prepared);
    if (!parsed.document) {
        result.parseErrorMessage = QStringLiteral("语法错误: ")
            + (parsed.error.isEmpty() ? QStringLiteral("数据并非有效的 JSON 格式") : parsed.error);
        return result;
    }
    std::shared_ptr<JsonDocument> document = std::move(parsed.document);
    result.statistics = std::move(parsed.statistics);
    result.statistics.formattedSize = formattedSize;
    result.tables = extractTables(*document, fileName);
    // Taken after the tables and before formatting, so the duration covers the first and not the
    // second.
    result.statistics.parseDurationMs = elapsedBeforeMs + double(timer.nsecsElapsed()) / 1e6;
    // The source formatted as JsonText::format would (the same reading, written with sorted keys),
    // from the document read; a text that read only after the repair stays as it is.
    if (!parsed.repaired && !JsonText::hasLoneSurrogate(prepared))
        result.codeText
            = JsonCodeText(writtenUtf8(*document, 0, indentSpaces < 1 ? 2 : indentSpaces));
    // Moved last, because the writer above still reads from the document.
    result.document = std::move(document);
    return result;
}

QString parseDurationText(double milliseconds)
{
    // Rounds to one decimal: 12.345 gives "12.3 ms", and anything under 0.05 shows as "0.0 ms".
    return QString::asprintf("%.1f ms", milliseconds);
}

} // namespace JsonDocumentModel
