/*
 * Runs the preview modals over a host widget and checks how they close, which body they show and
 * what their labels say. A test writes a file, opens it through the state, waits until the view
 * model has no read in flight, and then builds the modal on that same state. Clicks and keys go to
 * the modal's widgets, while the outcome is mostly read back from the view model. The order
 * matters: a modal shown before the read ends could still be without its content when it is
 * checked.
 */
#include "features/previews/AudioPreviewController.h"
#include "features/previews/PreviewsFeature.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/AudioPreviewModal.h"
#include "features/previews/views/DownloadJsonPreviewModal.h"
#include "features/previews/views/EpubReaderModal.h"
#include "features/previews/views/PdfPreviewModal.h"
#include "features/previews/views/PreviewCardFrame.h"
#include "features/previews/views/SpreadsheetPreviewModal.h"
#include "features/previews/views/TextPreviewModal.h"
#include "features/previews/views/VideoPreviewModal.h"

#include "state/KeloState.h"

#include "core/media/AudioPlayback.h"
#include "core/text/TextEncodingOption.h"
#include "core/ui/MarkdownContentView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/SublimeTextViewer.h"
#include "core/ui/UniversalDataTableView.h"
#include "core/ui/UniversalTableGrid.h"
#include "support/Waiting.h"

#include <QLabel>
#include <QMenu>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

class PreviewModalsTest : public ::testing::Test
{
protected:
    QString file(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        return path;
    }

    // The wait relies on openPreview having counted its read by the time it returns, since a count
    // of zero passes at once. A failed ASSERT leaves only this helper; the calling test goes on.
    void open(PreviewKind kind, const QString &path)
    {
        state.openPreview(kind, path);
        ASSERT_TRUE(TestSupport::waitFor([this] { return previews.readsInFlight() == 0; }));
    }

    // A window-sized host, shown, with the modal over it.
    template<typename Modal> Modal *show() { return place(new Modal(state, &host)); }
    // Takes a modal that is already built, for those whose constructors need more than the state
    // and the host. The host has no layout, so the modal is sized by hand, and it belongs to the
    // host unless a test deletes it.
    template<typename Modal> Modal *place(Modal *modal)
    {
        host.resize(1200, 800);
        modal->setGeometry(host.rect());
        host.show();
        modal->show();
        modal->setFocus();
        EXPECT_TRUE(TestSupport::settle());
        return modal;
    }

    // The host is declared after the state so that it, and any modal left on it, is destroyed
    // first.
    QTemporaryDir folder;
    KeloState state { QList<FeatureModel> { PreviewsFeature::model() } };
    PreviewsViewModel &previews = state.viewModel<PreviewsViewModel>();
    QWidget host;
};

} // namespace

TEST_F(PreviewModalsTest, ABackdropClickClosesAndACardClickDoesNot)
{
    open(PreviewKind::spreadsheet, file(QStringLiteral("a.csv"), "x,y\n1,2\n"));
    auto *modal = show<SpreadsheetPreviewModal>();
    PreviewCardFrame *frame = modal->frame();
    // In a 1200 by 800 frame a centred card starts at (140, 70), and both centres round to (599,
    // 399).
    const QRect card = frame->cardGeometry();
    EXPECT_EQ(card.size(), QSize(920, 660));
    EXPECT_EQ(card.center(), frame->rect().center());

    // Both clicks, near the bottom edge and near the top, are sent to the card itself. Qt passes a
    // mouse event that a widget ignores on to its parent, so a card that did not accept them could
    // close the preview like a backdrop click.
    QTest::mouseClick(
        frame->card(), Qt::LeftButton, {}, QPoint(card.width() / 2, card.height() - 4));
    QTest::mouseClick(frame->card(), Qt::LeftButton, {}, QPoint(30, 5));
    EXPECT_TRUE(previews.isSpreadsheetPreviewModalOpen());
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(previews.isSpreadsheetPreviewModalOpen());
}

