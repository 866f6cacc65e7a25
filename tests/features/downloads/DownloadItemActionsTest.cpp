// What an entry offers in every view: the quick bar, the menu, the send list and the pairing of
// two clicks into a double click.
#include "features/downloads/DownloadItemActions.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

// Builds an entry from its name alone, with no file on disk. The extension is what follows the
// last dot, case kept: "photo.PNG" gives "PNG". A name without a dot gives the whole name, so
// "blob" would get the extension "blob"; tests that need none clear it afterwards. Folders get an
// empty one.
DownloadItem entry(const QString &name, bool folder = false)
{
    DownloadItem item;
    item.id = QStringLiteral("/d/") + name;
    item.url = QUrl::fromLocalFile(item.id);
    item.name = name;
    item.fileExtension = folder ? QString() : name.section(QLatin1Char('.'), -1);
    item.isDirectory = folder;
    item.category = DownloadEnums::categoryForFile(item.fileExtension, folder);
    return item;
}

// Separators become "-", so a comparison also catches a divider that is missing, doubled or out of
// place.
QStringList titles(const QList<DownloadActionEntry> &entries)
{
    QStringList out;
    for (const DownloadActionEntry &e : entries)
        out.append(e.isSeparator ? QStringLiteral("-") : e.title);
    return out;
}

} // namespace

TEST(DownloadItemActions, QuickBarPerKind)
{
    const struct
    {
        DownloadItem item;
        QStringList tooltips;
    } cases[] = {
        { entry(QStringLiteral("pics"), true), { "进入浏览", "文件管理器定位", "移至回收站" } },
        { entry(QStringLiteral("photo.PNG")),
            { "编辑图片", "查看大图", "文件管理器定位", "移至回收站" } },
        { entry(QStringLiteral("data.json")),
            { "JSON 专业工具查看", "文件管理器定位", "移至回收站" } },
        { entry(QStringLiteral("bundle.zip")), { "文件管理器定位", "移至回收站" } },
    };
    // Whatever the kind, the trash action must come last and be marked destructive. The capitals
    // in "photo.PNG" show that the image actions do not depend on the case of the extension.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item.name.toStdString());
        const QList<DownloadActionEntry> bar = DownloadItemActions::quickActions(c.item);
        EXPECT_EQ(titles(bar), c.tooltips);
        EXPECT_TRUE(bar.last().isDestructive);
        EXPECT_EQ(bar.last().action, DownloadItemAction::trash);
    }
}

TEST(DownloadItemActions, MenuPerKindAndSendTitlesForSeveral)
{
    // The first three titles and their divider open every menu compared in full here, and the tail
    // closes it; only the middle part depends on the kind of entry.
    const QStringList sends { "发往批量处理", "发往图片拼接", "发往图片转PDF", "-" };
    const QStringList tail { "在文件管理器中显示", "-", "移到回收站" };
    // Builds the menu for a card that is not multi-selected, with a count of 0, so no title
    // carries a number.
    const auto menu = [](const DownloadItem &item) {
        return titles(DownloadItemActions::gridMenu(item, false, 0));
    };
    EXPECT_EQ(menu(entry(QStringLiteral("pics"), true)),
        sends + QStringList({ "进入浏览文件夹", "-", "打开文件" }) + tail);
    EXPECT_EQ(menu(entry(QStringLiteral("a.png"))),
        sends + QStringList({ "编辑图片", "-", "打开文件", "大图预览", "查看二进制" }) + tail);
    // Every entry offers the image tools' three, a file that is no image too; a PDF no more.
    EXPECT_EQ(menu(entry(QStringLiteral("d.json"))),
        sends + QStringList({ "打开文件", "JSON 专业工具查看", "查看二进制" }) + tail);
    EXPECT_EQ(menu(entry(QStringLiteral("b.zip"))),
        sends + QStringList({ "打开文件", "查看二进制" }) + tail);
    EXPECT_EQ(menu(entry(QStringLiteral("Paper.PDF"))),
        sends + QStringList({ "打开文件", "阅读 PDF", "查看二进制" }) + tail);

    // Sending several: a multi-selected card among three (the selection may hold images).
    const QStringList several
        = titles(DownloadItemActions::gridMenu(entry(QStringLiteral("b.zip")), true, 3));
    // The clicked entry is a zip, yet all three titles carry the count.
    EXPECT_EQ(several.mid(0, 3),
        (QStringList { "发往批量处理 (3 个)", "发往图片拼接 (3 个)", "发往图片转PDF (3 个)" }));
    // The only multi-selected entry, or one outside the selection: the entry alone.
    EXPECT_EQ(
        titles(DownloadItemActions::gridMenu(entry(QStringLiteral("b.zip")), true, 1)).first(),
        QStringLiteral("发往批量处理"));
    // The number needs both the flag and a count above one: here the count is 3, but the card is
    // outside the selection, so the plain title stays.
    EXPECT_EQ(
        titles(DownloadItemActions::gridMenu(entry(QStringLiteral("a.png")), false, 3)).first(),
        QStringLiteral("发往批量处理"));
}

