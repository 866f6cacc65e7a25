// kelo-probe's database verbs on a file made by the sqlite3 tool, compared with what the sqlite3
// tool itself prints for the same file: the tables and their counts, a table's rows at an offset,
// a page of the browser's paging, one cell as the detail sheet shows it, the default column
// widths; and the file is byte for byte what it was.
#include "features/database/DatabaseTestHelpers.h"
#include "support/ProbeProcess.h"

#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using Json = nlohmann::json;

// Shares one database among its tests: it is built once with the sqlite3 tool and then read both
// through the probe and through that tool, whose answers are the expected values. Tests must not
// write to probe.db, since its hash from the set-up is compared later. A test that needs another
// database makes it in the same folder under another name.
class ProbeDatabaseTest : public ::testing::Test
{
protected:
    // Runs once, before the first test. The folder has to exist before file() is called, and the
    // hash is taken after the tool has finished writing.
    static void SetUpTestSuite()
    {
        folder = new QTemporaryDir;
        // A REAL, a NULL, JSON, an empty text, a name that needs quoting and 250 rows to page.
        const QString script = DatabaseTest::tableOfRows(QStringLiteral("big"), 250)
            + QStringLiteral(
                "CREATE TABLE people (id INTEGER PRIMARY KEY, name text NOT NULL, payload JSON, "
                "score REAL, note);\n"
                "INSERT INTO people VALUES (1, 'Ada', '{\"b\":1,\"a\":[1,2],\"url\":\"x/y\"}', "
                "2.5, "
                "NULL), (2, '李雷', '  [1,2]  ', 0.1, ''), (3, 'C|D', 'plain', NULL, 'a' || "
                "char(13) || char(10) || 'b');\n"
                "CREATE TABLE \"odd \"\"name\"\" table\" (x);\n"
                "INSERT INTO \"odd \"\"name\"\" table\" VALUES (1), (2);\n"
                "CREATE TABLE empty (id INTEGER);\n");
        ASSERT_TRUE(DatabaseTest::sqlite3Tool(file(), script));
        hashBefore = DatabaseTest::fileHash(file());
    }
    // The folder is held by pointer so that it is removed here, at the end of the suite, and not
    // when static objects are destroyed.
    static void TearDownTestSuite() { delete folder; }

    // Dereferences the shared folder, so it is valid only between the suite's set-up and
    // tear-down.
    static QString file() { return folder->filePath(QStringLiteral("probe.db")); }

    static TestSupport::ProbeResult probe(const QStringList &args)
    {
        return TestSupport::probeResult(
            folder->path(), QStringList { QStringLiteral("database") } + args);
    }

    // The sqlite3 tool's answer, one line per row, columns joined by "|", NULL as "<null>".
    static QStringList sqlite3Lines(const QString &query)
    {
        const auto out = DatabaseTest::sqlite3Tool(
            file(), QStringLiteral(".nullvalue <null>\n") + query + QLatin1Char('\n'));
        EXPECT_TRUE(out.has_value()) << query.toStdString();
        QStringList lines = out.value_or(QString()).split(QLatin1Char('\n'));
        // The output ends with a line feed, so splitting leaves one empty string too many. Just
        // that one is dropped: no output gives an empty list, while a row holding a single empty
        // text still gives one empty line.
        if (!lines.isEmpty() && lines.last().isEmpty())
            lines.removeLast();
        return lines;
    }

    // The caller passes the name already quoted. A query without output counts as 0, after
    // sqlite3Lines has reported the failure.
    static qint64 sqlite3Count(const QString &quotedTable)
    {
        return sqlite3Lines(QStringLiteral("SELECT COUNT(*) FROM %1;").arg(quotedTable))
            .value(0)
            .toLongLong();
    }

    // Inline statics, so they are defined here and can be reached from the static helpers.
    static inline QTemporaryDir *folder = nullptr;
    static inline QByteArray hashBefore;
};

// Writes a JSON null as "<null>", the same mark sqlite3Lines uses, so that both sides can be
// compared as plain strings. Any other value has to be a JSON string; a number would throw.
QString text(const Json &value)
{
    return value.is_null() ? QStringLiteral("<null>")
                           : QString::fromStdString(value.get<std::string>());
}

} // namespace

