// How the memos are read: once at start off the main thread with the first screen early, again
// only when something changed, at their exact size, with filters on what is already read.
#include "features/memos/MemoRepository.h"
#include "features/memos/MemoStatisticsModel.h"
#include "features/memos/MemosViewModel.h"

#include "features/memos/MemoTestHelpers.h"
#include "support/Waiting.h"

#include <QSignalSpy>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// Starts each test from a reset store, because the tests compare exact row counts and would fail
// on rows left by an earlier one.
class MemoLoadingTest : public ::testing::Test
{
protected:
    void SetUp() override { MemoTest::reset(); }

    // count memos, newest first "memo 0", "memo 1", ...
    static void storeMany(int count)
    {
        auto &database = DatabaseManager::shared();
        // One transaction spans all the inserts. Without it SQLite would commit each insert by
        // itself, which is slow for the tests that store 3000 rows.
        database.dbQueue.sync([&] { database.execute(QStringLiteral("BEGIN;")); });
        // The tags cycle through t0, t1 and t2. Each memo is 60 older than the one before, so no
        // two share a time and the order is fixed.
        for (int i = 0; i < count; ++i)
            MemoTest::stored(QStringLiteral("memo %1").arg(i), { QStringLiteral("t%1").arg(i % 3) },
                {}, false, i * 60);
        database.dbQueue.sync([&] { database.execute(QStringLiteral("COMMIT;")); });
    }
};

QStringList contents(const QList<KeloMemo> &memos)
{
    QStringList list;
    for (const KeloMemo &memo : memos)
        list << memo.content;
    return list;
}

} // namespace

TEST_F(MemoLoadingTest, FirstReadShowsTheFirstScreenThenEveryMemoOffTheMainThread)
{
    storeMany(300);
    MemosViewModel vm;
    QList<qsizetype> published;
    // Connected before the read starts, so no publication is missed. Each entry is the list's size
    // at that moment, which tells a partial list from the full one.
    QObject::connect(&vm, &MemosViewModel::memosChanged, [&] { published << vm.memos().size(); });
    vm.loadMemosInBackground();
    EXPECT_TRUE(vm.memos().isEmpty()) << "nothing is read on the caller's thread";
    EXPECT_FALSE(vm.hasLoadedMemos());
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm.hasLoadedMemos(); }));
    // Exactly two publications are expected, the first screen and then the whole list. More would
    // mean needless updates of the views.
    ASSERT_EQ(published.size(), 2);
    EXPECT_GT(published.first(), 0);
    EXPECT_LT(published.first(), 300) << "a first screen before the rest";
    EXPECT_EQ(vm.allMemos().size(), 300);
    // Compares the order as well as the content, so joining the first screen to the rest must
    // neither repeat, lose nor move a memo.
    EXPECT_EQ(vm.allMemos(), MemoRepository::shared().fetchMemos());
    EXPECT_EQ(vm.memoTags().size(), 3);
    EXPECT_EQ(vm.storedMemoCount(), 300);
}

TEST_F(MemoLoadingTest, AReadOnTheMainThreadWinsOverOneStillGoingOn)
{
    // Enough rows that the background read is likely to be still under way when the main thread
    // reads.
    storeMany(3000);
    MemosViewModel vm;
    vm.loadMemosInBackground();
    // Stored after the background read has begun, so the two reads can differ: a list of 3000
    // would give away the older one.
    const KeloMemo newest = MemoTest::stored(QStringLiteral("written meanwhile"));
    vm.loadMemos();
    ASSERT_EQ(vm.allMemos().size(), 3001);
    // Whatever the background read had reached is dropped, not published over the newer list.
    TestSupport::settle();
    // The wait before this gives a late result the chance to arrive. Checking at once would pass
    // even if the older list were about to replace the newer one.
    EXPECT_EQ(vm.allMemos().size(), 3001);
    EXPECT_EQ(vm.allMemos().first().id, newest.id);
    EXPECT_TRUE(vm.hasLoadedMemos());
}

TEST_F(MemoLoadingTest, SlicedReadSeesOneStateAndLeavesTheProgramsConnectionFree)
{
    storeMany(50);
    const QList<KeloMemo> stored = MemoRepository::shared().fetchMemos();
    QList<KeloMemo> memos;
    QList<qsizetype> positions;
    // The first slice has its own size, 10, and the following ones hold up to 15. For 50 memos
    // they start at 0, 10, 25 and 40, and the last one holds the remaining 10.
    const bool read = MemoRepository::shared().readMemosInSlices(
        10, 15, [&](qsizetype position, QList<KeloMemo> &&slice, qsizetype total) {
            EXPECT_EQ(total, 50);
            // The write happens once, within the first slice, so three more slices are read after
            // it. Their total must stay 50 while an ordinary read already sees 51.
            if (positions.isEmpty()) {
                // Meanwhile another program writes and this program reads on its own connection.
                EXPECT_TRUE(MemoTest::otherProgram(
                    QStringLiteral("INSERT INTO memos (id, content, created_at, updated_at) "
                                   "VALUES ('OTHER', 'from elsewhere', 4102444800, 4102444800);")));
                EXPECT_EQ(MemoRepository::shared().fetchMemos().size(), 51);
            }
            positions << position;
            memos.append(slice);
            return true;
        });
    ASSERT_TRUE(read);
    EXPECT_EQ(positions, (QList<qsizetype> { 0, 10, 25, 40 }));
    EXPECT_EQ(memos, stored) << "the state of the table when the read began";
}