TEST(DownloadItemActions, SendListFollowsTheListingAndTheCardsState)
{
    const QList<DownloadItem> all { entry(QStringLiteral("1.png")), entry(QStringLiteral("2.png")),
        entry(QStringLiteral("3.png")), entry(QStringLiteral("4.png")) };
    // The filter hides 2.png.
    const QList<DownloadItem> filtered { all[0], all[2], all[3] };
    // A set has no order of its own, and this one names 4, 1 and the hidden 2. The expected result
    // of 1 then 4 can only come from walking the listing: 2 is not in it, and 3 is listed but not
    // selected.
    const QSet<QUrl> three { all[3].url, all[1].url, all[0].url };
    // Inside the selection: the selected ones the listing shows, in its order.
    EXPECT_EQ(DownloadItemActions::sendList(all[3], true, filtered, three),
        (QList<QUrl> { all[0].url, all[3].url }));
    // Outside it, or the only one selected: the card's own file.
    EXPECT_EQ(
        DownloadItemActions::sendList(all[2], false, filtered, three), QList<QUrl> { all[2].url });
    // The set given here holds just the card itself, so both ways of choosing lead to the same
    // single file.
    EXPECT_EQ(DownloadItemActions::sendList(all[0], true, filtered, { all[0].url }),
        QList<QUrl> { all[0].url });
    // The selection bar: everything selected that the listing shows; nothing when all are hidden.
    EXPECT_EQ(DownloadItemActions::selectedInListing(filtered, three),
        (QList<QUrl> { all[0].url, all[3].url }));
    // The one selected file is filtered out, so the list is empty and does not fall back to the
    // hidden file.
    EXPECT_TRUE(DownloadItemActions::selectedInListing(filtered, { all[1].url }).isEmpty());
}

TEST(DownloadClickPairing, SecondClickWithinTheIntervalOpensAndAPairStartsOver)
{
    const struct
    {
        double gap;
        bool opens;
    } pairs[] = { { 0.34, true }, { 0.35, false }, { 0.5, false } };
    // The limit lies between 0.34 and 0.35: the first gap still opens and the second no longer
    // does. Each case takes a new object, so a click left over from the case before cannot form a
    // pair.
    for (const auto &pair : pairs) {
        SCOPED_TRACE(pair.gap);
        DownloadClickPairing clicks;
        EXPECT_FALSE(clicks.click(1000));
        EXPECT_EQ(clicks.click(1000 + pair.gap), pair.opens);
    }
    DownloadClickPairing clicks;
    EXPECT_FALSE(clicks.click(1000));
    EXPECT_TRUE(clicks.click(1000.1));
    // A third quick click starts a new pair.
    EXPECT_FALSE(clicks.click(1000.2));
    // The click at 1000.2 came only 0.1 after the one before, but that one had already completed a
    // pair, so it counted as a first click. This one is the second of the new pair and opens.
    EXPECT_TRUE(clicks.click(1000.3));
}

