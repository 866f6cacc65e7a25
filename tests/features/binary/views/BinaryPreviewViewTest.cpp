/*
 * Drives the binary preview through real widgets: tests click cells and buttons, or call the
 * model, then compare selection, texts, scroll position and sometimes painted pixels. The fixture
 * feeds the model from memory, so page contents are known byte for byte and no file is needed.
 * Loading is asynchronous, so most steps end with settle() before the view is examined. Selections
 * are indexes within the current 4096-byte page, while go-to input, string offsets and the status
 * line count from the start of the file. The last two tests cover how a preview is opened and left
 * through the application state and its overlays.
 */
#include "features/binary/views/BinaryPreviewView.h"
#include "features/binary/views/BinaryBitView.h"
#include "features/binary/views/BinaryCopyToast.h"
#include "features/binary/views/BinaryFeatureViews.h"
#include "features/binary/views/BinaryHexTable.h"
#include "features/binary/views/BinaryInspectorView.h"
#include "features/binary/views/BinaryStringsList.h"

#include "features/binary/BinaryFeature.h"
#include "features/binary/BinaryPreviewModel.h"
#include "features/downloads/DownloadsFeature.h"
#include "features/downloads/DownloadsViewModel.h"

#include "app/GlobalOverlays.h"
#include "state/KeloState.h"

#include "core/Theme.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/Painting.h"
#include "support/Waiting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The closure keeps its own copy of the content, so it may run after the caller's array is gone.
// The path is ignored. The total size is always reported, and an offset at or past the end leaves
// the data empty without an error.
BinaryPreviewModel::Reader memoryReader(QByteArray content)
{
    return [content](const QString &, qint64 offset, qint64 length) {
        ChunkReadResult result;
        result.totalSize = content.size();
        if (offset < content.size())
            result.data = content.mid(offset, length);
        return result;
    };
}

// Mixes each channel linearly, which is what painting a translucent fill over an opaque one
// yields: 0 returns under and 1 returns over.
QColor blend(const QColor &under, const QColor &over, qreal opacity)
{
    return QColor::fromRgbF(under.redF() + (over.redF() - under.redF()) * opacity,
        under.greenF() + (over.greenF() - under.greenF()) * opacity,
        under.blueF() + (over.blueF() - under.blueF()) * opacity);
}

// Allows 6 steps of 255 per channel, enough for rounding in blending but far less than the gap
// between the fills compared here.
bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) <= 6 && std::abs(a.green() - b.green()) <= 6
        && std::abs(a.blue() - b.blue()) <= 6;
}

// Holds one view at a time as a child of host, which deletes it at the end of the test. The other
// helpers dereference view, so open() has to come first.
class BinaryPreviewViewTest : public ::testing::Test
{
protected:
    BinaryPreviewView *open(const QByteArray &content)
    {
        host.resize(1200, 800);
        view = new BinaryPreviewView(
            new BinaryPreviewModel(BinaryFile { QStringLiteral("x.bin"), QStringLiteral("x.bin"),
                                       QStringLiteral("1 KB") },
                memoryReader(content)),
            &host);
        view->setGeometry(host.rect());
        host.show();
        settle();
        return view;
    }
    // Waits for the data first and for the widgets second, since a finished read is what triggers
    // the repaint. An ASSERT that fails here returns only from this function; the calling test
    // goes on.
    void settle()
    {
        ASSERT_TRUE(TestSupport::waitFor(
            [this] { return !model().isReading() && !model().isStringsLoading(); }));
        ASSERT_TRUE(TestSupport::settle());
    }
    BinaryPreviewModel &model() { return view->model(); }

