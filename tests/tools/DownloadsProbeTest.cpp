// kelo-probe's downloads browser, run as a person would from a shell: the root, a listing, what a
// double click does, and the view model walked into a folder and back, through a text read, a
// selection and the trash.
#include "support/ProbeProcess.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// Drives the downloads verbs over a small folder tree in a temporary home and checks the JSON for
// listings, opening, walks, menus, cards and the gallery. The constructor builds the tree before
// each test: a text file, a script without a suffix and a subfolder with one file. Tests may add
// more through write, which takes names relative to the downloads folder. Verbs that take a series
// of steps answer with one state per step, so the indexes in the checks follow the order of the
// arguments.
class DownloadsProbe : public ::testing::Test
{
protected:
    DownloadsProbe()
    {
        downloads = home.filePath(QStringLiteral("Downloads"));
        // Creates both the downloads folder and its subfolder; without it the writes below could
        // not open their files.
        QDir().mkpath(downloads + QStringLiteral("/sub"));
        write(QStringLiteral("notes.txt"), "one\r\ntwo\n");
        write(QStringLiteral("run"), "#!/bin/sh\necho hi\n");
        write(QStringLiteral("sub/photo.png"), "x");
    }

    nlohmann::json run(const QStringList &args)
    {
        return TestSupport::probeJson(
            home.path(), QStringList { QStringLiteral("downloads") } + args);
    }
    void write(const QString &name, const QByteArray &content)
    {
        QFile file(downloads + QLatin1Char('/') + name);
        // ASSERT works here because the function returns void, but it leaves only this function:
        // the calling test runs on.
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }

    QTemporaryDir home;
    QString downloads;
};

} // namespace

TEST_F(DownloadsProbe, RootListingAndWhatADoubleClickDoes)
{
    const nlohmann::json root = run({ QStringLiteral("root") });
    EXPECT_EQ(root["rootName"], "下载");
    const nlohmann::json list = run({ QStringLiteral("list") });
    // The subfolder, the text file and the script; the photo inside the subfolder is not counted.
    ASSERT_EQ(list.size(), 3u);
    const nlohmann::json plan = run({ QStringLiteral("open-plan"), downloads + "/run",
        downloads + "/notes.txt", downloads + "/sub" });
    EXPECT_EQ(plan[0]["action"], "reveal");
    // The file has no suffix, so its type comes from its "#!/bin/sh" line. It is then shown in its
    // folder and not opened.
    EXPECT_EQ(plan[0]["mimeType"], "application/x-shellscript");
    EXPECT_EQ(plan[1]["action"], "preview");
    EXPECT_EQ(plan[2]["action"], "enter");
}

TEST_F(DownloadsProbe, WalksIntoAFolderAndBackReadsTextAndTrashes)
{
    const nlohmann::json steps = run({ QStringLiteral("walk"), QStringLiteral("enter:sub"),
        QStringLiteral("up"), QStringLiteral("text:notes.txt"), QStringLiteral("close:text"),
        QStringLiteral("toggle:notes.txt"), QStringLiteral("trash:notes.txt") });
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0]["files"], nlohmann::json::array({ "photo.png" }));
    EXPECT_EQ(steps[0]["breadcrumbs"].size(), 2u);
    // Going up selects the folder just left and scrolls to it, so the user keeps their place.
    EXPECT_EQ(steps[1]["selected"], "sub");
    EXPECT_EQ(steps[1]["scrollTarget"], "sub");
    // Two lines and the empty one after the last line break make 3; "\r\n" counts as one break.
    EXPECT_EQ(steps[2]["text"]["lineCount"], 3);
    EXPECT_EQ(steps[2]["open"], nlohmann::json::array({ "text" }));
    EXPECT_EQ(steps[3]["open"], nlohmann::json::array());
    EXPECT_EQ(steps[4]["multi"], nlohmann::json::array({ "notes.txt" }));
    EXPECT_EQ(steps[5]["toast"], "已移至回收站: notes.txt");
    // Trashing the only selected file also ends selection mode.
    EXPECT_EQ(steps[5]["isSelectionMode"], false);
    EXPECT_FALSE(QFile::exists(downloads + "/notes.txt"));
}

TEST_F(DownloadsProbe, TrackerDecisionsAndMenusOfTheCards)
{
    const nlohmann::json steps = run({ QStringLiteral("tracker"), QStringLiteral("update:/a:300:1"),
        QStringLiteral("update:/a:300:0"), QStringLiteral("bounds:120"), QStringLiteral("end"),
        QStringLiteral("bounds:130"), QStringLiteral("update:/a:300:0") });
    ASSERT_EQ(steps.size(), 6u);
    EXPECT_EQ(steps[0]["scheduled"], nullptr);
    EXPECT_EQ(steps[1]["scheduled"], 300);
    EXPECT_EQ(steps[1]["restoring"], true);
    // The bounds arriving during the restore are not reported; after "end" the next ones, 130,
    // are.
    EXPECT_EQ(steps[2]["reported"], nullptr);
    EXPECT_EQ(steps[4]["reported"], nlohmann::json::array({ "/a", 130 }));
    // The same update that scheduled 300 at step 1 schedules nothing now, so the answer depends on
    // what the tracker has seen in between.
    EXPECT_EQ(steps[5]["scheduled"], nullptr);
    // A shift from 10 to 10.5 is too small to count as a move.
    EXPECT_EQ(run({ QStringLiteral("tracker"), QStringLiteral("moves"), QStringLiteral("10"),
                  QStringLiteral("10.5") })["moves"],
        false);

    const nlohmann::json menus = run({ QStringLiteral("menus"), downloads + "/sub",
        downloads + "/notes.txt", QStringLiteral("--multi"), QStringLiteral("3") });
    ASSERT_EQ(menus.size(), 2u);
    EXPECT_EQ(menus[0]["grid"]["quick"],
        nlohmann::json::array({ "进入浏览", "文件管理器定位", "移至回收站" }));
    // The 3 comes from the --multi argument; only one file is given here.
    EXPECT_EQ(menus[1]["grid"]["menu"][0], "发往批量处理 (3 个)");
    EXPECT_EQ(menus[1]["grid"]["menu"].back(), "移到回收站");
    EXPECT_EQ(menus[0]["row"]["kind"]["text"], "浏览");
    EXPECT_EQ(menus[1]["row"]["kind"]["tooltip"], "快速预览文本全文");
    EXPECT_EQ(menus[1]["row"]["menu"][0], "发往批量处理 (3 个)");
}

