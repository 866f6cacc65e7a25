// The panels around the whiteboard canvas on the page itself: the new board sheet, the boards
// sidebar's rename rules, the toolbar's rename field, the card detail modal's keys, drafts and
// closing, and pictures of each in both appearances.
#include "features/whiteboard/views/WhiteboardMainView.h"

#include "features/whiteboard/WhiteboardFeature.h"
#include "features/whiteboard/WhiteboardStorageService.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/NewWhiteboardProjectSheet.h"
#include "features/whiteboard/views/WhiteboardCanvasOverlays.h"
#include "features/whiteboard/views/WhiteboardCanvasView.h"
#include "features/whiteboard/views/WhiteboardCardAttachments.h"
#include "features/whiteboard/views/WhiteboardCardDetailModalView.h"
#include "features/whiteboard/views/WhiteboardProjectsSidebar.h"
#include "features/whiteboard/views/WhiteboardToolbarView.h"
#include "state/KeloState.h"

#include "features/whiteboard/WhiteboardTestHelpers.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include "core/Theme.h"
#include "core/ui/DetailModeSwitchPicker.h"
#include "core/ui/DiagramToolbar.h"
#include "core/ui/DocumentListWidgets.h"
#include "core/ui/MarkdownContentView.h"
#include "core/ui/PaintedButton.h"
#include "core/ui/StandardModalFooter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <memory>

namespace {

using Mode = WhiteboardCardDetailModalView::Mode;

// Drives the whole whiteboard page through its widgets and view model and checks what each panel
// shows, keeps and stores. Every test starts with a fresh state, a shown page and an open board;
// it acts by clicks, keys or view model calls, calls settle() so the page catches up, then reads
// the view model, the toast or the widgets. The page works on the state by reference and vm points
// into it, so the state has to outlive both uses. The storage service and the theme are shared by
// the whole process, which is why they are reset around the tests.
class WhiteboardPanelsViewTest : public ::testing::Test
{
protected:
    // A failed ASSERT in here makes the test framework skip the test body but still run TearDown,
    // so the tests may take an active window and an open board for granted.
    void SetUp() override
    {
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        // The store is emptied before the state exists, so the view model finds no boards from an
        // earlier test and the page makes its default board when it appears. Tests that count
        // boards rely on starting from exactly that one.
        WhiteboardStorageService::shared().resetAll();
        state = std::make_unique<KeloState>(QList<FeatureModel> { WhiteboardFeature::model() });
        vm = &state->viewModel<WhiteboardViewModel>();
        page = std::make_unique<WhiteboardMainView>(*state);
        page->resize(1200, 800);
        page->show();
        page->activateWindow();
        // Keyboard focus needs an active window, and many tests set focus and send keys, so
        // waiting for exposure alone would not be enough.
        ASSERT_TRUE(QTest::qWaitForWindowActive(page.get()));
        settle();
        ASSERT_TRUE(vm->currentDocument().has_value());
    }
    // The order matters: the page holds a reference to the state, so it goes first, and the store
    // is wiped once neither is left to use it. From state.reset() on, vm points to nothing valid.
    void TearDown() override
    {
        page.reset();
        state.reset();
        WhiteboardStorageService::shared().resetAll();
    }
    // Animations are finished after the waiting, since the changes handled during the wait may
    // have started them. It needs a live page, and a test that wants to watch an animation run
    // must not call it, because it would jump to the end.
    void settle()
    {
        TestSupport::settle();
        page->finishAnimations();
    }
    // Asked from the page on each use. The tests also read it after closing, when it is still
    // there but not visible.
    WhiteboardCardDetailModalView *modal() const { return page->cardDetail(); }
    // A card with these texts on the open board, opened in the modal.
    QString openCard(const QString &title, const QString &content)
    {
        // A new card becomes the selected one, which is how its id is found here. Adding and
        // saving are both undoable, so a test can undo its way back to a board without this card.
        vm->addCard(QPointF(100, 100));
        const QString id = *vm->selectedCardId();
        // The texts are stored before the modal opens, because opening fills the drafts from the
        // card. The colour given here is the one the cancel test expects to get back.
        vm->saveCardDetail(id, title, content, QStringLiteral("#FEF3C7"));
        vm->openCardDetail(id);
        settle();
        return id;
    }
    // Looks the card up by id in the open board and gives nullptr when it is not there, which the
    // cancel test uses to stop undoing. Ask again after each change to the board instead of
    // keeping the pointer, as it points into the board's own list.
    const WhiteboardCard *storedCard(const QString &id) const
    {
        for (const WhiteboardCard &card : vm->currentDocument()->cards) {
            if (card.id == id)
                return &card;
        }
        return nullptr;
    }

