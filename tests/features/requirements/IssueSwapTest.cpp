// Issues are swapped member by member (the board turns its list round on every load): every
// member changes places.
#include "features/requirements/RequirementsRecords.h"

#include <gtest/gtest.h>

#include <utility>

TEST(IssueSwap, EveryMemberChangesPlaces)
{
    const Issue first { QStringLiteral("i1"), QStringLiteral("p1"), QStringLiteral("c1"),
        std::nullopt, QStringLiteral("DEV-1"), 1, QStringLiteral("甲"), QStringLiteral("# 一"),
        IssueStatus::todo, IssuePriority::none, QStringLiteral("张"), 1, Date { 10 }, 1,
        Date { 100 }, Date { 200 }, true };
    const Issue second { QStringLiteral("i2"), QStringLiteral("p2"), std::nullopt,
        QStringLiteral("s2"), QStringLiteral("OPS-2"), 2, QStringLiteral("乙"), QString(),
        IssueStatus::done, IssuePriority::urgent, QString(), 8, std::nullopt, 2, Date { 101 },
        Date { 201 }, false };
    Issue a = first;
    Issue b = second;
    using std::swap;
    swap(a, b);
    EXPECT_EQ(a, second);
    EXPECT_EQ(b, first);
}
