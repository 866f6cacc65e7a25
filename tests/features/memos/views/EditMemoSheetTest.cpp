#include "features/memos/views/EditMemoSheet.h"

#include "features/memos/MemoTestHelpers.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoTagGrid.h"

#include "core/Theme.h"
#include "core/images/ImageLoader.h"
#include "core/ui/StandardModalFooter.h"

#include "support/Screenshots.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QDeadlineTimer>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

bool waitFor(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(10);
    return done();
}

class EditMemoSheetTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MemoTest::reset();
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        QTest::qWait(10);
        vm = std::make_unique<MemosViewModel>();
        vm->onShowToast = [this](const QString &message) { toasts << message; };
    }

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

    QString lastToast() const { return toasts.value(toasts.size() - 1); }

    std::unique_ptr<MemosViewModel> vm;
    QStringList toasts;
};

} // namespace

TEST_F(EditMemoSheetTest, FillsFromTheMemoAndEditsLocally)
{
    MemoTest::attachment(QStringLiteral("keep.png"));
    MemoTest::stored(QStringLiteral("另一条"), { QStringLiteral("库标签") });
    KeloMemo memo = MemoTest::memo(QStringLiteral("原文"),
        { QStringLiteral("a"), QStringLiteral("a") }, { QStringLiteral("keep.png") }, true);
    memo.sourceUrl = QStringLiteral("https://example.com");
    MemoRepository::shared().insertMemo(memo);
    openSheetFor(memo);
    EditMemoSheet sheet(*vm);
    sheet.show();
    QTest::qWait(20);

    EXPECT_EQ(sheet.contentEditor()->toPlainText(), QStringLiteral("原文"));
    EXPECT_EQ(sheet.sourceField()->text(), QStringLiteral("https://example.com"));
    EXPECT_TRUE(sheet.pinBox()->isChecked());
    EXPECT_EQ(sheet.tags(), (QStringList { QStringLiteral("a"), QStringLiteral("a") }));

    sheet.removeTag(QStringLiteral("a"));
    EXPECT_TRUE(sheet.tags().isEmpty()) << "a tag listed twice goes completely";
    sheet.tagField()->setText(QStringLiteral(" ## 新标签 "));
    QTest::keyClick(sheet.tagField(), Qt::Key_Return);
    EXPECT_EQ(sheet.tags(), QStringList { QStringLiteral("新标签") });
    EXPECT_TRUE(sheet.tagField()->text().isEmpty());
    EXPECT_TRUE(sheet.isVisible()) << "Return in the tag field does not save the sheet";
    sheet.tagField()->setText(QStringLiteral("新标签"));
    QTest::keyClick(sheet.tagField(), Qt::Key_Return);
    EXPECT_EQ(sheet.tagField()->text(), QStringLiteral("新标签"))
        << "a tag already there stays in the field";

    QAbstractButton *cell = sheet.tagLibrary()->cell(QStringLiteral("库标签"));
    ASSERT_TRUE(cell);
    QTest::mouseClick(cell, Qt::LeftButton);
    EXPECT_EQ(sheet.tags(), (QStringList { QStringLiteral("新标签"), QStringLiteral("库标签") }));
    QTest::mouseClick(sheet.tagLibrary()->cell(QStringLiteral("库标签")), Qt::LeftButton);
    EXPECT_EQ(sheet.tags(), QStringList { QStringLiteral("新标签") });

    sheet.removeImage(0);
    EXPECT_TRUE(sheet.images().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(MemoTest::attachments() + QStringLiteral("/keep.png")))
        << "the file stays";
    EXPECT_EQ(MemoRepository::shared().fetchMemos().size(), 2) << "nothing stored before saving";

    // Picked files are copied off the main thread; one that cannot be copied is left out.
    sheet.addImageFiles({ MemoTest::attachments() + QStringLiteral("/keep.png"),
        MemoTest::attachments() + QStringLiteral("/missing.png") });
    ASSERT_TRUE(waitFor([&] { return sheet.images().size() == 1; }));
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
    QTest::qWait(20);
    sheet.contentEditor()->setPlainText(QStringLiteral("改过的正文"));
    sheet.pinBox()->setChecked(true);

    MemoTest::failWrites("UPDATE");
    auto *footer = static_cast<StandardModalFooter *>(sheet.footer());
    QTest::mouseClick(footer->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(lastToast(), QStringLiteral("更新笔记失败"));
    EXPECT_TRUE(sheet.isVisible());
    EXPECT_EQ(sheet.contentEditor()->toPlainText(), QStringLiteral("改过的正文"));
    EXPECT_TRUE(vm->isEditingMemoSheetOpen());

    MemoTest::sql(QStringLiteral("DROP TRIGGER memos_fail_update;"));
    QTest::mouseClick(footer->confirmButton(), Qt::LeftButton);
    EXPECT_EQ(lastToast(), QStringLiteral("已更新笔记"));
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Accepted);
    EXPECT_FALSE(vm->isEditingMemoSheetOpen());
    const KeloMemo saved = MemoRepository::shared().fetchMemos().first();
    EXPECT_EQ(saved.content, QStringLiteral("改过的正文"));
    EXPECT_TRUE(saved.isPinned);
    EXPECT_EQ(saved.createdAt, memo.createdAt);
}

TEST_F(EditMemoSheetTest, CancellingStoresNothing)
{
    const KeloMemo memo = MemoTest::stored(QStringLiteral("原文"));
    openSheetFor(memo);
    EditMemoSheet sheet(*vm);
    sheet.show();
    QTest::qWait(20);
    sheet.contentEditor()->setPlainText(QStringLiteral("不会保存"));
    auto *footer = static_cast<StandardModalFooter *>(sheet.footer());
    QTest::mouseClick(footer->cancelButton(), Qt::LeftButton);
    EXPECT_EQ(sheet.result(), QDialog::Rejected);
    EXPECT_EQ(MemoRepository::shared().fetchMemos().first().content, QStringLiteral("原文"));
    EXPECT_TRUE(toasts.isEmpty());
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
        ThemeManager::shared().setAppearanceMode(
            dark ? AppearanceMode::dark : AppearanceMode::light);
        QTest::qWait(20);
        EditMemoSheet sheet(*vm);
        sheet.show();
        QTest::qWait(30);
        waitFor([] { return ImageLoader::shared().pendingCount() == 0; });
        QTest::qWait(30);
        TestSupport::saveScreenshot(&sheet,
            dark ? QStringLiteral("edit-memo-sheet-dark")
                 : QStringLiteral("edit-memo-sheet-light"));
    }
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
}
