// The JSON preview's document model: the tolerant parse, the tree, the figures, the tables, the
// rows with search marks and the expansion.
#include "features/previews/JsonDocument.h"

#include "core/JsonText.h"
#include "core/table/UniversalTableSearchIndex.h"
#include "support/Paths.h"

#include <QFile>
#include <QMap>

#include <gtest/gtest.h>

namespace {

namespace Model = JsonDocumentModel;

// Parses a text that must parse, with its tree and figures.
struct Parsed
{
    // Held next to the root because some calls take the whole document and others a single node:
    // extractTables and the expansion calls need the former, flattenTree the latter.
    std::shared_ptr<JsonDocument> document;
    JsonNode root;
    JsonStatisticsInfo statistics;
};

// Goes through preparedText first, so callers may pass text with outer blanks or a byte order
// mark. A text that does not parse is recorded as a failure without ending the test; a
// default-constructed document then stands in, so that the root() call below has an object to work
// on instead of a null pointer.
std::unique_ptr<Parsed> parsed(const QString &text)
{
    Model::ParseOutcome outcome = Model::parseJson(Model::preparedText(text));
    EXPECT_TRUE(outcome.document) << outcome.error.toStdString();
    auto result = std::make_unique<Parsed>();
    result->document = outcome.document ? outcome.document : std::make_shared<JsonDocument>();
    result->root = result->document->root();
    result->statistics = outcome.statistics;
    return result;
}

// A reading's value written back on one line.
QString oneLine(const Model::ParseOutcome &outcome)
{
    // The outcome must hold a document, since the pointer is not checked here. jsonString() writes
    // an indented form over several lines, and minify reduces it to one, which keeps the expected
    // values in the case tables short.
    return JsonText::minify(outcome.document->root().jsonString()).text;
}

// Direct children only, in the order the node lists them. A child without a key comes out as an
// empty string, the same as a child whose key is empty, so this cannot tell the two apart.
QStringList keysOf(const JsonNode &node)
{
    QStringList keys;
    for (qsizetype i = 0; i < node.childCount(); ++i)
        keys.append(node.child(i).key().value_or(QString()));
    return keys;
}

// The result depends on which nodes are expanded at the time of the call, because the children of
// a closed node get no row. The default empty search gives the plain listing; with a search, the
// hits are told apart by each row's isMatched.
std::vector<JsonFlattenedRow> rowsOf(const JsonNode &root, const QString &search = {})
{
    std::vector<JsonFlattenedRow> rows;
    Model::flattenTree(root, Model::searchQuery(search), rows);
    return rows;
}

// The rows must come from this same document, since each row refers to its node through a value
// that only document.node() turns back into a node. With matchedOnly the unmarked rows are left
// out and the listing order is kept.
QStringList pathsOf(const JsonDocument &document, const std::vector<JsonFlattenedRow> &rows,
    bool matchedOnly = false)
{
    QStringList paths;
    for (const JsonFlattenedRow &row : rows) {
        if (!matchedOnly || row.isMatched)
            paths.append(document.node(row.node).fullPath());
    }
    return paths;
}

// A file that cannot be opened records a failure and reads as empty text, so a caller that
// compares two results should also check that the fixture is not empty.
QString fixtureText(const QString &name)
{
    QFile file(TestSupport::fixturePath(QStringLiteral("previews/") + name));
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << name.toStdString();
    return QString::fromUtf8(file.readAll());
}

} // namespace

