// kelo-probe's launcher verbs as a person runs them from a shell over a fresh home: where an
// entry's icon comes from (and its picture written out), an application started as the launcher
// starts it, and shortcuts added and deleted through the view model with its toasts.
#include "support/ProbeProcess.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

namespace {

using TestSupport::ProbeResult;
using TestSupport::probeResult;

QString writeEntry(const QString &folder, const QString &name, const QString &icon)
{
    const QString path = folder + u'/' + name;
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return {};
    file.write(
        ("[Desktop Entry]\nType=Application\nName=x\nExec=true\nIcon=" + icon + "\n").toUtf8());
    return path;
}

} // namespace

TEST(LauncherProbe, IconsComeFromTheirFileTheThemeOrTheFallback)
{
    QTemporaryDir home;
    QImage picture(32, 32, QImage::Format_ARGB32);
    picture.fill(Qt::red);
    const QString png = home.path() + "/app.png";
    ASSERT_TRUE(picture.save(png));
    const QString out = home.path() + "/out.png";
    // An icon theme of this home's own: the test sees none of the machine's.
    const QString theme = home.path() + "/.icons/hicolor";
    ASSERT_TRUE(QDir().mkpath(theme + "/48x48/apps"));
    QFile index(theme + "/index.theme");
    ASSERT_TRUE(index.open(QIODevice::WriteOnly));
    index.write("[Icon Theme]\nName=Hicolor\nDirectories=48x48/apps\n\n"
                "[48x48/apps]\nSize=48\nType=Fixed\n");
    index.close();
    QImage themed(48, 48, QImage::Format_ARGB32);
    themed.fill(Qt::blue);
    ASSERT_TRUE(themed.save(theme + "/48x48/apps/kelo-terminal.png"));
    const struct
    {
        QString icon;
        const char *source;
        QString file;
    } cases[] = {
        { png, "file", png },
        { "kelo-terminal", "theme", "" },
        { "没有这个图标", "fallback", "" },
        { "/no/such/file.png", "fallback", "" },
    };
    for (const auto &each : cases) {
        SCOPED_TRACE(each.icon.toStdString());
        const QString entry = writeEntry(home.path(), "app.desktop", each.icon);
        QFile::remove(out);
        const ProbeResult result
            = probeResult(home.path(), { "apps", "icon", entry, "--size", "48", "--out", out });
        EXPECT_EQ(result.exitCode, 0);
        EXPECT_EQ(result.json["source"], each.source);
        EXPECT_EQ(result.json["file"], each.file.toStdString());
        EXPECT_EQ(QImage(out).size(), QSize(48, 48));
    }
    // An icon value given directly, without an entry.
    EXPECT_EQ(probeResult(home.path(), { "apps", "icon", png }).json["source"], "file");
}

TEST(LauncherProbe, AnIconThatDrawsNothingGivesTheGenericApplicationIcon)
{
    // A theme entry whose picture is empty, as a drawing the SVG renderer cannot show comes out.
    QTemporaryDir home;
    const QString apps = home.path() + "/.icons/hicolor/48x48/apps";
    ASSERT_TRUE(QDir().mkpath(apps));
    QImage blank(48, 48, QImage::Format_ARGB32);
    blank.fill(Qt::transparent);
    ASSERT_TRUE(blank.save(apps + "/kelo-blank-terminal.png"));

    const QString generic = home.path() + "/generic.png";
    const QString shown = home.path() + "/shown.png";
    const ProbeResult expected = probeResult(home.path(),
        { "apps", "icon", "application-x-executable", "--size", "48", "--out", generic });
    const ProbeResult result = probeResult(home.path(),
        { "apps", "icon", writeEntry(home.path(), "term.desktop", "kelo-blank-terminal"), "--size",
            "48", "--out", shown });
    EXPECT_EQ(result.json["source"], "fallback");
    EXPECT_EQ(result.json["file"], "");
    const QImage picture(shown);
    ASSERT_EQ(picture.size(), QSize(48, 48));
    if (expected.json["source"] == "theme") {
        EXPECT_EQ(picture, QImage(generic)) << "the theme's generic application icon";
    }
    EXPECT_NE(picture.convertToFormat(QImage::Format_ARGB32), blank) << "not an empty picture";
}

TEST(LauncherProbe, ShortcutsAddTrimsOrRefusesWithTheToast)
{
    QTemporaryDir home;
    const ProbeResult added = probeResult(home.path(),
        { "shortcuts", "add", "--name", " 项目 ", "--type", "directory", "--path", "~/Projects" });
    EXPECT_EQ(added.exitCode, 0);
    EXPECT_EQ(added.json["ok"], true);
    EXPECT_EQ(added.json["toast"], "已添加快捷方式: 项目");
    ASSERT_EQ(added.json["shortcuts"].size(), 1u);
    EXPECT_EQ(added.json["shortcuts"][0]["targetPath"], "~/Projects");
    EXPECT_EQ(added.json["shortcuts"][0]["sortOrder"], 1);

    const ProbeResult refused = probeResult(
        home.path(), { "shortcuts", "add", "--name", "  ", "--type", "directory", "--path", "/" });
    EXPECT_NE(refused.exitCode, 0);
    EXPECT_EQ(refused.json["ok"], false);
    EXPECT_EQ(refused.json["toast"], "请填写快捷方式名称和目标路径");
    EXPECT_EQ(refused.json["shortcuts"].size(), 1u);

    EXPECT_NE(probeResult(home.path(),
                  { "shortcuts", "add", "--name", "x", "--type", "app", "--path", "/x" })
                  .exitCode,
        0);
}

TEST(LauncherProbe, ShortcutsDeleteReportsWithTheToast)
{
    QTemporaryDir home;
    const ProbeResult added = probeResult(home.path(),
        { "shortcuts", "add", "--name", "项目", "--type", "directory", "--path", "~/Projects" });
    ASSERT_EQ(added.json["shortcuts"].size(), 1u);
    const QString id = QString::fromStdString(added.json["shortcuts"][0]["id"].get<std::string>());

    const ProbeResult deleted = probeResult(home.path(), { "shortcuts", "delete", id });
    EXPECT_EQ(deleted.exitCode, 0);
    EXPECT_EQ(deleted.json["ok"], true);
    EXPECT_EQ(deleted.json["toast"], "已删除快捷方式");
    EXPECT_TRUE(deleted.json["shortcuts"].empty());
}

TEST(LauncherProbe, LaunchStartsAnInstalledApplicationUnderItsName)
{
    // The probe scans the data folder this test's process was given, as the window does.
    QTemporaryDir home;
    const QString folder = qEnvironmentVariable("XDG_DATA_HOME") + QStringLiteral("/applications");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString entry = folder + QStringLiteral("/kelo-probe-launch.desktop");
    QFile file(entry);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("[Desktop Entry]\nType=Application\nName=启动测试\nExec=true\n");
    file.close();

    const ProbeResult launched = probeResult(home.path(), { "apps", "launch", entry });
    EXPECT_EQ(launched.exitCode, 0);
    EXPECT_EQ(launched.json["ok"], true);
    EXPECT_EQ(launched.json["message"], "已启动应用: 启动测试");
    EXPECT_TRUE(launched.json["toast"].is_null()) << "a start that works shows no toast";

    const ProbeResult unknown
        = probeResult(home.path(), { "apps", "launch", home.path() + "/none.desktop" });
    EXPECT_NE(unknown.exitCode, 0);
    EXPECT_TRUE(unknown.json.contains("error"));
}
