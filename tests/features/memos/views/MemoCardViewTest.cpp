/*
 * Drives memo cards with simulated hovering, clicks and keys, and checks their look, their menus
 * and dialogs, and what the view model stores as a result. The usual path is to store a memo, call
 * loadMemos(), fetch the loaded copy by id and build a card from it. Actions on the card go to the
 * shared view model, whose writes finish later, so tests wait for isWriting() to fall before
 * reading memos or toasts. A test that wants the card to show the changed memo hands it over with
 * setMemo(). The screenshot test puts several cards on one board to check them together.
 */
#include "features/memos/views/MemoCardView.h"

#include "features/imagetools/ImageToolsFeature.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/memos/MemoTestHelpers.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoBodyTextView.h"
#include "features/memos/views/MemoCapsuleButton.h"
#include "features/memos/views/MemoCardContentView.h"
#include "features/memos/views/MemoIconButton.h"
#include "features/memos/views/MemoImageThumbnail.h"
#include "features/memos/views/MemoTagPopover.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "state/KeloState.h"

#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

// Width in pixels of a lone card and of the whole board; on the board a card gets 640 - 28 = 612.
constexpr int kWidth = 640;

// Cards on the panel colour, as the stream shows them.
class Board final : public QWidget
{
public:
    explicit Board(QWidget *parent = nullptr)
        : QWidget(parent)
    {
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(14, 14, 14, 14);
        layout->setSpacing(2);
        // Makes the widget fill itself with the palette's Window colour, which is the one
        // refresh() sets.
        setAutoFillBackground(true);
        refresh();
    }
    // The palette keeps the colour it was given, so a board that outlives an appearance change
    // needs this call to pick up the new one.
    void refresh()
    {
        QPalette palette = this->palette();
        palette.setColor(QPalette::Window, Theme::panelBackground());
        setPalette(palette);
    }
    void add(QWidget *widget)
    {
        // The cast relies on the constructor having installed a QVBoxLayout. Adding a widget also
        // makes the board its parent, so the board deletes its cards and m_cards merely points at
        // them.
        static_cast<QVBoxLayout *>(layout())->addWidget(widget);
        m_cards.append(widget);
    }
    // Each card as tall as it asks to be at the board's width, as the stream places them.
    void settle(int width)
    {
        // 28 is the left and right margin of 14 each, so it has to change together with the
        // margins in the constructor.
        for (QWidget *card : std::as_const(m_cards))
            card->setFixedHeight(card->heightForWidth(width - 28));
        // Taken after the heights are fixed, so the hint covers them: for three cards it is their
        // heights plus two gaps of 2 and 28 for the top and bottom margins.
        resize(width, sizeHint().height());
    }

private:
    QList<QWidget *> m_cards;
};

class MemoCardViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MemoTest::reset();
        TestSupport::useAppearance(AppearanceMode::light);
        vm = std::make_unique<MemosViewModel>();
        vm->onShowToast = [this](const QString &message) { toasts << message; };
    }

    // Looks the memo up in the view model's current list without loading it, so loadMemos() must
    // have run before. An id that is not in the list gives a default memo with empty fields.
    KeloMemo reloaded(const QString &id) const
    {
        for (const KeloMemo &memo : vm->allMemos()) {
            if (memo.id == id)
                return memo;
        }
        return {};
    }

    // Shows a card as a window of its own, as tall as it asks to be at kWidth. The card works on
    // the fixture's state and view model; the caller holds it in a local variable, so it is
    // destroyed before them.
    std::unique_ptr<MemoCardView> card(const KeloMemo &memo)
    {
        auto view = std::make_unique<MemoCardView>(state, *vm, memo);
        view->resize(kWidth, view->heightForWidth(kWidth));
        view->show();
        TestSupport::settle();
        return view;
    }

    // Built without any features, which is enough for cards that never switch to another section.
    KeloState state { QList<FeatureModel> {} };
    std::unique_ptr<MemosViewModel> vm;
    QStringList toasts;
};

} // namespace

