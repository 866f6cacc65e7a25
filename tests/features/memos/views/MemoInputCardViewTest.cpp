/*
 * Drives the memo input card with mouse and key events and checks that its widgets, the view model
 * behind it and the stored memos agree. A test acts on one side, by a click, a key or a setter of
 * the view model, and reads the result on the other. Memos are written on a worker, so after a
 * commit a test waits until the view model is no longer writing before it looks at the list.
 * Toasts are gathered in order, which lets a test tell one report from two. Cards built inside a
 * test share the fixture's view model with the fixture's own card.
 */
#include "features/memos/views/MemoInputCardView.h"

#include "features/memos/MemoTestHelpers.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoCapsuleButton.h"
#include "features/memos/views/MemoIconButton.h"
#include "features/memos/views/MemoPendingViews.h"
#include "features/memos/views/MemoTagPopover.h"

#include "core/Theme.h"
#include "core/ui/MemoNativeEditor.h"

#include "support/BadDatabases.h"
#include "support/LongestTurn.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Typing.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QClipboard>
#include <QDeadlineTimer>
#include <QFileDialog>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>
#include <QVBoxLayout>

#include <gtest/gtest.h>

namespace {

using TestSupport::typeText;

// Gives each test a fresh view model and one visible card on it. Tests that need the card inside a
// window or page build a second one on the same view model; the card made here stays alive beside
// it.
class MemoInputCardViewTest : public ::testing::Test
{
protected:
    // The reset and the appearance come first, so that neither the view model nor the card is
    // built on what an earlier test left behind.
    void SetUp() override
    {
        MemoTest::reset();
        TestSupport::useAppearance(AppearanceMode::light);
        vm = std::make_unique<MemosViewModel>();
        // Messages are appended rather than overwritten, so a test can compare the whole list: a
        // toast too many fails just as a missing one does.
        vm->onShowToast = [this](const QString &message) { toasts << message; };
        card = std::make_unique<MemoInputCardView>(*vm);
        // No layout holds this card, so it takes its wanted height by hand, once. A test that
        // needs the card to follow later growth has to resize it again.
        card->resize(720, card->sizeHint().height());
        card->show();
        TestSupport::settle();
    }

    // Before the first toast the index is -1; value() answers an index out of range with an empty
    // string, where at() would assert.
    QString lastToast() const { return toasts.value(toasts.size() - 1); }

    // Declared before the card and therefore destroyed after it: the card is built on a reference
    // to this view model.
    std::unique_ptr<MemosViewModel> vm;
    std::unique_ptr<MemoInputCardView> card;
    QStringList toasts;
};

} // namespace

// Follows one memo from the refused empty draft through typing to the stored row, then checks that
// the field, the draft and the focus are all given up.
TEST_F(MemoInputCardViewTest, TypingAndCtrlReturnStoreOneMemo)
{
    EXPECT_TRUE(card->tagStrip()->isHidden());
    EXPECT_TRUE(card->imageStrip()->isHidden());
    // With neither text nor image there is nothing to store, so the click may only produce the
    // hint. Comparing the whole list also rules out a second message.
    QTest::mouseClick(card->sendButton(), Qt::LeftButton);
    EXPECT_EQ(toasts, QStringList { QStringLiteral("请输入笔记内容或插入图片") });

    QWidget *text = card->editor()->textView();
    text->setFocus();
    TestSupport::settle();
    typeText(text, QStringLiteral("今天的灵感"));
    // The keys went to the widget and the draft is read from the view model, so this shows that
    // each edit is passed on without a commit.
    EXPECT_EQ(vm->newMemoText(), QStringLiteral("今天的灵感"));
    TestSupport::settle();
    EXPECT_TRUE(card->isEditorFocused());
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
    // The key press only starts the write. The list is read once it has ended, and the size is
    // asserted because first() needs at least one memo.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm->isWriting(); }));
    ASSERT_EQ(vm->allMemos().size(), 1) << "one key press commits once";
    EXPECT_EQ(vm->allMemos().first().content, QStringLiteral("今天的灵感"));
    EXPECT_EQ(lastToast(), QStringLiteral("已保存笔记"));
    EXPECT_TRUE(vm->newMemoText().isEmpty());
    EXPECT_TRUE(card->editor()->text().isEmpty());
    // The focus is read after the pending events have run, since committing may give it up a
    // little later than it stores.
    TestSupport::settle();
    EXPECT_FALSE(card->isEditorFocused()) << "the editor gives up the focus";
}

