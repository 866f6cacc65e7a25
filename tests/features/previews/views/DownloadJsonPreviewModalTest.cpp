// The JSON preview over the window: the content each state shows, the tree's painting by state
// with hover and clicks, the copy buttons, the footer, the table picker and closing.
#include "features/previews/views/DownloadJsonPreviewModal.h"
#include "features/previews/JsonPreviewSession.h"
#include "features/previews/PreviewsFeature.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/JsonTreeListView.h"
#include "features/previews/views/PreviewCardFrame.h"
#include "features/previews/views/PreviewPieces.h"

#include "state/KeloState.h"

#include "core/ui/PaintedButton.h"
#include "core/ui/SublimeTextViewer.h"
#include "core/ui/UniversalDataTableView.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

#include <gtest/gtest.h>

namespace {

// Writes a JSON text to a file, opens it through the state and shows the modal over the host. The
// tests then change the session or click the widgets, refresh, and check which content the modal
// has chosen.
class DownloadJsonPreviewModalTest : public ::testing::Test
{
protected:
    // Opens the file and shows the modal over a window-sized host once it has loaded.
    DownloadJsonPreviewModal *show(const QString &name, const QByteArray &bytes)
    {
        const QString path = folder.filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write(bytes);
        out.close();
        state.openPreview(PreviewKind::json, path);
        host.resize(1200, 800);
        auto *modal = new DownloadJsonPreviewModal(state, &host);
        modal->setGeometry(host.rect());
        host.show();
        modal->show();
        // Three stages must all be over: the view model's reading of the file, the session's
        // loading and its parsing. Checking only one could let a test start between two stages.
        EXPECT_TRUE(TestSupport::waitFor([&] {
            return previews.readsInFlight() == 0 && modal->session().loadsInFlight() == 0
                && !modal->session().isParsing();
        }));
        // Brings the widgets up to the loaded session before a test looks at them.
        modal->refresh();
        EXPECT_TRUE(TestSupport::settle());
        return modal;
    }

    QTemporaryDir folder;
    KeloState state { QList<FeatureModel> { PreviewsFeature::model() } };
    PreviewsViewModel &previews = state.viewModel<PreviewsViewModel>();
    // Declared last and so destroyed first, while the state its modals work on is still there.
    QWidget host;
};

} // namespace

TEST_F(DownloadJsonPreviewModalTest, TheContentFollowsTheStateAndTheModes)
{
    // The "rows" array of objects is what gives the table mode something to show; without one it
    // falls back to a notice.
    DownloadJsonPreviewModal *modal
        = show(QStringLiteral("a.json"), R"({"rows": [{"id": 1}, {"id": 2}], "name": "x"})");
    EXPECT_EQ(modal->frame()->cardGeometry().size(), QSize(960, 680));
    EXPECT_EQ(modal->shownContent(), modal->treeList());
    struct Case
    {
        int segment;
        JsonPreviewViewMode mode;
    };
    // Tree comes last because the modal starts in it: clicking its segment first would change
    // nothing and so prove nothing.
    for (const Case &each :
        QList<Case> { { 1, JsonPreviewViewMode::code }, { 2, JsonPreviewViewMode::table },
            { 3, JsonPreviewViewMode::stats }, { 0, JsonPreviewViewMode::tree } }) {
        QTest::mouseClick(modal->modeSegments().at(each.segment), Qt::LeftButton);
        modal->refresh();
        EXPECT_EQ(modal->session().viewMode(), each.mode);
    }
    // The modes are now set on the session instead of by clicks, to check which widget the modal
    // shows for each.
    modal->session().selectViewMode(JsonPreviewViewMode::code);
    modal->refresh();
    // The code viewer is recognised by its type: the cast gives null for another kind of widget.
    EXPECT_TRUE(qobject_cast<SublimeTextViewer *>(modal->shownContent()));
    modal->session().selectViewMode(JsonPreviewViewMode::table);
    modal->refresh();
    EXPECT_EQ(modal->shownContent(), modal->table());
    modal->session().selectViewMode(JsonPreviewViewMode::stats);
    modal->refresh();
    EXPECT_EQ(modal->shownContent(), modal->statisticsView());
}