TEST_F(MemoCardViewTest, PinnedLookDependsOnTheTagFilter)
{
    const KeloMemo pinned
        = MemoTest::stored(QStringLiteral("置顶的想法"), { QStringLiteral("想法") }, {}, true);
    const KeloMemo plain = MemoTest::stored(QStringLiteral("普通笔记"));
    vm->loadMemos();
    auto pinnedCard = card(reloaded(pinned.id));
    auto plainCard = card(reloaded(plain.id));
    EXPECT_TRUE(pinnedCard->isPinnedLook());
    EXPECT_EQ(pinnedCard->actionButton(MemoCardView::pin)->look().symbol,
        QStringLiteral("pin.slash.fill"));
    EXPECT_EQ(pinnedCard->actionButton(MemoCardView::pin)->toolTip(), QStringLiteral("取消置顶"));
    EXPECT_EQ(plainCard->actionButton(MemoCardView::pin)->look().symbol, QStringLiteral("pin"));
    EXPECT_EQ(plainCard->actionButton(MemoCardView::pin)->toolTip(), QStringLiteral("置顶笔记"));

    // The card gets no new memo here; its look follows the view model's filter. With a tag
    // selected the pinned look goes, yet the button still offers unpinning, because the memo
    // itself remains pinned.
    vm->toggleTagFilter(QStringLiteral("想法"));
    EXPECT_FALSE(pinnedCard->isPinnedLook());
    EXPECT_EQ(pinnedCard->actionButton(MemoCardView::pin)->look().symbol,
        QStringLiteral("pin.slash.fill"));
}

TEST_F(MemoCardViewTest, HoverShowsTheActionsAndTheirBackground)
{
    const KeloMemo memo = MemoTest::stored(QStringLiteral("悬停"));
    vm->loadMemos();
    auto view = card(reloaded(memo.id));
    MemoIconButton *copy = view->actionButton(MemoCardView::copy);
    // The real pointer may happen to be over the new window, so a leave event first brings the
    // card to a known state. sendEvent() delivers at once, which is why no wait follows.
    QEvent away(QEvent::Leave);
    QApplication::sendEvent(view.get(), &away);
    EXPECT_FALSE(copy->look().background.alpha() > 0);
    // The three points are the local, window and global position. The card is a window itself, so
    // the first two are equal.
    QEnterEvent enter(QPointF(20, 20), QPointF(20, 20), view->mapToGlobal(QPointF(20, 20)));
    QApplication::sendEvent(view.get(), &enter);
    EXPECT_TRUE(view->isHovered());
    EXPECT_GT(copy->look().background.alpha(), 0);
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(view.get(), &leave);
    EXPECT_FALSE(view->isHovered());
    EXPECT_FALSE(copy->look().background.alpha() > 0);
}

TEST_F(MemoCardViewTest, TickingAChecklistBoxStoresTheLine)
{
    const KeloMemo memo = MemoTest::stored(QStringLiteral("准备\n- [ ] 买票\n出发"));
    vm->loadMemos();
    auto view = card(reloaded(memo.id));
    ASSERT_EQ(view->content()->checkboxes().size(), 1);
    // One text view per line: "准备", the checklist entry and "出发". The entry is therefore at index
    // 1 below.
    EXPECT_EQ(view->content()->textViews().size(), 3);
    QTest::mouseClick(view->content()->checkboxes().first(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm->isWriting(); }));
    // Only the mark of the ticked line changes, from "[ ]" to "[x]"; the lines around it must come
    // through untouched.
    EXPECT_EQ(reloaded(memo.id).content, QStringLiteral("准备\n- [x] 买票\n出发"));
    // The checkboxes are fetched again after setMemo(), as the card may have rebuilt its content
    // for the new memo.
    view->setMemo(reloaded(memo.id));
    ASSERT_EQ(view->content()->checkboxes().size(), 1);
    EXPECT_EQ(view->content()->checkboxes().first()->look().symbol,
        QStringLiteral("checkmark.square.fill"));
    EXPECT_TRUE(view->content()->textViews().at(1)->isDone());
}

