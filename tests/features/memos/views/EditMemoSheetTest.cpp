/*
 * Drives a real edit sheet through its widgets against the shared memo repository, checking what
 * it shows, what it keeps to itself and what reaches storage. Each test stores a memo, has the
 * view model load it and mark it as being edited, and only then builds the sheet, which fills
 * itself from that view model. Edits stay inside the sheet until the footer's confirm button is
 * clicked. The write ends some time after the click, so a test waits for the view model to stop
 * writing before judging the outcome by toast, sheet state and repository.
 */
#include "features/memos/views/EditMemoSheet.h"

#include "features/memos/MemoTestHelpers.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoIconButton.h"
#include "features/memos/views/MemoPendingViews.h"
#include "features/memos/views/MemoTagGrid.h"

#include "core/Theme.h"
#include "core/ui/StandardModalFooter.h"

#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class EditMemoSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Storage is reset before the view model exists, so nothing it reads can come from an
        // earlier test.
        MemoTest::reset();
        TestSupport::useAppearance(AppearanceMode::light);
        vm = std::make_unique<MemosViewModel>();
        vm->onShowToast = [this](const QString &message) { toasts << message; };
    }

    // Loads the stored memos and puts the one with the same id into editing. It has to run before
    // the sheet is constructed. The returned memo is the loaded copy; an unknown id gives a
    // default memo and starts no editing.
    KeloMemo openSheetFor(const KeloMemo &stored)
    {
        vm->loadMemos();
        for (const KeloMemo &memo : vm->allMemos()) {
            if (memo.id == stored.id) {
                vm->editMemo(memo);
                return memo;
            }
        }
        return {};
    }

    // Before the first toast the index is -1, for which value() returns an empty string where at()
    // would assert.
    QString lastToast() const { return toasts.value(toasts.size() - 1); }

    std::unique_ptr<MemosViewModel> vm;
    QStringList toasts;
};

} // namespace

TEST_F(EditMemoSheetTest, FillsFromTheMemoAndEditsLocally)
{
    MemoTest::attachment(QStringLiteral("keep.png"));
    // This second memo exists only to put a tag in the library that the edited memo lacks.
    MemoTest::stored(QStringLiteral("另一条"), { QStringLiteral("库标签") });
    KeloMemo memo = MemoTest::memo(QStringLiteral("原文"),
        { QStringLiteral("a"), QStringLiteral("a") }, { QStringLiteral("keep.png") }, true);
    memo.sourceUrl = QStringLiteral("https://example.com");
    // Inserted by hand, after the source address is set, because the sheet shows the copy loaded
    // from the repository and not this object.
    MemoRepository::shared().insertMemo(memo);
    openSheetFor(memo);
    EditMemoSheet sheet(*vm);
    sheet.show();
    TestSupport::settle();

    EXPECT_EQ(sheet.contentEditor()->toPlainText(), QStringLiteral("原文"));
    EXPECT_EQ(sheet.sourceField()->text(), QStringLiteral("https://example.com"));
    EXPECT_TRUE(sheet.pinBox()->isChecked());
    EXPECT_EQ(sheet.tags(), (QStringList { QStringLiteral("a"), QStringLiteral("a") }));

    sheet.removeTag(QStringLiteral("a"));
    EXPECT_TRUE(sheet.tags().isEmpty()) << "a tag listed twice goes completely";
    // The outer spaces and the leading hash marks are dropped, so " ## 新标签 " becomes the tag
    // "新标签".
    sheet.tagField()->setText(QStringLiteral(" ## 新标签 "));
    QTest::keyClick(sheet.tagField(), Qt::Key_Return);
    EXPECT_EQ(sheet.tags(), QStringList { QStringLiteral("新标签") });
    EXPECT_TRUE(sheet.tagField()->text().isEmpty());
    EXPECT_TRUE(sheet.isVisible()) << "Return in the tag field does not save the sheet";
    sheet.tagField()->setText(QStringLiteral("新标签"));
    QTest::keyClick(sheet.tagField(), Qt::Key_Return);
    EXPECT_EQ(sheet.tagField()->text(), QStringLiteral("新标签"))
        << "a tag already there stays in the field";

    // A library cell is a toggle: the first click appends its tag after the existing ones, the
    // second takes it off again. The cell is looked up anew for the second click, so the test does
    // not rely on the grid keeping its buttons when the tags change.
    QAbstractButton *cell = sheet.tagLibrary()->cell(QStringLiteral("库标签"));
    ASSERT_TRUE(cell);
    QTest::mouseClick(cell, Qt::LeftButton);
    EXPECT_EQ(sheet.tags(), (QStringList { QStringLiteral("新标签"), QStringLiteral("库标签") }));
    QTest::mouseClick(sheet.tagLibrary()->cell(QStringLiteral("库标签")), Qt::LeftButton);
    EXPECT_EQ(sheet.tags(), QStringList { QStringLiteral("新标签") });

    // Takes the picture off the sheet's own list only. The file has to survive, since the user may
    // still cancel and the stored memo still names it.
    sheet.removeImage(0);
    EXPECT_TRUE(sheet.images().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(MemoTest::attachments() + QStringLiteral("/keep.png")))
        << "the file stays";
    EXPECT_EQ(MemoRepository::shared().fetchMemos().size(), 2) << "nothing stored before saving";

    // Picked files are copied off the main thread; one that cannot be copied is left out.
    sheet.addImageFiles({ MemoTest::attachments() + QStringLiteral("/keep.png"),
        MemoTest::attachments() + QStringLiteral("/missing.png") });
    // The list was emptied above, so it reaches one only through the copy of keep.png. That copy
    // gets a new name beginning with "memo_", while missing.png yields no entry, just the failure
    // toast.
    ASSERT_TRUE(TestSupport::waitFor([&] { return sheet.images().size() == 1; }));
    EXPECT_TRUE(sheet.images().first().startsWith(QStringLiteral("memo_")));
    EXPECT_EQ(sheet.thumbnails().size(), 1);
    EXPECT_EQ(toasts.value(toasts.size() - 1), QStringLiteral("图片保存失败"));
}

