/*
 * Drives a MemosViewModel against a real database, preferences, clipboard and attachments folder,
 * and checks the lists it shows and the toasts it sends. A typical test stores memos through
 * MemoTest, calls loadMemos, acts on the view model, waits for the write or the toast, and then
 * compares. The waiting matters because memo writes and image work finish after the call that
 * starts them. Database, preferences and clipboard are shared by the whole process, so the fixture
 * resets them before each test. Several tests make writes fail or lock the database to follow
 * refused memos through their retry.
 */
#include "features/memos/MemosViewModel.h"

#include "features/memos/MemoStatisticsModel.h"
#include "features/memos/MemoTestHelpers.h"

#include "core/DatabaseManager.h"
#include "core/SqlStatement.h"
#include "platform/Preferences.h"
#include "support/BadDatabases.h"
#include "support/FileManagerService.h"
#include "support/LongestTurn.h"
#include "support/Waiting.h"

#include <QClipboard>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMimeData>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Gives each test a fresh view model whose toasts are collected in order, so a test can compare
// the last message or the whole history. The temporary folder holds files that play the user's
// own, apart from the attachments folder the program copies into; it is removed with the fixture.
class MemosViewModelTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MemoTest::reset();
        // Both keys go, because the older one is read when the current one is missing. This comes
        // before the view model is made, so that no pin of an earlier test can reach it.
        Preferences::shared().remove(QLatin1String(MemosViewModel::pinnedTagsKey));
        Preferences::shared().remove(QLatin1String(MemosViewModel::legacyPinnedTagsKey));
        QGuiApplication::clipboard()->clear();
        vm = std::make_unique<MemosViewModel>();
        // The callback belongs to this one object. A test that replaces vm gets no toasts from the
        // new one unless it sets the callback again.
        vm->onShowToast = [this](const QString &message) { toasts << message; };
    }

    // With no toast yet the index is -1, for which value() gives an empty string instead of
    // failing, so this can be polled while waiting for the first message.
    QString lastToast() const { return toasts.value(toasts.size() - 1); }
    // Memo writes tell their outcome once their worker is done.
    void written()
    {
        // A fatal assertion leaves just this helper: on a time-out the failure is recorded and the
        // calling test runs on. It is also called after actions expected to write nothing, so that
        // a write started by mistake would have ended before the checks.
        ASSERT_TRUE(TestSupport::waitFor([&] { return !vm->isWriting(); }));
    }

    // The clipboard takes ownership of the data, so callers pass a plain new object and must not
    // delete it.
    void setClipboard(QMimeData *mime) { QGuiApplication::clipboard()->setMimeData(mime); }

    std::unique_ptr<MemosViewModel> vm;
    QStringList toasts;
    QTemporaryDir files;
};

// Keeps the order of the list, so that one comparison checks both which memos are shown and how
// they are sorted.
QStringList viewModelContents(const QList<KeloMemo> &memos)
{
    QStringList list;
    for (const KeloMemo &memo : memos)
        list << memo.content;
    return list;
}

} // namespace

TEST_F(MemosViewModelTest, LoadsMemosTagsInTheirOrderAndCounts)
{
    Preferences::shared().set(QLatin1String(MemosViewModel::pinnedTagsKey),
        QStringList { QStringLiteral("b"), QStringLiteral("a10") });
    // The fixture's view model was made before these pins were saved; a new one is made to start
    // from them.
    vm = std::make_unique<MemosViewModel>();
    // The tag b is given twice on purpose, for the count below.
    MemoTest::stored(
        QStringLiteral("one"), { QStringLiteral("a2"), QStringLiteral("b"), QStringLiteral("b") });
    MemoTest::stored(
        QStringLiteral("two"), { QStringLiteral("A1"), QStringLiteral("a10") }, {}, true);
    int changes = 0;
    QObject::connect(vm.get(), &MemosViewModel::changed, [&] { ++changes; });
    vm->loadMemos();
    EXPECT_GT(changes, 0);
    // Pinned tags come first, then the others, each group sorted: a10 stands before b although the
    // pins were saved as b, a10.
    EXPECT_EQ(vm->memoTags(),
        (QStringList { QStringLiteral("a10"), QStringLiteral("b"), QStringLiteral("A1"),
            QStringLiteral("a2") }));
    // Counts are of uses, not of memos: one memo carrying b twice counts 2.
    EXPECT_EQ(vm->memoTagCounts().value(QStringLiteral("b")), 2);
    EXPECT_EQ(vm->memoTagCounts().value(QStringLiteral("A1")), 1);
    // The pinned memo leads the list.
    EXPECT_EQ(viewModelContents(vm->allMemos()),
        (QStringList { QStringLiteral("two"), QStringLiteral("one") }));
    // Spaces and line breaks alone are no search.
    vm->setMemoSearchText(QStringLiteral(" \n "));
    vm->loadMemos();
    EXPECT_EQ(vm->memos(), vm->allMemos()) << "a blank search shows every memo";
}

TEST_F(MemosViewModelTest, TagFilterAndSearchNarrowTheStream)
{
    MemoTest::stored(QStringLiteral("读书 笔记"), { QStringLiteral("读书") });
    MemoTest::stored(QStringLiteral("散步"), { QStringLiteral("生活") });
    vm->loadMemos();
    // Starts in the gallery to show that choosing a tag also brings the stream back, where its
    // effect can be seen.
    vm->setMemoSubViewMode(MemoSubViewMode::gallery);
    vm->toggleTagFilter(QStringLiteral("读书"));
    EXPECT_EQ(vm->memoSubViewMode(), MemoSubViewMode::stream);
    EXPECT_EQ(viewModelContents(vm->memos()), QStringList { QStringLiteral("读书 笔记") });
    // One tag is selected at a time: the second replaces the first instead of being added to it.
    // If both were needed, no memo would be left here.
    vm->toggleTagFilter(QStringLiteral("生活"));
    EXPECT_EQ(viewModelContents(vm->memos()), QStringList { QStringLiteral("散步") });
    vm->setMemoSearchText(QStringLiteral("  "));
    vm->loadMemos();
    EXPECT_EQ(viewModelContents(vm->memos()), QStringList { QStringLiteral("散步") })
        << "blank search, tag alone";
    // Toggling the selected tag again clears it, so both memos return while the blank search still
    // narrows nothing.
    vm->toggleTagFilter(QStringLiteral("生活"));
    EXPECT_FALSE(vm->selectedMemoTag());
    EXPECT_EQ(vm->memos().size(), 2);
    vm->setMemoSearchText(QStringLiteral("笔记"));
    vm->loadMemos();
    EXPECT_EQ(vm->memos().size(), 1);
    // Drops the search as well and refreshes the list itself; no loadMemos is needed after it.
    vm->showAllMemos();
    EXPECT_TRUE(vm->memoSearchText().isEmpty());
    EXPECT_EQ(vm->memos().size(), 2);
    // Filtering changes what is shown and stores nothing, so it has nothing to report.
    EXPECT_TRUE(toasts.isEmpty());
}

