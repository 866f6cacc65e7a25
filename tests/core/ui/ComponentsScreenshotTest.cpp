// Renders the shared components in the light and the dark appearance and checks what they show
// and emit. Pictures land in build/screenshots/components-*.png.
#include "features/requirements/views/PriorityBadge.h"
#include "features/requirements/views/StatusBadge.h"

#include "core/Theme.h"
#include "core/ui/CloseButton.h"
#include "core/ui/DetailModeSwitchPicker.h"
#include "core/ui/Painting.h"
#include "core/ui/SheetModalTemplate.h"
#include "core/ui/StandardModalFooter.h"
#include "core/ui/ThemePickerPopover.h"
#include "core/ui/ToastView.h"
#include "support/Screenshots.h"
#include "support/ThemeFollowing.h"
#include "support/Waiting.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// One entry drives a whole pass of a picture test: the mode is applied to the application and the
// suffix ends the picture's name, so the two cannot drift apart.
struct Appearance
{
    AppearanceMode mode;
    const char *suffix;
};
// The picture tests walk this table in order and so end in the dark appearance. A test that must
// leave the light one behind sets it again after its loop.
const Appearance kAppearances[]
    = { { AppearanceMode::light, "light" }, { AppearanceMode::dark, "dark" } };

// For example, "toast" with the dark entry gives "components-toast-dark". The suffix keeps the two
// passes from sharing a name.
QString shotName(const char *component, const Appearance &appearance)
{
    return QStringLiteral("components-%1-%2")
        .arg(QLatin1String(component), QLatin1String(appearance.suffix));
}

// A page-coloured backdrop for small components.
class Stage final : public QWidget
{
public:
    Stage()
    {
        auto *layout = new QHBoxLayout(this);
        layout->setContentsMargins(16, 16, 16, 16);
        layout->setSpacing(12);
    }
    void add(QWidget *widget)
    {
        // The cast holds because the constructor installs a QHBoxLayout and nothing here replaces
        // it. Adding also makes the stage the widget's parent, so widgets created with new are
        // deleted with the stage. Centring keeps a short widget from being stretched to the height
        // of the row.
        static_cast<QHBoxLayout *>(layout())->addWidget(widget, 0, Qt::AlignVCenter);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The colour is read at each paint, so the backdrop follows the appearance in force at
        // that moment. The temporary painter ends with the statement, before the event handler
        // returns.
        QPainter(this).fillRect(rect(), Theme::contentBackground());
    }
};

// Keeps the order of the menu, so one list comparison checks the wording, the order and the number
// of entries. A separator would show up as an empty string.
QStringList actionTexts(QMenu *menu)
{
    QStringList texts;
    for (QAction *action : menu->actions())
        texts.append(action->text());
    return texts;
}

} // namespace

// Toast

TEST(ToastView, ShowsACardOnlyWhenVisibleWithAMessage)
{
    EXPECT_TRUE(ToastView::showsCard(QStringLiteral("已保存笔记"), true));
    EXPECT_FALSE(ToastView::showsCard(QString(), true));
    EXPECT_FALSE(ToastView::showsCard(QStringLiteral("已保存笔记"), false));

    QWidget window;
    window.resize(480, 200);
    auto *toast = new ToastView(&window);
    // The parent is shown first because a child of a hidden window is never visible; only then do
    // the checks below speak for the toast itself.
    window.show();
    EXPECT_FALSE(toast->isVisible());
    toast->setState(QString(), true);
    EXPECT_FALSE(toast->isVisible());
    toast->setState(QStringLiteral("已保存笔记"), true);
    EXPECT_TRUE(toast->isVisible());
    EXPECT_EQ(toast->geometry(), window.rect());
    // The overlay is as large as its parent, so without this attribute it would swallow every
    // click meant for the widgets beneath it.
    EXPECT_TRUE(toast->testAttribute(Qt::WA_TransparentForMouseEvents));
    EXPECT_EQ(toast->cardRect().top(), 56);

    // Hiding fades out, then the overlay goes away.
    toast->setToastVisible(false);
    // Ends the fade at once, so the hidden state can be checked without waiting for the animation.
    toast->finishTransition();
    EXPECT_FALSE(toast->isVisible());
}