TEST(JsonDocumentTest, TextsParseFirstTimeAfterTheTrailingCommaPassOrNotAtAll)
{
    struct Case
    {
        const char *text;
        bool parses;
        const char *value; // as written back on one line, when it parses
    };
    const QList<Case> cases {
        { "42", true, "42" },
        { "[1, 2,]", true, "[1,2]" },
        { "{\"a\": 1 ,\n\t}", true, "{\"a\":1}" },
        { "{\"a\": [1,\r\n ], }", true, "{\"a\":[1]}" },
        { "[1,,]", false, "" },
        { "{\"a\": 1,, }", false, "" },
        // The pass leaves string literals as they are: a string holding ",}" keeps its text.
        { "{\"s\": \"x,}\", \"t\": \"\\\",]\",}", true, "{\"s\":\"x,}\",\"t\":\"\\\",]\"}" },
        { " \t\xEF\xBB\xBF \n {}", true, "{}" },
        { "true", true, "true" },
        { "{\"a\":", false, "" },
    };
    // The document pointer is the only sign of success: when it is set, the value is compared
    // after a round trip through the writer; when it is null, an error text is required. Printing
    // each.text names the case that failed.
    for (const Case &each : cases) {
        const Model::ParseOutcome outcome
            = Model::parseJson(Model::preparedText(QString::fromUtf8(each.text)));
        EXPECT_EQ(bool(outcome.document), each.parses) << each.text;
        if (outcome.document)
            EXPECT_EQ(oneLine(outcome), QString::fromUtf8(each.value)) << each.text;
        else
            EXPECT_FALSE(outcome.error.isEmpty()) << each.text;
    }
    // Two commas in a row fail both readings and keep the first reading's error.
    const Model::ParseOutcome twice = Model::parseJson(QStringLiteral("[1,,]"));
    // Columns count from 1: in [1,,] the bracket is 1, the digit 2, the first comma 3 and the
    // second comma, where the reading fails, 4.
    EXPECT_TRUE(twice.error.contains(QStringLiteral("syntax error"))) << twice.error.toStdString();
    EXPECT_TRUE(twice.error.contains(QStringLiteral("column 4"))) << twice.error.toStdString();
}

// The bound is inclusive: 1000 nested arrays parse and 1001 do not. Both texts are balanced and
// otherwise valid, so depth is the only thing that can refuse them.
TEST(JsonDocumentTest, NestingDeeperThanTheWritersLimitIsRefusedWithoutRecursion)
{
    const QString deep = QString(1001, QLatin1Char('[')) + QString(1001, QLatin1Char(']'));
    const Model::ParseOutcome tooDeep = Model::parseJson(deep);
    EXPECT_FALSE(tooDeep.document);
    EXPECT_EQ(tooDeep.error, QStringLiteral("JSON 嵌套层级超过 1000 层"));
    const QString limit = QString(1000, QLatin1Char('[')) + QString(1000, QLatin1Char(']'));
    EXPECT_TRUE(Model::parseJson(limit).document);
    // Brackets inside strings do not count.
    EXPECT_TRUE(Model::parseJson(
        QStringLiteral("\"") + QString(5000, QLatin1Char('[')) + QStringLiteral("\""))
                    .document);
}

TEST(JsonDocumentTest, AScalarDocumentIsOneNodeWithItsFigures)
{
    const auto doc = parsed(QStringLiteral("42"));
    EXPECT_EQ(doc->root.type(), JsonNodeType::number);
    EXPECT_EQ(doc->root.displayValue(), QStringLiteral("42"));
    EXPECT_EQ(doc->root.fullPath(), QStringLiteral("$"));
    EXPECT_FALSE(doc->root.key().has_value());
    EXPECT_EQ(doc->statistics.rootType, QStringLiteral("基本数据值"));
    // The root counts as a node and sits at depth 0, so a lone value gives one node and a greatest
    // depth of 0.
    EXPECT_EQ(doc->statistics.totalNodes, 1);
    EXPECT_EQ(doc->statistics.maxDepth, 0);
    EXPECT_TRUE(doc->statistics.topKeys.isEmpty());
    EXPECT_TRUE(Model::extractTables(*doc->document, QStringLiteral("a.json")).isEmpty());

    // The byte order mark stands between blanks here, so preparing the text has to strip blanks on
    // both sides of it, not just a mark at the very start.
    const auto empty = parsed(QString::fromUtf8(" \t\xEF\xBB\xBF  {} "));
    EXPECT_EQ(empty->root.displayValue(), QStringLiteral("{ 0 keys }"));
    EXPECT_EQ(empty->root.childCount(), 0);
    EXPECT_EQ(empty->statistics.objectCount, 1);
    EXPECT_EQ(empty->statistics.rootType, QStringLiteral("Object 对象"));
    EXPECT_TRUE(empty->statistics.topKeys.isEmpty());
}