TEST_F(MemoLoadingTest, AReloadSharesTheTextsOfUnchangedMemos)
{
    storeMany(20);
    MemosViewModel vm;
    vm.loadMemos();
    // This copy also keeps the old text buffers alive. A freed buffer could be handed out again at
    // the same address and make the pointer comparisons below pass by chance.
    const QList<KeloMemo> before = vm.allMemos();
    const quint64 revision = vm.memosRevision();
    vm.loadMemos();
    ASSERT_EQ(vm.allMemos(), before);
    // Compares addresses, not characters: equal pointers mean that both lists use the same QString
    // buffer, so the reload did not keep a second copy of the text.
    for (qsizetype i = 0; i < before.size(); ++i)
        EXPECT_EQ(vm.allMemos().at(i).content.constData(), before.at(i).content.constData());
    EXPECT_EQ(vm.memosRevision(), revision) << "nothing changed";

    // A memo changed elsewhere is read anew; the others still share their texts.
    ASSERT_TRUE(MemoTest::otherProgram(
        QStringLiteral("UPDATE memos SET content = 'changed' WHERE id = '%1';")
            .arg(before.at(5).id)));
    vm.loadMemos();
    // The update set only the content and left updated_at alone, so a change has to be noticed
    // even when the memo's time is the same.
    EXPECT_EQ(vm.allMemos().at(5).content, QStringLiteral("changed"));
    EXPECT_EQ(vm.allMemos().at(6).content.constData(), before.at(6).content.constData());
    EXPECT_GT(vm.memosRevision(), revision);
}

TEST_F(MemoLoadingTest, TextsAreHeldAtTheirExactSize)
{
    // 800 UTF-16 units, but 2400 bytes in UTF-8. A buffer sized by the byte count would hold three
    // times the room the text needs.
    const QString chinese = QString(QStringLiteral("中文笔记")).repeated(200);
    MemoTest::stored(chinese);
    const KeloMemo read = MemoRepository::shared().fetchMemos().value(0);
    EXPECT_EQ(read.content, chinese);
    EXPECT_EQ(read.content.capacity(), read.content.size()) << "not one UTF-16 unit per UTF-8 byte";
}

TEST_F(MemoLoadingTest, ActivationReadsAgainOnlyWhenAnotherProgramWrote)
{
    storeMany(5);
    MemosViewModel vm;
    vm.loadMemos();
    // Created after the first load, so it counts only what the activation check publishes.
    QSignalSpy published(&vm, &MemosViewModel::memosChanged);
    vm.reloadIfChangedElsewhere();
    EXPECT_EQ(published.count(), 0) << "nothing new: nothing read";

    // The program's own writes are followed by their own reload, not by this one.
    ASSERT_TRUE(MemoTest::otherProgram(
        QStringLiteral("INSERT INTO memos (id, content, created_at, updated_at) "
                       "VALUES ('CLIP', '剪藏的网页', 4102444800, 4102444800);")));
    vm.reloadIfChangedElsewhere();
    EXPECT_EQ(vm.allMemos().size(), 6);
    EXPECT_EQ(vm.allMemos().first().id, QStringLiteral("CLIP"));
}

TEST_F(MemoLoadingTest, ActivationDuringTheFirstReadLooksAgainWhenItIsDone)
{
    storeMany(3000);
    MemosViewModel vm;
    vm.loadMemosInBackground();
    // Written while the first read may be running, so that read may or may not include the row.
    // The reload asked for next must not be lost just because a read is in progress.
    ASSERT_TRUE(MemoTest::otherProgram(
        QStringLiteral("INSERT INTO memos (id, content, created_at, updated_at) "
                       "VALUES ('CLIP', '剪藏的网页', 4102444800, 4102444800);")));
    vm.reloadIfChangedElsewhere();
    // Waiting for hasLoadedMemos alone could end on a list without the new row. The check for an
    // empty list has to come before first(), which needs at least one element.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return vm.hasLoadedMemos() && !vm.allMemos().isEmpty()
            && vm.allMemos().first().id == QLatin1String("CLIP");
    }));
    EXPECT_EQ(vm.allMemos().size(), 3001);
}

