// The editor's and the stitch's saves into the Downloads folder: written off the window's thread,
// a free name taken only once the picture is whole, and nothing left behind when the disk is
// full.
#include "features/imagetools/ImageToolsViewModel.h"

#include "ImageToolsFixtures.h"
#include "platform/UserFolders.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QRegularExpression>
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

TEST_F(ImageToolsSaving, ASaveTakesAFreeNameWhenWhole)
{
    vm.saveEditedImage();
    EXPECT_TRUE(vm.hasWorkInFlight()) << "written on a worker";
    EXPECT_TRUE(revealed.isEmpty());
    settle();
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

// A picture named with 83 Chinese characters (254 bytes): the saved copy's name is shortened by
// whole characters so that it fits 255 bytes with its "_已编辑_" and time kept.
TEST_F(ImageToolsSaving, APictureWithALongNameIsSavedUnderANameThatFits)
{
    QTemporaryDir sources;
    const QString han = u"图"_qs;
    const QString path = sources.filePath(han.repeated(83) + u".jpeg"_qs);
    ASSERT_TRUE(picture(30, 20).save(path));
    vm.loadImage(QUrl::fromLocalFile(path));
    settle();
    ASSERT_EQ(vm.currentEditorImage().size(), QSize(30, 20));
    for (int save = 0; save < 2; ++save) {
        vm.saveEditedImage();
        settle();
        EXPECT_EQ(toasts.last(), u"✨ 图片已成功保存至「下载」文件夹"_qs);
        ASSERT_EQ(revealed.size(), save + 1);
        const QString name = QFileInfo(revealed.last()).fileName();
        EXPECT_LE(name.toUtf8().size(), 255) << name.toStdString();
        const QRegularExpressionMatch parts
            = QRegularExpression(u"^(图+)_已编辑_\\d{8}_\\d{6}(_1)?\\.png$"_qs).match(name);
        ASSERT_TRUE(parts.hasMatch()) << name.toStdString();
        // A second save in the same second takes "_1", in the room of one more character.
        EXPECT_EQ(parts.captured(1).size(), parts.captured(2).isEmpty() ? 75 : 74);
        EXPECT_EQ(QImage(revealed.last()).size(), QSize(30, 20));
    }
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
        settle();
    }
    EXPECT_EQ(toasts.last(), u"保存失败：文件超出大小限制"_qs);
    EXPECT_TRUE(everythingInDownloads().isEmpty());
}

} // namespace