TEST(JsonDocumentTest, TreeOrdersKeysByCodePointAndNamesPathsAndValues)
{
    const auto doc = parsed(QStringLiteral(
        R"({"b": true, "B": 1, "a": {"b": "x\"y"}, "a.b": null, "é": 1.5, "z": [], "data": [{"name": "n0"}, {"name": "n1"}]})"));
    // Upper case sorts before lower case (B is U+0042, a is U+0061), a key sorts before a longer
    // one it begins (a before a.b), and é, U+00E9, comes after z. The child indexes used below
    // follow this sorted order, not the order in the source.
    const QStringList expected { "B", "a", "a.b", "b", "data", "z", "é" };
    EXPECT_EQ(keysOf(doc->root), expected);
    EXPECT_EQ(doc->statistics.topKeys, expected);
    EXPECT_EQ(doc->statistics.rootType, QStringLiteral("Object 对象"));

    const JsonNode boolean = doc->root.child(3);
    const JsonNode one = doc->root.child(0);
    EXPECT_EQ(boolean.type(), JsonNodeType::boolean); // true stays apart from 1
    EXPECT_EQ(boolean.displayValue(), QStringLiteral("true"));
    EXPECT_EQ(one.type(), JsonNodeType::number);
    EXPECT_EQ(one.displayValue(), QStringLiteral("1"));

    // The key "a.b" and the path a → b have the same path, and are two nodes.
    const JsonNode member = doc->root.child(2);
    // Child 1 is the object under a, and its only child is b. Since two nodes can share a path,
    // code that needs to identify a node has to use its id, not fullPath().
    const JsonNode nested = doc->root.child(1).child(0);
    EXPECT_EQ(member.fullPath(), QStringLiteral("$.a.b"));
    EXPECT_EQ(nested.fullPath(), QStringLiteral("$.a.b"));
    EXPECT_NE(member.id(), nested.id());
    EXPECT_EQ(nested.parent(), doc->root.child(1));
    EXPECT_EQ(nested.displayValue(), QStringLiteral("x\"y"));
    // A string's branch JSON is the string written as JSON.
    EXPECT_EQ(nested.jsonString(), QStringLiteral("\"x\\\"y\""));
    // Branch JSON is indented by two spaces, with a space on both sides of the colon.
    EXPECT_EQ(doc->root.child(1).jsonString(), QStringLiteral("{\n  \"b\" : \"x\\\"y\"\n}"));

    const JsonNode name = doc->root.child(4).child(1).child(0);
    EXPECT_EQ(name.fullPath(), QStringLiteral("$.data[1].name"));
    EXPECT_EQ(doc->root.child(4).summaryText(), QStringLiteral("[ 2 项 ]"));
    EXPECT_EQ(doc->root.summaryText(), QStringLiteral("{ 7 个键值对 }"));
    EXPECT_EQ(doc->root.displayValue(), QStringLiteral("{ 7 keys }"));

    const JsonStatisticsInfo &figures = doc->statistics;
    // Root 1, its members 7, the b inside a 1, the two objects in data 2 and their names 2 make
    // 13. The counts by type below add up to the same: 4 + 2 + 3 + 2 + 1 + 1. Depth 3 is reached
    // by data, its element and that element's name.
    EXPECT_EQ(figures.totalNodes, 13);
    EXPECT_EQ(figures.objectCount, 4);
    EXPECT_EQ(figures.arrayCount, 2);
    EXPECT_EQ(figures.stringCount, 3);
    EXPECT_EQ(figures.numberCount, 2);
    EXPECT_EQ(figures.booleanCount, 1);
    EXPECT_EQ(figures.nullCount, 1);
    EXPECT_EQ(figures.maxDepth, 3);
    // Depths 0 and 1 start open.
    EXPECT_TRUE(doc->root.isExpanded());
    EXPECT_TRUE(doc->root.child(4).isExpanded());
    EXPECT_FALSE(doc->root.child(4).child(0).isExpanded());
}

