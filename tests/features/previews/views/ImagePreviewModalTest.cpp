/*
 * Tests the image preview on a folder of three files, the middle one of which cannot be decoded.
 * Each test opens one file through the state, waits for the view model's reads, builds the modal
 * and waits again until its session has loaded the picture. From there the tests click the modal's
 * buttons or send keys to a text field outside it, and compare the labels with the item the view
 * model holds. Stepping loads a new picture, so the session has to settle once more before its
 * body is checked.
 */
#include "features/previews/views/ImagePreviewModal.h"
#include "features/imagetools/ImageToolsFeature.h"
#include "features/previews/ImagePreviewSession.h"
#include "features/previews/PreviewsFeature.h"
#include "features/previews/PreviewsViewModel.h"

#include "state/KeloState.h"

#include "core/ui/ConfirmationSheet.h"
#include "core/ui/PageKeyMonitor.h"
#include "core/ui/PaintedButton.h"
#include "support/Waiting.h"
#include "support/WriteFailures.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The image preview over a host with a text field, on a folder of three images: a.png (120 × 80),
// b.png (that is no picture) and c.png (30 × 60).
class ImagePreviewModalTest : public ::testing::Test
{
protected:
    // The files are written before a preview is opened. In name order they take the places 1 to 3,
    // which the counter checks rely on.
    ImagePreviewModalTest()
    {
        image(QStringLiteral("a.png"), QSize(120, 80));
        QFile broken(folder.filePath(QStringLiteral("b.png")));
        EXPECT_TRUE(broken.open(QIODevice::WriteOnly));
        broken.write("not a picture");
        broken.close();
        image(QStringLiteral("c.png"), QSize(30, 60));
        host.resize(1200, 800);
        field = new QLineEdit(&host);
        host.show();
        field->setFocus();
    }

    void image(const QString &name, const QSize &size)
    {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        EXPECT_TRUE(picture.save(folder.filePath(name)));
    }

    ImagePreviewModal *open(const QString &name)
    {
        state.openPreview(PreviewKind::image, folder.filePath(name));
        // The view model's own reads have to be over before the modal is built; the session's
        // loading is waited for separately afterwards.
        EXPECT_TRUE(TestSupport::waitFor([this] { return previews.readsInFlight() == 0; }));
        auto *modal = new ImagePreviewModal(state, &host);
        modal->setGeometry(host.rect());
        modal->show();
        settled(modal);
        return modal;
    }

    // Returns nothing, so fatal checks are allowed here, but they leave only this helper: the
    // calling test goes on after a failure.
    static void settled(ImagePreviewModal *modal)
    {
        ASSERT_TRUE(TestSupport::waitFor([modal] { return !modal->session().isLoading(); }));
        ASSERT_TRUE(TestSupport::settle());
    }

    // The name of the view model's current item, or an empty string when it has none.
    QString shown() const
    {
        const auto item = previews.galleryPreviewImageItem();
        return item ? item->name : QString();
    }

    QTemporaryDir folder;
    // The image tools are registered too, because the editing test leads there.
    KeloState state { QList<FeatureModel> {
        PreviewsFeature::model(), ImageToolsFeature::model() } };
    PreviewsViewModel &previews = state.viewModel<PreviewsViewModel>();
    QWidget host;
    QLineEdit *field = nullptr;
};

} // namespace

TEST_F(ImagePreviewModalTest, ShowsThePictureItsPlaceSizeAndZoom)
{
    ImagePreviewModal *modal = open(QStringLiteral("a.png"));
    // Body 2 is the picture and body 1 the error, as the step to b.png shows below.
    EXPECT_EQ(modal->shownBody(), 2);
    EXPECT_EQ(modal->nameLabel()->text(), QStringLiteral("a.png"));
    EXPECT_EQ(modal->counterText(), QStringLiteral("1 / 3"));
    EXPECT_EQ(modal->resolutionLabel()->text(), QStringLiteral("120 × 80"));
    EXPECT_EQ(modal->zoomLabel()->text(), QStringLiteral("100%"));
    // Fitted into the region with its aspect kept.
    const QRectF fitted = modal->pictureRect();
    // 120 / 80 is 1.5, whatever size the region has.
    EXPECT_NEAR(fitted.width() / fitted.height(), 1.5, 0.01);
    // The picture must fill the region in at least one direction; a pixel is allowed for rounding.
    EXPECT_TRUE(fitted.width() >= modal->picture()->width() - 1
        || fitted.height() >= modal->picture()->height() - 1);

    // A double click switches between 100% and 200%; the second one, at the same point, goes back.
    QTest::mouseDClick(modal->picture(), Qt::LeftButton, {}, fitted.center().toPoint());
    EXPECT_EQ(modal->zoomLabel()->text(), QStringLiteral("200%"));
    EXPECT_NEAR(modal->pictureRect().width(), fitted.width() * 2, 1);
    QTest::mouseDClick(modal->picture(), Qt::LeftButton, {}, fitted.center().toPoint());
    EXPECT_EQ(modal->zoomLabel()->text(), QStringLiteral("100%"));

    // A file that is no picture: the error with 外部打开; stepping on shows the next one from 100%.
    modal->session().zoomIn();
    modal->nextButton()->click();
    settled(modal);
    EXPECT_EQ(modal->shownBody(), 1);
    EXPECT_EQ(modal->errorLabel()->text(), QStringLiteral("无法读取此图片"));
    EXPECT_FALSE(modal->resolutionLabel()->isVisible());
    modal->nextButton()->click();
    settled(modal);
    EXPECT_EQ(modal->shownBody(), 2);
    EXPECT_EQ(modal->resolutionLabel()->text(), QStringLiteral("30 × 60"));
    EXPECT_EQ(modal->zoomLabel()->text(), QStringLiteral("100%"));
    EXPECT_EQ(modal->counterText(), QStringLiteral("3 / 3"));
}

