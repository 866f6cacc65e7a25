// Every menu has the one look: a rounded card with a shadow, symbols before the texts and the
// current entry's check mark after its text. Pictures land in build/screenshots/menu-*.png.
#include "core/ui/MenuLook.h"

#include "core/Theme.h"
#include "core/ui/PopupLook.h"
#include "platform/Symbols.h"
#include "support/Ink.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>

#include <memory>

namespace {

QIcon symbolIcon(const QString &symbol)
{
    return QIcon(Symbols::pixmap(symbol, 14, Theme::textPrimary(), QFont::Normal, 2.0));
}

// A menu as the to-do page builds them: symbols, one current entry, a separator, a submenu.
std::unique_ptr<QMenu> sortMenu()
{
    auto menu = std::make_unique<QMenu>();
    menu->addAction(symbolIcon(QStringLiteral("clock")), QStringLiteral("按创建时间"));
    QAction *current
        = menu->addAction(symbolIcon(QStringLiteral("calendar")), QStringLiteral("按截止日期"));
    current->setCheckable(true);
    current->setChecked(true);
    menu->addAction(symbolIcon(QStringLiteral("flag")), QStringLiteral("按优先级"));
    menu->addSeparator();
    QMenu *more = menu->addMenu(QStringLiteral("移动到清单"));
    more->addAction(QStringLiteral("收集箱"));
    return menu;
}

bool near(const QColor &a, const QColor &b)
{
    return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green())
        + std::abs(a.blue() - b.blue())
        < 60;
}

void show(QMenu *menu)
{
    menu->popup(QPoint(100, 100));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    TestSupport::settle();
}

} // namespace

TEST(MenuLook, TheCurrentEntryHasItsCheckMarkAfterItsText)
{
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    auto menu = sortMenu();
    show(menu.get());
    const QImage picture = menu->grab().toImage();
    const qreal dpr = menu->devicePixelRatioF();
    QAction *current = menu->actions().at(1);
    const QRect row = menu->actionGeometry(current);
    const qreal textWidth
        = QFontMetricsF(menu->font()).horizontalAdvance(QStringLiteral("按截止日期"));

    // Accent pixels in the row: the check mark, right of the symbol and the text.
    int firstAccent = -1;
    for (int x = row.left(); x <= row.right(); ++x) {
        for (int y = row.top(); y <= row.bottom(); ++y) {
            if (near(picture.pixelColor(QPoint(x, y) * dpr), Theme::accent())) {
                firstAccent = x;
                break;
            }
        }
        if (firstAccent >= 0)
            break;
    }
    ASSERT_GE(firstAccent, 0) << "no check mark";
    EXPECT_GT(firstAccent, row.left() + 16 + textWidth) << "the check mark sits after the text";
    EXPECT_LT(firstAccent, row.left() + 16 + textWidth + 60);

    // The other entries carry none.
    const QRect other = menu->actionGeometry(menu->actions().at(0));
    for (int x = other.left(); x <= other.right(); ++x) {
        for (int y = other.top(); y <= other.bottom(); ++y)
            ASSERT_FALSE(near(picture.pixelColor(QPoint(x, y) * dpr), Theme::accent()));
    }
}

// A section's header is drawn as its text, where a plain separator is one thin line: ink over
// rows of a letter's height, as wide as the text, in the secondary text colour.
TEST(MenuLook, ASectionHeaderShowsItsText)
{
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    const QString header = QStringLiteral("当前编码: GB18030");
    QMenu menu;
    QAction *section = menu.addSection(header);
    menu.addAction(QStringLiteral("Unicode (UTF-8)"));
    QAction *separator = menu.addSeparator();
    menu.addAction(QStringLiteral("西欧 (Windows-1252)"));
    show(&menu);
    TestSupport::saveScreenshot(&menu, QStringLiteral("menu-section-light"));
    const QImage picture = menu.grab().toImage();

    const QRect headerRow = menu.actionGeometry(section);
    ASSERT_FALSE(headerRow.isEmpty()) << "the header is not shown at all";
    const QRect ink = TestSupport::inkBounds(picture, headerRow, Theme::cardBackground());
    ASSERT_FALSE(ink.isEmpty()) << "nothing is drawn for the header";
    EXPECT_GE(ink.height(), 7) << "a line, not a text";
    const qreal textWidth = QFontMetricsF(menu.font()).horizontalAdvance(header);
    EXPECT_GT(ink.width(), textWidth * 0.6);
    EXPECT_LT(ink.width(), textWidth * 1.2);
    EXPECT_TRUE(menu.rect().contains(ink));
    // Its darkest pixel has the secondary text colour, not the primary one of the entries.
    QColor darkest = Theme::cardBackground();
    for (int y = ink.top(); y <= ink.bottom(); ++y) {
        for (int x = ink.left(); x <= ink.right(); ++x) {
            const QColor c = picture.pixelColor(QPoint(x, y) * picture.devicePixelRatio());
            if (c.lightness() < darkest.lightness())
                darkest = c;
        }
    }
    EXPECT_TRUE(near(darkest, Theme::textSecondary())) << darkest.name().toStdString();

    const QRect line
        = TestSupport::inkBounds(picture, menu.actionGeometry(separator), Theme::cardBackground());
    ASSERT_FALSE(line.isEmpty());
    EXPECT_LE(line.height(), 2);
}