TEST_F(MemoCardViewTest, TagPopoverAddsAndRemovesTagsAndStaysOpen)
{
    const KeloMemo memo = MemoTest::stored(QStringLiteral("标签测试"));
    vm->loadMemos();
    auto view = card(reloaded(memo.id));
    QTest::mouseClick(view->actionButton(MemoCardView::tags), Qt::LeftButton);
    MemoTagPopover *popover = view->tagPopover();
    ASSERT_TRUE(popover && popover->isVisible());
    EXPECT_TRUE(popover->tags().isEmpty());

    popover->field()->setText(QStringLiteral("  "));
    QTest::keyClick(popover->field(), Qt::Key_Return);
    EXPECT_EQ(popover->field()->text(), QStringLiteral("  ")) << "blank input stays";
    // Stored as "阅读", without the hash mark and the trailing space; the "#" in the toast is added
    // for display.
    popover->field()->setText(QStringLiteral("#阅读 "));
    QTest::keyClick(popover->field(), Qt::Key_Return);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm->isWriting(); }));
    EXPECT_EQ(toasts.value(toasts.size() - 1), QStringLiteral("已为笔记添加标签: #阅读"));
    EXPECT_TRUE(popover->field()->text().isEmpty());
    // Gives the new tag time to appear in the loaded list. The result is not checked here, since
    // the next line fails with the actual tags if it never arrives.
    TestSupport::waitFor([&] { return !reloaded(memo.id).tags.isEmpty(); });
    EXPECT_EQ(reloaded(memo.id).tags, QStringList { QStringLiteral("阅读") });
    // The popover has to outlive the card's change of memo, and the same pointer is used from here
    // on. Were it closed or rebuilt, a user could not add several tags in a row.
    view->setMemo(reloaded(memo.id));
    EXPECT_TRUE(popover->isVisible());
    EXPECT_EQ(popover->selectedTags(), QStringList { QStringLiteral("阅读") });
    TestSupport::saveScreenshot(popover, QStringLiteral("memo-card-tag-popover-light"));
    // The appearance changes while the popover is open, so the second picture shows the same
    // popover after the switch.
    TestSupport::useAppearance(AppearanceMode::dark);
    TestSupport::saveScreenshot(popover, QStringLiteral("memo-card-tag-popover-dark"));
    TestSupport::useAppearance(AppearanceMode::light);

    // The tag is selected at this point, so clicking its cell removes it.
    QTest::mouseClick(popover->cell(QStringLiteral("阅读")), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm->isWriting(); }));
    EXPECT_EQ(toasts.value(toasts.size() - 1), QStringLiteral("已移除标签: #阅读"));
    EXPECT_TRUE(reloaded(memo.id).tags.isEmpty());
}

TEST_F(MemoCardViewTest, DeletingAsksFirst)
{
    MemoTest::attachment(QStringLiteral("own.png"));
    const KeloMemo memo
        = MemoTest::stored(QStringLiteral("将被删除"), {}, { QStringLiteral("own.png") });
    vm->loadMemos();
    auto view = card(reloaded(memo.id));

    QTest::mouseClick(view->actionButton(MemoCardView::remove), Qt::LeftButton);
    ConfirmationSheet *sheet = view->deleteConfirmation();
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->title(), QStringLiteral("确定删除该笔记？"));
    EXPECT_EQ(
        sheet->message(), QStringLiteral("删除后将无法恢复，且集中存储的关联附件也将同步移除。"));
    EXPECT_EQ(sheet->confirmButton()->text(), QStringLiteral("删除"));
    // Return has no default to answer; Escape cancels: the memo stays.
    QTest::keyClick(sheet, Qt::Key_Return);
    // The same pointer means the first sheet is still open and was neither answered nor replaced.
    EXPECT_EQ(view->deleteConfirmation(), sheet);
    QTest::keyClick(sheet, Qt::Key_Escape);
    // From here the old sheet pointer must not be used; it is fetched again once the second
    // question is open.
    ASSERT_TRUE(TestSupport::waitFor([&] { return view->deleteConfirmation() == nullptr; }));
    EXPECT_EQ(vm->allMemos().size(), 1);

    // Asks again by calling the method directly, as the route through the button was covered
    // above.
    view->confirmDelete();
    sheet = view->deleteConfirmation();
    ASSERT_TRUE(sheet);
    QTest::mouseClick(sheet->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm->isWriting(); }));
    EXPECT_TRUE(vm->allMemos().isEmpty());
    EXPECT_EQ(toasts.value(toasts.size() - 1), QStringLiteral("已删除笔记"));
    // Deleting the memo also deletes its attachment from disk, and that has to be done by the time
    // writing is reported as finished.
    EXPECT_FALSE(QFileInfo::exists(MemoTest::attachments() + QStringLiteral("/own.png")));
}

