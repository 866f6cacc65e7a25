// The whiteboard's JSON form: what reads and what does not, the written layout and dates, the
// hand-written board files written again with only the intended changes, and the records' rules
// (equality, anchor points).
#include "features/whiteboard/WhiteboardJson.h"

#include "support/Paths.h"

#include <QFile>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include <cmath>
#include <functional>
#include <limits>

namespace {

using Json = nlohmann::json;

// Returns the file's bytes as they are, so the written text can be compared byte for byte. EXPECT
// is used because ASSERT cannot leave a function that returns a value. A file that does not open
// is reported here and yields an empty text.
std::string fixture(const char *name)
{
    QFile file(TestSupport::fixturePath(QStringLiteral("whiteboard/") + QString::fromUtf8(name)));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name;
    return file.readAll().toStdString();
}

// Sets fixed times and a fixed order, so the written text is the same on every run. Members not
// set here keep their defaults.
WhiteboardCard jsonCard(const QString &id, double x, double y, double w, double h)
{
    WhiteboardCard c;
    c.id = id;
    c.title = QStringLiteral("标题");
    c.x = x;
    c.y = y;
    c.width = w;
    c.height = h;
    c.colorHex = QStringLiteral("#FFFFFF");
    c.zIndex = 1;
    c.createdAt = Date { 1700000000 };
    c.updatedAt = Date { 1700000000 };
    return c;
}

// A small board that encodes and reads back, used as the starting point for single changes. The
// two dates differ by a second, so writing one in place of the other would show.
WhiteboardDocument board()
{
    WhiteboardDocument d;
    d.id = QStringLiteral("proj_00000001");
    d.name = QStringLiteral("白板");
    d.cards = { jsonCard(QStringLiteral("card_1"), 100, 40, 260, 180) };
    d.createdAt = Date { 1700000000 };
    d.updatedAt = Date { 1700000001 };
    return d;
}

// Sends the changed JSON through text, so the decoder's own parsing is tested along with its
// checks on members.
std::optional<WhiteboardDocument> decoded(const Json &json, QString *error = nullptr)
{
    return WhiteboardJson::decodeDocument(json.dump(), error);
}

TEST(WhiteboardJson, WritesSortedIndentedMembersWithIntegersDatesAndEmptyArrays)
{
    WhiteboardDocument d = board();
    d.cards.first().x = 100.5;
    const std::string text = *WhiteboardJson::encode(d);
    const Json json = Json::parse(text);
    // nlohmann's default object keeps its keys sorted, so text that survives parsing and dumping
    // unchanged was already sorted and indented the same way.
    EXPECT_EQ(text, json.dump(2)); // sorted keys, two-space indent
    // Searching backwards from position 0 can match only at the start, so this is a "starts with"
    // check.
    EXPECT_EQ(text.rfind("{\n  \"cards\": [", 0), 0u);
    EXPECT_EQ(json["connectors"], Json::array());
    EXPECT_EQ(json["resources"], Json::array());
    EXPECT_EQ(json["cards"][0]["attachedResourceFileNames"], Json::array());
    EXPECT_FALSE(json["cards"][0].contains("sectionId")); // absent, never null
    EXPECT_TRUE(json["cards"][0]["zIndex"].is_number_integer());
    EXPECT_TRUE(json["cards"][0]["y"].is_number_integer()); // 40, not 40.0
    EXPECT_EQ(json["cards"][0]["x"], 100.5);
    EXPECT_EQ(json["updatedAt"], "2023-11-14T22:13:21Z");
    EXPECT_NE(text.find("白板"), std::string::npos); // UTF-8 kept, not \u escapes
}

// The writer produces exactly nlohmann's dump(2) of the same JSON, also for awkward texts and
// numbers, every array filled and every optional present.
TEST(WhiteboardJson, WrittenTextIsNlohmannsOwnLayout)
{
    // The length is given because the text holds a NUL as its 25th byte; without it the conversion
    // would stop there. The 28 bytes count é as two and the emoji as four.
    const QString awkward = QString::fromUtf8("q\"b\\s/ \b\f\n\r\t\x01\x1f\x7f é 😀 \0end", 28);
    WhiteboardDocument d = board();
    d.name = awkward;
    d.description = QStringLiteral("路径 a/b");
    // 1e20 is a whole number but lies beyond a 64-bit integer (about 9.2e18), so a writer that
    // casts whole numbers to integers has to leave this one alone.
    d.viewport = { 0.1, -2.5e300, 1e20 };
    WhiteboardCard &c = d.cards.first();
    c.x = 1e-7;
    c.y = -0.0;
    c.sectionId = awkward;
    c.attachedResourceFileNames = { QStringLiteral("A.png"), awkward };
    // The smallest 64-bit integer. It is written as a subtraction because 9223372036854775808 does
    // not fit the signed type before the minus is applied.
    c.zIndex = -9223372036854775807LL - 1;
    d.sections = { { QStringLiteral("s"), awkward, 1.5, 2, 3, 4, QStringLiteral("#EEF2FF") } };
    d.connectors = { { QStringLiteral("k"), QStringLiteral("a"), WhiteboardAnchor::bottom,
        QStringLiteral("b"), WhiteboardAnchor::top, awkward, QStringLiteral("#000"),
        WhiteboardLineStyle::straight, WhiteboardArrowType::both, Date { 0 } } };
    // 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold. Reading it by way
    // of a double would give ...992 and fail the round trip below.
    d.resources = { { QStringLiteral("r"), QStringLiteral("r.png"), awkward,
        QStringLiteral("image/png"), 9007199254740993LL, Date { 1 } } };
    const std::string text = *WhiteboardJson::encode(d);
    EXPECT_EQ(text, Json::parse(text).dump(2));
    // The layout check alone would accept a wrong value in a neat form. Reading the text back
    // shows that the values survived too.
    EXPECT_EQ(WhiteboardJson::decodeDocument(text), d);

    WhiteboardManifest manifest;
    manifest.projects.append({ QStringLiteral("p"), awkward, QString(), QStringLiteral("p"), 1, 2,
        3, 4, Date { 5 }, Date { 6 }, awkward });
    // The second entry has empty texts and no cover, beside a first one with everything set, so
    // the writer meets both the present and the absent optional in one list.
    manifest.projects.append({ QStringLiteral("q"), QString(), QString(), QStringLiteral("q"), 0, 0,
        0, 0, Date { 5 }, Date { 6 }, std::nullopt });
    const std::string index = *WhiteboardJson::encode(manifest);
    EXPECT_EQ(index, Json::parse(index).dump(2));
    EXPECT_EQ(WhiteboardJson::decodeManifest(index)->projects, manifest.projects);
    // An empty list stays on one line as [], and the expected text is spelled out here instead of
    // being taken from nlohmann.
    EXPECT_EQ(*WhiteboardJson::encode(WhiteboardManifest { QStringLiteral("1.0"), Date { 0 }, {} }),
        "{\n  \"projects\": [],\n  \"updatedAt\": \"1970-01-01T00:00:00Z\",\n  \"version\": "
        "\"1.0\"\n}");
}

TEST(WhiteboardJson, DatesAreWholeUtcSecondsAndReadOnlyInTheirExactShape)
{
    // Fractions are rounded down, not towards zero: 0.999 is dropped, and -0.5 becomes -1, the
    // last second of 1969. Cutting towards zero would give 1970-01-01T00:00:00Z.
    EXPECT_EQ(WhiteboardJson::dateText(Date { 1700000000.999 }), "2023-11-14T22:13:20Z");
    EXPECT_EQ(WhiteboardJson::dateText(Date { -0.5 }), "1969-12-31T23:59:59Z");

    // An offset is taken off to reach UTC: 06:13:20 at +08:00 is 22:13:20 on the day before, the
    // same second as the first row. 29 February reads in 2024, a leap year, and is refused in
    // 2023.
    const struct
    {
        const char *text;
        std::optional<double> seconds;
    } cases[] = {
        { "2023-11-14T22:13:20Z", 1700000000 },
        { "2023-11-15T06:13:20+08:00", 1700000000 },
        { "2023-11-14T17:13:20-05:00", 1700000000 },
        { "2024-02-29T00:00:00Z", 1709164800 },
        { "2023-02-29T00:00:00Z", std::nullopt },
        { "2023-11-14T22:13:20.5Z", std::nullopt }, // fractions are another shape
        { "2023-11-14T22:13:20", std::nullopt }, // a local time without zone
        { "2023-11-14 22:13:20Z", std::nullopt },
        { "2023-11-14T24:00:00Z", std::nullopt },
        { "2023-13-01T00:00:00Z", std::nullopt },
        { "2023-11-14T22:13:20+0800", std::nullopt },
        { "2023-11-14", std::nullopt },
        { "", std::nullopt },
    };
    for (const auto &c : cases) {
        const std::optional<Date> date = WhiteboardJson::dateFromText(c.text);
        // Asserted so that the comparison below never takes the seconds of a row that has none.
        ASSERT_EQ(date.has_value(), c.seconds.has_value()) << c.text;
        if (date) {
            EXPECT_EQ(date->secondsSince1970, *c.seconds) << c.text;
        }
    }
}

TEST(WhiteboardJson, ReadingIsStrictAndAllOrNothing)
{
    // The unchanged board is shown to read first, so a refusal in the table can come only from
    // that row's single change.
    const Json valid = Json::parse(*WhiteboardJson::encode(board()));
    ASSERT_TRUE(decoded(valid));

    const struct
    {
        const char *what;
        std::function<void(Json &)> change;
        // Three rows are tolerated: a whole number written as a float (2.0), a null for an
        // optional member, and an unknown key. The others fail the whole document, not just the
        // member or card concerned.
        bool reads;
    } cases[] = {
        { "missing sections", [](Json &j) { j.erase("sections"); }, false },
        { "null name", [](Json &j) { j["name"] = nullptr; }, false },
        { "number as text", [](Json &j) { j["cards"][0]["x"] = "100"; }, false },
        { "unknown arrow",
            [](Json &j) {
                // The connector has all its members and differs only in "start", which is not one
                // of the arrow values none, end and both.
                j["connectors"] = Json::array({ Json::parse(R"({"id":"c","fromCardId":"a",
                 "fromAnchor":"top","toCardId":"b","toAnchor":"left","label":"","colorHex":"#000",
                 "style":"curved","arrow":"start","createdAt":"2023-11-14T22:13:20Z"})") });
            },
            false },
        { "unknown anchor",
            [](Json &j) {
                j["connectors"] = Json::array({ Json::parse(R"({"id":"c","fromCardId":"a",
                 "fromAnchor":"middle","toCardId":"b","toAnchor":"left","label":"",
                 "colorHex":"#000","style":"curved","arrow":"end",
                 "createdAt":"2023-11-14T22:13:20Z"})") });
            },
            false },
        { "fraction in an Int", [](Json &j) { j["cards"][0]["zIndex"] = 1.5; }, false },
        { "Int beyond 64 bits", [](Json &j) { j["cards"][0]["zIndex"] = 9223372036854775808u; },
            false },
        { "whole float in an Int", [](Json &j) { j["cards"][0]["zIndex"] = 2.0; }, true },
        { "bool as number", [](Json &j) { j["cards"][0]["isExpanded"] = 0; }, false },
        { "file name not text", [](Json &j) { j["cards"][0]["attachedResourceFileNames"] = { 1 }; },
            false },
        { "date with fraction", [](Json &j) { j["createdAt"] = "2023-11-14T22:13:20.000Z"; },
            false },
        { "card not an object", [](Json &j) { j["cards"][0] = "card"; }, false },
        { "null sectionId", [](Json &j) { j["cards"][0]["sectionId"] = nullptr; }, true },
        { "unknown key",
            [](Json &j) {
                j["cards"][0]["later"] = { 1, 2 };
            },
            true },
    };
    for (const auto &c : cases) {
        // Every row starts from a fresh copy, so changes do not add up from row to row.
        Json json = valid;
        c.change(json);
        QString error;
        EXPECT_EQ(decoded(json, &error).has_value(), c.reads)
            << c.what << ": " << error.toStdString();
        // A refused document must also give a reason, or the caller would have nothing to report.
        if (!c.reads) {
            EXPECT_FALSE(error.isEmpty()) << c.what;
        }
    }

    // Out-of-range numbers and broken text fail the whole file.
    std::string text = valid.dump();
    // Edited in the text because 1e400 is beyond the largest double (about 1.8e308), so a Json
    // number could not carry it. The search has no space after the colon because dump() without an
    // indent writes none.
    const std::string x = "\"x\":100";
    text.replace(text.find(x), x.size(), "\"x\":1e400");
    EXPECT_FALSE(WhiteboardJson::decodeDocument(text));
    EXPECT_FALSE(WhiteboardJson::decodeDocument("{\"id\": "));
    // Valid JSON, but an array where the manifest must be an object.
    EXPECT_FALSE(WhiteboardJson::decodeManifest("[]"));
}

TEST(WhiteboardJson, NonFiniteNumbersHaveNoJsonForm)
{
    // JSON has no way to write NaN or infinity, and nlohmann would put null in their place. The
    // encoder therefore returns nothing and sets the error, so no such file is produced.
    for (double bad : { std::nan(""), std::numeric_limits<double>::infinity() }) {
        WhiteboardDocument d = board();
        d.cards.first().width = bad;
        QString error;
        EXPECT_FALSE(WhiteboardJson::encode(d, &error));
        EXPECT_FALSE(error.isEmpty());
        // The board is made anew so that the zoom is its only bad number. This shows that the
        // check covers the viewport as well as the cards.
        d = board();
        d.viewport.zoom = bad;
        EXPECT_FALSE(WhiteboardJson::encode(d));
    }
}

TEST(WhiteboardJson, TheHandWrittenBoardReadsAndIsWrittenAgainWithOnlyTheIntendedChanges)
{
    const std::string original = fixture("project.json");
    const std::optional<WhiteboardDocument> document = WhiteboardJson::decodeDocument(original);
    ASSERT_TRUE(document);
    EXPECT_EQ(document->cards.size(), 2);
    EXPECT_EQ(document->cards.at(0).x, 200);
    EXPECT_EQ(document->cards.at(0).content, QStringLiteral("第一行\n第二行 / 斜线"));
    EXPECT_EQ(document->cards.at(0).sectionId, QStringLiteral("sec_0f1e2d3c"));
    EXPECT_FALSE(document->cards.at(1).sectionId); // null reads as absent
    // The file gives this date with an offset, so it is compared as a moment in time with its UTC
    // form.
    EXPECT_EQ(document->cards.at(1).createdAt.secondsSince1970,
        WhiteboardJson::dateFromText("2025-03-01T00:05:00Z")->secondsSince1970);
    EXPECT_EQ(document->connectors.at(0).style, WhiteboardLineStyle::orthogonal);
    EXPECT_EQ(document->resources.at(0).fileType, QStringLiteral("image/png"));
    EXPECT_EQ(document->viewport.zoom, 1.25);

    // Written again: the same members and values, the unknown ones of a newer version in their
    // places too (nlohmann's own layout), less the null, with the offset date in its UTC form.
    Json expected = Json::parse(original);
    // The expected text is the original with just two edits, the dropped null and the date in UTC.
    // Any other difference, such as a lost unknown member, makes the comparison below fail.
    expected["cards"][1].erase("sectionId");
    expected["cards"][1]["createdAt"] = "2025-03-01T00:05:00Z";
    const std::string written = *WhiteboardJson::encode(*document);
    EXPECT_EQ(written, expected.dump(2));
    // Reading the written text gives an equal document, so writing a second time brings no further
    // change.
    EXPECT_EQ(WhiteboardJson::decodeDocument(written), document);

    const std::string index = fixture("projects.json");
    const std::optional<WhiteboardManifest> manifest = WhiteboardJson::decodeManifest(index);
    ASSERT_TRUE(manifest);
    EXPECT_EQ(manifest->projects.at(0).coverImageFileName, QStringLiteral("cover.png"));
    // Both sides are parsed first, so members and values must agree while the spacing of the
    // hand-written index does not matter.
    EXPECT_EQ(Json::parse(*WhiteboardJson::encode(*manifest)), Json::parse(index));
}

TEST(WhiteboardRecords, EqualityTakesEveryFieldWithCanonicalTexts)
{
    const WhiteboardDocument a = board();
    WhiteboardDocument b = a;
    EXPECT_EQ(a, b);
    // One field one second apart is enough to make two boards differ.
    b.updatedAt = b.updatedAt.addingSeconds(1);
    EXPECT_NE(a, b);
    b = a;
    // The two zeros have different bits but compare equal as numbers, so equality must not go by
    // raw bytes.
    b.cards.first().x = -0.0;
    WhiteboardDocument c = a;
    c.cards.first().x = 0.0;
    EXPECT_EQ(b, c);
    b = a;
    c = a;
    // The two names look the same but hold four and five code points, which a plain QString
    // comparison calls different. Equality therefore has to bring texts to one canonical form
    // first.
    b.name = QStringLiteral("caf\u00e9"); // precomposed
    c.name = QStringLiteral("cafe\u0301"); // e + combining acute
    EXPECT_EQ(b, c);
    // The names still match here, so the difference comes only from an optional that is set on one
    // side and absent on the other.
    c.cards.first().sectionId = QStringLiteral("sec");
    EXPECT_NE(b, c);
}

TEST(WhiteboardRecords, AnchorPointsAreTheMiddlesOfTheSides)
{
    const WhiteboardCard c = jsonCard(QStringLiteral("c"), 100, 40, 260, 180);
    // For the card at (100, 40) sized 260 by 180: across the middle is 100 + 130 = 230, down the
    // middle 40 + 90 = 130, the bottom 40 + 180 = 220 and the right 100 + 260 = 360.
    EXPECT_EQ(c.anchorPoint(WhiteboardAnchor::top), QPointF(230, 40));
    EXPECT_EQ(c.anchorPoint(WhiteboardAnchor::bottom), QPointF(230, 220));
    EXPECT_EQ(c.anchorPoint(WhiteboardAnchor::left), QPointF(100, 130));
    EXPECT_EQ(c.anchorPoint(WhiteboardAnchor::right), QPointF(360, 130));
    const WhiteboardManifest fresh;
    EXPECT_EQ(fresh.version, QStringLiteral("1.0"));
    EXPECT_TRUE(fresh.projects.isEmpty());
    EXPECT_EQ(EnumText::text(WhiteboardArrowType::none), QStringLiteral("none"));
    // Stored names are matched with their case, so "None" is not read as "none".
    EXPECT_FALSE(EnumText::value<WhiteboardArrowType>(QStringLiteral("None")));
}

// The connector's buttons and menu name and draw each line style and arrow setting by its table.
TEST(WhiteboardRecords, LineStylesAndArrowsHaveTheirNamesAndSymbols)
{
    struct StyleCase
    {
        WhiteboardLineStyle style;
        const char *stored, *label, *button, *menu;
    };
    // The straight style has different symbols for its button and its menu entry, and its menu
    // symbol is the curved style's. The two are therefore looked up separately, and one cannot
    // stand in for the other.
    for (const StyleCase &c : {
             StyleCase { WhiteboardLineStyle::curved, "curved", "平滑曲线",
                 "point.3.connected.trianglepath.dotted", "point.3.connected.trianglepath.dotted" },
             StyleCase { WhiteboardLineStyle::straight, "straight", "直接连线", "line.diagonal",
                 "point.3.connected.trianglepath.dotted" },
             StyleCase { WhiteboardLineStyle::orthogonal, "orthogonal", "直角折线",
                 "arrow.triangle.branch", "arrow.triangle.branch" },
         }) {
        EXPECT_EQ(EnumText::value<WhiteboardLineStyle>(QString::fromUtf8(c.stored)), c.style);
        EXPECT_EQ(EnumText::label(c.style), QString::fromUtf8(c.label));
        EXPECT_EQ(EnumText::icon(c.style), QString::fromUtf8(c.button));
        EXPECT_EQ(lineStyleMenuSymbol(c.style), QString::fromUtf8(c.menu));
    }
    // The order is part of the check: none, end, both.
    EXPECT_EQ(EnumText::values<WhiteboardArrowType>(),
        QList<WhiteboardArrowType>(
            { WhiteboardArrowType::none, WhiteboardArrowType::end, WhiteboardArrowType::both }));
    EXPECT_EQ(EnumText::label(WhiteboardArrowType::none), QStringLiteral("无箭头"));
    EXPECT_EQ(EnumText::label(WhiteboardArrowType::end), QStringLiteral("单向终点"));
    EXPECT_EQ(EnumText::icon(WhiteboardArrowType::both), QStringLiteral("arrow.left.and.right"));
}

} // namespace