// What Ctrl+Return does depends on which widget has the focus, so the card shares a window with
// another text field and with a button that takes no text.
TEST_F(MemoInputCardViewTest, CtrlReturnCommitsUnlessAnotherTextFieldIsEdited)
{
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *search = new QLineEdit(&window);
    auto *other = new QPushButton(QStringLiteral("别处"), &window);
    // The window owns the card as its child. The window is a local, so both are gone before the
    // fixture's view model is destroyed.
    auto *inWindow = new MemoInputCardView(*vm, &window);
    layout->addWidget(search);
    layout->addWidget(other);
    layout->addWidget(inWindow);
    window.resize(720, 400);
    window.show();
    window.activateWindow();
    // Focus and shortcuts work only in an active window, so without activation the checks below
    // would say nothing about the card.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));

    vm->setNewMemoText(QStringLiteral("草稿"));
    search->setFocus();
    TestSupport::settle();
    QTest::keyClick(search, Qt::Key_Return, Qt::ControlModifier);
    EXPECT_TRUE(vm->allMemos().isEmpty()) << "the search field keeps its keys";
    EXPECT_EQ(vm->newMemoText(), QStringLiteral("草稿"));

    other->setFocus();
    TestSupport::settle();
    QTest::keyClick(other, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm->isWriting(); }));
    ASSERT_EQ(vm->allMemos().size(), 1) << "no text field edited: the send button's shortcut";
    EXPECT_EQ(lastToast(), QStringLiteral("已保存笔记"));
    EXPECT_FALSE(other->hasFocus()) << "committing takes the focus away";
}

TEST_F(MemoInputCardViewTest, ChecklistLinesStartALineOfTheirOwn)
{
    // The three ways a draft can end: empty, in the middle of a line, just after a newline. Only
    // "买菜" needs a newline of its own and becomes "买菜\n- [ ] "; the other two gain the box alone,
    // so no blank line appears at the start or in between.
    const struct
    {
        const char *before;
        const char *after;
    } cases[] = { { "", "- [ ] " }, { "买菜", "买菜\n- [ ] " }, { "买菜\n", "买菜\n- [ ] " } };
    for (const auto &c : cases) {
        // The text is set in the view model, changed by the card's button and read from both, so
        // neither side can fall behind the other.
        vm->setNewMemoText(QString::fromUtf8(c.before));
        QTest::mouseClick(card->checklistButton(), Qt::LeftButton);
        EXPECT_EQ(vm->newMemoText(), QString::fromUtf8(c.after)) << c.before;
        EXPECT_EQ(card->editor()->text(), QString::fromUtf8(c.after));
    }
    EXPECT_EQ(card->checklistButton()->toolTip(), QStringLiteral("插入待办项: - [ ] "));
    // The click leaves the focus in the editor, so the words of the new item can be typed at once.
    TestSupport::settle();
    EXPECT_TRUE(card->isEditorFocused());
}

