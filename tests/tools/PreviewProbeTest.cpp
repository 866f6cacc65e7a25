// kelo-probe's preview verbs, run as a person would from a shell: a spreadsheet read with its
// strategy or its error, the text read, and the previews' state after reloads and a close.
#include "support/Paths.h"
#include "support/ProbeProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// Test fixture that gives a test its own temporary home folder: makeFile writes the input there
// and run starts the probe on the same folder, so files stay in place between the runs of one test
// and go away with it. GoogleTest builds a new fixture for every test, so no test sees another's
// files.
class PreviewProbe : public ::testing::Test
{
protected:
    QTemporaryDir home;

    // Puts "preview" in front of the arguments, so run({ "text", path }) asks for "preview text
    // <path>". A test of a failing verb has to pass the exit code it expects.
    nlohmann::json run(const QStringList &args, int exitCode = 0)
    {
        return TestSupport::probeJson(
            home.path(), QStringList { QStringLiteral("preview") } + args, exitCode);
    }

    // Takes bytes, not a QString, so the test fixes the encoding on disk. The file is closed when
    // the function returns, which flushes it before a probe can read it. Reusing a name replaces
    // the content.
    QString makeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = home.path() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

} // namespace

TEST_F(PreviewProbe, SpreadsheetPrintsItsTablesOrItsError)
{
    const nlohmann::json csv = run({ "spreadsheet", makeFile("a.csv", "名称,数量\n苹果,3\n") });
    EXPECT_EQ(csv["strategy"], "csv");
    EXPECT_EQ(csv["tables"][0]["columns"], nlohmann::json::array({ "名称", "数量" }));
    // The quantity is compared as the string "3"; a reader that turned cells into numbers would
    // fail here.
    EXPECT_EQ(csv["tables"][0]["rows"], nlohmann::json::parse(R"([["苹果","3"]])"));

    const nlohmann::json xlsx = run(
        { "spreadsheet", TestSupport::fixturePath(QStringLiteral("previews/workbook.xlsx")) });
    EXPECT_EQ(xlsx["strategy"], "xlsx");
    EXPECT_EQ(xlsx["tables"].size(), 2u);

    // The file was never created. The verb must exit with 1 and still print its error as JSON.
    const nlohmann::json gone = run({ "spreadsheet", home.path() + "/gone.csv" }, 1);
    EXPECT_EQ(gone["error"]["domain"], "SpreadsheetReaderError");
    EXPECT_EQ(gone["error"]["code"], -1);
}

TEST_F(PreviewProbe, TextAndTheOpenPreviewsState)
{
    // The bytes C3 A9 are one "é" in UTF-8 but two characters, "Ã" and "©", in Latin-1, so the
    // text shows which encoding read it.
    const QString path = makeFile("notes.txt", "caf\xC3\xA9\nzwei\n");
    // The file holds 11 bytes, so a limit of 3 has to report truncation.
    const nlohmann::json text = run({ "text", path, "--limit", "3" });
    EXPECT_EQ(text["isTruncated"], true);
    EXPECT_EQ(text["encoding"], "UTF-8");

    // Two reloads in a row: the state checked below belongs to the second, isolatin1, which turns
    // "café" into "cafÃ©".
    const nlohmann::json opened
        = run({ "open", "text", path, "--encoding", "gb18030", "--encoding", "isolatin1" });
    EXPECT_EQ(opened["isTextPreviewModalOpen"], true);
    EXPECT_EQ(opened["previewingTextItem"]["name"], "notes.txt");
    EXPECT_EQ(opened["previewingTextContent"], "cafÃ©\nzwei\n");
    // Two line feeds give three lines, as the empty text after the last one counts too.
    EXPECT_EQ(opened["previewingTextLines"], 3);
    EXPECT_EQ(opened["isTextPreviewLoading"], false);

    // The same missing workbook is opened twice: with --close no toast is left in the state,
    // without it there is one toast and the error message.
    const nlohmann::json closed
        = run({ "open", "spreadsheet", home.path() + "/gone.xlsx", "--close" });
    EXPECT_EQ(closed["isSpreadsheetPreviewModalOpen"], false);
    EXPECT_EQ(closed["toasts"], nlohmann::json::array());
    const nlohmann::json failed = run({ "open", "spreadsheet", home.path() + "/gone.xlsx" });
    EXPECT_EQ(failed["toasts"].size(), 1u);
    EXPECT_EQ(failed["spreadsheetErrorMessage"],
        "文件不存在: " + (home.path() + "/gone.xlsx").toStdString());
}

