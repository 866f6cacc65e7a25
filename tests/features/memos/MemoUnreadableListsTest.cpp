// A memo whose image or tag list another program stored as text that does not decode reads with
// an empty list; no write of the memo may put that empty list over the stored text.
#include "features/memos/MemosViewModel.h"

#include "core/JsonStringList.h"
#include "features/memos/MemoRepository.h"
#include "features/memos/MemoTestHelpers.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

namespace {

const QString kBrokenImages = QStringLiteral("[\"photo.png\", \"scan");
const QString kBrokenTags = QStringLiteral("{\"tags\": [\"读书\"]}");

struct StoredLists
{
    QString images;
    QString tags;
};

// The two list columns of the memo as stored, read by another program.
StoredLists stored(const QString &id)
{
    const auto images = MemoTest::otherProgram(
        QStringLiteral("SELECT images_json FROM memos WHERE id = '%1';").arg(id));
    const auto tags = MemoTest::otherProgram(
        QStringLiteral("SELECT tags_json FROM memos WHERE id = '%1';").arg(id));
    return { images.value_or(QStringLiteral("?")), tags.value_or(QStringLiteral("?")) };
}

class MemoUnreadableListsTest : public ::testing::Test
{
protected:
    void SetUp() override { MemoTest::reset(); }

    // A row written by the sqlite3 tool; the view model reads it as the window would.
    KeloMemo written(
        const QString &id, const QString &content, const QString &images, const QString &tags)
    {
        const auto quoted = [](QString text) {
            return QLatin1Char('\'') + text.replace(QLatin1Char('\''), QStringLiteral("''"))
                + QLatin1Char('\'');
        };
        EXPECT_TRUE(MemoTest::otherProgram(
            QStringLiteral("INSERT INTO memos (id, content, images_json, tags_json, is_pinned, "
                           "created_at, updated_at) VALUES (%1, %2, %3, %4, 0, 100, 100);")
                .arg(quoted(id), quoted(content), quoted(images), quoted(tags))));
        vm.loadMemos();
        for (const KeloMemo &memo : vm.allMemos()) {
            if (memo.id == id)
                return memo;
        }
        ADD_FAILURE() << "the row was not read";
        return {};
    }

    MemosViewModel vm;
};

} // namespace

TEST_F(MemoUnreadableListsTest, ReadsAsEmptyLists)
{
    const KeloMemo memo
        = written(QStringLiteral("M1"), QStringLiteral("正文"), kBrokenImages, kBrokenTags);
    EXPECT_TRUE(memo.images.isEmpty());
    EXPECT_TRUE(memo.tags.isEmpty());
    EXPECT_EQ(memo.content, QStringLiteral("正文"));
}

// Every way the program writes an existing memo, each on a memo whose image list (and, where the
// operation leaves the tags as read, tag list) does not decode.
TEST_F(MemoUnreadableListsTest, NoWriteReplacesTheStoredText)
{
    struct Case
    {
        const char *name;
        QString tags; // as stored
        std::function<void(MemosViewModel &, const KeloMemo &)> write;
        std::function<void(const KeloMemo &)> check; // the memo read after the write
        bool tagsKept; // the stored tag text must be the same after the write
    };
    const Case cases[] = {
        { "edit sheet", kBrokenTags,
            [](MemosViewModel &vm, const KeloMemo &memo) {
                vm.editMemo(memo);
                MemoEdit edit;
                edit.content = QStringLiteral("改过的正文");
                ASSERT_TRUE(vm.saveEditingMemo(edit));
            },
            [](const KeloMemo &memo) { EXPECT_EQ(memo.content, QStringLiteral("改过的正文")); },
            true },
        { "checklist tick", kBrokenTags,
            [](MemosViewModel &vm, const KeloMemo &memo) { vm.toggleChecklistLine(memo, 1); },
            [](const KeloMemo &memo) {
                EXPECT_EQ(memo.content, QStringLiteral("清单\n- [x] 买菜"));
            },
            true },
        { "pin", kBrokenTags,
            [](MemosViewModel &vm, const KeloMemo &memo) { vm.toggleMemoPin(memo); },
            [](const KeloMemo &memo) { EXPECT_TRUE(memo.isPinned); }, true },
        { "tag added on the card", QStringLiteral("[\"读书\"]"),
            [](MemosViewModel &vm, const KeloMemo &memo) {
                vm.toggleMemoTag(memo, QStringLiteral("工作"));
            },
            [](const KeloMemo &memo) {
                EXPECT_EQ(
                    memo.tags, (QStringList { QStringLiteral("读书"), QStringLiteral("工作") }));
            },
            false },
        { "tag removed on the card", QStringLiteral("[\"读书\"]"),
            [](MemosViewModel &vm, const KeloMemo &memo) {
                vm.toggleMemoTag(memo, QStringLiteral("读书"));
            },
            [](const KeloMemo &memo) { EXPECT_TRUE(memo.tags.isEmpty()); }, false },
        { "tag deleted from every memo", QStringLiteral("[\"读书\",\"工作\"]"),
            [](MemosViewModel &vm, const KeloMemo &) { vm.deleteTag(QStringLiteral("读书")); },
            [](const KeloMemo &memo) {
                EXPECT_EQ(memo.tags, QStringList { QStringLiteral("工作") });
            },
            false },
    };
    int n = 0;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QString id = QStringLiteral("M%1").arg(++n);
        const KeloMemo memo
            = written(id, QStringLiteral("清单\n- [ ] 买菜"), kBrokenImages, c.tags);
        c.write(vm, memo);
        ASSERT_TRUE(TestSupport::waitFor([&] { return !vm.isWriting(); }));
        vm.loadMemos();
        const auto read = std::find_if(vm.allMemos().begin(), vm.allMemos().end(),
            [&](const KeloMemo &m) { return m.id == id; });
        ASSERT_NE(read, vm.allMemos().end());
        c.check(*read);
        const StoredLists after = stored(id);
        EXPECT_EQ(after.images, kBrokenImages);
        if (c.tagsKept) {
            EXPECT_EQ(after.tags, c.tags);
        }
    }
}