TEST(ToastView, LongMessagesWrapInsideTheSameCard)
{
    const QString shortMessage = QStringLiteral("已保存笔记");
    const QString longMessage
        = QString(QStringLiteral("这是一条很长的提示消息，用来检查换行。")).repeated(4);
    // Both messages are measured against the same available width of 400, so the difference in
    // size comes from the text alone. The short card must also stay under 200, which shows that a
    // card does not simply fill the width it is offered.
    const QSize one = ToastView::cardSize(shortMessage, 400);
    const QSize many = ToastView::cardSize(longMessage, 400);
    EXPECT_LE(many.width(), 400);
    EXPECT_GT(many.height(), one.height() + 10);
    EXPECT_LT(one.width(), 200);
}

TEST(ToastView, Screenshots)
{
    for (const Appearance &appearance : kAppearances) {
        TestSupport::useAppearanceLikeTheApplication(appearance.mode);
        Stage window;
        window.resize(520, 220);
        auto *toast = new ToastView(&window);
        window.show();
        toast->setState(QStringLiteral("已保存笔记"), true);
        // The fade has to be over before a pixel is read: a card still partly transparent would
        // mix with the backdrop and not be pure white.
        toast->finishTransition();
        QApplication::processEvents();
        // The card is white in both appearances.
        const QRect card = toast->cardRect();
        // Eight pixels in from the right edge at mid-height, where the card's own surface shows
        // rather than its edge or its text.
        EXPECT_EQ(TestSupport::pixel(&window, QPoint(card.right() - 8, card.center().y())),
            QColor(Qt::white));
        TestSupport::saveScreenshot(&window, shotName("toast", appearance));

        // The message changes while the card is already up, so no second transition is finished
        // here; handling the pending events is enough before the picture.
        toast->setState(
            QString(QStringLiteral("导出失败：目标文件夹不可写，请检查权限后重试。")).repeated(3),
            true);
        QApplication::processEvents();
        TestSupport::saveScreenshot(&window, shotName("toast-long", appearance));
    }
}

// Close button and mode switch

TEST(CloseButton, IsA28PointTileClickableEverywhereWithTooltip)
{
    CloseButton button;
    EXPECT_EQ(button.size(), QSize(28, 28));
    EXPECT_EQ(button.toolTip(), QStringLiteral("关闭"));
    QSignalSpy clicks(&button, &QAbstractButton::clicked);
    button.show();
    // The two points lie near opposite corners of the 28 by 28 tile, whose last pixel is 27, so
    // both clicks count only if the whole square reacts and not just the symbol.
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(1, 1));
    QTest::mouseClick(&button, Qt::LeftButton, {}, QPoint(26, 26));
    EXPECT_EQ(clicks.count(), 2);
}

TEST(CloseButton, Screenshots)
{
    for (const Appearance &appearance : kAppearances) {
        TestSupport::useAppearanceLikeTheApplication(appearance.mode);
        Stage stage;
        auto *normal = new CloseButton;
        auto *hovered = new CloseButton;
        auto *picker
            = new DetailModeSwitchPicker(true, QStringLiteral("预览"), QStringLiteral("编辑"));
        auto *editing
            = new DetailModeSwitchPicker(false, QStringLiteral("预览"), QStringLiteral("编辑"));
        auto *untitled = new DetailModeSwitchPicker(true, QString(), QString());
        stage.add(normal);
        stage.add(hovered);
        stage.add(picker);
        stage.add(editing);
        stage.add(untitled);
        stage.show();
        // The enter event is made by hand and sent to one button, so the hover does not depend on
        // where the real pointer is. sendEvent delivers before it returns, which is why the state
        // can be checked right after.
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(hovered, &enter);
        EXPECT_TRUE(hovered->isHovered());
        EXPECT_FALSE(normal->isHovered());
        QApplication::processEvents();
        TestSupport::saveScreenshot(&stage, shotName("close-and-mode-switch", appearance));

        // The selected chip is white in both appearances.
        const QRect chip = picker->segmentRect(0);
        // The picker was built in preview mode, so segment 0 is the selected one. Three pixels in
        // from its left edge is still chip background, ahead of the symbol.
        EXPECT_EQ(TestSupport::pixel(picker, QPoint(chip.left() + 3, chip.center().y())),
            QColor(Qt::white));
        QEvent leave(QEvent::Leave);
        QApplication::sendEvent(hovered, &leave);
        EXPECT_FALSE(hovered->isHovered());
    }
}