TEST_F(ProbeDatabaseTest, TablesAndCountsAreThoseOfTheSqlite3Tool)
{
    const TestSupport::ProbeResult run = probe({ QStringLiteral("tables"), file() });
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.json["error"].is_null());
    QStringList names;
    for (const Json &table : run.json["tables"]) {
        const QString name = text(table["name"]);
        names.append(name);
        // Quotes the name as an SQL identifier by doubling the quotes inside it: odd "name" table
        // becomes "odd ""name"" table". replace() changes its string in place, so it works on a
        // copy and the name stays usable below.
        const QString quoted = QLatin1Char('"')
            + QString(name).replace(u'"', QStringLiteral("\"\"")) + QLatin1Char('"');
        EXPECT_EQ(table["rowCount"].get<qint64>(), sqlite3Count(quoted)) << name.toStdString();
        // The count verb must agree with the row count in the table list, so both are held against
        // the same query.
        const TestSupport::ProbeResult count = probe({ QStringLiteral("count"), file(), name });
        EXPECT_EQ(count.json["count"].get<qint64>(), sqlite3Count(quoted)) << name.toStdString();
    }
    // In LIKE an underscore matches any character, so it is escaped to leave out just names that
    // begin with "sqlite_". The order is compared too.
    EXPECT_EQ(names,
        sqlite3Lines(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table' AND name "
                                    "NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name;")));
    // Two empty lists would also be equal; this makes sure the four tables of the set-up were
    // really seen.
    EXPECT_EQ(names.size(), 4);
}