TEST_F(EditMemoSheetTest, AFailedSaveKeepsTheSheetAndTheEdits)
{
    const KeloMemo memo = MemoTest::stored(QStringLiteral("原文"), {}, {}, false, 600);
    openSheetFor(memo);
    EditMemoSheet sheet(*vm);
    sheet.show();
    TestSupport::settle();
    sheet.contentEditor()->setPlainText(QStringLiteral("改过的正文"));
    sheet.pinBox()->setChecked(true);

    // Switched on after the memo is stored and limited to UPDATE, so it hits the save and not the
    // setup.
    TestSupport::failWrites("memos", "UPDATE");
    // The cast is unchecked: it holds only while the sheet's footer really is a
    // StandardModalFooter.
    auto *footer = static_cast<StandardModalFooter *>(sheet.footer());
    QTest::mouseClick(footer->confirmButton(), Qt::LeftButton);
    // Writing ends after a failure as well as after a success, so this wait says nothing about the
    // result; the toast tells them apart.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm->isWriting(); }));
    EXPECT_EQ(lastToast(), QStringLiteral("更新笔记失败"));
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.contentEditor()->toPlainText(), QStringLiteral("改过的正文"));
    EXPECT_TRUE(vm->isEditingMemoSheetOpen());

    // The second click goes to the same sheet with nothing typed again, so what gets stored below
    // is the text and pin that survived the failure.
    TestSupport::allowWrites("memos");
    QTest::mouseClick(footer->confirmButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm->isWriting(); }));
    EXPECT_EQ(lastToast(), QStringLiteral("已更新笔记"));
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_FALSE(vm->isEditingMemoSheetOpen());
    const KeloMemo saved = MemoRepository::shared().fetchMemos().first();
    EXPECT_EQ(saved.content, QStringLiteral("改过的正文"));
    EXPECT_TRUE(saved.isPinned);
    // Saving replaces the content and the pin but must leave the creation time alone, or an edited
    // memo would look newly written.
    EXPECT_EQ(saved.createdAt, memo.createdAt);
}

