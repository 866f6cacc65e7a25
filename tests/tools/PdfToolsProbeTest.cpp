// kelo-probe's PDF tools as a person uses them from a shell: a split run with options in order
// and the merge of dropped files, each answering with what was written and said.
#include "features/pdftools/PdfFixtures.h"
#include "support/ProbeProcess.h"

#include <QFileInfo>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace { } // namespace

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
