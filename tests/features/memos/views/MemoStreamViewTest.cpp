/*
 * Checks the scrolling memo stream with small and with very large amounts of data. A test stores
 * memos, loads them through the view model, shows a stream and asks it which cards and thumbnails
 * exist. In the large cases the work has to follow the visible area, so the counts are held
 * against small fixed limits whatever the amount of data. The other tests check that a card keeps
 * its widget across a reload and that the column is centred without overlaps. Measured times are
 * printed for information and not compared.
 */
#include "features/memos/views/MemoStreamView.h"

#include "features/memos/MemoTestHelpers.h"
#include "features/memos/MemosViewModel.h"
#include "features/memos/views/MemoCardContentView.h"
#include "features/memos/views/MemoCardView.h"
#include "features/memos/views/MemoImageThumbnail.h"
#include "features/memos/views/MemoInputCardView.h"

#include "core/SqlStatement.h"
#include "core/Theme.h"
#include "core/images/ImageLoader.h"
#include "state/KeloState.h"

#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QElapsedTimer>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

#include <sqlite3.h>

namespace {

// Many memos in one transaction, as a long-used database holds them.
void storeMany(int count)
{
    // Begin, inserts and commit run in one block on the database's queue, and one prepared
    // statement serves all rows. A commit for each row would make ten thousand of them very slow.
    auto &database = DatabaseManager::shared();
    database.dbQueue.sync([&] {
        database.execute(QStringLiteral("BEGIN;"));
        SqlStatement insert(database.db(),
            "INSERT INTO memos (id, content, images_json, tags_json, is_pinned, "
            "source_url, created_at, updated_at) VALUES (?, ?, '[]', ?, 0, NULL, ?, ?);");
        // Each memo is 600 seconds older than the one before, so ID-000000 is the newest and the
        // highest number ends up last in the stream.
        const double now = Date::now().secondsSince1970;
        // The remainder by 3 picks a paragraph, a checklist or a short line, so the stream has to
        // cope with cards of differing content next to each other.
        for (int i = 0; i < count; ++i) {
            // SQLite accepts new values only after a statement that has run is reset. In the first
            // round this changes nothing.
            insert.reset();
            const QString content = i % 3 == 0
                ? QStringLiteral("第 %1 条笔记：今天整理了项目的架构设计，记录几个关键的取舍。")
                      .arg(i)
                : (i % 3 == 1 ? QStringLiteral("Memo %1\n- [ ] follow up\n- [x] done").arg(i)
                              : QStringLiteral("短笔记 %1").arg(i));
            // Padded to six digits: 42 becomes ID-000042, and the last of 10000 is the ID-009999
            // looked up below. Parameters are counted from 1.
            insert.bind(1, QStringLiteral("ID-%1").arg(i, 6, 10, QLatin1Char('0')))
                .bind(2, content)
                .bind(3,
                    i % 5 == 0 ? QStringLiteral("[\"工作\"]")
                               : QStringLiteral("[\"生活\",\"阅读\"]"))
                .bind(4, now - i * 600.0)
                .bind(5, now - i * 600.0);
            insert.execute();
        }
        database.execute(QStringLiteral("COMMIT;"));
    });
}

// The stream as the memos page shows it: the input card above the memo cards.
std::unique_ptr<MemoStreamView> streamWithInputCard(KeloState &state, MemosViewModel &viewModel)
{
    auto stream = std::make_unique<MemoStreamView>(state, viewModel);
    stream->setHeader(new MemoInputCardView(viewModel));
    return stream;
}

// Makes no stream of its own, since each test has to store and load its data first and picks its
// own size.
class MemoStreamViewTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        MemoTest::reset();
        TestSupport::useAppearance(AppearanceMode::light);
        vm = std::make_unique<MemosViewModel>();
    }

    // A stream is a local of its test and goes before the members do, so the state and the view
    // model it refers to outlive it.
    KeloState state { QList<FeatureModel> {} };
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
    const auto page = streamWithInputCard(state, *vm);
    page->resize(900, 760);
    // The timer is not restarted, so each figure contains the ones before it: "built" includes the
    // loading.
    const qint64 built = timer.elapsed();
    page->show();
    TestSupport::settle();
    const qint64 shown = timer.elapsed();
    std::cout << "[ info ] 10000 memos: loaded " << loaded << " ms, page built " << built
              << " ms, shown " << shown << " ms" << std::endl;
    {
        // A second page on data already loaded shows the cost of the page alone. The braces remove
        // it before the checks on the first page.
        QElapsedTimer again;
        again.start();
        const auto second = streamWithInputCard(state, *vm);
        second->resize(900, 760);
        second->show();
        TestSupport::settle();
        std::cout << "[ info ] a second page: " << again.elapsed() << " ms" << std::endl;
    }

    MemoStreamView *stream = page.get();
    EXPECT_EQ(stream->memoCount(), 10000);
    EXPECT_LE(stream->builtCards().size(), 40) << "only cards on and around the screen exist";
    // The lower bound is needed too, or a stream that built nothing would pass.
    EXPECT_GT(stream->builtCards().size(), 2);

    // Scrolling to the end builds the last cards and keeps the count small.
    QScrollBar *bar = stream->verticalScrollBar();
    bar->setValue(bar->maximum());
    TestSupport::settle();
    // Scrolled twice, with the maximum read afresh: cards built by the first jump can change the
    // height of the whole, so that jump may end short of the last card.
    bar->setValue(bar->maximum());
    TestSupport::settle();
    EXPECT_TRUE(stream->cardFor(QStringLiteral("ID-009999")));
    EXPECT_LE(stream->builtCards().size(), 40);
    const MemoCardView *last = stream->cardFor(QStringLiteral("ID-009999"));
    EXPECT_LE(last->geometry().bottom(), stream->viewport()->height());

    // Filtering narrows the stream to the tag's memos.
    vm->toggleTagFilter(QStringLiteral("工作"));
    // Every fifth memo carries the tag, so 10000 / 5 = 2000 remain.
    ASSERT_TRUE(TestSupport::waitFor([&] { return stream->memoCount() == 2000; }));
    EXPECT_LE(stream->builtCards().size(), 40);
}