// ←, → and Escape are taken from the whole window while the preview is open, modifiers ignored;
// other keys reach the focused field.
TEST_F(ImagePreviewModalTest, ArrowsAndEscapeAreTakenWhereverTheFocusIs)
{
    ImagePreviewModal *modal = open(QStringLiteral("a.png"));
    field->setFocus();
    struct Step
    {
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
        const char *shown;
    };
    // The steps build on one another from a.png and go round at both ends: Right from c.png leads
    // to a.png, and Left from a.png back to c.png.
    for (const Step &step : { Step { Qt::Key_Right, Qt::NoModifier, "b.png" },
             Step { Qt::Key_Right, Qt::ShiftModifier, "c.png" },
             Step { Qt::Key_Right, Qt::ControlModifier | Qt::AltModifier, "a.png" },
             Step { Qt::Key_Left, Qt::NoModifier, "c.png" } }) {
        QTest::keyClick(field, step.key, step.modifiers);
        // Read straight after the key, as the view model changes its item at once; only the
        // loading of the picture takes time.
        EXPECT_EQ(shown(), QString::fromLatin1(step.shown));
    }
    QTest::keyClicks(field, QStringLiteral("xy"));
    EXPECT_EQ(field->text(), QStringLiteral("xy"));
    EXPECT_EQ(field->cursorPosition(), 2);

    QTest::keyClick(field, Qt::Key_Escape, Qt::ShiftModifier);
    EXPECT_FALSE(previews.isGalleryImagePreviewOpen());
    // Closed: the arrows are the field's again.
    QTest::keyClick(field, Qt::Key_Left);
    // The cursor moves from 2 to 1, so the field got the key. The item is still c.png, so the
    // closed preview did not step as well.
    EXPECT_EQ(field->cursorPosition(), 1);
    EXPECT_EQ(shown(), QStringLiteral("c.png"));
    delete modal;
}

TEST_F(ImagePreviewModalTest, TrashingAtOnceShowsTheNextImage)
{
    ImagePreviewModal *modal = open(QStringLiteral("a.png"));
    modal->trashButton()->click();
    EXPECT_EQ(modal->window()->findChild<ConfirmationSheet *>(), nullptr) << "nothing asks first";
    EXPECT_FALSE(QFile::exists(folder.filePath(QStringLiteral("a.png"))));
    EXPECT_EQ(shown(), QStringLiteral("b.png"));
    // a.png has left the list: b.png moves up to its place, and the total drops from 3 to 2.
    EXPECT_EQ(modal->counterText(), QStringLiteral("1 / 2"));
    EXPECT_EQ(state.toastMessage(), QStringLiteral("已移至回收站: a.png"));
}

// A trash that cannot take the file (a file where the trash folder should be): the warning toast
// says so and the preview stays on the picture, which is still there.
TEST_F(ImagePreviewModalTest, ATrashThatFailsKeepsThePictureShown)
{
    ImagePreviewModal *modal = open(QStringLiteral("a.png"));
    {
        // The trash is blocked only while this object lives, so both the click and the settling
        // have to happen inside the block.
        const TestSupport::BlockedTrash trash(folder.filePath(QStringLiteral("data")));
        ASSERT_TRUE(trash.isBlocked());
        modal->trashButton()->click();
        TestSupport::settle();
    }

    EXPECT_TRUE(QFile::exists(folder.filePath(QStringLiteral("a.png"))));
    EXPECT_TRUE(state.toastMessage().startsWith(QStringLiteral("移至回收站失败")))
        << state.toastMessage().toStdString();
    EXPECT_TRUE(previews.isGalleryImagePreviewOpen());
    EXPECT_TRUE(modal->isVisible());
    EXPECT_EQ(shown(), QStringLiteral("a.png"));
    // The list must be left alone as well: neither the place nor the total changes when the file
    // could not be moved.
    EXPECT_EQ(modal->counterText(), QStringLiteral("1 / 3"));
    EXPECT_FALSE(modal->session().image().isNull());
}

TEST_F(ImagePreviewModalTest, EditingOpensTheImageToolsAndClosesThePreview)
{
    ImagePreviewModal *modal = open(QStringLiteral("c.png"));
    modal->editButton()->click();
    EXPECT_FALSE(previews.isGalleryImagePreviewOpen());
    EXPECT_EQ(state.selectedNav(), NavSection::imageTools);
    delete modal;
}
