// The UI design page's document menu and top bar in a window of the default 1200 × 780 with
// 10,000 stored designs: the menu is one column that scrolls with "新建设计稿" in view, opened
// without being built again; no control of the bar is drawn cut by its edge.
#include "app/ApplicationSetup.h"
#include "app/FeatureList.h"
#include "app/MainWindow.h"
#include "app/RootView.h"

#include "features/uidesign/UIDesignDocument.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "features/uidesign/views/UIDesignDocumentMenu.h"
#include "features/uidesign/views/UIDesignMainView.h"
#include "features/uidesign/views/UIDesignToolbarView.h"

#include "features/uidesign/UIDesignTestHelpers.h"

#include "state/KeloState.h"
#include "support/Screenshots.h"
#include "support/StoredRows.h"
#include "support/Waiting.h"

#include <QAbstractButton>
#include <QListView>
#include <QScrollArea>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

constexpr int kDesigns = 10000;

// Every control of the bar shows whole or not at all.
void expectNoControlCut(UIDesignToolbarView &bar)
{
    QWidget *viewport = bar.scrollArea()->viewport();
    const QRegion shown = viewport->mask().isEmpty()
        ? QRegion(viewport->rect())
        : viewport->mask().intersected(viewport->rect());
    for (QAbstractButton *button : bar.row()->findChildren<QAbstractButton *>()) {
        if (!button->isVisibleTo(bar.row()))
            continue;
        const QRect at(button->mapTo(viewport, QPoint(0, 0)), button->size());
        const QRegion visible = shown.intersected(at);
        EXPECT_TRUE(visible.isEmpty() || visible == QRegion(at))
            << button->toolTip().toStdString() << " shows " << visible.boundingRect().width()
            << " of " << at.width() << " points";
    }
}

TEST(UIDesignDocumentMenuWindow, TenThousandDesignsOpenAsOneColumnThatScrollsUnderAWholeBar)
{
    ApplicationSetup::prepare();
    UIDesignTest::reset();
    const std::string canvas = UIDesignJson::encodeCanvasConfig(CanvasConfig {});
    ASSERT_TRUE(StoredRows::write(
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 10000) "
        "INSERT INTO ui_design_documents (id, title, elements_json, canvas_config_json, "
        "created_at, updated_at) "
        "SELECT printf('DESIGN-%05d', i), '设计稿 ' || i, '[]', ?, 1000 + i, 1000 + i FROM n;",
        QString::fromStdString(canvas)));

    KeloState state(FeatureList::models());
    MainWindow window(state);
    window.resize(1200, 780);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    state.setSelectedNav(NavSection::uiDesign);
    UIDesignViewModel &vm = state.viewModel<UIDesignViewModel>();
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return vm.hasLoadedDocuments() && vm.documents().size() == kDesigns; }));
    auto *page = qobject_cast<UIDesignMainView *>(window.rootView()->currentPage());
    ASSERT_NE(page, nullptr);
    ASSERT_TRUE(TestSupport::settle());
    UIDesignToolbarView &bar = *page->toolbar();
    ASSERT_TRUE(bar.isVisible());
    expectNoControlCut(bar);

    QTest::mouseClick(bar.documentMenuButton(), Qt::LeftButton);
    UIDesignDocumentMenu *menu = bar.documentMenu();
    ASSERT_TRUE(TestSupport::waitFor([&] { return menu->isVisible(); }));
    ASSERT_TRUE(TestSupport::settle());
    TestSupport::saveScreenshot(menu, QStringLiteral("uidesign-document-menu-10000"));

    // One column, no wider than a menu, that scrolls through all of them, the open one checked
    // and in view.
    EXPECT_LE(menu->width(), UIDesignDocumentMenu::cardWidth + 40);
    EXPECT_EQ(menu->list()->model()->rowCount(), kDesigns);
    EXPECT_GT(menu->list()->verticalScrollBar()->maximum(), 0);
    ASSERT_TRUE(vm.selectedDocument());
    EXPECT_EQ(menu->checkedTitles(), QStringList { vm.selectedDocument()->title });
    const QRect windowArea(window.mapToGlobal(QPoint(0, 0)), window.size());
    const QRect menuArea(menu->mapToGlobal(QPoint(0, 0)), menu->size());
    EXPECT_TRUE(windowArea.contains(menu->globalCardRect())) << "the menu leaves the window";
    QAbstractButton *create = menu->newDocumentButton();
    ASSERT_TRUE(create->isVisible());
    EXPECT_TRUE(windowArea.contains(QRect(create->mapToGlobal(QPoint(0, 0)), create->size())));
    Q_UNUSED(menuArea);

    // Scrolled to the end, the last design is there and the button still in view.
    menu->list()->scrollToBottom();
    const QModelIndex last = menu->list()->model()->index(kDesigns - 1, 0);
    EXPECT_TRUE(menu->list()->viewport()->rect().intersects(menu->list()->visualRect(last)));
    EXPECT_TRUE(create->isVisible());

    // Closed and opened again, nothing is built anew; a design chosen from it opens.
    QSignalSpy rebuilt(menu->list()->model(), &QAbstractItemModel::modelReset);
    menu->close();
    QTest::mouseClick(bar.documentMenuButton(), Qt::LeftButton);
    ASSERT_TRUE(TestSupport::waitFor([&] { return menu->isVisible(); }));
    EXPECT_EQ(rebuilt.count(), 0);
    menu->choose(kDesigns - 1);
    EXPECT_FALSE(menu->isVisible());
    ASSERT_TRUE(TestSupport::waitFor([&] {
        return vm.selectedDocument() && vm.selectedDocument()->title == QStringLiteral("设计稿 1");
    }));

    // Every width of the window between its smallest and the default keeps the bar's controls
    // whole, also scrolled sideways.
    for (const int width : { 1200, 1100, 1000, 900 }) {
        window.resize(width, 780);
        ASSERT_TRUE(TestSupport::settle());
        SCOPED_TRACE(width);
        expectNoControlCut(bar);
        QScrollBar *scroll = bar.scrollArea()->horizontalScrollBar();
        scroll->setValue(scroll->maximum() / 2);
        ASSERT_TRUE(TestSupport::settle());
        expectNoControlCut(bar);
        scroll->setValue(0);
    }
    window.resize(1200, 780);
    ASSERT_TRUE(TestSupport::settle());
    TestSupport::saveScreenshot(&window, QStringLiteral("uidesign-toolbar-1200"));
}

} // namespace
