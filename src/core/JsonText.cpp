/*
 * Reads JSON text through nlohmann's event parser and writes it back with sorted keys. Reading
 * passes through NumberKeepingBuilder, which forwards the events to a target: the library's
 * document builder or a ValueReceiver. When a number past a double's range makes the reader throw,
 * the text is read a second time into a new target, with such numbers replaced by 0 and their
 * texts looked up by position. Writer then walks a finished document recursively. format() and
 * minify() chain these steps and turn the reader's exceptions into an Error.
 */
#include "core/JsonText.h"

#include <QStringList>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <memory>
#include <utility>
#include <vector>

namespace JsonText {

namespace {

// Builds the text in m_out while write() recurses. A false from a nested value passes straight up
// and leaves m_out half written, so the text is of use only after the outermost write() has
// returned true.
template<typename Json> class Writer
{
public:
    explicit Writer(bool pretty)
        : m_pretty(pretty)
    { }

    // depth is the number of containers around value, so the outermost call passes 0.
    bool write(const Json &value, int depth)
    {
        switch (value.type()) {
        case Json::value_t::null:
            m_out += "null";
            return true;
        case Json::value_t::boolean:
            m_out += value.template get<bool>() ? "true" : "false";
            return true;
        case Json::value_t::number_integer:
            appendInteger(value.template get<typename Json::number_integer_t>());
            return true;
        case Json::value_t::number_unsigned:
            appendInteger(value.template get<typename Json::number_unsigned_t>());
            return true;
        case Json::value_t::number_float:
            // dump() gives a short text that reads back as the same double and still looks like a
            // float: 1.50 is written 1.5, and 1.0 stays 1.0.
            m_out += value.dump();
            return true;
        case Json::value_t::string:
            appendString(value.template get_ref<const std::string &>());
            return true;
        case Json::value_t::array: {
            // Tested before the empty case, so an empty array counts as a level too. Containers at
            // depths 0 to 999 are written and one at depth 1000 is refused, which also bounds the
            // recursion.
            if (depth >= maxDepth)
                return false;
            if (value.empty()) {
                m_out += "[]";
                return true;
            }
            m_out += '[';
            bool first = true;
            for (const Json &element : value) {
                if (!first)
                    m_out += ',';
                first = false;
                newline(depth + 1);
                if (!write(element, depth + 1))
                    return false;
            }
            // The closing bracket stands at the array's own level, one less than its elements.
            newline(depth);
            m_out += ']';
            return true;
        }
        case Json::value_t::object: {
            if (depth >= maxDepth)
                return false;
            if (value.empty()) {
                m_out += "{}";
                return true;
            }
            // Keys in the order of their UTF-8 bytes: code-point order (an ordered document
            // keeps its own order, which is not written).
            std::vector<typename Json::const_iterator> members;
            // Iterators are collected and sorted, so the members themselves are neither copied nor
            // moved.
            members.reserve(value.size());
            for (auto it = value.cbegin(); it != value.cend(); ++it)
                members.push_back(it);
            // nlohmann::json holds an object in a std::map that is already sorted by key, so only
            // the ordered kind needs sorting. std::string compares its bytes as unsigned, which
            // puts non-ASCII keys after ASCII ones.
            if constexpr (!std::is_same_v<Json, nlohmann::json>) {
                std::stable_sort(members.begin(), members.end(),
                    [](const auto &a, const auto &b) { return a.key() < b.key(); });
            }
            m_out += '{';
            bool first = true;
            for (const auto &member : members) {
                if (!first)
                    m_out += ',';
                first = false;
                newline(depth + 1);
                appendString(member.key());
                m_out += m_pretty ? " : " : ":";
                if (!write(member.value(), depth + 1))
                    return false;
            }
            newline(depth);
            m_out += '}';
            return true;
        }
        case Json::value_t::binary:
            // A number kept as text goes out without quotes. Binary data of another subtype has no
            // JSON form here and fails the whole write.
            if (!isRawNumber(value))
                return false;
            m_out += rawNumberText(value);
            return true;
        case Json::value_t::discarded:
            return false;
        }
        return false;
    }

    // Moves the text out, so it is to be called once, at the end.
    std::string take() { return std::move(m_out); }

private:
    // to_chars does not depend on the locale, and the longest 64-bit value takes 20 characters
    // with its sign, so the buffer is large enough.
    template<typename T> void appendInteger(T number)
    {
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, number);
        m_out.append(buffer, result.ptr);
    }

