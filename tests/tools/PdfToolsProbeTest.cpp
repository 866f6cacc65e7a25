// kelo-probe's PDF tools as a person uses them from a shell: a split run with options in order
// and the merge of dropped files, each answering with what was written and said.
#include "features/pdftools/PdfFixtures.h"
#include "support/ProbeProcess.h"

#include "support/Paths.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <limits>

namespace {

// The exit code of a run whose Downloads folder could not be made a small disk here.
constexpr int kNoSmallDisk = 77;

// kelo-probe run as probeJson runs it, with its Downloads folder a file system of bytes of its
// own (a tmpfs in a mount namespace of the run's own, seen by no other process): its writes fill
// it as they would fill a disk. Exit code kNoSmallDisk where this machine allows no such mount.
TestSupport::ProbeOutput probeOnSmallDownloads(
    const QString &home, qint64 bytes, const QStringList &args)
{
    const QString downloads = QDir(home).filePath(QStringLiteral("Downloads"));
    QDir().mkpath(downloads);
    QProcess probe;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("HOME"), home);
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home + QStringLiteral("/.config"));
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    probe.setProcessEnvironment(environment);
    probe.start(QStringLiteral("unshare"),
        QStringList { QStringLiteral("--mount"), QStringLiteral("--propagation"),
            QStringLiteral("private"), QStringLiteral("sh"), QStringLiteral("-c"),
            QStringLiteral("mount -t tmpfs -o size=\"$1\" tmpfs \"$2\" 2>/dev/null || exit %1; "
                           "shift 2; exec \"$@\"")
                .arg(kNoSmallDisk),
            QStringLiteral("sh"), QString::number(bytes), downloads,
            TestSupport::buildPath(QStringLiteral("kelo-probe")) }
            + args);
    if (!probe.waitForStarted())
        return { kNoSmallDisk, {}, {} };
    return TestSupport::finishProbe(probe);
}

// The bytes a small disk holds for count of the files in folder and its subfolders: each takes
// whole pages of 4 KiB. 0 when they differ so much that count + 1 of the smallest fit as well.
qint64 roomForFiles(const QString &folder, int count)
{
    constexpr qint64 kPage = 4096;
    qint64 most = 0;
    qint64 least = std::numeric_limits<qint64>::max();
    for (const QFileInfo &sub : QDir(folder).entryInfoList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        for (const QFileInfo &info : QDir(sub.filePath()).entryInfoList(QDir::Files)) {
            const qint64 pages = (info.size() + kPage - 1) / kPage;
            most = std::max(most, pages);
            least = std::min(least, pages);
        }
    }
    if (most == 0 || count * most >= (count + 1) * least)
        return 0;
    return count * most * kPage;
}

} // namespace

TEST(PdfToolsProbe, SplitAppliesItsOptionsInOrderAndTurnsTheExtractedPages)
{
    QTemporaryDir home;
    const QString source = PdfFixtures::makePdf(home.path(), QStringLiteral("doc.pdf"), 5);
    const nlohmann::json answer = TestSupport::probeJson(home.path(),
        { QStringLiteral("pdftools"), QStringLiteral("split"), source, QStringLiteral("--range"),
            QStringLiteral("4-5"), QStringLiteral("--click"), QStringLiteral("1"),
            QStringLiteral("--rotate"), QStringLiteral("4:cw"), QStringLiteral("--action"),
            QStringLiteral("extractSelected") });
    ASSERT_EQ(answer["outputs"].size(), 1u);
    EXPECT_EQ(answer["rangeText"], "1, 4, 5");
    EXPECT_EQ(answer["pages"][3]["rotation"], 90);
    EXPECT_EQ(answer["pages"][3]["hasThumbnail"], true);
    EXPECT_EQ(answer["toasts"].back()["text"], "提取成功！已将 3 个页面保存至「下载」文件夹");
    const QList<PdfFixtures::PageFacts> pages
        = PdfFixtures::pagesOf(QString::fromStdString(answer["outputs"][0].get<std::string>()));
    ASSERT_EQ(pages.size(), 3);
    EXPECT_EQ(pages[1].rotation, 90);
}

TEST(PdfToolsProbe, MergeTakesOneCallPerDroppedFile)
{
    QTemporaryDir home;
    const QString a = PdfFixtures::makePdf(home.path(), QStringLiteral("a.pdf"), 2);
    const QString b = PdfFixtures::makePdf(home.path(), QStringLiteral("b.pdf"), 1);
    const nlohmann::json answer = TestSupport::probeJson(home.path(),
        { QStringLiteral("pdftools"), QStringLiteral("merge"), a, b, a, QStringLiteral("--name"),
            QStringLiteral("报告") });
    ASSERT_EQ(answer["items"].size(), 2u);
    EXPECT_EQ(answer["toasts"].size(), 3u);
    EXPECT_EQ(answer["toasts"][2]["kind"], "success");
    const QString output = QString::fromStdString(answer["revealed"].get<std::string>());
    EXPECT_TRUE(QFileInfo(output).fileName().startsWith(QStringLiteral("报告_")));
    EXPECT_EQ(PdfFixtures::pagesOf(output).size(), 3);
}

