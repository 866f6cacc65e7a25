/*
 * Tests the video preview with a fake player, so nothing is decoded. The modal gets a factory that
 * makes the fake; the modal's calls are written into a shared record, and the tests play the
 * decoder's part by firing the player's callbacks themselves. The record outlives the player,
 * which is how a test can still tell that it was stopped and destroyed.
 */
#include "features/previews/views/VideoPreviewModal.h"
#include "features/previews/AudioPreviewController.h"
#include "features/previews/PreviewsFeature.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/PlaybackControls.h"

#include "state/KeloState.h"

#include "core/media/AudioPlayback.h"
#include "core/ui/PaintedButton.h"
#include "support/Waiting.h"

#include <QFile>
#include <QLabel>
#include <QPointer>
#include <QSlider>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// What the player was last told, kept outside it so that it can be read after the player is gone.
struct Seen
{
    bool playing = false;
    bool stopped = false;
    bool fullScreen = false;
    double at = 0;
    bool gone = false;
};

struct FakeVideo final : VideoPlayback
{
    FakeVideo(std::shared_ptr<Seen> seen, bool fails)
        : seen(std::move(seen))
        , fails(fails)
        , picture(new QWidget)
    { }
    // The picture may have been taken into the modal's widget tree. If that tree has already
    // deleted it, the QPointer is null; if it still has a parent, the parent deletes it. Only a
    // picture without a parent is deleted here.
    ~FakeVideo() override
    {
        seen->gone = true;
        if (picture && !picture->parent())
            delete picture.data();
    }
    // A failure is reported from inside load, so onError has to be set before load is called.
    void load(std::shared_ptr<QFile>, const QString &) override
    {
        if (fails)
            onError(QStringLiteral("no decoder"));
    }
    void play() override { seen->playing = true; }
    void pause() override { seen->playing = false; }
    void stop() override
    {
        seen->playing = false;
        seen->stopped = true;
    }
    void setPosition(double seconds) override { seen->at = seconds; }
    double position() const override { return seen->at; }
    bool isPlaying() const override { return seen->playing; }
    void setVolume(double) override { }
    void setMuted(bool) override { }
    void setLooping(bool) override { }
    QWidget *view() override { return picture; }
    void setFullScreen(bool on) override { seen->fullScreen = on; }

    std::shared_ptr<Seen> seen;
    bool fails;
    QPointer<QWidget> picture;
};

class VideoPreviewModalTest : public ::testing::Test
{
protected:
    VideoPreviewModal *show(bool fails = false)
    {
        QFile out(folder.filePath(QStringLiteral("clip.mp4")));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("....ftyp");
        out.close();
        state.openPreview(PreviewKind::video, out.fileName());
        host.resize(1200, 800);
        // fails is captured by value because the factory can outlive this call.
        auto *modal = new VideoPreviewModal(
            state, [this, fails] { return std::make_unique<FakeVideo>(seen, fails); }, &host);
        modal->setGeometry(host.rect());
        host.show();
        EXPECT_TRUE(TestSupport::settle());
        return modal;
    }

    QTemporaryDir folder;
    KeloState state { QList<FeatureModel> { PreviewsFeature::model() } };
    QWidget host;
    // Destroyed before the host, yet a player still alive in a modal there holds its own share and
    // can write to the record as it goes.
    std::shared_ptr<Seen> seen = std::make_shared<Seen>();
};

} // namespace

TEST_F(VideoPreviewModalTest, StartsAtOnceSeeksGoesFullScreenAndReleasesOnClose)
{
    VideoPreviewModal *modal = show();
    EXPECT_TRUE(seen->playing);
    auto *player = static_cast<FakeVideo *>(modal->controller().player());
    ASSERT_NE(player, nullptr);
    // Black with its line until the first picture, then the picture alone.
    EXPECT_EQ(modal->loadingLabel()->text(), QStringLiteral("正在加载视频..."));
    EXPECT_TRUE(modal->loadingLabel()->isVisibleTo(modal));
    EXPECT_FALSE(player->view()->isVisibleTo(modal));
    player->onFirstFrame();
    EXPECT_FALSE(modal->loadingLabel()->isVisibleTo(modal));
    EXPECT_TRUE(player->view()->isVisibleTo(modal));
    // 3700 seconds are 61 minutes and 40 seconds: the minutes run past 59 instead of turning into
    // an hour.
    player->onDurationChanged(3700);
    EXPECT_EQ(modal->playback().duration()->text(), QStringLiteral("61:40"));

    QSlider *slider = modal->playback().progress();
    slider->setSliderDown(true);
    // The slider counts milliseconds and the player seconds, so 90'000 reads as 01:30 and
    // releasing the slider seeks to 90.
    slider->setSliderPosition(90'000);
    EXPECT_EQ(modal->playback().position()->text(), QStringLiteral("01:30"));
    slider->setSliderDown(false);
    EXPECT_DOUBLE_EQ(seen->at, 90);

    modal->fullScreenButton()->click();
    EXPECT_TRUE(seen->fullScreen);
    modal->playback().play()->click();
    EXPECT_FALSE(seen->playing);
    modal->playback().play()->click();
    EXPECT_TRUE(seen->playing);

    modal->hide(); // paused when hidden
    EXPECT_FALSE(seen->playing);
    EXPECT_FALSE(seen->gone);
    // The player and slider pointers taken above must not be used after this; only the record is.
    delete modal; // released with the preview
    EXPECT_TRUE(seen->stopped);
    EXPECT_TRUE(seen->gone);
}

TEST_F(VideoPreviewModalTest, AFileThatCannotBePlayedShowsTheError)
{
    VideoPreviewModal *modal = show(true);
    EXPECT_EQ(modal->errorLabel()->text(), QStringLiteral("无法播放此视频"));
    EXPECT_TRUE(modal->errorLabel()->isVisibleTo(modal));
    EXPECT_FALSE(modal->loadingLabel()->isVisibleTo(modal));
    // play() would have set this, so the modal must not leave a failed player running.
    EXPECT_FALSE(seen->playing);
}