TEST(DetailModeSwitchPicker, ClicksWriteTheSegmentsModeEvenWhenSelected)
{
    DetailModeSwitchPicker picker(true, QStringLiteral("预览"), QStringLiteral("编辑"));
    // No layout sizes this picker, so it is given its size hint before the segment rectangles are
    // used as click targets.
    picker.resize(picker.sizeHint());
    picker.show();
    EXPECT_EQ(picker.height(), 28);
    EXPECT_EQ(picker.segmentRect(0).height(), 24);
    QSignalSpy changes(&picker, &DetailModeSwitchPicker::previewModeChanged);

    // Segment 1 stands for false and segment 0 for true. Clicking 1, 1, 0 must report false,
    // false, true: the second click changes nothing yet still emits, so a listener cannot take
    // each signal for a change.
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.segmentRect(1).center());
    EXPECT_FALSE(picker.isPreviewMode());
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.segmentRect(1).center());
    QTest::mouseClick(&picker, Qt::LeftButton, {}, picker.segmentRect(0).center());
    ASSERT_EQ(changes.count(), 3);
    EXPECT_EQ(changes[0][0].toBool(), false);
    EXPECT_EQ(changes[1][0].toBool(), false);
    EXPECT_EQ(changes[2][0].toBool(), true);
    EXPECT_TRUE(picker.isPreviewMode());

    // Empty titles keep the symbols with the same padding and height.
    DetailModeSwitchPicker untitled(true, QString(), QString());
    EXPECT_EQ(untitled.sizeHint().height(), 28);
    // With both titles empty the width must still exceed 2 * (11 + 18) = 58.
    EXPECT_GT(untitled.sizeHint().width(), 2 * (11 + 18));
}

// Sheet template and footer

namespace {

// Builds a column whose height grows with the number of rows, to overflow a sheet or leave it
// room. The result has no parent yet; the callers hand it straight to setContent.
QWidget *formContent(int rows)
{
    auto *content = new QWidget;
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    for (int i = 0; i < rows; ++i) {
        auto *label = new QLabel(QStringLiteral("第 %1 行内容：名称、描述与备注").arg(i + 1));
        // The text colour is read once, when the row is built, and does not follow a later change.
        // The appearance must therefore be set before this function is called, as the picture test
        // does.
        QPalette palette = label->palette();
        palette.setColor(QPalette::WindowText, Theme::textPrimary());
        label->setPalette(palette);
        layout->addWidget(label);
    }
    return content;
}

} // namespace

TEST(SheetModalTemplate, FramesContentAndFooterAtAFixedSize)
{
    QWidget parent;
    parent.resize(800, 600);
    parent.show();
    // Designated initialisers have to follow the order in which the fields are declared; fields
    // left out, as in the shorter sheets below, take their defaults.
    SheetModalTemplate sheet({ .title = QStringLiteral("新建项目"),
                                 .icon = QStringLiteral("folder"),
                                 .width = 480,
                                 .height = 360,
                                 .isScrollable = true,
                                 .contentPadding = 20 },
        &parent);
    // Thirty rows have 29 gaps of 10 pixels, 290 in all, before any label height is added. That is
    // sure to exceed the room in a card 360 high, so the scroll bar must have a range.
    sheet.setContent(formContent(30));
    sheet.setFooter(new StandardModalFooter(QStringLiteral("取消"), QStringLiteral("保存修改")));
    sheet.show();
    QApplication::processEvents();

    EXPECT_EQ(sheet.size(), QSize(480, 360));
    EXPECT_EQ(sheet.windowModality(), Qt::WindowModal);
    // An assertion that ends the test, because the next line dereferences the pointer; a sheet
    // that does not scroll returns null here, as checked further down.
    ASSERT_NE(sheet.scrollArea(), nullptr);
    EXPECT_GT(sheet.scrollArea()->verticalScrollBar()->maximum(), 0);
    EXPECT_TRUE(sheet.showsFooter());
    EXPECT_TRUE(sheet.footer()->isVisible());

    // Not scrolling: the card keeps its size however tall the content is.
    SheetModalTemplate fixed({ .title = QStringLiteral("日志"),
                                 .width = 440,
                                 .height = 360,
                                 .isScrollable = false,
                                 .contentPadding = 0 },
        &parent);
    // The 59 gaps between sixty rows alone take 590 pixels, well over the card's 360, so a layout
    // that could push the sheet larger would show in its size.
    fixed.setContent(formContent(60));
    fixed.show();
    QApplication::processEvents();
    EXPECT_EQ(fixed.size(), QSize(440, 360));
    EXPECT_EQ(fixed.scrollArea(), nullptr);
    EXPECT_FALSE(fixed.showsFooter());
}

