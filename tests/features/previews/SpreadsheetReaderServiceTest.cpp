/*
 * Runs the spreadsheet reader over delimited text, zipped workbooks, XML and HTML tables and files
 * it must refuse, and compares the tables or errors that come back. Some tests call single steps
 * directly, such as splitting records, choosing the delimiter, naming columns or decoding; the
 * others write a file into a temporary folder, or take a fixture, and read it from start to end.
 * Expected rows are padded or cut to the width of the header, as the reader does with records of
 * another length. The encoding tests also need an iconv program to run.
 */
#include "features/previews/SpreadsheetReaderService.h"

#include "core/text/TextPreview.h"
#include "features/extension/ZipBuilder.h"
#include "support/Paths.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace Reader = SpreadsheetReaderService;

// The text in the encoding, made by iconv as a user's tools would write it.
QByteArray iconv(const QString &text, const char *encoding)
{
    QProcess process;
    process.start(QStringLiteral("iconv"),
        { QStringLiteral("-f"), QStringLiteral("UTF-8"), QStringLiteral("-t"),
            QString::fromLatin1(encoding) });
    process.write(text.toUtf8());
    // iconv reads until its input ends, so without closing the channel it would never exit and the
    // wait below would run into its timeout.
    process.closeWriteChannel();
    process.waitForFinished();
    EXPECT_EQ(process.exitCode(), 0) << encoding;
    return process.readAllStandardOutput();
}

// Only the number of columns matters here: missing cells become empty strings and surplus ones are
// dropped. Five cells under eight columns give a row with three empty cells at its end.
UniversalTableRow row(const QStringList &columns, const QStringList &cells)
{
    QStringList result;
    for (qsizetype i = 0; i < columns.size(); ++i)
        result.append(cells.value(i));
    return result;
}

class SpreadsheetReaderServiceTest : public ::testing::Test
{
protected:
    // Writes over an earlier file of the same name, which lets a loop reuse one name. The bytes
    // are flushed when the QFile is destroyed on return, so the file is complete before the caller
    // reads it.
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    // The checks are EXPECT and not ASSERT because a fatal assertion can only return from a void
    // function. After a failure value(0) still yields an empty table where at(0) would be out of
    // range.
    UniversalTableData onlyTable(const QString &path)
    {
        const SpreadsheetReadResult result = Reader::readSpreadsheet(path);
        EXPECT_FALSE(result.error) << (result.error ? result.error->message.toStdString() : "");
        EXPECT_EQ(result.tables.size(), 1);
        return result.tables.value(0);
    }

    // googletest builds a new fixture object for each test, so tests share no files, and the
    // folder goes away with the object.
    QTemporaryDir folder;
};

} // namespace

TEST_F(SpreadsheetReaderServiceTest, RecordsFollowTheQuotingAndLineBreakRules)
{
    struct Case
    {
        const char *text;
        QList<QStringList> records;
    };
    // A quote switches quoting on or off anywhere in a field, so ab"c,d"e is the single field
    // abc,de, and a doubled quote inside quotes stands for one. An unclosed quote runs to the end
    // of the text. A blank line between others is a record with one empty field, but a final line
    // end starts no further record, and a text of just two quotes gives none at all. A trailing
    // comma does add an empty last field.
    const QList<Case> cases {
        { "a,\"b\"\"c\",d", { { "a", "b\"c", "d" } } },
        { "ab\"c,d\"e", { { "abc,de" } } },
        { "\"x\ny\",z\n", { { "x\ny", "z" } } },
        { "a\nb\rc\r\nd", { { "a" }, { "b" }, { "c" }, { "d" } } },
        { "a\n\nb\n", { { "a" }, { "" }, { "b" } } },
        { "\"open,\nend", { { "open,\nend" } } },
        { "\"a\"b\"c,\"d,e", { { "abc,d", "e" } } },
        { "\"a\"\"\"\r\n\"\",x", { { "a\"" }, { "", "x" } } },
        { "a,b,", { { "a", "b", "" } } },
        { "a\r", { { "a" } } },
        { "\"\"", {} },
        { "", {} },
    };
    for (const Case &each : cases) {
        EXPECT_EQ(Reader::parseDelimitedRecords(QString::fromUtf8(each.text), QLatin1Char(',')),
            each.records)
            << each.text;
    }
}

