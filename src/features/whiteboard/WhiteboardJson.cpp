#include "features/whiteboard/WhiteboardJson.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <initializer_list>
#include <limits>
#include <string_view>
#include <vector>

namespace WhiteboardJson {

namespace {

using Json = nlohmann::json;

// MARK: Writing

// Writes the records as nlohmann::json's dump(2) writes them: members sorted by key (byte order),
// two spaces a level, "key": value, empty arrays as [], strings with only '"', '\\' and control
// characters escaped. The layout is written straight from the records, since building the parsed
// document first takes several times as long as writing the file (a test holds the two equal).
class Writer final
{
public:
    explicit Writer(size_t expected) { m_out.reserve(expected); }

    std::string take() { return std::move(m_out); }

    // An object; the record's members this version does not know go in among the known ones,
    // each at its key's place in the order.
    void beginObject(const WhiteboardExtraMembers *extra = nullptr)
    {
        m_out += '{';
        m_levels.push_back({ true, extra, 0 });
    }
    void endObject()
    {
        extraMembersBefore(nullptr);
        close('}');
    }
    void beginArray()
    {
        m_out += '[';
        m_levels.push_back({});
    }
    void endArray() { close(']'); }

    // The key of the next member of an object.
    void key(const char *name)
    {
        extraMembersBefore(name);
        element();
        m_out += '"';
        m_out += name;
        m_out += "\": ";
    }
    // The start of the next element of an array (values in objects follow key()).
    void element()
    {
        if (!m_levels.back().empty)
            m_out += ',';
        m_levels.back().empty = false;
        m_out += '\n';
        m_out.append(2 * m_levels.size(), ' ');
    }

    void text(const QString &value)
    {
        const QByteArray utf8 = value.toUtf8();
        const char *bytes = utf8.constData();
        const qsizetype size = utf8.size();
        m_out += '"';
        // Runs that need no escape are copied whole.
        qsizetype run = 0;
        for (qsizetype i = 0; i < size; ++i) {
            const auto byte = static_cast<unsigned char>(bytes[i]);
            if (byte >= 0x20 && byte != '"' && byte != '\\')
                continue;
            m_out.append(bytes + run, size_t(i - run));
            run = i + 1;
            switch (byte) {
            case '"':
                m_out += "\\\"";
                break;
            case '\\':
                m_out += "\\\\";
                break;
            case '\b':
                m_out += "\\b";
                break;
            case '\f':
                m_out += "\\f";
                break;
            case '\n':
                m_out += "\\n";
                break;
            case '\r':
                m_out += "\\r";
                break;
            case '\t':
                m_out += "\\t";
                break;
            default: {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                m_out += escaped;
            }
            }
        }
        m_out.append(bytes + run, size_t(size - run));
        m_out += '"';
    }
    void integer(std::int64_t value)
    {
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        m_out.append(buffer, end);
    }
    // Whole numbers without a fraction (200, not 200.0), as the board files have them; others
    // in nlohmann's shortest form.
    void number(double value)
    {
        constexpr double kLargestExactInteger = 9007199254740992.0; // 2^53
        if (value == std::trunc(value) && std::fabs(value) < kLargestExactInteger)
            integer(static_cast<std::int64_t>(value));
        else
            m_out += nlohmann::json(value).dump();
    }
    void boolean(bool value) { m_out += value ? "true" : "false"; }
    void date(Date value)
    {
        m_out += '"';
        m_out += dateText(value);
        m_out += '"';
    }

private:
    struct Level
    {
        bool empty = true; // nothing written in it yet
        const WhiteboardExtraMembers *extra = nullptr;
        qsizetype nextExtra = 0;
    };

    // Writes the open object's unknown members whose keys sort before name (all when null).
    void extraMembersBefore(const char *name)
    {
        Level &level = m_levels.back();
        if (!level.extra)
            return;
        while (level.nextExtra < level.extra->size()) {
            const auto &[key, value] = level.extra->at(level.nextExtra);
            if (name && std::string_view(key.constData(), size_t(key.size())) >= name)
                return;
            ++level.nextExtra;
            element();
            m_out += nlohmann::json(key.toStdString()).dump();
            m_out += ": ";
            // The value was kept indented from column 0; its lines move to this depth.
            const std::string indent = '\n' + std::string(2 * m_levels.size(), ' ');
            for (const char c : value) {
                if (c == '\n')
                    m_out += indent;
                else
                    m_out += c;
            }
        }
    }

