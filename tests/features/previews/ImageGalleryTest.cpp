#include "features/previews/PreviewsViewModel.h"

#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QMimeData>
#include <QTemporaryDir>

#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <gtest/gtest.h>

namespace {

// The image preview's gallery over a folder of files (by default, the images of the opened file's
// folder) or over a list handed in, as the downloads page does.
class ImageGalleryTest : public ::testing::Test
{
protected:
    ImageGalleryTest()
    {
        model.onShowToast = [this](const QString &message, ToastKind) { toasts.append(message); };
    }

    QString touch(const QString &name)
    {
        const QString path = QDir(place.isEmpty() ? folder.path() : place).filePath(name);
        QFile out(path);
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("image");
        return path;
    }

    // The folder holding names; the preview opened on the one at index.
    void openOn(const QStringList &names, int index)
    {
        QString opened;
        for (int i = 0; i < names.size(); ++i) {
            const QString path = touch(names[i]);
            if (i == index)
                opened = path;
        }
        model.openPreview(PreviewKind::image, PreviewFile::atPath(opened));
        // The folder is listed on a worker; until then the gallery holds the file alone.
        EXPECT_EQ(model.galleryPosition(), std::make_pair(1, 1));
        EXPECT_TRUE(TestSupport::waitFor([this] { return model.readsInFlight() == 0; }));
    }

    QString shown() const
    {
        const auto item = model.galleryPreviewImageItem();
        return item ? item->name : QString();
    }

    QStringList listed() const
    {
        QStringList names;
        for (const PreviewFile &file : model.galleryImageFiles())
            names.append(file.name);
        return names;
    }

    QTemporaryDir folder;
    QString place; // where touch writes, when not the folder itself
    PreviewsViewModel model;
    QStringList toasts;
};

} // namespace

TEST_F(ImageGalleryTest, TheFolderGalleryHoldsItsImagesInNaturalNameOrder)
{
    openOn({ QStringLiteral("img10.png"), QStringLiteral("notes.txt"), QStringLiteral("img2.png"),
               QStringLiteral("B.JPG"), QStringLiteral("a.heic") },
        2);
    EXPECT_EQ(listed(), (QStringList { "a.heic", "B.JPG", "img2.png", "img10.png" }));
    EXPECT_EQ(model.galleryPosition(), std::make_pair(3, 4));
}

TEST_F(ImageGalleryTest, StepsWrapRoundAndStartFromTheFirstWhenTheShownOneIsNotListed)
{
    openOn({ QStringLiteral("1.png"), QStringLiteral("2.png"), QStringLiteral("3.png") }, 0);
    struct Step
    {
        void (PreviewsViewModel::*action)();
        const char *shown;
    };
    for (const Step &step : { Step { &PreviewsViewModel::showPreviousGalleryImage, "3.png" },
             Step { &PreviewsViewModel::showNextGalleryImage, "1.png" },
             Step { &PreviewsViewModel::showNextGalleryImage, "2.png" } }) {
        (model.*step.action)();
        EXPECT_EQ(shown(), QString::fromLatin1(step.shown));
    }

    // A list that does not hold the shown file: the first; an empty list: nothing moves.
    QList<PreviewFile> list;
    ImageGallery gallery;
    gallery.files = [&list] { return list; };
    model.openImagePreview(PreviewFile::atPath(folder.filePath(QStringLiteral("2.png"))), gallery);
    model.showNextGalleryImage();
    EXPECT_EQ(shown(), QStringLiteral("2.png"));
    EXPECT_EQ(model.galleryPosition(), std::make_pair(0, 0));
    list = { PreviewFile::atPath(folder.filePath(QStringLiteral("3.png"))),
        PreviewFile::atPath(folder.filePath(QStringLiteral("1.png"))) };
    EXPECT_EQ(model.galleryPosition(), std::make_pair(0, 2));
    model.showPreviousGalleryImage();
    EXPECT_EQ(shown(), QStringLiteral("3.png"));
}