    // The rectangle of a row in viewport coordinates, the form both the static cell functions and
    // click() work with. It has to be taken again after scrolling, as the row top moves.
    static QRectF band(const BinaryByteRowsView *rows, int row)
    {
        return QRectF(
            0, rows->rowTop(row), rows->viewport()->width(), BinaryByteRowsView::kRowHeight);
    }
    // A scroll area receives its mouse events through the viewport, so the click is sent there and
    // not to the area.
    static void click(QAbstractScrollArea *area, const QPointF &point,
        Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        QTest::mouseClick(area->viewport(), Qt::LeftButton, modifiers, point.toPoint());
    }
    // Sixteen bytes make a row: index 20 is column 4 of row 1. Nothing is scrolled, so the row
    // must already be in sight.
    void clickHex(int index, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
    {
        click(view->hexTable(),
            BinaryHexTable::byteCellRect(index % 16, band(view->hexTable(), index / 16)).center(),
            modifiers);
    }

    QWidget host;
    BinaryPreviewView *view = nullptr;
};

} // namespace

TEST_F(BinaryPreviewViewTest, HexCellsSelectAndShiftExtendFromTheAnchor)
{
    open(QByteArray(64, 'x'));
    EXPECT_EQ(view->shownContent(), view->hexTable());
    // As opened: byte 0 is the anchor, so Shift extends from it.
    clickHex(20, Qt::ShiftModifier);
    EXPECT_EQ(model().selectedRange(), (BinaryByteRange { 0, 20 }));

    clickHex(40);
    // A Shift-click on the character cell of byte 10.
    click(view->hexTable(), BinaryHexTable::charCellRect(10, band(view->hexTable(), 0)).center(),
        Qt::ShiftModifier);
    // The anchor is 40 and the click lies before it, yet the range is stored with the lower index
    // first. The anchor itself stays at 40.
    EXPECT_EQ(model().selectedRange(), (BinaryByteRange { 10, 40 }));
    EXPECT_EQ(model().selectionAnchor(), 40);
    // Extends from the anchor and not from the edge of the old range: the result is 40 to 50, and
    // bytes 10 to 39 drop out.
    clickHex(50, Qt::ShiftModifier);
    EXPECT_EQ(model().selectedRange(), (BinaryByteRange { 40, 50 }));
    settle();
    // Both ends are included: 40 is 0x28, 50 is 0x32, and 50 - 40 + 1 gives 11 bytes.
    EXPECT_EQ(view->inspector()->statusText(),
        QStringLiteral("当前选区: 0x00000028 - 0x00000032 (已选 11 字节)"));
    EXPECT_TRUE(view->inspector()->rangeRow()->isVisible());
    EXPECT_FALSE(view->inspector()->cardsRow()->isVisible());
}