// The stream narrows the memos it has loaded to those a filtered read gives: texts are taken
// literally and ASCII letters ignore case, alike in both.
TEST_F(MemosViewModelTest, TheStreamFiltersAsAFilteredRead)
{
    // The texts hold the characters with a meaning in an SQL LIKE pattern, % and _, and the
    // backslash often used to escape them, beside mixed case and Chinese.
    const QStringList texts = { QStringLiteral("100% 完成"), QStringLiteral("snake_case"),
        QStringLiteral("C:\\Users"), QStringLiteral("MiXeD Case"),
        QStringLiteral("读书 笔记 #读书"), QStringLiteral("plain words") };
    // Each memo is tagged with its first three characters, such as 100 or sna, and the times lie
    // ten apart so that no two memos tie in the sorting.
    for (qsizetype i = 0; i < texts.size(); ++i)
        MemoTest::stored(texts[i], { texts[i].left(3) }, {}, false, double(i) * 10);
    vm->loadMemos();
    ASSERT_EQ(vm->allMemos().size(), texts.size());
    // Pairs of search and tag, where nullopt leaves that filter out. The last pair uses both at
    // once.
    const std::pair<std::optional<QString>, std::optional<QString>> filters[] = {
        { QStringLiteral("%"), std::nullopt },
        { QStringLiteral("_"), std::nullopt },
        { QStringLiteral("\\"), std::nullopt },
        { QStringLiteral("mixed CASE"), std::nullopt },
        { QStringLiteral("e_c"), std::nullopt },
        { QStringLiteral("笔记"), std::nullopt },
        { QStringLiteral("WORDS"), std::nullopt },
        { std::nullopt, QStringLiteral("100") },
        { std::nullopt, QStringLiteral("sna") },
        { std::nullopt, QStringLiteral("_") },
        { std::nullopt, QStringLiteral("读书") },
        { QStringLiteral("s"), QStringLiteral("mix") },
    };
    for (const auto &[search, tag] : filters) {
        SCOPED_TRACE(search.value_or(QString()).toStdString() + " / "
            + tag.value_or(QString()).toStdString());
        // The setters just record the filter; applyMemoFilter then rebuilds the list from the
        // memos loaded above, without another loadMemos. The view model keeps its search as a
        // plain string, so a missing search becomes an empty one.
        vm->setSelectedMemoTag(tag);
        vm->setMemoSearchText(search.value_or(QString()));
        vm->applyMemoFilter();
        // The whole lists are compared, order included, against what the repository reads for the
        // same filter.
        EXPECT_EQ(vm->memos(), MemoRepository::shared().fetchMemos(search, tag));
    }
    // The last pair left the tag mix selected, which would narrow every result below.
    vm->setSelectedMemoTag(std::nullopt);
    // The loop above proves that both ways agree, not that they are right, so the expected memos
    // are spelled out here. As a pattern, e%c would find both snake_case and MiXeD Case; taken
    // literally it finds nothing. Likewise _ would find all six texts as a pattern but finds one.
    const std::pair<QString, QStringList> literal[] = {
        { QStringLiteral("%"), { QStringLiteral("100% 完成") } },
        { QStringLiteral("_"), { QStringLiteral("snake_case") } },
        { QStringLiteral("\\"), { QStringLiteral("C:\\Users") } },
        { QStringLiteral("mixed CASE"), { QStringLiteral("MiXeD Case") } },
        { QStringLiteral("e_c"), { QStringLiteral("snake_case") } },
        { QStringLiteral("e%c"), {} },
    };
    for (const auto &[search, shown] : literal) {
        vm->setMemoSearchText(search);
        vm->applyMemoFilter();
        EXPECT_EQ(viewModelContents(vm->memos()), shown) << search.toStdString();
    }
}

TEST_F(MemosViewModelTest, PinnedTagsPreferTheCurrentKeyEvenWhenEmpty)
{
    Preferences::shared().set(
        QLatin1String(MemosViewModel::legacyPinnedTagsKey), QStringList { QStringLiteral("旧") });
    // With nothing stored under the current key, the older key's list is used.
    EXPECT_EQ(MemosViewModel().pinnedMemoTags(), QSet<QString> { QStringLiteral("旧") });
    // An empty list that is stored still counts as present. Otherwise unpinning the last tag would
    // bring the old pins back at the next start.
    Preferences::shared().set(QLatin1String(MemosViewModel::pinnedTagsKey), QStringList());
    EXPECT_TRUE(MemosViewModel().pinnedMemoTags().isEmpty());

    MemoTest::stored(QStringLiteral("x"), { QStringLiteral("b"), QStringLiteral("a") });
    vm->loadMemos();
    vm->togglePinnedTag(QStringLiteral("b"));
    EXPECT_EQ(lastToast(), QStringLiteral("已置顶标签: #b"));
    // The pin moves b ahead of a, against the alphabet.
    EXPECT_EQ(vm->memoTags(), (QStringList { QStringLiteral("b"), QStringLiteral("a") }));
    // A second view model shares no members with vm, so finding the pin there shows that it
    // reached the preferences.
    EXPECT_EQ(MemosViewModel().pinnedMemoTags(), QSet<QString> { QStringLiteral("b") });
    vm->togglePinnedTag(QStringLiteral("b"));
    EXPECT_EQ(lastToast(), QStringLiteral("已取消置顶标签: #b"));
    EXPECT_TRUE(MemosViewModel().pinnedMemoTags().isEmpty());
}

TEST_F(MemosViewModelTest, DeletingTheSelectedPinnedTagClearsEverything)
{
    MemoTest::stored(QStringLiteral("x"), { QStringLiteral("t"), QStringLiteral("u") });
    vm->loadMemos();
    // The tag is pinned and selected first, so that its deletion has three places to clear: the
    // memos, the pins and the filter.
    vm->togglePinnedTag(QStringLiteral("t"));
    vm->toggleTagFilter(QStringLiteral("t"));
    vm->deleteTag(QStringLiteral("t"));
    written();
    EXPECT_FALSE(vm->selectedMemoTag());
    EXPECT_TRUE(vm->pinnedMemoTags().isEmpty());
    // The saved pins are checked as well as those in memory, or the deleted tag could come back
    // pinned at the next start.
    EXPECT_TRUE(MemosViewModel().pinnedMemoTags().isEmpty());
    EXPECT_EQ(vm->memoTags(), QStringList { QStringLiteral("u") });
    EXPECT_EQ(lastToast(), QStringLiteral("已删除标签: #t"));

    // Deleting a tag rewrites the memos that carry it, so refusing updates makes it fail. The tag
    // must then stay listed, since the memos still have it.
    TestSupport::failWrites("memos", "UPDATE");
    vm->deleteTag(QStringLiteral("u"));
    written();
    EXPECT_EQ(lastToast(), QStringLiteral("删除标签失败"));
    EXPECT_EQ(vm->memoTags(), QStringList { QStringLiteral("u") });
}