TEST_F(MemoStreamViewTest, CardsKeepTheirWidgetAcrossReloads)
{
    const KeloMemo memo = MemoTest::stored(QStringLiteral("第一条"));
    MemoTest::stored(QStringLiteral("第二条"), {}, {}, false, 100);
    vm->loadMemos();
    MemoStreamView stream(state, *vm);
    stream.resize(800, 600);
    stream.show();
    TestSupport::settle();
    MemoCardView *card = stream.cardFor(memo.id);
    ASSERT_TRUE(card);
    // first() is the memo whose id was kept above, as the other one is stored as older.
    vm->toggleMemoPin(vm->allMemos().first());
    // The card is tested for null before its memo is read, because the condition also runs while
    // the reload is under way.
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return stream.cardFor(memo.id) && stream.cardFor(memo.id)->memo().isPinned; }));
    // Comparing pointers shows that the widget was moved and updated, not replaced by a new one
    // for the same memo.
    EXPECT_EQ(stream.cardFor(memo.id), card);
    EXPECT_LT(card->y(), stream.cardFor(vm->allMemos().at(1).id)->y()) << "pinned moves to the top";
    // The widget includes room for the shadow around the card. The margins come off first, so that
    // width and centre are those of the card itself.
    const QRect cardRect = card->geometry().marginsRemoved(MemoCardView::shadowMargins());
    EXPECT_LE(cardRect.width(), MemoStreamView::kMaxColumnWidth);
    // One pixel of tolerance covers the halves lost when integers are divided by two.
    EXPECT_NEAR(cardRect.center().x(), stream.viewport()->width() / 2, 1);

    vm->deleteMemo(vm->allMemos().first());
    ASSERT_TRUE(TestSupport::waitFor([&] { return stream.memoCount() == 1; }));
    EXPECT_FALSE(stream.cardFor(memo.id));
}

TEST_F(MemoStreamViewTest, Screenshots)
{
    // Filled with a single colour, so the centre of its thumbnail can be compared with the exact
    // value further down, at whatever scale it is drawn.
    MemoTest::writeImage(MemoTest::attachments() + QStringLiteral("/sky.png"), QSize(1400, 700),
        QColor(0x5B, 0x8D, 0xB8), "PNG");
    MemoRepository::shared().seedDemoMemos();
    KeloMemo clipped = MemoTest::memo(QStringLiteral("一张好看的天空照片，留作封面备选。"),
        { QStringLiteral("素材") }, { QStringLiteral("sky.png") }, false, 90000);
    clipped.sourceUrl = QStringLiteral("https://example.com/photos/sky");
    MemoRepository::shared().insertMemo(clipped);
    vm->loadMemos();
    // A pending tag gives the input card its strip, so the pictures show more than an empty
    // header.
    vm->addNewMemoTag(QStringLiteral("灵感"));
    for (const bool dark : { false, true }) {
        TestSupport::useAppearance(dark ? AppearanceMode::dark : AppearanceMode::light);
        const auto stream = streamWithInputCard(state, *vm);
        stream->resize(900, 1100);
        stream->show();
        TestSupport::settle();
        TestSupport::saveScreenshot(stream.get(),
            dark ? QStringLiteral("memo-stream-dark") : QStringLiteral("memo-stream-light"));

        // The input card above the newest cards, one below the other in the centred column on
        // the panel colour. A card's shadow may reach under its neighbour; the cards themselves
        // do not overlap.
        EXPECT_EQ(TestSupport::pixel(stream->viewport(), QPoint(4, 4)), Theme::panelBackground());
        // Sorted from top to bottom first, since the list of built cards is not taken to be in
        // screen order and the checks below compare neighbours.
        QList<MemoCardView *> cards = stream->builtCards();
        std::sort(cards.begin(), cards.end(), [](auto *a, auto *b) { return a->y() < b->y(); });
        ASSERT_GE(cards.size(), 3);
        const auto cardRect = [](const MemoCardView *card) {
            return card->geometry().marginsRemoved(MemoCardView::shadowMargins());
        };
        QWidget *input = stream->header();
        ASSERT_TRUE(input);
        EXPECT_LE(input->geometry().bottom(), cardRect(cards.at(0)).top());
        for (qsizetype i = 1; i < cards.size(); ++i) {
            EXPECT_LT(cardRect(cards.at(i - 1)).bottom(), cardRect(cards.at(i)).top());
        }
        EXPECT_NEAR(cardRect(cards.at(0)).center().x(), stream->viewport()->width() / 2, 1);
        // A card is found only if it has been built, so this memo has to lie on or near the
        // visible part of the stream.
        const MemoCardView *sky = stream->cardFor(clipped.id);
        ASSERT_TRUE(sky);
        const QList<MemoImageThumbnail *> pictures = sky->content()->thumbnails();
        ASSERT_EQ(pictures.size(), 1);
        EXPECT_EQ(TestSupport::pixel(pictures.at(0), pictures.at(0)->rect().center()),
            QColor(0x5B, 0x8D, 0xB8));
    }
    TestSupport::useAppearance(AppearanceMode::light);
}

