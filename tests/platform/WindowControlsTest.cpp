#include "platform/WindowControls.h"

#include <QDBusVariant>

#include <gtest/gtest.h>

namespace {

constexpr WindowControl minimize = WindowControl::minimize;
constexpr WindowControl maximize = WindowControl::maximize;
// Not "close": that is also the C library's.
constexpr WindowControl closing = WindowControl::close;

} // namespace

TEST(WindowControls, PlacesTheButtonsAsTheDesktopsLayoutSays)
{
    const struct
    {
        const char *layout;
        WindowControlPlacement placement;
    } cases[] = {
        { "appmenu:minimize,maximize,close", { {}, { minimize, maximize, closing } } },
        { "appmenu:close", { {}, { closing } } }, // GNOME's own default
        { "close,minimize,maximize:", { { closing, minimize, maximize }, {} } },
        { "close:maximize", { { closing }, { maximize } } },
        { " icon , close : spacer,minimize ", { { closing }, { minimize } } },
        { "close,close:close,maximize", { { closing }, { maximize } } }, // each button once
        { "minimize,close",
            { { minimize, closing }, {} } }, // no colon: all at the left, as GTK reads it
        { "appmenu:", { {}, {} } }, // the desktop shows none
        { "", { {}, {} } },
    };
    for (const auto &c : cases)
        EXPECT_EQ(WindowControls::parse(QString::fromLatin1(c.layout)), c.placement) << c.layout;
}

TEST(WindowControls, NoTextFromThePortalKeepsTheButtonsAtTheRight)
{
    const WindowControlPlacement right { {}, { minimize, maximize, closing } };
    EXPECT_EQ(WindowControls::fallback(), right);
    EXPECT_EQ(WindowControls::parse(QVariant()), right);
    EXPECT_EQ(WindowControls::parse(QVariant::fromValue(1u)), right);
    // Before the portal answers, the bar already has its buttons.
    EXPECT_EQ(WindowControls::shared().placement(), right);
}