TEST_F(MemoCardViewTest, ContextMenuAndCopy)
{
    const KeloMemo memo = MemoTest::stored(QStringLiteral("- [x] 已完成\n原文"), {}, {}, true);
    vm->loadMemos();
    auto view = card(reloaded(memo.id));
    QMenu *menu = view->createContextMenu();
    QStringList entries;
    // A separator is recorded as "-", so the comparison covers its place among the entries too.
    for (QAction *action : menu->actions())
        entries << (action->isSeparator() ? QStringLiteral("-") : action->text());
    EXPECT_EQ(entries,
        (QStringList { QStringLiteral("复制笔记内容"), QStringLiteral("编辑笔记"),
            QStringLiteral("取消置顶"), QStringLiteral("-"), QStringLiteral("删除笔记") }));
    // Entries are triggered by position, which relies on the order checked above. trigger() runs
    // the action without the menu being shown.
    menu->actions().at(1)->trigger();
    EXPECT_TRUE(vm->isEditingMemoSheetOpen());
    EXPECT_EQ(vm->editingMemo()->id, memo.id);
    menu->actions().at(0)->trigger();
    // The clipboard gets the stored text as it is, including the "- [x]" mark that the card draws
    // as a box.
    EXPECT_EQ(QApplication::clipboard()->text(), memo.content);
    EXPECT_EQ(toasts.value(toasts.size() - 1), QStringLiteral("已复制笔记内容到剪贴板"));
    // Deleted while the card is still alive. Should the card be its parent, Qt removes the menu
    // from the card's children, so it is not deleted twice.
    delete menu;
}

TEST_F(MemoCardViewTest, FooterChipsFilterAndSourceGetsItsButton)
{
    KeloMemo memo = MemoTest::memo(
        QStringLiteral("剪藏"), { QStringLiteral("网页"), QStringLiteral("工具") });
    // An address without a scheme still gets its button, and the tooltip shows it just as stored.
    memo.sourceUrl = QStringLiteral("example.com/post");
    MemoRepository::shared().insertMemo(memo);
    const KeloMemo blank = MemoTest::stored(QStringLiteral(" \n "));
    vm->loadMemos();
    auto view = card(reloaded(memo.id));
    ASSERT_EQ(view->content()->tagChips().size(), 2);
    ASSERT_TRUE(view->content()->sourceButton());
    EXPECT_EQ(view->content()->sourceButton()->toolTip(),
        QStringLiteral("点击在默认浏览器中打开来源网址: example.com/post"));
    // Chips follow the memo's tag order, so index 1 is "工具". The first click selects the tag as
    // filter, the second clears the selection.
    QTest::mouseClick(view->content()->tagChips().at(1), Qt::LeftButton);
    EXPECT_EQ(vm->selectedMemoTag(), QStringLiteral("工具"));
    QTest::mouseClick(view->content()->tagChips().at(1), Qt::LeftButton);
    EXPECT_FALSE(vm->selectedMemoTag());

    auto header = card(reloaded(blank.id));
    EXPECT_TRUE(header->content()->isEmpty())
        << "blank text, no images, tags or source: the header alone";
}