TEST_F(SpreadsheetReaderServiceTest, ABigTextIsCutBetweenWholeRecordsOnly)
{
    // Big enough to be parsed in stretches on several threads: quoted line breaks, quotes and
    // delimiters all through it, both line ends, and a quoted field longer than a stretch.
    const QStringList pool { "plain", "with, comma", "two\nlines", "say \"hi\"", "", "cr\r\nlf",
        "末尾" };
    QList<QStringList> expected;
    QString text;
    // Writes each record into the text and into the expected list in one step, so the expectation
    // does not depend on a second parser. Plain and empty fields stay unquoted, which mixes both
    // forms within a record.
    const auto add = [&](const QStringList &record, bool crlf) {
        for (qsizetype i = 0; i < record.size(); ++i) {
            if (i > 0)
                text += QLatin1Char(',');
            const QString &field = record.at(i);
            if (field == QLatin1String("plain") || field.isEmpty())
                text += field;
            else
                text += QLatin1Char('"') + QString(field).replace("\"", "\"\"") + QLatin1Char('"');
        }
        text += crlf ? QStringLiteral("\r\n") : QStringLiteral("\n");
        expected.append(record);
    };
    // The first record takes the pool entries 0, 5, 3 and 1, and each later one starts three
    // entries further on, so after seven records every field has stood in every column. Every
    // third record ends in CR LF.
    for (int r = 0; text.size() < 5'000'000; ++r) {
        QStringList record;
        for (int c = 0; c < 4; ++c)
            record.append(pool.at((r * 3 + c * 5) % pool.size()));
        add(record, r % 3 == 0);
        // One field of 2.1 million characters, 2.4 million once its quotes are doubled. Some 0.7
        // million characters come before it and ordinary records follow until the text is full, so
        // a wrong cut inside the field would also shift what comes after.
        if (r == 20000)
            add({ "x", QStringLiteral("line,\n\"").repeated(300000) }, false);
    }
    const QList<QStringList> records = Reader::parseDelimitedRecords(text, QLatin1Char(','));
    ASSERT_EQ(records.size(), expected.size());
    // The sizes were asserted equal, so the index is valid in both lists. The loop stops at the
    // first difference, as one misplaced cut can make all later records differ.
    for (qsizetype i = 0; i < records.size(); ++i) {
        if (records.at(i) != expected.at(i)) {
            ADD_FAILURE() << "record " << i << " differs";
            break;
        }
    }
}

TEST_F(SpreadsheetReaderServiceTest, DelimiterIsCountedInTheFirstFiveLines)
{
    struct Case
    {
        const char *text;
        char delimiter;
    };
    // Tab or semicolon wins only by a clear lead; a tie between them, or a text without
    // delimiters, falls back to the comma. In the last case U+2028, U+2029, U+0085, vertical tab
    // and form feed each end a line, which puts the tabs in the sixth piece, outside the sample.
    const QList<Case> cases {
        { "a;b;c\n1;2;3", ';' },
        { "a\tb\n1\t2", '\t' },
        { "a\tb;c\n1\t2;3", ',' }, // tabs and semicolons tie above the commas
        { "plain", ',' },
        // CR LF cuts an empty piece: the fourth line's tabs are the sixth piece, past the sample.
        { "a\r\nb\r\nc\r\nd\t\t\t", ',' },
        { "a\u2028b\u2029c\u0085d\ve\ff\tg\t", ',' },
    };
    for (const Case &each : cases) {
        EXPECT_EQ(
            Reader::detectDelimiter(QString::fromUtf8(each.text)), QLatin1Char(each.delimiter))
            << each.text;
    }
}

