// Menus and popovers open inside the screen, wherever the button that opens them is, even in a
// window that reaches past the screen; without a compositor a popup is an opaque card to its
// edges.
#include "core/ui/PaintedButton.h"
#include "core/ui/Popover.h"
#include "core/ui/PopupLook.h"

#include "core/Theme.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QBoxLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QMenu>
#include <QPainter>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QRect screenArea()
{
    return QGuiApplication::primaryScreen()->availableGeometry();
}

PaintedButton *menuButton(QWidget *parent)
{
    auto *button = new PaintedButton(
        QSize(60, 24), [](QPainter &, const QRectF &, bool) {}, parent);
    button->setMenuBuilder([](QMenu &menu) {
        menu.addAction(QStringLiteral("导出为图片 (.png)"));
        menu.addAction(QStringLiteral("复制 Markdown 大纲到剪贴板"));
        menu.addAction(QStringLiteral("导出为 JSON 文件 (.json)"));
    });
    return button;
}

class PlacedPopover final : public Popover
{
public:
    PlacedPopover()
    {
        setCardWidth(280);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(new QLabel(QStringLiteral("标签"), this));
    }
};

} // namespace

TEST(PopupPlacement, AMenuOpensInsideTheScreenFromAButtonAtAnyEdge)
{
    TestSupport::followThemeLikeTheApplication();
    const QRect area = screenArea();
    struct Case
    {
        const char *name;
        QPoint button; // the button's top left on the screen
    };
    const Case cases[] = {
        { "top left", area.topLeft() },
        { "top right", QPoint(area.right() + 1 - 60, area.top()) },
        { "bottom left", QPoint(area.left(), area.bottom() + 1 - 24) },
        { "bottom right", QPoint(area.right() + 1 - 60, area.bottom() + 1 - 24) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A frameless window exactly around the button, so the button is where the case says.
        QWidget window(nullptr, Qt::FramelessWindowHint);
        window.setGeometry(QRect(c.button, QSize(60, 24)));
        PaintedButton *button = menuButton(&window);
        window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
        ASSERT_EQ(button->mapToGlobal(QPoint(0, 0)), c.button);
        QMenu *menu = button->openMenu();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
        EXPECT_TRUE(area.contains(menu->geometry()))
            << menu->geometry().x() << "," << menu->geometry().y() << " "
            << menu->geometry().width() << "x" << menu->geometry().height();
        menu->close();
        TestSupport::settle();
    }
}

TEST(PopupPlacement, APopoverOfAWindowReachingPastTheScreenStaysOnTheScreen)
{
    TestSupport::followThemeLikeTheApplication();
    const QRect area = screenArea();
    // The window's right part lies past the screen's right edge, its button with it.
    QWidget window;
    window.setGeometry(area.right() + 1 - 300, area.top() + 50, 600, 400);
    auto *button = new QWidget(&window);
    button->setGeometry(450, 20, 60, 24);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    PlacedPopover popover;
    popover.showFor(button);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&popover));
    EXPECT_TRUE(area.contains(popover.geometry()))
        << popover.geometry().x() << "," << popover.geometry().y();
}

TEST(PopupPlacement, WithoutACompositorAPopupIsAnOpaqueCardToItsEdges)
{
    TestSupport::followThemeLikeTheApplication();
    // What PopupLook::prepare makes of a popup where the display does not composite.
    QWidget opaque;
    opaque.setAttribute(Qt::WA_TranslucentBackground, false);
    EXPECT_FALSE(PopupLook::isTranslucent(&opaque));
    EXPECT_EQ(PopupLook::margins(&opaque), QMargins());
    const QRect window(0, 0, 120, 80);
    EXPECT_EQ(PopupLook::cardRect(&opaque, window), window);
    QImage picture(window.size(), QImage::Format_ARGB32_Premultiplied);
    picture.fill(Qt::transparent);
    {
        QPainter painter(&picture);
        PopupLook::paintCard(painter, &opaque, window);
    }
    // No transparent pixel, which would show black: the corners are the card's edge, the
    // middle its colour.
    for (const QPoint corner : { QPoint(0, 0), QPoint(119, 0), QPoint(0, 79), QPoint(119, 79) })
        EXPECT_EQ(picture.pixelColor(corner).alpha(), 255);
    EXPECT_EQ(picture.pixelColor(60, 40), Theme::cardBackground());

    // A translucent one keeps room for its shadow around a rounded card.
    QWidget translucent;
    translucent.setAttribute(Qt::WA_TranslucentBackground);
    EXPECT_GT(PopupLook::margins(&translucent).left(), 0);
}