TEST(DownloadItemActions, RowKindButtonsAndMenus)
{
    const struct
    {
        DownloadItem item;
        // A null kind means that the row has no such button, as for the zip. The text is in UTF-8
        // and is converted when compared.
        const char *kind; // nullptr: none
        const char *tooltip;
    } kinds[] = {
        { entry(QStringLiteral("pics"), true), "浏览", "在应用内进入此文件夹浏览" },
        { entry(QStringLiteral("data.json")), "JSON",
            "查看专业美观的结构化 JSON 工具 (树形/表格/源码/分析)" },
        { entry(QStringLiteral("table.csv")), "表格", "查看表格网格结构 (支持调宽/分页/JSON查看)" },
        { entry(QStringLiteral("a.png")), "查看", "查看大图与画廊浏览" },
        { entry(QStringLiteral("book.epub")), "阅读", "应用内极速阅读 EPUB 电子书并查看多级目录" },
        { entry(QStringLiteral("song.aiff")), "播放", "应用内轻量播放/试听音乐" },
        { entry(QStringLiteral("clip.ts")), "视频", "应用内硬件加速播放视频" },
        { entry(QStringLiteral("REPORT.PDF")), "阅读", "应用内极速阅读 PDF" },
        { entry(QStringLiteral("deck.pptm")), "放映", "预览 PPT 演示文稿" },
        { entry(QStringLiteral("notes.txt")), "预览", "快速预览文本全文" },
        { entry(QStringLiteral("pack.zip")), nullptr, nullptr },
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.item.name.toStdString());
        const auto button = DownloadItemActions::rowKindButton(k.item);
        // This has to be an ASSERT: if a button turned up where none is expected, the comparison
        // below would build a string from a null pointer and report the wrong thing.
        ASSERT_EQ(button.has_value(), k.kind != nullptr);
        if (button) {
            EXPECT_EQ(button->text, QString::fromUtf8(k.kind));
            EXPECT_EQ(button->tooltip, QString::fromUtf8(k.tooltip));
        }
    }

    // The row menu ends differently from the grid menu: it also offers to copy the file's path.
    const QStringList tail { "在文件管理器中显示", "复制文件路径", "-", "移到回收站" };
    const auto menu = [](const DownloadItem &item, bool multi, int count) {
        return titles(DownloadItemActions::rowMenu(item, multi, count));
    };
    // A folder: its own entry first; no preview entry and no binary view; in the multi form
    // no folder entry either.
    EXPECT_EQ(menu(entry(QStringLiteral("pics"), true), false, 0),
        QStringList({ "进入浏览文件夹", "-", "发往批量处理", "发往图片拼接", "发往图片转PDF", "-",
            "打开文件" })
            + tail);
    // With the multi flag set, the folder loses its own entry and the divider after it, and the
    // send titles come first with the count.
    EXPECT_EQ(menu(entry(QStringLiteral("pics"), true), true, 3),
        QStringList({ "发往批量处理 (3 个)", "发往图片拼接 (3 个)", "发往图片转PDF (3 个)", "-",
            "打开文件" })
            + tail);
    // Multi-selected but alone: the titles stay without a number, and the image keeps its editing
    // entry.
    EXPECT_EQ(menu(entry(QStringLiteral("a.png")), true, 1),
        QStringList({ "发往批量处理", "发往图片拼接", "发往图片转PDF", "-", "编辑图片", "-",
            "打开文件", "大图预览", "查看二进制" })
            + tail);
    // A PDF and any other file offer the image tools' three, and no PDF tool.
    EXPECT_EQ(menu(entry(QStringLiteral("paper.pdf")), false, 0),
        QStringList({ "发往批量处理", "发往图片拼接", "发往图片转PDF", "-", "打开文件", "阅读 PDF",
            "查看二进制" })
            + tail);
    EXPECT_EQ(menu(entry(QStringLiteral("paper.pdf")), true, 3).first(),
        QStringLiteral("发往批量处理 (3 个)"));
    // The reverse case, a count of 3 without the flag, must not add a number either.
    EXPECT_EQ(menu(entry(QStringLiteral("pack.zip")), false, 3),
        QStringList(
            { "发往批量处理", "发往图片拼接", "发往图片转PDF", "-", "打开文件", "查看二进制" })
            + tail);
    // rowQuickActions() takes no entry, so these three are the same for a file and a folder.
    EXPECT_EQ(titles(DownloadItemActions::rowQuickActions()),
        (QStringList { "在文件管理器中显示", "复制路径", "移至回收站" }));
}