// Takes tags along every route: typed in the popover, counted on the button, removed from a chip
// in the strip, and switched in the grid of stored tags.
TEST_F(MemoInputCardViewTest, TagsThroughThePopoverAndTheStrip)
{
    EXPECT_EQ(card->tagButton()->capsule().text, QStringLiteral("标签"));
    QTest::mouseClick(card->tagButton(), Qt::LeftButton);
    MemoTagPopover *popover = card->tagPopover();
    // The pointer may be null when no popover has been made, so it is tested together with the
    // visibility before anything is read through it.
    ASSERT_TRUE(popover && popover->isVisible());
    EXPECT_TRUE(popover->tags().isEmpty()) << "no stored tags: the hint";

    // Two kinds of empty input with different results: blanks alone leave the field as it is,
    // while a lone "#" is cleared. Neither adds a tag.
    popover->field()->setText(QStringLiteral("   "));
    QTest::keyClick(popover->field(), Qt::Key_Return);
    EXPECT_EQ(popover->field()->text(), QStringLiteral("   "));
    popover->field()->setText(QStringLiteral("#"));
    QTest::mouseClick(popover->addButton(), Qt::LeftButton);
    EXPECT_TRUE(popover->field()->text().isEmpty());
    EXPECT_TRUE(vm->newMemoSelectedTags().isEmpty());
    // The leading hash and the trailing blank are taken off, so "#工作 " is selected as "工作".
    popover->field()->setText(QStringLiteral("#工作 "));
    QTest::keyClick(popover->field(), Qt::Key_Return);
    popover->field()->setText(QStringLiteral("阅读"));
    QTest::keyClick(popover->field(), Qt::Key_Return);
    EXPECT_EQ(vm->newMemoSelectedTags(),
        (QStringList { QStringLiteral("工作"), QStringLiteral("阅读") }));
    EXPECT_EQ(card->tagButton()->capsule().text, QStringLiteral("标签 (2)"));
    EXPECT_EQ(card->tagButton()->capsule().textColor, Theme::accent());
    EXPECT_FALSE(card->tagStrip()->isHidden());
    ASSERT_EQ(card->pendingTagChips().size(), 2);

    // The cast is not checked at run time; it relies on the strip listing nothing but tag chips.
    // The size asserted above keeps at(0) in range.
    auto *chip = static_cast<MemoPendingTagChip *>(card->pendingTagChips().at(0));
    QTest::mouseClick(chip->removeButton(), Qt::LeftButton);
    EXPECT_EQ(vm->newMemoSelectedTags(), QStringList { QStringLiteral("阅读") });

    // Stored tags appear in the grid and switch on and off.
    MemoTest::stored(QStringLiteral("x"), { QStringLiteral("生活") });
    vm->loadMemos();
    // The grid lists the tags of stored memos only. "阅读" is still selected for the new memo but
    // belongs to no stored one, so it does not appear here.
    EXPECT_EQ(popover->tags(), QStringList { QStringLiteral("生活") });
    QTest::mouseClick(popover->cell(QStringLiteral("生活")), Qt::LeftButton);
    EXPECT_EQ(vm->newMemoSelectedTags(),
        (QStringList { QStringLiteral("阅读"), QStringLiteral("生活") }));
    QTest::mouseClick(popover->cell(QStringLiteral("生活")), Qt::LeftButton);
    EXPECT_EQ(vm->newMemoSelectedTags(), QStringList { QStringLiteral("阅读") });
    popover->hide();
}

// The popover is placed by the button's position on screen, so when the card's layout pushes the
// toolbar down the popover has to move as well or it would cover the button.
TEST_F(MemoInputCardViewTest, TheTagPopoverFollowsItsButtonAsTheCardGrows)
{
    // The card at the top of a page, as the memos page places it.
    QWidget page;
    page.resize(760, 640);
    auto *layout = new QVBoxLayout(&page);
    MemoInputCardView inPage(*vm);
    layout->addWidget(&inPage);
    // The stretch takes the spare height, so the card stays at the top with the height it asks
    // for, and a new strip really moves the toolbar.
    layout->addStretch(1);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Button, page and popover are compared in screen coordinates, the one system they surely have
    // in common.
    const auto global
        = [](QWidget *widget) { return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size()); };

    inPage.toggleTagPopover();
    MemoTagPopover *popover = inPage.tagPopover();
    ASSERT_TRUE(popover && QTest::qWaitForWindowExposed(popover));
    // Remembered before a tag is added: the wait below needs it to tell that the toolbar has
    // moved.
    const int buttonTop = global(inPage.tagButton()).top();
    EXPECT_GT(popover->globalCardRect().top(), global(inPage.tagButton()).bottom());

    // The first tag shows the strip of pending tags: the toolbar moves down, the popover too.
    popover->field()->setText(QStringLiteral("工作"));
    QTest::keyClick(popover->field(), Qt::Key_Return);
    // The order of the two waits matters. Without the first, the second would hold at once with
    // the old positions and prove nothing about following.
    ASSERT_TRUE(TestSupport::waitFor([&] { return global(inPage.tagButton()).top() > buttonTop; }));
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return popover->globalCardRect().top() > global(inPage.tagButton()).bottom();
    })) << "the popover covers the toolbar";
    EXPECT_TRUE(global(&page).contains(popover->globalCardRect()));
    popover->hide();
}