TEST(SheetModalTemplate, CloseButtonDismissesUnlessOnCloseIsGiven)
{
    QWidget parent;
    parent.show();
    SheetModalTemplate sheet(
        { .title = QStringLiteral("编辑"), .width = 440, .height = 360 }, &parent);
    sheet.show();
    QTest::mouseClick(sheet.closeButton(), Qt::LeftButton);
    EXPECT_FALSE(sheet.isVisible());
    EXPECT_EQ(sheet.result(), QDialog::Rejected);

    int closes = 0;
    // The same sheet is reused after its dismissal. Once a handler is set it replaces the
    // dismissal, so the sheet stays open until the handler itself closes it.
    sheet.setOnClose([&] { ++closes; });
    sheet.show();
    QTest::mouseClick(sheet.closeButton(), Qt::LeftButton);
    EXPECT_EQ(closes, 1);
    EXPECT_TRUE(sheet.isVisible());
}

TEST(StandardModalFooter, KeysAndButtonsRunTheirActions)
{
    struct Case
    {
        const char *name;
        bool withConfirm;
        bool disabled;
        bool withOnCancel;
        // Return confirms once when the button exists and is enabled, and not at all when it is
        // disabled or absent.
        int expectedConfirmsOnReturn;
    };
    const Case cases[] = {
        { "confirm enabled", true, false, true, 1 },
        { "confirm disabled", true, true, true, 0 },
        { "no confirm", false, false, true, 0 },
        { "default cancel dismisses", true, false, false, 1 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        QWidget parent;
        parent.show();
        SheetModalTemplate sheet(
            { .title = QStringLiteral("新建"), .width = 440, .height = 360 }, &parent);
        auto *input = new QLineEdit;
        sheet.setContent(input);
        int cancels = 0;
        int confirms = 0;
        // Stays empty when the case gives no handler; the footer then lets Escape dismiss the
        // sheet, which the last case checks.
        std::function<void()> onCancel;
        if (c.withOnCancel)
            onCancel = [&] { ++cancels; };
        // No title means no confirm button, so that button is only touched under withConfirm. The
        // confirm handler is passed in every case, so Return with no button must leave it
        // uncalled.
        auto *footer = new StandardModalFooter(QStringLiteral("取消"),
            c.withConfirm ? std::optional(QStringLiteral("保存")) : std::nullopt, c.disabled, false,
            onCancel, [&] { ++confirms; });
        sheet.setFooter(footer);
        sheet.show();
        sheet.activateWindow();
        // Keyboard focus needs an active window, and activation may arrive late from the window
        // system. If it does not come, the whole test ends here, not just this case.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&sheet));
        input->setFocus();

        // The key goes to the line edit and not to the footer, as when a user presses Return while
        // typing in a form.
        QTest::keyClick(input, Qt::Key_Return);
        EXPECT_EQ(confirms, c.expectedConfirmsOnReturn);
        EXPECT_TRUE(sheet.isVisible()); // confirm never dismisses by itself

        if (c.withConfirm) {
            QTest::mouseClick(footer->confirmButton(), Qt::LeftButton);
            // An enabled button gives 1 from Return and 1 from the click, 2 in all; a disabled one
            // stays at 0.
            EXPECT_EQ(confirms, c.expectedConfirmsOnReturn + (c.disabled ? 0 : 1));
        }

        // Escape comes after the confirm checks because it hides the sheet when there is no cancel
        // handler, and a hidden sheet could not be tested further.
        QTest::keyClick(input, Qt::Key_Escape);
        if (c.withOnCancel) {
            EXPECT_EQ(cancels, 1);
            EXPECT_TRUE(sheet.isVisible());
            QTest::mouseClick(footer->cancelButton(), Qt::LeftButton);
            EXPECT_EQ(cancels, 2);
        } else {
            EXPECT_FALSE(sheet.isVisible());
        }
    }
}

TEST(SheetModalTemplate, Screenshots)
{
    for (const Appearance &appearance : kAppearances) {
        TestSupport::useAppearanceLikeTheApplication(appearance.mode);
        QWidget parent;
        parent.show();
        SheetModalTemplate sheet({ .title = QStringLiteral("新建项目"),
                                     .icon = QStringLiteral("folder.badge.plus"),
                                     .width = 480,
                                     .height = 360 },
            &parent);
        sheet.setContent(formContent(14));
        sheet.setFooter(
            new StandardModalFooter(QStringLiteral("取消"), QStringLiteral("保存修改")));
        sheet.show();
        TestSupport::settle();
        TestSupport::saveScreenshot(&sheet, shotName("sheet", appearance));
        // The card in the appearance's colour, its prominent button in the accent colour.
        EXPECT_EQ(sheet.size(), QSize(480, 360));
        EXPECT_EQ(
            TestSupport::pixel(&sheet, QPoint(sheet.width() / 2, 4)), Theme::cardBackground());
        // The cast is valid only because this test installed a StandardModalFooter itself; with
        // another kind of footer it would be undefined behaviour.
        QAbstractButton *save = static_cast<StandardModalFooter *>(sheet.footer())->confirmButton();
        EXPECT_EQ(TestSupport::pixel(save, QPoint(8, save->height() / 2)), Theme::accent());

        SheetModalTemplate plain({ .title = QStringLiteral("删除分类"),
                                     .width = 440,
                                     .height = 200,
                                     .isScrollable = false },
            &parent);
        plain.setContent(formContent(2));
        // The last two arguments leave the confirm button enabled and give it the destructive
        // look.
        plain.setFooter(
            new StandardModalFooter(QStringLiteral("取消"), QStringLiteral("删除"), false, true));
        plain.show();
        TestSupport::settle();
        TestSupport::saveScreenshot(&plain, shotName("sheet-destructive", appearance));
        // The destructive button in the danger colour, the footer at the card's bottom.
        EXPECT_EQ(plain.size(), QSize(440, 200));
        QAbstractButton *remove
            = static_cast<StandardModalFooter *>(plain.footer())->confirmButton();
        EXPECT_EQ(TestSupport::pixel(remove, QPoint(8, remove->height() / 2)), Theme::danger());
        // The button's own y() is relative to its parent, so it is mapped to the sheet first. It
        // must lie below 100 in a card 200 high.
        EXPECT_GT(remove->mapTo(&plain, QPoint(0, 0)).y(), plain.height() / 2);
    }
}

// Badges

TEST(PriorityBadge, ShowsTitleTooltipAndOffersEveryPriority)
{
    PriorityBadge readOnly(IssuePriority::urgent);
    readOnly.show();
    EXPECT_EQ(readOnly.size(), QSize(20, 20));
    EXPECT_EQ(readOnly.toolTip(), QStringLiteral("优先级: 急"));
    QTest::mouseClick(&readOnly, Qt::LeftButton);
    EXPECT_EQ(readOnly.menu(), nullptr);

    PriorityBadge badge(IssuePriority::medium, true);
    badge.show();
    QSignalSpy picks(&badge, &PriorityBadge::prioritySelected);
    QTest::mouseClick(&badge, Qt::LeftButton, {}, QPoint(1, 18)); // a corner, away from the glyph
    // The click returns with the menu open, so the test can read its entries and trigger one
    // directly.
    ASSERT_NE(badge.menu(), nullptr);
    EXPECT_EQ(actionTexts(badge.menu()), (QStringList { "急", "高", "中", "低", "无" }));
    // The shown value is offered like the others and still reported.
    badge.menu()->actions().at(2)->trigger();
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks[0][0].value<IssuePriority>(), IssuePriority::medium);
    EXPECT_EQ(badge.priority(), IssuePriority::medium);
}

