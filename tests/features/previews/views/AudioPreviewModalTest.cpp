/*
 * Tests the audio modal with a player that only records what it is told, and the media module's
 * real player with a generated WAV file. The controller gets its player from a factory, which lets
 * the fixture slip in the recording player and keep a plain pointer to it. The tests then work in
 * both directions: they click the modal's controls and read the player, or call the player's
 * callbacks and read the modal.
 */
#include "features/previews/views/AudioPreviewModal.h"
#include "features/previews/AudioPreviewController.h"
#include "features/previews/PreviewsFeature.h"
#include "features/previews/PreviewsViewModel.h"
#include "features/previews/views/PlaybackControls.h"

#include "state/KeloState.h"

#include "core/media/MediaModule.h"
#include "core/ui/PaintedButton.h"
#include "support/Waiting.h"

#include <QDataStream>
#include <QFile>
#include <QLabel>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>

#include <sys/stat.h>

namespace {

// Plays nothing and keeps only the last command. Its position does not advance with time, so a
// changed position can only come from a seek.
struct FakePlayback final : AudioPlayback
{
    bool fails = false;
    bool playing = false;
    double at = 0;
    // A failure is reported from inside the call, so the callback must be set before loading
    // starts. On success nothing is reported: the duration stays unknown until a test calls the
    // duration callback itself.
    void load(std::shared_ptr<QFile>, const QString &) override
    {
        if (fails)
            onError(QStringLiteral("no decoder"));
    }
    void play() override { playing = true; }
    void pause() override { playing = false; }
    void stop() override { playing = false; }
    void setPosition(double seconds) override { at = seconds; }
    double position() const override { return at; }
    bool isPlaying() const override { return playing; }
    void setVolume(double) override { }
    void setMuted(bool) override { }
    void setLooping(bool) override { }
};

class AudioPreviewModalTest : public ::testing::Test
{
protected:
    // Three bytes are enough for the song, because the recording player does not read the file.
    // The modal is made before the host is shown and so appears together with it.
    AudioPreviewModal *show(bool fails = false)
    {
        QFile out(folder.filePath(QStringLiteral("song.mp3")));
        EXPECT_TRUE(out.open(QIODevice::WriteOnly));
        out.write("ID3");
        out.close();
        state.openPreview(PreviewKind::audio, out.fileName());
        auto controller = std::make_unique<AudioPreviewController>([this, fails] {
            auto player = std::make_unique<FakePlayback>();
            player->fails = fails;
            // The plain pointer is taken before ownership leaves with the returned unique_ptr. It
            // is valid only as long as the controller keeps this player.
            fake = player.get();
            return player;
        });
        host.resize(1000, 700);
        auto *modal = new AudioPreviewModal(state, std::move(controller), &host);
        modal->setGeometry(host.rect());
        host.show();
        EXPECT_TRUE(TestSupport::settle());
        return modal;
    }

    QTemporaryDir folder;
    KeloState state { QList<FeatureModel> { PreviewsFeature::model() } };
    PreviewsViewModel &previews = state.viewModel<PreviewsViewModel>();
    QWidget host;
    // Not owned, and null until the controller has asked the factory for a player, which is why a
    // test checks it before use.
    FakePlayback *fake = nullptr;
};

} // namespace