TEST_F(MemoInputCardViewTest, TheImagePickerSaysWhereImagesGoInChinese)
{
    QWidget window;
    window.resize(760, 400);
    MemoInputCardView inWindow(*vm, &window);
    window.show();
    QTest::mouseClick(inWindow.imageButton(), Qt::LeftButton);
    QFileDialog *dialog = nullptr;
    // The condition assigns and tests in one step, so the found dialog is left in the variable.
    // The click must not wait for the dialog to be closed, or this line would not be reached while
    // it is open.
    ASSERT_TRUE(TestSupport::waitFor([&] { return (dialog = window.findChild<QFileDialog *>()); }));
    // Found by its object name, so the name set on the label has to stay the same as the one here.
    auto *message = dialog->findChild<QLabel *>(QStringLiteral("imageDialogMessage"));
    ASSERT_TRUE(message);
    EXPECT_EQ(message->text(), QStringLiteral("所选图片将自动集中存储于 ~/Kelo/attachments/"));
    EXPECT_TRUE(message->isVisible());
    EXPECT_EQ(dialog->labelText(QFileDialog::Accept), QStringLiteral("选取图片"));
    // Qt's own parts of the dialog read Chinese too.
    EXPECT_EQ(dialog->labelText(QFileDialog::Reject), QStringLiteral("取消"));
    EXPECT_EQ(dialog->labelText(QFileDialog::FileType), QStringLiteral("文件类型："));
    EXPECT_EQ(dialog->fileMode(), QFileDialog::ExistingFiles);
    TestSupport::saveScreenshot(dialog, QStringLiteral("memo-input-image-picker"));
    dialog->reject();
}

// Covers how images enter a draft, from files and from the clipboard, and how they leave it,
// including a draft that names a file no longer there.
TEST_F(MemoInputCardViewTest, PendingImagesShowAndCanBeRemoved)
{
    QTemporaryDir files;
    // The sizes differ on purpose: further down, the pasted copy of c.png is recognised by its 100
    // by 100 pixels.
    const QStringList picked { MemoTest::writeImage(files.filePath(QStringLiteral("a.png")),
                                   QSize(300, 200), Qt::red, "PNG"),
        MemoTest::writeImage(
            files.filePath(QStringLiteral("b.png")), QSize(200, 300), Qt::green, "PNG"),
        MemoTest::writeImage(
            files.filePath(QStringLiteral("c.png")), QSize(100, 100), Qt::blue, "PNG") };
    vm->addImageFilesToNewMemo(picked);
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->newMemoImages().size() == 3; }));
    ASSERT_EQ(card->pendingImages().size(), 3);
    EXPECT_FALSE(card->imageStrip()->isHidden());
    // The names are taken from the view model, not from the picked paths, because the draft refers
    // to the images in the central store.
    const QStringList names = vm->newMemoImages();
    auto *second = static_cast<MemoPendingImage *>(card->pendingImages().at(1));
    // Removing a pending image deletes its stored file as well as its entry, and leaves the other
    // two in their order.
    QTest::mouseClick(second->removeButton(), Qt::LeftButton);
    EXPECT_EQ(vm->newMemoImages(), (QStringList { names.at(0), names.at(2) }));
    EXPECT_FALSE(QFileInfo::exists(*vm->imagePath(names.at(1))));
    ASSERT_EQ(card->pendingImages().size(), 2);

    // The first image loses its file but keeps its name in the draft. Setting the list again,
    // twice with the same names, must still give one widget for each name, two in all.
    QFile::remove(*vm->imagePath(names.at(0)));
    vm->setNewMemoImages(vm->newMemoImages());
    vm->setNewMemoImages({ names.at(0), names.at(2) });
    ASSERT_EQ(card->pendingImages().size(), 2);

    // Cleared first, since the clipboard may hold something from another program or an earlier
    // test.
    QApplication::clipboard()->clear();
    QTest::mouseClick(card->pasteButton(), Qt::LeftButton);
    EXPECT_EQ(lastToast(), QStringLiteral("剪贴板中未找到图片数据"));
    // A copied image file gives its picture; a remote address gives nothing.
    auto *remote = new QMimeData;
    remote->setUrls({ QUrl(QStringLiteral("https://example.com/a.png")) });
    // The clipboard takes ownership of the data object, so it is not deleted here; the same holds
    // for the file's object below.
    QApplication::clipboard()->setMimeData(remote);
    QTest::mouseClick(card->pasteButton(), Qt::LeftButton);
    EXPECT_EQ(lastToast(), QStringLiteral("剪贴板中未找到图片数据"));
    auto *file = new QMimeData;
    file->setUrls({ QUrl::fromLocalFile(files.filePath(QStringLiteral("c.png"))) });
    QApplication::clipboard()->setMimeData(file);
    QTest::mouseClick(card->pasteButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->newMemoImages().size() == 3; }));
    EXPECT_EQ(lastToast(), QStringLiteral("已从剪贴板粘贴图片至集中存储"));
    EXPECT_TRUE(vm->newMemoImages().last().endsWith(QStringLiteral(".png")));
    // The stored copy is read back from disk: its size shows that the picture itself was pasted,
    // not merely a name.
    EXPECT_EQ(QImage(*vm->imagePath(vm->newMemoImages().last())).size(), QSize(100, 100));

    // Bare pixels with no file behind them are the second way to paste. The toast is the same as
    // before, so it is the count going from 3 to 4 that shows this paste arrived.
    QImage pasted(80, 60, QImage::Format_RGB32);
    pasted.fill(Qt::yellow);
    QApplication::clipboard()->setImage(pasted);
    QTest::mouseClick(card->pasteButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->newMemoImages().size() == 4; }));
    EXPECT_EQ(lastToast(), QStringLiteral("已从剪贴板粘贴图片至集中存储"));
}