// A search, its steps, a go-to and a string's locate select and highlight the byte where it lies:
// the hex table never scrolls by itself, on the page shown or on another one.
TEST_F(BinaryPreviewViewTest, SearchStepsGoToAndLocateKeepTheScroll)
{
    // Two pages of 4096 bytes. The page 1 matches are placed in reverse order, so a search has to
    // go by position. The zero byte splits page 2 into two strings, the second of which starts at
    // 4096 + 3001.
    QByteArray content(8192, 'x');
    content.replace(4000, 3, "gnu");
    content.replace(2000, 3, "gnu");
    content[4096 + 3000] = '\0';
    open(content);
    BinaryHexTable *table = view->hexTable();
    QScrollBar *bar = table->verticalScrollBar();
    // True only when the whole row lies within the viewport; a partly visible row does not count.
    const auto inSight = [&](int index) {
        const QRectF row = band(table, index / 16);
        return row.top() >= 0 && row.bottom() <= table->viewport()->height();
    };
    // A precondition: if the target were already visible, an unchanged scroll bar would prove
    // nothing.
    ASSERT_FALSE(inSight(2000));
    ASSERT_EQ(bar->value(), 0);
    model().setSearchKeyword(QStringLiteral("gnu"));
    model().performSearch();
    settle();
    EXPECT_EQ(model().selectedRange(), (BinaryByteRange { 2000, 2000 }));
    EXPECT_EQ(bar->value(), 0);
    model().stepSearchMatch(+1);
    settle();
    EXPECT_EQ(model().selectedRange(), (BinaryByteRange { 4000, 4000 }));
    EXPECT_EQ(bar->value(), 0);
    model().clearSearch();

    // Go-to on this page, and on the next one, from a position the user scrolled to.
    bar->setValue(bar->maximum() / 2);
    const int scrolled = bar->value();
    ASSERT_FALSE(inSight(4000));
    model().setGotoOffsetInput(QStringLiteral("4000"));
    model().performGoto();
    settle();
    EXPECT_EQ(model().selectedRange(), (BinaryByteRange { 4000, 4000 }));
    EXPECT_FALSE(inSight(4000));
    EXPECT_EQ(bar->value(), scrolled);
    // The 0x prefix makes the input hexadecimal, so this goes to byte 16; the inputs around it are
    // decimal.
    model().setGotoOffsetInput(QStringLiteral("0x10"));
    model().performGoto();
    settle();
    EXPECT_EQ(bar->value(), scrolled);
    // Offset 8096 falls on page 2, where its index is 8096 - 4096 = 4000. The range therefore
    // looks the same as before, and the page number tells the two apart.
    model().setGotoOffsetInput(QString::number(4096 + 4000));
    model().performGoto();
    settle();
    EXPECT_EQ(model().currentPage(), 2);
    EXPECT_EQ(model().selectedRange(), (BinaryByteRange { 4000, 4000 }));
    EXPECT_EQ(bar->value(), scrolled);

    // A string's locate switches to the hex table, which stays where it was.
    bar->setValue(0);
    model().setViewMode(BinaryViewMode::strings);
    settle();
    BinaryStringsList *strings = view->stringsList();
    ASSERT_EQ(strings->body(), BinaryStringsList::Body::list);
    ASSERT_EQ(model().extractedStrings().size(), 2);
    ASSERT_EQ(model().extractedStrings().at(1).offset, 4096 + 3001);
    // The second string lies at file offset 7097, which is index 3001 of the page still shown,
    // page 2.
    click(strings->rows(), strings->locateButtonRect(1).center());
    settle();
    ASSERT_EQ(view->shownContent(), table);
    EXPECT_EQ(model().selectedRange(), (BinaryByteRange { 3001, 3001 }));
    EXPECT_FALSE(inSight(3001));
    EXPECT_EQ(bar->value(), 0);
}

TEST_F(BinaryPreviewViewTest, BitCellsSelectTheSameWayAndCharactersDoNot)
{
    open(QByteArray(64, 'x'));
    model().setViewMode(BinaryViewMode::binary);
    settle();
    ASSERT_EQ(view->shownContent(), view->bitView());
    BinaryBitView *bits = view->bitView();
    click(bits, BinaryBitView::bitCellRect(3, band(bits, 0)).center());
    EXPECT_EQ(model().selectedRange(), (BinaryByteRange { 3, 3 }));
    // The bit view has eight bytes to a row, so cell 1 of row 1 is byte 9.
    click(bits, BinaryBitView::bitCellRect(1, band(bits, 1)).center(), Qt::ShiftModifier);
    EXPECT_EQ(model().selectedRange(), (BinaryByteRange { 3, 9 }));
    EXPECT_EQ(model().selectionAnchor(), 3);
    // The characters to the right of the bits take no click.
    click(bits,
        QPointF(
            BinaryBitView::bitCellRect(7, band(bits, 0)).right() + 20, band(bits, 0).center().y()));
    EXPECT_EQ(model().selectedRange(), (BinaryByteRange { 3, 9 }));
    // The highest bit comes first, and leading zeros are kept to fill eight digits.
    EXPECT_EQ(BinaryBitView::bits(0x05), QStringLiteral("00000101"));
}