TEST(DownloadItemActions, DrawerCardsAndSubtitles)
{
    // A folder whose name ends like an image. It has to get the folder card, so the folder flag
    // must win over the name.
    DownloadItem picsFolder = entry(QStringLiteral("pics.png"), true);
    DownloadItem noExtension = entry(QStringLiteral("blob"));
    // entry() took "blob" as the extension because the name has no dot. Clearing it gives a file
    // without one; the category worked out earlier is not computed again. The same goes for
    // Makefile below, which must be known as text by its name.
    noExtension.fileExtension.clear();
    DownloadItem makefile = entry(QStringLiteral("Makefile"));
    makefile.fileExtension.clear();
    DownloadItem report = entry(QStringLiteral("REPORT.PDF"));
    // 2048 bytes read as "2.0 KB" in the subtitle. The other entries never set a size and are
    // expected to show "0 B" where a size appears.
    report.fileSize = 2048;
    const struct
    {
        DownloadItem item;
        const char *card;
        // An empty string means that the card has no subtitle, as for the image and the text file.
        const char *subtitle;
    } cases[] = {
        { entry(QStringLiteral("photo.PNG")), "image", "" },
        { picsFolder, "folder", "文件夹 · 包含子项目" },
        { entry(QStringLiteral("data.json")), "json", "格式: JSON 结构化数据 · 0 B" },
        { entry(QStringLiteral("table.csv")), "spreadsheet", "格式: CSV 电子表格 · 0 B" },
        { entry(QStringLiteral("clip.ts")), "video", "格式: TS 视频 · 0 B" },
        { entry(QStringLiteral("song.aiff")), "audio", "格式: AIFF 音频 · 0 B" },
        { report, "pdf", "格式: PDF 文档 · 2.0 KB" },
        { entry(QStringLiteral("deck.pptm")), "presentation", "格式: 微软 PPTM 演示文稿 · 0 B" },
        { makefile, "text", "" },
        { entry(QStringLiteral("setup.dmg")), "binary", ".DMG 文件" },
        { noExtension, "binary", "无后缀" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.item.name.toStdString());
        EXPECT_EQ(
            EnumText::text(DownloadItemActions::drawerCard(c.item)), QString::fromLatin1(c.card));
        EXPECT_EQ(DownloadItemActions::drawerSubtitle(c.item), QString::fromUtf8(c.subtitle));
    }
    // The button's title names the extension in capitals, though the file's own is in lower case.
    EXPECT_EQ(DownloadItemActions::drawerButtons(entry(QStringLiteral("deck.pptm"))).first(),
        QStringLiteral("放映 PPTM 演示文稿"));
    // A folder's action bar has no binary view.
    EXPECT_FALSE(DownloadItemActions::drawerButtons(picsFolder)
                     .contains(QStringLiteral("查看二进制 (Hex)")));
    EXPECT_TRUE(
        DownloadItemActions::drawerButtons(report).contains(QStringLiteral("查看二进制 (Hex)")));
}

TEST(DownloadItemActions, SnippetIsTheFirstTenLines)
{
    QStringList many;
    // Twenty-five lines are well over the limit, so the result must stop after "10", with no
    // newline after it.
    for (int i = 1; i <= 25; ++i)
        many.append(QString::number(i));
    EXPECT_EQ(DownloadItemActions::snippet(many), QStringLiteral("1\n2\n3\n4\n5\n6\n7\n8\n9\n10"));
    // "a\nb\n" reads as a, b and an empty last line.
    EXPECT_EQ(DownloadItemActions::snippet({ "a", "b", "" }), QStringLiteral("a\nb\n"));
    // A single empty line gives an empty snippet; QString's comparison treats a null and an empty
    // string as equal.
    EXPECT_EQ(DownloadItemActions::snippet({ "" }), QString());
}