TEST(JsonDocumentTest, RootArrayListsItsFirstTenIndexesAsTopKeys)
{
    QStringList elements;
    for (int i = 0; i < 25; ++i)
        elements.append(QString::number(i));
    const auto doc = parsed(QLatin1Char('[') + elements.join(QLatin1Char(',')) + QLatin1Char(']'));
    EXPECT_EQ(doc->statistics.rootType, QStringLiteral("Array 数组"));
    // Only the list of top keys is cut at ten; the tree keeps all 25 children, as the checks below
    // show.
    EXPECT_EQ(doc->statistics.topKeys.size(), 10);
    EXPECT_EQ(doc->statistics.topKeys.first(), QStringLiteral("[0]"));
    EXPECT_EQ(doc->statistics.topKeys.last(), QStringLiteral("[9]"));
    EXPECT_EQ(doc->root.childCount(), 25);
    // An element's key is its index in brackets, and the path appends it without a dot, unlike an
    // object's member.
    EXPECT_EQ(doc->root.child(24).key(), QStringLiteral("[24]"));
    EXPECT_EQ(doc->root.child(24).fullPath(), QStringLiteral("$[24]"));
}

TEST(JsonDocumentTest, TablesComeFromArraysOfObjectsInDocumentOrder)
{
    struct Case
    {
        const char *text;
        QStringList names;
    };
    // An array becomes a table when its elements are all objects and they bring at least one
    // column: [{}] gives none, and neither does an array with a number or another array among its
    // objects. A table is found one object below the root (meta.items) but not two
    // (deep.deeper.rows). Here meta.items comes before data, which sorted keys would turn round.
    const QList<Case> cases {
        { R"([{"x": 1}, {"y": [1]}])", { "a.json (根列表)" } },
        { R"([{"x": 1}, 2])", {} },
        { R"({"meta": {"items": [{"k": 1}], "n": [1]}, "data": [{"v": null}]})",
            { "meta.items", "data" } },
        { R"({"deep": {"deeper": {"rows": [{"k": 1}]}}})", {} },
        { R"({"empty": [], "blank": [{}], "mixed": [{"a": 1}, []]})", {} },
    };
    for (const Case &each : cases) {
        const auto doc = parsed(QString::fromUtf8(each.text));
        QStringList names;
        for (const UniversalTableData &table : Model::extractTables(*doc->document, "a.json"))
            names.append(table.name);
        EXPECT_EQ(names, each.names) << each.text;
    }
    const auto doc = parsed(
        QStringLiteral(R"([{"x": 1, "s": "t"}, {"y": [1], "b": true, "o": {}, "n": null}])"));
    const QList<UniversalTableData> tables = Model::extractTables(*doc->document, "a.json");
    ASSERT_EQ(tables.size(), 1);
    // Columns are the union of the rows' keys in the order first met, so y follows x and s
    // although only the second object has it.
    EXPECT_EQ(tables.first().columns, QStringList({ "x", "s", "y", "b", "o", "n" }));
    const UniversalTableRow first { "1", "t", "", "", "", "" }; // by the columns' order
    // A key the object lacks gives an empty cell, while a written null gives the text null, so the
    // two stay distinguishable. Nested containers are reduced to a type marker.
    const UniversalTableRow second { "", "", "[Array]", "true", "[Object]", "null" };
    EXPECT_EQ(tables.first().rows, QList<UniversalTableRow>({ first, second }));
    // Their search index comes with them, built where the rows were.
    ASSERT_TRUE(tables.first().searchIndex);
    // Rows are numbered from 0, and the match ignores letter case: array finds the [Array] cell of
    // the second row.
    EXPECT_EQ(tables.first().searchIndex->matchingRows(u"array"), std::vector<qsizetype>({ 1 }));
}

