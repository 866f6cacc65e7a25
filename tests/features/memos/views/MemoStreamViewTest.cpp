#include "features/memos/views/MemoStreamView.h"

#include "features/memos/views/MemoCardView.h"
#include "features/memos/views/MemoInputCardView.h"
#include "features/memos/views/MemosPage.h"
#include "features/memos/MemoTestHelpers.h"
#include "features/memos/MemosViewModel.h"
#include "core/SqlStatement.h"
#include "core/Theme.h"
#include "core/images/ImageLoader.h"
#include "support/Screenshots.h"

#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <sqlite3.h>

namespace {

bool waitFor(const std::function<bool()> &done, int timeoutMs = 5000)
{
    QDeadlineTimer deadline(timeoutMs);
    while (!done() && !deadline.hasExpired())
        QTest::qWait(10);
    return done();
}

// Many memos in one transaction, as a long-used database holds them.
void storeMany(int count)
{
    auto &database = DatabaseManager::shared();
    database.dbQueue.sync([&] {
        database.execute(QStringLiteral("BEGIN;"));
        SqlStatement insert(database.db(), "INSERT INTO memos (id, content, images_json, tags_json, is_pinned, "
                                           "source_url, created_at, updated_at) VALUES (?, ?, '[]', ?, 0, NULL, ?, ?);");
        const double now = Date::now().secondsSince1970;
        for (int i = 0; i < count; ++i) {
            insert.reset();
            const QString content = i % 3 == 0
                ? QStringLiteral("第 %1 条笔记：今天整理了项目的架构设计，记录几个关键的取舍。").arg(i)
                : (i % 3 == 1 ? QStringLiteral("Memo %1\n- [ ] follow up\n- [x] done").arg(i)
                              : QStringLiteral("短笔记 %1").arg(i));
            insert.bind(1, QStringLiteral("ID-%1").arg(i, 6, 10, QLatin1Char('0')))
                .bind(2, content)
                .bind(3, i % 5 == 0 ? QStringLiteral("[\"工作\"]") : QStringLiteral("[\"生活\",\"阅读\"]"))
                .bind(4, now - i * 600.0)
                .bind(5, now - i * 600.0);
            insert.execute();
        }
        database.execute(QStringLiteral("COMMIT;"));
    });
}

class MemoStreamViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MemoTest::reset();
        ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
        QTest::qWait(10);
        vm = std::make_unique<MemosViewModel>();
    }

    std::unique_ptr<MemosViewModel> vm;
};

} // namespace

TEST_F(MemoStreamViewTest, TenThousandMemosBuildOnlyWhatIsOnScreen)
{
    storeMany(10000);
    QElapsedTimer timer;
    timer.start();
    vm->loadMemos();
    const qint64 loaded = timer.elapsed();
    MemosPage page(*vm);
    page.resize(900, 760);
    const qint64 built = timer.elapsed();
    page.show();
    QTest::qWait(1);
    const qint64 shown = timer.elapsed();
    std::cout << "[ info ] 10000 memos: loaded " << loaded << " ms, page built " << built << " ms, shown "
              << shown << " ms" << std::endl;
    {
        QElapsedTimer again;
        again.start();
        MemosPage second(*vm);
        second.resize(900, 760);
        second.show();
        QTest::qWait(1);
        std::cout << "[ info ] a second page: " << again.elapsed() << " ms" << std::endl;
    }

    MemoStreamView *stream = page.stream();
    EXPECT_EQ(stream->memoCount(), 10000);
    EXPECT_LE(stream->builtCards().size(), 40) << "only cards on and around the screen exist";
    EXPECT_GT(stream->builtCards().size(), 2);

    // Scrolling to the end builds the last cards and keeps the count small.
    QScrollBar *bar = stream->verticalScrollBar();
    bar->setValue(bar->maximum());
    QTest::qWait(1);
    bar->setValue(bar->maximum());
    QTest::qWait(1);
    EXPECT_TRUE(stream->cardFor(QStringLiteral("ID-009999")));
    EXPECT_LE(stream->builtCards().size(), 40);
    const MemoCardView *last = stream->cardFor(QStringLiteral("ID-009999"));
    EXPECT_LE(last->geometry().bottom(), stream->viewport()->height());

    // Filtering narrows the stream to the tag's memos.
    vm->toggleTagFilter(QStringLiteral("工作"));
    ASSERT_TRUE(waitFor([&] { return stream->memoCount() == 2000; }));
    EXPECT_LE(stream->builtCards().size(), 40);
}

TEST_F(MemoStreamViewTest, CardsKeepTheirWidgetAcrossReloads)
{
    const KeloMemo memo = MemoTest::stored(QStringLiteral("第一条"));
    MemoTest::stored(QStringLiteral("第二条"), {}, {}, false, 100);
    vm->loadMemos();
    MemoStreamView stream(*vm);
    stream.resize(800, 600);
    stream.show();
    QTest::qWait(10);
    MemoCardView *card = stream.cardFor(memo.id);
    ASSERT_TRUE(card);
    vm->toggleMemoPin(vm->allMemos().first());
    ASSERT_TRUE(waitFor([&] { return stream.cardFor(memo.id) && stream.cardFor(memo.id)->memo().isPinned; }));
    EXPECT_EQ(stream.cardFor(memo.id), card);
    EXPECT_LT(card->y(), stream.cardFor(vm->allMemos().at(1).id)->y()) << "pinned moves to the top";
    const QRect cardRect = card->geometry().marginsRemoved(MemoCardView::shadowMargins());
    EXPECT_LE(cardRect.width(), MemoStreamView::kMaxColumnWidth);
    EXPECT_NEAR(cardRect.center().x(), stream.viewport()->width() / 2, 1);

    vm->deleteMemo(vm->allMemos().first());
    ASSERT_TRUE(waitFor([&] { return stream.memoCount() == 1; }));
    EXPECT_FALSE(stream.cardFor(memo.id));
}

TEST_F(MemoStreamViewTest, PageScreenshots)
{
    MemoTest::writeImage(MemoTest::attachments() + QStringLiteral("/sky.png"), QSize(1400, 700),
                         QColor(0x5B, 0x8D, 0xB8), "PNG");
    MemoRepository::shared().seedDemoMemos();
    KeloMemo clipped = MemoTest::memo(QStringLiteral("一张好看的天空照片，留作封面备选。"), {QStringLiteral("素材")},
                                      {QStringLiteral("sky.png")}, false, 90000);
    clipped.sourceUrl = QStringLiteral("https://example.com/photos/sky");
    MemoRepository::shared().insertMemo(clipped);
    vm->loadMemos();
    vm->addNewMemoTag(QStringLiteral("灵感"));
    for (const bool dark : {false, true}) {
        ThemeManager::shared().setAppearanceMode(dark ? AppearanceMode::dark : AppearanceMode::light);
        QTest::qWait(20);
        MemosPage page(*vm);
        page.resize(900, 1100);
        page.show();
        QTest::qWait(50);
        waitFor([] { return ImageLoader::shared().pendingCount() == 0; });
        QTest::qWait(50);
        TestSupport::saveScreenshot(&page, dark ? QStringLiteral("memos-page-dark") : QStringLiteral("memos-page-light"));
    }
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);

    MemoTest::reset();
    vm->loadMemos();
    MemosPage empty(*vm);
    empty.resize(900, 600);
    empty.show();
    QTest::qWait(30);
    TestSupport::saveScreenshot(&empty, QStringLiteral("memos-page-empty-light"));
}