TEST_F(MemoStreamViewTest, AMemoOfTwoThousandImagesDecodesOnlyWhatIsOnScreen)
{
    // One picture written, the others copies of it: the point is how many are decoded.
    QStringList names;
    const QString first
        = MemoTest::writeImage(MemoTest::attachments() + QStringLiteral("/many_0000.png"),
            QSize(400, 300), QColor::fromHsv(200, 120, 220), "PNG");
    for (int i = 0; i < 2000; ++i) {
        names << QStringLiteral("many_%1.png").arg(i, 4, 10, QLatin1Char('0'));
        // Number 0 is the source itself; QFile::copy refuses a target that exists, so copying
        // starts at 1.
        if (i > 0) {
            ASSERT_TRUE(
                QFile::copy(first, MemoTest::attachments() + QLatin1Char('/') + names.last()));
        }
    }
    const KeloMemo many = MemoTest::stored(QStringLiteral("两千张图"), {}, names);
    MemoTest::stored(QStringLiteral("较早的一条"), {}, {}, false, 100);
    vm->loadMemos();
    // The loader is shared by the whole process. It is emptied so that pictures from an earlier
    // test are not at hand here.
    ImageLoader::shared().clear();
    QElapsedTimer timer;
    timer.start();
    const auto stream = streamWithInputCard(state, *vm);
    stream->resize(900, 760);
    stream->show();
    TestSupport::settle();
    std::cout << "[ info ] a memo of 2000 images shown in " << timer.elapsed() << " ms"
              << std::endl;

    MemoCardView *card = stream->cardFor(many.id);
    ASSERT_TRUE(card);
    const QList<MemoImageThumbnail *> thumbnails = card->content()->thumbnails();
    // There is a thumbnail widget for each image even off screen; what is limited is the decoding.
    ASSERT_EQ(thumbnails.size(), 2000);
    // Every shape is read (off the main thread), so the card takes its real height.
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return std::all_of(thumbnails.cbegin(), thumbnails.cend(),
            [](const MemoImageThumbnail *t) { return t->isSizeKnown(); });
    }));
    TestSupport::settle();
    // Three pictures to a row: 2000 / 3 rounds up to 667 rows.
    EXPECT_GT(card->height(), 100000) << "667 rows of pictures";
    // Only the pictures on screen are decoded.
    ASSERT_TRUE(TestSupport::waitFor([&] { return thumbnails.first()->hasPicture(); }));
    // Requests are counted, not finished pictures, since a decode still under way is work too and
    // has to stay within the limit.
    const auto requested = std::count_if(thumbnails.cbegin(), thumbnails.cend(),
        [](const MemoImageThumbnail *t) { return t->hasRequestedPicture(); });
    EXPECT_GT(requested, 0);
    EXPECT_LE(requested, 30);
    std::cout << "[ info ] pictures on screen after " << timer.elapsed() << " ms" << std::endl;

    // Scrolling into the middle decodes what comes into view there.
    QScrollBar *bar = stream->verticalScrollBar();
    bar->setValue(bar->maximum() / 2);
    TestSupport::settle();
    MemoImageThumbnail *middle = nullptr;
    // Takes the first thumbnail that lies wholly in view after the jump. Its number depends on the
    // layout, so none is written down.
    for (MemoImageThumbnail *thumbnail : thumbnails) {
        const QRect onScreen(thumbnail->mapTo(stream->viewport(), QPoint(0, 0)), thumbnail->size());
        if (stream->viewport()->rect().contains(onScreen)) {
            middle = thumbnail;
            break;
        }
    }
    ASSERT_TRUE(middle);
    EXPECT_TRUE(TestSupport::waitFor([&] { return middle->hasPicture(); }));
    // From halfway down the last picture is still far below the view, so it must not even have
    // been asked for.
    EXPECT_FALSE(thumbnails.last()->hasRequestedPicture());
}
