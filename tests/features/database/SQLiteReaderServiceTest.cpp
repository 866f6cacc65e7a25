// The reader of a user's SQLite files against files made by the sqlite3 tool: odd table names,
// every storage class, WAL files being written, hot journals, files that are not databases and
// paths that are not files; the file is never changed.
#include "features/database/SQLiteReaderService.h"

#include "features/database/DatabaseTestHelpers.h"

#include <QTemporaryDir>
#include <QThread>

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <sys/stat.h>

#include <cmath>
#include <limits>

namespace Reader = SQLiteReaderService;
using Kind = DatabaseReadError::Kind;
using DatabaseTest::sqlite3Tool;

namespace {

// Keeps the reader's order, so comparing the result checks the sorting too.
QStringList names(const QList<DatabaseTable> &tables)
{
    QStringList list;
    for (const DatabaseTable &table : tables)
        list.append(table.name);
    return list;
}

// Each test has its own folder, removed when the test ends. The tests that compare the folder's
// entries depend on this: nothing else adds files to it.
class SQLiteReaderServiceTest : public ::testing::Test
{
protected:
    // Only builds the name. Whether a file exists there is up to the test, and some rely on it
    // being absent.
    QString path(const QString &name) const { return folder.filePath(name); }

    QTemporaryDir folder;
};

} // namespace