TEST_F(EditMemoSheetTest, CancellingStoresNothing)
{
    const KeloMemo memo = MemoTest::stored(QStringLiteral("原文"));
    openSheetFor(memo);
    EditMemoSheet sheet(*vm);
    sheet.show();
    TestSupport::settle();
    sheet.contentEditor()->setPlainText(QStringLiteral("不会保存"));
    auto *footer = static_cast<StandardModalFooter *>(sheet.footer());
    QTest::mouseClick(footer->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    // Read from the repository rather than the sheet or view model, so it shows what is really
    // stored. No wait is needed, as cancelling starts no write.
    EXPECT_EQ(MemoRepository::shared().fetchMemos().first().content, QStringLiteral("原文"));
    EXPECT_TRUE(toasts.isEmpty());
}

TEST_F(EditMemoSheetTest, ALongTagElidesAndKeepsItsRemoveButtonInSight)
{
    const QString longTag
        = QStringLiteral("一个非常非常长的标签名字长到标签条里放不下它的全部文字还要更长一些");
    const KeloMemo memo
        = MemoTest::stored(QStringLiteral("原文"), { QStringLiteral("短"), longTag });
    openSheetFor(memo);
    EditMemoSheet sheet(*vm);
    sheet.show();
    TestSupport::settle();

    MemoPendingTagChip *chip = nullptr;
    // findChildren also returns hidden chips, so visibility is checked along with the tag.
    for (MemoPendingTagChip *shown : sheet.findChildren<MemoPendingTagChip *>()) {
        if (shown->isVisible() && shown->tag() == longTag)
            chip = shown;
    }
    ASSERT_TRUE(chip);
    QWidget *strip = chip->parentWidget()->parentWidget(); // the strip's viewport
    // The button's own position is relative to its parent, so it is mapped into the viewport
    // before the two rectangles are compared.
    const QRect button(
        chip->removeButton()->mapTo(strip, QPoint(0, 0)), chip->removeButton()->size());
    EXPECT_TRUE(strip->rect().contains(button)) << "the × is inside the strip";
    // Being narrower than its size hint proves the chip was squeezed; the ellipsis, U+2026, proves
    // that the text gave way and not the button.
    EXPECT_LT(chip->width(), chip->sizeHint().width());
    EXPECT_TRUE(chip->shownText().endsWith(QChar(0x2026))) << chip->shownText().toStdString();
    TestSupport::saveScreenshot(&sheet, QStringLiteral("edit-memo-sheet-long-tag-light"));

    QTest::mouseClick(chip->removeButton(), Qt::LeftButton);
    EXPECT_EQ(sheet.tags(), QStringList { QStringLiteral("短") });
}

TEST_F(EditMemoSheetTest, Screenshots)
{
    MemoTest::writeImage(MemoTest::attachments() + QStringLiteral("/a.png"), QSize(300, 200),
        QColor(0xE0, 0x8A, 0x3C), "PNG");
    MemoTest::stored(QStringLiteral("库"),
        { QStringLiteral("效率"), QStringLiteral("阅读"), QStringLiteral("时间管理") });
    KeloMemo memo = MemoTest::memo(
        QStringLiteral("个人深度工作与时间颗粒度管理：\n建议将一天划分为 2-3 个 90 分钟的专注区。"),
        { QStringLiteral("效率"), QStringLiteral("想法") },
        { QStringLiteral("a.png"), QStringLiteral("missing.png") }, true);
    memo.sourceUrl = QStringLiteral("https://example.com/deep-work");
    MemoRepository::shared().insertMemo(memo);
    openSheetFor(memo);
    for (const bool dark : { false, true }) {
        // The appearance is set before the sheet is built, and each pass builds a new one.
        TestSupport::useAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);
        EditMemoSheet sheet(*vm);
        sheet.show();
        TestSupport::settle();
        TestSupport::saveScreenshot(&sheet,
            dark ? QStringLiteral("edit-memo-sheet-dark")
                 : QStringLiteral("edit-memo-sheet-light"));

        // The sheet's card in the appearance's colour; the picture shown, the missing file as
        // an empty card.
        EXPECT_EQ(sheet.size(), QSize(480, 560));
        EXPECT_EQ(
            TestSupport::pixel(&sheet, QPoint(4, sheet.height() / 2)), Theme::cardBackground());
        const QList<QWidget *> thumbnails = sheet.thumbnails();
        ASSERT_EQ(thumbnails.size(), 2);
        // The picture is a single flat colour, so its centre pixel matches however the thumbnail
        // scales or crops it.
        EXPECT_EQ(TestSupport::pixel(thumbnails.at(0), thumbnails.at(0)->rect().center()),
            QColor(0xE0, 0x8A, 0x3C));
        EXPECT_EQ(TestSupport::pixel(thumbnails.at(1), thumbnails.at(1)->rect().center()),
            Theme::cardBackground());
    }
    // The appearance outlasts the test, so light is put back for whatever runs next.
    TestSupport::useAppearance(AppearanceMode::light);
}
