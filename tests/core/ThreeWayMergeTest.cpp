// Merging lists of records by id from a common version and two sides changed since.
#include "core/ThreeWayMerge.h"

#include <gtest/gtest.h>

namespace {

// The defaulted comparison covers id and value, so two versions of a record are equal only when
// both match.
struct Item
{
    QString id;
    int value = 0;
    bool operator==(const Item &) const = default;
};

// Joins the items in list order, so a merge with the right items in the wrong order fails too: a=1
// b=1 is not b=1 a=1.
QString itemsText(const QList<Item> &items)
{
    QStringList parts;
    for (const Item &item : items)
        parts << item.id + QLatin1Char('=') + QString::number(item.value);
    return parts.join(QLatin1Char(' '));
}

TEST(ThreeWayMerge, ListsMergeByIdAndSayWhatWasTakenOrLeft)
{
    const QList<Item> base = { { "a", 1 }, { "b", 1 } };
    // An item changed on one side only takes that side's version, deletions included. When both
    // changed it differently, mine stays, conflicted is set and tookTheirs stays false: a=2 here
    // against a=3 there gives a=2. The same change on both sides is no conflict and takes nothing.
    // Of two added items, mine comes first, so m precedes t.
    const struct
    {
        const char *what;
        QList<Item> mine;
        QList<Item> theirs;
        const char *merged;
        bool tookTheirs;
        bool conflicted;
    } cases[] = {
        { "nothing changed", base, base, "a=1 b=1", false, false },
        { "each side added one", { { "a", 1 }, { "b", 1 }, { "m", 1 } },
            { { "a", 1 }, { "b", 1 }, { "t", 1 } }, "a=1 b=1 m=1 t=1", true, false },
        { "each side changed another", { { "a", 2 }, { "b", 1 } }, { { "a", 1 }, { "b", 3 } },
            "a=2 b=3", true, false },
        { "both changed one alike", { { "a", 5 }, { "b", 1 } }, { { "a", 5 }, { "b", 1 } },
            "a=5 b=1", false, false },
        { "they deleted one untouched here", base, { { "b", 1 } }, "b=1", true, false },
        { "deleted here, untouched there", { { "b", 1 } }, base, "b=1", false, false },
        { "both changed one differently", { { "a", 2 }, { "b", 1 } }, { { "a", 3 }, { "b", 1 } },
            "a=2 b=1", false, true },
        { "changed here, deleted there", { { "a", 2 }, { "b", 1 } }, { { "b", 1 } }, "a=2 b=1",
            false, true },
        { "deleted here, changed there", { { "b", 1 } }, { { "a", 4 }, { "b", 1 } }, "b=1", false,
            true },
        { "both added one id differently", { { "a", 1 }, { "b", 1 }, { "n", 1 } },
            { { "a", 1 }, { "b", 1 }, { "n", 2 } }, "a=1 b=1 n=1", false, true },
    };
    for (const auto &c : cases) {
        // A fresh outcome for each case keeps flags set by an earlier one from showing up here.
        ThreeWayMerge::Outcome outcome;
        const QList<Item> merged = ThreeWayMerge::byId(
            base, c.mine, c.theirs, [](const Item &item) { return item.id; }, outcome);
        EXPECT_EQ(itemsText(merged), QString::fromUtf8(c.merged)) << c.what;
        EXPECT_EQ(outcome.tookTheirs, c.tookTheirs) << c.what;
        EXPECT_EQ(outcome.conflicted, c.conflicted) << c.what;
    }
}

} // namespace
