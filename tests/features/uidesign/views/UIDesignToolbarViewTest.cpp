// The UI design toolbar in a narrow window: a vertical wheel scrolls the row sideways, and the
// right group's actions stay at hand in the menu at the bar's end.
#include "features/uidesign/views/UIDesignToolbarView.h"

#include "features/uidesign/UIDesignFeature.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "state/KeloState.h"

#include "support/Waiting.h"

#include <QAbstractButton>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>

#include <gtest/gtest.h>

namespace {

QAction *actionNamed(QMenu *menu, const QString &text)
{
    for (QAction *action : menu->actions()) {
        if (action->text() == text)
            return action;
    }
    return nullptr;
}

TEST(UIDesignToolbarView, ANarrowBarScrollsWithAVerticalWheelAndKeepsItsRightGroupInAMenu)
{
    KeloState state(QList<FeatureModel> { UIDesignFeature::model() });
    UIDesignViewModel &vm = state.viewModel<UIDesignViewModel>();
    UIDesignToolbarView bar(vm);
    // The page's centre column at the smallest window with the layers panel open.
    bar.resize(560, UIDesignToolbarView::barHeight);
    bar.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&bar));
    ASSERT_TRUE(bar.overflowButton()->isVisible());

    QScrollBar *scroll = bar.scrollArea()->horizontalScrollBar();
    ASSERT_GT(scroll->maximum(), 0);
    EXPECT_EQ(scroll->value(), 0);
    QWidget *viewport = bar.scrollArea()->viewport();
    const QPointF at(viewport->width() / 2.0, viewport->height() / 2.0);
    QWheelEvent down(at, viewport->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton,
        Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(viewport, &down);
    EXPECT_GT(scroll->value(), 0) << "a vertical wheel scrolls the bar";
    for (int i = 0; i < 20; ++i)
        QApplication::sendEvent(viewport, &down);
    EXPECT_EQ(scroll->value(), scroll->maximum());
    EXPECT_TRUE(bar.exportButton()->visibleRegion().isEmpty() == false);

    QSignalSpy exported(&bar, &UIDesignToolbarView::exportRequested);
    QMenu *menu = bar.overflowMenu();
    ASSERT_NE(actionNamed(menu, QStringLiteral("导出")), nullptr);
    actionNamed(menu, QStringLiteral("导出"))->trigger();
    EXPECT_EQ(exported.count(), 1);
    const bool open = vm.isInspectorOpen();
    QAction *toggle = actionNamed(
        menu, open ? QStringLiteral("收起右侧属性检查器") : QStringLiteral("展开右侧属性检查器"));
    ASSERT_NE(toggle, nullptr);
    toggle->trigger();
    EXPECT_EQ(vm.isInspectorOpen(), !open);
    menu = bar.overflowMenu();
    EXPECT_NE(
        actionNamed(menu,
            open ? QStringLiteral("展开右侧属性检查器") : QStringLiteral("收起右侧属性检查器")),
        nullptr);
    for (const QString &name : { QStringLiteral("撤销"), QStringLiteral("重做"),
             QStringLiteral("切换画布网格显示"), QStringLiteral("切换标尺刻度显示") })
        EXPECT_NE(actionNamed(menu, name), nullptr) << name.toStdString();

    // A bar wide enough for the whole row needs no menu.
    bar.resize(1300, UIDesignToolbarView::barHeight);
    EXPECT_FALSE(bar.overflowButton()->isVisible());
}

} // namespace