TEST_F(MemosViewModelTest, CreatingAMemoStoresTheDraftAndClearsIt)
{
    // A draft of white space without pictures counts as empty: it is refused with a hint and no
    // memo is stored.
    vm->setNewMemoText(QStringLiteral(" \n\t"));
    vm->createMemo();
    written();
    EXPECT_EQ(lastToast(), QStringLiteral("请输入笔记内容或插入图片"));
    EXPECT_TRUE(MemoRepository::shared().fetchMemos().isEmpty());

    vm->setNewMemoText(QStringLiteral("\n  灵感 \n"));
    // Tags are cleaned on entry: the leading # and outer spaces go, a repeat is dropped, and "# "
    // leaves nothing and is ignored. Four calls thus give two tags, in the order they were
    // entered.
    vm->addNewMemoTag(QStringLiteral("#想法 "));
    vm->addNewMemoTag(QStringLiteral("想法"));
    vm->addNewMemoTag(QStringLiteral("# "));
    vm->addNewMemoTag(QStringLiteral("效率"));
    EXPECT_EQ(vm->newMemoSelectedTags(),
        (QStringList { QStringLiteral("想法"), QStringLiteral("效率") }));
    vm->createMemo();
    written();
    EXPECT_EQ(lastToast(), QStringLiteral("已保存笔记"));
    ASSERT_EQ(vm->allMemos().size(), 1);
    const KeloMemo memo = vm->allMemos().first();
    // White space around the text is cut before it is stored.
    EXPECT_EQ(memo.content, QStringLiteral("灵感"));
    EXPECT_EQ(memo.tags, (QStringList { QStringLiteral("想法"), QStringLiteral("效率") }));
    EXPECT_FALSE(memo.isPinned);
    // An id is 36 characters long and in upper case; comparing it with its own upper-case form
    // checks this without knowing the value.
    EXPECT_EQ(memo.id.size(), 36);
    EXPECT_EQ(memo.id, memo.id.toUpper());
    // The draft is emptied after the store succeeded; the next test covers the other outcome.
    EXPECT_TRUE(vm->newMemoText().isEmpty());
    EXPECT_TRUE(vm->newMemoSelectedTags().isEmpty());

    // A picture alone makes a valid memo. The draft holds file names, and the name is stored as
    // given.
    vm->setNewMemoImages({ QStringLiteral("memo_a.png") });
    vm->createMemo();
    written();
    EXPECT_EQ(vm->allMemos().first().content, QString());
    EXPECT_EQ(vm->allMemos().first().images, QStringList { QStringLiteral("memo_a.png") });
}

TEST_F(MemosViewModelTest, AFailedSaveKeepsTheDraftAndSaysSo)
{
    // Set before createMemo, so that the write behind it is the one refused.
    TestSupport::failWrites("memos", "INSERT");
    vm->setNewMemoText(QStringLiteral("重要"));
    vm->addNewMemoTag(QStringLiteral("t"));
    vm->createMemo();
    written();
    // The whole list is compared, so a message of success before or after the failure would show
    // up.
    EXPECT_EQ(toasts, QStringList { QStringLiteral("保存笔记失败") });
    EXPECT_EQ(vm->newMemoText(), QStringLiteral("重要"));
    EXPECT_EQ(vm->newMemoSelectedTags(), QStringList { QStringLiteral("t") });
}

TEST_F(MemosViewModelTest, ClipboardImageFilesMakeOneMemo)
{
    const QString a = MemoTest::writeImage(
        files.filePath(QStringLiteral("a.PNG")), QSize(4, 4), Qt::red, "PNG");
    const QString b = MemoTest::writeImage(files.filePath(QStringLiteral("b.jpg")));
    const QString text = files.filePath(QStringLiteral("c.txt"));
    auto *mime = new QMimeData;
    // Four addresses of which two count: the text file and the remote picture are passed over
    // without spoiling the rest.
    mime->setUrls({ QUrl::fromLocalFile(a), QUrl::fromLocalFile(text), QUrl::fromLocalFile(b),
        QUrl(QStringLiteral("https://example.com/remote.png")) });
    // From here the clipboard owns mime.
    setClipboard(mime);
    vm->addNewMemoTag(QStringLiteral("剪贴"));
    EXPECT_TRUE(vm->pasteboardHasImageFiles());
    // True means that the content was taken up; the memo itself is stored later, hence the wait.
    EXPECT_TRUE(vm->createMemoFromClipboard());
    written();
    EXPECT_EQ(lastToast(), QStringLiteral("已通过剪贴板多张图片自动创建笔记"));
    ASSERT_EQ(vm->allMemos().size(), 1);
    const KeloMemo memo = vm->allMemos().first();
    EXPECT_EQ(memo.images.size(), 2);
    // The copy's extension is in lower case, a.PNG becoming a .png file, and the pictures keep the
    // order of the clipboard.
    EXPECT_TRUE(memo.images.at(0).endsWith(QStringLiteral(".png")));
    EXPECT_TRUE(memo.images.at(1).endsWith(QStringLiteral(".jpg")));
    // The tags chosen for the draft are put on the clipboard memo too, but they are copied, not
    // used up.
    EXPECT_EQ(memo.tags, QStringList { QStringLiteral("剪贴") });
    EXPECT_EQ(vm->newMemoSelectedTags(), QStringList { QStringLiteral("剪贴") })
        << "the draft stays";
}

TEST_F(MemosViewModelTest, ClipboardTextOrNothing)
{
    auto *remote = new QMimeData;
    remote->setUrls({ QUrl(QStringLiteral("https://example.com/a.png")) });
    setClipboard(remote);
    EXPECT_FALSE(vm->pasteboardHasImageFiles()) << "remote addresses are not files";

    // Blank lines and spaces around the text are removed, as for a typed draft.
    QGuiApplication::clipboard()->setText(QStringLiteral("\n\n 剪贴板文字 \n"));
    EXPECT_FALSE(vm->pasteboardHasImageFiles());
    EXPECT_TRUE(vm->createMemoFromClipboard());
    written();
    EXPECT_EQ(lastToast(), QStringLiteral("已通过剪贴板文字自动创建笔记"));
    EXPECT_EQ(vm->allMemos().first().content, QStringLiteral("剪贴板文字"));
    EXPECT_TRUE(vm->allMemos().first().images.isEmpty());

    QGuiApplication::clipboard()->clear();
    // With nothing usable the answer is false and the toast is there at once, since no write was
    // started.
    EXPECT_FALSE(vm->createMemoFromClipboard());
    EXPECT_EQ(lastToast(), QStringLiteral("剪贴板中未找到可用图片或文本"));

    // Refused writes and unusable content are told apart by the return value: here the text was
    // taken, so the key press is dealt with, and the failure comes later as a toast.
    TestSupport::failWrites("memos", "INSERT");
    QGuiApplication::clipboard()->setText(QStringLiteral("会失败"));
    EXPECT_TRUE(vm->createMemoFromClipboard()) << "taken: its failure is told";
    written();
    EXPECT_EQ(lastToast(), QStringLiteral("保存笔记失败"));
}