TEST(JsonDocumentTest, SearchMarksKeysAndLeafValuesOfListedRowsOnly)
{
    const auto doc = parsed(QStringLiteral(
        R"({"Name": "x", "list": [{"name": "inner"}], "other": "my NAME", "nameless": {"k": 1}, "summary": {"n": "1 个键值对"}})"));
    // Keys and leaf values in any letter case; the inner object at depth 2 is closed.
    const JsonDocument &document = *doc->document;
    // The query is trimmed before matching. $.Name and $.nameless match by key and $.other by its
    // value, listed in sorted key order, where the capital N comes first.
    EXPECT_EQ(pathsOf(document, rowsOf(doc->root, QStringLiteral("  NAME ")), true),
        QStringList({ "$.Name", "$.nameless", "$.other" }));
    // Only spaces: nothing marked.
    EXPECT_TRUE(pathsOf(document, rowsOf(doc->root, QStringLiteral("   ")), true).isEmpty());
    // A container's summary is never searched; index keys are.
    EXPECT_EQ(pathsOf(document, rowsOf(doc->root, QStringLiteral("键值对")), true),
        QStringList({ "$.summary.n" }));
    // The element at depth 2 is listed because its parent, at depth 1, starts open; being closed
    // itself, it hides only its own children.
    EXPECT_EQ(pathsOf(document, rowsOf(doc->root, QStringLiteral("[0]")), true),
        QStringList({ "$.list[0]" }));

    // Expansion is kept where the document's nodes share it, so the root taken earlier sees the
    // change. With everything open, the name at depth 3 now gets a row and can be marked.
    Model::setExpandedRecursively(*doc->document, true);
    EXPECT_EQ(pathsOf(document, rowsOf(doc->root, QStringLiteral("inner")), true),
        QStringList({ "$.list[0].name" }));
    Model::setExpandedRecursively(*doc->document, false);
    // Closing everything includes the root, which leaves its own row as the only one.
    EXPECT_EQ(pathsOf(document, rowsOf(doc->root)), QStringList({ "$" }));
    Model::expandToDepth(*doc->document, 2);
    // The root, its 5 members and the 3 nodes below them (list[0], nameless.k and summary.n) make
    // 9. Depth 2 is the last level listed, so the nodes on it stay closed, as the next check
    // shows.
    EXPECT_EQ(rowsOf(doc->root).size(), 9u); // levels 0 to 2
    EXPECT_FALSE(doc->root.child(1).child(0).isExpanded());
}

TEST(JsonDocumentTest, LoadingReportsEmptyAndBrokenFilesAndKeepsARepairedSourceUnformatted)
{
    struct Case
    {
        const char *text;
        const char *error; // empty: loads
        const char *code;
    };
    // The code text differs by outcome. An empty file keeps its raw text, blanks and mark
    // included; a broken one shows the trimmed text; one that parsed only after the trailing comma
    // pass also shows the trimmed text, comma still in place; a valid one is reformatted with
    // sorted keys. Errors are compared by their beginning, since the parser's own detail follows
    // the prefix.
    const QList<Case> cases {
        { "  \n ", "JSON 文件内容为空", "  \n " },
        { "\xEF\xBB\xBF", "JSON 文件内容为空", "\xEF\xBB\xBF" },
        { " {\"a\":} ", "语法错误: ", "{\"a\":}" },
        { " [1,] ", "", "[1,]" },
        { "{\"b\":1,\"a\":[]}", "", "{\n  \"a\" : [],\n  \"b\" : 1\n}" },
    };
    for (const Case &each : cases) {
        const Model::LoadResult result = Model::load(
            QString::fromUtf8(each.text), QStringLiteral("f.json"), QStringLiteral("12 B"), 2);
        const QString error = QString::fromUtf8(each.error);
        if (error.isEmpty()) {
            EXPECT_FALSE(result.parseErrorMessage.has_value()) << each.text;
            ASSERT_TRUE(result.document) << each.text;
            // The size is handed in as ready text and comes back unchanged in the figures; it is
            // not worked out from the content.
            EXPECT_EQ(result.statistics.formattedSize, QStringLiteral("12 B"));
        } else {
            EXPECT_FALSE(result.document) << each.text;
            EXPECT_TRUE(result.parseErrorMessage.value_or(QString()).startsWith(error))
                << each.text;
        }
        EXPECT_EQ(result.codeText.toString(), QString::fromUtf8(each.code)) << each.text;
    }
}