TEST_F(ImageGalleryTest, TrashingShowsTheImageThatFollowedOrClosesOnTheLastOne)
{
    struct Case
    {
        int images;
        int trashed;
        const char *then; // nullptr: the preview closed
    };
    for (const Case &test :
        { Case { 3, 1, "2.png" }, Case { 3, 2, "0.png" }, Case { 1, 0, nullptr } }) {
        place = folder.filePath(QStringLiteral("case%1-%2").arg(test.images).arg(test.trashed));
        QDir().mkpath(place);
        QStringList names;
        for (int i = 0; i < test.images; ++i)
            names.append(QStringLiteral("%1.png").arg(i));
        openOn(names, test.trashed);
        const PreviewFile trashed = *model.galleryPreviewImageItem();
        model.trashCurrentImage(trashed);
        EXPECT_FALSE(QFile::exists(trashed.path));
        EXPECT_EQ(toasts.last(), QStringLiteral("已移至回收站: ") + trashed.name);
        EXPECT_FALSE(listed().contains(trashed.name));
        if (test.then) {
            EXPECT_TRUE(model.isGalleryImagePreviewOpen());
            EXPECT_EQ(shown(), QString::fromLatin1(test.then));
        } else {
            EXPECT_FALSE(model.isGalleryImagePreviewOpen());
        }
    }

    place.clear();
    // Several in a row, through a list that drops a file only later (as a folder reload does).
    QList<PreviewFile> list;
    for (int i = 0; i < 4; ++i)
        list.append(PreviewFile::atPath(folder.filePath(QStringLiteral("k%1.png").arg(i))));
    QStringList trashedNames;
    ImageGallery gallery;
    gallery.files = [&list] { return list; };
    gallery.moveToTrash
        = [&trashedNames](const PreviewFile &file) { trashedNames.append(file.name); };
    model.openImagePreview(list[2], gallery);
    model.trashCurrentImage(list[2]);
    EXPECT_EQ(shown(), QStringLiteral("k3.png"));
    list.removeAt(2);
    model.trashCurrentImage(list[2]);
    EXPECT_EQ(shown(), QStringLiteral("k0.png"));
    EXPECT_EQ(trashedNames, (QStringList { "k2.png", "k3.png" }));
}

// A trash that cannot take the file (a file where the trash folder should be): the warning, and
// the picture, which is still there, stays shown, also the only one; one already gone steps on.
TEST_F(ImageGalleryTest, AFileThatCannotBeTrashedWarnsAndStaysShown)
{
    {
        const TestSupport::BlockedTrash trash(folder.filePath(QStringLiteral("data")));
        ASSERT_TRUE(trash.isBlocked());
        place = folder.filePath(QStringLiteral("two"));
        QDir().mkpath(place);
        openOn({ QStringLiteral("a.png"), QStringLiteral("b.png") }, 0);
        const PreviewFile first = *model.galleryPreviewImageItem();
        model.trashCurrentImage(first);
        EXPECT_TRUE(toasts.last().startsWith(QStringLiteral("移至回收站失败: ")))
            << toasts.last().toStdString();
        EXPECT_TRUE(QFile::exists(first.path));
        EXPECT_EQ(shown(), QStringLiteral("a.png"));
        EXPECT_EQ(listed(), (QStringList { "a.png", "b.png" }));

        place = folder.filePath(QStringLiteral("alone"));
        QDir().mkpath(place);
        openOn({ QStringLiteral("only.png") }, 0);
        model.trashCurrentImage(*model.galleryPreviewImageItem());
        EXPECT_TRUE(model.isGalleryImagePreviewOpen());
        EXPECT_EQ(shown(), QStringLiteral("only.png"));
    }

    // Gone already: nothing to stay on.
    place = folder.filePath(QStringLiteral("gone"));
    QDir().mkpath(place);
    openOn({ QStringLiteral("c.png"), QStringLiteral("d.png") }, 0);
    const PreviewFile gone = *model.galleryPreviewImageItem();
    QFile::remove(gone.path);
    model.trashCurrentImage(gone);
    EXPECT_EQ(toasts.last(), QStringLiteral("移至回收站失败: 文件不存在"));
    EXPECT_EQ(shown(), QStringLiteral("d.png"));
}

TEST_F(ImageGalleryTest, CopyingPutsTheFileOnTheClipboardForTheFileManager)
{
    openOn({ QStringLiteral("photo one.png") }, 0);
    model.copyFileToPasteboard(*model.galleryPreviewImageItem());
    const QMimeData *data = QGuiApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    const QUrl url = QUrl::fromLocalFile(folder.filePath(QStringLiteral("photo one.png")));
    EXPECT_EQ(data->urls(), QList<QUrl> { url });
    EXPECT_EQ(data->data(QStringLiteral("x-special/gnome-copied-files")),
        QByteArray("copy\n") + url.toEncoded());
    EXPECT_EQ(toasts.last(), QStringLiteral("已复制文件，可在文件管理器中直接粘贴"));
}