// Escape closes a preview whichever of its parts has the focus (a damaged file showing its error
// included); the text and JSON previews have no key that closes them.
TEST_F(PreviewModalsTest, EscapeClosesEveryPreviewButTheTextAndJsonOnes)
{
    // The modal is made by a function rather than stored, so that it is built only after its own
    // file has been opened.
    struct Case
    {
        PreviewKind kind;
        const char *name;
        QByteArray bytes;
        std::function<QWidget *()> show;
        bool escapeCloses = true;
    };
    const QList<Case> cases {
        { PreviewKind::text, "a.txt", "text", [this] { return show<TextPreviewModal>(); }, false },
        { PreviewKind::json, "a.json", "{\"a\": [1, 2]}",
            [this] { return show<DownloadJsonPreviewModal>(); }, false },
        { PreviewKind::spreadsheet, "a.csv", "x,y\n1,2\n",
            [this] { return show<SpreadsheetPreviewModal>(); } },
        { PreviewKind::epub, "a.epub", "not a book", [this] { return show<EpubReaderModal>(); } },
        { PreviewKind::pdf, "a.pdf", "not a pdf", [this] { return show<PdfPreviewModal>(); } },
        // The media previews without a player: no sound or picture is needed here.
        { PreviewKind::audio, "a.mp3", "not audio",
            [this] {
                return place(new AudioPreviewModal(state,
                    std::make_unique<AudioPreviewController>(
                        [] { return std::unique_ptr<AudioPlayback>(); }),
                    &host));
            } },
        { PreviewKind::video, "a.mp4", "not video",
            [this] {
                return place(
                    new VideoPreviewModal(state, VideoPreviewModal::PlaybackFactory(), &host));
            } },
    };
    for (const Case &test : cases) {
        SCOPED_TRACE(test.name);
        open(test.kind, file(QString::fromLatin1(test.name), test.bytes));
        ASSERT_TRUE(previews.isPreviewOpen(test.kind));
        QWidget *modal = test.show();
        // No widget has the application's focus when the window is not active, as can happen on a
        // test machine; the key then goes to the modal itself.
        QWidget *focused = QApplication::focusWidget() ? QApplication::focusWidget() : modal;
        QTest::keyClick(focused, Qt::Key_Escape);
        EXPECT_EQ(previews.isPreviewOpen(test.kind), !test.escapeCloses);
        // The text and JSON previews are still open here, so they are closed by hand before the
        // next round.
        previews.closePreview(test.kind);
        delete modal;
    }
}

TEST_F(PreviewModalsTest, TabsSelectSheetsAndAnIndexOutOfRangeShowsTheFirst)
{
    // Three sheets that tell their summaries apart. The first row is the header: the first sheet
    // has one column and one record, while the third has one column and two records, because its
    // two empty rows count.
    const QByteArray workbook = R"(<?xml version="1.0"?>
<Workbook xmlns="urn:schemas-microsoft-com:office:spreadsheet" xmlns:ss="urn:schemas-microsoft-com:office:spreadsheet">
<Worksheet ss:Name="一"><Table><Row><Cell><Data>a</Data></Cell></Row><Row><Cell><Data>1</Data></Cell></Row></Table></Worksheet>
<Worksheet ss:Name="二"><Table><Row><Cell><Data>b</Data></Cell><Cell><Data>c</Data></Cell></Row></Table></Worksheet>
<Worksheet ss:Name="三"><Table><Row><Cell><Data>d</Data></Cell></Row><Row/><Row/></Table></Worksheet>
</Workbook>)";
    open(PreviewKind::spreadsheet, file(QStringLiteral("book.xls"), workbook));
    auto *modal = show<SpreadsheetPreviewModal>();
    ASSERT_EQ(modal->sheetTabs().size(), 3);
    EXPECT_TRUE(modal->tabStrip()->isVisible());
    EXPECT_EQ(modal->shownBody(), modal->table());
    EXPECT_EQ(modal->summary()->text(), QStringLiteral("当前表: 1 列 · 1 行记录"));

    QTest::mouseClick(modal->sheetTabs().at(2), Qt::LeftButton);
    EXPECT_EQ(previews.selectedSpreadsheetSheetIndex(), 2);
    // Brings the labels up to date at once instead of waiting for the modal to follow the new
    // index.
    modal->refresh();
    EXPECT_EQ(modal->summary()->text(), QStringLiteral("当前表: 1 列 · 2 行记录"));
    EXPECT_EQ(modal->table()->model().title(), QStringLiteral("三"));

    // A one-sheet file has no tab strip; an error wins over tables; a failed read says so.
    open(PreviewKind::spreadsheet, file(QStringLiteral("one.csv"), "x\n1\n"));
    // The same modal now gets a file with a single sheet after the third tab was chosen, so an
    // index of 2 must not leave it without a table.
    modal->refresh();
    EXPECT_EQ(modal->summary()->text(), QStringLiteral("当前表: 1 列 · 1 行记录"));
    EXPECT_FALSE(modal->tabStrip()->isVisible());
}

// A sheet a million columns wide opens, paints and scrolls sideways: no step of the preview goes
// over every column for each column.
TEST_F(PreviewModalsTest, ASheetAMillionColumnsWideOpensAndPaints)
{
    constexpr int kColumns = 1'000'000;
    QByteArray header;
    QByteArray values;
    // The longest header entry, ",c999999", takes 8 bytes and a value takes 2, so neither array
    // has to grow in the loop. The finished file is about 9.9 MB.
    header.reserve(kColumns * 8);
    values.reserve(kColumns * 2);
    for (int i = 0; i < kColumns; ++i) {
        header += (i ? "," : "") + QByteArray("c") + QByteArray::number(i);
        values += i ? ",v" : "v";
    }
    open(PreviewKind::spreadsheet, file(QStringLiteral("wide.csv"), header + "\n" + values + "\n"));
    // Placed as show() places it, given longer to settle on a slow machine.
    auto *modal = new SpreadsheetPreviewModal(state, &host);
    host.resize(1200, 800);
    modal->setGeometry(host.rect());
    host.show();
    modal->show();
    ASSERT_TRUE(TestSupport::settle(60000));
    ASSERT_EQ(modal->shownBody(), modal->table());
    EXPECT_EQ(modal->summary()->text(), QStringLiteral("当前表: 1000000 列 · 1 行记录"));
    UniversalTableGrid *grid = modal->table()->grid();
    // Grabbing paints the widget straight away, so this covers the first columns and the grab
    // after the scroll covers the last ones.
    EXPECT_FALSE(grid->grab().isNull());
    grid->horizontalScrollBar()->setValue(grid->horizontalScrollBar()->maximum());
    EXPECT_GT(grid->horizontalScrollBar()->value(), 0);
    EXPECT_FALSE(grid->grab().isNull());
}