TEST_F(PreviewProbe, JsonStepsRunInTheirOrderAndCopiesPrintTheirText)
{
    // The comma after true is not valid JSON, so this file also covers the repair before parsing.
    const QString path
        = makeFile("a.json", R"({"list": [{"name": "x", "deep": {"name": "y"}}], "b": true,})");
    // The order matters: everything is expanded first, then the toggle closes "deep", and the
    // search runs after that. The search text has a leading space and capitals and must still
    // match "name".
    const nlohmann::json shown = run({ "json", path, "--expand", "all", "--toggle",
        "$.list[0].deep", "--search", " NAME", "--select", "#2", "--indent", "4", "--op", "minify",
        "--op", "escape", "--table", "0" });
    EXPECT_TRUE(shown["parseErrorMessage"].is_null());
    // The seven nodes are the root, list, list[0], its name, deep, deep's name and b.
    EXPECT_EQ(shown["statistics"]["totalNodes"], 7);
    EXPECT_EQ(shown["statistics"]["rootType"], "Object 对象");
    // Keys come out sorted, not in file order, which is why "#2" below lands on $.list.
    EXPECT_EQ(shown["topKeys"], nlohmann::json::array({ "b", "list" }));
    EXPECT_EQ(shown["tables"][0]["name"], "list");
    // The repaired file keeps its source: re-indenting and minifying change nothing, escaping does.
    EXPECT_EQ(shown["formattedCodeText"],
        R"({\"list\": [{\"name\": \"x\", \"deep\": {\"name\": \"y\"}}], \"b\": true,})");
    std::vector<std::string> matched;
    for (const auto &row : shown["rows"]) {
        if (row["isMatched"])
            matched.push_back(row["path"]);
    }
    EXPECT_EQ(matched, std::vector<std::string>({ "$.list[0].name" })); // deep is closed again
    EXPECT_EQ(shown["matchText"], "找到 1 处匹配");
    EXPECT_EQ(shown["footerPath"], "$.list");

    const nlohmann::json copied = run({ "json-copy", path, "$.list[0]", "--what", "subtree" });
    EXPECT_EQ(copied["toast"], "已复制 子树 JSON");
    // Both sides are parsed, so key order and white space in the copied text do not count.
    EXPECT_EQ(nlohmann::json::parse(copied["text"].get<std::string>()),
        nlohmann::json::parse(R"({"deep": {"name": "y"}, "name": "x"})"));
    const nlohmann::json broken = run({ "json", makeFile("b.json", "[1,,]") });
    // rfind with position 0 is a "starts with" test; the parser's own wording after the prefix is
    // left open.
    EXPECT_EQ(broken["parseErrorMessage"].get<std::string>().rfind("语法错误: ", 0), 0u);
}

TEST_F(PreviewProbe, PdfPagesAndAPageDrawnAtADpi)
{
    const QString path = home.path() + QStringLiteral("/two.pdf");
    {
        // The block ends before the probe runs: the painter is destroyed first, then the writer,
        // and the PDF is complete on disk.
        QPdfWriter writer(path);
        writer.setResolution(72);
        writer.setPageMargins(QMarginsF());
        // ExactMatch keeps 200 × 300 points from being replaced by a standard paper size close to
        // it.
        writer.setPageSize(
            QPageSize(QSizeF(200, 300), QPageSize::Point, QString(), QPageSize::ExactMatch));
        QPainter painter(&writer);
        writer.newPage();
    }
    const QString png = home.path() + QStringLiteral("/page.png");
    const nlohmann::json pdf = run({ "pdf", path, "--render", "2", "--dpi", "144", "--out", png });
    EXPECT_EQ(pdf["pageCount"], 2);
    EXPECT_NEAR(pdf["pages"][1]["width"].get<double>(), 200, 0.5);
    EXPECT_NEAR(pdf["pages"][1]["height"].get<double>(), 300, 0.5);
    EXPECT_TRUE(pdf["error"].is_null());
    // A point is 1/72 inch, so 144 dpi draws two pixels per point: 200 × 300 becomes 400 × 600.
    EXPECT_EQ(QImage(png).size(), QSize(400, 600));

    const nlohmann::json broken = run({ "pdf", makeFile("bad.pdf", "not a pdf") });
    EXPECT_EQ(broken["pageCount"], 0);
    EXPECT_TRUE(QString::fromStdString(broken["error"].get<std::string>())
                    .startsWith(QStringLiteral("无法打开此 PDF 文档: ")));
}

TEST_F(PreviewProbe, TimesImagesAndAGalleryStepped)
{
    // Negative and NaN times become zero, fractions are cut off (59.9 gives 00:59), and minutes
    // run past 60 with no hours field.
    EXPECT_EQ(run({ "time", "-1", "nan", "59.9", "60", "3600", "4500" })["texts"],
        nlohmann::json::array({ "00:00", "00:00", "00:59", "01:00", "60:00", "75:00" }));

    QImage picture(64, 24, QImage::Format_RGB32);
    picture.fill(Qt::red);
    const QString folder = home.path() + QStringLiteral("/gallery");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Saved out of order and with a two-digit number: by plain text a10 would sort before a2, but
    // the gallery must count it as 3 / 3.
    for (const char *name : { "a10.png", "a2.png", "a1.png" })
        ASSERT_TRUE(picture.save(folder + u'/' + QString::fromLatin1(name)));
    const nlohmann::json image = run({ "image", folder + QStringLiteral("/a2.png") });
    EXPECT_EQ(image["resolution"], "64 × 24");
    EXPECT_TRUE(image["error"].is_null());
    EXPECT_EQ(run({ "image", makeFile("no.png", "not a picture") })["error"], "无法读取此图片");

    // Entry 0 of "steps" is the state on opening, so entry n follows the nth action: 1 is "next",
    // 3 the second "in", 4 "prev", which also resets the zoom, and 5 to 7 the three "trash"
    // actions, the last of which empties and closes the gallery.
    const nlohmann::json gallery = run({ "gallery", folder + QStringLiteral("/a10.png"), "next",
        "in", "in", "prev", "trash", "trash", "trash" });
    const auto step
        = [&gallery](int index, const char *key) { return gallery["steps"][index][key]; };
    EXPECT_EQ(step(0, "position"), "3 / 3");
    EXPECT_EQ(step(1, "item"), "a1.png"); // after the last, the first
    EXPECT_EQ(step(3, "zoom"), 1.5);
    EXPECT_EQ(step(4, "item"), "a10.png");
    EXPECT_EQ(step(4, "zoom"), 1.0);
    EXPECT_EQ(step(5, "item"), "a1.png"); // the trashed last one's successor
    EXPECT_EQ(step(5, "position"), "1 / 2");
    EXPECT_EQ(step(7, "isOpen"), false);
}