TEST_F(DownloadJsonPreviewModalTest, ATableOfNoArrayOfObjectsSaysSoAndLeadsBackToTheTree)
{
    // There is an array here, but of numbers, so it cannot become a table.
    DownloadJsonPreviewModal *modal
        = show(QStringLiteral("plain.json"), R"({"a": 1, "b": [1, 2]})");
    modal->session().selectViewMode(JsonPreviewViewMode::table);
    modal->refresh();
    ASSERT_EQ(modal->shownContent(), modal->tableEmptyView());
    QStringList texts;
    for (const QLabel *label : modal->tableEmptyView()->findChildren<QLabel *>())
        texts << label->text();
    EXPECT_TRUE(texts.contains(QStringLiteral("当前 JSON 中未发现对象数组结构")))
        << texts.join('|').toStdString();
    // Searched in the joined text, as the sentence may be only a part of a longer label.
    EXPECT_TRUE(
        texts.join(QString()).contains(QStringLiteral("建议使用「树状大纲」或「源码格式化」浏览")));
    // The wrapped hint is as high as its lines at its own width, at most 420 wide, centred.
    QLabel *hint = nullptr;
    // The hint is told apart from the other labels by its word wrap.
    for (QLabel *label : modal->tableEmptyView()->findChildren<QLabel *>()) {
        if (label->wordWrap())
            hint = label;
    }
    ASSERT_TRUE(hint);
    EXPECT_EQ(hint->width(), 420);
    EXPECT_GE(hint->height(), hint->heightForWidth(hint->width()));
    // At least two lines high, so the text really wraps; with a single line the height check above
    // would mean little.
    EXPECT_GE(hint->heightForWidth(hint->width()), 2 * hint->fontMetrics().height());
    const int middle = modal->tableEmptyView()->width() / 2;
    // One pixel is allowed for rounding: in a view 960 wide, a hint covering 270 to 689 has its
    // centre at 479, while half the width is 480.
    EXPECT_LE(std::abs(hint->geometry().center().x() - middle), 1);
    TestSupport::saveScreenshot(modal, QStringLiteral("json-table-empty"));
    const QList<PaintedButton *> buttons = modal->tableEmptyView()->findChildren<PaintedButton *>();
    ASSERT_EQ(buttons.size(), 1);
    QTest::mouseClick(buttons.first(), Qt::LeftButton);
    // No refresh is called after the click: the modal has to follow the button by itself.
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return modal->session().viewMode() == JsonPreviewViewMode::tree; }));
    EXPECT_EQ(modal->shownContent(), modal->treeList());
}

TEST_F(DownloadJsonPreviewModalTest, ABrokenFileShowsTheErrorUntilTheSourceIsChosen)
{
    // The key has no value, so the text cannot be parsed.
    DownloadJsonPreviewModal *modal = show(QStringLiteral("b.json"), "{\"a\": }");
    EXPECT_EQ(modal->shownContent(), modal->errorView());
    modal->session().selectViewMode(JsonPreviewViewMode::code);
    modal->refresh();
    EXPECT_TRUE(
        qobject_cast<SublimeTextViewer *>(modal->shownContent())); // code mode shows the text
    // Choosing the code mode by its selector does not dismiss the error: back in the tree mode it
    // shows again.
    modal->session().selectViewMode(JsonPreviewViewMode::tree);
    modal->refresh();
    EXPECT_EQ(modal->shownContent(), modal->errorView());
    // This call, unlike the plain mode selection above, dismisses the error for good, so that
    // returning to the tree no longer shows it.
    modal->session().switchToCodeMode();
    modal->session().selectViewMode(JsonPreviewViewMode::tree);
    modal->refresh();
    EXPECT_NE(modal->shownContent(), modal->errorView());
}

// A file past what the preview reads has no page of its own: the error view shows its cause.
TEST_F(DownloadJsonPreviewModalTest, AFileTooLargeShowsTheErrorView)
{
    // With the brackets and quotes the file is 25,000,005 bytes. It is valid JSON, so the error
    // can only come from its size.
    DownloadJsonPreviewModal *modal
        = show(QStringLiteral("big.json"), "[\"" + QByteArray(25'000'001, 'x') + "\"]");
    EXPECT_EQ(modal->shownContent(), modal->errorView());
    const QList<QLabel *> labels = modal->errorView()->findChildren<QLabel *>();
    EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [](const QLabel *label) {
        return label->text().startsWith(QStringLiteral("文件超过 25 MB"));
    }));
}

