// Desktop entries: one entry's values, and finding an application's entry by its desktop-file id.
#include "platform/DesktopEntries.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void writeFile(const QString &path, const QByteArray &text)
{
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
    file.write(text);
}

} // namespace

TEST(DesktopEntryTest, ReadsValuesListsAndEscapes)
{
    const auto entry = DesktopEntry::parse(
        "# comment\n[Other]\nName=Wrong\n[Desktop Entry]\nName = Two\\sWords\\n\n"
        "Categories=A;B\\;C;;D\nName=Second\nNoDisplay=True\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->string("Name"), "Two Words\n");
    EXPECT_EQ(entry->list("Categories"), QStringList({ "A", "B;C", "D" }));
    EXPECT_FALSE(entry->boolean("NoDisplay")); // only "true" is true
    EXPECT_FALSE(DesktopEntry::parse("[Desktop Action x]\nName=A\n"));
}

TEST(DesktopEntryTest, AKeyIsFoundOnlyByItsWholeNameInTheEntryGroup)
{
    const auto entry = DesktopEntry::parse("[Desktop Entry]\nGenericName[zh_CN]=通用\n"
                                           "Name[zh_CN]=\nName[zh]=终\\s端\nName[zh]=Later\n"
                                           "Name=Terminal\nNameX=Other\nTryExec=\n"
                                           "Keywords[zh_CN]=a;b\n[Desktop Action new]\nIcon=x\n");
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->string("Name"), "Terminal");
    EXPECT_EQ(entry->chineseString("Name"), "终 端"); // an empty Name[zh_CN] falls through
    EXPECT_EQ(entry->chineseString("Comment"), "");
    EXPECT_EQ(entry->list("Keywords"), QStringList());
    EXPECT_TRUE(entry->contains("TryExec")); // written, though empty
    EXPECT_FALSE(entry->contains("Icon")); // only in the action group
    EXPECT_FALSE(entry->contains("Nam"));
}

TEST(DesktopEntries, FindsAnIdInTheFirstFolderHoldingItAndInSubfolders)
{
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("local"));
    const QString system = dir.filePath(QStringLiteral("system"));
    writeFile(
        local + QStringLiteral("/org.gnome.Terminal.desktop"), "[Desktop Entry]\nName=Mine\n");
    writeFile(
        system + QStringLiteral("/org.gnome.Terminal.desktop"), "[Desktop Entry]\nName=Theirs\n");
    writeFile(system + QStringLiteral("/kde/konsole.desktop"), "[Desktop Entry]\nName=Konsole\n");
    writeFile(system + QStringLiteral("/kde-dolphin/x.desktop"), "[Desktop Entry]\nName=X\n");
    const QStringList folders { local, system };

    EXPECT_EQ(DesktopEntries::find(QStringLiteral("org.gnome.Terminal.desktop"), folders),
        local + QStringLiteral("/org.gnome.Terminal.desktop"));
    EXPECT_EQ(DesktopEntries::find(QStringLiteral("org.gnome.Terminal"), folders),
        local + QStringLiteral("/org.gnome.Terminal.desktop"));
    EXPECT_EQ(DesktopEntries::find(QStringLiteral("kde-konsole.desktop"), folders),
        system + QStringLiteral("/kde/konsole.desktop"));
    EXPECT_EQ(DesktopEntries::find(QStringLiteral("kde-dolphin-x"), folders),
        system + QStringLiteral("/kde-dolphin/x.desktop"));
    for (const char *absent : { "firefox", "", "../system/kde/konsole", "kde/konsole", ".desktop" })
        EXPECT_EQ(DesktopEntries::find(QString::fromLatin1(absent), folders), std::nullopt)
            << absent;
}

TEST(DesktopEntries, AnApplicationIsNamedInChineseWhereItsEntryIs)
{
    QTemporaryDir dir;
    const QStringList folders { dir.path() };
    writeFile(dir.filePath(QStringLiteral("a.desktop")),
        "[Desktop Entry]\nName=Terminal\nName[zh_CN]=终端\nName[zh_TW]=終端機\n");
    writeFile(dir.filePath(QStringLiteral("b.desktop")),
        "[Desktop Entry]\nName=Files\nName[de]=Dateien\n");
    writeFile(dir.filePath(QStringLiteral("c.desktop")), "[Desktop Entry]\nExec=c\n");
    writeFile(dir.filePath(QStringLiteral("d.desktop")), "not an entry\n");
    const std::pair<const char *, QString> cases[] = {
        { "a", QStringLiteral("终端") },
        { "b.desktop", QStringLiteral("Files") },
        { "c", QString() },
        { "d", QString() },
        { "e", QString() },
    };
    for (const auto &[id, name] : cases)
        EXPECT_EQ(DesktopEntries::applicationName(QString::fromLatin1(id), folders), name) << id;
}

TEST(DesktopEntries, TheDefaultApplicationIsWhatXdgMimeAnswers)
{
    // A stand-in xdg-mime first on the PATH, answering as the script says.
    QTemporaryDir bin;
    const QByteArray path = qgetenv("PATH");
    qputenv("PATH", QFile::encodeName(bin.path()) + ':' + path);
    const struct
    {
        const char *script;
        std::optional<QString> id;
    } cases[] = {
        { "echo org.gnome.Nautilus.desktop", QStringLiteral("org.gnome.Nautilus.desktop") },
        { "printf 'thunar.desktop\\nother.desktop\\n'", QStringLiteral("thunar.desktop") },
        { "echo", std::nullopt },
        { "echo nautilus", std::nullopt },
        { "echo ../../bin/evil.desktop", std::nullopt },
        { "echo org.gnome.Nautilus.desktop; exit 1", std::nullopt },
    };
    const QString tool = bin.filePath(QStringLiteral("xdg-mime"));
    for (const auto &[script, id] : cases) {
        QFile::remove(tool);
        writeFile(tool,
            QByteArray("#!/bin/sh\n[ \"$*\" = \"query default inode/directory\" ] || exit 2\n")
                + script + '\n');
        QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        EXPECT_EQ(DesktopEntries::defaultApplication(QStringLiteral("inode/directory")), id)
            << script;
    }
    // No xdg-mime at all.
    qputenv("PATH", QFile::encodeName(bin.path()));
    QFile::remove(tool);
    EXPECT_EQ(DesktopEntries::defaultApplication(QStringLiteral("inode/directory")), std::nullopt);
    qputenv("PATH", path);
}