TEST_F(SpreadsheetReaderServiceTest, HeaderNamesAreTrimmedNumberedAndMadeUnique)
{
    // A blank name is replaced by 列 and the column's position counted from one, hence 列2 and 列3
    // and no 列1.
    EXPECT_EQ(
        Reader::uniqueColumnNames({ " 名称 ", "", "" }), QStringList({ "名称", "列2", "列3" }));
    // The suffix is the running count of the name; its first holder keeps the bare form.
    EXPECT_EQ(Reader::uniqueColumnNames({ "A", "A", "A" }), QStringList({ "A", "A_2", "A_3" }));
    EXPECT_EQ(Reader::uniqueColumnNames({ "A", "A", "A_2" }), QStringList({ "A", "A_2", "A_2" }));
}

TEST_F(SpreadsheetReaderServiceTest, DelimitedFilesBecomeOneTable)
{
    const QString path = file(QStringLiteral("report.2024.csv"),
        QByteArray(" 名称 ,数量,,x\r\n 苹果 ,3\r\n   \r\n\r\n香蕉,4,5,6,7\r\n"));
    // Header names are trimmed but cells are not, so " 苹果 " keeps its spaces. The record with two
    // cells is padded to the four columns, the fifth cell of the last one is cut, and the records
    // that are blank or hold only spaces are left out.
    const UniversalTableData table = onlyTable(path);
    EXPECT_EQ(table.name, QStringLiteral("report.2024"));
    const QStringList columns { "名称", "数量", "列3", "x" };
    EXPECT_EQ(table.columns, columns);
    EXPECT_EQ(table.rows,
        QList<UniversalTableRow>(
            { row(columns, { " 苹果 ", "3", "", "" }), row(columns, { "香蕉", "4", "5", "6" }) }));

    // Capital extensions: CSV detects its delimiter, TSV takes the tab.
    const UniversalTableData semicolons = onlyTable(file(QStringLiteral("Data.CSV"), "a;b\n1;2\n"));
    EXPECT_EQ(semicolons.columns, QStringList({ "a", "b" }));
    // The commas would be a possible delimiter here, but the extension settles it, so "a,b" stays
    // one name.
    const UniversalTableData tabs = onlyTable(file(QStringLiteral("data.TSV"), "a,b\tc\n1,2\t3"));
    EXPECT_EQ(tabs.columns, QStringList({ "a,b", "c" }));

    // A header without records is a valid table with no rows, not an error.
    const UniversalTableData headerOnly = onlyTable(file(QStringLiteral("h.csv"), "a,b\n"));
    EXPECT_EQ(headerOnly.columns, QStringList({ "a", "b" }));
    EXPECT_TRUE(headerOnly.rows.isEmpty());
}

TEST_F(SpreadsheetReaderServiceTest, TextThatIsNotUtf8IsDecodedAsGb18030)
{
    // "名称,城市\n张三,北京\n" in GB18030.
    const QByteArray gb = QByteArray::fromHex("c3fbb3c62cb3c7cad00ad5c5c8fd2cb1b1bea90a");
    // UTF-8 is ruled out by the first two bytes: c3 must be followed by a continuation byte, and
    // fb is none.
    const UniversalTableData table = onlyTable(file(QStringLiteral("gb.csv"), gb));
    EXPECT_EQ(table.columns, QStringList({ "名称", "城市" }));
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.cell(0, QStringLiteral("城市")).value_or(QString()), QStringLiteral("北京"));
}