TEST_F(PreviewModalsTest, ASpreadsheetThatFailsShowsTheErrorState)
{
    // This path is never written, so the read itself fails.
    open(PreviewKind::spreadsheet, folder.filePath(QStringLiteral("gone.xlsx")));
    auto *modal = show<SpreadsheetPreviewModal>();
    EXPECT_NE(modal->shownBody(), modal->table());
    // The error body is reached only as a plain widget, so its text is looked for among its
    // labels, nested ones included. Just the start is compared, up to the colon.
    const QList<QLabel *> labels = modal->shownBody()->findChildren<QLabel *>();
    const bool saysWhy = std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
        return label->text().startsWith(QStringLiteral("文件不存在: "));
    });
    EXPECT_TRUE(saysWhy);
    EXPECT_FALSE(modal->summary()->isVisible());
}

TEST_F(PreviewModalsTest, LineCountTextGroupsByTheLocale)
{
    // A fixed locale keeps the comma grouping independent of the machine's settings.
    const QLocale english(QLocale::English, QLocale::UnitedStates);
    // The first count wins when there is one: 12345 is shown and the 3 is ignored. Without it the
    // second count is used, and a zero is still written out.
    EXPECT_EQ(TextPreviewModal::lineCountText(12345, 3, english), QStringLiteral("12,345 行"));
    EXPECT_EQ(
        TextPreviewModal::lineCountText(std::nullopt, 12345, english), QStringLiteral("12,345 行"));
    EXPECT_EQ(TextPreviewModal::lineCountText(std::nullopt, 0, english), QStringLiteral("0 行"));
}

TEST_F(PreviewModalsTest, TheEncodingMenuMarksTheEncodingReadAndSwitchesIt)
{
    open(PreviewKind::text, file(QStringLiteral("notes.txt"), "plain text\n"));
    auto *modal = show<TextPreviewModal>();
    EXPECT_EQ(modal->previewMode(), TextPreviewModal::Mode::code);
    EXPECT_EQ(modal->shownBody(), modal->viewer());
    EXPECT_FALSE(modal->isSoftWrap());
    EXPECT_FALSE(modal->showsLineNumbers());

    QMenu *menu = modal->openEncodingMenu();
    ASSERT_TRUE(menu);
    // Every checked entry is collected, so comparing with a list of one also proves that no second
    // encoding is marked.
    QStringList checked;
    for (QAction *action : menu->actions()) {
        if (action->isChecked())
            checked.append(action->text());
    }
    EXPECT_EQ(checked, QStringList({ TextEncodingOption::utf8().title }));

    for (QAction *action : menu->actions()) {
        if (action->text() == TextEncodingOption::isoLatin1().title)
            action->trigger();
    }
    // The toast is there as soon as the action has run, but the file is read again in the
    // background; the current encoding is checked only once that read is done.
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已切换编码为: 西欧 (ISO Latin 1)"));
    ASSERT_TRUE(TestSupport::waitFor([this] { return previews.readsInFlight() == 0; }));
    EXPECT_EQ(previews.previewingCurrentEncoding(), TextEncodingOption::isoLatin1().encoding);
    menu->close();
}

TEST_F(PreviewModalsTest, MarkdownOpensRenderedAndTheBackdropCloses)
{
    // The upper-case extension must count as Markdown too.
    open(PreviewKind::text, file(QStringLiteral("README.MD"), "# 标题\n\n正文\n"));
    auto *modal = show<TextPreviewModal>();
    EXPECT_TRUE(modal->isMarkdown());
    EXPECT_EQ(modal->previewMode(), TextPreviewModal::Mode::preview);
    EXPECT_NE(modal->shownBody(), modal->viewer());
    modal->setPreviewMode(TextPreviewModal::Mode::code);
    EXPECT_EQ(modal->shownBody(), modal->viewer());
    // The code view holds the source as written, with its heading mark and blank line, not the
    // rendered text.
    EXPECT_EQ(modal->viewer()->text(), QStringLiteral("# 标题\n\n正文\n"));

    QTest::mouseClick(modal->frame(), Qt::LeftButton, {}, QPoint(3, 3));
    EXPECT_FALSE(previews.isTextPreviewModalOpen());
}
