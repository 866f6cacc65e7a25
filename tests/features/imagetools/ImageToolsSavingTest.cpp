// The editor's and the stitch's saves into the Downloads folder: shown while they run, a free
// name taken only once the picture is whole, and nothing left behind when the disk is full.
#include "features/imagetools/ImageToolsViewModel.h"

#include "ImageToolsFixtures.h"
#include "platform/UserFolders.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace ImageToolsFixtures;

namespace {

class ImageToolsSaving : public ::testing::Test
{
protected:
    void SetUp() override
    {
        downloads = UserFolders::downloadsFolder();
        QDir(downloads).removeRecursively();
        vm.onShowToast = [this](const QString &text, ToastKind) { toasts.append(text); };
        vm.revealFile = [this](const QString &path) { revealed.append(path); };
        QGuiApplication::clipboard()->setImage(picture(64, 48));
        vm.pasteEditorImageFromClipboard();
        settle();
        vm.setRotationAngle(90);
    }
    void settle()
    {
        ASSERT_TRUE(TestSupport::waitFor([this] { return !vm.hasWorkInFlight(); }));
    }
    QStringList everythingInDownloads() const { return TestSupport::namesIn(downloads); }

    ImageToolsViewModel vm;
    QString downloads;
    QStringList toasts;
    QStringList revealed;
};

TEST_F(ImageToolsSaving, ASaveShowsWhileItRunsAndTakesAFreeNameWhenWhole)
{
    vm.saveEditedImage();
    EXPECT_TRUE(vm.isSavingImage());
    settle();
    EXPECT_FALSE(vm.isSavingImage());
    ASSERT_EQ(revealed.size(), 1);
    const QString first = revealed.first();
    vm.saveEditedImage();
    settle();
    ASSERT_EQ(revealed.size(), 2);
    EXPECT_EQ(toasts.last(), u"✨ 图片已成功保存至「下载」文件夹"_qs);
    EXPECT_EQ(QImage(revealed.last()).size(), QSize(48, 64));
    EXPECT_NE(revealed.last(), first); // two saves of one second never share a name
    EXPECT_EQ(QImage(first).size(), QSize(48, 64));
    // Nothing but the two pictures: no partial file is left.
    EXPECT_EQ(everythingInDownloads().size(), 2)
        << everythingInDownloads().join(u' ').toStdString();
}

TEST_F(ImageToolsSaving, OnAFullDiskNothingIsLeftAndTheFailureIsSaid)
{
    QDir().mkpath(downloads);
    {
        const TestSupport::FileSizeLimit full(32);
        vm.saveEditedImage();
        settle();
    }
    EXPECT_EQ(toasts.last(), u"保存失败：文件超出大小限制"_qs);
    EXPECT_TRUE(revealed.isEmpty());
    EXPECT_EQ(vm.unsavedWork(), QStringList { u"编辑中的图片"_qs });
    EXPECT_TRUE(everythingInDownloads().isEmpty())
        << everythingInDownloads().join(u' ').toStdString();

    QTemporaryDir sources;
    ASSERT_TRUE(sources.isValid());
    QList<QUrl> parts;
    for (const QString &name : { u"a.png"_qs, u"b.png"_qs }) {
        ASSERT_TRUE(picture(40, 30).save(sources.filePath(name)));
        parts.append(QUrl::fromLocalFile(sources.filePath(name)));
    }
    vm.addStitchImages(parts);
    settle();
    {
        const TestSupport::FileSizeLimit full(32);
        vm.saveStitchImage();
        EXPECT_TRUE(vm.isSavingImage());
        settle();
    }
    EXPECT_FALSE(vm.isSavingImage());
    EXPECT_EQ(toasts.last(), u"保存失败：文件超出大小限制"_qs);
    EXPECT_TRUE(everythingInDownloads().isEmpty());
}

} // namespace