TEST(JsonDocumentTest, NumbersNoDoubleOrIntegerHoldsKeepTheirText)
{
    // 1e400 is beyond the largest double (about 1.8e308), -1E-400 would round to zero, and
    // 18446744073709551616 is 2^64, one more than an unsigned 64-bit integer holds. Reading these
    // into a number and writing it back would change them.
    const QString text = R"({"big": 123456789012345678901234567890, "huge": 1e400, "tiny": -1E-400,
        "pi": 3.14159265358979323846264, "plain": 0.1, "int": -9223372036854775808,
        "rows": [{"n": 18446744073709551616}, {"n": 2}], "s": "1e400"})";
    const Model::LoadResult loaded = Model::load(text, "n.json", "1 KB", 2);
    ASSERT_TRUE(loaded.document) << loaded.parseErrorMessage.value_or(QString()).toStdString();
    QMap<QString, QString> values;
    const JsonNode root = loaded.document->root();
    for (qsizetype i = 0; i < root.childCount(); ++i) {
        // The type check leaves out rows and also s, a string that displays the same characters as
        // the number huge.
        if (root.child(i).type() == JsonNodeType::number)
            values.insert(*root.child(i).key(), root.child(i).displayValue());
    }
    EXPECT_EQ(values,
        (QMap<QString, QString> { { "big", "123456789012345678901234567890" }, { "huge", "1e400" },
            { "tiny", "-1E-400" }, { "pi", "3.14159265358979323846264" }, { "plain", "0.1" },
            { "int", "-9223372036854775808" } }));
    // Six members of the root and the two n values inside rows.
    EXPECT_EQ(loaded.statistics.numberCount, 8);
    EXPECT_EQ(loaded.statistics.stringCount, 1);
    // The number is written bare and the string in quotes, so keeping a number's text must not
    // turn it into a string in the code text.
    for (const char *written : { "\"huge\" : 1e400", "\"big\" : 123456789012345678901234567890",
             "\"n\" : 18446744073709551616", "\"s\" : \"1e400\"" })
        EXPECT_TRUE(loaded.codeText.toString().contains(QLatin1String(written))) << written;
    ASSERT_EQ(loaded.tables.size(), 1);
    // The table cells carry the exact digits as well, so the text is kept through extraction and
    // not just in the tree.
    EXPECT_EQ(loaded.tables[0].cell(0, QStringLiteral("n")).value_or(QString()),
        QStringLiteral("18446744073709551616"));
}

