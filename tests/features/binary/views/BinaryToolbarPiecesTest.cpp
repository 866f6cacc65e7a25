/*
 * Drives the widgets of the binary preview's toolbar, its key handling and its error view against
 * a real BinaryPreviewModel whose reader serves bytes from memory. The widgets hold no data of
 * their own: a click or key changes the model, and the checks look both at the model and at what
 * the widget then shows. Page reads finish later, so a test calls settle() after a step that
 * starts one and before it looks at the result. The model belongs to the fixture and the widgets
 * are locals of the test body, so the widgets go first.
 */
#include "features/binary/views/BinaryGotoPopover.h"
#include "features/binary/views/BinaryPageStateViews.h"
#include "features/binary/views/BinaryPagerPieces.h"
#include "features/binary/views/BinaryPreviewKeys.h"
#include "features/binary/views/BinarySearchRow.h"

#include "features/binary/BinaryPreviewModel.h"

#include "core/ui/PaintedButton.h"
#include "support/Waiting.h"

#include <QAbstractButton>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each read answers from a copy of the bytes held in the lambda. mid() cuts a read at the end:
// with 5000 bytes, offset 4096 and length 4096 give 904 bytes. An offset at or past the end gives
// no data but still the total size.
BinaryPreviewModel::Reader toolbarMemoryReader(QByteArray content)
{
    return [content](const QString &, qint64 offset, qint64 length) {
        ChunkReadResult result;
        result.totalSize = content.size();
        if (offset < content.size())
            result.data = content.mid(offset, length);
        return result;
    };
}

class BinaryToolbarPieces : public ::testing::Test
{
protected:
    void open(const QByteArray &content)
    {
        model = std::make_unique<BinaryPreviewModel>(
            BinaryFile { QStringLiteral("x.bin"), QStringLiteral("x.bin"), QString() },
            toolbarMemoryReader(content));
        model->previewAppeared();
        settle();
    }
    void settle()
    {
        // Both conditions are needed, because the strings are loaded apart from the page read and
        // may still be running when it ends. ASSERT_TRUE requires the enclosing function to return
        // void.
        ASSERT_TRUE(TestSupport::waitFor(
            [&] { return !model->isReading() && !model->isStringsLoading(); }));
    }

    std::unique_ptr<BinaryPreviewModel> model;
};

QByteArray fileWithMzOnPage2()
{
    // At 4096 bytes a page this makes two pages, the second with only 904 bytes, so the short last
    // page is tested as well.
    QByteArray content(5000, '\0');
    content.replace(4096 + 10, 2, "MZ");
    return content;
}

} // namespace

TEST_F(BinaryToolbarPieces, SearchRowSearchesOnReturnAndStepsThroughMatches)
{
    // The length must be given: without it the array would end at the zero byte and hold one MZ
    // instead of two, at offsets 0 and 3.
    open(QByteArray("MZ\0MZ", 5));
    BinarySearchRow row(*model);
    // Without this the isVisible() checks mean nothing, since a child of a window that is not
    // shown is never visible.
    row.show();
    EXPECT_EQ(row.field()->placeholderText(), QStringLiteral("搜索文本 (ASCII)..."));
    EXPECT_FALSE(row.clearButton()->isVisible());

    row.modeButton()->click();
    EXPECT_TRUE(model->isSearchHexMode());
    EXPECT_EQ(row.field()->placeholderText(), QStringLiteral("搜索 Hex (如 4D 5A)..."));
    EXPECT_EQ(
        row.modeButton()->toolTip(), QStringLiteral("当前为十六进制搜索模式，点击切换为文本搜索"));

    // Typing alone does not search.
    QTest::keyClicks(row.field(), QStringLiteral("4d 5a"));
    EXPECT_EQ(model->searchMatchCount(), 0);
    EXPECT_TRUE(row.clearButton()->isVisible());
    EXPECT_FALSE(row.counter()->isVisible());
    QTest::keyClick(row.field(), Qt::Key_Return);
    EXPECT_TRUE(row.counter()->isVisible());
    EXPECT_EQ(row.counter()->text(), QStringLiteral("1/2"));
    row.nextButton()->click();
    // The second match starts at byte 3. Only its first byte is selected, and both ends of a range
    // are inclusive.
    EXPECT_EQ(model->selectedRange(), (BinaryByteRange { 3, 3 }));
    row.previousButton()->click();
    EXPECT_EQ(row.counter()->text(), QStringLiteral("1/2"));

    row.clearButton()->click();
    EXPECT_TRUE(row.field()->text().isEmpty());
    EXPECT_FALSE(row.counter()->isVisible());
    EXPECT_FALSE(row.clearButton()->isVisible());
    // Clearing the search leaves the selection where the last step put it, on the first match.
    EXPECT_EQ(model->selectedRange(), (BinaryByteRange { 0, 0 }));
}

