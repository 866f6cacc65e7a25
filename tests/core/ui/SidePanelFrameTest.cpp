/*
 * Lays out a panel in both appearances and checks, by geometry and sampled pixels, that a
 * one-pixel border runs down the left edge beside header and content.
 */
#include "core/ui/SidePanelFrame.h"

#include "core/Theme.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"

#include <QHBoxLayout>
#include <QLabel>

#include <gtest/gtest.h>

namespace {

TEST(SidePanelFrame, HeaderStripOverTheContentWithALineAlongTheLeadingEdge)
{
    for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        TestSupport::useAppearance(mode);
        SidePanelFrame panel(250, nullptr);
        panel.headerRow()->setContentsMargins(14, 12, 14, 10);
        panel.headerRow()->addWidget(new QLabel(QString(), panel.header()));
        auto *content = new QWidget(&panel);
        panel.setContent(content);
        panel.resize(250, 400);
        panel.ensurePolished();
        // The panel is never shown, so its layout is run by hand before positions are read.
        panel.layout()->activate();

        EXPECT_EQ(panel.width(), 250);
        EXPECT_EQ(panel.header()->x(), 1);
        EXPECT_EQ(panel.header()->width(), 249);
        // The content fills what the header and its 1-point divider leave.
        EXPECT_EQ(content->geometry().top(), panel.header()->geometry().bottom() + 2);
        // bottom() is the last row inside a QRect, so 399 in a panel 400 high. Likewise a header
        // ending at row 39 puts the divider at 40 and the content at 41.
        EXPECT_EQ(content->geometry().bottom(), 399);

        const QPoint inHeader(120, panel.header()->height() / 2);
        const QPoint inContent(120, 300);
        EXPECT_EQ(TestSupport::pixel(&panel, inHeader), Theme::toolbarBackground());
        EXPECT_EQ(TestSupport::pixel(&panel, inContent), Theme::contentBackground());
        EXPECT_EQ(TestSupport::pixel(&panel, QPoint(0, 300)), Theme::border());
        EXPECT_EQ(TestSupport::pixel(&panel, QPoint(0, inHeader.y())), Theme::border());
    }
    TestSupport::useAppearance(AppearanceMode::light);
}

} // namespace