    // Declared before the page, so that even without TearDown the members would be destroyed in
    // the right order, the page before the state.
    std::unique_ptr<KeloState> state;
    // Not owned: the view model belongs to the state.
    WhiteboardViewModel *vm = nullptr;
    std::unique_ptr<WhiteboardMainView> page;
};

// Follows one draft through typing, Escape, reopening and creation. The sheet is fetched again
// after every reopening, because the closed one is gone.
TEST_F(WhiteboardPanelsViewTest, NewBoardSheetCreatesOnlyWithANameAndKeepsTextsOnEscape)
{
    page->sidebar()->newButton()->click();
    settle();
    NewWhiteboardProjectSheet *sheet = page->newProjectSheet();
    ASSERT_NE(sheet, nullptr);
    QPushButton *create = sheet->buttons()->confirmButton();
    EXPECT_FALSE(create->isEnabled());

    // Spaces and a line break keep it disabled, and Return creates nothing.
    const qsizetype boards = vm->projects().size();
    QTest::keyClicks(sheet->nameField(), QStringLiteral("   "));
    EXPECT_FALSE(create->isEnabled());
    // Return is tried as well as the button, since a disabled button alone would not prove that
    // the key cannot create a board.
    QTest::keyClick(sheet->nameField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(vm->projects().size(), boards);
    EXPECT_TRUE(vm->isNewProjectSheetOpen());

    // Escape closes it without creating; the texts stay in the view model.
    sheet->nameField()->insert(QStringLiteral("研究 "));
    EXPECT_TRUE(create->isEnabled());
    QTest::keyClick(sheet->nameField(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(vm->isNewProjectSheetOpen());
    EXPECT_EQ(page->newProjectSheet(), nullptr);
    EXPECT_EQ(vm->projects().size(), boards);
    // The draft is kept untrimmed; trimming happens only when the board is created.
    EXPECT_EQ(vm->newProjectName(), QStringLiteral("   研究 "));

    // Opened again from the view model it shows them; Return creates the trimmed name and opens it.
    vm->setNewProjectSheetOpen(true);
    settle();
    sheet = page->newProjectSheet();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->nameField()->text(), QStringLiteral("   研究 "));
    sheet->descriptionField()->insert(QStringLiteral(" 说明 "));
    // Return is pressed in the description field this time, so both fields are shown to submit.
    // The name loses its outer spaces on the way, while the description keeps them.
    QTest::keyClick(sheet->descriptionField(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(vm->isNewProjectSheetOpen());
    // The view model's flag drops at once, but the sheet may take a little longer to go, so this
    // one is waited for.
    EXPECT_TRUE(TestSupport::waitFor([&] { return page->newProjectSheet() == nullptr; }));
    EXPECT_EQ(vm->projects().size(), boards + 1);
    EXPECT_EQ(vm->currentDocument()->name, QStringLiteral("研究"));
    EXPECT_EQ(vm->currentDocument()->description, QStringLiteral(" 说明 "));
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已创建并打开白板「研究」"));
    // Creating clears the draft, unlike Escape, so the next new board starts with an empty name.
    EXPECT_TRUE(vm->newProjectName().isEmpty());
}

TEST_F(WhiteboardPanelsViewTest, SidebarRenameCommitsOnlyNamesAndDoesNotOpenWhileRenaming)
{
    // Creating a board also opens it, so from here the board made in SetUp is the one that is not
    // open. The test needs such a board to tell renaming apart from opening.
    vm->createProjectFromSheet(QStringLiteral("第二块"), QString());
    settle();
    WhiteboardProjectsSidebar *sidebar = page->sidebar();
    ASSERT_EQ(sidebar->shownRows().size(), 2);
    const QString second = vm->currentDocument()->id;
    // The id is found by comparison, so the test does not depend on the order in which the list
    // shows the boards.
    const QString first = sidebar->shownRows().first().id == second
        ? sidebar->shownRows().last().id
        : sidebar->shownRows().first().id;
    EXPECT_EQ(sidebar->countText(), QStringLiteral("2"));
    // The row's rectangle is read at the moment of the click, so the helper still hits the right
    // row after a rename or an opening has moved it. The point lies 8 pixels inside the top left
    // corner.
    const auto clickRow = [&](const QString &id) {
        const QRect row = sidebar->listView()->rowRect(id);
        QTest::mouseClick(
            sidebar->listView()->viewport(), Qt::LeftButton, {}, row.topLeft() + QPoint(8, 8));
    };

    // "重命名" from the menu: a click on that row opens nothing while the field is up.
    std::unique_ptr<QMenu> menu(sidebar->buildMenu(first, nullptr));
    // The unique_ptr owns the menu. If the menu also deleted itself on closing, it would be
    // destroyed twice.
    menu->setAttribute(Qt::WA_DeleteOnClose, false);
    menu->actions().first()->trigger();
    settle();
    ASSERT_TRUE(sidebar->renameField());
    EXPECT_EQ(sidebar->listView()->renamingId(), first);
    clickRow(first);
    settle();
    EXPECT_EQ(vm->currentDocument()->id, second);

    // Spaces close the field without renaming.
    sidebar->renameField()->setText(QStringLiteral("   "));
    QTest::keyClick(sidebar->renameField(), Qt::Key_Return);
    settle();
    EXPECT_FALSE(sidebar->renamingProjectId().has_value());
    EXPECT_EQ(sidebar->renameField(), nullptr);
    // The old title must survive the attempt with spaces, so what is checked is that the title is
    // not blank.
    EXPECT_NE(sidebar->row(first)->look.title.trimmed(), QString());

    // A name renames that board (not the open one).
    sidebar->startRename(first);
    ASSERT_TRUE(sidebar->renameField());
    sidebar->renameField()->setText(QStringLiteral("改名后"));
    QTest::keyClick(sidebar->renameField(), Qt::Key_Return);
    settle();
    EXPECT_EQ(sidebar->row(first)->look.title, QStringLiteral("改名后"));
    EXPECT_EQ(vm->currentDocument()->id, second);
    EXPECT_EQ(state->toastMessage(), QStringLiteral("白板已重命名为「改名后」"));

    // Clicking another row while one renames opens that board; the field stays.
    sidebar->startRename(second);
    clickRow(first);
    settle();
    EXPECT_EQ(vm->currentDocument()->id, first);
    EXPECT_EQ(sidebar->listView()->renamingId(), second);

    // The search narrows the list; the badge still counts every board.
    vm->setProjectSearchText(QStringLiteral("改名"));
    settle();
    EXPECT_EQ(sidebar->shownRows().size(), 1);
    EXPECT_EQ(sidebar->countText(), QStringLiteral("2"));
    vm->setProjectSearchText(QStringLiteral("没有这个"));
    settle();
    EXPECT_TRUE(sidebar->isEmptyStateShown());
    EXPECT_EQ(sidebar->emptyStateText(), QStringLiteral("未找到匹配工程"));
}

// A half-typed name must not reach another board: the field is tied to the board that was open
// when editing began.
TEST_F(WhiteboardPanelsViewTest, ToolbarTitleFieldBelongsToItsBoard)
{
    WhiteboardToolbarView *toolbar = page->toolbar();
    const QString first = vm->currentDocument()->id;
    const QString firstName = vm->currentDocument()->name;
    vm->createProjectFromSheet(QStringLiteral("另一块"), QString());
    // The new board was opened by its creation, so the first one is opened again to start the
    // rename there.
    vm->openProject(first);
    settle();

    toolbar->titleButton()->click();
    settle();
    ASSERT_TRUE(toolbar->isEditingTitle());
    // Typed but not committed. If the change of board committed it, either the first board's name
    // or the newly opened one's would differ below.
    toolbar->titleField()->setText(QStringLiteral("新名字"));
    // Another board opens: the field closes and nothing is renamed.
    const QString other
        = vm->projects().first().id == first ? vm->projects().last().id : vm->projects().first().id;
    vm->openProject(other);
    settle();
    EXPECT_FALSE(toolbar->isEditingTitle());
    EXPECT_FALSE(toolbar->titleField()->isVisible());
    EXPECT_EQ(vm->currentDocument()->name, QStringLiteral("另一块"));
    // The first board is no longer open, so its name is checked in the list of boards and not in
    // the current document.
    for (const WhiteboardProjectMeta &meta : vm->projects()) {
        if (meta.id == first) {
            EXPECT_EQ(meta.name, firstName);
        }
    }

    // On its own board Return renames; spaces only close the field.
    toolbar->titleButton()->click();
    toolbar->titleField()->setText(QStringLiteral("  "));
    QTest::keyClick(toolbar->titleField(), Qt::Key_Return);
    EXPECT_FALSE(toolbar->isEditingTitle());
    EXPECT_EQ(vm->currentDocument()->name, QStringLiteral("另一块"));
    toolbar->titleButton()->click();
    toolbar->titleField()->setText(QStringLiteral("第三个名字"));
    QTest::keyClick(toolbar->titleField(), Qt::Key_Return);
    EXPECT_EQ(vm->currentDocument()->name, QStringLiteral("第三个名字"));

    // The new-section tooltip counts a selection of two or more.
    QSet<QString> ids;
    vm->addCard(QPointF(0, 0));
    ids.insert(*vm->selectedCardId());
    vm->addCard(QPointF(300, 0));
    ids.insert(*vm->selectedCardId());
    vm->setSelectedCardIds(ids);
    settle();
    EXPECT_EQ(toolbar->newSectionButton()->toolTip(), QStringLiteral("将选中的 2 张卡片创建分组"));
    // Back to one selected card. A single card does not count as a group, so the tooltip returns
    // to its general wording.
    vm->setSelectedCardIds({ *ids.begin() });
    settle();
    EXPECT_EQ(toolbar->newSectionButton()->toolTip(), QStringLiteral("在画布中新建分组区域"));
}

// The keys are sent to the editor or the title field on purpose: shortcuts have to work while a
// text widget has the focus, and plain letters still have to reach the text.
TEST_F(WhiteboardPanelsViewTest, ModalKeysActOverTheFocusedEditor)
{
    const QString id = openCard(QStringLiteral("标题"), QStringLiteral("正文"));
    ASSERT_TRUE(modal()->isPresented());
    EXPECT_EQ(modal()->mode(), Mode::preview);
    EXPECT_EQ(modal()->footerHints(),
        (QStringList { QStringLiteral("Esc 关闭"), QStringLiteral("Ctrl+E 切换查看/编辑") }));

    // Ctrl+E edits; a plain S is typed into the editor; Ctrl+S saves and closes.
    QTest::keyClick(modal()->editor(), Qt::Key_E, Qt::ControlModifier);
    EXPECT_EQ(modal()->mode(), Mode::edit);
    EXPECT_EQ(modal()->footerHints().size(), 3);
    modal()->editor()->setFocus();
    // With the cursor at the end, the typed letter lands after the two characters already there
    // and not before them.
    modal()->editor()->moveCursor(QTextCursor::End);
    QTest::keyClick(modal()->editor(), Qt::Key_S);
    EXPECT_EQ(modal()->contentDraft(), QStringLiteral("正文s"));
    // Characters are counted, not bytes: two Chinese characters and one letter make 3, although
    // the same text takes 7 bytes in UTF-8.
    EXPECT_EQ(modal()->counterLabel()->text(), QStringLiteral("3 字符 · 1 行"));
    QTest::keyClick(modal()->editor(), Qt::Key_S, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(vm->isCardDetailModalOpen());
    EXPECT_FALSE(modal()->isVisible());
    EXPECT_EQ(storedCard(id)->content, QStringLiteral("正文s"));
    EXPECT_EQ(state->toastMessage(), QStringLiteral("卡片详情已保存"));

    // Ctrl+Shift+S saves as well, from the title field.
    vm->openCardDetail(id);
    settle();
    EXPECT_EQ(modal()->mode(), Mode::preview); // every opening starts in preview
    modal()->setMode(Mode::edit);
    modal()->titleField()->setFocus();
    modal()->titleField()->setText(QStringLiteral("新标题"));
    // Sent from the title field, so saving is shown not to depend on the editor having the focus.
    QTest::keyClick(modal()->titleField(), Qt::Key_S, Qt::ControlModifier | Qt::ShiftModifier);
    settle();
    EXPECT_FALSE(vm->isCardDetailModalOpen());
    EXPECT_EQ(storedCard(id)->title, QStringLiteral("新标题"));

    // Escape twice: back to preview keeping the edit, then closed without saving.
    vm->openCardDetail(id);
    settle();
    modal()->setMode(Mode::edit);
    modal()->titleField()->setText(QStringLiteral("不会保存"));
    // In edit mode Escape only steps back to preview, and the preview shows the draft, not the
    // stored title. The second Escape, now in preview, is the one that closes.
    QTest::keyClick(modal()->titleField(), Qt::Key_Escape);
    EXPECT_EQ(modal()->mode(), Mode::preview);
    EXPECT_EQ(modal()->previewTitle()->text(), QStringLiteral("不会保存"));
    QTest::keyClick(modal(), Qt::Key_Escape);
    settle();
    EXPECT_FALSE(vm->isCardDetailModalOpen());
    EXPECT_EQ(storedCard(id)->title, QStringLiteral("新标题"));
    // Opened once more to show that the abandoned draft is gone: the title comes from the card
    // again.
    vm->openCardDetail(id);
    settle();
    EXPECT_EQ(modal()->titleDraft(), QStringLiteral("新标题"));
}

// Ctrl decides between typing and saving, so the same key is pressed in the editor both without
// and with it.
TEST_F(WhiteboardPanelsViewTest, CtrlReturnSavesTheModalAndAClosedModalTakesNoKeys)
{
    const QString id = openCard(QStringLiteral("标题"), QStringLiteral("正文"));
    modal()->setMode(Mode::edit);
    modal()->editor()->moveCursor(QTextCursor::End);
    // Return alone is a new line; with Ctrl, either Return key saves and closes.
    QTest::keyClick(modal()->editor(), Qt::Key_Return);
    EXPECT_EQ(modal()->contentDraft(), QStringLiteral("正文\n"));
    QTest::keyClick(modal()->editor(), Qt::Key_Return, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(vm->isCardDetailModalOpen());
    EXPECT_EQ(storedCard(id)->content, QStringLiteral("正文\n"));

    vm->openCardDetail(id);
    settle();
    modal()->setMode(Mode::edit);
    modal()->titleField()->setFocus();
    modal()->titleField()->setText(QStringLiteral("回车保存"));
    // Qt reports the keypad's Enter as a key of its own, different from Key_Return, so it is
    // tested separately.
    QTest::keyClick(modal()->titleField(), Qt::Key_Enter, Qt::ControlModifier);
    settle();
    EXPECT_FALSE(vm->isCardDetailModalOpen());
    EXPECT_EQ(storedCard(id)->title, QStringLiteral("回车保存"));

    // Closed, the modal leaves the window's keys alone.
    const Mode closedIn = modal()->mode();
    QTest::keyClick(page.get(), Qt::Key_E, Qt::ControlModifier);
    QTest::keyClick(page.get(), Qt::Key_Escape);
    EXPECT_EQ(modal()->mode(), closedIn);
    EXPECT_FALSE(modal()->isVisible());
}

// After each switch the state is read without settle(), which would finish the fade before it
// could be seen.
TEST_F(WhiteboardPanelsViewTest, ModeSwitchesCrossFadeOverFifteenHundredthsOfASecond)
{
    openCard(QStringLiteral("标题"), QStringLiteral("正文"));
    EXPECT_FALSE(modal()->isSwitchingModes());
    // The new mode holds at once (keys and fields act on it); the old panel fades out over it.
    modal()->setMode(Mode::edit);
    EXPECT_EQ(modal()->mode(), Mode::edit);
    EXPECT_TRUE(modal()->editor()->isVisible());
    EXPECT_TRUE(modal()->isSwitchingModes());
    QElapsedTimer clock;
    clock.start();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !modal()->isSwitchingModes(); }));
    // The bound lies below the 150 ms of the fade because the clock starts only after setMode()
    // has returned, and timers are not exact. It still fails if the switch happens with no fade at
    // all.
    EXPECT_GE(clock.elapsed(), 100);

    // A switch during a switch starts from what shows; the same mode again does not animate.
    QTest::keyClick(modal()->editor(), Qt::Key_Escape);
    EXPECT_EQ(modal()->mode(), Mode::preview);
    modal()->toggleMode();
    EXPECT_EQ(modal()->mode(), Mode::edit);
    EXPECT_TRUE(modal()->isSwitchingModes());
    // The running fade is ended first, so an animation seen after the next line could only come
    // from setting the mode that already holds.
    modal()->finishAnimation();
    modal()->setMode(Mode::edit);
    EXPECT_FALSE(modal()->isSwitchingModes());

    // Closing ends a running switch.
    modal()->setMode(Mode::preview);
    modal()->closeWithoutSaving();
    EXPECT_FALSE(modal()->isSwitchingModes());
}

// Covers the two opposite ways out of an edit: cancelling drops the drafts but leaves the modal
// open, while a click beside the panel stores them and closes it.
TEST_F(WhiteboardPanelsViewTest, CancelRestoresDraftsAndTheBackdropSaves)
{
    const QString id = openCard(QStringLiteral("原标题"), QStringLiteral("原文"));
    // Taken after openCard(), whose own add and save are already counted, so any later difference
    // would come from the edits in the modal.
    const int undo = vm->undoDepth();
    modal()->setMode(Mode::edit);
    modal()->titleField()->setText(QStringLiteral("改了"));
    modal()->editor()->setPlainText(QStringLiteral("改了的正文"));
    modal()->swatches().at(2)->click();
    EXPECT_EQ(modal()->colorHexDraft(), QStringLiteral("#DCFCE7"));
    EXPECT_EQ(modal()->colorName(), QStringLiteral("薄荷绿"));

    // "取消": everything back from the card, in preview, nothing stored.
    QList<PaintedButton *> buttons = modal()->footerButtons();
    ASSERT_EQ(buttons.size(), 3);
    // The first of the footer buttons in edit mode is the cancel button. It reloads all three
    // drafts, title, content and colour, and adds no undo step.
    buttons.first()->click();
    EXPECT_EQ(modal()->mode(), Mode::preview);
    EXPECT_EQ(modal()->titleDraft(), QStringLiteral("原标题"));
    EXPECT_EQ(modal()->contentDraft(), QStringLiteral("原文"));
    EXPECT_EQ(modal()->colorHexDraft(), QStringLiteral("#FEF3C7"));
    EXPECT_EQ(vm->undoDepth(), undo);

    // A format button adds at the end; a click on the backdrop saves and closes.
    modal()->setMode(Mode::edit);
    // The heading mark goes on a new line after the existing text, so the draft is the old text, a
    // line break, then the mark with its space.
    modal()->formatButtons().at(1)->click();
    EXPECT_EQ(modal()->contentDraft(), QStringLiteral("原文\n## "));
    // This point is in the modal's own coordinates, near its corner and outside the panel, so it
    // hits the backdrop.
    QTest::mouseClick(modal(), Qt::LeftButton, {}, QPoint(5, 5));
    settle();
    EXPECT_FALSE(vm->isCardDetailModalOpen());
    EXPECT_EQ(storedCard(id)->content, QStringLiteral("原文\n## "));

    // A card that is gone is not saved, and says so.
    vm->openCardDetail(id);
    settle();
    // Undoes the content save, the earlier save and finally the adding of the card. The depth
    // check ends the loop if the card never goes, and the ASSERT below then reports it.
    while (vm->undoDepth() > 0 && storedCard(id))
        vm->undo();
    ASSERT_EQ(storedCard(id), nullptr);
    modal()->saveAndClose();
    settle();
    EXPECT_EQ(state->toastMessage(), QStringLiteral("卡片已不存在，未保存"));
}

// Attaching changes the stored card while the modal holds unsaved text, so the modal must take in
// the new image without reloading its drafts.
TEST_F(WhiteboardPanelsViewTest, ImportKeepsTheTitleDraftAndShowsTheImage)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    QImage image(400, 300, QImage::Format_RGB32);
    image.fill(QColor(0x33, 0x99, 0xCC));
    ASSERT_TRUE(image.save(path));

    const QString id = openCard(QStringLiteral("卡片"), QString());
    EXPECT_TRUE(modal()->emptyState()->isVisible());
    modal()->setMode(Mode::edit);
    modal()->titleField()->setText(QStringLiteral("编辑中的标题"));
    // The spy is set up before the import starts, so the signal cannot be missed however soon it
    // comes.
    QSignalSpy attached(vm, &WhiteboardViewModel::imageAttachFinished);
    vm->attachImage(id, path);
    ASSERT_TRUE(TestSupport::waitFor([&] { return attached.count() == 1; }));
    settle();
    EXPECT_EQ(modal()->titleDraft(), QStringLiteral("编辑中的标题"));
    ASSERT_TRUE(modal()->attachments()->isVisible());
    EXPECT_EQ(modal()->attachments()->headerText(), QStringLiteral("关联图片附件 (1)"));
    WhiteboardAttachmentRow *row = modal()->attachments()->row();
    ASSERT_EQ(row->count(), 1);
    EXPECT_TRUE(TestSupport::waitFor([&] { return row->isLoaded(0); }));
    EXPECT_TRUE(row->isRemovable());
    modal()->setMode(Mode::preview);
    EXPECT_FALSE(row->isRemovable()) << "only edit mode removes images";
    // A click on the picture asks for its preview.
    QSignalSpy previews(row, &WhiteboardAttachmentRow::previewRequested);
    // The signal is expected to carry the stored file name, which is also what openQuickPreview()
    // takes further down.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->frameRect(0).center());
    ASSERT_EQ(previews.count(), 1);
    EXPECT_EQ(previews.first().first().toString(), row->fileName(0));
    ASSERT_TRUE(TestSupport::waitFor([&] { return modal()->quickPreview() != nullptr; }));
    modal()->quickPreview()->close();
    settle();
    // Edit mode is needed again for the removal at the end, as images cannot be removed in
    // preview.
    modal()->setMode(Mode::edit);

    // The quick preview: titled with the stored name, the picture fitted and at least 400 × 300.
    modal()->openQuickPreview(row->fileName(0));
    ASSERT_TRUE(TestSupport::waitFor([&] { return modal()->quickPreview() != nullptr; }));
    WhiteboardImageQuickPreview *preview = modal()->quickPreview();
    EXPECT_EQ(preview->title(), row->fileName(0));
    // The picture is 400 × 300, which lies within the preview's bounds, so it is shown at its own
    // size.
    EXPECT_EQ(preview->imageRectSize(), QSize(400, 300));
    EXPECT_GE(preview->width(), 400);
    EXPECT_TRUE(TestSupport::waitFor([&] { return preview->isLoaded(); }));
    // Escape closes the preview, not the card.
    QTest::keyClick(preview, Qt::Key_Escape);
    settle();
    EXPECT_TRUE(vm->isCardDetailModalOpen());

    // Removing the only image hides the strip; the drafts stay.
    QTest::mouseClick(row, Qt::LeftButton, {}, row->removeRect(0).center());
    settle();
    EXPECT_FALSE(modal()->attachments()->isVisible());
    EXPECT_EQ(modal()->titleDraft(), QStringLiteral("编辑中的标题"));
}

TEST_F(WhiteboardPanelsViewTest, QuickPreviewFitsWithinItsBounds)
{
    // The bounds are 800 × 600 and the smaller ratio wins. For 4000 × 3000 both ratios are 0.2,
    // giving 800 × 600; for 1000 × 3000 they are 0.8 and 0.2, giving 200 × 600. A smaller picture
    // is not enlarged, and an invalid size stays invalid.
    EXPECT_EQ(WhiteboardImageQuickPreview::fittedSize(QSize(4000, 3000)), QSize(800, 600));
    EXPECT_EQ(WhiteboardImageQuickPreview::fittedSize(QSize(1000, 3000)), QSize(200, 600));
    EXPECT_EQ(WhiteboardImageQuickPreview::fittedSize(QSize(120, 80)), QSize(120, 80));
    EXPECT_FALSE(WhiteboardImageQuickPreview::fittedSize(QSize()).isValid());
    // It lives on the stack although the page is its parent. It is destroyed at the end of the
    // test, before TearDown deletes the page, and so leaves the page's children in time.
    WhiteboardImageQuickPreview unreadable(QStringLiteral("/nowhere/x.png"), QSize(), page.get());
    EXPECT_TRUE(unreadable.isUnreadable());
    EXPECT_GE(unreadable.width(), 400);
    EXPECT_GE(unreadable.height(), 300);
}

// Pictures are only saved, not compared; the checks here make sure that each panel is really up
// before it is taken.
TEST_F(WhiteboardPanelsViewTest, PicturesOfThePanels)
{
    TestSupport::followThemeLikeTheApplication();
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    QImage image(640, 420, QImage::Format_RGB32);
    image.fill(QColor(0xF5, 0x9E, 0x0B));
    ASSERT_TRUE(image.save(path));
    const QString id = openCard(QStringLiteral("原子思考卡片"),
        QStringLiteral(
            "## 要点\n\n- 每个卡片是一个独立的思考单元\n- 可以**自由排布**与聚类\n\n> 引用一句话"));
    QSignalSpy attached(vm, &WhiteboardViewModel::imageAttachFinished);
    vm->attachImage(id, path);
    // Without this wait the card might have no attachment yet, and taking the first file name in
    // the loop would read from an empty list.
    ASSERT_TRUE(TestSupport::waitFor([&] { return attached.count() == 1; }));

    for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        TestSupport::useAppearanceLikeTheApplication(mode);
        const QString suffix
            = mode == AppearanceMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        modal()->setMode(Mode::preview);
        settle();
        TestSupport::saveScreenshot(
            page.get(), QStringLiteral("whiteboard-modal-preview-") + suffix);
        modal()->setMode(Mode::edit);
        settle();
        TestSupport::saveScreenshot(page.get(), QStringLiteral("whiteboard-modal-edit-") + suffix);

        modal()->openQuickPreview(vm->editingCard()->attachedResourceFileNames.first());
        // Being open is not enough: the image arrives later, and a picture taken before that would
        // show the preview without it.
        ASSERT_TRUE(TestSupport::waitFor(
            [&] { return modal()->quickPreview() && modal()->quickPreview()->isLoaded(); }));
        settle();
        TestSupport::saveScreenshot(
            modal()->quickPreview(), QStringLiteral("whiteboard-quick-preview-") + suffix);
        modal()->quickPreview()->close();
        settle();
    }
    modal()->closeWithoutSaving();
    settle();
    for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        TestSupport::useAppearanceLikeTheApplication(mode);
        const QString suffix
            = mode == AppearanceMode::dark ? QStringLiteral("dark") : QStringLiteral("light");
        vm->setNewProjectName(QStringLiteral("人工智能思考拓扑"));
        vm->setNewProjectSheetOpen(true);
        settle();
        ASSERT_NE(page->newProjectSheet(), nullptr);
        TestSupport::saveScreenshot(
            page->newProjectSheet(), QStringLiteral("whiteboard-new-board-sheet-") + suffix);
        // The flag is cleared and the sheet itself is dismissed, so the page picture that follows
        // shows the page alone and the next round can open a new sheet.
        vm->setNewProjectSheetOpen(false);
        page->newProjectSheet()->reject();
        settle();
        TestSupport::saveScreenshot(page.get(), QStringLiteral("whiteboard-page-") + suffix);
    }
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
}

TEST_F(WhiteboardPanelsViewTest, ToolbarFitsTheSmallestWindowWithTheSidebarOpen)
{
    // The smallest window (1060 × 680) less the app's sidebar: the page's share, its board list
    // open, a long board name, unsaved changes (the longest status) in both appearances.
    TestSupport::followThemeLikeTheApplication();
    // A long name and an unsaved card push the toolbar to its tightest layout, which is the case
    // the measurements below are about.
    vm->renameCurrentProject(QStringLiteral("一个名字相当长的卡片白板工程用来检查工具栏的挤压"));
    vm->addCard(QPointF(120, 120));
    ASSERT_TRUE(vm->isProjectsSidebarOpen());
    // The app's own sidebar takes 220, leaving the page 840 wide, from which the open board list
    // then takes its share.
    page->resize(1060 - 220, 680);
    settle();
    WhiteboardToolbarView *toolbar = page->toolbar();
    ASSERT_EQ(toolbar->width(), 1060 - 220 - WhiteboardProjectsSidebar::kWidth);

    QList<QWidget *> parts;
    for (QWidget *part : { static_cast<QWidget *>(toolbar->sidebarToggle()),
             static_cast<QWidget *>(toolbar->titleButton()),
             static_cast<QWidget *>(toolbar->undoButton()),
             static_cast<QWidget *>(toolbar->redoButton()),
             static_cast<QWidget *>(toolbar->newCardButton()),
             static_cast<QWidget *>(toolbar->newSectionButton()),
             static_cast<QWidget *>(toolbar->saveStatus()),
             static_cast<QWidget *>(toolbar->saveButton()),
             static_cast<QWidget *>(toolbar->folderButton()),
             static_cast<QWidget *>(toolbar->exportMenuButton()) }) {
        ASSERT_TRUE(part->isVisible());
        parts << part;
    }
    // Each part must lie inside the toolbar and each pair is compared once. All but the title must
    // get at least the width they ask for.
    for (int i = 0; i < parts.size(); ++i) {
        const QRect rect = parts[i]->geometry();
        EXPECT_TRUE(toolbar->rect().contains(rect)) << i;
        if (parts[i] != toolbar->titleButton()) {
            EXPECT_GE(rect.width(), parts[i]->sizeHint().width()) << i << " is squeezed";
        }
        for (int j = i + 1; j < parts.size(); ++j)
            EXPECT_FALSE(rect.intersects(parts[j]->geometry())) << i << " overlaps " << j;
    }
    // Only the title gives way; it takes its full width back when the list closes. So does the
    // rename field.
    EXPECT_LT(toolbar->titleButton()->width(), toolbar->titleButton()->sizeHint().width());
    toolbar->startTitleRename();
    settle();
    EXPECT_TRUE(toolbar->titleField()->isVisible());
    EXPECT_LE(toolbar->titleField()->geometry().right(), toolbar->undoButton()->x());
    EXPECT_EQ(toolbar->width(), 1060 - 220 - WhiteboardProjectsSidebar::kWidth);
    // Closing the list gives the toolbar its room back while the rename field is still open, so
    // the field can grow to its full 180.
    vm->setProjectsSidebarOpen(false);
    settle();
    EXPECT_EQ(toolbar->titleField()->width(), 180);
    toolbar->commitTitleRename();
    vm->setProjectsSidebarOpen(true);
    settle();
    // A row that asked for more than it had could push the page wider, so the width is checked
    // after the field has been exchanged for the title again.
    EXPECT_EQ(page->width(), 1060 - 220) << "the title's exchange never widens the page";
    EXPECT_EQ(toolbar->width(), 1060 - 220 - WhiteboardProjectsSidebar::kWidth);

    // The canvas's hint strip keeps clear of its zoom panel, showing the hints that fit.
    const WhiteboardCanvasView *canvas = page->canvas();
    const int shown = canvas->hintStrip()->shownCount();
    EXPECT_GT(shown, 0);
    EXPECT_LT(shown, WhiteboardHintStrip::hints().size());
    // (Both widgets carry 10 points of shadow room; the panels stay 12 apart.)
    EXPECT_LE(canvas->hintStrip()->geometry().right() + 1 - 10, canvas->zoomPanel()->x() + 10 - 12);
    vm->setProjectsSidebarOpen(false);
    settle();
    EXPECT_GT(canvas->hintStrip()->shownCount(), shown);
    vm->setProjectsSidebarOpen(true);
    settle();
    for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        TestSupport::useAppearanceLikeTheApplication(mode);
        settle();
        TestSupport::saveScreenshot(page.get(),
            QStringLiteral("whiteboard-page-minimum-")
                + (mode == AppearanceMode::dark ? QStringLiteral("dark")
                                                : QStringLiteral("light")));
    }
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
}

