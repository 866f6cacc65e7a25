// The whiteboard page in the window's state: what its appearance does (toasts routed to the
// window, a board made or opened), the delete confirmation it asks in the app's sheet and the
// save dialog of its JSON export.
#include "features/whiteboard/views/WhiteboardMainView.h"

#include "features/whiteboard/WhiteboardFeature.h"
#include "features/whiteboard/WhiteboardJson.h"
#include "features/whiteboard/WhiteboardStorageService.h"
#include "features/whiteboard/WhiteboardViewModel.h"
#include "features/whiteboard/views/WhiteboardCanvasView.h"
#include "features/whiteboard/views/WhiteboardToolbarView.h"
#include "state/KeloState.h"

#include "support/Waiting.h"

#include "core/ui/ConfirmationSheet.h"
#include "core/ui/DiagramToolbar.h"
#include "core/ui/PaintedButton.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QPointer>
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
    // The page shows without a board while the store is read on a worker, then the board.
    EXPECT_FALSE(vm.currentDocument());
    EXPECT_TRUE(vm.isOpeningFirstProject());
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm.currentDocument().has_value(); }));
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

TEST(WhiteboardMainView, TheSaveDialogHoldsTheWindowUntilTheBoardIsWritten)
{
    // While the dialog asks where the JSON goes, the board cannot change under it: the window's
    // clicks go to the dialog. Confirmed, the board as it was at the click is written there and
    // the page takes its clicks again.
    KeloState state(QList<FeatureModel> { WhiteboardFeature::model() });
    WhiteboardViewModel &vm = state.viewModel<WhiteboardViewModel>();
    WhiteboardMainView page(state);
    page.resize(1100, 760);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm.currentDocument().has_value(); }));
    TestSupport::settle(); // the toolbar laid out for the board
    const QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const qsizetype cards = vm.currentDocument()->cards.size();
    const QString seen = vm.exportJSONString();

    page.toolbar()->exportJSONFile();
    QFileDialog *dialog = page.saveDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(TestSupport::waitFor([dialog] { return dialog->isVisible(); }));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(),
        vm.prepareJSONFileExport()->suggestedFileName);

    PaintedButton *newCard = page.toolbar()->newCardButton();
    const QPoint onNewCard = newCard->mapTo(&page, newCard->rect().center());
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, Qt::NoModifier, onNewCard);
    TestSupport::settle();
    EXPECT_EQ(vm.currentDocument()->cards.size(), cards);

    // The person types the place into the dialog's name field and saves.
    const QString path = folder.filePath(QStringLiteral("白板.json"));
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(path);
    static_cast<QDialog *>(dialog)->accept();
    ASSERT_TRUE(TestSupport::waitFor([&] { return QFileInfo::exists(path); }));
    QFile written(path);
    ASSERT_TRUE(written.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(written.readAll()), seen);
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已导出 JSON 文件至: 白板.json"));
    EXPECT_FALSE(QApplication::activeModalWidget());

    QApplication::setActiveWindow(&page);
    ASSERT_TRUE(TestSupport::waitFor([&page] { return page.isActiveWindow(); }));
    QTest::mouseClick(page.windowHandle(), Qt::LeftButton, Qt::NoModifier, onNewCard);
    TestSupport::settle();
    EXPECT_EQ(vm.currentDocument()->cards.size(), cards + 1);
}

TEST(WhiteboardMainView, APageThatGoesTakesItsSaveDialogWithIt)
{
    // The page sits in a window that stays (the application's window when another page opens).
    KeloState state(QList<FeatureModel> { WhiteboardFeature::model() });
    QWidget window;
    window.resize(1100, 760);
    auto *page = new WhiteboardMainView(state, &window);
    page->resize(window.size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return state.viewModel<WhiteboardViewModel>().currentDocument().has_value(); }));
    page->toolbar()->exportJSONFile();
    const QPointer<QFileDialog> dialog = page->saveDialog();
    ASSERT_TRUE(dialog);
    delete page;
    EXPECT_TRUE(dialog.isNull());
    EXPECT_FALSE(QApplication::activeModalWidget());
}

TEST(WhiteboardMainView, SavingABoardThatNamesAnotherAsksBeforeRepairingIt)
{
    KeloState state(QList<FeatureModel> { WhiteboardFeature::model() });
    WhiteboardViewModel &vm = state.viewModel<WhiteboardViewModel>();
    WhiteboardMainView page(state);
    page.resize(1100, 760);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm.currentDocument().has_value(); }));
    const WhiteboardDocument other = *vm.currentDocument();
    const auto entry = vm.storage().createProject(QStringLiteral("乙"), QString());
    ASSERT_TRUE(entry);
    QFile file(vm.storage().baseURL() + QLatin1Char('/') + entry->folderName
        + QStringLiteral("/project.json"));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(QByteArray::fromStdString(*WhiteboardJson::encode(other)));
    file.close();
    vm.reloadProjects();
    ASSERT_TRUE(vm.openProject(entry->id));
    ASSERT_TRUE(vm.isReadOnly());
    EXPECT_EQ(page.toolbar()->findChild<SaveStatusView *>()->text(), QStringLiteral("只读"));

    // Cancelling the question leaves the file as it was.
    vm.saveNowAndReport();
    TestSupport::settle();
    ConfirmationSheet *sheet = page.repairConfirmation();
    ASSERT_NE(sheet, nullptr);
    EXPECT_EQ(sheet->confirmButton()->text(), QStringLiteral("修复并保存"));
    sheet->cancelButton()->click();
    TestSupport::settle();
    EXPECT_FALSE(vm.isRepairRequested());
    EXPECT_TRUE(vm.isReadOnly());

    vm.saveNowAndReport();
    TestSupport::settle();
    sheet = page.repairConfirmation();
    ASSERT_NE(sheet, nullptr);
    sheet->confirmButton()->click();
    TestSupport::settle();
    EXPECT_FALSE(vm.isReadOnly());
    EXPECT_EQ(state.toastMessage(), QStringLiteral("白板已按所在文件夹修复并保存"));
    EXPECT_EQ(vm.storage().loadProject(entry->id)->id, entry->id);
}

} // namespace
