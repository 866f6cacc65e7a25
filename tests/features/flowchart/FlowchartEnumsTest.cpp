// The flowchart's vocabularies: each case is read back from its stored text and from nothing
// else, and each has the names and symbols the inspector, the sidebar and the quick toolbar show.
#include "features/flowchart/FlowchartEnums.h"
#include "features/flowchart/FlowchartCanvasLayout.h"

#include <gtest/gtest.h>

namespace {

// Every case in declaration order, each read back from its stored text only, with its further
// columns (label, symbol) present.
template<typename E> void expectTable(int caseCount, int columns)
{
    const QList<E> cases = EnumText::values<E>();
    ASSERT_EQ(cases.size(), caseCount);
    for (int i = 0; i < caseCount; ++i) {
        const E value = cases.at(i);
        const QString stored = EnumText::text(value);
        SCOPED_TRACE(stored.toStdString());
        EXPECT_EQ(int(value), i);
        EXPECT_EQ(EnumText::value<E>(stored), value);
        EXPECT_FALSE(EnumText::value<E>(stored.toUpper()));
        EXPECT_FALSE(EnumText::value<E>(stored + QLatin1Char(' ')));
        for (int column = 1; column < columns; ++column)
            EXPECT_FALSE(EnumText::text(value, column).isEmpty()) << "column " << column;
    }
}

TEST(FlowchartEnums, EveryCaseHasItsStoredTextAndTheTextsItsViewsShow)
{
    expectTable<FlowchartAnchor>(4, 2);
    expectTable<FlowchartShapeType>(8, 2);
    expectTable<FlowchartLineStyle>(3, 2);
    expectTable<FlowchartThemeType>(5, 2);
    expectTable<FlowchartSidebarTab>(2, 3);
    expectTable<FlowchartCanvas::ToolbarButton>(4, 3);
    expectTable<FlowchartCanvas::Hit::Kind>(6, 1);

    EXPECT_EQ(EnumText::label(FlowchartAnchor::left), QStringLiteral("左"));
    EXPECT_EQ(EnumText::label(FlowchartLineStyle::orthogonal), QStringLiteral("直角折线"));
    EXPECT_EQ(EnumText::label(FlowchartSidebarTab::shapes), QStringLiteral("图形库"));
    EXPECT_EQ(
        EnumText::icon(FlowchartSidebarTab::documents), QStringLiteral("doc.text.magnifyingglass"));
    EXPECT_EQ(EnumText::text(FlowchartCanvas::ToolbarButton::remove), QStringLiteral("delete"));
}

} // namespace
