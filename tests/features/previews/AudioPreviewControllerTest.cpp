#include "features/previews/AudioPreviewController.h"

#include <QList>

#include <gtest/gtest.h>

#include <limits>

namespace {

// A player that only remembers what it was told; the test moves its position and ends it.
struct FakePlayback final : AudioPlayback
{
    struct Record
    {
        QString path;
        bool playing = false;
        bool stopped = false;
        double position = 0;
        double volume = -1;
        bool muted = false;
        bool looping = false;
    };

    explicit FakePlayback(std::shared_ptr<Record> record, bool fails)
        : record(std::move(record))
        , fails(fails)
    { }

    void load(const QString &path) override
    {
        record->path = path;
        if (fails && onError)
            onError(QStringLiteral("unsupported format"));
    }
    void play() override { record->playing = true; }
    void pause() override { record->playing = false; }
    void stop() override
    {
        record->playing = false;
        record->stopped = true;
    }
    void setPosition(double seconds) override { record->position = seconds; }
    double position() const override { return record->position; }
    bool isPlaying() const override { return record->playing; }
    void setVolume(double level) override { record->volume = level; }
    void setMuted(bool muted) override { record->muted = muted; }
    void setLooping(bool looping) override { record->looping = looping; }

    std::shared_ptr<Record> record;
    bool fails;
};

class AudioPreviewControllerTest : public ::testing::Test
{
protected:
    AudioPreviewController controller { [this] {
        records.append(std::make_shared<FakePlayback::Record>());
        auto player = std::make_unique<FakePlayback>(records.last(), failNext);
        players.append(player.get());
        return player;
    } };
    QList<std::shared_ptr<FakePlayback::Record>> records;
    QList<FakePlayback *> players;
    bool failNext = false;

    FakePlayback &player() { return *players.last(); }
    FakePlayback::Record &record() { return *records.last(); }
};

} // namespace

TEST_F(AudioPreviewControllerTest, LoadPlaysAtOnceAndASecondLoadStopsTheFirst)
{
    controller.load(QStringLiteral("/music/a.mp3"));
    EXPECT_TRUE(controller.isPlaying());
    EXPECT_TRUE(controller.isProgressRunning());
    EXPECT_TRUE(record().playing);
    EXPECT_DOUBLE_EQ(record().volume, 1.0);
    player().onDurationChanged(180);
    EXPECT_DOUBLE_EQ(controller.duration(), 180);

    const std::shared_ptr<FakePlayback::Record> first = records.last();
    controller.load(QStringLiteral("/music/b.flac"));
    EXPECT_TRUE(first->stopped);
    EXPECT_EQ(record().path, QStringLiteral("/music/b.flac"));
    EXPECT_TRUE(controller.isPlaying());

    controller.togglePlayPause();
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_FALSE(record().playing);
    controller.togglePlayPause();
    EXPECT_TRUE(record().playing);

    controller.stop();
    EXPECT_FALSE(controller.hasPlayer());
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_FALSE(controller.isProgressRunning());
    controller.togglePlayPause(); // no player: only the flag
    EXPECT_TRUE(controller.isPlaying());
}

TEST_F(AudioPreviewControllerTest, SkipsStayWithinTheFile)
{
    controller.load(QStringLiteral("/music/a.mp3"));
    player().onDurationChanged(100);
    const struct
    {
        double from;
        bool forward;
        double to;
    } cases[] = {
        { 3.2, false, 0 },
        { 50, false, 40 },
        { 96, true, 100 }, // 4 s before the end: exactly the end
        { 50, true, 60 },
    };
    for (const auto &item : cases) {
        controller.seek(item.from);
        item.forward ? controller.skipForward() : controller.skipBackward();
        EXPECT_DOUBLE_EQ(controller.currentTime(), item.to) << item.from;
        EXPECT_DOUBLE_EQ(record().position, item.to) << item.from;
    }
}

