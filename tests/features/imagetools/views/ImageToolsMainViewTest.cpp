// The image tools page as a person uses it: the tab switcher, the queue badges and the one
// studio that exists for the selected tab.
#include "features/imagetools/views/ImageToolsMainView.h"
#include "features/imagetools/ImageToolsFeature.h"
#include "features/imagetools/ImageToolsViewModel.h"
#include "features/imagetools/views/ImageToolsScenes.h"

#include "core/Theme.h"
#include "core/ui/ConfirmationSheet.h"
#include "state/KeloState.h"
#include "support/Screenshots.h"
#include "support/Waiting.h"

#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

class ImageToolsPage : public ::testing::Test
{
protected:
    ImageToolsViewModel &vm() { return state.viewModel<ImageToolsViewModel>(); }

    static ImageBatchItem batchItem()
    {
        ImageBatchItem item;
        item.originalName = QStringLiteral("a.png");
        return item;
    }

    static StitchImageItem stitchItem()
    {
        StitchImageItem item;
        item.image = QImage(10, 10, QImage::Format_ARGB32);
        return item;
    }

    KeloState state { { ImageToolsFeature::model() } };
};

TEST_F(ImageToolsPage, BadgesCountTheQueueOfTheTabInView)
{
    ImageToolsMainView page(state);
    page.resize(1000, 700);
    page.show();
    EXPECT_EQ(page.badgeText(), QString());
    vm().setBatchItems({ batchItem(), batchItem(), batchItem() });
    EXPECT_EQ(page.badgeText(), QStringLiteral("3 张排队中"));
    vm().setSelectedTab(ImageToolTab::editor);
    EXPECT_EQ(page.badgeText(), QString());
    vm().setSelectedTab(ImageToolTab::stitch);
    EXPECT_EQ(page.badgeText(), QString());
    vm().setStitchItems({ stitchItem() });
    EXPECT_EQ(page.badgeText(), QStringLiteral("1 张拼接中"));
}