TEST(StatusBadge, WidthFollowsTitleAndMenuListsEveryStatus)
{
    EXPECT_LT(StatusBadge::badgeSize(IssueStatus::todo).width(),
        StatusBadge::badgeSize(IssueStatus::backlog).width());
    EXPECT_EQ(StatusBadge::badgeSize(IssueStatus::todo).height(),
        StatusBadge::badgeSize(IssueStatus::backlog).height());

    StatusBadge badge(IssueStatus::inProgress, true);
    badge.show();
    QSignalSpy picks(&badge, &StatusBadge::statusSelected);
    QTest::mouseClick(&badge, Qt::LeftButton);
    ASSERT_NE(badge.menu(), nullptr);
    EXPECT_EQ(actionTexts(badge.menu()),
        (QStringList { "待规划", "待办", "进行中", "评审中", "已完成", "已取消" }));
    for (QAction *action : badge.menu()->actions())
        EXPECT_FALSE(action->icon().isNull());
    // Counting from 0, entry 4 is 已完成 and must report done, which ties the order of the menu to
    // the values it emits.
    badge.menu()->actions().at(4)->trigger();
    ASSERT_EQ(picks.count(), 1);
    EXPECT_EQ(picks[0][0].value<IssueStatus>(), IssueStatus::done);

    StatusBadge readOnly(IssueStatus::todo);
    readOnly.show();
    QTest::mouseClick(&readOnly, Qt::LeftButton);
    EXPECT_EQ(readOnly.menu(), nullptr);
}