TEST(MenuLook, EveryMenuIsARoundedCardWithRoomForItsShadow)
{
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    auto ours = sortMenu();
    // A text field's own menu, made by Qt, looks the same.
    QLineEdit field;
    std::unique_ptr<QMenu> theirs(field.createStandardContextMenu());
    for (QMenu *menu : { ours.get(), theirs.get() }) {
        show(menu);
        EXPECT_TRUE(menu->testAttribute(Qt::WA_TranslucentBackground));
        const QImage picture = menu->grab().toImage();
        const qreal dpr = menu->devicePixelRatioF();
        const QRect card = PopupLook::cardRect(menu, menu->rect());
        EXPECT_EQ(picture.pixelColor(QPoint(0, 0)).alpha(), 0) << "shadow room, not a frame";
        EXPECT_LT(picture.pixelColor(card.topLeft() * dpr).alpha(), 200) << "a rounded corner";
        const QColor middle = picture.pixelColor(QPoint(card.center().x(), card.top() + 2) * dpr);
        EXPECT_TRUE(near(middle, Theme::cardBackground())) << middle.name().toStdString();
        // Every entry lies on the card.
        for (QAction *action : menu->actions()) {
            if (action->isVisible()) {
                EXPECT_TRUE(card.contains(menu->actionGeometry(action)));
            }
        }
        menu->close();
    }
}

TEST(MenuLook, OpensWithItsCardWhereItWasAsked)
{
    TestSupport::followThemeLikeTheApplication();
    auto menu = sortMenu();
    menu->popup(QPoint(200, 150));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu.get()));
    const QRect card = PopupLook::cardRect(menu.get(), menu->rect()).translated(menu->pos());
    EXPECT_EQ(card.topLeft(), QPoint(200, 150));
}

TEST(MenuLook, Screenshots)
{
    for (const auto &[mode, suffix] : { std::pair { AppearanceMode::light, "light" },
             std::pair { AppearanceMode::dark, "dark" } }) {
        TestSupport::useAppearanceLikeTheApplication(mode);
        auto menu = sortMenu();
        show(menu.get());
        // The pointer on the first entry.
        menu->setActiveAction(menu->actions().at(0));
        TestSupport::settle();
        TestSupport::saveScreenshot(
            menu.get(), QStringLiteral("menu-%1").arg(QLatin1String(suffix)));
        // The card in the appearance's colour; only the entry under the pointer is tinted.
        const auto rowColour = [&](QMenu *shown, int index) {
            const QRect row = shown->actionGeometry(shown->actions().at(index));
            return TestSupport::pixel(shown, QPoint(row.left() + 3, row.center().y()));
        };
        EXPECT_TRUE(near(rowColour(menu.get(), 2), Theme::cardBackground()))
            << rowColour(menu.get(), 2).name().toStdString();
        EXPECT_NE(rowColour(menu.get(), 0), rowColour(menu.get(), 2));

        QLineEdit field;
        std::unique_ptr<QMenu> standard(field.createStandardContextMenu());
        show(standard.get());
        TestSupport::saveScreenshot(
            standard.get(), QStringLiteral("menu-text-field-%1").arg(QLatin1String(suffix)));
        EXPECT_TRUE(near(rowColour(standard.get(), 0), Theme::cardBackground()))
            << rowColour(standard.get(), 0).name().toStdString();
    }
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
}