TEST_F(ProbeDatabaseTest, RowsAndPagesAreThoseOfTheSqlite3Tool)
{
    struct Case
    {
        QString table;
        int limit;
        int offset;
    };
    // A stretch from the middle, a whole table (SQLite takes a negative limit as none), a limit
    // that runs past the end (offset 245 of 250 leaves 5 rows) and a table without rows.
    const Case cases[] = { { QStringLiteral("big"), 5, 100 }, { QStringLiteral("people"), -1, 0 },
        { QStringLiteral("big"), 10, 245 }, { QStringLiteral("empty"), 5, 0 } };
    for (const Case &c : cases) {
        const TestSupport::ProbeResult run
            = probe({ QStringLiteral("rows"), file(), c.table, QStringLiteral("--limit"),
                QString::number(c.limit), QStringLiteral("--offset"), QString::number(c.offset) });
        ASSERT_EQ(run.exitCode, 0);
        QStringList lines;
        // Values are joined as the tool joins them. The name 'C|D' does no harm, since neither
        // side is split at the bar again.
        for (const Json &row : run.json["rows"]) {
            QStringList values;
            for (const Json &value : row)
                values.append(text(value));
            lines.append(values.join(u'|'));
        }
        QStringList expected
            = sqlite3Lines(QStringLiteral("SELECT * FROM \"%1\" LIMIT %2 OFFSET %3;")
                               .arg(c.table)
                               .arg(c.limit)
                               .arg(c.offset));
        // The third note holds a carriage return and a line feed, which would break its row into
        // two entries in sqlite3Lines. The query therefore spells them as \r and \n before the
        // tool prints them; a NULL stays NULL through replace().
        if (c.table
            == QLatin1String(
                "people")) // the tool prints the carriage return and line feed as they are
            expected = sqlite3Lines(
                QStringLiteral("SELECT id, name, payload, score, replace(replace(note, "
                               "char(13), '\\r'), char(10), '\\n') FROM people;"));
        // Gives the probe's values the same spelling. The other tables hold no such characters and
        // pass through unchanged.
        for (QString &line : lines)
            line.replace(u'\r', QStringLiteral("\\r")).replace(u'\n', QStringLiteral("\\n"));
        EXPECT_EQ(lines, expected) << c.table.toStdString() << " at " << c.offset;
    }

    // Page 3 of 50 in a 250-row table: rows 101 to 150 of 5 pages.
    const TestSupport::ProbeResult page = probe(
        { QStringLiteral("page"), file(), QStringLiteral("big"), QStringLiteral("--page-size"),
            QStringLiteral("50"), QStringLiteral("--page"), QStringLiteral("3") });
    ASSERT_EQ(page.exitCode, 0);
    EXPECT_EQ(page.json["totalRowCount"].get<qint64>(), sqlite3Count(QStringLiteral("big")));
    EXPECT_EQ(page.json["totalPages"], 5);
    EXPECT_EQ(page.json["pageStartRow"], 101);
    EXPECT_EQ(page.json["pageEndRow"], 150);
    EXPECT_EQ(page.json["firstRowNumber"], 101);
    EXPECT_EQ(page.json["rowCount"], 50);
    // Passing --page-size brings this message even for 50, the size that is also used without the
    // option.
    EXPECT_EQ(text(page.json["toast"]), QStringLiteral("已切换为每页 50 条"));
    // Past the end it is clamped to the last page.
    const TestSupport::ProbeResult past = probe(
        { QStringLiteral("page"), file(), QStringLiteral("big"), QStringLiteral("--page-size"),
            QStringLiteral("100"), QStringLiteral("--page"), QStringLiteral("9") });
    // 250 rows at 100 a page make 3 pages, and the third starts at row 201 with 50 rows left.
    EXPECT_EQ(past.json["currentPage"], 3);
    EXPECT_EQ(past.json["pageStartRow"], 201);
    EXPECT_EQ(past.json["rowCount"], 50);
    EXPECT_EQ(text(past.json["toast"]), QStringLiteral("已切换为每页 100 条"));
    // Without options: the first page of the browser's 50, and nothing said.
    const TestSupport::ProbeResult first
        = probe({ QStringLiteral("page"), file(), QStringLiteral("big") });
    EXPECT_EQ(first.json["pageSize"], 50);
    EXPECT_EQ(first.json["currentPage"], 1);
    EXPECT_EQ(first.json["rowCount"], 50);
    EXPECT_TRUE(first.json["toast"].is_null());
    // Every row of a small table.
    const TestSupport::ProbeResult all = probe({ QStringLiteral("page"), file(),
        QStringLiteral("big"), QStringLiteral("--page-size"), QStringLiteral("-1") });
    EXPECT_EQ(all.json["isShowingAllRows"], true);
    EXPECT_EQ(all.json["rowCount"], 250);
    EXPECT_EQ(text(all.json["toast"]), QStringLiteral("已加载全部 250 条数据"));
}

TEST_F(ProbeDatabaseTest, EveryRowOfAHugeTableIsRefusedForPagesOfFifty)
{
    // Kept in a file of its own, so the table list and the hash of the shared database stay as
    // they were.
    const QString huge = folder->filePath(QStringLiteral("huge.db"));
    ASSERT_TRUE(DatabaseTest::sqlite3Tool(huge,
        QStringLiteral(
            "CREATE TABLE huge (a, b);\nWITH RECURSIVE n(i) AS (SELECT 1 UNION ALL "
            "SELECT i + 1 FROM n WHERE i < 500001) INSERT INTO huge SELECT i, i FROM n;\n")));
    const TestSupport::ProbeResult run = probe({ QStringLiteral("page"), huge,
        QStringLiteral("huge"), QStringLiteral("--page-size"), QStringLiteral("-1") });
    // The refusal is not a failure: the verb exits with 0, falls back to the first page of 50 and
    // explains itself in the toast. The 250-row table above was shown whole for the same option.
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.json["totalRowCount"], 500001);
    EXPECT_EQ(run.json["pageSize"], 50);
    EXPECT_EQ(run.json["currentPage"], 1);
    EXPECT_EQ(run.json["rowCount"], 50);
    EXPECT_EQ(run.json["isShowingAllRows"], false);
    EXPECT_EQ(text(run.json["toast"]), QStringLiteral("数据量过大 (共 500001 行)，请分页浏览"));
}