TEST_F(
    SQLiteReaderServiceTest, OddTableNamesAreListedCountedDescribedAndPagedWithoutChangingTheFile)
{
    const QString file = path(QStringLiteral("odd.db"));
    // Inside a quoted SQL name a doubled quote stands for one, so the first table is named we"ird.
    // AUTOINCREMENT makes SQLite add sqlite_sequence, and ANALYZE adds sqlite_stat1. The view and
    // the index are there to be left out of the list.
    ASSERT_TRUE(sqlite3Tool(file,
        QStringLiteral(
            "CREATE TABLE \"we\"\"ird\" (\"co\"\"l\" TEXT);\n"
            "INSERT INTO \"we\"\"ird\" VALUES ('q1'), ('q2');\n"
            "CREATE TABLE \"a b\" (x INTEGER);\n"
            "INSERT INTO \"a b\" VALUES (1), (2), (3);\n"
            "CREATE TABLE \"select\" (\"from\" TEXT);\n"
            "INSERT INTO \"select\" VALUES ('w');\n"
            "CREATE TABLE t (v TEXT);\n"
            "INSERT INTO t VALUES ('kept');\n"
            "CREATE TABLE \"\"\"; DROP TABLE t; --\" (v TEXT);\n"
            "INSERT INTO \"\"\"; DROP TABLE t; --\" VALUES ('i1'), ('i2'), ('i3'), ('i4');\n"
            "CREATE TABLE 表格 (名称 TEXT);\n"
            "INSERT INTO 表格 VALUES ('值');\n"
            "CREATE TABLE sqliteStats (n INTEGER);\n"
            "INSERT INTO sqliteStats VALUES (7);\n"
            "CREATE TABLE withrowid (id INTEGER PRIMARY KEY AUTOINCREMENT);\n"
            "CREATE VIEW v AS SELECT * FROM t;\n"
            "CREATE INDEX i ON t(v);\n"
            "ANALYZE;\n")));
    // Taken after the tool has finished and before the first read, so a difference at the end can
    // only come from the reader.
    const QByteArray before = DatabaseTest::fileHash(file);
    const QStringList filesBefore = DatabaseTest::entries(folder.path());

    const DatabaseTableList list = Reader::fetchTables(file);
    EXPECT_FALSE(list.error);
    // What the sqlite3 tool lists, less its internal tables (sqlite_sequence, sqlite_stat1).
    const QString expected = *sqlite3Tool(file,
        QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND substr(name, 1, "
                       "7) <> 'sqlite_' ORDER BY name;\n"));
    // The query compares the first seven characters with sqlite_ exactly. With LIKE, the
    // underscore would match any character and sqliteStats would be lost as well. The tool prints
    // one name per line, and the empty part after the last newline is skipped.
    EXPECT_EQ(names(list.tables), expected.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
    EXPECT_TRUE(names(list.tables).contains(QStringLiteral("sqliteStats")));
    EXPECT_FALSE(names(list.tables).contains(QStringLiteral("sqlite_sequence")));

    // What a table must give in each of the reader's calls: its count, its only column and the
    // first value in it.
    struct Case
    {
        QString table;
        qint64 count;
        QString column;
        QString firstValue;
    };
    const QList<Case> cases {
        { QStringLiteral("we\"ird"), 2, QStringLiteral("co\"l"), QStringLiteral("q1") },
        { QStringLiteral("a b"), 3, QStringLiteral("x"), QStringLiteral("1") },
        { QStringLiteral("select"), 1, QStringLiteral("from"), QStringLiteral("w") },
        { QStringLiteral("\"; DROP TABLE t; --"), 4, QStringLiteral("v"), QStringLiteral("i1") },
        { QStringLiteral("表格"), 1, QStringLiteral("名称"), QStringLiteral("值") },
        { QStringLiteral("sqliteStats"), 1, QStringLiteral("n"), QStringLiteral("7") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.table.toStdString());
        const auto table = std::find_if(list.tables.begin(), list.tables.end(),
            [&](const DatabaseTable &candidate) { return candidate.name == c.table; });
        // Has to stop the test, because the lines below go through the iterator.
        ASSERT_NE(table, list.tables.end());
        EXPECT_EQ(table->rowCount, c.count);
        EXPECT_TRUE(table->ddlSQL.startsWith(QStringLiteral("CREATE TABLE")));
        // The count is read in two ways, with the table list and on its own, and both must agree.
        EXPECT_EQ(Reader::fetchRowCount(file, c.table).value, c.count);
        const QList<TableColumn> columns = Reader::fetchColumns(file, c.table).value;
        ASSERT_EQ(columns.size(), 1);
        EXPECT_EQ(columns.first().name, c.column);
        const DatabaseRowPage page = Reader::fetchRows(file, c.table, 1, 0);
        EXPECT_EQ(page.columns, QStringList { c.column });
        ASSERT_EQ(page.rowCount(), 1);
        EXPECT_EQ(page.value(0, 0), c.firstValue);
        // An offset equal to the count is the first one past the end: for "a b" with 3 rows,
        // offset 3 gives nothing.
        EXPECT_EQ(Reader::fetchRows(file, c.table, 50, c.count).rowCount(), 0) << "past the end";
    }
    // One of the names read above holds a DROP statement for this table. It must have been taken
    // as a name throughout.
    EXPECT_EQ(Reader::fetchRowCount(file, QStringLiteral("t")).value, 1) << "nothing was dropped";
    // A table that is not there says so.
    const DatabaseRead<qint64> missing
        = Reader::fetchRowCount(file, QStringLiteral("no such table"));
    // The value is 0 as for an empty table, so only the error tells the two apart.
    EXPECT_EQ(missing.value, 0);
    ASSERT_TRUE(missing.error);
    EXPECT_EQ(missing.error->kind, Kind::readFailed);
    // SQLite's own text is "no such table: " and then the name, which here happens to be the same
    // words.
    EXPECT_EQ(missing.error->message, QStringLiteral("读取失败: no such table: no such table"));
    EXPECT_TRUE(Reader::fetchColumns(file, QStringLiteral("no such table")).value.isEmpty());
    const DatabaseRowPage none = Reader::fetchRows(file, QStringLiteral("no such table"), 5, 0);
    EXPECT_TRUE(none.isEmpty());
    // The rows and the count of a missing table report the same error, kind and message alike.
    EXPECT_EQ(none.error, missing.error);

    EXPECT_EQ(DatabaseTest::fileHash(file), before);
    EXPECT_EQ(DatabaseTest::entries(folder.path()), filesBefore) << "no journal left beside it";
}

TEST_F(SQLiteReaderServiceTest, ValuesReadAsTextByStorageClass)
{
    const QString file = path(QStringLiteral("values.db"));
    // Column x has no declared type, so SQLite keeps each value in the storage class it was
    // written in. 9e999 is too large for a double and becomes infinity. The two casts make texts
    // that can't be written as plain literals: one with a zero byte inside, one with a byte that
    // is not valid UTF-8.
    ASSERT_TRUE(sqlite3Tool(file,
        QStringLiteral("CREATE TABLE v (n INTEGER PRIMARY KEY, x);\n"
                       "INSERT INTO v (x) VALUES (3.0), (0.25), (100000.0), (1e15), (1e16), "
                       "(0.0001), (1e-05), (1e300), (9e999), (-9e999), (0.1), (-2.5), "
                       "(9223372036854775807), (-9223372036854775808), ('NULL'), (NULL), "
                       "(x''), (x'0102ff'), (CAST(x'610062' AS TEXT)), (CAST(x'61ff62' AS TEXT)), "
                       "('中文'), ('');\n")));
    // In the order of insertion. The text 'NULL' and a real NULL must stay apart, so the second is
    // nullopt. The bytes 61 00 62 give three characters, which means the text does not end at the
    // zero byte, and the invalid byte ff becomes U+FFFD.
    const QList<std::optional<QString>> expected {
        QStringLiteral("3.0"),
        QStringLiteral("0.25"),
        QStringLiteral("100000.0"),
        QStringLiteral("1000000000000000.0"),
        QStringLiteral("1e+16"),
        QStringLiteral("0.0001"),
        QStringLiteral("1e-05"),
        QStringLiteral("1e+300"),
        QStringLiteral("inf"),
        QStringLiteral("-inf"),
        QStringLiteral("0.1"),
        QStringLiteral("-2.5"),
        QStringLiteral("9223372036854775807"),
        QStringLiteral("-9223372036854775808"),
        QStringLiteral("NULL"),
        std::nullopt,
        QStringLiteral("<BLOB 0 字节>"),
        QStringLiteral("<BLOB 3 字节>"),
        QString(QStringLiteral("a")) + QChar(0) + QLatin1Char('b'),
        QStringLiteral("a\uFFFDb"),
        QStringLiteral("中文"),
        QStringLiteral(""),
    };
    // The limit of 0 also sets the offset aside: all 22 rows come back, not the 15 that follow
    // offset 7.
    const DatabaseRowPage page = Reader::fetchRows(file, QStringLiteral("v"), 0, 7);
    EXPECT_EQ(page.columns, (QStringList { QStringLiteral("n"), QStringLiteral("x") }));
    ASSERT_EQ(page.rowCount(), expected.size()) << "a limit below 1 reads every row";
    for (qsizetype i = 0; i < expected.size(); ++i) {
        SCOPED_TRACE(i);
        // n is the integer primary key and was not given, so SQLite numbered the rows from 1 in
        // order of insertion.
        EXPECT_EQ(page.value(i, 0), QString::number(i + 1));
        EXPECT_EQ(page.value(i, 1), expected[i]);
    }
    // Offset 2 skips 3.0 and 0.25, so the page begins with the third value.
    const DatabaseRowPage second = Reader::fetchRows(file, QStringLiteral("v"), 2, 2);
    ASSERT_EQ(second.rowCount(), 2);
    EXPECT_EQ(second.value(0, 1), QStringLiteral("100000.0"));
}

TEST_F(SQLiteReaderServiceTest, FloatTextIsTheShortestRoundTripInPythonLayout)
{
    // Pairs on both sides of the layout's limits: 1e15 is written out and 1e16 is not, 0.0001 is
    // written out and 1e-05 is not. A whole number keeps its .0, an exponent has a sign and at
    // least two digits, and -0.0 keeps its sign. The last literal is 2^53 + 1, which no double can
    // hold, so it already is 9007199254740992 before floatText sees it.
    const std::pair<double, const char *> cases[] = {
        { 3.0, "3.0" },
        { 0.25, "0.25" },
        { 100000.0, "100000.0" },
        { 1e15, "1000000000000000.0" },
        { 1e16, "1e+16" },
        { 1.5e16, "1.5e+16" },
        { 0.0001, "0.0001" },
        { 0.00012, "0.00012" },
        { 1e-05, "1e-05" },
        { 1.25e-7, "1.25e-07" },
        { 1e300, "1e+300" },
        { -1e-300, "-1e-300" },
        { 0.1, "0.1" },
        { 1.0 / 3, "0.3333333333333333" },
        { 123456789.125, "123456789.125" },
        { 0.0, "0.0" },
        { -0.0, "-0.0" },
        { 5e-324, "5e-324" },
        { 1.7976931348623157e308, "1.7976931348623157e+308" },
        { std::numeric_limits<double>::infinity(), "inf" },
        { -std::numeric_limits<double>::infinity(), "-inf" },
        { std::nan(""), "nan" },
        { 9007199254740993.0, "9007199254740992.0" },
    };
    // Calls the formatter directly, which also covers nan: SQLite turns a NaN into NULL on
    // storing, so no table could supply that case.
    for (const auto &[value, text] : cases)
        EXPECT_EQ(Reader::floatText(value), QString::fromLatin1(text)) << text;
}

TEST_F(SQLiteReaderServiceTest, ColumnsGiveTypesKeysConstraintsAndDefaults)
{
    const QString file = path(QStringLiteral("columns.db"));
    // The types are written in lower case and the defaults in several forms on purpose: a string,
    // an expression in parentheses, an explicit NULL and none at all.
    ASSERT_TRUE(sqlite3Tool(file,
        QStringLiteral(
            "CREATE TABLE c (id integer PRIMARY KEY, name varchar(20) NOT NULL "
            "DEFAULT 'x', plain, made REAL DEFAULT (strftime('%s')), flag DEFAULT NULL);\n")));
    const QList<TableColumn> columns = Reader::fetchColumns(file, QStringLiteral("c")).value;
    // Types come back in upper case, and a missing type is an empty string. A default is its SQL
    // text: 'x' keeps its quotes, the expression loses its outer parentheses, and DEFAULT NULL is
    // the text NULL, whereas a column without a default has nullopt. The key column is not marked
    // as not-null, since NOT NULL was never declared for it.
    const QList<TableColumn> expected {
        { 0, QStringLiteral("id"), QStringLiteral("INTEGER"), false, std::nullopt, true },
        { 1, QStringLiteral("name"), QStringLiteral("VARCHAR(20)"), true, QStringLiteral("'x'"),
            false },
        { 2, QStringLiteral("plain"), QStringLiteral(""), false, std::nullopt, false },
        { 3, QStringLiteral("made"), QStringLiteral("REAL"), false,
            QStringLiteral("strftime('%s')"), false },
        { 4, QStringLiteral("flag"), QStringLiteral(""), false, QStringLiteral("NULL"), false },
    };
    EXPECT_EQ(columns, expected);
    // There are no rows to take names from, so they must come from the query itself.
    const DatabaseRowPage empty = Reader::fetchRows(file, QStringLiteral("c"), 50, 0);
    EXPECT_EQ(empty.columns.size(), 5) << "a table without rows still names its columns";
    EXPECT_TRUE(empty.isEmpty());
}

TEST_F(SQLiteReaderServiceTest, GeneratedColumnsAreListedAndVirtualTablesKeepTheirHiddenOnes)
{
    const QString file = path(QStringLiteral("generated.db"));
    ASSERT_TRUE(sqlite3Tool(file,
        QStringLiteral("CREATE TABLE g (a INTEGER PRIMARY KEY, b TEXT, twice INTEGER GENERATED "
                       "ALWAYS AS (a * 2) VIRTUAL, upper_b text AS (upper(b)) STORED);\n"
                       "INSERT INTO g (a, b) VALUES (3, 'x');\n"
                       "CREATE VIRTUAL TABLE notes USING fts5(title, body);\n")));
    const QList<TableColumn> columns = Reader::fetchColumns(file, QStringLiteral("g")).value;
    // Both generated columns appear, virtual and stored, at their places in the table. The type of
    // twice is INTEGER alone, without the words GENERATED ALWAYS that follow it in the statement.
    const QList<TableColumn> expected {
        { 0, QStringLiteral("a"), QStringLiteral("INTEGER"), false, std::nullopt, true },
        { 1, QStringLiteral("b"), QStringLiteral("TEXT"), false, std::nullopt, false },
        { 2, QStringLiteral("twice"), QStringLiteral("INTEGER"), false, std::nullopt, false },
        { 3, QStringLiteral("upper_b"), QStringLiteral("TEXT"), false, std::nullopt, false },
    };
    EXPECT_EQ(columns, expected);
    // The columns are those the rows carry.
    const DatabaseRowPage rows = Reader::fetchRows(file, QStringLiteral("g"), 50, 0);
    EXPECT_EQ(rows.columns,
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("twice"),
            QStringLiteral("upper_b") }));

    // An fts5 table also has hidden columns, one named like the table and one named rank. SELECT *
    // does not return them, so listing them would give more columns than the rows have.
    QStringList shown;
    for (const TableColumn &column : Reader::fetchColumns(file, QStringLiteral("notes")).value)
        shown.append(column.name);
    EXPECT_EQ(shown, (QStringList { QStringLiteral("title"), QStringLiteral("body") }));
    EXPECT_EQ(Reader::fetchRows(file, QStringLiteral("notes"), 50, 0).columns, shown);
}