TEST_F(MemosViewModelTest, ClipboardImageDataIsStoredOffTheMainThread)
{
    QImage image(64, 48, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    QGuiApplication::clipboard()->setImage(image);
    EXPECT_TRUE(vm->pasteboardHasImageFiles());
    EXPECT_TRUE(vm->createMemoFromClipboard());
    // Waits for the toast, which is sent when both the picture file and the memo naming it are
    // done.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(lastToast(), QStringLiteral("已通过剪贴板图片自动创建笔记"));
    ASSERT_EQ(vm->allMemos().size(), 1);
    // The path comes back as an optional, empty when the name is not accepted, so it is asserted
    // before it is dereferenced.
    const auto path = vm->imagePath(vm->allMemos().first().images.value(0));
    ASSERT_TRUE(path);
    // Reading the file back proves that a complete picture was written, not merely a name.
    EXPECT_EQ(QImage(*path).size(), QSize(64, 48));

    // Without clearing, the wait below would end at once on the message of the clipboard memo.
    toasts.clear();
    // Unlike the call above, this adds the picture to the draft and makes no memo.
    vm->pasteImageIntoNewMemo(image);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(lastToast(), QStringLiteral("已从剪贴板粘贴图片至集中存储"));
    EXPECT_EQ(vm->newMemoImages().size(), 1);
    // A null image is refused before any work is started, so its toast can be checked without
    // waiting.
    vm->pasteImageIntoNewMemo(QImage());
    EXPECT_EQ(lastToast(), QStringLiteral("粘贴图片失败"));
}

TEST_F(MemosViewModelTest, PickedFilesJoinTheDraftAndCanBeRemoved)
{
    const QString a = MemoTest::writeImage(files.filePath(QStringLiteral("a.png")));
    const QString c = MemoTest::writeImage(files.filePath(QStringLiteral("c.png")));
    bool copied = false;
    // The missing file stands between two good ones to show that a failure stops neither the
    // earlier nor the later copy. Each file reports for itself, in the order given, and the
    // callback runs when all are dealt with.
    vm->addImageFilesToNewMemo(
        { a, files.filePath(QStringLiteral("missing.png")), c }, [&] { copied = true; });
    EXPECT_TRUE(vm->newMemoImages().isEmpty()) << "copied off the main thread";
    ASSERT_TRUE(TestSupport::waitFor([&] { return copied; }));
    EXPECT_EQ(toasts,
        (QStringList { QStringLiteral("图片已安全集中存储至 ~/Kelo"),
            QStringLiteral("图片保存失败"), QStringLiteral("图片已安全集中存储至 ~/Kelo") }));
    ASSERT_EQ(vm->newMemoImages().size(), 2);
    // The callback may be left out. The same file picked again is not merged with its first copy
    // but adds a third entry.
    vm->addImageFilesToNewMemo({ a });
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->newMemoImages().size() == 3; }));
    // Kept before the removal, because the removed name is needed afterwards to look for its file.
    const QStringList names = vm->newMemoImages();
    // Removing an entry from the draft also deletes its copy from the attachments; the neighbours
    // keep both.
    vm->removeNewMemoImage(1);
    EXPECT_EQ(vm->newMemoImages(), (QStringList { names.at(0), names.at(2) }));
    EXPECT_FALSE(QFileInfo::exists(*vm->imagePath(names.at(1))));
    EXPECT_TRUE(QFileInfo::exists(*vm->imagePath(names.at(0))));
    // Two entries are left, with indexes 0 and 1, so 2 is past the end and is ignored.
    vm->removeNewMemoImage(2);
    EXPECT_EQ(vm->newMemoImages().size(), 2);
}

TEST_F(MemosViewModelTest, PinningTaggingAndTickingStoreAndReport)
{
    const KeloMemo memo = MemoTest::stored(QStringLiteral("准备\n- [ ] 买票\n出发"));
    vm->loadMemos();
    vm->toggleMemoPin(memo);
    written();
    EXPECT_EQ(lastToast(), QStringLiteral("已置顶笔记"));
    EXPECT_TRUE(vm->allMemos().first().isPinned);
    // The refreshed memo is passed, since the local copy was taken before the pin and still says
    // unpinned.
    vm->toggleMemoPin(vm->allMemos().first());
    written();
    EXPECT_EQ(lastToast(), QStringLiteral("已取消置顶"));

    // Tags typed on a card are cleaned like those of the draft: the # and the trailing space go.
    vm->toggleMemoTag(memo, QStringLiteral("#旅行 "));
    written();
    EXPECT_EQ(lastToast(), QStringLiteral("已为笔记添加标签: #旅行"));
    EXPECT_EQ(vm->allMemos().first().tags, QStringList { QStringLiteral("旅行") });
    vm->toggleMemoTag(vm->allMemos().first(), QStringLiteral("旅行"));
    written();
    EXPECT_EQ(lastToast(), QStringLiteral("已移除标签: #旅行"));
    // Taken here so that the steps below can show that they say nothing: first the empty tag, then
    // the ticking, whose success is visible on the card itself.
    const int toastCount = int(toasts.size());
    vm->toggleMemoTag(memo, QStringLiteral(" # "));
    written();
    EXPECT_EQ(toasts.size(), toastCount);

    // Lines count from zero: 0 is the heading, 1 the open task, 2 the last line. Just the mark
    // between the brackets changes.
    vm->toggleChecklistLine(vm->allMemos().first(), 1);
    written();
    EXPECT_EQ(vm->allMemos().first().content, QStringLiteral("准备\n- [x] 买票\n出发"));
    vm->toggleChecklistLine(vm->allMemos().first(), 1);
    written();
    EXPECT_EQ(vm->allMemos().first().content, QStringLiteral("准备\n- [ ] 买票\n出发"));
    const Date updated = vm->allMemos().first().updatedAt;
    vm->toggleChecklistLine(vm->allMemos().first(), 0);
    written();
    vm->toggleChecklistLine(vm->allMemos().first(), 3);
    written();
    EXPECT_EQ(vm->allMemos().first().updatedAt, updated) << "nothing to tick, nothing stored";
    EXPECT_EQ(toasts.size(), toastCount);

    // This memo is built but not stored, so the pin finds no row. For a pin that is no failure;
    // the edit sheet is stricter about a memo that is gone.
    KeloMemo ghost = MemoTest::memo(QStringLiteral("gone"));
    vm->toggleMemoPin(ghost);
    written();
    EXPECT_EQ(lastToast(), QStringLiteral("已置顶笔记"));
}

TEST_F(MemosViewModelTest, FailedWritesOnCardsAreReportedAsFailures)
{
    const KeloMemo memo = MemoTest::stored(QStringLiteral("- [ ] x"));
    vm->loadMemos();
    // Pinning, tagging and ticking update the row, while deleting needs its own refusal.
    TestSupport::failWrites("memos", "UPDATE");
    TestSupport::failWrites("memos", "DELETE");
    vm->toggleMemoPin(memo);
    written();
    vm->toggleMemoTag(memo, QStringLiteral("t"));
    written();
    // Ticking is silent when it succeeds but does report a failure, as the card would otherwise
    // show a state that was not stored.
    vm->toggleChecklistLine(memo, 0);
    written();
    vm->deleteMemo(memo);
    written();
    EXPECT_EQ(toasts,
        (QStringList { QStringLiteral("更新置顶状态失败"), QStringLiteral("更新标签失败"),
            QStringLiteral("更新待办状态失败"), QStringLiteral("删除笔记失败") }));
    EXPECT_EQ(vm->allMemos().size(), 1);
}