TEST_F(BinaryPreviewViewTest, ShortLastRowsLeaveTheirMissingCellsEmpty)
{
    // Twenty bytes fill one hex row and four cells of the next, so column 3 of row 1 is byte 19
    // and column 4 has no byte. A hit there must give -1, not an index past the data.
    open(QByteArray(20, 'A'));
    BinaryHexTable *hex = view->hexTable();
    ASSERT_EQ(hex->rowCount(), 2);
    const QRectF second = band(hex, 1);
    EXPECT_EQ(hex->indexAt(BinaryHexTable::byteCellRect(3, second).center().toPoint()), 19);
    EXPECT_EQ(hex->indexAt(BinaryHexTable::byteCellRect(4, second).center().toPoint()), -1);
    EXPECT_EQ(hex->indexAt(BinaryHexTable::charCellRect(3, second).center().toPoint()), 19);
    EXPECT_EQ(hex->indexAt(BinaryHexTable::charCellRect(4, second).center().toPoint()), -1);

    // The first row's fifth cell holds text; the second row's is the bare panel, and the divider
    // stands at the same place in both.
    const QImage image = hex->viewport()->grab().toImage();
    // Reports whether a pixel inside the cell differs from the panel colour. The margin of 2 keeps
    // borders and neighbouring paint out. Logical coordinates are used directly as image pixels,
    // which needs a device pixel ratio of 1.
    const auto inked = [&image](const QRectF &cell) {
        const QColor panel = Theme::panelBackground();
        for (int y = int(cell.top()) + 2; y < int(cell.bottom()) - 2; ++y) {
            for (int x = int(cell.left()) + 2; x < int(cell.right()) - 2; ++x) {
                if (!near(image.pixelColor(x, y), panel))
                    return true;
            }
        }
        return false;
    };
    EXPECT_TRUE(inked(BinaryHexTable::byteCellRect(4, band(hex, 0))));
    EXPECT_FALSE(inked(BinaryHexTable::byteCellRect(4, second)));
    EXPECT_FALSE(inked(BinaryHexTable::charCellRect(4, second)));
    const int dividerX = int(BinaryHexTable::dividerX());
    EXPECT_EQ(image.pixelColor(dividerX, int(band(hex, 0).center().y())),
        image.pixelColor(dividerX, int(second.center().y())));

    model().setViewMode(BinaryViewMode::binary);
    settle();
    BinaryBitView *bits = view->bitView();
    // At eight bytes to a row the same data takes three rows, the last again with four cells.
    EXPECT_EQ(bits->rowCount(), 3);
    EXPECT_EQ(bits->indexAt(BinaryBitView::bitCellRect(3, band(bits, 2)).center().toPoint()), 19);
    EXPECT_EQ(bits->indexAt(BinaryBitView::bitCellRect(4, band(bits, 2)).center().toPoint()), -1);
}

TEST_F(BinaryPreviewViewTest, TheSelectionFillWinsOverTheMatchFill)
{
    // The matches start at 2 and 6, so the bytes 2, 3, 6 and 7 are matched, but the search selects
    // only byte 2.
    open(QByteArray("xxABxxABxxxxxxxx"));
    model().setSearchKeyword(QStringLiteral("AB"));
    model().performSearch();
    settle();
    // The first match is selected and anchored; the other matched bytes are yellow.
    ASSERT_EQ(model().selectedRange(), (BinaryByteRange { 2, 2 }));
    BinaryHexTable *hex = view->hexTable();
    const QImage image = hex->viewport()->grab().toImage();
    // Samples near the left edge at half height, where the fill shows and the digits in the middle
    // of the cell do not.
    const auto fillOf = [&](int index) {
        const QRectF cell = BinaryHexTable::byteCellRect(index, band(hex, 0));
        return image.pixelColor(int(cell.left()) + 3, int(cell.center().y()));
    };
    const QColor panel = Theme::panelBackground();
    const QColor yellow = Theme::dynamicColor(QStringLiteral("FFD60A"), QStringLiteral("FFCC00"));
    // Byte 2 is both matched and selected. The expected colour is the accent at 24% straight over
    // the panel, with no yellow mixed in from below.
    EXPECT_TRUE(near(fillOf(2), blend(panel, Theme::accent(), 0.24)))
        << fillOf(2).name().toStdString();
    for (int matched : { 3, 6, 7 })
        EXPECT_TRUE(near(fillOf(matched), blend(panel, yellow, 0.35))) << matched;
    EXPECT_TRUE(near(fillOf(0), panel));
    // Without selection the colour depends on the byte value; the second argument true gives the
    // accent colour whatever the byte is.
    EXPECT_EQ(BinaryHexTable::hexByteColor(0x41, false), Theme::textPrimary());
    EXPECT_EQ(BinaryHexTable::hexByteColor(0xFF, false), colorFromHex(QStringLiteral("E65100")));
    EXPECT_EQ(BinaryHexTable::hexByteColor(0x0A, false), colorFromHex(QStringLiteral("0288D1")));
    EXPECT_EQ(BinaryHexTable::hexByteColor(0xFF, true), Theme::accent());
}

