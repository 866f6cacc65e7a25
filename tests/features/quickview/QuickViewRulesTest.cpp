/*
 * Checks the free functions that decide what the quick view shows and what its form accepts,
 * mostly as tables of input and expected result. The rules keep no state between calls, so the
 * tests can run in any order. Some of them do look at the disk: the content state needs files that
 * exist or are missing, and the typed path check uses /etc/hosts and the home folder.
 */
#include "features/quickview/QuickViewRules.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace QuickViewRules;

TEST(QuickViewRulesTest, DocumentKindsAndCategorySymbols)
{
    // The kind follows the extension without regard to case, and the badge is that extension in
    // capitals. These paths need not exist.
    EXPECT_EQ(documentKind(QStringLiteral("/x/Report.DOCX")), DocumentKind::wordDocument);
    EXPECT_EQ(documentBadge(QStringLiteral("/x/Report.DOCX")), QStringLiteral("DOCX"));
    EXPECT_EQ(documentKind(QStringLiteral("~/slides.pps")), DocumentKind::presentation);
    EXPECT_EQ(documentBadge(QStringLiteral("~/slides.pps")), QStringLiteral("PPS"));
    EXPECT_EQ(documentColorHex(DocumentKind::presentation), QStringLiteral("D24726"));
    EXPECT_EQ(documentColorHex(DocumentKind::wordDocument), QStringLiteral("2B579A"));
    // Without a known document extension the kind is text, and such a file has no badge.
    EXPECT_EQ(documentKind(QStringLiteral("/etc/hosts")), DocumentKind::text);
    EXPECT_EQ(documentBadge(QStringLiteral("app.log")), QString());

    EXPECT_EQ(categoryIconName(QStringLiteral("日志")), QStringLiteral("doc.text.below.ecg.fill"));
    EXPECT_EQ(categoryIconName(QStringLiteral("配置")), QStringLiteral("gearshape.2.fill"));
    EXPECT_EQ(categoryIconName(QStringLiteral("脚本")), QStringLiteral("terminal.fill"));
    EXPECT_EQ(categoryIconName(QStringLiteral("文档")), QStringLiteral("text.book.closed.fill"));
    EXPECT_EQ(categoryIconName(QStringLiteral("数据库")), QStringLiteral("doc.plaintext.fill"));
    // Categories match exactly: one trailing space is enough to get the fallback symbol, the same
    // one an unlisted category gets.
    EXPECT_EQ(categoryIconName(QStringLiteral("日志 ")), QStringLiteral("doc.plaintext.fill"));
}

TEST(QuickViewRulesTest, LineCountsUseTheLocalesGrouping)
{
    EXPECT_EQ(
        lineCountText(0, QLocale(QLocale::English, QLocale::UnitedStates)), QStringLiteral("0 行"));
    // The locale is passed in, so the separators don't depend on the settings of the machine
    // running the test.
    EXPECT_EQ(lineCountText(1234567, QLocale(QLocale::English, QLocale::UnitedStates)),
        QStringLiteral("1,234,567 行"));
    EXPECT_EQ(lineCountText(1234567, QLocale(QLocale::German, QLocale::Germany)),
        QStringLiteral("1.234.567 行"));
}

TEST(QuickViewRulesTest, TheContentStateFollowsItsPrecedence)
{
    QTemporaryDir folder;
    // Creates an empty file and returns its path. Nothing is written, since the rules ask only for
    // the name and whether it exists; emptiness of the text is a separate fact in the table.
    const auto make = [&folder](const QString &name) {
        QFile file(folder.filePath(name));
        EXPECT_TRUE(file.open(QIODevice::WriteOnly));
        return file.fileName();
    };
    const QString text = make(QStringLiteral("a.log"));
    const QString word = make(QStringLiteral("Report.DOCX"));
    const QString slides = make(QStringLiteral("slides.pptx"));
    const QString gone = folder.filePath(QStringLiteral("gone.docx"));
    const struct
    {
        // The values are, in order: loading, a file is selected, its path, the text is empty, and
        // the read failed, which rows without a failure leave out. Loading wins over the rest,
        // then a missing file, then the document kinds, then a read error, then empty, then text.
        ContentFacts facts;
        ContentState state;
    } cases[] = {
        { { true, true, gone, true }, ContentState::loading },
        { { true, true, word, false }, ContentState::loading },
        { { false, true, gone, false }, ContentState::missingFile },
        { { false, true, word, true }, ContentState::wordDocument },
        { { false, true, slides, false }, ContentState::presentation },
        { { false, true, text, true }, ContentState::empty },
        { { false, true, text, false }, ContentState::text },
        // A failed read says so, unless the file is gone or is a document shown by its pages.
        { { false, true, text, true, true }, ContentState::readError },
        { { false, true, gone, true, true }, ContentState::missingFile },
        { { false, true, word, true, true }, ContentState::wordDocument },
        { { false, true, folder.path(), false }, ContentState::text }, // a folder exists
        { { false, false, gone, false }, ContentState::text }, // no selection: no file rules
        { { false, false, QString(), true }, ContentState::empty },
    };
    for (const auto &c : cases)
        EXPECT_EQ(contentState(c.facts), c.state) << c.facts.filePath.toStdString();
}