TEST_F(MemoCardViewTest, ImagesShowAsOneLargePictureOrAGrid)
{
    MemoTest::writeImage(MemoTest::attachments() + QStringLiteral("/wide.png"), QSize(1600, 900),
        QColor(0xE0, 0x8A, 0x3C), "PNG");
    for (int i = 0; i < 5; ++i)
        MemoTest::writeImage(MemoTest::attachments() + QStringLiteral("/g%1.png").arg(i),
            QSize(400, 300), QColor::fromHsv(i * 60, 120, 220), "PNG");
    const KeloMemo single
        = MemoTest::stored(QStringLiteral("一张图"), {}, { QStringLiteral("wide.png") });
    // The fourth name has no file behind it, so the grid holds a cell that cannot load between
    // ones that can.
    const KeloMemo grid = MemoTest::stored(QStringLiteral("五张图"), {},
        { QStringLiteral("g0.png"), QStringLiteral("g1.png"), QStringLiteral("g2.png"),
            QStringLiteral("missing.png"), QStringLiteral("g4.png") });
    vm->loadMemos();
    // The shapes are read off the main thread; the card lays itself out again when they are in.
    const auto settled = [](MemoCardView *view) {
        const QList<MemoImageThumbnail *> all = view->content()->thumbnails();
        // A missing file must also end up with a known size, or the grid with the lost picture
        // would wait here until the time runs out.
        const bool known = TestSupport::waitFor([&] {
            return std::all_of(all.cbegin(), all.cend(), [](auto *t) { return t->isSizeKnown(); });
        });
        TestSupport::settle();
        // The height is asked for again because the one from card() may predate the picture
        // shapes. The returned flag is false if they never arrived, which stops the calling test.
        view->resize(kWidth, view->heightForWidth(kWidth));
        return known;
    };
    auto one = card(reloaded(single.id));
    ASSERT_EQ(one->content()->thumbnails().size(), 1);
    ASSERT_TRUE(settled(one.get()));
    MemoImageThumbnail *picture = one->content()->thumbnails().first();
    EXPECT_LE(picture->height(), 380);
    EXPECT_EQ(picture->x(), 0);
    // The source is 1600 by 900, a ratio of about 1.778. The tolerance leaves room for whole
    // pixels: 600 by 338, for example, gives 1.775.
    EXPECT_NEAR(double(picture->width()) / picture->height(), 16.0 / 9.0, 0.02);
    // The shape is known before the picture itself is loaded, so this needs a wait of its own.
    ASSERT_TRUE(TestSupport::waitFor([&] { return picture->hasPicture(); }));

    auto five = card(reloaded(grid.id));
    const QList<MemoImageThumbnail *> cells = five->content()->thumbnails();
    ASSERT_EQ(cells.size(), 5);
    ASSERT_TRUE(settled(five.get()));
    // Cells 0 and 2 share a row and cell 3 lies below them, so five pictures make a row of three
    // and a row of two.
    EXPECT_EQ(cells.at(0)->y(), cells.at(2)->y()) << "three columns";
    EXPECT_GT(cells.at(3)->y(), cells.at(0)->y()) << "the fourth starts a row";
    EXPECT_TRUE(cells.at(3)->isOffline());
    EXPECT_EQ(cells.at(3)->height(), 100);
    ASSERT_TRUE(TestSupport::waitFor([&] { return cells.at(4)->hasPicture(); }));
}

// 编辑图片 on a card's picture hands the attachment to the image editor and switches to it.
TEST_F(MemoCardViewTest, EditingAPictureOpensItInTheImageEditor)
{
    MemoTest::writeImage(MemoTest::attachments() + QStringLiteral("/edit.png"), QSize(30, 20),
        QColor(0x6A, 0x9F, 0xC8), "PNG");
    const KeloMemo memo
        = MemoTest::stored(QStringLiteral("一张图"), {}, { QStringLiteral("edit.png") });
    vm->loadMemos();
    // The fixture's state has no features, so this test builds one that includes the image tools;
    // the card needs it to switch sections and the test to reach that view model. It is declared
    // before the card and so outlives it.
    KeloState withEditor({ ImageToolsFeature::model() });
    MemoCardView view(withEditor, *vm, reloaded(memo.id));
    view.show();
    TestSupport::settle();
    ASSERT_EQ(view.content()->thumbnails().size(), 1);
    MemoImageThumbnail *picture = view.content()->thumbnails().first();
    // Emitted directly in place of a real right click. The position is a global one, as a menu
    // needs it.
    emit picture->contextMenuRequested(picture->fileName(), view.mapToGlobal(QPoint(10, 10)));
    QMenu *menu = view.content()->findChild<QMenu *>();
    ASSERT_TRUE(menu);
    ASSERT_EQ(menu->actions().value(0)->text(), QStringLiteral("编辑图片"));
    menu->actions().at(0)->trigger();
    // Triggering an action from code does not close an open menu, so it is closed by hand.
    menu->close();

    ImageToolsViewModel &images = withEditor.viewModel<ImageToolsViewModel>();
    EXPECT_EQ(withEditor.selectedNav(), NavSection::imageTools);
    EXPECT_EQ(images.selectedTab(), ImageToolTab::editor);
    // The section and tab switch at once, while the picture is loaded later. Its size of 30 by 20
    // then identifies it as the card's attachment.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !images.currentEditorImage().isNull(); }));
    EXPECT_EQ(images.currentEditorImage().size(), QSize(30, 20));
}