TEST(Badges, Screenshots)
{
    for (const Appearance &appearance : kAppearances) {
        TestSupport::useAppearanceLikeTheApplication(appearance.mode);
        Stage stage;
        // The stage owns the badges; this list only remembers their order, priorities first and
        // statuses after them. The colour comparison at the end relies on that order.
        QList<QWidget *> badges;
        for (IssuePriority priority : EnumText::values<IssuePriority>()) {
            badges.append(new PriorityBadge(priority));
            stage.add(badges.last());
        }
        for (IssueStatus status : EnumText::values<IssueStatus>()) {
            badges.append(new StatusBadge(status));
            stage.add(badges.last());
        }
        stage.show();
        TestSupport::settle();
        TestSupport::saveScreenshot(&stage, shotName("badges", appearance));

        // One row at their own sizes, centred on one line, each tinted in a colour of its own.
        const QColor backdrop = Theme::contentBackground();
        QList<QColor> tints;
        for (qsizetype i = 0; i < badges.size(); ++i) {
            QWidget *badge = badges.at(i);
            EXPECT_EQ(badge->size(), badge->sizeHint());
            EXPECT_EQ(badge->geometry().center().y(), badges.first()->geometry().center().y());
            if (i > 0) {
                // right() is the last column inside a badge, so a larger x means that neighbours
                // may touch but not overlap.
                EXPECT_GT(badge->x(), badges.at(i - 1)->geometry().right());
            }
            // Read from the stage and not from the badge, so a translucent tint is judged as it
            // looks over the backdrop.
            const QColor tint
                = TestSupport::pixel(&stage, badge->geometry().topLeft() + QPoint(3, 3));
            EXPECT_NE(tint, backdrop) << "badge " << i;
            tints.append(tint);
        }
        // Stops at the number of priorities, so no status badge is compared; each priority is held
        // against the one before it.
        for (qsizetype i = 1; i < EnumText::values<IssuePriority>().size(); ++i)
            EXPECT_NE(tints.at(i), tints.at(i - 1)) << "priority " << i;
    }
}

// Theme picker