TEST_F(SpreadsheetReaderServiceTest, TextIsTakenAsUtf16OnlyByItsMarkOrZeroBytes)
{
    // ISO Latin 1 of an even length (almost any such bytes decode as UTF-16), and the same one
    // byte longer.
    const QByteArray latin = QByteArray("Name,Ort\nJos\xe9,Caf\xe9\nRen\xe9,Cr\xe8me");
    // Only an even number of bytes can be whole UTF-16 units, so both parities are tried. GB18030
    // does not fit either, because e9 before a comma or a line end begins no valid character
    // there.
    for (const QByteArray &bytes : { latin, latin + "\n" }) {
        const UniversalTableData table = onlyTable(file(QStringLiteral("latin.csv"), bytes));
        EXPECT_EQ(table.columns, QStringList({ "Name", "Ort" })) << bytes.size();
        ASSERT_EQ(table.rows.size(), 2) << bytes.size();
        EXPECT_EQ(
            table.cell(0, QStringLiteral("Name")).value_or(QString()), QStringLiteral("José"));
        EXPECT_EQ(
            table.cell(1, QStringLiteral("Ort")).value_or(QString()), QStringLiteral("Crème"));
    }
    // UTF-16 with its mark in either order, and without one, known by its zero bytes.
    const QString text = QStringLiteral("名称,城市,备注\n张三,北京,a\n李四,上海,b\n");
    const QString accented = QStringLiteral("Name,Ort\nJosé,Café\n");
    // For iconv, plain UTF-16 writes a byte order mark while the LE and BE names write none. The
    // accented text is nearly all ASCII, so every second byte is mostly zero, and the side on
    // which the zeros fall gives the byte order.
    const struct
    {
        QString text;
        const char *encoding;
    } cases[] = { { text, "UTF-16" }, { text, "UTF-16LE" }, { accented, "UTF-16LE" },
        { accented, "UTF-16BE" } };
    for (const auto &c : cases) {
        QByteArray bytes = iconv(c.text, c.encoding);
        // The Chinese text has few zero bytes to go by, so its little-endian form gets the mark by
        // hand. The accented one stays unmarked on purpose.
        if (qstrcmp(c.encoding, "UTF-16LE") == 0 && c.text == text)
            bytes.prepend("\xFF\xFE");
        // The result is compared with the text as it was before encoding, so a mark must not
        // survive as its first character.
        const auto decoded = Reader::decodeDelimitedText(bytes);
        EXPECT_EQ(decoded, c.text) << c.encoding << " " << c.text.left(4).toStdString();
    }
}

// Small everyday tables as iconv writes them in GBK read as GBK, in the table and in the text
// preview alike, and the UTF-8 forms of them as UTF-8.
TEST_F(SpreadsheetReaderServiceTest, SmallGbkTablesReadAsGbk)
{
    // Each table holds just a handful of Chinese characters, which leaves the detection little
    // evidence to tell the encodings apart.
    const QString tables[] = {
        u"编号,状态\n1,完成"_qs,
        u"a,b\n1,是\n"_qs,
        u"姓名,年龄,城市\n张三,28,北京\n李四,35,上海\n"_qs,
        u"日期,收入,支出\n2024-01-01,100,50\n"_qs,
        u"产品,价格\n苹果,5.5\n香蕉,3\n"_qs,
        u"ID,Name,备注\n1,test,是\n2,demo,否\n"_qs,
        u"Name,City\nZhang San,北京\n"_qs,
    };
    for (const QString &text : tables) {
        // Some of the texts end in a line break; without skipping empty parts the last line would
        // be an empty string and the row count one too high.
        const QStringList lines = text.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
        for (const char *encoding : { "GBK", "UTF-8" }) {
            const QString path = file(QStringLiteral("table.csv"), iconv(text, encoding));
            const UniversalTableData table = onlyTable(path);
            EXPECT_EQ(table.columns, lines.first().split(QLatin1Char(',')))
                << encoding << " " << text.toStdString();
            ASSERT_EQ(table.rows.size(), lines.size() - 1) << encoding << " " << text.toStdString();
            // A plain split at commas is enough for the expected value, since none of these tables
            // has quoted fields. The Chinese text often stands in this second column.
            EXPECT_EQ(table.rows.last().text(1), lines.last().split(QLatin1Char(',')).at(1))
                << encoding << " " << text.toStdString();
            const TextPreviewResult preview = loadTextPreview(path, 1 << 20);
            EXPECT_EQ(preview.content, text) << encoding << " " << text.toStdString();
        }
    }
    // A mark before UTF-8 begins no column name.
    const UniversalTableData marked = onlyTable(file(
        QStringLiteral("marked.csv"), "\xEF\xBB\xBF" + QStringLiteral("名称,城市\n").toUtf8()));
    EXPECT_EQ(marked.columns, QStringList({ "名称", "城市" }));
}

