// Flat records read from JSON under one table of fields: the streaming list reader and the reader
// of one parsed object take and refuse the same objects.
#include "core/JsonRecordList.h"

#include <gtest/gtest.h>

namespace {

// Each table of fields ties JSON keys to struct members with a rule for each, and the same table
// drives reading and writing, so what is written can be read back. The helpers ending in BothWays
// run one text through the streaming list reader and the reader of a parsed object, report any
// difference, and return the parsed result, so one expectation covers both. The records with
// nested lists or objects go through the parsed-object reader alone, which can also read leniently
// or say where it refused a value.
enum class Shade { light, dark };

constexpr EnumTextRow<Shade> kShades[] = {
    { Shade::light, u"light" },
    { Shade::dark, u"dark" },
};

// Only the parameter's type matters: it selects the table for Shade, which the enumeration field
// below does not name itself.
EnumTextTable<Shade> enumTextTable(Shade)
{
    return kShades;
}

struct Sample
{
    QString name;
    // Starts with a text so that a reader merely skipping a missing note would be caught: the
    // tests expect it to become absent.
    std::optional<QString> note = QStringLiteral("default");
    double size = 0;
    bool on = false;
    std::int64_t count = 0;
    Shade shade = Shade::light;

    // Compares every member, so a member added later joins the checks without further work.
    bool operator==(const Sample &) const = default;
};

// Reading takes the keys in any order, while writing follows the order here. Only the note may be
// missing.
constexpr JsonField<Sample> kFields[] = {
    JsonFields::text<&Sample::name>("name"),
    JsonFields::optionalText<&Sample::note>("note"),
    JsonFields::number<&Sample::size>("size"),
    JsonFields::boolean<&Sample::on>("on"),
    JsonFields::integer<&Sample::count>("count"),
    JsonFields::enumeration<&Sample::shade>("shade"),
};

// No value means the whole text was refused; an empty list is a successful read.
std::optional<QList<Sample>> readList(const std::string &text)
{
    return readJsonRecordList<Sample>(text.data(), text.size(), kFields);
}

// One object read both ways; the two readers must agree.
std::optional<Sample> readBothWays(const std::string &object)
{
    const std::optional<QList<Sample>> list = readList("[" + object + "]");
    // With exceptions turned off, malformed text gives a discarded value instead of throwing, so
    // the record reader gets to refuse it.
    const nlohmann::json parsed = nlohmann::json::parse(object, nullptr, false);
    const std::optional<Sample> record = readJsonRecord<Sample>(parsed, kFields);
    EXPECT_EQ(list.has_value(), record.has_value()) << object;
    if (list && record) {
        EXPECT_EQ(list->size(), 1);
        // value(0) gives a default Sample if the list is empty, so a wrong size fails the test
        // instead of stopping the program.
        EXPECT_EQ(list->value(0), *record) << object;
    }
    return record;
}

// Builds a valid object without a note and appends the given members last. A key given again
// therefore appears twice: with "size":3 the text holds 2.5 and then 3, and both readers must take
// the later one.
std::string object(const std::string &changed)
{
    std::string text = R"({"name":"甲","size":2.5,"on":true,"count":7,"shade":"dark")";
    return text + (changed.empty() ? "" : "," + changed) + "}";
}

} // namespace

TEST(JsonRecordList, ReadsEveryKindOfField)
{
    // The keys stand in the reverse of the table's order, which must make no difference.
    const std::optional<Sample> sample
        = readBothWays(R"({"shade":"dark","count":7,"on":true,"size":2.5,"note":"n","name":"甲"})");
    ASSERT_TRUE(sample);
    EXPECT_EQ(
        *sample, (Sample { QStringLiteral("甲"), QStringLiteral("n"), 2.5, true, 7, Shade::dark }));

    // A missing or null optional text is absent; whole numbers are numbers.
    EXPECT_EQ(readBothWays(object(""))->note, std::nullopt);
    EXPECT_EQ(readBothWays(object(R"("note":null)"))->note, std::nullopt);
    EXPECT_EQ(readBothWays(object(R"("size":3)"))->size, 3.0);
    // Keys of no field are skipped whatever they hold.
    EXPECT_TRUE(readBothWays(object(R"("extra":{"a":[1,{"b":null}]},"more":[true])")));
}