// A list that reads correctly is written as the memo has it, also when it becomes empty.
TEST_F(MemoUnreadableListsTest, ReadableListsAreWrittenAsTheMemoHasThem)
{
    const KeloMemo memo = written(QStringLiteral("M1"), QStringLiteral("正文"),
        QStringLiteral("[\"a.png\"]"), QStringLiteral("[\"读书\"]"));
    vm.editMemo(memo);
    MemoEdit edit;
    edit.content = memo.content;
    ASSERT_TRUE(vm.saveEditingMemo(edit));
    const StoredLists after = stored(QStringLiteral("M1"));
    EXPECT_EQ(after.images, QStringLiteral("[]"));
    EXPECT_EQ(after.tags, QStringLiteral("[]"));
}

// The quick reader of plain lists and the full JSON reader agree on every text: bytes that are no
// valid UTF-8 make a list unreadable in both, rather than replacement characters in one.
TEST(MemoListReadingTest, TheFastPathAndTheFullReaderAgree)
{
    const std::string texts[] = {
        R"(["读书","work","🙂"])", R"([ "a" , "b" ])", R"(["a\"b"])",
        "[\"\xE4\xB8\"]", // a character cut short
        "[\"ok\",\"\x80\"]", // a continuation byte alone
        "[\"\xC0\xAF\"]", // an over-long form of '/'
        "[\"\xED\xA0\x80\"]", // a surrogate
        "[\"\xF4\x90\x80\x80\"]", // beyond U+10FFFF
        "[\"\xFF\"]",
        "[\"caf\xE9\"]", // Latin-1, not UTF-8
    };
    for (const std::string &text : texts) {
        SCOPED_TRACE(text);
        const auto fast = MemoRepository::decodeStringList(text.data(), qsizetype(text.size()));
        const auto full = JsonStringList::decode(text);
        EXPECT_EQ(fast.has_value(), full.has_value());
        if (fast && full) {
            EXPECT_EQ(*fast, *full);
        }
    }
}

// A tag list stored with bytes that are no UTF-8 reads as empty and is kept when the memo is saved.
TEST_F(MemoUnreadableListsTest, ATagListThatIsNoUtf8IsKeptOnSave)
{
    // ["读","读"] with the last character cut short.
    const QString brokenHex = QStringLiteral("5B22E8AFBB222C22E8AF225D");
    ASSERT_TRUE(MemoTest::otherProgram(
        QStringLiteral("INSERT INTO memos (id, content, images_json, tags_json, is_pinned, "
                       "created_at, updated_at) VALUES ('M1', '正文', '[]', "
                       "CAST(X'%1' AS TEXT), 0, 100, 100);")
            .arg(brokenHex)));
    vm.loadMemos();
    ASSERT_EQ(vm.allMemos().size(), 1);
    const KeloMemo memo = vm.allMemos().constFirst();
    EXPECT_TRUE(memo.tags.isEmpty());
    vm.editMemo(memo);
    MemoEdit edit;
    edit.content = QStringLiteral("改过的正文");
    ASSERT_TRUE(vm.saveEditingMemo(edit));
    EXPECT_EQ(
        MemoTest::otherProgram(QStringLiteral("SELECT hex(tags_json) FROM memos WHERE id = 'M1';")),
        brokenHex);
    EXPECT_EQ(MemoTest::otherProgram(QStringLiteral("SELECT content FROM memos WHERE id = 'M1';")),
        QStringLiteral("改过的正文"));
}