    void close(char bracket)
    {
        const bool empty = m_levels.back().empty;
        m_levels.pop_back();
        if (!empty) {
            m_out += '\n';
            m_out.append(2 * m_levels.size(), ' ');
        }
        m_out += bracket;
    }

    std::string m_out;
    std::vector<Level> m_levels; // the open objects and arrays, innermost last
};

void writeTexts(Writer &w, const QStringList &values)
{
    w.beginArray();
    for (const QString &value : values) {
        w.element();
        w.text(value);
    }
    w.endArray();
}

void writeCard(Writer &w, const WhiteboardCard &c)
{
    w.beginObject(&c.extraMembers);
    w.key("attachedResourceFileNames");
    writeTexts(w, c.attachedResourceFileNames);
    w.key("colorHex");
    w.text(c.colorHex);
    w.key("content");
    w.text(c.content);
    w.key("createdAt");
    w.date(c.createdAt);
    w.key("height");
    w.number(c.height);
    w.key("id");
    w.text(c.id);
    w.key("isExpanded");
    w.boolean(c.isExpanded);
    if (c.sectionId) {
        w.key("sectionId");
        w.text(*c.sectionId);
    }
    w.key("title");
    w.text(c.title);
    w.key("updatedAt");
    w.date(c.updatedAt);
    w.key("width");
    w.number(c.width);
    w.key("x");
    w.number(c.x);
    w.key("y");
    w.number(c.y);
    w.key("zIndex");
    w.integer(c.zIndex);
    w.endObject();
}

void writeSection(Writer &w, const WhiteboardSection &s)
{
    w.beginObject(&s.extraMembers);
    w.key("colorHex");
    w.text(s.colorHex);
    w.key("height");
    w.number(s.height);
    w.key("id");
    w.text(s.id);
    w.key("title");
    w.text(s.title);
    w.key("width");
    w.number(s.width);
    w.key("x");
    w.number(s.x);
    w.key("y");
    w.number(s.y);
    w.endObject();
}

void writeConnector(Writer &w, const WhiteboardConnector &c)
{
    w.beginObject(&c.extraMembers);
    w.key("arrow");
    w.text(WhiteboardEnums::rawValue(c.arrow));
    w.key("colorHex");
    w.text(c.colorHex);
    w.key("createdAt");
    w.date(c.createdAt);
    w.key("fromAnchor");
    w.text(WhiteboardEnums::rawValue(c.fromAnchor));
    w.key("fromCardId");
    w.text(c.fromCardId);
    w.key("id");
    w.text(c.id);
    w.key("label");
    w.text(c.label);
    w.key("style");
    w.text(WhiteboardEnums::rawValue(c.style));
    w.key("toAnchor");
    w.text(WhiteboardEnums::rawValue(c.toAnchor));
    w.key("toCardId");
    w.text(c.toCardId);
    w.endObject();
}

void writeResource(Writer &w, const WhiteboardResource &r)
{
    w.beginObject(&r.extraMembers);
    w.key("createdAt");
    w.date(r.createdAt);
    w.key("fileName");
    w.text(r.fileName);
    w.key("fileSize");
    w.integer(r.fileSize);
    w.key("fileType");
    w.text(r.fileType);
    w.key("id");
    w.text(r.id);
    w.key("originalName");
    w.text(r.originalName);
    w.endObject();
}

template<typename Record>
void writeList(Writer &w, const QList<Record> &records, void (*writeOne)(Writer &, const Record &))
{
    w.beginArray();
    for (const Record &record : records) {
        w.element();
        writeOne(w, record);
    }
    w.endArray();
}

std::string documentText(const WhiteboardDocument &d)
{
    size_t expected = 4096;
    for (const WhiteboardCard &c : d.cards)
        expected += 600 + size_t(c.content.size() + c.title.size()) * 3;
    expected
        += size_t(d.connectors.size()) * 400 + size_t(d.sections.size() + d.resources.size()) * 300;
    Writer w(expected);
    w.beginObject(&d.extraMembers);
    w.key("cards");
    writeList(w, d.cards, &writeCard);
    w.key("connectors");
    writeList(w, d.connectors, &writeConnector);
    w.key("createdAt");
    w.date(d.createdAt);
    w.key("description");
    w.text(d.description);
    w.key("id");
    w.text(d.id);
    w.key("name");
    w.text(d.name);
    w.key("resources");
    writeList(w, d.resources, &writeResource);
    w.key("sections");
    writeList(w, d.sections, &writeSection);
    w.key("updatedAt");
    w.date(d.updatedAt);
    w.key("viewport");
    w.beginObject(&d.viewport.extraMembers);
    w.key("panX");
    w.number(d.viewport.panX);
    w.key("panY");
    w.number(d.viewport.panY);
    w.key("zoom");
    w.number(d.viewport.zoom);
    w.endObject();
    w.endObject();
    return w.take();
}

void writeMeta(Writer &w, const WhiteboardProjectMeta &m)
{
    w.beginObject();
    w.key("cardCount");
    w.integer(m.cardCount);
    w.key("connectorCount");
    w.integer(m.connectorCount);
    if (m.coverImageFileName) {
        w.key("coverImageFileName");
        w.text(*m.coverImageFileName);
    }
    w.key("createdAt");
    w.date(m.createdAt);
    w.key("description");
    w.text(m.description);
    w.key("folderName");
    w.text(m.folderName);
    w.key("id");
    w.text(m.id);
    w.key("name");
    w.text(m.name);
    w.key("resourceCount");
    w.integer(m.resourceCount);
    w.key("sectionCount");
    w.integer(m.sectionCount);
    w.key("updatedAt");
    w.date(m.updatedAt);
    w.endObject();
}

std::string manifestText(const WhiteboardManifest &m)
{
    Writer w(1024 + size_t(m.projects.size()) * 400);
    w.beginObject();
    w.key("projects");
    writeList(w, m.projects, &writeMeta);
    w.key("updatedAt");
    w.date(m.updatedAt);
    w.key("version");
    w.text(m.version);
    w.endObject();
    return w.take();
}

// MARK: Reading

// Thrown by the readers below with the path of the member and what is wrong with it.
struct ReadError
{
    std::string message;
};

[[noreturn]] void fail(const std::string &path, const char *problem)
{
    throw ReadError { path + ": " + problem };
}

std::string child(const std::string &path, const char *key)
{
    return path.empty() ? std::string(key) : path + "." + key;
}

std::string element(const std::string &path, size_t index)
{
    return path + "[" + std::to_string(index) + "]";
}

// The member, required: neither missing nor null.
const Json &member(const Json &object, const std::string &path, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end())
        fail(child(path, key), "缺少该字段");
    if (found->is_null())
        fail(child(path, key), "为 null");
    return *found;
}

const Json &object(const Json &json, const std::string &path)
{
    if (!json.is_object())
        fail(path, "不是对象");
    return json;
}

QString readText(const Json &object, const std::string &path, const char *key)
{
    const Json &value = member(object, path, key);
    if (!value.is_string())
        fail(child(path, key), "不是字符串");
    return QString::fromStdString(value.get_ref<const std::string &>());
}

std::optional<QString> readOptionalText(
    const Json &object, const std::string &path, const char *key)
{
    const auto found = object.find(key);
    if (found == object.end() || found->is_null())
        return std::nullopt;
    if (!found->is_string())
        fail(child(path, key), "不是字符串");
    return QString::fromStdString(found->get_ref<const std::string &>());
}

double readNumber(const Json &object, const std::string &path, const char *key)
{
    const Json &value = member(object, path, key);
    if (!value.is_number())
        fail(child(path, key), "不是数字");
    const double number = value.get<double>();
    if (!std::isfinite(number))
        fail(child(path, key), "数字超出范围");
    return number;
}

qint64 readInteger(const Json &object, const std::string &path, const char *key)
{
    const Json &value = member(object, path, key);
    if (value.is_number_integer() && !value.is_number_unsigned())
        return value.get<std::int64_t>();
    if (value.is_number_unsigned()) {
        const std::uint64_t unsignedValue = value.get<std::uint64_t>();
        if (unsignedValue > std::uint64_t(std::numeric_limits<std::int64_t>::max()))
            fail(child(path, key), "整数超出范围");
        return std::int64_t(unsignedValue);
    }
    if (!value.is_number_float())
        fail(child(path, key), "不是整数");
    const double number = value.get<double>();
    if (!std::isfinite(number))
        fail(child(path, key), "数字超出范围");
    if (number != std::trunc(number))
        fail(child(path, key), "不是整数");
    // 2^63 itself is out of range; every double below it converts exactly.
    if (number < -9223372036854775808.0 || number >= 9223372036854775808.0)
        fail(child(path, key), "整数超出范围");
    return std::int64_t(number);
}

bool readBool(const Json &object, const std::string &path, const char *key)
{
    const Json &value = member(object, path, key);
    if (!value.is_boolean())
        fail(child(path, key), "不是布尔值");
    return value.get<bool>();
}

Date readDate(const Json &object, const std::string &path, const char *key)
{
    const Json &value = member(object, path, key);
    if (!value.is_string())
        fail(child(path, key), "不是日期字符串");
    const std::optional<Date> parsed = dateFromText(value.get_ref<const std::string &>());
    if (!parsed)
        fail(child(path, key), "日期格式不符");
    return *parsed;
}

// The members of o whose keys are not among known, each value as JSON text indented by 2.
WhiteboardExtraMembers extraMembers(const Json &o, std::initializer_list<std::string_view> known)
{
    WhiteboardExtraMembers extra;
    for (auto it = o.begin(); it != o.end(); ++it) {
        if (std::find(known.begin(), known.end(), it.key()) == known.end())
            extra.append({ QByteArray::fromStdString(it.key()),
                QByteArray::fromStdString(it.value().dump(2)) });
    }
    return extra;
}

template<typename Enum>
Enum readEnum(const Json &object, const std::string &path, const char *key,
    std::optional<Enum> (*fromRaw)(const QString &))
{
    const QString raw = readText(object, path, key);
    const std::optional<Enum> value = fromRaw(raw);
    if (!value)
        fail(child(path, key), "未知的取值");
    return *value;
}

const Json &readArray(const Json &object, const std::string &path, const char *key)
{
    const Json &value = member(object, path, key);
    if (!value.is_array())
        fail(child(path, key), "不是数组");
    return value;
}

template<typename Record>
QList<Record> readList(const Json &object, const std::string &path, const char *key,
    Record (*readOne)(const Json &, const std::string &))
{
    const Json &array = readArray(object, path, key);
    const std::string arrayPath = child(path, key);
    QList<Record> records;
    records.reserve(qsizetype(array.size()));
    size_t index = 0;
    for (const Json &item : array) {
        records.append(readOne(item, element(arrayPath, index)));
        ++index;
    }
    return records;
}

WhiteboardCard readCard(const Json &json, const std::string &path)
{
    const Json &o = object(json, path);
    WhiteboardCard c;
    c.id = readText(o, path, "id");
    c.title = readText(o, path, "title");
    c.content = readText(o, path, "content");
    c.x = readNumber(o, path, "x");
    c.y = readNumber(o, path, "y");
    c.width = readNumber(o, path, "width");
    c.height = readNumber(o, path, "height");
    c.colorHex = readText(o, path, "colorHex");
    const Json &names = readArray(o, path, "attachedResourceFileNames");
    c.attachedResourceFileNames.reserve(qsizetype(names.size()));
    for (size_t i = 0; i < names.size(); ++i) {
        if (!names[i].is_string())
            fail(element(child(path, "attachedResourceFileNames"), i), "不是字符串");
        c.attachedResourceFileNames.append(
            QString::fromStdString(names[i].get_ref<const std::string &>()));
    }
    c.zIndex = readInteger(o, path, "zIndex");
    c.isExpanded = readBool(o, path, "isExpanded");
    c.sectionId = readOptionalText(o, path, "sectionId");
    c.createdAt = readDate(o, path, "createdAt");
    c.updatedAt = readDate(o, path, "updatedAt");
    c.extraMembers = extraMembers(o,
        { "attachedResourceFileNames", "colorHex", "content", "createdAt", "height", "id",
            "isExpanded", "sectionId", "title", "updatedAt", "width", "x", "y", "zIndex" });
    return c;
}

WhiteboardSection readSection(const Json &json, const std::string &path)
{
    const Json &o = object(json, path);
    WhiteboardSection s;
    s.id = readText(o, path, "id");
    s.title = readText(o, path, "title");
    s.x = readNumber(o, path, "x");
    s.y = readNumber(o, path, "y");
    s.width = readNumber(o, path, "width");
    s.height = readNumber(o, path, "height");
    s.colorHex = readText(o, path, "colorHex");
    s.extraMembers = extraMembers(o, { "colorHex", "height", "id", "title", "width", "x", "y" });
    return s;
}

WhiteboardConnector readConnector(const Json &json, const std::string &path)
{
    const Json &o = object(json, path);
    WhiteboardConnector c;
    c.id = readText(o, path, "id");
    c.fromCardId = readText(o, path, "fromCardId");
    c.fromAnchor = readEnum(o, path, "fromAnchor", &WhiteboardEnums::anchorFromRaw);
    c.toCardId = readText(o, path, "toCardId");
    c.toAnchor = readEnum(o, path, "toAnchor", &WhiteboardEnums::anchorFromRaw);
    c.label = readText(o, path, "label");
    c.colorHex = readText(o, path, "colorHex");
    c.style = readEnum(o, path, "style", &WhiteboardEnums::lineStyleFromRaw);
    c.arrow = readEnum(o, path, "arrow", &WhiteboardEnums::arrowTypeFromRaw);
    c.createdAt = readDate(o, path, "createdAt");
    c.extraMembers = extraMembers(o,
        { "arrow", "colorHex", "createdAt", "fromAnchor", "fromCardId", "id", "label", "style",
            "toAnchor", "toCardId" });
    return c;
}

WhiteboardResource readResource(const Json &json, const std::string &path)
{
    const Json &o = object(json, path);
    WhiteboardResource r;
    r.id = readText(o, path, "id");
    r.fileName = readText(o, path, "fileName");
    r.originalName = readText(o, path, "originalName");
    r.fileType = readText(o, path, "fileType");
    r.fileSize = readInteger(o, path, "fileSize");
    r.createdAt = readDate(o, path, "createdAt");
    r.extraMembers = extraMembers(
        o, { "createdAt", "fileName", "fileSize", "fileType", "id", "originalName" });
    return r;
}

WhiteboardDocument readDocument(const Json &json)
{
    const std::string path;
    const Json &o = object(json, "(根)");
    WhiteboardDocument d;
    d.id = readText(o, path, "id");
    d.name = readText(o, path, "name");
    d.description = readText(o, path, "description");
    const Json &viewport = object(member(o, path, "viewport"), "viewport");
    d.viewport.zoom = readNumber(viewport, "viewport", "zoom");
    d.viewport.panX = readNumber(viewport, "viewport", "panX");
    d.viewport.panY = readNumber(viewport, "viewport", "panY");
    d.viewport.extraMembers = extraMembers(viewport, { "panX", "panY", "zoom" });
    d.cards = readList<WhiteboardCard>(o, path, "cards", &readCard);
    d.connectors = readList<WhiteboardConnector>(o, path, "connectors", &readConnector);
    d.sections = readList<WhiteboardSection>(o, path, "sections", &readSection);
    d.resources = readList<WhiteboardResource>(o, path, "resources", &readResource);
    d.createdAt = readDate(o, path, "createdAt");
    d.updatedAt = readDate(o, path, "updatedAt");
    d.extraMembers = extraMembers(o,
        { "cards", "connectors", "createdAt", "description", "id", "name", "resources", "sections",
            "updatedAt", "viewport" });
    return d;
}

WhiteboardProjectMeta readMeta(const Json &json, const std::string &path)
{
    const Json &o = object(json, path);
    WhiteboardProjectMeta m;
    m.id = readText(o, path, "id");
    m.name = readText(o, path, "name");
    m.description = readText(o, path, "description");
    m.folderName = readText(o, path, "folderName");
    m.cardCount = readInteger(o, path, "cardCount");
    m.connectorCount = readInteger(o, path, "connectorCount");
    m.sectionCount = readInteger(o, path, "sectionCount");
    m.resourceCount = readInteger(o, path, "resourceCount");
    m.createdAt = readDate(o, path, "createdAt");
    m.updatedAt = readDate(o, path, "updatedAt");
    m.coverImageFileName = readOptionalText(o, path, "coverImageFileName");
    return m;
}

WhiteboardManifest readManifest(const Json &json)
{
    const std::string path;
    const Json &o = object(json, "(根)");
    WhiteboardManifest m;
    m.version = readText(o, path, "version");
    m.updatedAt = readDate(o, path, "updatedAt");
    m.projects = readList<WhiteboardProjectMeta>(o, path, "projects", &readMeta);
    return m;
}

template<typename Record>
std::optional<Record> decode(std::string_view utf8, QString *error, Record (*read)(const Json &))
{
    try {
        const Json json = Json::parse(utf8.begin(), utf8.end());
        return read(json);
    } catch (const ReadError &e) {
        if (error)
            *error = QString::fromStdString(e.message);
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
    }
    return std::nullopt;
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    year -= month <= 2;
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = unsigned(year - era * 400);
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    return era * 146097 + std::int64_t(dayOfEra) - 719468;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

std::optional<std::string> encode(const WhiteboardDocument &document, QString *error)
{
    if (!document.hasFiniteNumbers()) {
        if (error)
            *error = QStringLiteral("白板含有非有限数字 (NaN 或无穷大)，无法写成 JSON");
        return std::nullopt;
    }
    return documentText(document);
}

std::optional<std::string> encode(const WhiteboardManifest &manifest, QString *error)
{
    bool finite = std::isfinite(manifest.updatedAt.secondsSince1970);
    for (const WhiteboardProjectMeta &entry : manifest.projects) {
        finite = finite && std::isfinite(entry.createdAt.secondsSince1970)
            && std::isfinite(entry.updatedAt.secondsSince1970);
    }
    if (!finite) {
        if (error)
            *error = QStringLiteral("索引含有非有限的日期，无法写成 JSON");
        return std::nullopt;
    }
    return manifestText(manifest);
}

std::optional<WhiteboardDocument> decodeDocument(std::string_view utf8, QString *error)
{
    return decode<WhiteboardDocument>(utf8, error, &readDocument);
}

std::optional<WhiteboardManifest> decodeManifest(std::string_view utf8, QString *error)
{
    return decode<WhiteboardManifest>(utf8, error, &readManifest);
}

std::string dateText(Date date)
{
    const time_t seconds = time_t(std::floor(date.secondsSince1970));
    tm utc {};
    gmtime_r(&seconds, &utc);
    char buffer[80];
    std::snprintf(buffer, sizeof buffer, "%04d-%02d-%02dT%02d:%02d:%02dZ", utc.tm_year + 1900,
        utc.tm_mon + 1, utc.tm_mday, utc.tm_hour, utc.tm_min, utc.tm_sec);
    return buffer;
}

std::optional<Date> dateFromText(std::string_view text)
{
    // yyyy-MM-ddTHH:mm:ss then Z or ±HH:MM; nothing else (no fraction, no zone-less time).
    const bool utc = text.size() == 20 && text[19] == 'Z';
    const bool offset
        = text.size() == 25 && (text[19] == '+' || text[19] == '-') && text[22] == ':';
    if (!utc && !offset)
        return std::nullopt;
    auto digits = [&](size_t from, size_t count) -> int {
        int value = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            value = value * 10 + (text[i] - '0');
        }
        return value;
    };
    if (text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    const int year = digits(0, 4);
    const int month = digits(5, 2);
    const int day = digits(8, 2);
    const int hour = digits(11, 2);
    const int minute = digits(14, 2);
    const int second = digits(17, 2);
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0
        || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    static constexpr int kMonthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    const int monthDays = kMonthDays[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
    if (day > monthDays)
        return std::nullopt;
    int offsetSeconds = 0;
    if (offset) {
        const int offsetHours = digits(20, 2);
        const int offsetMinutes = digits(23, 2);
        if (offsetHours < 0 || offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59)
            return std::nullopt;
        offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (text[19] == '-' ? -1 : 1);
    }
    const std::int64_t days = daysFromCivil(year, unsigned(month), unsigned(day));
    const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
    return Date { double(seconds) };
}

} // namespace WhiteboardJson