TEST(PdfToolsProbe, HandedOverImagesLandInTheImageToolWithTheHandOffsToastLast)
{
    QTemporaryDir home;
    const QString image
        = PdfFixtures::makeImage(home.path(), QStringLiteral("scan.png"), QSize(20, 30));
    const nlohmann::json answer = TestSupport::probeJson(home.path(),
        { QStringLiteral("pdftools"), QStringLiteral("hand-off"), image,
            home.path() + QStringLiteral("/notes.txt") });
    EXPECT_EQ(answer["selectedNav"], "pdfTools");
    EXPECT_EQ(answer["selectedTab"], "imageToPdf");
    EXPECT_EQ(answer["items"], nlohmann::json::array({ "scan.png" }));
    ASSERT_EQ(answer["toasts"].size(), 2u);
    EXPECT_EQ(answer["toasts"][1]["text"], "已将 1 张图片导入图片转PDF (已过滤 1 个不支持文件)");
}

TEST(PdfToolsProbe, RunButtonsAndPercentagesOfThePageTools)
{
    QTemporaryDir home;
    const nlohmann::json deleteAll = TestSupport::probeJson(home.path(),
        { QStringLiteral("pdftools"), QStringLiteral("run-button"), QStringLiteral("split"),
            QStringLiteral("--action"), QStringLiteral("deleteSelected"),
            QStringLiteral("--selected"), QStringLiteral("4"), QStringLiteral("--pages"),
            QStringLiteral("4") });
    EXPECT_EQ(deleteAll["title"], "不能排除所有页面");
    EXPECT_EQ(deleteAll["enabled"], false);
    EXPECT_EQ(deleteAll["symbol"], "trash.fill");
    const nlohmann::json busy = TestSupport::probeJson(home.path(),
        { QStringLiteral("pdftools"), QStringLiteral("run-button"), QStringLiteral("watermark"),
            QStringLiteral("--busy") });
    EXPECT_EQ(busy["title"], "正在生成中...");
    EXPECT_EQ(busy["spinner"], true);
    const nlohmann::json percent = TestSupport::probeJson(home.path(),
        { QStringLiteral("pdftools"), QStringLiteral("percent"), QStringLiteral("0"),
            QStringLiteral("0.427"), QStringLiteral("1") });
    EXPECT_EQ(percent["texts"], nlohmann::json::array({ "0%", "42%", "100%" }));
}

// A split into single pages, or pages made images, into a Downloads folder that fills after five
// files is a warning that counts what was written and what was not, with the cause; the five are
// there whole.
TEST(PdfToolsProbe, ARunIntoDownloadsThatFillsSaysWhatItWroteAndWhyNotTheRest)
{
    const struct
    {
        const char *verb;
        QStringList options;
        QString counts;
    } runs[] = {
        { "split", { QStringLiteral("--action"), QStringLiteral("splitSelectedEach") },
            QStringLiteral(
                "拆分完成：成功 5 个，失败 31 个（磁盘空间不足），已保存至「doc_单页拆分_") },
        { "split", { QStringLiteral("--action"), QStringLiteral("exportSelectedImages") },
            QStringLiteral(
                "导出完成：成功 5 张，失败 31 张（磁盘空间不足），已保存至「doc_页面图片_") },
        { "to-images", { QStringLiteral("--scale"), QStringLiteral("standard") },
            QStringLiteral(
                "导出完成：成功 5 张，失败 31 张（磁盘空间不足），已保存至「doc_图片_") },
    };
    for (const auto &run : runs) {
        SCOPED_TRACE(run.counts.toStdString());
        QTemporaryDir home;
        const QString source = PdfFixtures::makePdf(home.path(), QStringLiteral("doc.pdf"), 36);
        const QStringList args
            = QStringList { QStringLiteral("pdftools"), QString::fromLatin1(run.verb), source }
            + run.options;
        // The same run on the machine's disk tells how large its files are.
        const QString downloads = QDir(home.path()).filePath(QStringLiteral("Downloads"));
        ASSERT_EQ(TestSupport::probeJson(home.path(), args)["outputs"].size(), 1u);
        const qint64 room = roomForFiles(downloads, 5);
        ASSERT_GT(room, 0) << "the outputs differ too much in size to fill the disk after five";
        ASSERT_TRUE(QDir(downloads).removeRecursively());

        const TestSupport::ProbeOutput probe = probeOnSmallDownloads(home.path(), room, args);
        if (probe.exitCode == kNoSmallDisk)
            GTEST_SKIP() << "no small file system can be mounted here";
        ASSERT_EQ(probe.exitCode, 0) << probe.out.toStdString() << probe.err.toStdString();
        const nlohmann::json answer = probe.json();
        ASSERT_FALSE(answer["toasts"].empty());
        const QString toast
            = QString::fromStdString(answer["toasts"].back()["text"].get<std::string>());
        EXPECT_TRUE(toast.startsWith(run.counts)) << toast.toStdString();
        EXPECT_TRUE(toast.endsWith(QStringLiteral("」文件夹"))) << toast.toStdString();
        EXPECT_EQ(answer["toasts"].back()["kind"], "warning");
        EXPECT_EQ(answer["outputs"].size(), 1u) << "the first file written is shown";
    }
}