TEST_F(WhiteboardPanelsViewTest, ToolbarCopiesExportsAndSavesTheOpenBoard)
{
    WhiteboardToolbarView *toolbar = page->toolbar();
    toolbar->copyJSON();
    EXPECT_EQ(QApplication::clipboard()->text(), vm->exportJSONString());
    EXPECT_TRUE(QApplication::clipboard()->text().contains(vm->currentDocument()->id));
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已复制白板 JSON 数据到剪贴板"));

    // The file holds the board as it was when the entry was chosen.
    QTemporaryDir folder;
    std::function<void(const QString &)> chosen;
    QString suggested;
    // Takes the place of the save dialog. It keeps the continuation instead of calling it, so the
    // test decides when the path arrives and can change the board before that. The lambda refers
    // to local variables, so it is usable only within this test.
    toolbar->setSavePathRequest(
        [&](const QString &name, std::function<void(const QString &)> then) {
            suggested = name;
            chosen = std::move(then);
        });
    toolbar->exportJSONFile();
    ASSERT_TRUE(chosen);
    EXPECT_TRUE(suggested.endsWith(QStringLiteral(".json")));
    // Taken before the card is added. The export must have fixed its content when it was
    // requested, as content read only at the moment of writing would include the new card.
    const QString expected = vm->exportJSONString();
    vm->addCard(QPointF(10, 10));
    const QString path = folder.filePath(QStringLiteral("board.json"));
    chosen(path);
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(file.readAll()), expected);
    EXPECT_EQ(state->toastMessage(), QStringLiteral("已导出 JSON 文件至: board.json"));

    // "保存" writes and says so; the status reads "已保存" again.
    toolbar->saveButton()->click();
    settle();
    EXPECT_FALSE(vm->hasUnsavedChanges());
    EXPECT_EQ(state->toastMessage(), QStringLiteral("卡片白板已保存"));
    EXPECT_EQ(toolbar->saveStatus()->text(), QStringLiteral("已保存"));
    // The interval is in milliseconds, so the timer fires every 30 seconds.
    EXPECT_EQ(toolbar->statusTimer()->interval(), 30'000);
    EXPECT_TRUE(toolbar->statusTimer()->isActive());
}

