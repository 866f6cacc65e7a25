/*
 * Tests a layout that sets its children in rows and wraps them when the width runs out. The
 * arithmetic is tested first without widgets: measure() gives the size for a proposed width, and
 * place() gives the positions within granted bounds. The last test then checks that real widgets
 * end up as this arithmetic says, also with one of them hidden.
 */
#include "core/ui/FlowLayout.h"

#include "core/Theme.h"
#include "core/ui/Painting.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"

#include <QApplication>
#include <QPainter>
#include <QWidget>

#include <gtest/gtest.h>

#include <limits>

namespace {

using Sizes = QList<QSizeF>;

// A fixed-size chip that paints its text, for a visible flow.
class Chip final : public QWidget
{
public:
    Chip(const QString &text, QSize size, QWidget *parent)
        : QWidget(parent)
        , m_text(text)
        , m_size(size)
    { }
    // The size is fixed by the test and does not depend on the text or font, so the rows break at
    // the same places everywhere.
    QSize sizeHint() const override { return m_size; }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        Painting::paintRoundedRect(painter, rect(), 6, Theme::accentSoft(), Theme::accent(), 1);
        painter.setPen(Theme::textPrimary());
        painter.setFont(Painting::font(12));
        painter.drawText(rect(), Qt::AlignCenter, m_text);
    }

private:
    QString m_text;
    QSize m_size;
};

} // namespace

TEST(FlowLayoutMeasure, Cases)
{
    struct Case
    {
        const char *name;
        Sizes sizes;
        // No value means that no width was proposed, which is not the same as a width of 0.
        std::optional<qreal> limit;
        qreal spacing;
        QSizeF expected;
    };
    const qreal inf = std::numeric_limits<qreal>::infinity();
    // Heights add up the tallest child of each row plus the spacing between rows. Without a
    // proposed width, two children take 210 and a third would need 320, over 300, so there are two
    // rows: 20 + 10 + 20 = 50. At width 0 the three rows give 20 + 10 + 30 + 2 * 5 = 70.
    const Case cases[] = {
        { "no children", {}, 200, 8, QSizeF(200, 0) },
        { "no width proposed measures against 300", { { 100, 20 }, { 100, 20 }, { 100, 20 } },
            std::nullopt, 10, QSizeF(300, 50) },
        { "width 0 puts each child on a row", { { 40, 20 }, { 30, 10 }, { 50, 30 } }, 0, 5,
            QSizeF(0, 70) },
        { "exactly full row stays one row", { { 50, 20 }, { 60, 20 }, { 70, 20 } },
            50 + 8 + 60 + 8 + 70, 8, QSizeF(196, 20) },
        { "one point short wraps the last", { { 50, 20 }, { 60, 20 }, { 70, 20 } }, 195, 8,
            QSizeF(195, 48) },
        { "row as tall as its tallest child", { { 30, 10 }, { 30, 40 }, { 30, 15 } }, 70, 6,
            QSizeF(70, 61) },
        { "wide child stands alone", { { 20, 10 }, { 500, 12 }, { 20, 14 } }, 100, 4,
            QSizeF(100, 44) },
        { "first child never wraps", { { 500, 12 } }, 100, 4, QSizeF(100, 12) },
        { "unlimited width is one row", { { 100, 20 }, { 900, 25 } }, inf, 8, QSizeF(inf, 25) },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        const QSizeF size = FlowLayout::measure(c.sizes, c.limit, c.spacing);
        // The width is the limit handed back and not a sum, so it can be compared exactly,
        // infinity included.
        EXPECT_EQ(size.width(), c.expected.width());
        EXPECT_DOUBLE_EQ(size.height(), c.expected.height());
    }
}

