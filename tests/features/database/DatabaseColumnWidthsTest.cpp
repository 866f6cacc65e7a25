// The row grid's column widths: the default from the name, the content width, and drags on the
// universal table model with the browser's rule.
#include "features/database/DatabaseColumnWidths.h"

#include "core/table/UniversalTableModel.h"

#include <gtest/gtest.h>

// Checks the column width rules first as plain calls on names and name lists, then inside a
// UniversalTableModel. The model knows nothing of those rules itself: it receives
// defaultColumnWidth as a function through its presentation, so the last test covers both the rule
// and its wiring. All expected widths are compared exactly.
TEST(DatabaseColumnWidths, DefaultsFollowTheName)
{
    // Near misses matter here: "id" in any case gets 110 but "user_id" 140, "status_color" gets
    // 110 but "colour" 140, and "created_by_name" is sized as a name, not as a time. An empty name
    // takes the same 140 as an unmatched one.
    const std::pair<const char *, double> cases[] = {
        { "ID", 110 },
        { "Id", 110 },
        { "id", 110 },
        { "user_id", 140 },
        { "uuid", 140 },
        { "filename", 180 },
        { "created_by_name", 180 },
        { "title", 180 },
        { "description", 280 },
        { "raw_sql", 280 },
        { "content", 280 },
        { "page_url", 260 },
        { "file_path", 260 },
        { "updated_at", 160 },
        { "timestamp", 160 },
        { "birth_date", 160 },
        { "status_color", 110 },
        { "priority", 110 },
        { "colour", 140 },
        { "", 140 },
    };
    for (const auto &[name, width] : cases)
        EXPECT_EQ(DatabaseColumnWidths::defaultColumnWidth(QString::fromLatin1(name)), width)
            << name;
}

TEST(DatabaseColumnWidths, ContentWidthIsAtLeastFiveHundred)
{
    EXPECT_EQ(DatabaseColumnWidths::tableContentWidth(
                  { QStringLiteral("id"), QStringLiteral("name"), QStringLiteral("created_at") }),
        500);
    const QStringList five { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"),
        QStringLiteral("d"), QStringLiteral("e") };
    // Five columns at 140 make 700, and the expected 750 shows 50 more on top of the sum.
    EXPECT_EQ(DatabaseColumnWidths::tableContentWidth(five), 750);
    // An explicit width replaces the default of its own column only: 240 + 4 * 140 + 50 = 850.
    EXPECT_EQ(DatabaseColumnWidths::tableContentWidth(five, { { QStringLiteral("a"), 240 } }), 850);
    EXPECT_EQ(DatabaseColumnWidths::tableContentWidth({}), 500);
}

TEST(DatabaseColumnWidths, DragsStartFromTheShownWidthAndStopAtFiftyFive)
{
    UniversalTableModel model;
    UniversalTablePresentation look;
    look.defaultColumnWidth = &DatabaseColumnWidths::defaultColumnWidth;
    model.setPresentation(look);
    model.setColumns({ QStringLiteral("a"), QStringLiteral("id") });
    EXPECT_EQ(model.effectiveColumnWidth(QStringLiteral("id")), 110);
    model.dragChanged(QStringLiteral("a"), 30);
    EXPECT_EQ(model.effectiveColumnWidth(QStringLiteral("a")), 170);
    // The drag value is the distance from where the drag began, not a step since the last call, so
    // 0 gives 140 again rather than leaving 170.
    model.dragChanged(QStringLiteral("a"), 0);
    EXPECT_EQ(model.effectiveColumnWidth(QStringLiteral("a")), 140) << "back where it began";
    // 140 - 200 would be -60; the width stops at 55.
    model.dragChanged(QStringLiteral("a"), -200);
    EXPECT_EQ(model.effectiveColumnWidth(QStringLiteral("a")), 55);
    model.dragEnded(std::nullopt);
    // Columns of 55 and 110 stay far below the minimum, so the content is still 500 wide.
    EXPECT_EQ(model.tableContentWidth(), 500);
    model.resetColumnState();
    EXPECT_EQ(model.effectiveColumnWidth(QStringLiteral("a")), 140);
}
