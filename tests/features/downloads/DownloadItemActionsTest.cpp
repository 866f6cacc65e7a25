// What an entry offers in every view: the quick bar, the menu, the send list and the pairing of
// two clicks into a double click.
#include "features/downloads/DownloadItemActions.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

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
    const QStringList sends { "发往批量处理", "发往图片拼接", "发往图片转PDF", "-" };
    const QStringList tail { "在文件管理器中显示", "-", "移到回收站" };
    const auto menu = [](const DownloadItem &item) {
        return titles(DownloadItemActions::gridMenu(item, false, 0));
    };
    EXPECT_EQ(menu(entry(QStringLiteral("pics"), true)),
        sends + QStringList({ "进入浏览文件夹", "-", "打开文件" }) + tail);
    EXPECT_EQ(menu(entry(QStringLiteral("a.png"))),
        sends + QStringList({ "编辑图片", "-", "打开文件", "大图预览", "查看二进制" }) + tail);
    EXPECT_EQ(menu(entry(QStringLiteral("d.json"))),
        sends + QStringList({ "打开文件", "JSON 专业工具查看", "查看二进制" }) + tail);
    EXPECT_EQ(menu(entry(QStringLiteral("b.zip"))), sends + QStringList({ "打开文件", "查看二进制" }) + tail);

    // Sending several: a multi-selected card among three.
    const QStringList several = titles(DownloadItemActions::gridMenu(entry(QStringLiteral("b.zip")), true, 3));
    EXPECT_EQ(several.mid(0, 3),
        (QStringList { "发往批量处理 (3 个)", "发往图片拼接 (3 个)", "发往图片转PDF (3 个)" }));
    // The only multi-selected entry, or one outside the selection: the plain titles.
    EXPECT_EQ(titles(DownloadItemActions::gridMenu(entry(QStringLiteral("b.zip")), true, 1)).first(),
        QStringLiteral("发往批量处理"));
    EXPECT_EQ(titles(DownloadItemActions::gridMenu(entry(QStringLiteral("b.zip")), false, 3)).first(),
        QStringLiteral("发往批量处理"));
}

TEST(DownloadItemActions, SendListFollowsTheListingAndTheCardsState)
{
    const QList<DownloadItem> all { entry(QStringLiteral("1.png")), entry(QStringLiteral("2.png")),
        entry(QStringLiteral("3.png")), entry(QStringLiteral("4.png")) };
    // The filter hides 2.png.
    const QList<DownloadItem> filtered { all[0], all[2], all[3] };
    const QSet<QUrl> three { all[3].url, all[1].url, all[0].url };
    // Inside the selection: the selected ones the listing shows, in its order.
    EXPECT_EQ(DownloadItemActions::sendList(all[3], true, filtered, three),
        (QList<QUrl> { all[0].url, all[3].url }));
    // Outside it, or the only one selected: the card's own file.
    EXPECT_EQ(DownloadItemActions::sendList(all[2], false, filtered, three), QList<QUrl> { all[2].url });
    EXPECT_EQ(DownloadItemActions::sendList(all[0], true, filtered, { all[0].url }),
        QList<QUrl> { all[0].url });
    // The selection bar: everything selected that the listing shows; nothing when all are hidden.
    EXPECT_EQ(DownloadItemActions::selectedInListing(filtered, three),
        (QList<QUrl> { all[0].url, all[3].url }));
    EXPECT_TRUE(DownloadItemActions::selectedInListing(filtered, { all[1].url }).isEmpty());
}

TEST(DownloadClickPairing, SecondClickWithinTheIntervalOpensAndAPairStartsOver)
{
    const struct
    {
        double gap;
        bool opens;
    } pairs[] = { { 0.34, true }, { 0.35, false }, { 0.5, false } };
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
    EXPECT_TRUE(clicks.click(1000.3));
}