TEST_F(BinaryToolbarPieces, PagerPageFieldAndPageSizeMenu)
{
    open(fileWithMzOnPage2());
    BinaryPager pager(*model);
    BinaryOffsetRangeLabel range(*model);
    BinaryPageSizeMenu sizes(*model);
    EXPECT_FALSE(pager.firstButton()->isEnabled());
    EXPECT_FALSE(pager.previousButton()->isEnabled());
    EXPECT_TRUE(pager.nextButton()->isEnabled());
    EXPECT_EQ(pager.pageCount()->text(), QStringLiteral("/ 2"));
    EXPECT_EQ(range.rangeText(), QStringLiteral("0x00000000 - 0x00000FFF"));
    EXPECT_EQ(range.countsText(), QStringLiteral("(4096 字节 / 共 5000 字节)"));

    // The typed digit must replace the old page number, not be added to it.
    pager.pageField()->selectAll();
    QTest::keyClicks(pager.pageField(), QStringLiteral("2"));
    QTest::keyClick(pager.pageField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(model->currentPage(), 2);
    EXPECT_FALSE(pager.nextButton()->isEnabled());
    EXPECT_FALSE(pager.lastButton()->isEnabled());
    EXPECT_TRUE(pager.firstButton()->isEnabled());
    // The last address is inclusive and stops at the file's end, not the page's: 5000 - 1 = 4999 =
    // 0x1387.
    EXPECT_EQ(range.rangeText(), QStringLiteral("0x00001000 - 0x00001387"));

    // A page number out of range is put back.
    pager.pageField()->selectAll();
    QTest::keyClicks(pager.pageField(), QStringLiteral("9"));
    QTest::keyClick(pager.pageField(), Qt::Key_Return);
    EXPECT_EQ(pager.pageField()->text(), QStringLiteral("2"));

    QMenu *menu = sizes.button()->openMenu();
    ASSERT_TRUE(menu);
    QStringList labels;
    for (QAction *action : menu->actions())
        labels << action->text();
    // A row stands for 16 bytes, so 1 KB is 1024 / 16 = 64 rows.
    EXPECT_EQ(labels,
        QStringList(
            { "1 KB (64行)", "2 KB (128行)", "4 KB (256行)", "8 KB (512行)", "16 KB (1024行)" }));
    EXPECT_TRUE(menu->actions()[2]->isChecked());
    menu->actions()[0]->trigger();
    menu->close();
    settle();
    EXPECT_EQ(model->pageSize(), PageSizeOption::kb1);
    // 5000 / 1024 is 4.9, rounded up to 5 pages. The page number is kept and not the offset:
    // offset 4096, where the old page 2 began, would now be on page 5.
    EXPECT_EQ(pager.pageCount()->text(), QStringLiteral("/ 5"));
    EXPECT_EQ(model->currentPage(), 2);

    pager.firstButton()->click();
    settle();
    EXPECT_EQ(model->currentPage(), 1);
    pager.lastButton()->click();
    settle();
    EXPECT_EQ(model->currentPage(), 5);
}

TEST_F(BinaryToolbarPieces, GotoPopoverJumpsOrStaysOpen)
{
    open(fileWithMzOnPage2());
    QWidget window;
    window.resize(600, 300);
    auto *anchor = new QLabel(QStringLiteral("跳转偏移"), &window);
    window.show();
    BinaryGotoPopover popover(*model, &window);
    popover.openFor(anchor);
    ASSERT_TRUE(popover.isVisible());
    EXPECT_TRUE(model->isGotoPopoverOpen());

    // 5000 is one past the last valid offset, 4999. The refused text stays in the field to be
    // corrected.
    QTest::keyClicks(popover.field(), QStringLiteral("5000"));
    QTest::keyClick(popover.field(), Qt::Key_Return);
    EXPECT_TRUE(popover.isVisible());
    EXPECT_EQ(popover.field()->text(), QStringLiteral("5000"));

    popover.field()->clear();
    QTest::keyClicks(popover.field(), QStringLiteral("4999"));
    popover.goButton()->click();
    EXPECT_FALSE(popover.isVisible());
    EXPECT_FALSE(model->isGotoPopoverOpen());
    settle();
    EXPECT_EQ(model->currentPage(), 2);
    // The selection counts from the start of the page: 4999 - 4096 = 903.
    EXPECT_EQ(model->selectedRange(), (BinaryByteRange { 903, 903 }));

    // Closed from outside, the text stays for the next opening.
    popover.openFor(anchor);
    EXPECT_TRUE(popover.field()->text().isEmpty());
    QTest::keyClicks(popover.field(), QStringLiteral("0x1"));
    popover.hide();
    EXPECT_FALSE(model->isGotoPopoverOpen());
    popover.openFor(anchor);
    EXPECT_EQ(popover.field()->text(), QStringLiteral("0x1"));
}

TEST_F(BinaryToolbarPieces, KeysReachThePreviewFromAField)
{
    open(QByteArray(8192, 'x'));
    QWidget page;
    auto *field = new QLineEdit(QStringLiteral("typed"), &page);
    installBinaryPreviewKeys(&page, *model);
    page.show();
    page.activateWindow();
    field->setFocus();
    QSignalSpy closing(model.get(), &BinaryPreviewModel::closeRequested);

    // The key goes to the field, yet the page's handler takes it: all 4096 bytes of the page are
    // selected and none of the field's text.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    EXPECT_EQ(model->selectedRange(), (BinaryByteRange { 0, 4095 }));
    EXPECT_TRUE(field->selectedText().isEmpty());

    model->selectByte(3, false);
    // With Shift added it is no longer the select-all key, so the single byte chosen before stays
    // selected.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
    EXPECT_EQ(model->selectedRange(), (BinaryByteRange { 3, 3 }));

    QTest::keyClick(field, Qt::Key_PageDown);
    settle();
    EXPECT_EQ(model->currentPage(), 2);
    // One read for opening and one for the page turn; changing the selection reads nothing.
    EXPECT_EQ(model->readsStarted(), 2);

    QTest::keyClick(field, Qt::Key_Escape);
    EXPECT_EQ(closing.count(), 1);
    EXPECT_EQ(field->text(), QStringLiteral("typed"));
}

TEST_F(BinaryToolbarPieces, ErrorViewReloadsTheSamePage)
{
    model = std::make_unique<BinaryPreviewModel>(
        BinaryFile { QStringLiteral("gone"), QStringLiteral("gone"), QString() },
        [](const QString &, qint64, qint64) {
            ChunkReadResult result;
            result.errorMessage = QStringLiteral("无法获取文件属性");
            return result;
        });
    model->previewAppeared();
    settle();
    BinaryErrorView error(*model);
    BinaryLoadingView loading;
    EXPECT_EQ(error.message(), QStringLiteral("无法获取文件属性"));
    error.reloadButton()->click();
    // Checked before settle(): the click itself puts the model into loading, while the result
    // comes later.
    EXPECT_TRUE(model->isLoading());
    settle();
    EXPECT_EQ(model->readsStarted(), 2);
    EXPECT_EQ(error.message(), QStringLiteral("无法获取文件属性"));
}