// tricky.json holds escapes of every kind, surrogate pairs written and escaped, keys past U+E000
// (whose UTF-16 order is not their code-point order), numbers no 64-bit value holds, a key written
// twice at two levels, empty keys and containers and 81 levels of nesting. tricky.formatted.json
// is its code text.
TEST(JsonDocumentTest, ATrickyDocumentsCodeTextAndBranchesAreWrittenAsTheFormatterWritesThem)
{
    const QString source = fixtureText(QStringLiteral("tricky.json"));
    const QString expected = fixtureText(QStringLiteral("tricky.formatted.json"));
    // Guards the comparisons below: an unreadable fixture reads as empty and would make them
    // meaningless.
    ASSERT_FALSE(expected.isEmpty());
    EXPECT_EQ(JsonText::format(source, 2).text, expected); // the developer tools' formatter
    const Model::LoadResult loaded = Model::load(source, "t.json", "2 KB", 2);
    ASSERT_TRUE(loaded.document) << loaded.parseErrorMessage.value_or(QString()).toStdString();
    EXPECT_EQ(loaded.codeText.toString(), expected);
    // Loading with an indent of 4 must equal the two-space text reindented, so the width changes
    // the leading blanks and nothing else.
    EXPECT_EQ(Model::load(source, "t.json", "2 KB", 4).codeText.toString(),
        JsonText::reindented(expected, 4));
    const JsonNode root = loaded.document->root();
    EXPECT_EQ(root.jsonString(), expected);

    // The last three keys start at U+E000, U+FF5A and U+1F600. Compared by UTF-16 units the emoji
    // would come first of the three, because its leading surrogate, 0xD83D, is below 0xE000.
    EXPECT_EQ(keysOf(root),
        QStringList({ "", "B", "a", "deep", "dup", "empties", "escapes", "literals", "numbers",
            "other", "surrogates", "tab\tkey\"q", QString::fromUtf8("\xEE\x80\x80 private"),
            QString::fromUtf8("\xEF\xBD\x9A fullwidth"), QString::fromUtf8("😀 key") }));
    // Looks a root member up by key, so the checks do not depend on its index. A missing key is
    // recorded as a failure and the root is returned, which lets the test run on.
    const auto member = [&](const char *key) {
        for (qsizetype i = 0; i < root.childCount(); ++i) {
            if (root.child(i).key() == QString::fromUtf8(key))
                return root.child(i);
        }
        ADD_FAILURE() << key;
        return root;
    };
    // A key written twice keeps its first place and its last value, at every level.
    const JsonNode dup = member("dup");
    // In the sorted listing above dup has index 4, so position() is not the index that child()
    // takes.
    EXPECT_EQ(dup.position(), 9);
    EXPECT_EQ(dup.jsonString(),
        QStringLiteral("{\n  \"x\" : [\n    1,\n    {\n      \"dup\" : \"second\"\n    }\n  ]\n}"));
    EXPECT_EQ(member("escapes").jsonString(),
        QString::fromUtf8("\"quote \\\" backslash \\\\ slash \\/ plain \\/ bs \\b ff \\f nl \\n "
                          "cr \\r tab \\t ctl \\u0001 \\u001f del \x7F\""));
    // The displayed value is the decoded string: both slashes are there, whichever way the source
    // wrote them.
    EXPECT_EQ(member("escapes").displayValue().count(QLatin1Char('/')), 2);
    EXPECT_EQ(member("surrogates").child(2).displayValue(), QString::fromUtf8("𝄞 clef"));
    // Empty containers stay on one line as {} or [], while a container with content is broken over
    // lines even when it holds just an empty one.
    EXPECT_EQ(member("empties").jsonString(),
        QStringLiteral(
            "[\n  {},\n  [],\n  [\n    []\n  ],\n  [\n    {}\n  ],\n  {\n    \"a\" : [],\n"
            "    \"o\" : {}\n  }\n]"));
    const JsonNode numbers = member("numbers");
    QStringList shown;
    for (qsizetype i = 0; i < numbers.childCount(); ++i)
        shown.append(numbers.child(i).displayValue());
    // Numbers that fit are shown in the writer's form, such as 1e-07, and those that do not keep
    // the source's own spelling, as the capital E in -1E-400 shows. 9007199254740993 is 2^53 + 1,
    // which a double would round, so it has to be held as an integer.
    EXPECT_EQ(shown,
        QStringList({ "0", "0", "-0.0", "0.1", "1.5", "100000.0", "1e-07", "2.5e+300",
            "123456789012345678901234567890", "1e400", "-1E-400", "18446744073709551615",
            "18446744073709551616", "-9223372036854775808", "-9223372036854775809",
            "3.14159265358979323846264", "9007199254740993", "1.0" }));

    // The values a repeated key replaced are not counted.
    const JsonStatisticsInfo &figures = loaded.statistics;
    // The six counts by type below add up to this total: 49 + 52 + 10 + 62 + 3 + 1 = 177.
    EXPECT_EQ(figures.totalNodes, 177);
    EXPECT_EQ(figures.objectCount, 49);
    EXPECT_EQ(figures.arrayCount, 52);
    EXPECT_EQ(figures.stringCount, 10);
    EXPECT_EQ(figures.numberCount, 62);
    EXPECT_EQ(figures.booleanCount, 3);
    EXPECT_EQ(figures.nullCount, 1);
    EXPECT_EQ(figures.maxDepth, 81);
    JsonDocument &document = *loaded.document;
    Model::setExpandedRecursively(document, true);
    // With every node open, the listing has one row for each node, which checks the figures
    // against a separate walk of the tree.
    EXPECT_EQ(qint64(rowsOf(document.root()).size()), figures.totalNodes);
}

TEST(JsonDocumentTest, DurationsAreShownWithOneDecimal)
{
    EXPECT_EQ(Model::parseDurationText(0.04), QStringLiteral("0.0 ms"));
    EXPECT_EQ(Model::parseDurationText(12.34), QStringLiteral("12.3 ms"));
    // 7.96 gives 8.0, so the value is rounded to one decimal; cutting it off would give 7.9.
    EXPECT_EQ(Model::parseDurationText(7.96), QStringLiteral("8.0 ms"));
}