TEST_F(MemosViewModelTest, CardAndSheetWritesWaitForAnotherProgramsLockOffTheWindowInOrder)
{
    const KeloMemo memo = MemoTest::stored(QStringLiteral("锁住时"));
    vm->loadMemos();
    // Holds an exclusive lock through a connection of its own, so the view model's writes are
    // refused just as if another program were busy.
    BadDatabases::ExclusiveHolder held(DatabaseManager::shared().databaseURL());
    ASSERT_TRUE(held.isHolding());
    // Measures the turns of the event loop from here on; the check at the end fails if the window
    // would have stood still for half a second.
    const TestSupport::LongestTurn turns;
    // Three writes are queued on one memo without waiting in between. Their order matters: a
    // delete that overtook the others would leave them nothing to change.
    vm->toggleMemoPin(memo);
    vm->editMemo(memo);
    MemoEdit edit;
    edit.content = QStringLiteral("改过");
    bool edited = false;
    // Returns before the edit is stored and gives the outcome to the callback, unlike
    // saveEditingMemo, which returns it.
    vm->saveEditingMemoInBackground(edit, vm.get(), [&](bool stored) { edited = stored; });
    vm->deleteMemo(memo);
    EXPECT_TRUE(vm->isWriting());
    // The pin gives up at the database's busy time-out and waits to be tried again; the others
    // wait for their turn behind it.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !toasts.isEmpty(); }));
    // One message for three waiting writes: the two behind the pin have not had their turn and so
    // have not failed.
    EXPECT_EQ(toasts, QStringList { QStringLiteral("更新置顶状态失败") });
    EXPECT_TRUE(vm->isRetryPending());
    // Each waiting write is named for the user by its kind and the memo's text. The edit goes by
    // its new text, the pin and the delete by the text of the memo they were given.
    EXPECT_EQ(vm->unsavedWrites(),
        (QStringList { QStringLiteral("对笔记「锁住时」的修改"), QStringLiteral("笔记「改过」"),
            QStringLiteral("笔记「锁住时」的删除") }));
    held.release();
    written(); // by the retry, on its own
    // After the lock ends the three succeed in the order they were asked for, with no second
    // failure in between.
    EXPECT_EQ(toasts,
        (QStringList { QStringLiteral("更新置顶状态失败"), QStringLiteral("已置顶笔记"),
            QStringLiteral("已更新笔记"), QStringLiteral("已删除笔记") }));
    EXPECT_TRUE(edited);
    EXPECT_TRUE(vm->allMemos().isEmpty());
    EXPECT_LT(turns.longestMs(), 500);
}

// The contents of the stored memos in the order they were written.
QStringList contentsInWrittenOrder()
{
    return DatabaseManager::shared().withDatabase([](sqlite3 *db) {
        QStringList contents;
        // SQLite gives a new row an id above the largest one in the table, so sorting by rowid
        // shows the order of writing, whatever the memos' own times and pins say.
        SqlStatement statement(db, "SELECT content FROM memos ORDER BY rowid;");
        while (statement.step())
            contents << statement.text(0);
        return contents;
    });
}

// Another program holds the database: a memo recorded meanwhile is told as not saved and stays in
// the field, but it is kept and stored by itself once the lock ends, with the memos recorded and
// pasted after it, in their order; each leaves the field as it is stored.
TEST_F(MemosViewModelTest, MemosRefusedByALockAreKeptAndStoredInOrderOnceItEnds)
{
    // Kept in a pointer so that the lock can be ended at a chosen moment by destroying its holder.
    auto held
        = std::make_unique<BadDatabases::ExclusiveHolder>(DatabaseManager::shared().databaseURL());
    ASSERT_TRUE(held->isHolding());
    vm->setNewMemoText(QStringLiteral("第一条"));
    ASSERT_TRUE(vm->createMemo());
    ASSERT_TRUE(TestSupport::waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList { QStringLiteral("保存笔记失败") });
    // The text stays in the field although the memo is already kept for the retry, so the user
    // sees that it is not stored yet.
    EXPECT_EQ(vm->newMemoText(), QStringLiteral("第一条"));
    EXPECT_TRUE(vm->isRetryPending());

    // Pressing again records nothing twice: it only tries the waiting memo again.
    EXPECT_FALSE(vm->createMemo());
    // What is typed after it is the next memo; a paste is one more.
    vm->setNewMemoText(QStringLiteral("第一条\n第二条很长很长很长很长很长"));
    ASSERT_TRUE(vm->createMemo());
    QGuiApplication::clipboard()->setText(QStringLiteral("第三条"));
    EXPECT_TRUE(vm->createMemoFromClipboard());
    // A long text is shortened in these names: the second memo has 13 characters, of which 12 are
    // shown, followed by an ellipsis.
    EXPECT_EQ(vm->unsavedWrites(),
        (QStringList { QStringLiteral("笔记「第一条」"),
            QStringLiteral("笔记「第二条很长很长很长很长很…」"),
            QStringLiteral("笔记「第三条」") }));
    EXPECT_TRUE(MemoRepository::shared().fetchMemos().isEmpty());

    held.reset();
    written(); // by the retry, on its own
    EXPECT_EQ(contentsInWrittenOrder(),
        (QStringList { QStringLiteral("第一条"), QStringLiteral("第二条很长很长很长很长很长"),
            QStringLiteral("第三条") }));
    // The field held the first two memos together, and each took its own part away as it was
    // stored.
    EXPECT_TRUE(vm->newMemoText().isEmpty());
    EXPECT_TRUE(vm->unsavedWrites().isEmpty());
    EXPECT_EQ(toasts.count(QStringLiteral("保存笔记失败")), 1) << "told once";
    // The last three toasts match the three memos in order; the pasted one keeps its own wording
    // although it was stored by a retry.
    EXPECT_EQ(toasts.mid(toasts.size() - 3),
        (QStringList { QStringLiteral("已保存笔记"), QStringLiteral("已保存笔记"),
            QStringLiteral("已通过剪贴板文字自动创建笔记") }));
    EXPECT_EQ(vm->allMemos().size(), 3);
}

// A picture taken out of the draft while the memo recorded with it waits for the database keeps
// its file: the memo names it once stored.
TEST_F(MemosViewModelTest, APictureOfAWaitingMemoKeepsItsFileWhenTakenOutOfTheDraft)
{
    bool copied = false;
    vm->addImageFilesToNewMemo(
        { MemoTest::writeImage(files.filePath(QStringLiteral("a.png"))) }, [&] { copied = true; });
    ASSERT_TRUE(TestSupport::waitFor([&] { return copied; }));
    // The name is remembered now, because the draft will no longer hold it when the file is looked
    // for.
    const QString name = vm->newMemoImages().value(0);
    auto held
        = std::make_unique<BadDatabases::ExclusiveHolder>(DatabaseManager::shared().databaseURL());
    ASSERT_TRUE(held->isHolding());
    ASSERT_TRUE(vm->createMemo());
    // Waits until the first attempt has been refused, so that the picture is removed while the
    // memo is waiting and not while it is being written.
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->isRetryPending(); }));
    // For a plain draft this would delete the file as well. Here the waiting memo still refers to
    // it, so just the draft's entry goes.
    vm->removeNewMemoImage(0);
    EXPECT_TRUE(vm->newMemoImages().isEmpty());
    EXPECT_TRUE(QFileInfo::exists(*vm->imagePath(name)));

    held.reset();
    // Tries the waiting writes at once instead of leaving them to the retry's own time.
    vm->startPendingWrites();
    written();
    const QList<KeloMemo> stored = MemoRepository::shared().fetchMemos();
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().images, QStringList { name });
    // Checked again after the store, since a deletion merely put off until then would leave the
    // memo with a missing picture.
    EXPECT_TRUE(QFileInfo::exists(*vm->imagePath(name)));
}