// The editor's frame (its padding included) grows with the text from 88 to 180 points and only
// then scrolls; the scroll bar never shows while the text fits.
TEST_F(MemoInputCardViewTest, TheEditorGrowsWithItsTextAndScrollsOnlyBeyond)
{
    QPlainTextEdit *view = card->editor()->textView();
    QScrollBar *bar = view->verticalScrollBar();
    // Joins "第 1 行" to "第 n 行" with no newline at the end, so lines(4) equals what typing four
    // lines with Return between them leaves.
    const auto lines = [](int count) {
        QStringList list;
        for (int i = 1; i <= count; ++i)
            list << QStringLiteral("第 %1 行").arg(i);
        return list.join(QLatin1Char('\n'));
    };
    // The card as the page holds it: as tall as it asks to be.
    const auto settleCard = [&] {
        // Settled before the resize so that the size hint takes in the new text, and again after
        // it so that the layout is done before a height is read.
        TestSupport::settle();
        card->resize(720, card->sizeHint().height());
        TestSupport::settle();
    };
    // Three separate conditions: nothing lies outside the view, the view is not scrolled, and the
    // bar is not on screen.
    const auto fits = [&] { return bar->maximum() == 0 && bar->value() == 0 && !bar->isVisible(); };

    settleCard();
    EXPECT_EQ(card->editorFrame()->height(), 88) << "empty";

    // Typed line by line: the scroll bar never appears on the way to four lines.
    view->setFocus();
    for (int i = 1; i <= 4; ++i) {
        if (i > 1)
            QTest::keyClick(view, Qt::Key_Return);
        typeText(view, QStringLiteral("第 %1 行").arg(i));
        // Checked before the card is resized as well, because a bar that shows up after the key
        // and goes with the next layout would escape the check below.
        EXPECT_FALSE(bar->isVisible()) << "line " << i;
        settleCard();
        EXPECT_TRUE(fits()) << "line " << i;
    }
    EXPECT_EQ(vm->newMemoText(), lines(4));
    // The height of four lines depends on the font, so it is measured while typing and used in the
    // table below instead of a fixed number.
    const int four = card->editorFrame()->height();
    EXPECT_GT(four, 88);

    // Pasted at once.
    const struct
    {
        // Bounds for the frame's height. Four pasted lines must match four typed ones, six must be
        // taller than that but stay under the limit of 180, and twelve must stop at exactly 180
        // and scroll.
        int lines;
        int minimum;
        int maximum;
        bool scrolls;
    } cases[] = {
        { 1, 88, 88, false },
        { 4, four, four, false },
        { 6, four + 1, 179, false },
        { 12, 180, 180, true },
    };
    for (const auto &entry : cases) {
        SCOPED_TRACE(entry.lines);
        // The first case follows four typed lines, so it also shows that the frame shrinks back to
        // 88.
        view->clear();
        view->insertPlainText(lines(entry.lines));
        settleCard();
        EXPECT_GE(card->editorFrame()->height(), entry.minimum);
        EXPECT_LE(card->editorFrame()->height(), entry.maximum);
        if (entry.scrolls) {
            EXPECT_GT(bar->maximum(), 0);
            EXPECT_TRUE(bar->isVisible());
        } else {
            EXPECT_TRUE(fits()) << "the first line stays in view, the last one fits";
        }
    }
    TestSupport::saveScreenshot(card.get(), QStringLiteral("memo-input-card-twelve-lines-light"));
    view->clear();
    view->insertPlainText(lines(6));
    settleCard();
    TestSupport::saveScreenshot(card.get(), QStringLiteral("memo-input-card-six-lines-light"));
}