TEST_F(SpreadsheetReaderServiceTest, EmptyMissingAndOversizedFilesFailWithTheirCodes)
{
    const QString missing = folder.filePath(QStringLiteral("gone.csv"));
    const SpreadsheetReadResult gone = Reader::readSpreadsheet(missing);
    ASSERT_TRUE(gone.error);
    EXPECT_EQ(*gone.error,
        (SpreadsheetReadError {
            Reader::errorDomain, -1, QStringLiteral("文件不存在: ") + missing }));

    // An empty file exists and can be read, so it fails in the decoding step with -2 and not with
    // the -1 of a missing file.
    const SpreadsheetReadResult empty = Reader::readSpreadsheet(file(QStringLiteral("e.csv"), {}));
    ASSERT_TRUE(empty.error);
    EXPECT_EQ(*empty.error,
        (SpreadsheetReadError {
            Reader::errorDomain, -2, QStringLiteral("无法以支持的文本编码解析该表格文件") }));

    // A sparse file just over the bound: refused before anything is decoded.
    for (const QString &name : { QStringLiteral("big.csv"), QStringLiteral("big.xlsx") }) {
        const QString big = file(name, "a");
        // truncate lengthens the one-byte file here, to the first size past the bound.
        ASSERT_EQ(::truncate(big.toLocal8Bit().constData(), Reader::maxFileBytes + 1), 0);
        const SpreadsheetReadResult result = Reader::readSpreadsheet(big);
        ASSERT_TRUE(result.error) << name.toStdString();
        EXPECT_EQ(result.error->code, -5);
        EXPECT_EQ(result.error->message, QStringLiteral("表格文件过大，请使用「外部打开」查看"));
    }
}

// A FIFO nobody writes into (reading it would wait for ever) and /dev/zero (which never ends)
// are said at once whatever their names claim.
TEST_F(SpreadsheetReaderServiceTest, WhatIsNoRegularFileIsSaidAtOnce)
{
    QStringList special { QStringLiteral("/dev/zero") };
    for (const char *name : { "t.csv", "t.tsv", "t.xlsx", "t.xls" }) {
        special.append(folder.filePath(QString::fromLatin1(name)));
        ASSERT_EQ(::mkfifo(QFile::encodeName(special.back()).constData(), 0600), 0);
    }
    for (const QString &path : special) {
        // Opening a FIFO for reading blocks until a writer appears, so the file type has to be
        // checked before the file is opened. If that order were lost, this test would hang rather
        // than fail.
        const SpreadsheetReadResult result = Reader::readSpreadsheet(path);
        ASSERT_TRUE(result.error) << path.toStdString();
        EXPECT_EQ(result.error->message, QStringLiteral("无法读取该文件: 不是普通文件"))
            << path.toStdString();
        EXPECT_TRUE(result.tables.isEmpty());
    }
}

TEST_F(SpreadsheetReaderServiceTest, WorkbookSheetsKeepTheirOwnNamesAndCells)
{
    const SpreadsheetReadResult result = Reader::readSpreadsheet(
        TestSupport::fixturePath(QStringLiteral("previews/workbook.xlsx")));
    // The streamed message is evaluated only when the assertion fails, that is when an error is
    // set, so the dereference is valid.
    ASSERT_FALSE(result.error) << result.error->message.toStdString();
    // Listed 名称, 数据, 空 in the workbook against the members' order; the empty sheet is left
    // out.
    ASSERT_EQ(result.tables.size(), 2);

    const QStringList names { "名称", "名称_2", "名称_3" };
    EXPECT_EQ(result.tables.at(0).name, QStringLiteral("名称"));
    EXPECT_EQ(result.tables.at(0).columns, names);
    EXPECT_EQ(
        result.tables.at(0).rows, QList<UniversalTableRow>({ row(names, { "1", "2", "3" }) }));

    // The merged title row is dropped; the header is the fuller second row; AA sorts after D.
    const UniversalTableData data = result.tables.at(1);
    EXPECT_EQ(data.name, QStringLiteral("数据"));
    // Column letters have to be ordered by position: as text AA would come before D, but it is the
    // 27th column and D the 4th. The blank third name is numbered by its place among the columns
    // kept.
    const QStringList columns { "名称", "数量", "列3", "备注", "末列" };
    EXPECT_EQ(data.columns, columns);
    // 45292 stays a bare number in this sheet. The last row is kept although all its cells come
    // out empty, unlike a blank line in a delimited file.
    EXPECT_EQ(data.rows,
        QList<UniversalTableRow>({
            row(columns, { "苹果", "12.5", "", "富文本 ふ", "1" }),
            row(columns, { "香蕉", "2", "45292", "", "" }),
            row(columns, { "", "", "", "", "" }), // a shared string past the end
        }));
}