// The window closing waits a moment for the memo writes going on; a write that a lock refuses
// stays unsaved and named, and is tried again at once at every close.
TEST_F(MemosViewModelTest, ClosingNamesWhatALockRefusedAndWritesWhatItCan)
{
    vm->setNewMemoText(QStringLiteral("马上关"));
    ASSERT_TRUE(vm->createMemo());
    // Waits for a limited time and returns the names of what is still unsaved; an empty list means
    // that the window can close without loss.
    EXPECT_TRUE(vm->savePendingWrites().isEmpty()) << "a free database: written within the wait";
    EXPECT_EQ(MemoRepository::shared().fetchMemos().size(), 1);

    BadDatabases::ExclusiveHolder held(DatabaseManager::shared().databaseURL());
    ASSERT_TRUE(held.isHolding());
    vm->setNewMemoText(QStringLiteral("锁住后"));
    ASSERT_TRUE(vm->createMemo());
    const TestSupport::LongestTurn turns;
    // The lock outlasts the wait, so the call comes back with the memo named instead of blocking
    // until the database is free.
    EXPECT_EQ(vm->savePendingWrites(), QStringList { QStringLiteral("笔记「锁住后」") });
    EXPECT_LT(turns.longestMs(), 500);
    // Lets the first attempt end in a refusal, so that the next call meets a write waiting for its
    // retry and not one still running.
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->isRetryPending(); }));
    EXPECT_EQ(vm->savePendingWrites(), QStringList { QStringLiteral("笔记「锁住后」") });
    EXPECT_FALSE(vm->isRetryPending()) << "tried again at once";
    held.release();
    // Each poll asks again as a closing window would, and ends once nothing is left unsaved.
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm->savePendingWrites().isEmpty(); }));
    EXPECT_EQ(MemoRepository::shared().fetchMemos().size(), 2);
}

// Writes still waiting for their turn when the window closes are stored, in their order.
TEST_F(MemosViewModelTest, WritesWaitingForTheirTurnAreStoredWhenTheModelGoes)
{
    const KeloMemo memo = MemoTest::stored(QStringLiteral("关闭前"));
    vm->loadMemos();
    vm->setNewMemoText(QStringLiteral("关闭前记下"));
    ASSERT_TRUE(vm->createMemo());
    // The pin and the delete queue up behind the new memo and have not started when the view model
    // is destroyed.
    vm->toggleMemoPin(memo);
    vm->deleteMemo(memo);
    vm.reset(); // without a turn of the event loop: the pin and the delete are still waiting
    const QList<KeloMemo> stored = MemoRepository::shared().fetchMemos();
    // One memo left shows that both ends of the queue were carried out: the new memo was stored
    // and the old one deleted.
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored.first().content, QStringLiteral("关闭前记下"));
}

TEST_F(MemosViewModelTest, DeletingAndCopyingFromACard)
{
    const KeloMemo memo = MemoTest::stored(QStringLiteral("- [x] 完成\n原文"));
    vm->loadMemos();
    vm->copyMemoContent(memo);
    // The stored text is copied as it is, task marks included, not as the card displays it.
    EXPECT_EQ(QGuiApplication::clipboard()->text(), memo.content);
    EXPECT_EQ(lastToast(), QStringLiteral("已复制笔记内容到剪贴板"));
    vm->deleteMemo(memo);
    written();
    EXPECT_EQ(lastToast(), QStringLiteral("已删除笔记"));
    EXPECT_TRUE(vm->allMemos().isEmpty());
}

TEST_F(MemosViewModelTest, SavingTheEditSheet)
{
    KeloMemo memo = MemoTest::memo(QStringLiteral("原文"), { QStringLiteral("a") }, {}, true, 500);
    // Set on the memo and then inserted by hand, because the address has to be there before the
    // sheet opens.
    memo.sourceUrl = QStringLiteral("https://old.example");
    MemoRepository::shared().insertMemo(memo);
    vm->loadMemos();
    vm->editMemo(memo);
    EXPECT_TRUE(vm->isEditingMemoSheetOpen());
    EXPECT_EQ(vm->editingMemo(), memo);

    // Blank text, tag b, a blank address and no pin: each differs from the stored memo, so every
    // field shows how it is treated.
    MemoEdit edit { QStringLiteral(""), {}, { QStringLiteral("b") }, QStringLiteral("   "), false };
    // A refused save must keep the sheet open with its memo, or the user's changes would be lost.
    TestSupport::failWrites("memos", "UPDATE");
    EXPECT_FALSE(vm->saveEditingMemo(edit));
    EXPECT_EQ(lastToast(), QStringLiteral("更新笔记失败"));
    EXPECT_TRUE(vm->isEditingMemoSheetOpen());
    EXPECT_TRUE(vm->editingMemo());
    // Lifts the refusal, so that the same edit can be saved again from the sheet that stayed open.
    TestSupport::allowWrites("memos");

    EXPECT_TRUE(vm->saveEditingMemo(edit));
    EXPECT_EQ(lastToast(), QStringLiteral("已更新笔记"));
    EXPECT_FALSE(vm->isEditingMemoSheetOpen());
    EXPECT_FALSE(vm->editingMemo());
    const KeloMemo saved = vm->allMemos().first();
    // The sheet may store an empty text, unlike a new memo, which is refused without text or
    // pictures.
    EXPECT_EQ(saved.content, QString());
    EXPECT_EQ(saved.tags, QStringList { QStringLiteral("b") });
    EXPECT_FALSE(saved.isPinned);
    EXPECT_EQ(saved.sourceUrl, QStringLiteral("https://old.example"))
        << "a blank field keeps the address";
    EXPECT_EQ(saved.createdAt, memo.createdAt);

    // The successful save closed the sheet and let go of its memo, so it has to be opened again
    // before the next save.
    vm->editMemo(saved);
    // An address that is not blank replaces the old one, with the spaces around it cut.
    edit.sourceUrl = QStringLiteral("  https://new.example  ");
    EXPECT_TRUE(vm->saveEditingMemo(edit));
    EXPECT_EQ(vm->allMemos().first().sourceUrl, QStringLiteral("https://new.example"));

    vm->editMemo(saved);
    // Deletes the row behind the view model's back while the sheet is open. The update then runs
    // without an error but changes no row, and that has to count as a failure.
    MemoTest::sql(QStringLiteral("DELETE FROM memos;"));
    EXPECT_FALSE(vm->saveEditingMemo(edit)) << "a memo deleted meanwhile is not reported as saved";
    EXPECT_EQ(lastToast(), QStringLiteral("更新笔记失败"));
}

