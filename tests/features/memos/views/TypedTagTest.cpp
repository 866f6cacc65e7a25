// A tag typed into the input card's popover, a memo card's popover and the edit sheet: the same
// trimming of "#" and blanks everywhere; only the input card empties its field for input that
// leaves no tag, once it holds more than spaces and tabs.

#include "features/memos/MemoTestHelpers.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/EditMemoSheet.h"
#include "features/memos/views/MemoCardView.h"
#include "features/memos/views/MemoIconButton.h"
#include "features/memos/views/MemoInputCardView.h"
#include "features/memos/views/MemoTagPopover.h"

#include "core/Theme.h"
#include "state/KeloState.h"

#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One row of the shared table: all three tests run every row, so a change to a row changes what
// each of the three places is held to.
struct TypedTag
{
    const char *typed;
    const char *tag; // the tag it adds, "" for none
    // Kept apart from othersEmptyField for the sake of "#": there the input card ends up blank,
    // while the memo card's popover and the edit sheet still show "#".
    bool inputCardEmptiesField;
    bool othersEmptyField;
};

// The text is trimmed at both ends and only there: "## 标签 #" gives "标签", while "a b" keeps its
// inner blank. In the "" row the flags decide nothing, since the field is blank either way.
const TypedTag kCases[] = {
    { "#", "", true, false },
    { " #a ", "a", true, true },
    { "a b", "a b", true, true },
    { "#中文", "中文", true, true },
    { "", "", true, true },
    { " \t ", "", false, false },
    { "## 标签 #", "标签", true, true },
};

// "" becomes an empty list, not a list holding one empty string, so a row without a tag demands
// that nothing was added. The pointer is read at once and must not be null.
QStringList tagsOf(const char *tag)
{
    return *tag ? QStringList { QString::fromUtf8(tag) } : QStringList();
}

class TypedTagTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MemoTest::reset();
        TestSupport::useAppearance(AppearanceMode::light);
        vm = std::make_unique<MemosViewModel>();
        vm->onShowToast = [](const QString &) {};
    }

    // Loads the memos again before searching, so the result doesn't rest on an earlier list. An
    // unknown id gives a default KeloMemo, not a failure.
    KeloMemo reloaded(const QString &id)
    {
        vm->loadMemos();
        for (const KeloMemo &memo : vm->allMemos()) {
            if (memo.id == id)
                return memo;
        }
        return {};
    }

    KeloState state { QList<FeatureModel> {} };
    // A pointer, so that SetUp can build the view model after MemoTest::reset().
    std::unique_ptr<MemosViewModel> vm;
};

} // namespace

TEST_F(TypedTagTest, TheInputCardAddsToTheDraft)
{
    MemoInputCardView card(*vm);
    card.show();
    card.toggleTagPopover();
    MemoTagPopover *popover = card.tagPopover();
    ASSERT_TRUE(popover);
    for (const TypedTag &c : kCases) {
        // The card and view model outlive the row, so the draft is cleared first; otherwise the
        // "a" from " #a " would still be there when "a b" is checked.
        vm->setNewMemoSelectedTags({});
        const QString typed = QString::fromUtf8(c.typed);
        popover->field()->setText(typed);
        QTest::keyClick(popover->field(), Qt::Key_Return);
        EXPECT_EQ(vm->newMemoSelectedTags(), tagsOf(c.tag)) << c.typed;
        EXPECT_EQ(popover->field()->text(), c.inputCardEmptiesField ? QString() : typed) << c.typed;
    }
    popover->hide();
}

TEST_F(TypedTagTest, TheMemoCardStoresOnTheMemo)
{
    for (const TypedTag &c : kCases) {
        // A new memo for each row, because tags are stored on it and the comparison is with the
        // whole list.
        const KeloMemo stored = MemoTest::stored(QStringLiteral("笔记"));
        MemoCardView card(state, *vm, reloaded(stored.id));
        card.show();
        QTest::mouseClick(card.actionButton(MemoCardView::tags), Qt::LeftButton);
        MemoTagPopover *popover = card.tagPopover();
        ASSERT_TRUE(popover);
        const QString typed = QString::fromUtf8(c.typed);
        popover->field()->setText(typed);
        QTest::keyClick(popover->field(), Qt::Key_Return);
        // The write may still be running after the key press, so the memo is read back only once
        // isWriting() is false.
        ASSERT_TRUE(TestSupport::waitFor([&] { return !vm->isWriting(); }));
        EXPECT_EQ(reloaded(stored.id).tags, tagsOf(c.tag)) << c.typed;
        EXPECT_EQ(popover->field()->text(), c.othersEmptyField ? QString() : typed) << c.typed;
        popover->hide();
    }
}

TEST_F(TypedTagTest, TheEditSheetAddsToItsList)
{
    // One memo serves all rows: the tags are read from the sheet, which is never told to save, and
    // each row opens a new sheet.
    const KeloMemo stored = MemoTest::stored(QStringLiteral("笔记"));
    for (const TypedTag &c : kCases) {
        vm->editMemo(reloaded(stored.id));
        EditMemoSheet sheet(*vm);
        sheet.show();
        const QString typed = QString::fromUtf8(c.typed);
        sheet.tagField()->setText(typed);
        QTest::keyClick(sheet.tagField(), Qt::Key_Return);
        EXPECT_EQ(sheet.tags(), tagsOf(c.tag)) << c.typed;
        EXPECT_EQ(sheet.tagField()->text(), c.othersEmptyField ? QString() : typed) << c.typed;
    }
}