TEST(JsonRecordList, RefusesAnObjectThatBreaksAFieldRule)
{
    // Each text breaks one rule and is otherwise valid; the missing note is allowed. The large
    // count is 2^64 - 1, beyond a signed 64-bit integer. The last one shows that an optional text
    // may be absent or null but not of another type.
    const char *const broken[] = {
        R"({"size":1,"on":true,"count":1,"shade":"dark"})", // a required key missing
        R"({"name":null,"size":1,"on":true,"count":1,"shade":"dark"})",
        R"({"name":"a","size":"1","on":true,"count":1,"shade":"dark"})",
        R"({"name":"a","size":1,"on":1,"count":1,"shade":"dark"})",
        R"({"name":"a","size":1,"on":true,"count":1.5,"shade":"dark"})",
        R"({"name":"a","size":1,"on":true,"count":18446744073709551615,"shade":"dark"})",
        R"({"name":"a","size":1,"on":true,"count":1,"shade":"purple"})",
        R"({"name":["a"],"size":1,"on":true,"count":1,"shade":"dark"})",
        R"({"name":"a","note":5,"size":1,"on":true,"count":1,"shade":"dark"})",
    };
    for (const char *text : broken)
        EXPECT_FALSE(readBothWays(text)) << text;
}

TEST(JsonRecordList, ReadsOnlyAnArrayOfObjects)
{
    EXPECT_EQ(readList("[]"), QList<Sample>());
    const std::optional<QList<Sample>> two = readList("[" + object("") + " , " + object("") + "]");
    ASSERT_TRUE(two);
    EXPECT_EQ(two->size(), 2);
    // One refused element fails the whole list.
    EXPECT_FALSE(readList("[" + object("") + R"(,{"name":"b"}])"));
    // These cover empty input, other top-level values, elements that are no objects, a second
    // value after the list, and texts cut off early.
    for (const char *text : { "", "null", "{}", "[1]", "[[]]", "[] []", "[", "[{\"name\":\"a\"" })
        EXPECT_FALSE(readList(text)) << text;
    // A null pointer with length zero is refused like the empty text.
    EXPECT_FALSE(readJsonRecordList<Sample>(nullptr, 0, kFields));
}

namespace {

struct Timed
{
    // An int, so the range checked is the member's own: 2147483648 would fit 64 bits but is one
    // too many here.
    int order = 0;
    // Starts at 1.0, so a missing or null "end" has to clear it to pass.
    std::optional<double> end = 1.0;
    QStringList tags;

    bool operator==(const Timed &) const = default;
};

constexpr JsonField<Timed> kTimedFields[] = {
    JsonFields::integer<&Timed::order>("order"),
    JsonFields::optionalNumber<&Timed::end>("end"),
    JsonFields::strings<&Timed::tags>("tags"),
};

// Does for Timed what readBothWays does for Sample.
std::optional<Timed> readTimedBothWays(const std::string &object)
{
    const std::string list = "[" + object + "]";
    const auto streamed = readJsonRecordList<Timed>(list.data(), list.size(), kTimedFields);
    const auto record = readJsonRecord<Timed>(
        nlohmann::json::parse(object, nullptr, false), std::span(kTimedFields));
    EXPECT_EQ(streamed.has_value(), record.has_value()) << object;
    if (streamed && record) {
        EXPECT_EQ(streamed->value(0), *record) << object;
    }
    return record;
}

} // namespace

TEST(JsonRecordList, ReadsListsOfTextsOptionalNumbersAndIntegersInTheirRange)
{
    EXPECT_EQ(readTimedBothWays(R"({"order":-3,"end":2.5,"tags":["a","乙"]})"),
        (Timed { -3, 2.5, { QStringLiteral("a"), QStringLiteral("乙") } }));
    EXPECT_EQ(readTimedBothWays(R"({"order":0,"tags":[]})"), (Timed { 0, std::nullopt, {} }));
    EXPECT_EQ(readTimedBothWays(R"({"order":0,"end":null,"tags":[]})")->end, std::nullopt);
    // The last text lacks "tags": a list may be empty, but its key is required.
    for (const char *text : {
             R"({"order":2147483648,"tags":[]})", // beyond int
             R"({"order":1,"end":"2","tags":[]})",
             R"({"order":1,"tags":["a",1]})",
             R"({"order":1,"tags":[["a"]]})",
             R"({"order":1,"tags":"a"})",
             R"({"order":1})",
         })
        EXPECT_FALSE(readTimedBothWays(text)) << text;
}