// Labels and the attachments' symbol made while the dark appearance is on show their colours from
// the start, not only after the next change of appearance.
TEST_F(WhiteboardPanelsViewTest, PanelsMadeInTheDarkTakeTheirColoursAtOnce)
{
    // The appearance changes here and not again in this test, so widgets made from now on cannot
    // get their colours from a later change; they must have them when they are built.
    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    settle();
    // Labels are matched by how their text begins, because the rest can vary, such as the number
    // of attachments. The return type is spelled out since a label pointer and nullptr would not
    // deduce to one type.
    const auto labelWithText = [](const QWidget *under, const QString &start) -> const QLabel * {
        for (const QLabel *label : under->findChildren<QLabel *>()) {
            if (label->text().startsWith(start))
                return label;
        }
        return nullptr;
    };

    page->sidebar()->newButton()->click();
    settle();
    ASSERT_NE(page->newProjectSheet(), nullptr);
    const QLabel *note = labelWithText(page->newProjectSheet(), QStringLiteral("将在 base/"));
    ASSERT_NE(note, nullptr);
    // The theme colour is asked for now, under the dark appearance, so a label built with the
    // light palette would not match it.
    EXPECT_EQ(note->palette().color(QPalette::WindowText), Theme::textSecondary());
    QTest::keyClick(page->newProjectSheet()->nameField(), Qt::Key_Escape);
    settle();

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("photo.png"));
    QImage image(40, 30, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(path));
    const QString id = openCard(QStringLiteral("卡片"), QString());
    QSignalSpy attached(vm, &WhiteboardViewModel::imageAttachFinished);
    vm->attachImage(id, path);
    ASSERT_TRUE(TestSupport::waitFor([&] { return attached.count() == 1; }));
    settle();
    modal()->setMode(Mode::edit);
    settle();
    const QLabel *swatches = labelWithText(modal(), QStringLiteral("底色:"));
    ASSERT_NE(swatches, nullptr);
    EXPECT_EQ(swatches->palette().color(QPalette::WindowText), Theme::textTertiary());
    const QLabel *header = labelWithText(modal()->attachments(), QStringLiteral("关联图片附件"));
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->palette().color(QPalette::WindowText), Theme::textSecondary());
    bool symbolShown = false;
    // The symbol's label has no text to find it by, so any label in the strip with a picture
    // counts; a label that has none returns a null pixmap.
    for (const QLabel *label : modal()->attachments()->findChildren<QLabel *>())
        symbolShown = symbolShown || !label->pixmap().isNull();
    EXPECT_TRUE(symbolShown) << "the attachments' symbol is drawn when the strip is made";
}

} // namespace