TEST_F(AudioPreviewModalTest, PlaysAtOnceTurnsWhilePlayingAndSeeksOnRelease)
{
    AudioPreviewModal *modal = show();
    ASSERT_NE(fake, nullptr);
    EXPECT_TRUE(fake->playing);
    // 125 seconds are 2 minutes and 5 seconds, shown as 02:05.
    fake->onDurationChanged(125);
    EXPECT_EQ(modal->playback().duration()->text(), QStringLiteral("02:05"));

    // The record's own 50 ms timer may turn it too while the test runs: steps are counted from
    // where it stands.
    const double start = modal->rotationDegrees();
    modal->turnRecord();
    modal->turnRecord();
    EXPECT_GE(modal->rotationDegrees(), start + 2);
    modal->pulseBars();
    EXPECT_TRUE(modal->visualizerPulse());

    // The button toggles: the song is playing at this point, so the click pauses it.
    modal->playback().play()->click();
    EXPECT_FALSE(fake->playing);
    const double paused = modal->rotationDegrees();
    modal->turnRecord(); // paused: the record stands still
    modal->pulseBars();
    EXPECT_DOUBLE_EQ(modal->rotationDegrees(), paused);
    // The pulse was on before the pause, and a beat that arrives while paused must not flip it.
    EXPECT_TRUE(modal->visualizerPulse());

    // Dragging moves only the shown time; letting go seeks.
    QSlider *slider = modal->playback().progress();
    // While the slider is held down, a new position counts as a drag. The slider works in
    // milliseconds: 60'000 is shown as 01:00, and the release turns it into a seek to 60 seconds.
    slider->setSliderDown(true);
    slider->setSliderPosition(60'000);
    EXPECT_EQ(modal->playback().position()->text(), QStringLiteral("01:00"));
    EXPECT_DOUBLE_EQ(fake->at, 0);
    slider->setSliderDown(false);
    EXPECT_DOUBLE_EQ(fake->at, 60);
    EXPECT_DOUBLE_EQ(modal->controller().currentTime(), 60);

    delete modal;
    EXPECT_FALSE(fake == nullptr);
}

TEST_F(AudioPreviewModalTest, AFileThatCannotBePlayedShowsTheError)
{
    AudioPreviewModal *modal = show(true);
    // The label shows the modal's own wording, not the player's "no decoder" text.
    EXPECT_EQ(modal->errorLabel()->text(), QStringLiteral("无法播放此音频"));
    EXPECT_TRUE(modal->errorLabel()->isVisibleTo(modal));
    EXPECT_FALSE(modal->controller().isPlaying());
}

// The real player of the media module plays a short WAV file from the file opened for it, also
// once a FIFO took its name, and reports its length.
TEST(MediaModuleTest, TheSystemPlayerReportsTheLengthOfAWavFile)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("tone.wav"));
    {
        // The block ends the file's life, and with it flushes and closes it, before the player
        // opens the path.
        const int rate = 8000;
        const int samples = rate * 2; // two seconds
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        QDataStream out(&file);
        // WAV numbers are little-endian while QDataStream writes big-endian by default. The tags
        // go out as raw data, because streaming a C string would put its length in front.
        out.setByteOrder(QDataStream::LittleEndian);
        out.writeRawData("RIFF", 4);
        // The RIFF size is the file length less the first 8 bytes: 36 bytes of headers and 16000
        // samples of 2 bytes, 32036 in all.
        out << quint32(36 + samples * 2);
        out.writeRawData("WAVEfmt ", 8);
        // A 16-byte format block: PCM, one channel, 8000 samples and 16000 bytes a second, 2 bytes
        // a sample, 16 bits. The 32000 data bytes at 16000 a second give the two seconds expected
        // below.
        out << quint32(16) << quint16(1) << quint16(1) << quint32(rate) << quint32(rate * 2)
            << quint16(2) << quint16(16);
        out.writeRawData("data", 4);
        out << quint32(samples * 2);
        for (int i = 0; i < samples; ++i)
            out << qint16(8000 * std::sin(i * 2 * M_PI * 440 / rate));
    }
    AudioPreviewController controller(&MediaModule::createPlayback);
    controller.setMuted(true);
    controller.load(path);
    // The swap below must come after the file has been opened, or the controller would find the
    // FIFO under that name.
    ASSERT_TRUE(TestSupport::waitFor([&] { return !controller.isOpening(); }));
    ASSERT_TRUE(controller.hasPlayer()) << "the media module did not open";
    // A FIFO put in the file's place now is never read: the player reads the file opened.
    const QByteArray pipe = QFile::encodeName(folder.filePath(QStringLiteral("pipe")));
    ASSERT_EQ(::mkfifo(pipe.constData(), 0600), 0);
    // The rename replaces the song in one step. Opening the FIFO by name for reading would block,
    // as nothing writes to it.
    ASSERT_EQ(::rename(pipe.constData(), QFile::encodeName(path).constData()), 0);
    // An error ends the wait as well, so a failure shows up in the next check instead of as a
    // timeout.
    ASSERT_TRUE(TestSupport::waitFor(
        [&] { return controller.duration() > 0 || !controller.errorMessage().isEmpty(); }));
    EXPECT_TRUE(controller.errorMessage().isEmpty());
    EXPECT_NEAR(controller.duration(), 2.0, 0.1);
    controller.stop();
}