TEST(JsonRecordList, WritesWhatItReadsInTableOrderLeavingAbsentOptionalsOut)
{
    const Timed timed { 4, std::nullopt, { QStringLiteral("甲") } };
    // ordered_json keeps the order of insertion, where plain json sorts its keys, so the dumped
    // text can show the table's order.
    const nlohmann::ordered_json json = writeJsonRecord<Timed>(timed, kTimedFields);
    EXPECT_EQ(json.dump(), R"({"order":4,"tags":["甲"]})");
    // The absent "end" was left out of the text and must read back as absent, not as its initial
    // 1.0.
    EXPECT_EQ(readTimedBothWays(json.dump()), timed);

    const Sample sample { QStringLiteral("甲"), std::nullopt, 2.5, true, 7, Shade::dark };
    // An enumeration is written as its case's stored text.
    const std::string written = writeJsonRecord<Sample>(sample, kFields).dump();
    EXPECT_EQ(written, R"({"name":"甲","size":2.5,"on":true,"count":7,"shade":"dark"})");
    EXPECT_EQ(readBothWays(written), sample);
}

namespace {

struct Volume
{
    QString name;
    // Unsigned, so a count of -1 does not fit.
    quint64 bytes = 0;

    bool operator==(const Volume &) const = default;
};

struct Machine
{
    QString model = QStringLiteral("不可用");
    std::int64_t cores = 0;
    QStringList tags;
    QList<Volume> volumes;

    bool operator==(const Machine &) const = default;
};

constexpr JsonField<Volume> kVolumeFields[] = {
    JsonFields::text<&Volume::name>("name"),
    JsonFields::integer<&Volume::bytes>("bytes"),
};

// The element table is a template argument of records, so kVolumeFields has to be declared before
// this table.
constexpr JsonField<Machine> kMachineFields[] = {
    JsonFields::text<&Machine::model>("model"),
    JsonFields::integer<&Machine::cores>("cores"),
    JsonFields::strings<&Machine::tags>("tags"),
    JsonFields::records<&Machine::volumes, kVolumeFields>("volumes"),
};

} // namespace

TEST(JsonRecordList, ListsOfRecordsAreReadStrictlyOrLenientlyAndWrittenInOrder)
{
    // The division cuts down to 9223372036854775807, the largest signed 64-bit integer. It must
    // come through writing and reading digit for digit, which a double could not hold.
    const Machine machine { QStringLiteral("T14"), 8, { QStringLiteral("a") },
        { { QStringLiteral("root"), 18446744073709551615ull / 2 },
            { QStringLiteral("home"), 0 } } };
    const nlohmann::ordered_json written = writeJsonRecord<Machine>(machine, kMachineFields);
    EXPECT_EQ(written.dump(),
        R"({"model":"T14","cores":8,"tags":["a"],"volumes":[{"name":"root","bytes":9223372036854775807},{"name":"home","bytes":0}]})");
    EXPECT_EQ(
        readJsonRecord<Machine>(nlohmann::json::parse(written.dump()), kMachineFields), machine);

    // Strictly, an element the rules refuse (a negative count of bytes) fails the record.
    const nlohmann::json other = nlohmann::json::parse(
        R"({"model": 5, "cores": 3.9, "tags": ["x", 1, "y"],
            "volumes": [{"name": "v", "bytes": -1}, "not a volume", {"bytes": 12}], "later": true})");
    EXPECT_FALSE(readJsonRecord<Machine>(other, kMachineFields));

    // Leniently, what does not fit keeps its initial value and the rest is read.
    const Machine lenient = readJsonRecordLeniently<Machine>(other, kMachineFields);
    EXPECT_EQ(lenient.model, QStringLiteral("不可用"));
    EXPECT_EQ(lenient.cores, 3) << "a fraction is cut off";
    // Only the number 1 is dropped; the texts on both sides of it stay.
    EXPECT_EQ(lenient.tags, QStringList({ QStringLiteral("x"), QStringLiteral("y") }));
    ASSERT_EQ(lenient.volumes.size(), 2) << "elements that are no objects are skipped";
    // The name is read, while the -1 is passed over and leaves the initial 0.
    EXPECT_EQ(lenient.volumes[0], (Volume { QStringLiteral("v"), 0 }));
    // The missing name leaves an empty string and does not cost the element its bytes.
    EXPECT_EQ(lenient.volumes[1], (Volume { QString(), 12 }));
    // An array in place of the object has nothing to read, so every member keeps its initial
    // value.
    EXPECT_EQ(readJsonRecordLeniently<Machine>(nlohmann::json::array(), kMachineFields), Machine());
}