TEST_F(MemoCardViewTest, Screenshots)
{
    MemoTest::writeImage(MemoTest::attachments() + QStringLiteral("/photo.png"), QSize(1200, 800),
        QColor(0x6A, 0x9F, 0xC8), "PNG");
    KeloMemo pinned = MemoTest::memo(
        QStringLiteral("💡 #想法 个人深度工作与时间颗粒度管理：\n建议将一天的时间块划分为 2-3 个 90 "
                       "分钟的「深度专注区」，优先攻坚高认知负荷任务。"),
        { QStringLiteral("想法"), QStringLiteral("效率") }, {}, true, 7200);
    MemoRepository::shared().insertMemo(pinned);
    const KeloMemo checklist = MemoTest::stored(
        QStringLiteral(
            "📋 本周清单：\n- [x] 完成卡片交互调优\n- [ ] 撰写设计模式复盘手记\n[待定] 预算评审"),
        { QStringLiteral("计划") }, {}, false, 43200);
    KeloMemo clipped = MemoTest::memo(QStringLiteral("收藏的配色参考"), { QStringLiteral("设计") },
        { QStringLiteral("photo.png"), QStringLiteral("gone.png") }, false, 200000);
    clipped.sourceUrl = QStringLiteral("https://example.com/colors");
    MemoRepository::shared().insertMemo(clipped);
    vm->loadMemos();

    for (const bool dark : { false, true }) {
        TestSupport::useAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);
        Board board;
        board.refresh();
        QList<MemoCardView *> cards;
        for (const QString &id : { pinned.id, checklist.id, clipped.id }) {
            // The board is the parent, so each pass deletes its cards together with the board.
            cards.append(new MemoCardView(state, *vm, reloaded(id), &board));
            board.add(cards.last());
        }
        board.settle(kWidth);
        board.show();
        TestSupport::settle();
        // Laid out a second time because picture shapes may arrive only after the board is shown,
        // and they change the height the last card asks for.
        board.settle(kWidth);
        TestSupport::settle();
        TestSupport::saveScreenshot(
            &board, dark ? QStringLiteral("memo-cards-dark") : QStringLiteral("memo-cards-light"));

        // The cards one below the other on the panel colour; the photo shown, the lost file as
        // its placeholder.
        EXPECT_EQ(TestSupport::pixel(&board, QPoint(4, 4)), Theme::panelBackground());
        // bottom() is the last row inside the card, y + height - 1, so this holds for cards that
        // touch or have a gap and fails as soon as they overlap.
        EXPECT_LE(cards.at(0)->geometry().bottom(), cards.at(1)->y());
        EXPECT_LE(cards.at(1)->geometry().bottom(), cards.at(2)->y());
        const QList<MemoImageThumbnail *> pictures = cards.at(2)->content()->thumbnails();
        ASSERT_EQ(pictures.size(), 2);
        EXPECT_TRUE(pictures.at(0)->hasPicture());
        // The photo is one flat colour, so the centre pixel is the same at any scale.
        EXPECT_EQ(TestSupport::pixel(pictures.at(0), pictures.at(0)->rect().center()),
            QColor(0x6A, 0x9F, 0xC8));
        EXPECT_TRUE(pictures.at(1)->isOffline());
    }
    TestSupport::useAppearance(AppearanceMode::light);
}
