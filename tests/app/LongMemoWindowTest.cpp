// A memo of 2 MB without a line break or a space and a tag of 2 MB (a browser clip can be any
// length): the window's first frame lays out only what it can show of them (StartupBench holds
// its time to that of a window without them); the whole text follows right after.
#include "app/FeatureList.h"
#include "app/MainWindow.h"
#include "app/RootView.h"
#include "features/memos/MemoRepository.h"
#include "features/memos/views/MemoBodyTextView.h"
#include "features/memos/views/MemoCapsuleButton.h"
#include "features/memos/views/MemoCardContentView.h"
#include "features/memos/views/MemoCardView.h"
#include "features/memos/views/MemoStreamView.h"
#include "features/memos/views/MemoSubSidebarView.h"
#include "platform/Date.h"
#include "state/KeloState.h"

#include "support/Waiting.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr qsizetype kLength = 2 * 1024 * 1024;

QString longLine()
{
    QString text(kLength, QLatin1Char('x'));
    for (qsizetype i = 0; i < kLength; i += 7)
        text[i] = QChar(char16_t(u'a' + i % 26));
    return text;
}

// Records the first frame in which the memo's text was painted, and how much of the text was
// laid out for it.
class FirstBodyFrame final : public QObject
{
public:
    bool painted = false;
    qsizetype laidOutBodyLength = -1;

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() != QEvent::Paint || painted || !watched->isWidgetType())
            return false;
        // The text view paints on its viewport.
        if (auto *view = qobject_cast<MemoBodyTextView *>(watched->parent())) {
            painted = true;
            laidOutBodyLength = view->document()->characterCount();
        }
        return false;
    }
};

} // namespace

TEST(LongMemoWindow, ShowsTheFirstFrameWithoutLayingOutTheWholeClip)
{
    KeloMemo memo;
    memo.id = QStringLiteral("LONG-CLIP");
    memo.content = longLine();
    memo.tags = { QString(kLength, QChar(u'标')) };
    memo.createdAt = memo.updatedAt = Date::now();
    ASSERT_TRUE(MemoRepository::shared().insertMemo(memo));

    FirstBodyFrame first;
    qApp->installEventFilter(&first);
    KeloState state(FeatureList::models());
    MainWindow window(state);
    window.show();
    // Laying out all of the text or the tag took minutes: the first frame with the memo lays
    // out no more than the preview.
    ASSERT_TRUE(TestSupport::waitFor([&] { return first.painted; }, 120000));
    EXPECT_LE(first.laidOutBodyLength, MemoBodyTextView::kPreviewLength + 1);
    qApp->removeEventFilter(&first);

    // The tag is shown as far as it fits: one chip no wider than the card, a few lines in the
    // sidebar. The sidebar lists the tags once the whole table is read, which may end after the
    // first screen of memos was painted.
    auto *card = window.findChild<MemoCardView *>();
    ASSERT_NE(card, nullptr);
    const QList<MemoCapsuleButton *> chips = card->content()->tagChips();
    ASSERT_EQ(chips.size(), 1);
    EXPECT_LE(chips.first()->width(), card->content()->width());
    auto *sidebar = window.findChild<MemoSubSidebarView *>();
    ASSERT_NE(sidebar, nullptr);
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return sidebar->tagRow(memo.tags.first()) != nullptr; }, 60000));
    ASSERT_TRUE(TestSupport::settle(60000));
    EXPECT_LT(sidebar->tagRow(memo.tags.first())->height(), 400);

    // Right after, the whole text, laid out once at the card's width.
    auto *body = window.findChild<MemoBodyTextView *>();
    ASSERT_NE(body, nullptr);
    ASSERT_TRUE(TestSupport::waitFor([body] { return body->showsWholeText(); }, 120000));
    EXPECT_EQ(body->document()->characterCount(), kLength + 1);
    ASSERT_TRUE(TestSupport::waitFor(
        [body] { return body->height() == body->heightForWidth(body->width()); }, 60000));
    EXPECT_GT(body->height(), 10000);
}