// Saves thirteen pictures: five drafts in two appearances, the tag popover with stored tags in
// both, and the popover without tags in light.
TEST_F(MemoInputCardViewTest, Screenshots)
{
    QTemporaryDir files;
    const QStringList pictures { MemoTest::writeImage(files.filePath(QStringLiteral("a.png")),
                                     QSize(300, 200), QColor(0xE0, 0x8A, 0x3C), "PNG"),
        MemoTest::writeImage(files.filePath(QStringLiteral("b.png")), QSize(200, 300),
            QColor(0x5B, 0x8D, 0xB8), "PNG") };
    vm->addImageFilesToNewMemo(pictures);
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->newMemoImages().size() == 2; }));
    const QStringList images = vm->newMemoImages();
    MemoTest::stored(QStringLiteral("x"),
        { QStringLiteral("灵感"), QStringLiteral("阅读"), QStringLiteral("产品设计"),
            QStringLiteral("一个相当长的标签名字"), QStringLiteral("work") });
    vm->loadMemos();
    const QString text
        = QStringLiteral("周末读完《设计心理学》，记几条：\n- [ ] 整理示能与意符的例子");
    const struct
    {
        const char *name;
        QString text;
        QStringList images;
        QStringList tags;
    } states[] = {
        { "empty", QString(), {}, {} },
        { "text", text, {}, {} },
        { "images", QString(), images, {} },
        { "tags", QString(), {}, { QStringLiteral("灵感"), QStringLiteral("产品设计") } },
        { "full", text, images, { QStringLiteral("灵感"), QStringLiteral("产品设计") } },
    };
    for (const bool dark : { false, true }) {
        TestSupport::useAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);
        const QString appearance = dark ? QStringLiteral("dark") : QStringLiteral("light");
        for (const auto &state : states) {
            // The draft is set before the card is built, so the card has to take text, images and
            // tags from the view model by itself, in time for the size hint read next.
            vm->setNewMemoText(state.text);
            vm->setNewMemoImages(state.images);
            vm->setNewMemoSelectedTags(state.tags);
            MemoInputCardView shown(*vm);
            shown.resize(720, shown.sizeHint().height());
            shown.show();
            TestSupport::settle();
            TestSupport::saveScreenshot(&shown,
                QStringLiteral("memo-input-card-%1-%2").arg(QLatin1String(state.name), appearance));
            if (QLatin1String(state.name) == QLatin1String("tags")) {
                shown.toggleTagPopover();
                TestSupport::settle();
                ASSERT_TRUE(shown.tagPopover() && shown.tagPopover()->isVisible());
                TestSupport::saveScreenshot(shown.tagPopover(),
                    QStringLiteral("memo-input-tag-popover-%1").arg(appearance));
                shown.tagPopover()->hide();
            }
        }
    }
    TestSupport::useAppearance(AppearanceMode::light);
    vm->setNewMemoSelectedTags({});
    MemoTest::reset();
    // The reset changes the stored data without the view model knowing. Only this reload empties
    // its tags, and the last popover then has none to show.
    vm->loadMemos();
    MemoInputCardView empty(*vm);
    empty.resize(720, empty.sizeHint().height());
    empty.show();
    empty.toggleTagPopover();
    TestSupport::settle();
    TestSupport::saveScreenshot(
        empty.tagPopover(), QStringLiteral("memo-input-tag-popover-empty-light"));
}