TEST_F(SpreadsheetReaderServiceTest, WorkbooksWithoutSheetListsOrRowsAndHostileArchives)
{
    const SpreadsheetReadResult nobook
        = Reader::readSpreadsheet(TestSupport::fixturePath(QStringLiteral("previews/nobook.xlsx")));
    // The tables get the names Sheet1 and Sheet2 here. The second has a header alone and still
    // counts as a table.
    ASSERT_EQ(nobook.tables.size(), 2);
    EXPECT_EQ(nobook.tables.at(0).name, QStringLiteral("Sheet1"));
    EXPECT_EQ(nobook.tables.at(0).columns, QStringList({ "甲" }));
    EXPECT_EQ(nobook.tables.at(1).name, QStringLiteral("Sheet2"));
    EXPECT_EQ(nobook.tables.at(1).columns, QStringList({ "乙" }));
    EXPECT_TRUE(nobook.tables.at(1).rows.isEmpty());

    // A workbook without usable rows is not an error: it yields a table named after the file,
    // whose one row carries the notice.
    const UniversalTableData empty
        = onlyTable(TestSupport::fixturePath(QStringLiteral("previews/empty.xlsx")));
    EXPECT_EQ(empty.name, QStringLiteral("empty"));
    EXPECT_EQ(empty.columns, QStringList({ "提示" }));
    EXPECT_EQ(empty.rows,
        QList<UniversalTableRow>({ row({ "提示" }, { "该工作簿为空或不含有效数据行" }) }));

    // onlyTable also fails on a second table, so nothing besides 表 may be read from this archive.
    const UniversalTableData escape
        = onlyTable(TestSupport::fixturePath(QStringLiteral("previews/escape.xlsx")));
    EXPECT_EQ(escape.name, QStringLiteral("表"));
    EXPECT_EQ(escape.columns, QStringList({ "安全" }));

    const SpreadsheetReadResult inflating = Reader::readSpreadsheet(
        TestSupport::fixturePath(QStringLiteral("previews/inflating.xlsx")));
    ASSERT_TRUE(inflating.error);
    // The same code as for a file over the size bound, although here it is the archive's content
    // that is refused.
    EXPECT_EQ(inflating.error->code, -5);

    QFile source(TestSupport::fixturePath(QStringLiteral("previews/workbook.xlsx")));
    ASSERT_TRUE(source.open(QIODevice::ReadOnly));
    QByteArray damaged = source.readAll();
    // The compressed data of the first worksheet, just after its name in its local header.
    const qsizetype data = damaged.indexOf("xl/worksheets/sheet1.xml") + 24;
    // The name is 24 characters long, so data points just behind it. Twenty bytes are changed in
    // place and none added or removed, which keeps the archive's offsets valid: the member is
    // still found, and the failure comes from reading its content.
    for (qsizetype i = data + 4; i < data + 24; ++i)
        damaged[i] = char(damaged[i] ^ 0x5a);
    const SpreadsheetReadResult broken
        = Reader::readSpreadsheet(file(QStringLiteral("broken.xlsx"), damaged));
    ASSERT_TRUE(broken.error);
    EXPECT_EQ(broken.error->code, -4);
    EXPECT_TRUE(broken.error->message.startsWith(QStringLiteral("结构解析错误: ")));
}