TEST_F(MemoLoadingTest, FiltersWorkOnTheMemosAlreadyRead)
{
    // Two of the three match the tag used below: this one through its tag list, the next through a
    // hashtag that merely begins with it.
    MemoTest::stored(QStringLiteral("deep work 深度工作"), { QStringLiteral("工作") });
    MemoTest::stored(QStringLiteral("#工作日志 周报"));
    MemoTest::stored(QStringLiteral("other"), { QStringLiteral("生活") });
    MemosViewModel vm;
    vm.loadMemos();

    // Rows no read has seen yet stay out until the next read; the filter itself reads no memo.
    ASSERT_TRUE(MemoTest::otherProgram(
        QStringLiteral("INSERT INTO memos (id, content, tags_json, created_at, updated_at) "
                       "VALUES ('LATE', 'late', '[\"工作\"]', 1, 1);")));
    vm.toggleTagFilter(QStringLiteral("工作"));
    // The row added by the other program carries the tag too, so a filter that went to the
    // database would give 3.
    EXPECT_EQ(contents(vm.memos()).size(), 2);
    vm.setMemoSearchText(QStringLiteral("DEEP"));
    // The search text is set first and then applied. The tag filter is still on, so both
    // conditions hold together, and DEEP finds "deep" whatever the case.
    vm.applyMemoFilter();
    EXPECT_EQ(contents(vm.memos()), QStringList { QStringLiteral("deep work 深度工作") });
    // Drops the tag and the search but does not read: the late row is still absent, and appears
    // only with the load that follows.
    vm.showAllMemos();
    EXPECT_EQ(vm.memos().size(), 3);
    vm.loadMemos();
    EXPECT_EQ(vm.memos().size(), 4);
}

TEST_F(MemoLoadingTest, StatisticsAreCountedOffTheMainThreadOnlyWhenTheMemosChange)
{
    storeMany(30);
    MemosViewModel vm;
    vm.loadMemos();
    MemoStatisticsModel &statistics = vm.statistics();
    QSignalSpy counted(&statistics, &MemoStatisticsModel::changed);
    EXPECT_EQ(statistics.statistics().totalMemos, 0) << "the count runs on a worker";
    ASSERT_TRUE(TestSupport::waitFor([&] { return statistics.isCurrent(); }));
    EXPECT_EQ(counted.count(), 1);
    // The worker's result has to equal a direct computation over the same memos, tag count and
    // heatmap length.
    EXPECT_EQ(statistics.statistics(),
        MemoStatistics::compute(
            vm.allMemos(), int(vm.memoTags().size()), MemoStatisticsModel::kMiniHeatmapLength));

    vm.loadMemos(); // the same memos
    vm.setNewMemoText(QStringLiteral("a draft"));
    TestSupport::settle();
    // The same memos and a changed draft must not start a count. The wait before this gives a
    // stray one time to report itself.
    EXPECT_EQ(counted.count(), 1) << "nothing to count again";

    MemoTest::stored(QStringLiteral("one more"));
    vm.loadMemos();
    // Does not wait for a worker: the call itself returns figures that include the memo just
    // loaded.
    EXPECT_EQ(statistics.current().totalMemos, 31) << "counted here when asked outright";
}

// A filtered read with its count (kelo-probe memos list --search/--tag) tests the filter once and
// hands over what the plain filtered read gives, in its order, as many as it counted; rows
// without an id are neither counted nor handed over.
TEST_F(MemoLoadingTest, AFilteredReadCountsWhatItHandsOver)
{
    storeMany(40);
    // Has no tag list, only the hashtag, and is pinned. It shows that the filtered read matches
    // hashtags and keeps pinned memos first.
    MemoTest::stored(QStringLiteral("置顶 memo #t1 标签"), {}, {}, true, 10);
    ASSERT_TRUE(MemoTest::sql(QStringLiteral("INSERT INTO memos (id, content, created_at, "
                                             "updated_at) VALUES (NULL, 'memo 7 #t1', 1, 1);")));
    // Expected matches: 11 for "memo 1" (1 and 10 to 19), 14 for t1 (13 by tag list and the pinned
    // one), 13 for "memo" with t2, none for the fourth, and all 41 for the blank search.
    const std::pair<std::optional<QString>, std::optional<QString>> filters[] = {
        { QStringLiteral("memo 1"), std::nullopt },
        { std::nullopt, QStringLiteral("t1") },
        { QStringLiteral("memo"), QStringLiteral("t2") },
        { QStringLiteral("nothing like it"), std::nullopt },
        { QStringLiteral("  "), std::nullopt },
    };
    for (const auto &[search, tag] : filters) {
        SCOPED_TRACE(search.value_or(QString()).toStdString() + " / "
            + tag.value_or(QString()).toStdString());
        QList<KeloMemo> handed;
        // Stays unset unless the count is reported, so a search that finds nothing must still
        // report 0 to pass the comparison below.
        std::optional<qsizetype> count;
        ASSERT_TRUE(MemoRepository::shared().readMemos(
            search, tag,
            [&](KeloMemo &&memo) {
                handed.append(std::move(memo));
                return true;
            },
            [&](qsizetype total) { count = total; }));
        EXPECT_EQ(handed, MemoRepository::shared().fetchMemos(search, tag));
        EXPECT_EQ(count, handed.size());
    }
}