TEST_F(BinaryPreviewViewTest, StringsLocateTheirFirstByteOnThePageShownAndCopyTheirText)
{
    // Zero bytes are not printable, so each page holds exactly the one string placed in it.
    QByteArray content(8192, '\0');
    content.replace(10, 5, "hello");
    content.replace(4096 + 100, 6, "world!");
    open(content);
    model().setViewMode(BinaryViewMode::strings);
    settle();
    BinaryStringsList *strings = view->stringsList();
    ASSERT_EQ(view->shownContent(), strings);
    EXPECT_EQ(strings->body(), BinaryStringsList::Body::list);
    EXPECT_EQ(strings->countText(), QStringLiteral("共提取 1 条字符串"));
    // Taken before the click to show that locating on the page already loaded switches the view
    // and selects without starting another read.
    const qint64 reads = model().readsStarted();
    click(strings->rows(), strings->locateButtonRect(0).center());
    EXPECT_EQ(model().viewMode(), BinaryViewMode::hex);
    EXPECT_EQ(model().selectedRange(), (BinaryByteRange { 10, 10 }));
    EXPECT_EQ(model().selectionAnchor(), 10);
    EXPECT_EQ(model().readsStarted(), reads);

    // Page 2: the string there is located at its index in that page.
    model().goToNextPage();
    settle();
    // Locating went back to the hex table, so the strings view has to be chosen again for page 2.
    model().setViewMode(BinaryViewMode::strings);
    settle();
    ASSERT_EQ(model().extractedStrings().size(), 1);
    click(strings->rows(), strings->copyButtonRect(0).center());
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("world!"));
    EXPECT_EQ(model().copyToastMessage(), QStringLiteral("已复制字符串"));
    click(strings->rows(), strings->locateButtonRect(0).center());
    EXPECT_EQ(model().currentPage(), 2);
    // The selection is the index in the page, 100, while the status line adds the start of the
    // page: 4096 + 100 is 0x1064.
    EXPECT_EQ(model().selectedRange(), (BinaryByteRange { 100, 100 }));
    settle();
    EXPECT_EQ(view->inspector()->statusText(), QStringLiteral("当前光标: 0x00001064"));
}

TEST_F(BinaryPreviewViewTest, APageWithoutStringsShowsTheEmptyState)
{
    open(QByteArray(64, '\0'));
    model().setViewMode(BinaryViewMode::strings);
    // Checked before settle() on purpose: the strings are extracted asynchronously, so the list
    // must show loading first and not claim that there are none.
    EXPECT_EQ(view->stringsList()->body(), BinaryStringsList::Body::loading);
    settle();
    EXPECT_EQ(view->stringsList()->body(), BinaryStringsList::Body::empty);
    EXPECT_EQ(view->stringsList()->countText(), QStringLiteral("共提取 0 条字符串"));
}