    // Does nothing in compact mode, so write() can call it without asking. In pretty mode depth 3
    // gives a line break and six blanks.
    void newline(int depth)
    {
        if (!m_pretty)
            return;
        m_out += '\n';
        m_out.append(size_t(depth) * 2, ' ');
    }

    void appendString(const std::string &text)
    {
        JsonText::appendString(m_out, text, Slashes::escaped);
    }

    bool m_pretty;
    std::string m_out;
};

// A decimal number's value as sign, significant digits and the power of ten of the first of them:
// two texts of the same number read the same.
struct Decimal
{
    bool negative = false;
    std::string digits; // no leading or trailing zeros; empty for zero
    // The value is 0.digits times ten to this power: 0.0012 has the digits 12 and the exponent -2.
    long long exponent = 0;

    bool operator==(const Decimal &) const = default;
};

// Expects a well-formed number. pointShift tracks where the point lies relative to the first
// significant digit: 12.5e3 gives the digits 125 and pointShift 2, which with the written exponent
// 3 makes 5. 12500 gives pointShift 5 and, once its zeros are trimmed, the same digits.
Decimal decimalOf(std::string_view text)
{
    Decimal decimal;
    size_t i = 0;
    if (i < text.size() && (text[i] == '-' || text[i] == '+'))
        decimal.negative = text[i++] == '-';
    long long pointShift = 0; // digits before the point
    bool seenPoint = false;
    for (; i < text.size() && text[i] != 'e' && text[i] != 'E'; ++i) {
        if (text[i] == '.') {
            seenPoint = true;
            continue;
        }
        // A leading zero is not a significant digit, but after the point it still lowers the
        // power: 0.00120 has two of them, so pointShift ends at -2.
        if (decimal.digits.empty() && text[i] == '0') {
            if (seenPoint)
                --pointShift;
            continue;
        }
        decimal.digits += text[i];
        if (!seenPoint)
            ++pointShift;
    }
    long long exponent = 0;
    if (i < text.size()) {
        const std::string_view digits = text.substr(i + 1);
        // from_chars accepts a minus but no plus, so a plus is stepped over.
        const char *first = digits.data() + (!digits.empty() && digits[0] == '+' ? 1 : 0);
        // An exponent too long for long long becomes 2^40 with its sign. No finite double's own
        // text comes near that, so a nonzero number of this kind cannot compare equal to one.
        if (std::from_chars(first, digits.data() + digits.size(), exponent).ec != std::errc())
            exponent = digits.starts_with('-') ? -(1LL << 40) : (1LL << 40); // far out of range
    }
    // The exponent is counted from the first digit, so dropping zeros at the end does not change
    // it.
    while (!decimal.digits.empty() && decimal.digits.back() == '0')
        decimal.digits.pop_back();
    // Zero has one form whatever its exponent, so 0e5 and 0.0 agree; only the sign may differ,
    // which fitsDouble() clears.
    if (decimal.digits.empty())
        return { decimal.negative, {}, 0 };
    decimal.exponent = exponent + pointShift;
    return decimal;
}

// Whether the double read from a number's text is that number: the shortest text of the double
// has the same value.
bool fitsDouble(std::string_view text, double value)
{
    if (text.find_first_of(".eE") == std::string_view::npos)
        return false; // an integer the reader could not hold in 64 bits
    if (!std::isfinite(value))
        return false;
    // Up to 15 significant digits without an exponent: a double holds every such decimal.
    if (text.size() <= 16 && text.find_first_of("eE") == std::string_view::npos)
        return true;
    // Here the values are compared, not the spellings. 1.10e2 and its double's text 110 both
    // become digits 11 with exponent 3, so the double is kept. 0.1234567890123456789 has more
    // digits than the shortest text of its double, so it is not.
    char buffer[32];
    const auto written = std::to_chars(buffer, buffer + sizeof buffer, value);
    Decimal read = decimalOf(text);
    Decimal shortest = decimalOf(std::string_view(buffer, size_t(written.ptr - buffer)));
    read.negative = read.negative && !read.digits.empty(); // -0 is 0
    shortest.negative = shortest.negative && !shortest.digits.empty();
    return read == shortest;
}

// The reader's events with the numbers that do not fit kept as their text, handed to Target
// (the reader's own document builder, or a receiver). overflowing: the texts of numbers the
// reader cannot take at all (past a double's range), replaced by 0 in what it reads, by their
// position among the document's numbers.
template<typename Json, typename Target> class NumberKeepingBuilder
{
public:
    using number_integer_t = typename Json::number_integer_t;
    using number_unsigned_t = typename Json::number_unsigned_t;
    using number_float_t = typename Json::number_float_t;
    using string_t = typename Json::string_t;
    using binary_t = typename Json::binary_t;

    // Both arguments are held by reference and must outlive the builder. The map is empty in a
    // first reading.
    NumberKeepingBuilder(Target &target, const std::map<size_t, std::string> &overflowing)
        : m_target(target)
        , m_overflowing(overflowing)
    { }

    bool null() { return m_target.null(); }
    bool boolean(bool value) { return m_target.boolean(value); }
    bool number_integer(number_integer_t value)
    {
        // keptText() must run exactly once for each number event, even when nothing is kept,
        // because it advances the count by which the texts are found.
        return keptText() || m_target.number_integer(value);
    }
    bool number_unsigned(number_unsigned_t value)
    {
        // The 0 put in for an overflowing number arrives here, as the reader takes it for an
        // unsigned integer; the kept text is then handed on in its place.
        return keptText() || m_target.number_unsigned(value);
    }
    bool number_float(number_float_t value, const string_t &text)
    {
        if (keptText())
            return true;
        // An integer past 64 bits also arrives as a float: 18446744073709551616 has neither point
        // nor exponent, so it is refused here and goes on as text.
        if (fitsDouble(text, value))
            return m_target.number_float(value, text);
        return raw(text);
    }
    bool string(string_t &value) { return m_target.string(value); }
    bool binary(binary_t &value) { return m_target.binary(value); }
    bool start_object(std::size_t size) { return m_target.start_object(size); }
    bool key(string_t &value) { return m_target.key(value); }
    bool end_object() { return m_target.end_object(); }
    bool start_array(std::size_t size) { return m_target.start_array(size); }
    bool end_array() { return m_target.end_array(); }
    template<class Exception>
    bool parse_error(std::size_t position, const std::string &token, const Exception &exception)
    {
        return m_target.parse_error(position, token, exception);
    }

private:
    // A number of the overflowing ones, kept; false for any other.
    bool keptText()
    {
        // The count before this number is its position, starting at 0 as in
        // withOverflowsReplaced(). The two must count alike, or a text would land on the wrong
        // number.
        const auto found = m_overflowing.find(m_numbers++);
        return found != m_overflowing.end() && raw(found->second);
    }

    bool raw(const std::string &text)
    {
        // Decided at compile time: a target with rawNumber() gets the text itself, the document
        // builder a binary value with the subtype that isRawNumber() looks for.
        if constexpr (requires { m_target.rawNumber(text); }) {
            return m_target.rawNumber(text);
        } else {
            binary_t bytes(
                typename binary_t::container_type(text.begin(), text.end()), rawNumberSubtype);
            return m_target.binary(bytes);
        }
    }

    Target &m_target;
    const std::map<size_t, std::string> &m_overflowing;
    size_t m_numbers = 0;
};

// A receiver in the place of the reader's document builder; it throws the reader's errors as
// that builder does.
class ReceiverTarget
{
public:
    explicit ReceiverTarget(ValueReceiver &receiver)
        : m_receiver(receiver)
    { }