// Two memos are committed while the database is locked. Neither may be lost, merged or stored
// twice, and the main thread must stay responsive the whole time.
TEST_F(MemoInputCardViewTest, RecordingWhileAnotherProgramHoldsTheDatabaseKeepsTheWindowGoing)
{
    QWidget *text = card->editor()->textView();
    text->setFocus();
    TestSupport::settle();
    typeText(text, QStringLiteral("锁住时的笔记"));
    // The lock is taken after typing and before the key press, so that the first insert already
    // meets it.
    BadDatabases::ExclusiveHolder held(DatabaseManager::shared().databaseURL());
    ASSERT_TRUE(held.isHolding());

    // Started before the first press, so a wait for the lock on the main thread would show in
    // longestMs().
    const TestSupport::LongestTurn turns;
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
    // The insert waits for the lock on a worker: what is typed meanwhile reaches the field, and
    // another press records only that, as the next memo.
    EXPECT_TRUE(vm->isWriting());
    typeText(text, QStringLiteral("，续"));
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_LT(turns.longestMs(), 500);
    // Two memos are waiting, but only one failure has been reported at this point.
    EXPECT_EQ(toasts, QStringList { QStringLiteral("保存笔记失败") });
    // Text leaves the field only when its memo is stored, so after the failure the field still
    // holds both parts.
    EXPECT_EQ(vm->newMemoText(), QStringLiteral("锁住时的笔记，续"));
    EXPECT_TRUE(vm->allMemos().isEmpty());
    EXPECT_TRUE(vm->isWriting()) << "kept, to be tried again";

    held.release();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm->isWriting(); }));
    EXPECT_EQ(toasts,
        (QStringList { QStringLiteral("保存笔记失败"), QStringLiteral("已保存笔记"),
            QStringLiteral("已保存笔记") }));
    ASSERT_EQ(vm->allMemos().size(), 2);
    // The newest memo comes first, so index 1 is the first press. The second memo holds only what
    // was typed after that press, not the whole field.
    EXPECT_EQ(vm->allMemos().at(1).content, QStringLiteral("锁住时的笔记"));
    EXPECT_EQ(vm->allMemos().at(0).content, QStringLiteral("，续"));
    EXPECT_TRUE(vm->newMemoText().isEmpty());
    EXPECT_LT(turns.longestMs(), 500);
}

// The counterpart to the failing case: the lock is released while the insert is still waiting, so
// it succeeds late and no failure is reported.
TEST_F(MemoInputCardViewTest, WhatIsTypedWhileAMemoIsStoredStaysInTheField)
{
    QWidget *text = card->editor()->textView();
    text->setFocus();
    TestSupport::settle();
    typeText(text, QStringLiteral("第一条"));
    BadDatabases::ExclusiveHolder held(DatabaseManager::shared().databaseURL());
    ASSERT_TRUE(held.isHolding());
    QTest::keyClick(text, Qt::Key_Return, Qt::ControlModifier);
    typeText(text, QStringLiteral("，第二条"));
    held.release(); // within the insert's wait for the lock
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm->isWriting(); }));
    EXPECT_EQ(toasts, QStringList { QStringLiteral("已保存笔记") });
    ASSERT_EQ(vm->allMemos().size(), 1);
    EXPECT_EQ(vm->allMemos().first().content, QStringLiteral("第一条"));
    // Only the stored part is taken away: "第一条，第二条" less "第一条" leaves "，第二条".
    EXPECT_EQ(vm->newMemoText(), QStringLiteral("，第二条"));
}