// Numbers under a date, time or percentage format read as the workbook shows them, counted from
// 1900 or from 1904; text, another format or a format the styles lack keep what is stored.
TEST_F(SpreadsheetReaderServiceTest, DatesTimesAndPercentagesShowAsTheWorkbookFormatsThem)
{
    const QStringList columns { "version", "codename", "created", "release", "eol", "announced",
        "share", "time" };
    // The second row shows what stays as stored: the text n/a in a date column and the number
    // 35951. Its last three cells are missing and come out empty.
    const QList<UniversalTableRow> rows {
        row(columns,
            { "1.1", "Buzz", "1993-08-16", "1996-06-17", "1997-06-05", "1996-06-17 18:00:00",
                "12.50%", "10:30:05" }),
        row(columns, { "1.2", "Rex", "1996-06-17", "n/a", "35951" }),
    };
    // Both workbooks must give the same rows although a 1904 serial is 1462 lower than the 1900
    // one for the same day. Reading either with the wrong system would move its dates by about
    // four years.
    for (const QString &name : { QStringLiteral("dates.xlsx"), QStringLiteral("dates1904.xlsx") }) {
        const UniversalTableData table
            = onlyTable(TestSupport::fixturePath(QStringLiteral("previews/") + name));
        EXPECT_EQ(table.columns, columns) << name.toStdString();
        EXPECT_EQ(table.rows, rows) << name.toStdString();
    }
}

TEST_F(SpreadsheetReaderServiceTest, CellsWithoutReferencesFollowThePreviousCell)
{
    // The reference is a whole attribute with its leading space, or empty for a cell that does not
    // say where it stands. Inline strings spare the archive a shared string table.
    const auto cell = [](const QByteArray &reference, const QByteArray &text) {
        return "<c" + reference + " t=\"inlineStr\"><is><t>" + text + "</t></is></c>";
    };
    // In the last row x is placed in B by its reference and y follows it into C, so column A is
    // empty there. The rows carry no numbers either and are taken in document order.
    const QByteArray sheet = "<worksheet><sheetData>"
                             "<row>"
        + cell("", "a") + cell("", "b") + cell("", "c")
        + "</row>"
          "<row>"
        + cell("", "1") + cell("", "2") + cell("", "3")
        + "</row>"
          "<row>"
        + cell(" r=\"B3\"", "x") + cell("", "y")
        + "</row>"
          "</sheetData></worksheet>";
    const QString path = folder.filePath(QStringLiteral("plain.xlsx"));
    // The archive holds nothing but the worksheet, so the reader has to find it by its member
    // name.
    ASSERT_TRUE(writeZip(path, { { "xl/worksheets/sheet1.xml", sheet } }));
    const UniversalTableData table = onlyTable(path);
    const QStringList columns { "a", "b", "c" };
    EXPECT_EQ(table.columns, columns);
    EXPECT_EQ(table.rows,
        QList<UniversalTableRow>(
            { row(columns, { "1", "2", "3" }), row(columns, { "", "x", "y" }) }));
}

// A row of a million cells (columns past XFD, as a generator may write them) reads in one pass:
// each column is set up once, whatever the width.
TEST_F(SpreadsheetReaderServiceTest, ARowOfAMillionCellsIsRead)
{
    constexpr int kCells = 1'000'000;
    QByteArray header;
    header.reserve(kCells * 14);
    // The header repeats the digits 0 to 6, so nearly every name needs a suffix. Searching all
    // earlier names for each one would take about half a trillion comparisons; the count per name
    // has to be remembered.
    for (int i = 0; i < kCells; ++i)
        header += "<c><v>" + QByteArray::number(i % 7) + "</v></c>";
    const QByteArray sheet = "<worksheet><sheetData><row>" + header
        + "</row><row><c><v>a</v></c><c><v>b</v></c></row></sheetData></worksheet>";
    const QString path = folder.filePath(QStringLiteral("wide.xlsx"));
    ASSERT_TRUE(writeZip(path, { { "xl/worksheets/sheet1.xml", sheet } }));
    const UniversalTableData table = onlyTable(path);
    ASSERT_EQ(table.columns.size(), kCells);
    EXPECT_EQ(table.columns.mid(0, 8), QStringList({ "0", "1", "2", "3", "4", "5", "6", "0_2" }));
    // The last index, 999999, is 7 times 142857, so the last name is a 0 again and the 142858th of
    // them.
    EXPECT_EQ(table.columns.last(), QStringLiteral("0_142858"));
    ASSERT_EQ(table.rows.size(), 1);
    EXPECT_EQ(table.rows.at(0).text(1), QStringLiteral("b"));
    // The record has just two cells; asking for the last column gives an empty string, not an
    // access out of range.
    EXPECT_EQ(table.rows.at(0).text(kCells - 1), QString());
}