TEST_F(AudioPreviewControllerTest, ForwardWhileTheDurationIsUnknownGoesToZero)
{
    controller.load(QStringLiteral("/music/a.mp3"));
    player().onDurationChanged(0); // not a length
    EXPECT_DOUBLE_EQ(controller.duration(), 0);
    controller.seek(5);
    controller.skipForward();
    EXPECT_DOUBLE_EQ(controller.currentTime(), 0);
}

TEST_F(AudioPreviewControllerTest, MuteKeepsTheChosenVolume)
{
    controller.load(QStringLiteral("/music/a.mp3"));
    controller.setMuted(true);
    EXPECT_TRUE(record().muted);
    EXPECT_DOUBLE_EQ(record().volume, 0);
    controller.setVolume(0.4);
    EXPECT_DOUBLE_EQ(record().volume, 0); // still silent
    EXPECT_DOUBLE_EQ(controller.volume(), 0.4);
    controller.setMuted(false);
    EXPECT_DOUBLE_EQ(record().volume, 0.4);
    EXPECT_FALSE(record().muted);

    // The switches carry over to the next file.
    controller.setMuted(true);
    controller.setLooping(true);
    controller.load(QStringLiteral("/music/b.mp3"));
    EXPECT_TRUE(record().muted);
    EXPECT_DOUBLE_EQ(record().volume, 0);
    EXPECT_TRUE(record().looping);
}

TEST_F(AudioPreviewControllerTest, TheEndRewindsUnlessLooping)
{
    controller.load(QStringLiteral("/music/a.mp3"));
    controller.setLooping(true);
    EXPECT_TRUE(record().looping);
    controller.seek(30);
    player().onEnded();
    EXPECT_TRUE(controller.isPlaying());
    EXPECT_DOUBLE_EQ(controller.currentTime(), 30);

    controller.setLooping(false);
    EXPECT_FALSE(record().looping);
    player().onEnded();
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_DOUBLE_EQ(controller.currentTime(), 0);
}

TEST_F(AudioPreviewControllerTest, ProgressFollowsThePlayer)
{
    controller.load(QStringLiteral("/music/a.mp3"));
    record().position = 12.5;
    controller.updateProgress();
    EXPECT_DOUBLE_EQ(controller.currentTime(), 12.5);
    record().position = std::numeric_limits<double>::quiet_NaN();
    record().playing = false; // stopped from outside
    controller.updateProgress();
    EXPECT_DOUBLE_EQ(controller.currentTime(), 12.5);
    EXPECT_FALSE(controller.isPlaying());
}

TEST_F(AudioPreviewControllerTest, AFileThatCannotBePlayedGivesTheError)
{
    failNext = true;
    controller.load(QStringLiteral("/music/broken.wma"));
    EXPECT_EQ(controller.errorMessage(), QStringLiteral("无法播放此音频"));
    EXPECT_FALSE(controller.isPlaying());
    EXPECT_FALSE(record().playing);

    // A new file clears the error.
    failNext = false;
    controller.load(QStringLiteral("/music/good.mp3"));
    EXPECT_TRUE(controller.errorMessage().isEmpty());
    EXPECT_TRUE(controller.isPlaying());
}

TEST(AudioPreviewControllerFormatTime, MinutesAndSecondsWithoutHours)
{
    const struct
    {
        double seconds;
        const char *text;
    } cases[] = {
        { -1, "00:00" },
        { std::numeric_limits<double>::quiet_NaN(), "00:00" },
        { std::numeric_limits<double>::infinity(), "00:00" },
        { 0, "00:00" },
        { 59.9, "00:59" },
        { 60, "01:00" },
        { 3600, "60:00" },
        { 4500, "75:00" },
    };
    for (const auto &item : cases)
        EXPECT_EQ(AudioPreviewController::formatTime(item.seconds), QLatin1String(item.text))
            << item.seconds;
}