TEST_F(ImageToolsPage, ClickingATabsPaddingSelectsItAndBuildsOnlyItsStudio)
{
    ImageToolsMainView page(state);
    page.resize(1000, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    QPointer<QWidget> batchStudio = page.studio();
    ASSERT_TRUE(batchStudio);

    const QRectF stitchTab = page.tabRect(ImageToolTab::stitch);
    // The left padding, clear of the icon and the label.
    QTest::mouseClick(page.bar(), Qt::LeftButton, {},
        QPoint(int(stitchTab.left() + 4), int(stitchTab.center().y())));
    EXPECT_EQ(vm().selectedTab(), ImageToolTab::stitch);
    EXPECT_EQ(page.studioTab(), ImageToolTab::stitch);
    TestSupport::settle();
    EXPECT_FALSE(batchStudio);

    const QRectF editorTab = page.tabRect(ImageToolTab::editor);
    QTest::mouseClick(page.bar(), Qt::LeftButton, {}, editorTab.center().toPoint());
    EXPECT_EQ(page.studioTab(), ImageToolTab::editor);
    // Between the tabs' switcher and the bar's end nothing is hit.
    QTest::mouseClick(page.bar(), Qt::LeftButton, {}, QPoint(page.width() - 10, 22));
    EXPECT_EQ(vm().selectedTab(), ImageToolTab::editor);
    EXPECT_EQ(page.findChildren<QWidget *>().contains(page.studio()), true);
}

TEST_F(ImageToolsPage, ATabSetByTheViewModelSwitchesThePageAndTheTabIsKept)
{
    vm().setSelectedTab(ImageToolTab::stitch);
    {
        ImageToolsMainView page(state);
        EXPECT_EQ(page.studioTab(), ImageToolTab::stitch);
        vm().setSelectedTab(ImageToolTab::editor);
        EXPECT_EQ(page.studioTab(), ImageToolTab::editor);
    }
    ImageToolsMainView again(state);
    EXPECT_EQ(again.studioTab(), ImageToolTab::editor);
}

TEST_F(ImageToolsPage, LooksRightOnEachTabInLightAndDark)
{
    ImageToolsMainView page(state);
    page.resize(1100, 720);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    for (const AppearanceMode mode : { AppearanceMode::light, AppearanceMode::dark }) {
        ThemeManager::shared().setAppearanceMode(mode);
        for (const QString &name : ImageToolsScenes::names()) {
            ImageToolsScenes::setUp(state, name);
            TestSupport::settle();
            const QString shot = TestSupport::saveScreenshot(&page,
                QStringLiteral("imagetools-") + name
                    + (mode == AppearanceMode::dark ? QStringLiteral("-dark") : QString()));
            EXPECT_FALSE(shot.isEmpty());
            // The bar is the card colour; the page below it the panel colour.
            EXPECT_EQ(
                TestSupport::pixel(&page, QPoint(page.width() - 5, 5)), Theme::cardBackground());
        }
        ImageToolsScenes::leave(state);
    }
    ThemeManager::shared().setAppearanceMode(AppearanceMode::light);
}

TEST(ImageToolsHandOffs, SendingFilesSwitchesThePageAndTheHandOffToastComesLast)
{
    KeloState state({ ImageToolsFeature::model() });
    const QString picture = QDir::temp().filePath(QStringLiteral("handoff-picture.png"));
    QImage image(12, 8, QImage::Format_ARGB32);
    image.fill(Qt::blue);
    ASSERT_TRUE(image.save(picture));
    QStringList toasts;
    QObject::connect(&state, &KeloState::toastChanged, [&] {
        if (state.isToastVisible() && (toasts.isEmpty() || toasts.last() != state.toastMessage()))
            toasts.append(state.toastMessage());
    });
    state.sendFilesToBatchStudio(
        { QUrl::fromLocalFile(picture), QUrl::fromLocalFile(QStringLiteral("/tmp/notes.txt")) });
    ASSERT_TRUE(TestSupport::waitFor([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts,
        (QStringList { QStringLiteral("已成功添加 1 张待处理图片"),
            QStringLiteral("已将 1 张图片导入批量处理 (已过滤 1 个非图片文件)") }));
    ImageToolsViewModel &vm = state.viewModel<ImageToolsViewModel>();
    EXPECT_EQ(vm.selectedTab(), ImageToolTab::batch);
    EXPECT_EQ(state.selectedNav(), NavSection::imageTools);

    toasts.clear();
    state.setSelectedNav(NavSection::memos);
    state.sendFilesToStitchStudio({ QUrl::fromLocalFile(picture) });
    ASSERT_TRUE(TestSupport::waitFor([&] { return toasts.size() == 2; }));
    EXPECT_EQ(toasts.last(), QStringLiteral("已将 1 张图片导入拼图工坊"));
    EXPECT_EQ(vm.selectedTab(), ImageToolTab::stitch);
    EXPECT_EQ(state.selectedNav(), NavSection::imageTools);

    // A file that is no picture: the batch and the stitch leave it out without a word, and the
    // hand-off then claims no count of what was sent; the stitch's own count of what arrived is
    // the last word.
    const QString broken = QDir::temp().filePath(QStringLiteral("handoff-broken.png"));
    QFile brokenFile(broken);
    ASSERT_TRUE(brokenFile.open(QIODevice::WriteOnly));
    brokenFile.write("not a picture");
    brokenFile.close();
    const struct
    {
        void (KeloState::*send)(const QList<QUrl> &);
        QString toast;
    } unreadable[] = {
        { &KeloState::sendFilesToStitchStudio, QStringLiteral("已添加 1 张图片至拼图") },
        // The picture is in the queue already.
        { &KeloState::sendFilesToBatchStudio, QString() },
    };
    for (const auto &each : unreadable) {
        toasts.clear();
        (state.*each.send)({ QUrl::fromLocalFile(picture), QUrl::fromLocalFile(broken) });
        ASSERT_TRUE(TestSupport::waitFor([&] { return !vm.hasWorkInFlight(); }));
        TestSupport::settle();
        EXPECT_EQ(toasts, each.toast.isEmpty() ? QStringList() : QStringList { each.toast });
    }
    QFile::remove(broken);

    state.openImageInEditor(QUrl::fromLocalFile(picture));
    EXPECT_EQ(vm.selectedTab(), ImageToolTab::editor);
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm.currentEditorImage().isNull(); }));
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(12, 8));
    QFile::remove(picture);
}

} // namespace

