// The sidebar configuration's search and drop rule.
#include "state/NavConfigRules.h"

#include <gtest/gtest.h>

TEST(NavConfigRules, TheSearchLooksAtTitlesThenDescriptionsInTheSavedOrder)
{
    const QList<NavSection> order = defaultNavSections();
    const struct
    {
        const char *query;
        QList<NavSection> rows;
    } cases[] = {
        { " SQLite ", { NavSection::database } },
        { "卡片", { NavSection::memos, NavSection::whiteboard } },
        { "图片", { NavSection::imageTools, NavSection::pdfTools } }, { "规划中", {} },
        { "设置", {} }, { "memos", {} }, // ids are never searched
    };
    for (const auto &each : cases)
        EXPECT_EQ(NavConfigRules::filteredSections(order, QString::fromUtf8(each.query)), each.rows)
            << each.query;

    // Only spaces: no search, the saved order as it is.
    QList<NavSection> custom = order;
    custom.move(0, 5);
    EXPECT_FALSE(NavConfigRules::isSearching(QStringLiteral("  \n ")));
    EXPECT_EQ(NavConfigRules::filteredSections(custom, QStringLiteral("   ")), custom);
    EXPECT_TRUE(NavConfigRules::isSearching(QStringLiteral(" a ")));
}

TEST(NavConfigRules, ADropLandsAfterTheRowOnlyBelowItsTop24Points)
{
    EXPECT_FALSE(NavConfigRules::insertsAfter(0));
    EXPECT_FALSE(NavConfigRules::insertsAfter(24));
    EXPECT_TRUE(NavConfigRules::insertsAfter(24.5));
    EXPECT_EQ(NavConfigRules::enabledBadge(3, 18), "3 / 18 已启用");
}