TEST_F(DownloadJsonPreviewModalTest, RowsPaintSelectedOverMatchedOverHovered)
{
    DownloadJsonPreviewModal *modal
        = show(QStringLiteral("c.json"), R"({"alpha": "one", "beta": "two", "gamma": {"k": 1}})");
    JsonTreeListView *tree = modal->treeList();
    QWidget *viewport = tree->viewport();
    using Fill = JsonTreeListView::Fill;
    // Rows: $, alpha, beta, gamma, gamma.k.
    const QPoint beta = tree->rowRect(2).center().toPoint();
    QTest::mouseMove(viewport, beta);
    EXPECT_EQ(tree->hoveredRow(), 2);
    EXPECT_EQ(tree->fillOf(2), Fill::hovered);
    // "two" is the value of beta, so the row is now matched and hovered at once, and the match
    // wins.
    modal->session().setSearchText(QStringLiteral("two"));
    tree->refresh();
    EXPECT_EQ(tree->fillOf(2), Fill::matched);
    // The row is now hovered, matched and selected together, and the selection wins.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, beta);
    EXPECT_EQ(tree->fillOf(2), Fill::selected);
    EXPECT_EQ(modal->session().selectedNode()->fullPath(), QStringLiteral("$.beta"));
    modal->refresh();
    EXPECT_EQ(modal->footerPath()->text(), QStringLiteral("$.beta"));
    // Row 1 is alpha, which is neither matched, selected nor under the pointer.
    EXPECT_EQ(tree->fillOf(1), Fill::none);

    // The chevron toggles without selecting; a leaf shows three copy buttons, a container two.
    QTest::mouseClick(viewport, Qt::LeftButton, {}, tree->chevronRect(3).center().toPoint());
    tree->refresh();
    // Five rows become four: folding gamma hides gamma.k.
    EXPECT_EQ(modal->session().flattenedRows().size(), 4u);
    EXPECT_EQ(modal->session().selectedNode()->fullPath(), QStringLiteral("$.beta"));
    EXPECT_EQ(tree->copyButtons(2).size(), 3);
    EXPECT_EQ(tree->copyButtons(3).size(), 2);
}

TEST_F(DownloadJsonPreviewModalTest, CopyButtonsPutTheirTextOnTheClipboard)
{
    DownloadJsonPreviewModal *modal = show(QStringLiteral("d.json"), R"({"s": "v"})");
    JsonTreeListView *tree = modal->treeList();
    QWidget *viewport = tree->viewport();
    QTest::mouseMove(viewport, tree->rowRect(1).center().toPoint());
    // Pairs whose second part is the button's rectangle in the viewport, where the clicks below
    // are aimed.
    const auto buttons = tree->copyButtons(1);
    ASSERT_EQ(buttons.size(), 3);
    struct Case
    {
        int button;
        const char *text;
        const char *toast;
    };
    // The buttons give, in this order, the path, the value and the JSON text. For a string the
    // last two differ by the quotes: v against "v".
    for (const Case &each : QList<Case> { { 0, "$.s", "已复制 JSONPath 路径" },
             { 1, "v", "已复制 节点值" }, { 2, "\"v\"", "已复制 子树 JSON" } }) {
        QTest::mouseClick(
            viewport, Qt::LeftButton, {}, buttons.at(each.button).second.center().toPoint());
        EXPECT_EQ(QGuiApplication::clipboard()->text(), QString::fromUtf8(each.text));
        EXPECT_EQ(state.toastMessage(), QString::fromUtf8(each.toast));
    }
    EXPECT_FALSE(modal->session().selectedNode().has_value()); // copying does not select
    modal->refresh();
    EXPECT_TRUE(modal->session().isCopied());
    // With nothing selected the footer stands for the root, so a click on it copies "$".
    QTest::mouseClick(modal->footerPath(), Qt::LeftButton);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("$"));
}

TEST_F(DownloadJsonPreviewModalTest, ABackdropClickClosesAndACardClickDoesNot)
{
    DownloadJsonPreviewModal *modal = show(QStringLiteral("e.json"), "[1]");
    PreviewCardFrame *frame = modal->frame();
    // The card is 680 high, so this point is near its bottom edge. Qt passes a mouse press that a
    // widget ignores on to its parent, so the card has to keep the click from counting as one on
    // the backdrop.
    QTest::mouseClick(frame->card(), Qt::LeftButton, {}, QPoint(40, 660));
    EXPECT_TRUE(previews.isJsonPreviewModalOpen());
    QTest::mouseClick(frame, Qt::LeftButton, {}, QPoint(5, 5));
    EXPECT_FALSE(previews.isJsonPreviewModalOpen());
}
