// Flat records read from JSON under one table of fields: the streaming list reader and the reader
// of one parsed object take and refuse the same objects.
#include "core/JsonRecordList.h"

#include <gtest/gtest.h>

namespace {

enum class Shade { light, dark };

std::optional<Shade> shadeFromRaw(const QString &raw)
{
    if (raw == QStringLiteral("light"))
        return Shade::light;
    if (raw == QStringLiteral("dark"))
        return Shade::dark;
    return std::nullopt;
}

struct Sample
{
    QString name;
    std::optional<QString> note = QStringLiteral("default");
    double size = 0;
    bool on = false;
    std::int64_t count = 0;
    Shade shade = Shade::light;

    bool operator==(const Sample &) const = default;
};

constexpr JsonField<Sample> kFields[] = {
    JsonFields::text<&Sample::name>("name"),
    JsonFields::optionalText<&Sample::note>("note"),
    JsonFields::number<&Sample::size>("size"),
    JsonFields::boolean<&Sample::on>("on"),
    JsonFields::integer<&Sample::count>("count"),
    JsonFields::enumeration<&Sample::shade, &shadeFromRaw>("shade"),
};

std::optional<QList<Sample>> readList(const std::string &text)
{
    return readJsonRecordList<Sample>(text.data(), text.size(), kFields);
}

// One object read both ways; the two readers must agree.
std::optional<Sample> readBothWays(const std::string &object)
{
    const std::optional<QList<Sample>> list = readList("[" + object + "]");
    const nlohmann::json parsed = nlohmann::json::parse(object, nullptr, false);
    const std::optional<Sample> record = readJsonRecord<Sample>(parsed, kFields);
    EXPECT_EQ(list.has_value(), record.has_value()) << object;
    if (list && record) {
        EXPECT_EQ(list->size(), 1);
        EXPECT_EQ(list->value(0), *record) << object;
    }
    return record;
}

std::string object(const std::string &changed)
{
    std::string text = R"({"name":"甲","size":2.5,"on":true,"count":7,"shade":"dark")";
    return text + (changed.empty() ? "" : "," + changed) + "}";
}

} // namespace

TEST(JsonRecordList, ReadsEveryKindOfField)
{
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
    for (const char *text : { "", "null", "{}", "[1]", "[[]]", "[] []", "[", "[{\"name\":\"a\"" })
        EXPECT_FALSE(readList(text)) << text;
    EXPECT_FALSE(readJsonRecordList<Sample>(nullptr, 0, kFields));
}

namespace {

struct Timed
{
    int order = 0;
    std::optional<double> end = 1.0;
    QStringList tags;

    bool operator==(const Timed &) const = default;
};

constexpr JsonField<Timed> kTimedFields[] = {
    JsonFields::integer<&Timed::order>("order"),
    JsonFields::optionalNumber<&Timed::end>("end"),
    JsonFields::strings<&Timed::tags>("tags"),
};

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
    const nlohmann::ordered_json json = writeJsonRecord<Timed>(timed, kTimedFields);
    EXPECT_EQ(json.dump(), R"({"order":4,"tags":["甲"]})");
    EXPECT_EQ(readTimedBothWays(json.dump()), timed);

    const Sample sample { QStringLiteral("甲"), std::nullopt, 2.5, true, 7, Shade::dark };
    // An enumeration without rawValue is only read.
    EXPECT_EQ(writeJsonRecord<Sample>(sample, kFields).dump(),
        R"({"name":"甲","size":2.5,"on":true,"count":7})");
}