TEST_F(BinaryPreviewViewTest, TheCopyToastEndsWithTheTimerOfTheCopyThatShowedItsMessage)
{
    open(QByteArray("MZ\x90\0\x03\0\0\0", 8));
    QList<std::function<void()>> timers;
    // Collects the timers instead of running them, so the test decides when each one fires and
    // need not wait 1.8 seconds. The list is captured by reference, so copies may be made only
    // while this test body runs.
    model().setToastScheduler([&timers](int ms, std::function<void()> work) {
        EXPECT_EQ(ms, 1800);
        timers.append(std::move(work));
    });

    view->copyDumpButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), model().pageHexDump());
    // The second copy has the same text but still schedules a timer of its own, which gives two in
    // the list.
    view->copyDumpButton()->click();
    settle();
    EXPECT_TRUE(view->copyToast()->isShowing());
    EXPECT_EQ(view->copyToast()->message(), QStringLiteral("已复制当前页 Hex Dump"));
    ASSERT_EQ(timers.size(), 2);
    // The first copy's timer finds the same message and hides it.
    timers.takeFirst()();
    EXPECT_FALSE(model().copyToastMessage());
    settle();
    EXPECT_FALSE(view->copyToast()->isShowing());
    // With the message already gone, the second timer finds nothing to hide and changes nothing.
    timers.takeFirst()();
    EXPECT_FALSE(model().copyToastMessage());

    // A newer message outlives the older copy's timer.
    view->copyDumpButton()->click();
    settle();
    // Byte 0 is selected as opened, and M is 0x4D. The message now differs from the one the older
    // timer was made for.
    view->inspector()->copyByteHexButton()->click();
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("4D"));
    EXPECT_EQ(model().copyToastMessage(), QStringLiteral("已复制字节 Hex: 4D"));
    timers.takeFirst()();
    EXPECT_EQ(model().copyToastMessage(), QStringLiteral("已复制字节 Hex: 4D"));
    timers.takeFirst()();
    EXPECT_FALSE(model().copyToastMessage());

    // Empty text is put on the clipboard too.
    model().copyToPasteboard(QString(), QStringLiteral("空"));
    EXPECT_TRUE(QGuiApplication::clipboard()->text().isEmpty());
}

TEST_F(BinaryPreviewViewTest, TheHeaderShowsTheKindAndItsMagicBytes)
{
    open(QByteArray("\x89PNG\r\n\x1A\n", 8) + QByteArray(100, '\0'));
    ASSERT_TRUE(view->signatureBadge()->isVisible());
    // A reference into the model, good only until the view is deleted further down.
    const FileSignatureInfo &png = *model().detectedSignature();
    EXPECT_EQ(view->signatureBadge()->toolTip(),
        png.description + QStringLiteral("\n魔数特征: ") + png.signatureHex);
    EXPECT_EQ(view->fileName()->text(), QStringLiteral("x.bin"));
    EXPECT_EQ(view->modeSwitch()->width(), 320);
    // Segment 1 is the second one in the switch and selects the bit view.
    QTest::mouseClick(
        view->modeSwitch(), Qt::LeftButton, Qt::NoModifier, view->modeSegmentRect(1).center());
    EXPECT_EQ(model().viewMode(), BinaryViewMode::binary);

    // open() only overwrites the pointer, so without this the first view would stay alive as a
    // child of host beside the new one.
    delete view;
    open(QByteArray(100, 'q'));
    EXPECT_FALSE(view->signatureBadge()->isVisible());
}