TEST_F(MemosViewModelTest, SourceAddressesGetASchemeWhenTheyLackOne)
{
    EXPECT_EQ(MemosViewModel::sourceAddress(QStringLiteral(" example.com/a ")),
        QUrl(QStringLiteral("https://example.com/a")));
    // The scheme is recognised in capitals too; otherwise a second one would be put in front of
    // it.
    EXPECT_EQ(MemosViewModel::sourceAddress(QStringLiteral("HTTP://Example.com")),
        QUrl(QStringLiteral("HTTP://Example.com")));
    EXPECT_FALSE(MemosViewModel::sourceAddress(QStringLiteral("   ")));
    // A space inside the host cannot form a valid address, even with a scheme added, so the result
    // is empty as for blank input.
    EXPECT_FALSE(MemosViewModel::sourceAddress(QStringLiteral("exa mple")));
    KeloMemo memo = MemoTest::memo(QStringLiteral("x"));
    memo.sourceUrl = QStringLiteral("exa mple");
    vm->openSourceUrl(memo);
    // The toast repeats the address as stored, so that the user can see what is wrong with it.
    EXPECT_EQ(lastToast(), QStringLiteral("无法打开来源网址: exa mple"));
}

TEST_F(MemosViewModelTest, GalleryListsEveryImageOnceWithTheFirstMemo)
{
    // The files cover the ways into the gallery: named by memos, named by none, of a type that is
    // no picture, hidden, and with an unusual extension.
    MemoTest::attachment(QStringLiteral("shared.png"));
    MemoTest::attachment(QStringLiteral("photo.JPEG"));
    MemoTest::attachment(QStringLiteral("loose.heic"));
    MemoTest::attachment(QStringLiteral("notes.txt"));
    MemoTest::attachment(QStringLiteral(".hidden.png"));
    MemoTest::attachment(QStringLiteral("odd.dat"));
    MemoTest::stored(QStringLiteral("older"), {}, { QStringLiteral("shared.png") }, false, 100);
    // Names a file that does not exist and one outside the folder, both to be left out. odd.dat
    // gets in because a memo names it as a picture; notes.txt, which no memo names, does not.
    MemoTest::stored(QStringLiteral("pinned 猫"), {},
        { QStringLiteral("shared.png"), QStringLiteral("odd.dat"), QStringLiteral("missing.png"),
            QStringLiteral("../escape.png"), QStringLiteral("photo.JPEG") },
        true, 500);
    vm->loadMemos();
    const QList<MemoImageItem> items = vm->allMemoImages();
    QStringList names;
    for (const MemoImageItem &item : items)
        names << item.fileName;
    // Sorted for the comparison, since the gallery itself goes by time.
    names.sort();
    EXPECT_EQ(names,
        (QStringList { QStringLiteral("loose.heic"), QStringLiteral("odd.dat"),
            QStringLiteral("photo.JPEG"), QStringLiteral("shared.png") }));
    for (const MemoImageItem &item : items) {
        if (item.fileName == QLatin1String("shared.png")) {
            // Both memos name this picture. The pinned one comes first in the list and so gives
            // the entry its text, though the other is older.
            EXPECT_EQ(item.memoContent, QStringLiteral("pinned 猫"));
        }
        if (item.fileName == QLatin1String("loose.heic")) {
            // A picture found in the folder alone has no memo to belong to.
            EXPECT_FALSE(item.memoId);
        }
        EXPECT_GT(item.fileSize, 0);
        EXPECT_EQ(item.id, item.fileName);
    }
    // Newest first. Files made in quick succession may share a time, so equal neighbours are
    // allowed.
    for (int i = 1; i < items.size(); ++i)
        EXPECT_GE(items.at(i - 1).createdAt, items.at(i).createdAt);

    // The JPG filter takes in the jpeg spelling, and the extension of photo.JPEG is kept in lower
    // case.
    vm->setMemoGalleryImageFilter(QStringLiteral("JPG"));
    ASSERT_EQ(vm->filteredGalleryImages().size(), 1);
    EXPECT_EQ(vm->filteredGalleryImages().first().fileExtension, QStringLiteral("jpeg"));
    vm->setMemoGalleryImageFilter(QStringLiteral("ALL"));
    vm->setMemoSearchText(QStringLiteral("  猫 "));
    // The search is trimmed and matched against the text of the picture's memo, which gives the
    // three existing pictures of the pinned one.
    EXPECT_EQ(vm->filteredGalleryImages().size(), 3);
    vm->setMemoSearchText(QStringLiteral("LOOSE"));
    // File names are searched too, ignoring case; this picture has no memo whose text could match.
    EXPECT_EQ(vm->filteredGalleryImages().size(), 1);
}

// A gallery listing that is no longer wanted (overtaken, or its page gone as the window closes)
// ends with nothing instead of reading the rest of the folder.
TEST_F(MemosViewModelTest, AListingNoLongerWantedEndsWithNothing)
{
    MemoTest::attachment(QStringLiteral("kept.png"));
    MemoTest::attachment(QStringLiteral("loose.png"));
    MemoTest::stored(QStringLiteral("有图"), {}, { QStringLiteral("kept.png") }, false, 100);
    vm->loadMemos();
    const QString folder = vm->memoRepo().attachmentsDirectory();
    // Atomic because a listing may run on one thread while another asks it to stop. Here it is set
    // between the calls, so the outcome does not depend on timing.
    std::atomic<bool> stop { false };
    // With the flag clear both sources count: one picture from the memo and one found in the
    // folder.
    EXPECT_EQ(MemosViewModel::buildImageItems(vm->allMemos(), folder, &stop).size(), 2);
    stop = true;
    EXPECT_TRUE(MemosViewModel::buildImageItems(vm->allMemos(), folder, &stop).isEmpty());
    // Without memos just the folder is left to read, which shows that this part heeds the flag as
    // well.
    EXPECT_TRUE(MemosViewModel::buildImageItems({}, folder, &stop).isEmpty()) << "nor the folder";
}

TEST_F(MemosViewModelTest, PreviewStepsWrapAround)
{
    MemoTest::attachment(QStringLiteral("a.png"));
    MemoTest::attachment(QStringLiteral("b.png"));
    vm->loadMemos();
    const QList<MemoImageItem> items = vm->filteredGalleryImages();
    ASSERT_EQ(items.size(), 2);
    // The four steps go to the first, the second, round to the first, and back round to the
    // second.
    vm->showNextPreviewImage();
    EXPECT_EQ(vm->previewingImageURL(), items.at(0).url) << "no current image: the first";
    vm->showNextPreviewImage();
    EXPECT_EQ(vm->previewingImageURL(), items.at(1).url);
    vm->showNextPreviewImage();
    EXPECT_EQ(vm->previewingImageURL(), items.at(0).url);
    vm->showPreviousPreviewImage();
    EXPECT_EQ(vm->previewingImageURL(), items.at(1).url);
    // Stepping changes which picture is current but does not open the preview; openImagePreview
    // does that.
    EXPECT_FALSE(vm->isImagePreviewModalOpen());

    vm->openImagePreview(QStringLiteral("a.png"));
    EXPECT_TRUE(vm->isImagePreviewModalOpen());
    // Closed first, so that the check after the next call can tell a refused name from a preview
    // still open.
    vm->setImagePreviewModalOpen(false);
    // A name that climbs out of the attachments folder is refused, although a.png itself exists.
    vm->openImagePreview(QStringLiteral("../a.png"));
    EXPECT_FALSE(vm->isImagePreviewModalOpen());
}