TEST(QuickViewRulesTest, FormTextsAreTrimmedOfSpacesAndTabsOnly)
{
    // The ideographic space U+3000 and the no-break space U+00A0 go too, while the space inside
    // the name stays.
    EXPECT_EQ(
        trimmedFormText(QStringLiteral(" \t\u3000app log\u00A0 ")), QStringLiteral("app log"));
    // Line breaks are not trimmed, so they survive at both ends.
    EXPECT_EQ(trimmedFormText(QStringLiteral("\nname\n")), QStringLiteral("\nname\n"));
    // Both fields must have something left after trimming; either one being blank is enough to
    // refuse.
    EXPECT_FALSE(canConfirm(QStringLiteral("   "), QStringLiteral("/etc/hosts")));
    EXPECT_FALSE(canConfirm(QStringLiteral("a"), QStringLiteral("\t\u3000")));
    EXPECT_TRUE(canConfirm(QStringLiteral("a"), QStringLiteral("/etc/hosts")));

    // The status line reads the path as typed: a trailing space names nothing.
    EXPECT_TRUE(typedPathExists(QStringLiteral("/etc/hosts")));
    EXPECT_FALSE(typedPathExists(QStringLiteral("/etc/hosts ")));
    EXPECT_FALSE(typedPathExists(QStringLiteral("   ")));
    // A bare ~ stands for the home folder, which exists.
    EXPECT_TRUE(typedPathExists(QStringLiteral("~")));
}

TEST(QuickViewRulesTest, AChosenFileFillsTheNameAndGuessesTheCategory)
{
    // An empty name is filled with the file name, and a name already there is kept. The category
    // works the other way: a matching rule replaces the old one, so deploy.sh turns 日志 into 脚本,
    // and the old one stays only where no rule matches, as for Makefile.
    const struct
    {
        const char *path;
        const char *name;
        const char *category;
        const char *expectedName;
        const char *expectedCategory;
    } cases[] = {
        { "/var/log/system.log", "", "通用", "system.log", "日志" },
        { "/home/a/blog/notes.md", "", "通用", "notes.md", "日志" }, // the path holds "log"
        { "/srv/app/.env.local", "", "通用", ".env.local", "配置" },
        { "/srv/app/compose.YAML", "", "通用", "compose.YAML", "配置" },
        { "/srv/app/go.mod", "", "通用", "go.mod", "配置" },
        { "/srv/app/deploy.sh", "", "通用", "deploy.sh", "脚本" },
        { "/srv/app/readme.txt", "", "通用", "readme.txt", "文档" },
        { "/srv/app/Makefile", "", "通用", "Makefile", "通用" },
        { "/srv/app/deploy.sh", "部署脚本", "日志", "部署脚本", "脚本" },
        { "/srv/app/Makefile", " ", "配置", " ", "配置" }, // a name of spaces stays
    };
    for (const auto &c : cases) {
        const BrowseResult result = browseFill(
            QString::fromUtf8(c.path), QString::fromUtf8(c.name), QString::fromUtf8(c.category));
        // Streaming the path names the failing row, since the rows share this one line.
        EXPECT_EQ(result.name, QString::fromUtf8(c.expectedName)) << c.path;
        EXPECT_EQ(result.category, QString::fromUtf8(c.expectedCategory)) << c.path;
    }
}