TEST(ThemePickerPopover, WritesChoicesToTheManagerAndStaysOpen)
{
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
    ThemeManager &manager = ThemeManager::shared();
    // The manager is shared by the whole process, so the starting palette is set here and not
    // assumed, and put back at the end for later tests.
    manager.setCurrentTheme(AppThemeType::classicAmber);

    ThemePickerPopover popover;
    popover.show();
    QApplication::processEvents();
    EXPECT_EQ(popover.cardRect().width(), 280);
    ASSERT_EQ(popover.modeButtons().size(), 3);
    ASSERT_EQ(popover.paletteRows().size(), 6);

    // Equal mode buttons whatever their labels.
    const int modeWidth = popover.modeButtons().at(0)->width();
    // One pixel of tolerance, because a width that does not divide by three leaves a remainder.
    for (QAbstractButton *button : popover.modeButtons())
        EXPECT_NEAR(button->width(), modeWidth, 1);

    QStringList rowNames;
    for (QAbstractButton *row : popover.paletteRows())
        rowNames.append(row->text());
    EXPECT_EQ(rowNames,
        (QStringList { "暖橙曜岩", "极客深蓝", "若竹森境", "雪霁紫珀", "水墨极简", "蒲公英笺" }));

    // Created after the starting palette is set, so it counts the clicks alone. Two clicks give
    // two signals although the second picks the same palette: assigning emits even without a
    // change.
    QSignalSpy changes(&manager, &ThemeManager::changed);
    QTest::mouseClick(popover.paletteRows().at(3), Qt::LeftButton);
    EXPECT_EQ(manager.currentTheme(), AppThemeType::fujiLavender);
    // The selected row again: assigned again, nothing else changes.
    QTest::mouseClick(popover.paletteRows().at(3), Qt::LeftButton);
    EXPECT_EQ(changes.count(), 2);

    QTest::mouseClick(popover.modeButtons().at(2), Qt::LeftButton);
    EXPECT_EQ(manager.appearanceMode(), AppearanceMode::dark);
    EXPECT_TRUE(popover.isVisible());

    QSignalSpy settings(&popover, &ThemePickerPopover::settingsRequested);
    QSignalSpy closed(&popover, &ThemePickerPopover::closed);
    QTest::mouseClick(popover.moreSettingsButton(), Qt::LeftButton);
    EXPECT_FALSE(popover.isVisible());
    EXPECT_EQ(settings.count(), 1);
    EXPECT_EQ(closed.count(), 1);

    manager.setCurrentTheme(AppThemeType::classicAmber);
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
}

TEST(ThemePickerPopover, EscapeClosesIt)
{
    ThemePickerPopover popover;
    QSignalSpy closed(&popover, &ThemePickerPopover::closed);
    // A null anchor is accepted: the popover opens without a widget to attach to.
    popover.showFor(nullptr);
    ASSERT_TRUE(popover.isVisible());
    QTest::keyClick(&popover, Qt::Key_Escape);
    EXPECT_FALSE(popover.isVisible());
    EXPECT_EQ(closed.count(), 1);
}

TEST(ThemePickerPopover, SwatchCharacters)
{
    // Joining the swatches in enum order lets one comparison check their characters, their order
    // and their number.
    QString all;
    for (AppThemeType theme : EnumText::values<AppThemeType>())
        all += ThemeTexts::swatch(theme);
    EXPECT_EQ(all, QStringLiteral("橙蓝翠紫墨蒲"));
}

TEST(ThemePickerPopover, Screenshots)
{
    for (const Appearance &appearance : kAppearances) {
        TestSupport::useAppearanceLikeTheApplication(appearance.mode);
        ThemePickerPopover popover;
        popover.show();
        QApplication::processEvents();
        // Hover a row that is not selected.
        QWidget *row = popover.paletteRows().at(2);
        QEnterEvent enter(QPointF(5, 5), QPointF(5, 5), QPointF(5, 5));
        QApplication::sendEvent(row, &enter);
        TestSupport::settle();
        TestSupport::saveScreenshot(&popover, shotName("theme-picker", appearance));

        // A plain row on the card; the hovered and the selected row each tinted; the current
        // mode filled with the accent colour.
        const auto rowColour = [&](int index) {
            // The geometry is relative to the row's parent, yet is used as a position in the
            // popover; this holds while that parent shares the popover's origin.
            const QRect area = popover.paletteRows().at(index)->geometry();
            return TestSupport::pixel(&popover, QPoint(area.left() + 2, area.center().y()));
        };
        // The checks below take row 0 as selected, row 2 as hovered and row 4 as plain. Another
        // current palette would move the selection and make them meaningless, so the test stops
        // here if it differs.
        ASSERT_EQ(ThemeManager::shared().currentTheme(), AppThemeType::classicAmber);
        EXPECT_EQ(rowColour(4), Theme::cardBackground());
        EXPECT_NE(rowColour(2), Theme::cardBackground());
        EXPECT_NE(rowColour(0), Theme::cardBackground());
        EXPECT_NE(rowColour(0), rowColour(2));
        // The button is found by the mode's place in the enum list, so the buttons must keep that
        // same order.
        QWidget *mode
            = popover.modeButtons().at(EnumText::values<AppearanceMode>().indexOf(appearance.mode));
        EXPECT_EQ(TestSupport::pixel(mode, QPoint(mode->width() / 2, 2)), Theme::accent());
    }
    TestSupport::useAppearanceLikeTheApplication(AppearanceMode::light);
}
