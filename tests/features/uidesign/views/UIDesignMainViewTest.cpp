// The UI design page in the window's state: its empty state before the first design, the first
// design laid out whole when it shows, and the save dialog its toolbar and inspector export
// through.
#include "features/uidesign/views/UIDesignMainView.h"

#include "core/ui/EmptyStateView.h"
#include "features/memos/MemosFeature.h"
#include "features/uidesign/UIDesignFeature.h"
#include "features/uidesign/UIDesignRepository.h"
#include "features/uidesign/UIDesignViewModel.h"
#include "features/uidesign/views/UIDesignToolbarView.h"
#include "state/KeloState.h"

#include "../UIDesignTestHelpers.h"
#include "support/Waiting.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QPointer>
#include <QTemporaryDir>
#include <QTest>

using namespace UIDesignTest;

namespace {

TEST(UIDesignMainView, WithoutADesignOnlyTheEmptyStateShowsUntilOneIsCreated)
{
    reset();
    // The window's start: the list is the page's to ask for.
    KeloState state(QList<FeatureModel> { UIDesignFeature::model(), MemosFeature::model() },
        KeloState::InitialLoad::memosFirst);
    state.loadRemainingData();
    UIDesignViewModel &vm = state.viewModel<UIDesignViewModel>();
    UIDesignMainView page(state);
    page.resize(1100, 760);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    // Nothing but the background until the list arrives: no empty state that would flash.
    if (!vm.hasLoadedDocuments()) {
        EXPECT_FALSE(page.emptyState()->isVisible());
        EXPECT_FALSE(page.workspace()->isVisible());
    }
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm.hasLoadedDocuments(); }));
    ASSERT_FALSE(vm.selectedDocument());
    EXPECT_TRUE(page.emptyState()->isVisible());
    EXPECT_FALSE(page.workspace()->isVisible());
    EXPECT_FALSE(page.toolbar()->isVisible());
    EXPECT_EQ(page.emptyState()->look().title, QStringLiteral("还没有设计稿"));

    QAbstractButton *create = page.createFirstButton();
    ASSERT_TRUE(create->isVisible());
    QTest::mouseClick(create, Qt::LeftButton);
    ASSERT_TRUE(vm.selectedDocument());
    EXPECT_EQ(vm.selectedDocument()->title, QStringLiteral("未命名设计稿"));
    EXPECT_EQ(UIDesignRepository::shared().fetchAll().size(), 1);
    EXPECT_FALSE(page.emptyState()->isVisible());
    EXPECT_TRUE(page.toolbar()->isVisible());
}

TEST(UIDesignMainView, TheFirstDesignTakesTheWholePageAsSoonAsItShows)
{
    reset();
    ASSERT_TRUE(UIDesignRepository::shared().save(
        document("D", "界面", { element(UIElementType::rectangle, 0, 0, 100, 50) })));
    KeloState state(QList<FeatureModel> { UIDesignFeature::model(), MemosFeature::model() },
        KeloState::InitialLoad::memosFirst);
    UIDesignViewModel &vm = state.viewModel<UIDesignViewModel>();
    UIDesignMainView page(state);
    page.resize(1100, 760);
    // As the design arrives, before anything else runs: a frame drawn then shows this layout.
    int workspaceHeight = -1;
    QObject::connect(&vm, &UIDesignViewModel::documentChanged, &page, [&] {
        if (workspaceHeight < 0 && vm.selectedDocument())
            workspaceHeight = page.workspace()->height();
    });
    page.show();
    ASSERT_TRUE(TestSupport::waitFor([&] { return vm.hasLoadedDocuments(); }));
    ASSERT_TRUE(vm.selectedDocument());
    EXPECT_EQ(workspaceHeight, 760);
    EXPECT_FALSE(page.loadingState()->isVisible());
    EXPECT_FALSE(page.emptyState()->isVisible());
}

TEST(UIDesignMainView, ExportAsksWithAWindowModalDialogOfThePage)
{
    reset();
    UIDesignDocument design
        = document("D", "界面", { element(UIElementType::rectangle, 0, 0, 100, 50) });
    ASSERT_TRUE(UIDesignRepository::shared().save(design));
    KeloState state(QList<FeatureModel> { UIDesignFeature::model() });
    UIDesignViewModel &vm = state.viewModel<UIDesignViewModel>();
    QWidget window;
    window.resize(1100, 760);
    auto *page = new UIDesignMainView(state, &window);
    page->resize(window.size());
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    ASSERT_TRUE(vm.selectedDocument());

    page->toolbar()->exportButton()->click();
    QFileDialog *dialog = page->saveDialog();
    ASSERT_TRUE(dialog);
    ASSERT_TRUE(TestSupport::waitFor([dialog] { return dialog->isVisible(); }));
    EXPECT_EQ(dialog->windowModality(), Qt::WindowModal);
    EXPECT_EQ(QApplication::activeModalWidget(), dialog);
    EXPECT_EQ(QFileInfo(dialog->selectedFiles().value(0)).fileName(), QStringLiteral("界面.png"));

    // Confirmed, the design is written there at the format shown when asking.
    const QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("导出.png"));
    auto *name = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    ASSERT_TRUE(name);
    name->setText(path);
    static_cast<QDialog *>(dialog)->accept();
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return vm.exportsInFlight() == 0 && QFileInfo::exists(path); }));
    EXPECT_EQ(QImage(path).size(), QSize(280, 180));
    EXPECT_FALSE(QApplication::activeModalWidget());

    // A page that goes takes its open dialog with it.
    page->toolbar()->exportButton()->click();
    const QPointer<QFileDialog> second = page->saveDialog();
    ASSERT_TRUE(second);
    delete page;
    EXPECT_TRUE(second.isNull());
    EXPECT_FALSE(QApplication::activeModalWidget());
}

} // namespace