// 编辑图片 from another page while the editor holds unsaved edits: the page asks before they are
// lost; cancelling keeps them, confirming loads the file handed over.
TEST(ImageToolsHandOffs, OpeningAPictureInTheEditorAsksBeforeUnsavedEditsAreLost)
{
    KeloState state({ ImageToolsFeature::model() });
    ImageToolsViewModel &vm = state.viewModel<ImageToolsViewModel>();
    const QString picture = QDir::temp().filePath(QStringLiteral("handoff-edit.png"));
    QImage image(40, 20, QImage::Format_ARGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(picture));
    QImage pasted(12, 8, QImage::Format_ARGB32);
    pasted.fill(Qt::blue);
    vm.setCurrentEditorImage(pasted); // no file behind it: unsaved work of its own
    vm.setSelectedTab(ImageToolTab::editor);
    ImageToolsMainView page(state);
    page.resize(1000, 700);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));

    state.openImageInEditor(QUrl::fromLocalFile(picture));
    QPointer<ConfirmationSheet> question = page.handOffQuestion();
    ASSERT_TRUE(question);
    EXPECT_EQ(
        question->message(), QStringLiteral("图片工具中的编辑中的图片尚未保存，替换后将丢失。"));
    question->cancelButton()->click();
    ASSERT_TRUE(TestSupport::waitFor([&] { return question.isNull(); }));
    TestSupport::settle(300);
    EXPECT_FALSE(vm.isEditorHandOffAsked());
    EXPECT_EQ(vm.currentEditorImage().size(), QSize(12, 8));

    state.openImageInEditor(QUrl::fromLocalFile(picture));
    question = page.handOffQuestion();
    ASSERT_TRUE(question);
    question->confirmButton()->click();
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return vm.currentEditorImage().size() == QSize(40, 20); }));
    EXPECT_EQ(state.selectedNav(), NavSection::imageTools);
    EXPECT_EQ(vm.selectedTab(), ImageToolTab::editor);
}

// 裁切 → 1:1 → 应用裁切 on a picture opened from a file: the cropped picture is in no file, so
// quitting counts it as unsaved and another picture handed in asks first; once saved, neither.
TEST(ImageToolsHandOffs, AnAppliedCropIsUnsavedWorkUntilItIsSaved)
{
    KeloState state({ ImageToolsFeature::model() });
    ImageToolsViewModel &vm = state.viewModel<ImageToolsViewModel>();
    QTemporaryDir folder;
    const QString picture = folder.filePath(QStringLiteral("wide.png"));
    const QString other = folder.filePath(QStringLiteral("other.png"));
    QImage image(300, 150, QImage::Format_RGB32);
    image.fill(Qt::darkGreen);
    ASSERT_TRUE(image.save(picture));
    ASSERT_TRUE(image.copy(0, 0, 30, 30).save(other));
    ImageToolsMainView page(state);
    page.resize(1100, 720);
    page.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&page));
    state.openImageInEditor(QUrl::fromLocalFile(picture));
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return vm.currentEditorImage().size() == QSize(300, 150); }));
    ASSERT_TRUE(vm.unsavedWork().isEmpty());

    const auto click = [&page](const QString &name) {
        ASSERT_TRUE(TestSupport::waitFor([&] { return page.findChild<QWidget *>(name); }))
            << name.toStdString();
        QWidget *button = page.findChild<QWidget *>(name);
        ASSERT_TRUE(TestSupport::waitFor([button] { return button->isVisible(); }));
        QTest::mouseClick(button, Qt::LeftButton);
    };
    click(QStringLiteral("cropButton"));
    click(QStringLiteral("ratio:") + EnumText::text(CropAspectRatio::ratio1x1));
    click(QStringLiteral("applyCrop"));
    ASSERT_TRUE(TestSupport::waitFor([&] {
        const QSize size = vm.currentEditorImage().size();
        return size.width() == size.height() && size.width() > 0;
    }));
    EXPECT_FALSE(vm.isCropModeActive());
    EXPECT_EQ(vm.unsavedWork(), QStringList { QStringLiteral("编辑中的图片") });

    state.openImageInEditor(QUrl::fromLocalFile(other));
    QPointer<ConfirmationSheet> question = page.handOffQuestion();
    ASSERT_TRUE(question);
    question->cancelButton()->click();
    ASSERT_TRUE(TestSupport::waitFor([&] { return question.isNull(); }));
    EXPECT_EQ(vm.currentEditorImage().width(), vm.currentEditorImage().height());

    vm.saveEditedImage();
    ASSERT_TRUE(TestSupport::waitFor([&] { return !vm.hasWorkInFlight(); }));
    EXPECT_TRUE(vm.unsavedWork().isEmpty());
    state.openImageInEditor(QUrl::fromLocalFile(other));
    EXPECT_FALSE(page.handOffQuestion());
    ASSERT_TRUE(
        TestSupport::waitFor([&] { return vm.currentEditorImage().size() == QSize(30, 30); }));
}