TEST(FlowLayoutPlace, BreaksAgainstTheGrantedBoundsAndTopAlignsRows)
{
    const Sizes sizes { { 50, 20 }, { 60, 30 }, { 70, 10 }, { 40, 20 } };
    // Bounds offset from the origin: positions start at its top-left.
    const QList<QPointF> narrow = FlowLayout::place(sizes, QRectF(10, 5, 130, 500), 8);
    const QList<QPointF> expectedNarrow { { 10, 5 }, { 68, 5 }, { 10, 43 }, { 88, 43 } };
    EXPECT_EQ(narrow, expectedNarrow);

    // Wider bounds than measured change where the rows break.
    const QList<QPointF> wide = FlowLayout::place(sizes, QRectF(0, 0, 1000, 500), 8);
    // All four fit in one row, and their tops stay at 0 although their heights differ.
    const QList<QPointF> expectedWide { { 0, 0 }, { 58, 0 }, { 126, 0 }, { 204, 0 } };
    EXPECT_EQ(wide, expectedWide);

    // Nothing to place.
    EXPECT_TRUE(FlowLayout::place({}, QRectF(0, 0, 100, 100), 8).isEmpty());
}

TEST(FlowLayoutWidget, WrapsChildrenAndReportsHeightForWidth)
{
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
    QApplication::processEvents();

    QWidget host;
    host.setAttribute(Qt::WA_StyledBackground, false);
    auto *layout = new FlowLayout(8, &host);
    const QStringList tags { "设计", "需求评审", "前端", "数据库迁移", "发布", "紧急修复", "文档",
        "测试用例" };
    QList<QWidget *> chips;
    for (int i = 0; i < tags.size(); ++i) {
        // Widths run 40, 52, 64, 76 and repeat. Only the fourth chip is taller, 32 instead of 24,
        // so one row differs in height.
        auto *chip = new Chip(tags[i], QSize(40 + 12 * (i % 4), 24 + (i == 3 ? 8 : 0)), &host);
        layout->addWidget(chip);
        chips.append(chip);
    }
    EXPECT_TRUE(layout->hasHeightForWidth());
    EXPECT_EQ(layout->sizeHint().width(), 300);

    QList<QSizeF> sizes;
    for (QWidget *chip : chips)
        sizes.append(QSizeF(chip->sizeHint()));
    const int width = 200;
    // At 200 the rows hold three, three and two chips: 40 + 52 + 64 with two gaps is 172, and the
    // next chip no longer fits. The height is 24 + 32 + 24 plus two gaps of 8, so 96.
    const int height = layout->heightForWidth(width);
    EXPECT_EQ(height, int(FlowLayout::measure(sizes, width, 8).height()));

    host.resize(width, height);
    host.show();
    QApplication::processEvents();
    // Applies any pending layout now, so that the geometry read below is up to date.
    layout->activate();

    // Each child at its size hint, rows inside the width, more than one row.
    int rows = 0;
    // No chip has this top, so the first row at y 0 is counted too. Chips of one row share their
    // top, so a new y means a new row.
    int lastTop = -1;
    for (QWidget *chip : chips) {
        EXPECT_EQ(chip->size(), chip->sizeHint());
        // QRect::right() is the last column inside the chip, hence 199 for a width of 200.
        EXPECT_LE(chip->geometry().right(), width - 1);
        if (chip->y() != lastTop) {
            ++rows;
            lastTop = chip->y();
        }
    }
    EXPECT_GE(rows, 2);
    EXPECT_EQ(chips.last()->geometry().bottom() + 1 <= height, true);

    // A hidden child takes no room.
    chips[0]->hide();
    layout->activate();
    // The second chip moves to the origin, so neither the hidden chip nor its spacing is kept.
    EXPECT_EQ(chips[1]->pos(), QPoint(0, 0));
    chips[0]->show();
    layout->activate();

    // The layout draws nothing itself; the chips and the page behind follow the appearance.
    TestSupport::followThemeLikeTheApplication();
    // Paints the page behind the chips in the palette's colour, which the screenshots would
    // otherwise lack.
    host.setAutoFillBackground(true);
    TestSupport::saveScreenshot(&host, QStringLiteral("flow-layout-light"));
    ThemeManager::shared().setAppearanceMode(AppearanceMode::dark);
    QApplication::processEvents();
    TestSupport::saveScreenshot(&host, QStringLiteral("flow-layout-dark"));
    // The theme manager is shared by the whole process, so light is restored for the tests after
    // this one.
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
    QApplication::processEvents();
}
