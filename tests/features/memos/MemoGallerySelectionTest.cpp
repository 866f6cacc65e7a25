#include "features/memos/MemoGalleryTexts.h"
#include "features/memos/MemoImageListing.h"

#include "core/GalleryLayout.h"
#include "core/GallerySelection.h"

#include <gtest/gtest.h>

namespace {

QUrl image(int n)
{
    return QUrl::fromLocalFile(QStringLiteral("/k/attachments/%1.png").arg(n));
}

QList<QUrl> images(int first, int last)
{
    QList<QUrl> urls;
    for (int n = first; n <= last; ++n)
        urls.append(image(n));
    return urls;
}

} // namespace

// Readable URLs in failure messages.
QT_BEGIN_NAMESPACE
inline void PrintTo(const QUrl &url, std::ostream *os)
{
    *os << url.toString().toStdString();
}
QT_END_NAMESPACE

namespace {

QSet<QUrl> set(const QList<QUrl> &urls)
{
    return QSet<QUrl>(urls.begin(), urls.end());
}

TEST(GallerySelectionTest, PlainClickOutsideTheModeOpensThePreviewAndSetsTheAnchor)
{
    GallerySelection selection;
    const QList<QUrl> shown = images(0, 9);
    EXPECT_EQ(
        selection.handleTap(image(6), false, shown), GallerySelection::TapOutcome::openPreview);
    EXPECT_FALSE(selection.isSelectionMode());
    EXPECT_TRUE(selection.selectedURLs().isEmpty());
    EXPECT_EQ(selection.lastAnchorURL(), image(6));
    // A Shift-click then reaches from the previewed image and turns the mode on.
    EXPECT_EQ(
        selection.handleTap(image(3), true, shown), GallerySelection::TapOutcome::selectionChanged);
    EXPECT_TRUE(selection.isSelectionMode());
    EXPECT_EQ(selection.selectedURLs(), set(images(3, 6)));
    EXPECT_EQ(selection.lastAnchorURL(), image(3));
}

TEST(GallerySelectionTest, ShiftRangesReachFromTheAnchorAndKeepEarlierSelections)
{
    GallerySelection selection;
    const QList<QUrl> shown = images(0, 9);
    // No anchor: only the clicked image, which becomes the anchor.
    selection.selectRange(image(7), shown);
    EXPECT_EQ(selection.selectedURLs(), set({ image(7) }));
    EXPECT_EQ(selection.lastAnchorURL(), image(7));
    // Four places earlier: five images, both ends included.
    selection.selectRange(image(3), shown);
    EXPECT_EQ(selection.selectedURLs(), set(images(3, 7)));
    EXPECT_EQ(selection.lastAnchorURL(), image(3));
    // A range elsewhere adds; nothing selected before is dropped.
    selection.toggleFromCard(image(9), false);
    selection.selectRange(image(8), shown);
    EXPECT_EQ(selection.selectedURLs(), set(images(3, 9)));
}

TEST(GallerySelectionTest, AnchorHiddenByTheFilterSelectsOnlyTheClickedImage)
{
    GallerySelection selection;
    selection.selectRange(image(2), images(0, 9));
    const QList<QUrl> filtered { image(4), image(5), image(6) }; // image 2 filtered out
    selection.selectRange(image(6), filtered);
    EXPECT_EQ(selection.selectedURLs(), set({ image(2), image(6) }));
    EXPECT_EQ(selection.lastAnchorURL(), image(6));
}

TEST(GallerySelectionTest, HiddenSelectionsCountButAreNeverHandedOn)
{
    GallerySelection selection;
    for (int n : { 1, 4, 8 })
        selection.toggleFromCard(image(n), false);
    const QList<QUrl> filtered { image(0), image(1), image(2), image(4) }; // 8 hidden
    EXPECT_EQ(selection.selectedCount(), 3);
    EXPECT_EQ(selection.selectedVisibleURLs(filtered), (QList<QUrl> { image(1), image(4) }));
    EXPECT_FALSE(selection.isAllSelected(filtered));
    // Select all: exactly the shown images, the hidden one dropped; again: nothing.
    selection.toggleSelectAll(filtered);
    EXPECT_EQ(selection.selectedURLs(), set(filtered));
    EXPECT_TRUE(selection.isAllSelected(filtered));
    selection.toggleSelectAll(filtered);
    EXPECT_TRUE(selection.selectedURLs().isEmpty());
    EXPECT_TRUE(selection.isSelectionMode());
    EXPECT_FALSE(selection.isAllSelected({}));
    // All selected images filtered out: an empty hand-off.
    selection.toggleFromCard(image(8), false);
    EXPECT_TRUE(selection.selectedVisibleURLs(filtered).isEmpty());
}

TEST(GallerySelectionTest, HandOffsInGridOrderNotInSelectionOrder)
{
    GallerySelection selection;
    for (int n : { 5, 2, 7 })
        selection.toggleFromCard(image(n), false);
    const QList<QUrl> shown = images(0, 9);
    EXPECT_EQ(selection.selectedVisibleURLs(shown), (QList<QUrl> { image(2), image(5), image(7) }));
    // A selected card with two or more selected takes the selection; otherwise its own image.
    EXPECT_EQ(selection.cardHandOffURLs(image(5), true, shown),
        (QList<QUrl> { image(2), image(5), image(7) }));
    EXPECT_EQ(selection.cardHandOffURLs(image(9), false, shown), QList<QUrl> { image(9) });
    GallerySelection single;
    single.toggleFromCard(image(4), false);
    EXPECT_EQ(single.cardHandOffURLs(image(4), true, shown), QList<QUrl> { image(4) });
    // Two selected, one of them hidden: the hidden one counts for taking the selection, but only
    // the shown one goes.
    GallerySelection partly;
    partly.toggleFromCard(image(1), false);
    partly.toggleFromCard(image(8), false);
    const QList<QUrl> without8 = images(0, 7);
    EXPECT_TRUE(partly.cardTakesSelection(true));
    EXPECT_EQ(partly.cardHandOffURLs(image(1), true, without8), QList<QUrl> { image(1) });
}

TEST(GallerySelectionTest, ModeAnchorAndClearingRules)
{
    const QList<QUrl> shown = images(0, 5);
    GallerySelection selection;
    // The card's control outside the mode turns it on and anchors.
    selection.toggleFromCard(image(2), false);
    EXPECT_TRUE(selection.isSelectionMode());
    EXPECT_EQ(selection.lastAnchorURL(), image(2));
    // Deselecting the only image from the card keeps mode and anchor.
    selection.toggleFromCard(image(2), true);
    EXPECT_TRUE(selection.selectedURLs().isEmpty());
    EXPECT_TRUE(selection.isSelectionMode());
    EXPECT_EQ(selection.lastAnchorURL(), image(2));
    // The preview entry in the mode toggles through the plain toggle, which clears the anchor
    // when nothing is left.
    EXPECT_EQ(selection.handleTap(image(3), false, shown),
        GallerySelection::TapOutcome::selectionChanged);
    EXPECT_EQ(selection.lastAnchorURL(), image(3));
    selection.handleTap(image(3), false, shown);
    EXPECT_TRUE(selection.selectedURLs().isEmpty());
    EXPECT_FALSE(selection.lastAnchorURL());

    // Cancel keeps the mode; stitching and leaving the mode clear everything.
    selection.toggleFromCard(image(1), false);
    selection.cancelAllSelections();
    EXPECT_TRUE(selection.isSelectionMode());
    EXPECT_TRUE(selection.selectedURLs().isEmpty());
    EXPECT_FALSE(selection.lastAnchorURL());
    selection.toggleFromCard(image(1), false);
    selection.finishStitchHandOff();
    EXPECT_EQ(selection, GallerySelection());
    selection.toggleSelectionMode();
    selection.toggleFromCard(image(1), false);
    selection.toggleSelectionMode();
    EXPECT_EQ(selection, GallerySelection());
}

TEST(GallerySelectionTest, AdaptiveGridColumnsAndVisibleRows)
{
    // 1000 points: (968 + 14) / (140 + 14) = 6 columns sharing the width.
    auto grid = GalleryLayout::grid(1000, 140, 200, 2000);
    EXPECT_EQ(grid.columns, 6);
    EXPECT_NEAR(grid.columnWidth, (968 - 5 * 14) / 6.0, 1e-9);
    EXPECT_EQ(grid.rows, 334);
    EXPECT_DOUBLE_EQ(grid.contentHeight, 32 + 334 * 200 + 333 * 14);
    // At 260 a column is between 260 and 272 wide.
    for (qreal width : { 300.0, 600.0, 870.0, 1400.0 }) {
        grid = GalleryLayout::grid(width, 260, 330, 10);
        EXPECT_GE(grid.columnWidth, 260);
        EXPECT_LE(grid.columnWidth, 272);
    }
    // Capped columns are centred.
    grid = GalleryLayout::grid(600, 260, 330, 10);
    EXPECT_EQ(grid.columns, 2);
    EXPECT_DOUBLE_EQ(grid.columnWidth, 272);
    EXPECT_DOUBLE_EQ(grid.left, 16 + (568 - (2 * 272 + 14)) / 2.0);
    EXPECT_DOUBLE_EQ(GalleryLayout::cardRect(grid, 1).left(), grid.left + 272 + 14 + 6);
    // Only rows meeting the band need cards.
    grid = GalleryLayout::grid(1000, 140, 200, 2000);
    EXPECT_EQ(GalleryLayout::visibleRange(grid, 0, 700), std::make_pair(0, 24));
    EXPECT_EQ(
        GalleryLayout::visibleRange(grid, 214 * 100, 214 * 100 + 10), std::make_pair(594, 600));
    EXPECT_EQ(GalleryLayout::visibleRange(GalleryLayout::grid(1000, 140, 200, 0), 0, 700),
        std::make_pair(0, 0));
}

TEST(GallerySelectionTest, CardActionBarFitsEverySquare)
{
    // Whole buttons on every slider size, with five buttons (no memo) or six.
    for (int size = 110; size <= 260; size += 10) {
        for (int buttons : { 5, 6 }) {
            const auto bar = GalleryLayout::actionBar(buttons, size);
            EXPECT_LE(bar.width, size - 8) << size << " " << buttons;
            EXPECT_GE(bar.button, 12) << size << " " << buttons;
            EXPECT_DOUBLE_EQ(bar.width,
                buttons * bar.button + (buttons - 1) * bar.spacing + 2 * bar.horizontalPadding);
        }
    }
    // The designed bar where it fits: 24-point buttons 6 apart.
    const auto natural = GalleryLayout::actionBar(6, 200);
    EXPECT_DOUBLE_EQ(natural.button, 24);
    EXPECT_DOUBLE_EQ(natural.icon, 11);
    EXPECT_DOUBLE_EQ(natural.width, 190);
    EXPECT_DOUBLE_EQ(natural.height, 34);
    EXPECT_DOUBLE_EQ(GalleryLayout::actionBar(5, 170).button, 24);
    // The default size: tighter, smaller buttons.
    const auto compact = GalleryLayout::actionBar(6, 140);
    EXPECT_DOUBLE_EQ(compact.button, 18);
    EXPECT_DOUBLE_EQ(compact.spacing, 3);
}

TEST(GallerySelectionTest, PreviewStepsWrapAroundTheShownList)
{
    QList<MemoImageItem> items;
    for (int n = 0; n < 3; ++n) {
        MemoImageItem item;
        item.url = image(n);
        items.append(item);
    }
    const QList<MemoImageItem> one = items.mid(0, 1);
    const struct
    {
        const char *name;
        QList<MemoImageItem> list;
        std::optional<QUrl> current;
        int delta;
        std::optional<QUrl> result;
    } cases[] = {
        { "next", items, image(0), 1, image(1) },
        { "next from the last wraps", items, image(2), 1, image(0) },
        { "previous from the first wraps", items, image(0), -1, image(2) },
        { "not in the list: the first", items, image(9), -1, image(0) },
        { "nothing shown yet: the first", items, std::nullopt, 1, image(0) },
        { "one image stays", one, image(0), 1, image(0) },
        { "empty list: nothing", {}, image(0), 1, std::nullopt },
    };
    for (const auto &c : cases)
        EXPECT_EQ(MemoImageListing::stepped(c.list, c.current, c.delta), c.result) << c.name;
}

TEST(GallerySelectionTest, CardAndHeaderTexts)
{
    EXPECT_EQ(MemoGalleryTexts::formatChipLabel(QStringLiteral("ALL")), QStringLiteral("全部格式"));
    EXPECT_EQ(MemoGalleryTexts::formatChipLabel(QStringLiteral("WEBP")), QStringLiteral("WEBP"));
    EXPECT_EQ(MemoGalleryTexts::imageCount(37), QStringLiteral("共 37 张图片"));
    EXPECT_EQ(MemoGalleryTexts::selectAllLabel(false, 12), QStringLiteral("全选 (12)"));
    EXPECT_EQ(MemoGalleryTexts::selectAllLabel(true, 12), QStringLiteral("取消全选"));
    EXPECT_EQ(MemoGalleryTexts::selectedCount(3), QStringLiteral("已选 3 张"));
    EXPECT_EQ(MemoGalleryTexts::positionText(3, 12), QStringLiteral("3 / 12"));

    // Twice the square's pixels: sharp for pictures up to 2:1, small enough to cache hundreds.
    const struct
    {
        qreal cardSize;
        qreal ratio;
        int edge;
    } edges[] = { { 110, 1, 220 }, { 140, 1, 280 }, { 260, 1, 520 }, { 140, 2, 560 },
        { 150, 1.25, 375 } };
    for (const auto &e : edges)
        EXPECT_EQ(MemoGalleryTexts::thumbnailEdge(e.cardSize, e.ratio), e.edge) << e.cardSize;

    const QString base = QStringLiteral("发往批量处理");
    EXPECT_EQ(
        MemoGalleryTexts::sendEntryText(base, true, 3), QStringLiteral("发往批量处理 (3 张)"));
    EXPECT_EQ(MemoGalleryTexts::sendEntryText(base, true, 1), base);
    EXPECT_EQ(MemoGalleryTexts::sendEntryText(base, false, 5), base);

    MemoImageItem item;
    item.fileName = QStringLiteral("20240305_090700_abcdef.png");
    EXPECT_EQ(MemoGalleryTexts::cardTitle(item).text, item.fileName);
    EXPECT_TRUE(MemoGalleryTexts::cardTitle(item).elideInMiddle);
    item.memoContent = QString();
    EXPECT_EQ(MemoGalleryTexts::cardTitle(item).text, item.fileName); // present but empty
    item.memoContent = QStringLiteral("第一行\n第二行");
    EXPECT_EQ(MemoGalleryTexts::cardTitle(item).text, QStringLiteral("第一行 第二行"));
    EXPECT_EQ(MemoGalleryTexts::cardTitle(item).tooltip, QStringLiteral("第一行\n第二行"));
    item.memoContent = QStringLiteral("  ");
    EXPECT_EQ(MemoGalleryTexts::cardTitle(item).text, QStringLiteral("  "));
}

} // namespace
