// kelo-probe's flowchart and mind-map verbs, run as a person would from a shell: the list with
// and without a search, the picture and text exports written where asked (and refused, with the
// reason, where the folder does not exist), and a document that is not there.
#include "support/ProbeProcess.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

// Runs the same tests for the flowchart and mind-map verbs, with the verb as the test parameter
// that run puts in front of the arguments. The results carry both exit code and JSON, so failures
// can be checked as well as successes. Each test starts with an empty temporary home and must seed
// it before it lists or exports anything.
class DiagramProbe : public ::testing::TestWithParam<const char *>
{
protected:
    QTemporaryDir home;

    TestSupport::ProbeResult run(const QStringList &args)
    {
        return TestSupport::probeResult(
            home.path(), QStringList { QString::fromLatin1(GetParam()) } + args);
    }

    QString path(const char *name) const { return home.filePath(QString::fromLatin1(name)); }
};

TEST_P(DiagramProbe, ListsSearchesAndExportsTheStoredDocuments)
{
    ASSERT_EQ(run({ "seed" }).exitCode, 0);
    const TestSupport::ProbeResult listed = run({ "list" });
    ASSERT_EQ(listed.exitCode, 0);
    ASSERT_EQ(listed.json["count"], 2);
    // Title and id are taken from the listing, so the test does not depend on what the seeded
    // documents are called.
    const std::string title = listed.json["documents"][0]["title"];
    const QString id = QString::fromStdString(listed.json["documents"][0]["id"]);
    const TestSupport::ProbeResult searched
        = run({ "list", "--search", QString::fromStdString(title) });
    // One hit of two shows that the search filters, as long as the other document does not match
    // this title.
    ASSERT_EQ(searched.json["count"], 1);
    EXPECT_EQ(searched.json["documents"][0]["title"], title);
    EXPECT_EQ(run({ "list", "--search", "没有这个标题" }).json["count"], 0);

    const TestSupport::ProbeResult exported
        = run({ "export", id, "--png", path("picture.png"), "--json", path("document.json") });
    ASSERT_EQ(exported.exitCode, 0) << exported.json.dump();
    const QImage picture(path("picture.png"));
    ASSERT_FALSE(picture.isNull());
    EXPECT_EQ(exported.json["png"]["width"], picture.width());
    EXPECT_EQ(exported.json["png"]["height"], picture.height());
    // No scale was passed, so 2 is what the export uses by itself.
    EXPECT_EQ(exported.json["png"]["scale"], 2);
    EXPECT_EQ(exported.json["png"]["file"], path("picture.png").toStdString());
    EXPECT_EQ(exported.json["json"]["file"], path("document.json").toStdString());
    QFile json(path("document.json"));
    ASSERT_TRUE(json.open(QIODevice::ReadOnly));
    EXPECT_EQ(nlohmann::json::parse(json.readAll().toStdString(), nullptr, false)["id"],
        id.toStdString());
}

TEST_P(DiagramProbe, AFailedWriteOrAMissingDocumentIsReportedAsAFailure)
{
    ASSERT_EQ(run({ "seed" }).exitCode, 0);
    const QString id = QString::fromStdString(run({ "list" }).json["documents"][0]["id"]);
    const TestSupport::ProbeResult picture
        = run({ "export", id, "--png", path("missing/picture.png") });
    EXPECT_EQ(picture.exitCode, 1);
    // Only the start is compared, since the reason follows it. The default in value() turns a
    // missing error into a failed check instead of an exception.
    EXPECT_TRUE(QString::fromStdString(picture.json.value("error", ""))
                    .startsWith(QStringLiteral("导出图片失败: ")));
    const TestSupport::ProbeResult text
        = run({ "export", id, "--json", path("missing/document.json") });
    EXPECT_EQ(text.exitCode, 1);
    EXPECT_FALSE(text.json.value("error", "").empty());
    // The export must not create the folder it was pointed at.
    EXPECT_FALSE(QFile::exists(path("missing")));
    EXPECT_EQ(run({ "export", "NO-SUCH-ID", "--json", path("document.json") }).exitCode, 1);
    // An unknown id must fail before the output file is created, so no empty document is left
    // behind.
    EXPECT_FALSE(QFile::exists(path("document.json")));
}

// The strings are the probe's verbs themselves; another value here runs both tests for that verb,
// which must then support seed, list and export.
INSTANTIATE_TEST_SUITE_P(Diagrams, DiagramProbe, ::testing::Values("flowchart", "mindmap"));

} // namespace