TEST_F(DownloadsProbe, DrawerCardsSnippetsAndThumbnails)
{
    QImage picture(1600, 800, QImage::Format_RGB32);
    picture.fill(Qt::green);
    ASSERT_TRUE(picture.save(downloads + "/wide.png"));
    // A megabyte of lines: the snippet reads its head only.
    QByteArray big;
    for (int i = 0; big.size() < 1024 * 1024; ++i)
        big += "line " + QByteArray::number(i) + "\n";
    write(QStringLiteral("big.log"), big);
    const nlohmann::json drawer = run({ QStringLiteral("drawer"), downloads + "/notes.txt",
        downloads + "/wide.png", downloads + "/sub", downloads + "/run", downloads + "/big.log" });
    ASSERT_EQ(drawer.size(), 5u);
    // Ten lines, without the line break after the last.
    EXPECT_EQ(drawer[4]["snippet"],
        "line 0\nline 1\nline 2\nline 3\nline 4\nline 5\nline 6\nline 7\nline 8\nline 9");
    EXPECT_EQ(drawer[0]["card"], "text");
    // A text shorter than the limit comes back unchanged, with its mixed line ends and final
    // break.
    EXPECT_EQ(drawer[0]["snippet"], "one\r\ntwo\n");
    EXPECT_EQ(drawer[1]["card"], "image");
    // The 1600 pixel wide picture is reduced to 720.
    EXPECT_EQ(drawer[1]["thumbnail"]["pixelWidth"], 720);
    EXPECT_EQ(drawer[2]["card"], "folder");
    EXPECT_EQ(drawer[2]["snippet"], nullptr);
    // The drawer picks this card although the script is plain text; without a suffix it is treated
    // as binary.
    EXPECT_EQ(drawer[3]["card"], "binary");
    EXPECT_EQ(drawer[3]["subtitle"], "无后缀");
}

TEST_F(DownloadsProbe, GalleryWalkSelectsSendsAndOpens)
{
    // Newest first: 4.webp, 3.jpeg, 2.png, 1.png.
    int age = 4;
    // age falls by one per file, so 1.png becomes four hours old and 4.webp one hour. Setting the
    // times keeps the order from depending on how fast the files are saved.
    for (const char *name : { "1.png", "2.png", "3.jpeg", "4.webp" }) {
        QImage picture(8, 8, QImage::Format_RGB32);
        picture.fill(Qt::red);
        const QString path = downloads + "/" + QString::fromLatin1(name);
        ASSERT_TRUE(picture.save(path));
        QFile file(path);
        // setFileTime needs an open file, and ReadWrite keeps the picture, whereas WriteOnly would
        // empty it.
        ASSERT_TRUE(file.open(QIODevice::ReadWrite));
        file.setFileTime(
            QDateTime::currentDateTime().addSecs(-3600 * age--), QFileDevice::FileModificationTime);
    }
    const nlohmann::json steps = run({ QStringLiteral("gallery-walk"), QStringLiteral("search:"),
        QStringLiteral("tap:1.png"), QStringLiteral("check:2.png"), QStringLiteral("format:JPG"),
        QStringLiteral("check:3.jpeg"), QStringLiteral("send:batch"),
        QStringLiteral("card-send:3.jpeg:pdf"), QStringLiteral("format:ALL"),
        QStringLiteral("shift:4.webp"), QStringLiteral("card-send:1.png:stitch") });
    ASSERT_EQ(steps.size(), 10u);
    // A plain tap opens the preview and leaves no anchor.
    EXPECT_EQ(steps[1]["preview"], "1.png");
    EXPECT_EQ(steps[1]["anchor"], nullptr);
    EXPECT_EQ(steps[2]["mode"], true);
    EXPECT_EQ(steps[2]["selected"], nlohmann::json::array({ "2.png" }));
    // The selected image the format hides counts, but is not sent, from the bar or from a
    // selected card.
    EXPECT_EQ(steps[3]["shown"], nlohmann::json::array({ "3.jpeg" }));
    // The count is 2.png, hidden by the JPG format, plus 3.jpeg.
    EXPECT_EQ(steps[4]["counted"], 2);
    EXPECT_EQ(steps[5]["sent"], nlohmann::json::array({ "3.jpeg" }));
    EXPECT_EQ(steps[6]["sent"], nlohmann::json::array({ "3.jpeg" }));
    // 2.png, 3.jpeg and the shift-clicked 4.webp. 1.png stays outside, which the next step relies
    // on.
    EXPECT_EQ(steps[8]["selected"].size(), 3u);
    // A card outside the selection sends itself; the stitch ends the selection.
    EXPECT_EQ(steps[9]["sent"], nlohmann::json::array({ "1.png" }));
    EXPECT_EQ(steps[9]["mode"], false);
    EXPECT_EQ(steps[9]["selected"], nlohmann::json::array());
    EXPECT_EQ(steps[9]["counted"], 0);
}