    // The comma yields true after the receiver's call, which tells the reader to go on. As the
    // receiver's methods return nothing, it can end a reading early only by throwing.
    bool null() { return m_receiver.null(), true; }
    bool boolean(bool value) { return m_receiver.boolean(value), true; }
    bool number_integer(nlohmann::json::number_integer_t value)
    {
        return m_receiver.integer(value), true;
    }
    bool number_unsigned(nlohmann::json::number_unsigned_t value)
    {
        return m_receiver.unsignedInteger(value), true;
    }
    bool number_float(nlohmann::json::number_float_t value, const std::string &)
    {
        return m_receiver.real(value), true;
    }
    bool rawNumber(const std::string &text) { return m_receiver.rawNumber(text), true; }
    bool string(std::string &value) { return m_receiver.string(value), true; }
    bool binary(nlohmann::json::binary_t &) { return false; } // JSON text has none
    bool start_object(std::size_t) { return m_receiver.startObject(), true; }
    bool key(std::string &value) { return m_receiver.key(value), true; }
    bool end_object() { return m_receiver.endObject(), true; }
    bool start_array(std::size_t) { return m_receiver.startArray(), true; }
    bool end_array() { return m_receiver.endArray(), true; }
    template<class Exception>
    bool parse_error(std::size_t, const std::string &, const Exception &exception)
    {
        // Thrown as its own type, which lets readKeepingNumbers() catch out_of_range apart from a
        // syntax error.
        throw exception;
    }

private:
    ValueReceiver &m_receiver;
};

// The text with every number past a double's range replaced by 0, their texts kept by their
// position among the numbers, counted as the reader meets them (outside string literals).
std::string withOverflowsReplaced(std::string_view text, std::map<size_t, std::string> &overflowing)
{
    std::string out;
    out.reserve(text.size());
    size_t numbers = 0;
    for (size_t i = 0; i < text.size();) {
        const char c = text[i];
        // A string is copied whole, so digits inside it are not counted as numbers. A backslash
        // takes the next character with it, so an escaped quote does not end the string.
        if (c == '"') {
            size_t end = i + 1;
            while (end < text.size() && text[end] != '"')
                end += text[end] == '\\' ? 2 : 1;
            // With no closing quote, or a backslash as the last character, end would pass the
            // text; it is cut back and the reader is left to report the error.
            end = std::min(end + 1, text.size());
            out.append(text.substr(i, end - i));
            i = end;
            continue;
        }
        if (c == '-' || (c >= '0' && c <= '9')) {
            // Takes the whole run of characters a number may hold, which in valid JSON is exactly
            // one number.
            size_t end = i + 1;
            while (end < text.size()
                && std::string_view("0123456789.eE+-").find(text[end]) != std::string_view::npos)
                ++end;
            const std::string_view number = text.substr(i, end - i);
            double value = 0;
            const auto parsed
                = std::from_chars(number.data(), number.data() + number.size(), value);
            // Only a run that is one complete number out of range is replaced. A malformed one is
            // copied unchanged, so the reader still meets it.
            if (parsed.ec == std::errc::result_out_of_range
                && parsed.ptr == number.data() + number.size()) {
                overflowing.emplace(numbers, std::string(number));
                out += '0';
            } else {
                out.append(number);
            }
            // Counted whether replaced or not: in [1, 1e400] the second number is stored under
            // position 1.
            ++numbers;
            i = end;
            continue;
        }
        out += c;
        ++i;
    }
    return out;
}

// Reads text into a target that makeTarget makes (a unique_ptr), again into a new one when a
// number past a double's range needs a second reading.
template<typename Json, typename MakeTarget>
void readKeepingNumbers(std::string_view text, MakeTarget makeTarget)
{
    // Declared ahead of both builders, which refer to it, and filled only between the two
    // readings.
    std::map<size_t, std::string> overflowing;
    try {
        auto target = makeTarget();
        NumberKeepingBuilder<Json, std::remove_reference_t<decltype(*target)>> builder(
            *target, overflowing);
        Json::sax_parse(text.begin(), text.end(), &builder);
        return;
    } catch (const nlohmann::json::out_of_range &exception) {
        // Other out_of_range errors go on to the caller, as do syntax errors, which this handler
        // does not catch.
        if (exception.id != 406) // a number past a double's range
            throw;
    }
    // The first reading stopped at the first such number, but this scan covers the whole text, so
    // one more reading is enough. That one runs outside the try, so its errors reach the caller.
    const std::string replaced = withOverflowsReplaced(text, overflowing);
    auto target = makeTarget();
    NumberKeepingBuilder<Json, std::remove_reference_t<decltype(*target)>> builder(
        *target, overflowing);
    Json::sax_parse(replaced.begin(), replaced.end(), &builder);
}

template<typename Json> Json readDocument(std::string_view text)
{
    Json result;
    readKeepingNumbers<Json>(text, [&] {
        // The builder fills result by reference, and a first reading that was broken off may have
        // left part of a document there, so it is emptied for each target.
        result = Json();
        return std::make_unique<nlohmann::detail::json_sax_dom_parser<Json>>(result);
    });
    return result;
}

// A refused write gives nothing, not the part written up to then.
template<typename Json> std::optional<std::string> written(const Json &value, bool pretty)
{
    Writer<Json> writer(pretty);
    if (!writer.write(value, 0))
        return std::nullopt;
    return writer.take();
}

Error jsonError(int code, const QString &description)
{
    return { QStringLiteral("JsonError"), code, description };
}

// The common first steps: trimmed, UTF-8, read. Neither value nor error: a blank text.
struct Parsed
{
    std::optional<nlohmann::json> value;
    std::optional<Error> error;
};

Parsed parse(const QString &input)
{
    const QString text = input.trimmed();
    if (text.isEmpty())
        return {};
    // Must come before toUtf8(), which would put a replacement character in place of a lone
    // surrogate and so change the text without an error.
    if (hasLoneSurrogate(text))
        return { std::nullopt, jsonError(-1, QStringLiteral("编码为 UTF-8 失败")) };
    const QByteArray bytes = text.toUtf8();
    try {
        return { read(std::string_view(bytes.constData(), size_t(bytes.size()))), std::nullopt };
    } catch (const nlohmann::json::exception &exception) {
        // The library's error number is negated to make the code: parse_error.101 gives -101.
        return { std::nullopt,
            Error { QStringLiteral("JsonReaderError"), -exception.id, readerMessage(exception) } };
    }
}

} // namespace