TEST_F(SQLiteReaderServiceTest, ASchemaOfSQLitesOwnJsonFunctionsReadsAndTheFileStaysAsItWas)
{
    // A sound file (the sqlite3 tool's integrity check says ok) whose schema calls functions that
    // SQLite 3.40 does not mark innocuous: a JSON generated column, stored and virtual, an index
    // on json_extract and one on json_array_length.
    const QString file = path(QStringLiteral("json.db"));
    // The first document has three items and the second has none, which gives the sizes 3 and 0
    // checked below. The view is there to stay out of the table list, and plain is a table without
    // any function calls.
    ASSERT_TRUE(sqlite3Tool(file,
        QStringLiteral(
            "CREATE TABLE docs (id INTEGER PRIMARY KEY, body TEXT CHECK (json_valid(body)), "
            "kind TEXT AS (json_extract(body, '$.kind')) STORED, size INTEGER GENERATED ALWAYS "
            "AS (json_array_length(body, '$.items')) VIRTUAL);\n"
            "CREATE INDEX docs_kind ON docs(json_extract(body, '$.kind'));\n"
            "CREATE INDEX docs_items ON docs(json_array_length(body, '$.items'));\n"
            "CREATE VIEW kinds AS SELECT DISTINCT kind FROM docs;\n"
            "INSERT INTO docs (body) VALUES ('{\"kind\":\"note\",\"items\":[1,2,3]}'), "
            "('{\"kind\":\"list\",\"items\":[]}');\n"
            "CREATE TABLE plain (v TEXT);\n"
            "INSERT INTO plain VALUES ('p');\n")));
    ASSERT_EQ(
        sqlite3Tool(file, QStringLiteral("PRAGMA integrity_check;\n")), QStringLiteral("ok\n"));
    // Read-only: a file no one may write reads all the same.
    ASSERT_EQ(chmod(file.toLocal8Bit().constData(), 0444), 0);
    // The hash is still needed with the file set to read-only, because mode bits do not hold back
    // a process that runs as root.
    const QByteArray before = DatabaseTest::fileHash(file);
    const QStringList filesBefore = DatabaseTest::entries(folder.path());

    const DatabaseTableList list = Reader::fetchTables(file);
    // gtest evaluates the streamed text only when the check fails, so the error is reached only
    // when there is one.
    EXPECT_FALSE(list.error) << list.error->message.toStdString();
    ASSERT_EQ(
        names(list.tables), (QStringList { QStringLiteral("docs"), QStringLiteral("plain") }));
    EXPECT_EQ(list.tables.at(0).rowCount, 2);
    // The statement is given as SQLite stores it, with the generated column's expression in it.
    EXPECT_TRUE(list.tables.at(0).ddlSQL.contains(QStringLiteral("json_extract(body, '$.kind')")));

    QStringList columns;
    for (const TableColumn &column : Reader::fetchColumns(file, QStringLiteral("docs")).value)
        columns.append(column.name);
    EXPECT_EQ(columns,
        (QStringList { QStringLiteral("id"), QStringLiteral("body"), QStringLiteral("kind"),
            QStringLiteral("size") }));
    const DatabaseRowPage rows = Reader::fetchRows(file, QStringLiteral("docs"), -1, 0);
    EXPECT_FALSE(rows.error);
    ASSERT_EQ(rows.rowCount(), 2);
    // Column 2 is the stored kind, read from the file. Column 3 is the virtual size, which SQLite
    // works out while reading, so json_array_length really has to run on this connection.
    EXPECT_EQ(rows.value(0, 2), QStringLiteral("note"));
    EXPECT_EQ(rows.value(0, 3), QStringLiteral("3"));
    EXPECT_EQ(rows.value(1, 3), QStringLiteral("0"));
    // A table with nothing unusual in it must read as well, since SQLite parses the whole schema
    // before it opens any table.
    EXPECT_EQ(Reader::fetchRowCount(file, QStringLiteral("plain")).value, 1);

    EXPECT_EQ(DatabaseTest::fileHash(file), before);
    EXPECT_EQ(DatabaseTest::entries(folder.path()), filesBefore);
}