TEST_F(MemosViewModelTest, SavingToDownloadsPicksTheNextFreeName)
{
    const QString source = MemoTest::attachment(QStringLiteral("pic.png"));
    const QString downloads = QStandardPaths::writableLocation(QStandardPaths::DownloadLocation);
    QDir().mkpath(downloads);
    // With pic.png and pic_1.png taken, the copy has to become pic_2.png, and neither existing
    // file may be overwritten.
    MemoTest::writeImage(downloads + QStringLiteral("/pic.png"));
    MemoTest::writeImage(downloads + QStringLiteral("/pic_1.png"));
    vm->saveImageToDownloads(QUrl::fromLocalFile(source));
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return lastToast() == QStringLiteral("已保存图片至「下载」文件夹"); }));
    EXPECT_TRUE(QFileInfo::exists(downloads + QStringLiteral("/pic_2.png")));
    EXPECT_TRUE(QFileInfo::exists(source));
    // On a full disk no short copy is left and the reason is said.
    {
        // The limit holds within this block, so the copies after it can be written again.
        const TestSupport::FileSizeLimit full(16);
        vm->saveImageToDownloads(QUrl::fromLocalFile(source));
        ASSERT_TRUE(TestSupport::waitFor(
            [&] { return lastToast().startsWith(QStringLiteral("保存图片失败")); }));
    }
    EXPECT_EQ(lastToast(), QStringLiteral("保存图片失败: 文件超出大小限制"));
    // The three files are pic, pic_1 and pic_2. Hidden files are counted too, so that a partial
    // copy under a hidden name would be noticed.
    EXPECT_EQ(QDir(downloads).entryList(QDir::Files | QDir::Hidden).size(), 3);
    vm->saveImageToDownloads(
        QUrl::fromLocalFile(MemoTest::attachments() + QStringLiteral("/none.png")));
    // The missing source is noticed before any copying starts, so the toast is there at once. It
    // also replaces the last message, so the wait below cannot end on an earlier success.
    EXPECT_EQ(lastToast(), QStringLiteral("保存失败：原图文件不存在"));

    // A name of 83 Chinese characters (254 bytes) taken already: the free name fits 255 bytes,
    // a whole character shorter.
    const QString han = QStringLiteral("图");
    const QString longSource = MemoTest::attachment(han.repeated(83) + QStringLiteral(".jpeg"));
    MemoTest::writeImage(downloads + QLatin1Char('/') + han.repeated(83) + QStringLiteral(".jpeg"));
    vm->saveImageToDownloads(QUrl::fromLocalFile(longSource));
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return lastToast() == QStringLiteral("已保存图片至「下载」文件夹");
    })) << lastToast().toStdString();
    // Adding _1 to the full name would make 254 + 2 = 256 bytes. One character less saves 3 bytes
    // in UTF-8 and gives 253; cutting by bytes could split a character.
    EXPECT_TRUE(QFileInfo::exists(
        downloads + QLatin1Char('/') + han.repeated(82) + QStringLiteral("_1.jpeg")));
}

TEST_F(MemosViewModelTest, CopyingAnImageFillsTheClipboardWhenDecoded)
{
    const QString source = MemoTest::attachment(QStringLiteral("copy.png"));
    // A known text to show that a failed copy leaves the clipboard alone.
    QGuiApplication::clipboard()->setText(QStringLiteral("unchanged"));
    vm->copyImageToClipboard(
        QUrl::fromLocalFile(MemoTest::attachments() + QStringLiteral("/gone.png")));
    EXPECT_EQ(lastToast(), QStringLiteral("复制失败：图片文件不存在"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("unchanged"));

    vm->copyImageToClipboard(QUrl::fromLocalFile(source));
    // The picture is decoded in the background, and the clipboard is filled when that is done, so
    // it must not be read before this toast.
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return lastToast() == QStringLiteral("已复制图片到剪贴板"); }));
    const QMimeData *mime = QGuiApplication::clipboard()->mimeData();
    ASSERT_TRUE(mime);
    EXPECT_TRUE(mime->hasImage());
    // The clipboard carries the file's address beside the picture, for programs that paste files
    // and not image data.
    EXPECT_EQ(mime->urls(), QList<QUrl> { QUrl::fromLocalFile(source) });
}

TEST_F(MemosViewModelTest, LocatingAMemoShowsTheWholeStream)
{
    // Sets all three things that could hide a memo, the gallery, a tag and a search, so that each
    // has to be undone.
    vm->setMemoSubViewMode(MemoSubViewMode::gallery);
    vm->setSelectedMemoTag(QStringLiteral("x"));
    vm->setMemoSearchText(QStringLiteral("y"));
    vm->locateMemo();
    EXPECT_EQ(vm->memoSubViewMode(), MemoSubViewMode::stream);
    EXPECT_FALSE(vm->selectedMemoTag());
    EXPECT_TRUE(vm->memoSearchText().isEmpty());
    EXPECT_EQ(lastToast(), QStringLiteral("已定位至对应笔记"));
}

TEST_F(MemosViewModelTest, RevealingAnImageNothingCouldShowEndsInAWarning)
{
    // On a desktop with a working file manager the picture would really be shown and the warning
    // would not come, so the test is skipped there.
    if (TestSupport::fileManagerAnswers())
        GTEST_SKIP() << "a file manager answers on this desktop";
    QImage image(8, 8, QImage::Format_ARGB32);
    image.fill(Qt::red);
    // Makes a memo from a clipboard picture to get a real file in the attachments folder for the
    // call below.
    QGuiApplication::clipboard()->setImage(image);
    ASSERT_TRUE(vm->createMemoFromClipboard());
    ASSERT_TRUE(TestSupport::waitFor([&] { return !toasts.isEmpty(); }));
    ASSERT_EQ(vm->allMemos().size(), 1);
    // Leaves the list empty, so that the next toast to arrive is the one about revealing.
    toasts.clear();
    // Offscreen, no file manager shows the image and the desktop opens no folder.
    vm->revealImageInFileManager(vm->allMemos().first().images.value(0));
    ASSERT_TRUE(TestSupport::waitFor([&] { return !toasts.isEmpty(); }));
    EXPECT_EQ(toasts, QStringList { QStringLiteral("在文件管理器中显示失败") });
}

TEST_F(MemosViewModelTest, StatisticsCountEveryMemoWithTheSmallHeatmap)
{
    MemoTest::stored(QStringLiteral("one"));
    MemoTest::stored(QStringLiteral("two"));
    vm->loadMemos();
    ASSERT_EQ(vm->allMemos().size(), 2);
    const MemoStatistics statistics = vm->statistics().current();
    // The small heatmap has a fixed number of days, however few memos there are.
    EXPECT_EQ(statistics.miniHeatmapDays.size(), MemoStatisticsModel::kMiniHeatmapLength);
    EXPECT_EQ(statistics.totalMemos, 2);
}