// Going byte by byte keeps characters whole, since the bytes of a multi-byte UTF-8 character are
// all 0x80 or above and have no escape. run is the start of what is not yet copied: for a/b with
// slashes escaped, a is copied at index 1, the escape follows, and run becomes 2 for the final b.
void appendString(std::string &out, std::string_view utf8, Slashes slashes)
{
    out += '"';
    // Runs that need no escape are copied whole.
    size_t run = 0;
    for (size_t i = 0; i < utf8.size(); ++i) {
        const std::string_view escaped = escape(static_cast<unsigned char>(utf8[i]), slashes);
        if (escaped.empty())
            continue;
        out.append(utf8.substr(run, i - run));
        out += escaped;
        run = i + 1;
    }
    out.append(utf8.substr(run));
    out += '"';
}

nlohmann::json read(std::string_view text)
{
    return readDocument<nlohmann::json>(text);
}

nlohmann::ordered_json readOrdered(std::string_view text)
{
    return readDocument<nlohmann::ordered_json>(text);
}

void readInto(std::string_view text, ValueReceiver &receiver)
{
    bool first = true;
    readKeepingNumbers<nlohmann::json>(text, [&] {
        // exchange gives true only for the first target, so restart() is called just before a
        // second reading. A receiver must therefore be able to drop what it got and take the same
        // events again.
        if (!std::exchange(first, false))
            receiver.restart();
        return std::make_unique<ReceiverTarget>(receiver);
    });
}

