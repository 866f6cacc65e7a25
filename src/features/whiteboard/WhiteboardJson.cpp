/*
 * Converts board documents and the board index to JSON text and back. One field table per record
 * type drives both directions: emitJsonRecord walks it to feed the Writer, and readJsonRecord
 * walks it to fill a record from parsed JSON. Members that a document's tables don't know are kept
 * as text while reading and merged back by key while writing, which works only if tables and kept
 * members are both in byte order. Encoding refuses non-finite numbers first, and dates go through
 * dateText() and dateFromText().
 */
#include "features/whiteboard/WhiteboardJson.h"

#include "core/JsonRecordList.h"
#include "core/JsonText.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <ctime>
#include <string_view>
#include <vector>

namespace WhiteboardJson {

namespace {

using Json = nlohmann::json;

// Writing

// Writes the records as nlohmann::json's dump(2) writes them: members sorted by key (byte order),
// two spaces a level, "key": value, empty arrays as [], strings with only '"', '\\' and control
// characters escaped. The layout is written straight from the records as their field tables walk
// them (emitJsonRecord), since building the parsed document first takes several times as long as
// writing the file (a test holds the two equal).
class Writer final : public JsonSink
{
public:
    explicit Writer(size_t expected) { m_out.reserve(expected); }

    // Moves the text out, so the writer is finished after this call.
    std::string take() { return std::move(m_out); }

    void beginObject() override
    {
        m_out += '{';
        m_levels.push_back({});
    }
    // The record's members this version does not know go in among the known ones, each at its
    // key's place in the order.
    void keptMembers(const WhiteboardExtraMembers &members) override
    {
        // Only the address is kept, so the record must stay alive and unchanged until endObject().
        // It must also arrive before the object's first key, or members sorting earlier would come
        // out too late.
        m_levels.back().extra = &members;
    }
    void endObject() override
    {
        // Kept members that sort after the last known key are still waiting here.
        extraMembersBefore(nullptr);
        close('}');
    }
    void beginArray() override
    {
        m_out += '[';
        m_levels.push_back({});
    }
    void endArray() override { close(']'); }

    // The key of the next member of an object.
    void key(const char *name) override
    {
        // Earlier kept members go first, since each of them writes its own comma and line break.
        // The name itself goes out unescaped, so table keys must be plain text that needs no
        // escaping.
        extraMembersBefore(name);
        element();
        m_out += '"';
        m_out += name;
        m_out += "\": ";
    }
    // The start of the next element of an array (values in objects follow key()).
    void element() override
    {
        // The comma is written ahead of every element but the first, so no one needs to know which
        // element is the last.
        if (!m_levels.back().empty)
            m_out += ',';
        m_levels.back().empty = false;
        m_out += '\n';
        // The indent follows the number of open levels: members of the outermost object get 2
        // spaces, those of a card inside the cards array get 6.
        m_out.append(2 * m_levels.size(), ' ');
    }

    void text(const QString &value) override
    {
        const QByteArray utf8 = value.toUtf8();
        text(std::string_view(utf8.constData(), size_t(utf8.size())));
    }
    void text(std::string_view utf8) override
    {
        JsonText::appendString(m_out, utf8, JsonText::Slashes::kept);
    }
    void integer(std::int64_t value) override
    {
        // The longest 64-bit value takes 20 characters with its sign. to_chars writes no
        // terminating zero, so the end pointer marks the length.
        char buffer[24];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        m_out.append(buffer, end);
    }
    // Whole numbers without a fraction (200, not 200.0), as the board files have them; others
    // in nlohmann's shortest form.
    void number(double value) override
    {
        if (JsonFields::writtenWhole(value))
            integer(static_cast<std::int64_t>(value));
        else
            m_out += nlohmann::json(value).dump();
    }
    void boolean(bool value) override { m_out += value ? "true" : "false"; }

private:
    struct Level
    {
        bool empty = true; // nothing written in it yet
        const WhiteboardExtraMembers *extra = nullptr;
        // Index of the first kept member not yet written. It only moves forward, which is why keys
        // must arrive in ascending order.
        qsizetype nextExtra = 0;
    };

