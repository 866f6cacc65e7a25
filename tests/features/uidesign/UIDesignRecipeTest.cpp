// The steps the built-in content is written in: each changes only what it names.
#include "features/uidesign/UIDesignRecipe.h"

#include <gtest/gtest.h>

// Checks the building steps by keeping an expected element alongside the one under test. After
// creation, and again after fill, stroke and shadow, the whole elements are compared, so a step
// that touched a field it does not name would show up. The text step is checked field by field.
TEST(UIDesignRecipe, ANewElementIsTheDefaultsInItsFrameAndEachStepSetsOnlyItsFields)
{
    const UIDesignElement e
        = UIDesignRecipe::element(UIElementType::ellipse, QStringLiteral("圆"), 10, 20, 30, 40);
    UIDesignElement expected;
    // The id is new on every call, so it is copied over before comparing; its form and freshness
    // are checked separately below.
    expected.id = e.id;
    expected.name = QStringLiteral("圆");
    expected.type = UIElementType::ellipse;
    expected.x = 10;
    expected.y = 20;
    expected.width = 30;
    expected.height = 40;
    EXPECT_EQ(e, expected);
    // The length of a UUID with its hyphens but without braces.
    EXPECT_EQ(e.id.size(), 36);
    EXPECT_NE(UIDesignRecipe::element(UIElementType::ellipse, {}, 0, 0, 1, 1).id, e.id);

    UIDesignElement styled = e;
    UIDesignRecipe::fill(styled, QStringLiteral("#112233"), 0.5);
    UIDesignRecipe::stroke(styled, QStringLiteral("#445566"), 3, 0.25);
    // The last two numbers are the vertical offset and then the blur; swapped, they would still
    // compile.
    UIDesignRecipe::shadow(styled, QStringLiteral("#778899"), 0.3, 6, 9);
    expected.hasFill = true;
    expected.fillColor = QStringLiteral("#112233");
    expected.fillOpacity = 0.5;
    expected.hasStroke = true;
    expected.strokeColor = QStringLiteral("#445566");
    expected.strokeWidth = 3;
    expected.strokeOpacity = 0.25;
    expected.hasShadow = true;
    expected.shadowColor = QStringLiteral("#778899");
    expected.shadowOpacity = 0.3;
    expected.shadowY = 6;
    expected.shadowBlur = 9;
    EXPECT_EQ(styled, expected);

    // A text: filled in its colour, fully opaque, with its words, size and weight.
    const UIDesignElement label = UIDesignRecipe::text(QStringLiteral("标题"), 1, 2, 3, 4,
        QStringLiteral("#0F172A"), QStringLiteral("你好"), 26, QStringLiteral("Bold"));
    EXPECT_EQ(label.type, UIElementType::text);
    EXPECT_EQ(label.box(), QRectF(1, 2, 3, 4));
    EXPECT_TRUE(label.hasFill);
    EXPECT_EQ(label.fillColor, QStringLiteral("#0F172A"));
    EXPECT_EQ(label.fillOpacity, 1);
    EXPECT_EQ(label.text, QStringLiteral("你好"));
    EXPECT_EQ(label.fontSize, 26);
    EXPECT_EQ(label.fontWeight, QStringLiteral("Bold"));
    // Not passed to the step, so the default alignment has to remain.
    EXPECT_EQ(label.textAlign, TextAlignmentType::left);
    EXPECT_FALSE(label.hasStroke);
}
