// Popovers open at their button, stay inside its window and follow it; hover states the window
// missed while a popup was open are cleared when it closes. Pictures land in
// build/screenshots/popover-*.png.
#include "core/ui/Popover.h"

#include "core/Theme.h"
#include "core/ui/HoverButton.h"
#include "core/ui/HoverReset.h"
#include "core/ui/PopupLook.h"
#include "core/ui/ThemePickerPopover.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QBoxLayout>
#include <QCursor>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

namespace {

// A popover with a fixed card, as a subclass lays one out.
class SamplePopover final : public Popover
{
public:
    SamplePopover(QSize card, QWidget *parent = nullptr)
        : Popover(parent)
    {
        setCardWidth(card.width());
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(12, 12, 12, 12);
        auto *label = new QLabel(QStringLiteral("标签"), this);
        label->setFixedHeight(card.height() - 24);
        layout->addWidget(label);
    }
};

// A painted button that shows when it is hovered.
class Button final : public HoverButton
{
public:
    using HoverButton::HoverButton;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), isHovered() ? Theme::hoverBackground() : Theme::accent());
    }
};

// A page-coloured window with a button at a given place.
class Host final : public QWidget
{
public:
    explicit Host(QSize size)
    {
        resize(size);
        button = new Button(this);
        button->setGeometry(0, 0, 60, 24);
    }
    HoverButton *button = nullptr;

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter(this).fillRect(rect(), Theme::contentBackground());
    }
};

QRect globalRect(QWidget *widget)
{
    return QRect(widget->mapToGlobal(QPoint(0, 0)), widget->size());
}

QRect windowRect(QWidget *widget)
{
    return globalRect(widget->window());
}

} // namespace

TEST(Popover, PlacesItsCardBelowAboveOrInsideTheWindow)
{
    const QRect window(100, 100, 800, 600);
    const QSize card(300, 200);
    struct Case
    {
        const char *name;
        QRect anchor;
        QRect expected;
    };
    const Case cases[] = {
        { "below, centred", QRect(450, 150, 100, 30), QRect(350, 186, 300, 200) },
        { "kept inside on the right", QRect(860, 150, 30, 30), QRect(600, 186, 300, 200) },
        { "kept inside on the left", QRect(110, 150, 30, 30), QRect(100, 186, 300, 200) },
        { "above when the bottom has no room", QRect(450, 600, 100, 30),
            QRect(350, 394, 300, 200) },
        { "neither: the roomier side, inside", QRect(450, 250, 100, 300),
            QRect(350, 100, 300, 200) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(Popover::placeCard(card, c.anchor, window, 6), c.expected);
    }
    // Taller than the window: its top edge stays in it.
    EXPECT_EQ(Popover::placeCard(QSize(300, 900), QRect(450, 300, 100, 30), window, 6).top(), 100);
}

TEST(Popover, OpensInsideTheWindowAndFollowsItsButton)
{
    Host host(QSize(900, 600));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    // A button at the right end of a bar, as the theme button is.
    host.button->move(840, 10);
    SamplePopover popover(QSize(280, 240), &host);
    popover.showFor(host.button);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    EXPECT_TRUE(windowRect(&host).contains(popover.globalCardRect()));
    EXPECT_EQ(popover.globalCardRect().top(), globalRect(host.button).bottom() + 1 + 6);
    EXPECT_EQ(popover.globalCardRect().size(), QSize(280, 240));

    // The button moves down (its owner grew): the popover goes with it, never over it.
    host.button->move(400, 120);
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return popover.globalCardRect().top() == globalRect(host.button).bottom() + 1 + 6;
    }));
    EXPECT_FALSE(popover.globalCardRect().intersects(globalRect(host.button)));

    // The window moves: so does the popover.
    const QPoint before = popover.globalCardRect().topLeft();
    host.move(host.pos() + QPoint(30, 20));
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return popover.globalCardRect().topLeft() == before + QPoint(30, 20); }));

    // Near the bottom of the window it opens above the button.
    host.button->move(400, 560);
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return popover.globalCardRect().bottom() + 1 + 6 == globalRect(host.button).top();
    }));

    // The button goes away (another page): the popover closes.
    host.button->hide();
    EXPECT_TRUE(TestSupport::waitFor([&] { return !popover.isVisible(); }));
}

TEST(Popover, TheThemePickerStaysInsideTheWindow)
{
    TestSupport::followThemeLikeTheApplication();
    Host host(QSize(1000, 640));
    host.show();
    host.button->move(1000 - 40, 12);
    auto *picker = new ThemePickerPopover(&host);
    picker->setAttribute(Qt::WA_DeleteOnClose);
    picker->showFor(host.button);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
    EXPECT_TRUE(windowRect(&host).contains(picker->globalCardRect()))
        << "card " << picker->globalCardRect().right() << " window " << windowRect(&host).right();
    picker->close();
}

TEST(HoverReset, AHoveredButtonForgetsThePointerWhenAMenuOrPopoverClosesElsewhere)
{
    HoverReset::install();
    Host host(QSize(600, 400));
    host.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&host));
    const auto hover = [&] {
        QCursor::setPos(host.button->mapToGlobal(QPoint(10, 10)));
        QTest::mouseMove(host.button, QPoint(10, 10));
        return TestSupport::waitFor([&] { return host.button->isHovered(); });
    };

    ASSERT_TRUE(hover());
    auto *menu = new QMenu(&host);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    menu->addAction(QStringLiteral("复制笔记内容"));
    menu->popup(host.mapToGlobal(QPoint(200, 200)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // The pointer moved on while the menu held it; the menu closes.
    QCursor::setPos(host.mapToGlobal(QPoint(400, 300)));
    menu->close();
    EXPECT_TRUE(TestSupport::waitFor([&] { return !host.button->isHovered(); }));
    EXPECT_FALSE(host.button->underMouse());

    ASSERT_TRUE(hover());
    SamplePopover popover(QSize(200, 100), &host);
    popover.showFor(host.button);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    QCursor::setPos(host.mapToGlobal(QPoint(400, 300)));
    popover.close();
    EXPECT_TRUE(TestSupport::waitFor([&] { return !host.button->isHovered(); }));

    // Still under the pointer when the popup closes: still hovered.
    ASSERT_TRUE(hover());
    popover.showFor(host.button);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    popover.close();
    TestSupport::settle();
    EXPECT_TRUE(host.button->isHovered());
}

TEST(Popover, Screenshots)
{
    for (const auto &[mode, suffix] : { std::pair { AppearanceMode::light, "light" },
             std::pair { AppearanceMode::dark, "dark" } }) {
        TestSupport::useAppearanceLikeTheApplication(mode);
        Host host(QSize(900, 600));
        host.show();
        host.button->move(840, 10);
        auto *picker = new ThemePickerPopover(&host);
        picker->setAttribute(Qt::WA_DeleteOnClose);
        picker->showFor(host.button);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(picker));
        TestSupport::settle();
        TestSupport::saveScreenshot(
            picker, QStringLiteral("popover-theme-picker-%1").arg(QLatin1String(suffix)));
        // Below its button at the window's right edge, inside the window, in the card colour.
        const QRect card = picker->globalCardRect();
        EXPECT_TRUE(windowRect(&host).contains(card));
        EXPECT_GE(card.top(), host.button->mapToGlobal(QPoint(0, host.button->height())).y());
        const QRect local = picker->cardRect();
        EXPECT_EQ(TestSupport::pixel(picker, QPoint(local.center().x(), local.top() + 2)),
            Theme::cardBackground());
        picker->close();
    }
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
}
