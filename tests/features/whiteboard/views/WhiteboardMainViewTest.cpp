// The whiteboard page in the window's state: what its appearance does (toasts routed to the
// window, a board made or opened) and the delete confirmation it asks in the app's sheet.
#include "features/whiteboard/views/WhiteboardMainView.h"

#include "features/whiteboard/WhiteboardFeature.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardCanvasView.h"
#include "state/KeloState.h"

#include "support/Waiting.h"

#include "core/ui/ConfirmationSheet.h"

#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

namespace {

TEST(WhiteboardMainView, AppearingRoutesToastsAndOpensABoardThenAsksBeforeDeleting)
{
    KeloState state(QList<FeatureModel> { WhiteboardFeature::model() });
    WhiteboardViewModel &vm = state.viewModel<WhiteboardViewModel>();
    ASSERT_TRUE(vm.projects().isEmpty());
    EXPECT_FALSE(vm.onShowToast);

    // The first appearance makes the default board and opens it.
    WhiteboardMainView page(state);
    page.resize(1100, 760);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(vm.currentDocument().has_value());
    EXPECT_EQ(vm.currentDocument()->name, QStringLiteral("未命名卡片白板"));
    ASSERT_TRUE(vm.onShowToast);
    vm.groupCardsIntoSection(QStringLiteral("新分组"));
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已创建分组「新分组」"));
    TestSupport::settle();

    // A dissolve asks with "确认解散"; cancelling changes nothing and clears the request.
    const QString section = vm.currentDocument()->sections.first().id;
    vm.requestDissolveSection(section);
    TestSupport::settle();
    ConfirmationSheet *sheet = page.deleteConfirmation();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->confirmButton()->text(), QStringLiteral("确认解散"));
    sheet->cancelButton()->click();
    TestSupport::settle();
    EXPECT_FALSE(vm.deleteTarget().has_value());
    EXPECT_EQ(vm.currentDocument()->sections.size(), 1);

    // A card asks with "确认删除" and goes only once confirmed.
    const QString card = vm.currentDocument()->cards.first().id;
    vm.requestDeleteCard(card);
    TestSupport::settle();
    sheet = page.deleteConfirmation();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->confirmButton()->text(), QStringLiteral("确认删除"));
    EXPECT_TRUE(sheet->message().startsWith(QStringLiteral("卡片「")));
    EXPECT_FALSE(vm.currentDocument()->cards.isEmpty());
    sheet->confirmButton()->click();
    TestSupport::settle();
    EXPECT_TRUE(vm.currentDocument()->cards.isEmpty());
    EXPECT_FALSE(vm.deleteTarget().has_value());

    // Appearing again keeps the open board with its viewport.
    const QString open = vm.currentDocument()->id;
    vm.setZoom(1.5);
    page.hide();
    page.show();
    EXPECT_EQ(vm.currentDocument()->id, open);
    EXPECT_EQ(vm.zoom(), 1.5);
}

} // namespace