// Runs without the fixture, because the preview has to be built by the overlays from the state,
// with a real file of 10000 bytes that spans three pages.
TEST(BinaryPreviewOpening, EscBackAndCloseLeaveAndTheNextOpeningStartsFresh)
{
    QTemporaryDir home;
    const QString path = home.filePath(QStringLiteral("data.bin"));
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(10000, 'z'));
    file.close();

    KeloState state { QList<FeatureModel> { BinaryFeature::model() } };
    QWidget host;
    host.resize(1200, 800);
    host.show();
    GlobalOverlays overlays(state, &host, nullptr, BinaryFeatureViews::feature().overlays);
    state.setSelectedNav(NavSection::downloads);

    // Opening changes only the state; sync() then turns that into a widget, which is the last
    // overlay presented. The checks are EXPECTs because the lambda returns a value, so callers
    // must test the result for null.
    const auto openPreview = [&]() -> BinaryPreviewView * {
        state.openBinaryPreview({ path, QStringLiteral("data.bin"), QStringLiteral("9.8 KB") });
        overlays.sync();
        const QList<QWidget *> shown = overlays.presentedOverlays();
        auto *view = shown.isEmpty() ? nullptr : qobject_cast<BinaryPreviewView *>(shown.last());
        EXPECT_TRUE(view);
        if (view) {
            EXPECT_TRUE(TestSupport::waitFor([view] { return !view->model().isReading(); }));
        }
        return view;
    };
    const QList<std::function<void(BinaryPreviewView &)>> leaves {
        [](BinaryPreviewView &view) { QTest::keyClick(&view, Qt::Key_Escape); },
        [](BinaryPreviewView &view) { view.backButton()->click(); },
        [](BinaryPreviewView &view) { view.closeButton()->click(); },
    };
    // Each round leaves with page, mode and selection changed, so anything carried over would
    // break the checks at the start of the next round.
    for (const auto &leave : leaves) {
        BinaryPreviewView *view = openPreview();
        ASSERT_TRUE(view);
        // As opened: page 1, byte 0 selected.
        EXPECT_EQ(view->model().currentPage(), 1);
        EXPECT_EQ(view->model().selectedRange(), (BinaryByteRange { 0, 0 }));
        EXPECT_EQ(view->model().viewMode(), BinaryViewMode::hex);
        view->model().goToNextPage();
        view->model().setViewMode(BinaryViewMode::binary);
        view->model().selectByte(7, false);
        leave(*view);
        // Leaving clears the state at once, and sync() then takes the overlay away. The view
        // should not be touched after that.
        EXPECT_FALSE(state.binaryPreview());
        overlays.sync();
        EXPECT_TRUE(overlays.presentedOverlays().isEmpty());
    }

    // Shown only over the downloads section.
    ASSERT_TRUE(openPreview());
    // Changing the section hides the preview but does not close it: the state keeps it, and
    // returning to downloads shows it again without another call to open it.
    state.setSelectedNav(NavSection::memos);
    overlays.sync();
    EXPECT_TRUE(overlays.presentedOverlays().isEmpty());
    state.setSelectedNav(NavSection::downloads);
    overlays.sync();
    EXPECT_EQ(overlays.presentedOverlays().size(), 1);
}

// No file needs to exist at this path, since only the state is checked and no overlay is built to
// read it.
TEST(BinaryPreviewOpening, TheDownloadsViewModelHandsItsItemToTheState)
{
    KeloState state { QList<FeatureModel> { DownloadsFeature::model(), BinaryFeature::model() } };
    DownloadsViewModel &downloads = state.viewModel<DownloadsViewModel>();
    DownloadItem item;
    item.id = QStringLiteral("/tmp/data.bin");
    item.url = QUrl::fromLocalFile(item.id);
    item.name = QStringLiteral("data.bin");
    item.fileSize = 2048;
    downloads.openPreview(item, DownloadPreviewModal::binary);
    ASSERT_TRUE(state.binaryPreview());
    EXPECT_EQ(state.binaryPreview()->path, QStringLiteral("/tmp/data.bin"));
    EXPECT_EQ(state.binaryPreview()->name, QStringLiteral("data.bin"));
    EXPECT_EQ(state.binaryPreview()->sizeText, item.formattedSize());
    // A binary preview lives in the shared state alone; the downloads view model does not also
    // count it as one of its own open previews.
    EXPECT_FALSE(downloads.isPreviewOpen(DownloadPreviewModal::binary));
}