TEST_F(ProbeDatabaseTest, ACellIsWhatTheDetailSheetShows)
{
    // Rows are numbered from 1 here, as the probe takes them.
    auto cell = [](int row, const QString &column) {
        return probe({ QStringLiteral("cell"), file(), QStringLiteral("people"),
            QStringLiteral("--row"), QString::number(row), QStringLiteral("--column"), column });
    };
    // Fetches the stored value itself. Row 1 becomes OFFSET 0, and joining the lines again
    // restores a value that contains a line feed. The column goes into the query unquoted, so it
    // must be a plain name.
    auto stored = [](int row, const QString &column) {
        return sqlite3Lines(
            QStringLiteral("SELECT %1 FROM people LIMIT 1 OFFSET %2;").arg(column).arg(row - 1))
            .join(u'\n');
    };
    const QString payloadType = sqlite3Lines(
        QStringLiteral(
            "SELECT upper(type) FROM pragma_table_info('people') WHERE name = 'payload';"))
                                    .value(0);

    const TestSupport::ProbeResult json = cell(1, QStringLiteral("payload"));
    ASSERT_EQ(json.exitCode, 0);
    EXPECT_EQ(json.json["kind"], "json");
    // The JSON is shown re-indented, with its keys sorted and the slash escaped, although it was
    // stored as b, a, url on one line.
    EXPECT_EQ(text(json.json["text"]),
        QStringLiteral(
            "{\n  \"a\" : [\n    1,\n    2\n  ],\n  \"b\" : 1,\n  \"url\" : \"x\\/y\"\n}"));
    // The characters are those of the stored text, 29 here, while the lines are those of the
    // indented text, 8.
    EXPECT_EQ(json.json["characters"].get<qint64>(), stored(1, QStringLiteral("payload")).size());
    EXPECT_EQ(json.json["lines"], 8);
    EXPECT_EQ(text(json.json["columnType"]), payloadType);
    EXPECT_EQ(json.json["rowIndex"], 1);

    // Blanks around the value do not stop it from being taken as JSON. They still count as
    // characters, 2 + 5 + 2 = 9, but the text shown has four lines: the two brackets and the two
    // numbers.
    const TestSupport::ProbeResult blanks = cell(2, QStringLiteral("payload"));
    EXPECT_EQ(blanks.json["kind"], "json");
    EXPECT_EQ(blanks.json["lines"], 4);
    EXPECT_EQ(blanks.json["characters"].get<qint64>(), stored(2, QStringLiteral("payload")).size());

    // NULL and an empty text must stay apart: NULL has a kind of its own and no text, while the
    // empty text below is plain text.
    const TestSupport::ProbeResult null = cell(1, QStringLiteral("note"));
    EXPECT_EQ(stored(1, QStringLiteral("note")), QStringLiteral("<null>"));
    EXPECT_EQ(null.json["kind"], "null");
    EXPECT_TRUE(null.json["text"].is_null());
    EXPECT_TRUE(null.json["columnType"] == "") << "declared without a type";

    const TestSupport::ProbeResult empty = cell(2, QStringLiteral("note"));
    EXPECT_EQ(empty.json["kind"], "plainText");
    EXPECT_EQ(empty.json["characters"], 0);
    // An empty text has no characters but still counts as one line.
    EXPECT_EQ(empty.json["lines"], 1);

    // The note is "a", carriage return, line feed, "b". The pair counts as one character and one
    // line break, hence 3 characters and 2 lines.
    const TestSupport::ProbeResult crlf = cell(3, QStringLiteral("note"));
    EXPECT_EQ(crlf.json["characters"], 3);
    EXPECT_EQ(crlf.json["lines"], 2);
    const TestSupport::ProbeResult chinese = cell(2, QStringLiteral("name"));
    EXPECT_EQ(text(chinese.json["text"]), stored(2, QStringLiteral("name")));
    // The column was declared in lower case as "text"; the type is reported in capitals.
    EXPECT_EQ(text(chinese.json["columnType"]), QStringLiteral("TEXT"));

    // The table has three rows. A cell that does not exist is a failed call with a non-zero exit.
    EXPECT_NE(cell(9, QStringLiteral("name")).exitCode, 0) << "no such row";
    EXPECT_NE(cell(1, QStringLiteral("missing")).exitCode, 0) << "no such column";
}