TEST_F(SQLiteReaderServiceTest, PathsThatAreNoDatabaseGiveAClearErrorAndAreNotChanged)
{
    const QString text = path(QStringLiteral("notes.txt"));
    {
        QFile file(text);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        // 41 bytes repeated 200 times is 8200 bytes, far more than SQLite's 100-byte header, so
        // the file is turned down for its content and not for being too short.
        file.write(QByteArray("just some text, certainly not a database\n").repeated(200));
    }
    const QString empty = path(QStringLiteral("empty.db"));
    // The temporary QFile closes at the end of the statement and leaves a file of zero bytes.
    QFile(empty).open(QIODevice::WriteOnly);
    const QString fifo = path(QStringLiteral("pipe"));
    // Opening a pipe for reading blocks until someone opens it for writing, and nobody does here.
    // The reader has to look at the kind of path before it opens it, or this test would hang.
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    const QString missing = path(QStringLiteral("missing.db"));
    const QString link = path(QStringLiteral("link.db"));
    // The link points to the text file, so the reader must follow it and judge the target.
    ASSERT_TRUE(QFile::link(text, link));
    const QByteArray textHash = DatabaseTest::fileHash(text);

    // What a path must lead to. An empty kind means that no error is expected, and the message
    // then goes unused.
    struct Case
    {
        QString path;
        std::optional<Kind> kind;
        QString message;
    };
    // The empty file is the exception: SQLite takes zero bytes as a database without tables, so
    // the list is empty and has no error. A folder, a pipe and a device all count as not being
    // regular files.
    const QList<Case> cases {
        { text, Kind::notADatabase, QStringLiteral("该文件不是 SQLite 数据库") },
        { link, Kind::notADatabase, QStringLiteral("该文件不是 SQLite 数据库") },
        { empty, std::nullopt, {} },
        { missing, Kind::fileNotFound, QStringLiteral("文件不存在") },
        { folder.path(), Kind::notRegularFile, QStringLiteral("该路径不是普通文件") },
        { fifo, Kind::notRegularFile, QStringLiteral("该路径不是普通文件") },
        { QStringLiteral("/dev/null"), Kind::notRegularFile, QStringLiteral("该路径不是普通文件") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const DatabaseTableList list = Reader::fetchTables(c.path);
        EXPECT_TRUE(list.tables.isEmpty());
        EXPECT_EQ(list.error.has_value(), c.kind.has_value());
        // Both are tested before they are dereferenced, because a mismatch above is only an EXPECT
        // and the loop goes on.
        if (list.error && c.kind) {
            EXPECT_EQ(list.error->kind, *c.kind);
            EXPECT_EQ(list.error->message, c.message);
        }
        // With or without an error the value is the empty one, so a caller that shows only the
        // value shows nothing.
        EXPECT_TRUE(Reader::fetchColumns(c.path, QStringLiteral("t")).value.isEmpty());
        EXPECT_EQ(Reader::fetchRowCount(c.path, QStringLiteral("t")).value, 0);
        if (c.kind) {
            // Every read of the file says the same.
            EXPECT_EQ(Reader::fetchColumns(c.path, QStringLiteral("t")).error, list.error);
            EXPECT_EQ(Reader::fetchRowCount(c.path, QStringLiteral("t")).error, list.error);
            EXPECT_EQ(Reader::fetchRows(c.path, QStringLiteral("t"), 10, 0).error, list.error);
        }
        EXPECT_TRUE(Reader::fetchRows(c.path, QStringLiteral("t"), 10, 0).isEmpty());
    }
    // SQLite's plain open call creates a missing file, so the reader must not use it that way.
    EXPECT_FALSE(QFile::exists(missing)) << "a missing file is never created";
    EXPECT_EQ(DatabaseTest::fileHash(text), textHash);
    // Still zero bytes: reading must not have written a header into it.
    EXPECT_EQ(QFileInfo(empty).size(), 0);
}

TEST_F(SQLiteReaderServiceTest, ATildePathReadsFromTheHomeFolder)
{
    // The reader has to replace the tilde itself, since SQLite takes it as an ordinary character.
    // The tool gets the full path and the reader the short one, so they meet only if the tilde
    // becomes HOME.
    const QString home = QString::fromLocal8Bit(qgetenv("HOME"));
    QDir(home).mkpath(QStringLiteral("reader"));
    ASSERT_TRUE(sqlite3Tool(home + QStringLiteral("/reader/home.db"),
        DatabaseTest::tableOfRows(QStringLiteral("t"), 3)));
    EXPECT_EQ(
        Reader::fetchRowCount(QStringLiteral("~/reader/home.db"), QStringLiteral("t")).value, 3);
    EXPECT_EQ(names(Reader::fetchTables(QStringLiteral("~/reader/home.db")).tables),
        QStringList { QStringLiteral("t") });
}

TEST_F(SQLiteReaderServiceTest, AWalFileBeingWrittenReadsItsCommittedRowsAndStaysUnchanged)
{
    const QString file = path(QStringLiteral("wal.db"));
    // WAL mode is recorded in the file and stays after the tool exits. When the tool closes its
    // connection the log is moved into the database, so these 10 rows are in the main file.
    ASSERT_TRUE(sqlite3Tool(file,
        QStringLiteral("PRAGMA journal_mode = WAL;\n")
            + DatabaseTest::tableOfRows(QStringLiteral("t"), 10)));
    // A second program writes meanwhile: one committed insert in the log, one still open.
    sqlite3 *writer = nullptr;
    // This connection stays open during the reads, which keeps the -wal file in place.
    ASSERT_EQ(sqlite3_open(file.toUtf8().constData(), &writer), SQLITE_OK);
    // Without automatic checkpoints the committed row stays in the log. A reader that ignored the
    // log would count 10 rows.
    ASSERT_EQ(sqlite3_exec(writer,
                  "PRAGMA wal_autocheckpoint = 0; INSERT INTO t (name) VALUES "
                  "('committed');",
                  nullptr, nullptr, nullptr),
        SQLITE_OK);
    // The transaction is left open on purpose: its row must not be seen until the COMMIT further
    // down.
    ASSERT_EQ(sqlite3_exec(writer, "BEGIN; INSERT INTO t (name) VALUES ('open');", nullptr, nullptr,
                  nullptr),
        SQLITE_OK);
    const QByteArray before = DatabaseTest::fileHash(file);
    const QByteArray walBefore = DatabaseTest::fileHash(file + QStringLiteral("-wal"));

    const DatabaseTableList list = Reader::fetchTables(file);
    EXPECT_FALSE(list.error);
    ASSERT_EQ(list.tables.size(), 1);
    // 10 rows from the file and 1 from the log. The open insert is not counted.
    EXPECT_EQ(list.tables.first().rowCount, 11);
    // Offset 10 is the eleventh row, the one that is only in the log.
    const DatabaseRowPage last = Reader::fetchRows(file, QStringLiteral("t"), 1, 10);
    ASSERT_EQ(last.rowCount(), 1);
    EXPECT_EQ(last.value(0, 1), QStringLiteral("committed"));

    EXPECT_EQ(sqlite3_exec(writer, "COMMIT;", nullptr, nullptr, nullptr), SQLITE_OK);
    // Now the second insert counts too, so the reader does not hold on to the state it saw before.
    EXPECT_EQ(Reader::fetchRowCount(file, QStringLiteral("t")).value, 12);
    EXPECT_EQ(DatabaseTest::fileHash(file), before) << "the reader never checkpoints";
    EXPECT_TRUE(QFile::exists(file + QStringLiteral("-wal")));
    EXPECT_NE(DatabaseTest::fileHash(file + QStringLiteral("-wal")), walBefore)
        << "only the writer added to the log";
    // Closed only after the checks: the last connection to close moves the log into the database
    // and deletes it, which would change both files.
    sqlite3_close(writer);
}

TEST_F(SQLiteReaderServiceTest, AHotJournalNeedsRecoveryAndTheFileStaysAsItWas)
{
    // A copy of a database and its journal taken in the middle of a write transaction: the
    // journal is hot, and reading would have to roll it back into the file.
    const QString source = path(QStringLiteral("source.db"));
    const QString file = path(QStringLiteral("hot.db"));
    // A cache of one page forces SQLite to write changed pages to the file before the commit, with
    // their old content in the journal. The shell command copies both files at that moment. The
    // ROLLBACK then repairs the source, but the copy remains half written, and %1 and %2 stand for
    // the two paths.
    ASSERT_TRUE(sqlite3Tool(source,
        QStringLiteral("PRAGMA journal_mode = DELETE;\n")
            + DatabaseTest::tableOfRows(QStringLiteral("t"), 2000)
            + QStringLiteral(
                "PRAGMA cache_size = 1;\nBEGIN;\nUPDATE t SET name = name || "
                "randomblob(100);\n.shell cp '%1' '%2' && cp '%1-journal' '%2-journal'\n"
                "ROLLBACK;\n")
                  .arg(source, file)));
    // If the copy had no journal, the file would only be inconsistent and not in need of recovery,
    // and the checks below would test something else.
    ASSERT_TRUE(QFile::exists(file + QStringLiteral("-journal")));
    const QByteArray before = DatabaseTest::fileHash(file);
    const QByteArray journalBefore = DatabaseTest::fileHash(file + QStringLiteral("-journal"));

    const DatabaseTableList list = Reader::fetchTables(file);
    // No process holds a lock on the copy, so SQLite treats its journal as left over from a crash
    // and wants to roll it back first. That takes writing, which a read-only connection can't do.
    ASSERT_TRUE(list.error);
    EXPECT_EQ(list.error->kind, Kind::needsRecovery);
    EXPECT_EQ(list.error->message,
        QStringLiteral("该数据库需要写入恢复后才能读取，Kelo 只读打开，不会修改它"));
    EXPECT_TRUE(Reader::fetchRows(file, QStringLiteral("t"), 10, 0).isEmpty());
    EXPECT_EQ(DatabaseTest::fileHash(file), before);
    // The journal must survive as well: it holds the only way back to the state before the
    // transaction.
    EXPECT_EQ(DatabaseTest::fileHash(file + QStringLiteral("-journal")), journalBefore);
}

TEST_F(SQLiteReaderServiceTest, ACancelledReadEndsWithoutResult)
{
    const QString file = path(QStringLiteral("big.db"));
    ASSERT_TRUE(sqlite3Tool(file, DatabaseTest::tableOfRows(QStringLiteral("t"), 1000)));
    SQLiteReadCancellation cancellation;
    // Cancelled before the read begins, so the outcome does not depend on how fast the read is.
    cancellation.cancel();
    const DatabaseTableList list = Reader::fetchTables(file, &cancellation);
    ASSERT_TRUE(list.error);
    EXPECT_EQ(list.error->kind, Kind::interrupted);
    // The same object is passed again without a reset: once cancelled, it stops later reads too.
    EXPECT_TRUE(Reader::fetchRows(file, QStringLiteral("t"), 10, 0, &cancellation).isEmpty());
}

TEST_F(SQLiteReaderServiceTest, IdentifiersAreQuotedWithTheirQuotesDoubled)
{
    // Quotes are added even where a name does not need them.
    EXPECT_EQ(Reader::quoteIdentifier(QStringLiteral("t")), QStringLiteral("\"t\""));
    EXPECT_EQ(Reader::quoteIdentifier(QStringLiteral("we\"ird")), QStringLiteral("\"we\"\"ird\""));
    // The result starts with three quotes: one opens the identifier and the next two stand for the
    // one in the name. The rest, up to the closing quote, is part of the name and not SQL.
    EXPECT_EQ(Reader::quoteIdentifier(QStringLiteral("\"; DROP TABLE t; --")),
        QStringLiteral("\"\"\"; DROP TABLE t; --\""));
}

TEST_F(SQLiteReaderServiceTest, ADamagedTableSaysSoInEveryRead)
{
    const QString file = path(QStringLiteral("damaged.db"));
    ASSERT_TRUE(DatabaseTest::damagedTable(file)) << "the sqlite3 tool calls the file malformed";
    const QByteArray before = DatabaseTest::fileHash(file);
    const QString message = QStringLiteral("数据库文件已损坏: database disk image is malformed");

    // The result can carry tables and an error at once, so the error does not mean that the list
    // is empty.
    const DatabaseTableList list = Reader::fetchTables(file);
    ASSERT_EQ(names(list.tables), QStringList { QStringLiteral("t") }) << "still listed";
    ASSERT_TRUE(list.error) << "but its count failed";
    EXPECT_EQ(list.error->kind, Kind::corrupt);
    EXPECT_EQ(list.error->message, message);

    const DatabaseRead<qint64> count = Reader::fetchRowCount(file, QStringLiteral("t"));
    EXPECT_EQ(count.error, list.error);
    // Rows before the damage can be read, as the last part of this test shows, yet a read that
    // hits the damage gives none of them. A partial result could pass for the whole table.
    const DatabaseRowPage all = Reader::fetchRows(file, QStringLiteral("t"), -1, 0);
    EXPECT_EQ(all.error, list.error);
    EXPECT_TRUE(all.isEmpty()) << "no rows read up to the damage";
    // SQLite steps through the rows it skips, so a page behind the damage has to pass over it and
    // fails too.
    const DatabaseRowPage past = Reader::fetchRows(file, QStringLiteral("t"), 50, 15000);
    EXPECT_EQ(past.error, list.error) << "a page past the damage";

    // The pages before the damage read as they are.
    const DatabaseRowPage first = Reader::fetchRows(file, QStringLiteral("t"), 50, 0);
    EXPECT_FALSE(first.error);
    ASSERT_EQ(first.rowCount(), 50);
    // Index 49 is the fiftieth row, so the page is complete up to its end.
    EXPECT_EQ(first.value(49, 1), QStringLiteral("row 50"));
    EXPECT_EQ(DatabaseTest::fileHash(file), before);
}

TEST_F(SQLiteReaderServiceTest, ALongTextIsKeptAsItsBeginningAndReadWholeOnRequest)
{
    const QString file = path(QStringLiteral("long.db"));
    // 10,000 characters of three bytes each, then a short text and NULL.
    ASSERT_TRUE(sqlite3Tool(file,
        QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, body TEXT);\n"
                       "INSERT INTO t VALUES (1, replace(printf('%.*c', 10000, 'x'), 'x', '中')), "
                       "(2, 'short'), (3, NULL);\n")));
    // Reads all rows, which is where cutting long texts matters most for memory.
    const DatabaseRowPage page = Reader::fetchRows(file, QStringLiteral("t"), -1, 0);
    ASSERT_EQ(page.rowCount(), 3);
    const QString whole(10000, QChar(u'中'));
    // The cut counts characters and not bytes. Each character here takes three bytes in UTF-8, so
    // a cut by bytes could split one.
    EXPECT_EQ(page.value(0, 1), whole.left(DatabaseRowPage::previewCharacters));
    EXPECT_TRUE(page.isCut(0, 1));
    EXPECT_EQ(page.value(1, 1), QStringLiteral("short"));
    EXPECT_FALSE(page.isCut(1, 1));
    // NULL remains nullopt and does not turn into an empty preview.
    EXPECT_EQ(page.value(2, 1), std::nullopt);
    EXPECT_EQ(page.row(1), (DatabaseRow { QStringLiteral("2"), QStringLiteral("short") }));
    // Allows three bytes for each character of the one preview, and 1024 for all the rest. The
    // whole text would take 30,000 bytes in UTF-8.
    EXPECT_LT(page.heldBytes(), 3 * DatabaseRowPage::previewCharacters + 1024);

    // Offset is the position of the row counted from 0, not its id: offset 2 is the row with id 3.
    struct Case
    {
        qint64 offset;
        int column;
        std::optional<QString> value;
    };
    // The first case returns the text that the page had cut. The last two lie past the last row
    // and past the last column. Both give nullopt without an error, so the value alone does not
    // tell them from the NULL at row 2.
    const Case cases[]
        = { { 0, 1, whole }, { 1, 1, QStringLiteral("short") }, { 2, 1, std::nullopt },
              { 2, 0, QStringLiteral("3") }, { 3, 1, std::nullopt }, { 0, 2, std::nullopt } };
    for (const Case &c : cases) {
        // Row and column in one number: 20 is offset 2, column 0.
        SCOPED_TRACE(c.offset * 10 + c.column);
        const DatabaseRead<std::optional<QString>> read
            = Reader::fetchValue(file, QStringLiteral("t"), c.offset, c.column);
        EXPECT_FALSE(read.error);
        EXPECT_EQ(read.value, c.value);
    }
    // A missing table is an error, unlike a row or column out of range.
    EXPECT_TRUE(Reader::fetchValue(file, QStringLiteral("gone"), 0, 0).error);
}