std::optional<std::string> write(const nlohmann::json &value, bool pretty)
{
    return written(value, pretty);
}

std::optional<std::string> write(const nlohmann::ordered_json &value, bool pretty)
{
    return written(value, pretty);
}

Outcome format(const QString &text, int indentation)
{
    const Parsed parsed = parse(text);
    if (parsed.error)
        return { {}, parsed.error };
    if (!parsed.value)
        return {};
    const auto pretty = write(*parsed.value, true);
    if (!pretty)
        return { {}, depthError() };
    const QString result = QString::fromStdString(*pretty);
    // The writer's own two blanks serve for 2 and for values below 1, so 0 and 2 give the same
    // text, while 4 goes through reindented().
    if (indentation == 2 || indentation < 1)
        return { result, std::nullopt };
    return { reindented(result, indentation), std::nullopt };
}

// Rewrites the parsed document and does not just strip white space, so keys are sorted and slashes
// escaped here as in format().
Outcome minify(const QString &text)
{
    const Parsed parsed = parse(text);
    if (parsed.error)
        return { {}, parsed.error };
    if (!parsed.value)
        return {};
    const auto line = write(*parsed.value, false);
    if (!line)
        return { {}, depthError() };
    return { QString::fromStdString(*line), std::nullopt };
}

QString reindented(const QString &pretty, int width)
{
    const QString unit(width, QLatin1Char(' '));
    // Line breaks inside strings are written as escapes, so in the writer's output each line
    // starts with its indentation and no string is split.
    QStringList lines = pretty.split(QLatin1Char('\n'));
    for (QString &line : lines) {
        qsizetype blanks = 0;
        while (blanks < line.size() && line.at(blanks) == QLatin1Char(' '))
            ++blanks;
        if (blanks == 0)
            continue;
        // Two blanks make one level: with width 4, a line with 6 leading blanks is at level 3 and
        // gets 12.
        line = unit.repeated(blanks / 2) + line.mid(blanks);
    }
    return lines.join(QLatin1Char('\n'));
}

Error depthError()
{
    return jsonError(-3, QStringLiteral("JSON 嵌套层级超过 1000 层"));
}

bool hasLoneSurrogate(const QString &text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        // A high surrogate needs a low one right after it. The pair is then stepped over together,
        // or its low half would be taken for a lone one.
        if (c.isHighSurrogate()) {
            if (i + 1 >= text.size() || !text.at(i + 1).isLowSurrogate())
                return true;
            ++i;
        } else if (c.isLowSurrogate()) {
            return true;
        }
    }
    return false;
}

QString readerMessage(const nlohmann::json::exception &exception)
{
    QString message = QString::fromUtf8(exception.what());
    // "[json.exception.parse_error.101] parse error at ...": the reader's own words.
    if (message.startsWith(QLatin1Char('['))) {
        // Cuts at the first closing bracket followed by a blank, so later brackets stay in the
        // message; without one the message is kept whole.
        const qsizetype end = message.indexOf(QStringLiteral("] "));
        if (end >= 0)
            message = message.mid(end + 2);
    }
    return message;
}

} // namespace JsonText