TEST_F(ProbeDatabaseTest, WidthsFollowTheColumnNames)
{
    const TestSupport::ProbeResult run = probe({ QStringLiteral("widths"), QStringLiteral("id"),
        QStringLiteral("name"), QStringLiteral("created_at") });
    ASSERT_EQ(run.exitCode, 0);
    EXPECT_EQ(run.json["widths"]["id"], 110);
    EXPECT_EQ(run.json["widths"]["name"], 180);
    EXPECT_EQ(run.json["widths"]["created_at"], 160);
    // The three widths add up to 450, so the content width is not their plain sum.
    EXPECT_EQ(run.json["tableContentWidth"], 500);
    const TestSupport::ProbeResult five = probe({ QStringLiteral("widths"), QStringLiteral("a"),
        QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"), QStringLiteral("e") });
    EXPECT_EQ(five.json["tableContentWidth"], 750);
}

TEST_F(ProbeDatabaseTest, TheFileIsLeftAsItWas)
{
    // Runs the reading verbs once more, so the check also holds when this test is run alone.
    EXPECT_EQ(probe({ QStringLiteral("tables"), file() }).exitCode, 0);
    EXPECT_EQ(probe({ QStringLiteral("count"), file(), QStringLiteral("people") }).exitCode, 0);
    EXPECT_EQ(probe({ QStringLiteral("rows"), file(), QStringLiteral("people") }).exitCode, 0);
    EXPECT_EQ(probe({ QStringLiteral("page"), file(), QStringLiteral("big"),
                        QStringLiteral("--page-size"), QStringLiteral("-1") })
                  .exitCode,
        0);
    // The hash dates from the suite's set-up, so a change made by an earlier test would show here
    // as well.
    EXPECT_EQ(DatabaseTest::fileHash(file()), hashBefore);
    // The filter also catches names such as probe.db-wal or probe.db-journal, while databases made
    // by other tests do not match.
    EXPECT_EQ(DatabaseTest::entries(folder->path()).filter(QStringLiteral("probe.db")),
        QStringList { QStringLiteral("probe.db") })
        << "no journal or WAL left behind";
}

TEST_F(ProbeDatabaseTest, ADamagedTableGivesItsErrorInEveryVerb)
{
    const QString damaged = folder->filePath(QStringLiteral("damaged.db"));
    ASSERT_TRUE(DatabaseTest::damagedTable(damaged));
    const QString message = QStringLiteral("数据库文件已损坏: database disk image is malformed");
    const QStringList verbs[] = { { QStringLiteral("tables"), damaged },
        { QStringLiteral("count"), damaged, QStringLiteral("t") },
        { QStringLiteral("rows"), damaged, QStringLiteral("t") },
        { QStringLiteral("page"), damaged, QStringLiteral("t"), QStringLiteral("--page-size"),
            QStringLiteral("-1") } };
    // Unlike a missing cell, a read error is part of the answer: the exit code is 0 and the error
    // object carries the kind and the message. The trace names the verb when a check fails.
    for (const QStringList &args : verbs) {
        SCOPED_TRACE(args.first().toStdString());
        const TestSupport::ProbeResult run = probe(args);
        ASSERT_EQ(run.exitCode, 0);
        // Has to hold before the fields are read, as a null error has no members to look up.
        ASSERT_TRUE(run.json["error"].is_object());
        EXPECT_EQ(text(run.json["error"]["kind"]), QStringLiteral("corrupt"));
        EXPECT_EQ(text(run.json["error"]["message"]), message);
    }
    // No rows are handed out along with the error.
    EXPECT_TRUE(
        probe({ QStringLiteral("rows"), damaged, QStringLiteral("t") }).json["rows"].empty());
    // Asking for every row must not announce that they were loaded when the read failed.
    EXPECT_TRUE(probe({ QStringLiteral("page"), damaged, QStringLiteral("t"),
                          QStringLiteral("--page-size"), QStringLiteral("-1") })
                    .json["toast"]
                    .is_null());
}