namespace {

struct Pane
{
    double zoom = 1;
    std::int64_t layer = 0;
    // Receives the members whose keys no field names, so they are not lost on reading.
    nlohmann::json kept;
};

struct Board
{
    QString id;
    Pane pane;
    QList<Pane> panes;
};

// finite() refuses infinities and takingWholeFloats() accepts 3.0 as 3 but not 2.5. The others
// entry names no key: its callback is handed what the remaining fields did not take.
constexpr JsonField<Pane> kPaneFields[] = {
    JsonFields::number<&Pane::zoom>("zoom").finite(),
    JsonFields::integer<&Pane::layer>("layer").takingWholeFloats(),
    JsonFields::others<Pane>(
        [](Pane &pane, nlohmann::json &&others) { pane.kept = std::move(others); }),
};

// Both entries use the pane table, so a single pane and a listed one follow the same rules.
constexpr JsonField<Board> kBoardFields[] = {
    JsonFields::text<&Board::id>("id"),
    JsonFields::record<&Board::pane, kPaneFields>("pane"),
    JsonFields::records<&Board::panes, kPaneFields>("panes"),
};

} // namespace

TEST(JsonRecordList, NestedRecordsKeepOtherKeysAndSayWhereTheyWereRefused)
{
    // The parser stores 3.0 as a floating-point number, so this layer depends on
    // takingWholeFloats().
    nlohmann::json board = nlohmann::json::parse(
        R"({"id": "b", "pane": {"zoom": 2, "layer": 3.0, "later": [1]}, "panes": [{"zoom": 1, "layer": 1}]})");
    JsonReadProblem problem;
    const std::optional<Board> read = readJsonRecord<Board>(board, kBoardFields, &problem);
    ASSERT_TRUE(read) << problem.text();
    EXPECT_EQ(read->pane.zoom, 2);
    EXPECT_EQ(read->pane.layer, 3) << "a zero fraction is taken";
    EXPECT_EQ(read->pane.kept, nlohmann::json::parse(R"({"later": [1]})"));
    ASSERT_EQ(read->panes.size(), 1);
    // This pane has no unknown keys, so nothing is kept for it.
    EXPECT_TRUE(read->panes[0].kept.empty());

    const struct
    {
        const char *what;
        // Changes are made to the parsed value because JSON text has no way to write an infinity.
        // A lambda without captures converts to this function pointer.
        void (*change)(nlohmann::json &);
        const char *problem;
    } cases[] = {
        { "an infinity", [](nlohmann::json &j) { j["panes"][0]["zoom"] = INFINITY; },
            "panes[0].zoom: 数字超出范围" },
        { "a fraction", [](nlohmann::json &j) { j["pane"]["layer"] = 2.5; },
            "pane.layer: 不是整数" },
        { "missing", [](nlohmann::json &j) { j["pane"].erase("zoom"); }, "pane.zoom: 缺少该字段" },
        { "no list", [](nlohmann::json &j) { j["panes"] = 1; }, "panes: 不是数组" },
        { "no object", [](nlohmann::json &j) { j["panes"][0] = "p"; }, "panes[0]: 不是对象" },
    };
    for (const auto &c : cases) {
        // Each case starts from a fresh copy, so an earlier change cannot be the reason for a
        // later refusal.
        nlohmann::json changed = board;
        c.change(changed);
        EXPECT_FALSE(readJsonRecord<Board>(changed, kBoardFields, &problem)) << c.what;
        // The path is built from keys and zero-based indexes, as in "panes[0].zoom". The same
        // problem object serves every case, so each refusal must replace the text of the one
        // before.
        EXPECT_EQ(problem.text(), c.problem) << c.what;
    }
}
