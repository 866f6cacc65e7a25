// kelo-probe's quick view writes, run as a person would from a shell: pinning files (trimmed
// names, count + 1, blank input and folders refused), editing them (a changed path of the
// selected file is read again, an unknown id is reported), and the file panel's guess.
#include "support/ProbeProcess.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

class QuickViewProbe : public ::testing::Test
{
protected:
    QTemporaryDir home;

    nlohmann::json run(const QStringList &args)
    {
        return TestSupport::probeJson(
            home.path(), QStringList { QStringLiteral("quickview") } + args);
    }

    QString makeFile(const QString &name, const QByteArray &bytes)
    {
        const QString path = home.path() + u'/' + name;
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(bytes);
        return path;
    }
};

std::string text(const char *utf8)
{
    return std::string(utf8);
}

TEST_F(QuickViewProbe, AddTrimsCountsOnAndRefusesBlankInput)
{
    const QString log = makeFile(QStringLiteral("app.log"), "one\ntwo\n");
    nlohmann::json added = run({ "add", "--name", QStringLiteral("\u3000 app log\t"), "--path",
        log + QStringLiteral(" ") });
    EXPECT_EQ(added["result"], "saved");
    EXPECT_EQ(added["toasts"], nlohmann::json::array({ text("已添加快捷文件: app log") }));
    ASSERT_EQ(added["files"].size(), 1u);
    EXPECT_EQ(added["files"][0]["name"], "app log");
    EXPECT_EQ(added["files"][0]["filePath"], log.toStdString());
    EXPECT_EQ(added["files"][0]["category"], text("日志"));
    EXPECT_EQ(added["files"][0]["colorHex"], "D97B29");
    EXPECT_EQ(added["files"][0]["sortOrder"], 1);
    EXPECT_EQ(added["files"][0]["exists"], true);

    // The same path again is a further entry, at count + 1, with the given category and colour.
    added = run({ "add", "--name", "again", "--path", log, "--category", QStringLiteral("配置"),
        "--color", "1976D2" });
    EXPECT_EQ(added["result"], "saved");
    ASSERT_EQ(added["files"].size(), 2u);
    EXPECT_EQ(added["files"][1]["sortOrder"], 2);
    EXPECT_EQ(added["files"][1]["category"], text("配置"));
    EXPECT_EQ(added["files"][1]["colorHex"], "1976D2");

    // A name of spaces, or a path of a tab and a full-width space: nothing is written.
    for (const QStringList &blank : { QStringList { "--name", "  ", "--path", log },
             QStringList { "--name", "x", "--path", QStringLiteral("\t\u3000") } }) {
        const nlohmann::json refused = run(QStringList { "add" } + blank);
        EXPECT_EQ(refused["result"], "blank");
        EXPECT_TRUE(refused["toasts"].empty());
        EXPECT_EQ(refused["files"].size(), 2u);
    }
}

TEST_F(QuickViewProbe, UpdateRereadsOnlyTheSelectedFilesChangedPath)
{
    const QString first = makeFile(QStringLiteral("first.log"), "first\n");
    const QString second = makeFile(QStringLiteral("second.conf"), "second\n");
    run({ "add", "--name", "first", "--path", first });
    const nlohmann::json list = run({ "add", "--name", "second", "--path", second });
    ASSERT_EQ(list["files"].size(), 2u);
    const QString firstId = QString::fromStdString(list["files"][0]["id"]);
    const QString secondId = QString::fromStdString(list["files"][1]["id"]);

    // Only the name changes: the other fields keep their values, nothing is read again.
    nlohmann::json saved = run({ "update", firstId, "--name", " renamed ", "--selected", firstId });
    EXPECT_EQ(saved["result"], "saved");
    EXPECT_EQ(saved["reread"], false);
    EXPECT_EQ(saved["toasts"], nlohmann::json::array({ text("已更新快捷文件: renamed") }));
    EXPECT_EQ(saved["files"][0]["name"], "renamed");
    EXPECT_EQ(saved["files"][0]["filePath"], first.toStdString());
    EXPECT_EQ(saved["files"][0]["category"], text("日志"));

    // A new path for the selected file is read again; for another file it is not.
    saved = run({ "update", firstId, "--path", second, "--selected", firstId });
    EXPECT_EQ(saved["reread"], true);
    EXPECT_EQ(saved["files"][0]["filePath"], second.toStdString());
    saved
        = run({ "update", secondId, "--path", first, "--selected", firstId, "--color", "E53935" });
    EXPECT_EQ(saved["result"], "saved");
    EXPECT_EQ(saved["reread"], false);
    EXPECT_EQ(saved["files"][1]["colorHex"], "E53935");

    const nlohmann::json blank = run({ "update", firstId, "--name", "\t" });
    EXPECT_EQ(blank["result"], "blank");
    const nlohmann::json missing = run({ "update", "NO-SUCH-ID", "--name", "x", "--path", first });
    EXPECT_EQ(missing["result"], "missing");
    EXPECT_TRUE(missing["toasts"].empty());
    EXPECT_EQ(missing["files"].size(), 2u);
}

TEST_F(QuickViewProbe, GuessFillsNameAndCategoryAsTheFilePanelDoes)
{
    struct Case
    {
        QStringList args;
        const char *name;
        const char *category;
    };
    const QList<Case> cases = {
        { { "/var/log/system.log" }, "system.log", "日志" },
        { { "/home/me/blog/notes.md" }, "notes.md", "日志" },
        { { "/srv/app/.env.local" }, ".env.local", "配置" },
        { { "/srv/app/deploy.SH" }, "deploy.SH", "脚本" },
        { { "/srv/app/README.txt", "--name", "kept" }, "kept", "文档" },
        { { "/srv/app/Makefile", "--category", QStringLiteral("通用") }, "Makefile", "通用" },
    };
    for (const Case &c : cases) {
        const nlohmann::json guessed = run(QStringList { "guess" } + c.args);
        EXPECT_EQ(guessed["name"], text(c.name)) << c.args.join(u' ').toStdString();
        EXPECT_EQ(guessed["category"], text(c.category)) << c.args.join(u' ').toStdString();
    }
}

TEST_F(QuickViewProbe, AddRefusesAFolder)
{
    const nlohmann::json folder = run({ "add", "--name", "logs", "--path", home.path() });
    EXPECT_EQ(folder["result"], "folder");
    EXPECT_EQ(folder["toasts"], nlohmann::json::array({ text("这是一个文件夹，请选择文件") }));
    EXPECT_TRUE(folder["files"].empty());
}

} // namespace