    // Writes the open object's unknown members whose keys sort before name (all when null).
    void extraMembersBefore(const char *name)
    {
        // element() changes the level but adds none to the vector, so this reference stays valid
        // through the loop.
        Level &level = m_levels.back();
        if (!level.extra)
            return;
        while (level.nextExtra < level.extra->size()) {
            const auto &[key, value] = level.extra->at(level.nextExtra);
            // A kept "pinned" in a section waits while "colorHex", "height" and "id" are written,
            // and goes out when "title" is announced. The view compares bytes, the same order as
            // the tables.
            if (name && std::string_view(key.constData(), size_t(key.size())) >= name)
                return;
            ++level.nextExtra;
            element();
            // Unlike table keys, these come from the file and may hold quotes or control
            // characters, so they are escaped.
            m_out += nlohmann::json(key.toStdString()).dump();
            m_out += ": ";
            // The value was kept indented from column 0; its lines move to this depth.
            const std::string indent = '\n' + std::string(2 * m_levels.size(), ' ');
            // Line breaks inside JSON strings are escaped as \n, so a raw one here belongs to the
            // layout and can be indented without changing a value.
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
        // Taken before the level is popped; the closing bracket is then indented to the depth
        // outside it. An empty level closes on the same line, as [] or {}.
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

// Fields

// Each record's keys in byte order, the order the writer writes them in (as nlohmann::json's
// dump sorts them); reading takes them in any order.

// A date as its text ("yyyy-MM-ddTHH:mm:ssZ" or with an offset); another shape is refused.
template<auto member> constexpr JsonField<JsonFields::Owner<member>> date(const char *key)
{
    using Record = JsonFields::Owner<member>;
    // Reading and writing share the text form of dateText(). A text that doesn't parse returns
    // false and leaves the member as it was.
    return { .key = key,
        .kind = JsonFieldKind::text,
        .setText =
            [](Record &record, std::string &&text) {
                const std::optional<Date> parsed = dateFromText(text);
                if (parsed)
                    record.*member = *parsed;
                return parsed.has_value();
            },
        .put =
            [](const Record &record, const char *name, JsonSink &sink) {
                sink.key(name);
                sink.text(dateText(record.*member));
            } };
}

// Numbers are finite; Int fields also take a number with a zero fraction.
template<auto member> constexpr JsonField<JsonFields::Owner<member>> number(const char *key)
{
    return JsonFields::number<member>(key).finite();
}

template<auto member> constexpr JsonField<JsonFields::Owner<member>> integer(const char *key)
{
    return JsonFields::integer<member>(key).takingWholeFloats();
}

// The members of no field, each value kept as JSON text indented by 2, in key order, and written
// back in their places.
template<typename Record> constexpr JsonField<Record> extraMembers()
{
    return JsonFields::others<Record>(
        [](Record &record, Json &&others) {
            // nlohmann's default object iterates in key order, so the list comes out sorted as the
            // writer's merge requires. dump(2) indents from column 0, and the writer shifts the
            // lines later.
            for (auto it = others.begin(); it != others.end(); ++it)
                record.extraMembers.append({ QByteArray::fromStdString(it.key()),
                    QByteArray::fromStdString(it.value().dump(2)) });
        },
        [](const Record &record, const char *, JsonSink &sink) {
            sink.keptMembers(record.extraMembers);
        });
}

// A new field must go in at its byte-order place, not at the end, or the merge with kept members
// loses its order. Renaming a key makes the value stored under the old one an unknown member.
constexpr JsonField<WhiteboardCard> kCardFields[] = {
    JsonFields::strings<&WhiteboardCard::attachedResourceFileNames>("attachedResourceFileNames"),
    JsonFields::text<&WhiteboardCard::colorHex>("colorHex"),
    JsonFields::text<&WhiteboardCard::content>("content"),
    date<&WhiteboardCard::createdAt>("createdAt"),
    number<&WhiteboardCard::height>("height"),
    JsonFields::text<&WhiteboardCard::id>("id"),
    JsonFields::boolean<&WhiteboardCard::isExpanded>("isExpanded"),
    JsonFields::optionalText<&WhiteboardCard::sectionId>("sectionId"),
    JsonFields::text<&WhiteboardCard::title>("title"),
    date<&WhiteboardCard::updatedAt>("updatedAt"),
    number<&WhiteboardCard::width>("width"),
    number<&WhiteboardCard::x>("x"),
    number<&WhiteboardCard::y>("y"),
    integer<&WhiteboardCard::zIndex>("zIndex"),
    extraMembers<WhiteboardCard>(),
};

constexpr JsonField<WhiteboardSection> kSectionFields[] = {
    JsonFields::text<&WhiteboardSection::colorHex>("colorHex"),
    number<&WhiteboardSection::height>("height"),
    JsonFields::text<&WhiteboardSection::id>("id"),
    JsonFields::text<&WhiteboardSection::title>("title"),
    number<&WhiteboardSection::width>("width"),
    number<&WhiteboardSection::x>("x"),
    number<&WhiteboardSection::y>("y"),
    extraMembers<WhiteboardSection>(),
};

constexpr JsonField<WhiteboardConnector> kConnectorFields[] = {
    JsonFields::enumeration<&WhiteboardConnector::arrow>("arrow"),
    JsonFields::text<&WhiteboardConnector::colorHex>("colorHex"),
    date<&WhiteboardConnector::createdAt>("createdAt"),
    JsonFields::enumeration<&WhiteboardConnector::fromAnchor>("fromAnchor"),
    JsonFields::text<&WhiteboardConnector::fromCardId>("fromCardId"),
    JsonFields::text<&WhiteboardConnector::id>("id"),
    JsonFields::text<&WhiteboardConnector::label>("label"),
    JsonFields::enumeration<&WhiteboardConnector::style>("style"),
    JsonFields::enumeration<&WhiteboardConnector::toAnchor>("toAnchor"),
    JsonFields::text<&WhiteboardConnector::toCardId>("toCardId"),
    extraMembers<WhiteboardConnector>(),
};

constexpr JsonField<WhiteboardResource> kResourceFields[] = {
    date<&WhiteboardResource::createdAt>("createdAt"),
    JsonFields::text<&WhiteboardResource::fileName>("fileName"),
    integer<&WhiteboardResource::fileSize>("fileSize"),
    JsonFields::text<&WhiteboardResource::fileType>("fileType"),
    JsonFields::text<&WhiteboardResource::id>("id"),
    JsonFields::text<&WhiteboardResource::originalName>("originalName"),
    extraMembers<WhiteboardResource>(),
};

// Nested records keep their own unknown members, so a member found inside the viewport is written
// back inside it.
constexpr JsonField<CanvasViewport> kViewportFields[] = {
    number<&CanvasViewport::panX>("panX"),
    number<&CanvasViewport::panY>("panY"),
    number<&CanvasViewport::zoom>("zoom"),
    extraMembers<CanvasViewport>(),
};

// The tables of the nested records are template arguments here, so they have to be defined above.
constexpr JsonField<WhiteboardDocument> kDocumentFields[] = {
    JsonFields::records<&WhiteboardDocument::cards, kCardFields>("cards"),
    JsonFields::records<&WhiteboardDocument::connectors, kConnectorFields>("connectors"),
    date<&WhiteboardDocument::createdAt>("createdAt"),
    JsonFields::text<&WhiteboardDocument::description>("description"),
    JsonFields::text<&WhiteboardDocument::id>("id"),
    JsonFields::text<&WhiteboardDocument::name>("name"),
    JsonFields::records<&WhiteboardDocument::resources, kResourceFields>("resources"),
    JsonFields::records<&WhiteboardDocument::sections, kSectionFields>("sections"),
    date<&WhiteboardDocument::updatedAt>("updatedAt"),
    JsonFields::record<&WhiteboardDocument::viewport, kViewportFields>("viewport"),
    extraMembers<WhiteboardDocument>(),
};

// Index entries keep no members of a newer version.
constexpr JsonField<WhiteboardProjectMeta> kMetaFields[] = {
    integer<&WhiteboardProjectMeta::cardCount>("cardCount"),
    integer<&WhiteboardProjectMeta::connectorCount>("connectorCount"),
    JsonFields::optionalText<&WhiteboardProjectMeta::coverImageFileName>("coverImageFileName"),
    date<&WhiteboardProjectMeta::createdAt>("createdAt"),
    JsonFields::text<&WhiteboardProjectMeta::description>("description"),
    JsonFields::text<&WhiteboardProjectMeta::folderName>("folderName"),
    JsonFields::text<&WhiteboardProjectMeta::id>("id"),
    JsonFields::text<&WhiteboardProjectMeta::name>("name"),
    integer<&WhiteboardProjectMeta::resourceCount>("resourceCount"),
    integer<&WhiteboardProjectMeta::sectionCount>("sectionCount"),
    date<&WhiteboardProjectMeta::updatedAt>("updatedAt"),
};

// There is no extraMembers entry here either, so unknown members at the top of the index are not
// written back.
constexpr JsonField<WhiteboardManifest> kManifestFields[] = {
    JsonFields::records<&WhiteboardManifest::projects, kMetaFields>("projects"),
    date<&WhiteboardManifest::updatedAt>("updatedAt"),
    JsonFields::text<&WhiteboardManifest::version>("version"),
};

// Writing and reading

std::string documentText(const WhiteboardDocument &d)
{
    // A size estimate that saves repeated growth of the string; a wrong one costs time or memory,
    // not correctness. One UTF-16 unit takes at most 3 bytes in UTF-8, so a card with 1000 units
    // of text adds 3600.
    size_t expected = 4096;
    for (const WhiteboardCard &c : d.cards)
        expected += 600 + size_t(c.content.size() + c.title.size()) * 3;
    expected
        += size_t(d.connectors.size()) * 400 + size_t(d.sections.size() + d.resources.size()) * 300;
    Writer w(expected);
    emitJsonRecord<WhiteboardDocument>(d, kDocumentFields, w);
    return w.take();
}

std::string manifestText(const WhiteboardManifest &m)
{
    Writer w(1024 + size_t(m.projects.size()) * 400);
    emitJsonRecord<WhiteboardManifest>(m, kManifestFields, w);
    return w.take();
}

template<typename Record>
std::optional<Record> decode(
    std::string_view utf8, QString *error, std::span<const JsonField<Record>> fields)
{
    Json json;
    try {
        // Parsing throws on malformed JSON; the exception ends here and becomes an empty result,
        // with its message in error if the caller passed one.
        json = Json::parse(utf8.begin(), utf8.end());
    } catch (const std::exception &e) {
        if (error)
            *error = QString::fromUtf8(e.what());
        return std::nullopt;
    }
    JsonReadProblem problem;
    std::optional<Record> record = readJsonRecord<Record>(json, fields, &problem);
    if (!record && error) {
        // An empty path means the problem lies with the outermost value, which gets a readable
        // name for the message.
        if (problem.path.empty())
            problem.path = "(根)";
        *error = QString::fromStdString(problem.text());
    }
    return record;
}

// Days from 1970-01-01 to the civil date (proleptic Gregorian).
std::int64_t daysFromCivil(std::int64_t year, unsigned month, unsigned day)
{
    // January and February count as the end of the year before, which puts the leap day last in
    // the year and keeps it out of the month arithmetic.
    year -= month <= 2;
    // Eras are blocks of 400 years. Integer division rounds towards zero, so negative years are
    // shifted by 399 to round down.
    const std::int64_t era = (year >= 0 ? year : year - 399) / 400;
    const unsigned yearOfEra = unsigned(year - era * 400);
    // Months count from March = 0, and the formula gives the days before each: 0 for March, 31 for
    // April, 61 for May.
    const unsigned dayOfYear = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
    const unsigned dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    // An era has 146097 days. For 1970-01-01 the era is 4 and the day of the era 135080, which
    // together make 719468, so the result is 0.
    return era * 146097 + std::int64_t(dayOfEra) - 719468;
}

bool isLeapYear(int year)
{
    return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

} // namespace

std::optional<std::string> encode(const WhiteboardDocument &document, QString *error)
{
    // JSON has no NaN or infinity, and nlohmann would write null in their place, so the whole
    // document is refused before any text is made. The error text is set on failure only.
    if (!document.hasFiniteNumbers()) {
        if (error)
            *error = QStringLiteral("白板含有非有限数字 (NaN 或无穷大)，无法写成 JSON");
        return std::nullopt;
    }
    return documentText(document);
}

std::optional<std::string> encode(const WhiteboardManifest &manifest, QString *error)
{
    // The dates are the index's only floating-point values. dateText() converts them to time_t,
    // which has no defined result for NaN or infinity.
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

// The size limit is applied to the returned cards alone; the text passed in is not touched. Sizes
// under the limit, even very small ones, come through as stored.
std::optional<WhiteboardDocument> decodeDocument(std::string_view utf8, QString *error)
{
    std::optional<WhiteboardDocument> document
        = decode<WhiteboardDocument>(utf8, error, kDocumentFields);
    // A card reads no larger than a card can be (one smaller is drawn at the smallest size).
    if (document) {
        for (WhiteboardCard &card : document->cards) {
            card.width = std::min(card.width, WhiteboardCard::maxWidth);
            card.height = std::min(card.height, WhiteboardCard::maxHeight);
        }
    }
    return document;
}

std::optional<WhiteboardManifest> decodeManifest(std::string_view utf8, QString *error)
{
    return decode<WhiteboardManifest>(utf8, error, kManifestFields);
}

std::string dateText(Date date)
{
    // Fractions of a second are dropped by rounding down, also before 1970: -0.5 becomes
    // 1969-12-31T23:59:59Z, where plain truncation would give midnight of 1970-01-01.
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
    // The length is tested first, which keeps the fixed positions read here and below inside the
    // text.
    const bool offset
        = text.size() == 25 && (text[19] == '+' || text[19] == '-') && text[22] == ':';
    if (!utc && !offset)
        return std::nullopt;
    // Gives -1 when a character is not a digit, so the range checks below refuse bad characters
    // along with bad values.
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
    // Second 60 is refused, so a leap second doesn't parse.
    if (year < 0 || month < 1 || month > 12 || day < 1 || hour < 0 || hour > 23 || minute < 0
        || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    static constexpr int kMonthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    // Makes 2024-02-29 valid and 2023-02-29 not; the day is checked here because its limit depends
    // on month and year.
    const int monthDays = kMonthDays[month - 1] + (month == 2 && isLeapYear(year) ? 1 : 0);
    if (day > monthDays)
        return std::nullopt;
    int offsetSeconds = 0;
    if (offset) {
        const int offsetHours = digits(20, 2);
        const int offsetMinutes = digits(23, 2);
        if (offsetHours < 0 || offsetHours > 23 || offsetMinutes < 0 || offsetMinutes > 59)
            return std::nullopt;
        // The sign covers hours and minutes together: -05:30 gives -19800.
        offsetSeconds = (offsetHours * 3600 + offsetMinutes * 60) * (text[19] == '-' ? -1 : 1);
    }
    const std::int64_t days = daysFromCivil(year, unsigned(month), unsigned(day));
    // Local time minus offset is UTC: 08:00:00+08:00 becomes 00:00:00Z of the same day. The offset
    // itself is not stored, so dateText() writes the date back in UTC.
    const std::int64_t seconds = days * 86400 + hour * 3600 + minute * 60 + second - offsetSeconds;
    return Date { double(seconds) };
}

} // namespace WhiteboardJson
