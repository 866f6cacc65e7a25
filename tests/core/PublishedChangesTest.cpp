/*
 * Pins down when published changes reach observers and in what order. The tests publish aspects of
 * a small QObject, directly, through set() or inside Batch scopes, and compare the lines a log
 * collected with the expected sequence. Outside a Batch the signals are out before publish()
 * returns; inside, they wait until the outermost Batch is destroyed, so the inner braces decide
 * when a check may look.
 */
#include "core/PublishedChanges.h"

#include <QObject>
#include <QStringList>

#include <gtest/gtest.h>

namespace {

// A view model with two aspects whose signals log what observers are told.
class Published final : public QObject
{
    Q_OBJECT

public:
    // One bit per aspect, so several fit in one publish: Items | Selection is 1 | 2 = 3.
    enum Aspect : unsigned { Items = 1 << 0, Selection = 1 << 1, Progress = 1 << 2 };

    // The order of this table is the order of the signals. Progress has no entry, which the test
    // of set() relies on.
    PublishedChanges changes { this,
        {
            { Items, &Published::itemsChanged },
            { Selection, &Published::selectionChanged },
        } };

signals:
    void changed();
    void itemsChanged();
    void selectionChanged();
};

struct Log
{
    explicit Log(Published &published)
    {
        // The lambdas hold this and the connections have no context object, so they outlast the
        // Log: the Published must not emit once its Log is gone.
        QObject::connect(&published, &Published::itemsChanged, [this] { lines << "items"; });
        QObject::connect(
            &published, &Published::selectionChanged, [this] { lines << "selection"; });
        QObject::connect(&published, &Published::changed, [this] { lines << "changed"; });
    }
    QStringList lines;
};

TEST(PublishedChangesTest, OutsideAnOperationEachPublishIsAnnouncedAtOnce)
{
    Published published;
    Log log(published);
    published.changes.publish(Published::Selection);
    EXPECT_EQ(log.lines, QStringList({ "selection", "changed" }));
    published.changes.publish(Published::Items | Published::Selection);
    EXPECT_EQ(log.lines, QStringList({ "selection", "changed", "items", "selection", "changed" }));
}

TEST(PublishedChangesTest, ASetValueIsStoredBeforeObserversAreTold)
{
    Published published;
    Log log(published);
    QString stored;
    QString seen;
    // This slot runs during set(), so seen becomes B only if stored was assigned before the signal
    // went out.
    QObject::connect(&published, &Published::selectionChanged, [&] { seen = stored; });
    published.changes.set(stored, QStringLiteral("B"), Published::Selection);
    EXPECT_EQ(seen, "B");
    // An aspect the table gives no signal is changed() alone.
    int progress = 0;
    published.changes.set(progress, 3, Published::Progress);
    EXPECT_EQ(progress, 3);
    EXPECT_EQ(log.lines, QStringList({ "selection", "changed", "changed" }));
}

TEST(PublishedChangesTest, NestedOperationsAnnounceOnceWhenTheOutermostEnds)
{
    Published published;
    Log log(published);
    {
        const PublishedChanges::Batch outer(published.changes);
        published.changes.publish(Published::Selection);
        {
            const PublishedChanges::Batch inner(published.changes);
            published.changes.publish(Published::Items);
            // Selection is now pending from both batches and still gives a single line.
            published.changes.publish(Published::Selection);
        }
        EXPECT_TRUE(log.lines.isEmpty());
    }
    // The signals in the order of the table, whatever order they were published in.
    EXPECT_EQ(log.lines, QStringList({ "items", "selection", "changed" }));
}

TEST(PublishedChangesTest, AnOperationThatChangedNothingAnnouncesNothing)
{
    Published published;
    Log log(published);
    {
        const PublishedChanges::Batch batch(published.changes);
    }
    EXPECT_TRUE(log.lines.isEmpty());
}

TEST(PublishedChangesTest, AChangeMadeByAnObserverIsAnnouncedOnItsOwn)
{
    Published published;
    Log log(published);
    bool reacted = false;
    // Log connected first, so it writes items before this runs. The batch no longer holds signals
    // back by then: this publish gives selection and changed at once, and the changed of the batch
    // itself follows.
    QObject::connect(&published, &Published::itemsChanged, [&] {
        if (std::exchange(reacted, true))
            return;
        published.changes.publish(Published::Selection);
    });
    {
        const PublishedChanges::Batch batch(published.changes);
        published.changes.publish(Published::Items);
    }
    EXPECT_EQ(log.lines, QStringList({ "items", "selection", "changed", "changed" }));
}

} // namespace

#include "PublishedChangesTest.moc"