TEST_F(SpreadsheetReaderServiceTest, OtherWorkbookFormatsAndTheNotice)
{
    const QByteArray spreadsheetMl = R"(<?xml version="1.0"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet"
 xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
 <Worksheet ss:Name="人员"><Table>
  <Row><Cell><Data ss:Type="String">姓名</Data></Cell><Cell/><Cell><Data>姓名</Data></Cell></Row>
  <Row><Cell><Data ss:Type="String"> 王五 </Data></Cell><Cell><Data>30</Data></Cell><Cell><Data>x</Data></Cell><Cell><Data>extra</Data></Cell></Row>
  <Row/>
 </Table></Worksheet>
 <Worksheet ss:Name="空"><Table/></Worksheet>
</Workbook>)";
    const UniversalTableData people = onlyTable(file(QStringLiteral("people.xls"), spreadsheetMl));
    EXPECT_EQ(people.name, QStringLiteral("人员"));
    const QStringList columns { "姓名", "列2", "姓名_2" };
    EXPECT_EQ(people.columns, columns);
    // Cells are trimmed here, unlike those of a delimited file. The fourth cell has no column and
    // is dropped, while the empty Row element stays as an empty row. The second worksheet has no
    // rows and adds no table, or onlyTable would fail.
    EXPECT_EQ(people.rows,
        QList<UniversalTableRow>({ row(columns, { "王五", "30", "x" }), row(columns, {}) }));

    const QByteArray html
        = "<html><body><TABLE><tr><th>名&amp;称</th><th></th><th>名&amp;称</th></tr>\n"
          "<TR class=x><td><b>a&#x4E00;</b></td><td>&lt;b&gt;</td><td>c</th></TR>"
          "<tr></tr></TABLE></body></html>";
    // Tag names match in either case, and a cell opened as td may be closed by th. Entities are
    // decoded, so &amp; in a header becomes a plain ampersand.
    const UniversalTableData table = onlyTable(file(QStringLiteral("page.xls"), html));
    EXPECT_EQ(table.name, QStringLiteral("表格"));
    // A repeated header keeps its name here and gets no suffix, unlike in the other formats.
    EXPECT_EQ(table.columns, QStringList({ "名&称", "列2", "名&称" }));
    ASSERT_EQ(table.rows.size(), 1);
    // Two columns share this name, and the lookup gives the cell of the last one, c. The tr
    // element without cells adds no row.
    EXPECT_EQ(table.cell(0, QStringLiteral("名&称")).value_or(QString()), QStringLiteral("c"));
    EXPECT_EQ(table.cell(0, QStringLiteral("列2")).value_or(QString()), QString());

    QByteArray biff = QByteArray::fromHex("d0cf11e0a1b11ae1");
    biff.append(600, '\0');
    // Neither content can be read as a table, yet both give a one-row notice with the file's name
    // and no error. The capital extension must lead to the same place.
    for (const QString &name : { QStringLiteral("Old.XLS"), QStringLiteral("text.xls") }) {
        const UniversalTableData notice
            = onlyTable(file(name, name == QStringLiteral("Old.XLS") ? biff : "just text"));
        EXPECT_EQ(notice.name, QStringLiteral("格式说明"));
        EXPECT_EQ(notice.columns, QStringList({ "文件名", "格式说明", "建议操作" }));
        ASSERT_EQ(notice.rows.size(), 1);
        EXPECT_EQ(notice.cell(0, QStringLiteral("文件名")).value_or(QString()), name);
        EXPECT_TRUE(notice.cell(0, QStringLiteral("建议操作"))
                        .value_or(QString())
                        .contains("LibreOffice Calc"));
    }

    // Content that begins as an XML workbook is held to it: when its elements are never closed,
    // the result is a parse error and not the notice.
    const SpreadsheetReadResult notXml = Reader::readSpreadsheet(
        file(QStringLiteral("bad.xls"), "<?xml version=\"1.0\"?><Workbook><Worksheet>"));
    ASSERT_TRUE(notXml.error);
    EXPECT_EQ(notXml.error->code, -4);
}
